// The Help window's built-in text: the program's keys and mouse actions, three reference speeds
// and three short design procedures. Every line ends with CR LF; the text ends with an empty
// line.
#pragma once

#include <string>

namespace tarvo {

// Built once and kept.
const std::string &BuiltInHelpText();

} // namespace tarvo
