// Unicode's simple lower case: each character mapped to one character by the C.UTF-8 tables,
// whatever the user's locale (without them, ASCII and Latin-1 as LCase does).
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

std::string SimpleLowerCase(std::string_view text);

} // namespace tarvo
