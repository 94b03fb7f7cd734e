/*
 * Reads numbers from text fields in two steps: a fast path for plain decimals that fill the field,
 * and LeadingNumber for the rest. FieldNumber falls back and always gives a finite value, while
 * ExactNumber trims blanks and otherwise refuses.
 */
#include "links/field_numbers.h"

#include "common/quantity_parse.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvo {

namespace {

bool IsBlank(char c) {
    // The cast keeps bytes above 127, as in UTF-8 text, from turning negative and counting as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}

// The common case of a plain decimal number filling the whole field.
bool PlainNumber(std::string_view field, double &value) {
    if (field.empty())
        return false;
    const char c = field.front();
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9')))
        return false; // "inf", "nan", "+1", blanks and "&H" go the long way
    double v = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    // "-inf" passes the test of the first character and parses completely, so only isfinite stops
    // it; "12.5km" fails because parsing ends early.
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

double FieldNumber(std::string_view field) {
    double value = 0;
    if (PlainNumber(field, value))
        return value;
    value = LeadingNumber(std::string(field));
    return std::isfinite(value) ? value : 0;
}

bool ExactNumber(std::string_view field, double &value) {
    while (!field.empty() && IsBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back()))
        field.remove_suffix(1);
    return PlainNumber(field, value);
}

} // namespace tarvo
