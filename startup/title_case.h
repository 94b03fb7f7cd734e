// Names read in capitals or lower case turned into title case: a letter that follows an uncased
// character (digit, blank, punctuation) or the start of the text is upper case, every other
// letter lower case.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The title-case form of the text; NUL characters are dropped.
std::string TitleCase(std::string_view text);
// Replaces the text by its title-case form.
void TitleCaseInPlace(std::string &text);
// The text up to its first NUL in title case, where only "a".."z" count as letters (accented
// letters separate words): for the NUL-terminated names that the computation library returns.
std::string TitleCaseCString(std::string_view text);

} // namespace tarvo
