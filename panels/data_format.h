// Skip-on-error for the Data panel's values: a value that is not a finite number, or that its
// formatter refuses, is left out (an empty text) and the line goes on.
#pragma once

#include <cmath>
#include <string>

namespace tarvo {

template <class F> std::string Shown(double x, F format) {
    if (!std::isfinite(x))
        return "";
    try {
        return format(x);
    } catch (...) {
        return "";
    }
}

// A ratio that rounds to zero shows no sign: "0.000%", never "-0.000%".
inline std::string Unsigned0(std::string text) {
    if (!text.empty() && text[0] == '-' &&
        text.find_first_of("123456789", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

// The same for a text built from several values.
template <class F> std::string ShownText(F build) {
    try {
        return build();
    } catch (...) {
        return "";
    }
}

} // namespace tarvo
