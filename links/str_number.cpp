/*
 * Turns numbers into locale-independent text. The public functions end in one helper, which gets
 * rounded digits and an exponent from to_chars, strips trailing zeros and places the point itself.
 * Rounding comes before the layout is chosen, so a value that rounds up to the next power of ten
 * is laid out by its new exponent.
 */
#include "links/str_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvo {

namespace {

std::string Str(double value, int digits) {
    if (std::isnan(value))
        return " NaN";
    if (std::isinf(value))
        return value > 0 ? " Inf" : "-Inf";
    const std::string sign = value < 0 ? "-" : " ";
    if (value == 0)
        return " 0";
    // The digits rounded to the precision (to_chars knows no locale).
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                   std::chars_format::scientific, digits - 1);
    // "d.ddde+xx": the digits without the point, then the exponent.
    const char *e = std::find(buffer, end.ptr, 'e');
    std::string mantissa(buffer, 1);
    if (e - buffer > 2)
        mantissa.append(buffer + 2, size_t(e - buffer - 2));
    int exponent = 0;
    // from_chars accepts no leading "+", so that sign is stepped over; a "-" stays in.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end.ptr, exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    if (exponent >= 15 || exponent < -4) {
        std::string text = sign + mantissa.substr(0, 1);
        if (mantissa.size() > 1)
            text += "." + mantissa.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return text + e;
    }
    // 0.00025 has the digits "25" and exponent -4, so three zeros follow the point.
    if (exponent < 0)
        return sign + "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    const size_t whole = size_t(exponent) + 1;
    // 1200 has the digits "12" and four whole places, so two zeros are added.
    if (mantissa.size() <= whole)
        return sign + mantissa + std::string(whole - mantissa.size(), '0');
    return sign + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

} // namespace

std::string StrDouble(double value) { return Str(value, 15); }

std::string StrSingle(float value) { return Str(double(value), 7); }

std::string StrNumber(double value, bool single) {
    return single ? StrSingle(float(value)) : StrDouble(value);
}

} // namespace tarvo
