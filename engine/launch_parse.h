// Reading a setup text without ever stopping the reset: the unit parsers raise OverflowError for
// a number beyond the range of a double; here that reads as NaN, which every range check
// rejects, so the field gets its fallback and its message.
#pragma once

#include "common/errors.h"

#include <limits>
#include <type_traits>

namespace tarvo {

template <class... A> double Safe(double (*parse)(A...), std::type_identity_t<A>... args) {
    try {
        return parse(args...);
    } catch (const Error &) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// The value when finite, else the fallback.
inline double FiniteOr(double value, double fallback) {
    return (value - value == 0) ? value : fallback;
}

} // namespace tarvo
