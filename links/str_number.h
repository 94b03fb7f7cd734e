// Numbers of the control link's text messages, in the form the controllers were written to read:
// a leading blank for zero and positive values, "-" for negatives, "." as the decimal point
// whatever the locale, at most 15 significant digits (7 for singles, after rounding to a single),
// no trailing zeros and whole values without a point.
//
// Where that form says nothing, these rules hold: a fraction has a zero before the point
// (" 0.5", "-0.25"); a magnitude from 1e15 up, or non-zero below 1e-4, is written with an
// exponent of at least two digits (" 1E+16", " 1.5E-07"). Not-a-number and the infinities are
// " NaN", " Inf" and "-Inf".
#pragma once

#include <string>

namespace tarvo {

std::string StrDouble(double value);
std::string StrSingle(float value);
// In the precision of the messages: a double, or with single true the value rounded to a single.
std::string StrNumber(double value, bool single);

} // namespace tarvo
