#include "common/number_format.h"

#include "common/errors.h"
#include "common/integers.h"
#include "common/unit_constants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo {

namespace {

// A non-negative decimal value 0.d1d2d3… × 10^exponent; no digits means zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// |x| to the given number of significant digits, trailing zeros dropped.
Decimal ToDecimal(double x, int significant) {
    Decimal d;
    x = std::abs(x);
    if (x == 0)
        return d;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                significant - 1);
    std::string_view text(buffer, result.ptr - buffer);
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits += c;
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to the given number of places after the decimal point, halves away from zero.
void RoundToPlaces(Decimal &d, int places) {
    long keep = static_cast<long>(d.exponent) + places;
    if (static_cast<long>(d.digits.size()) <= keep)
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        long i = keep - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i)
            d.digits[i] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// The digits before the decimal point ("" for a value below 1).
std::string IntegerDigits(const Decimal &d) {
    if (d.digits.empty() || d.exponent <= 0)
        return "";
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exponent));
    s.append(d.exponent - s.size(), '0');
    return s;
}

// The first `places` digits after the decimal point.
std::string FractionDigits(const Decimal &d, int places) {
    std::string s;
    for (int k = 0; k < places; ++k) {
        long index = static_cast<long>(d.exponent) + k;
        s += index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[index] : '0';
    }
    return s;
}

bool IsPlaceholder(char c) {
    return c == '0' || c == '#';
}

// A pattern split into its integer part, fraction part and exponent part.
struct Pattern {
    std::string integer;  // up to the decimal point (or the exponent)
    std::string fraction; // after the decimal point, up to the exponent
    bool point = false;
    bool exponent = false;
    char exponentLetter = 'E';
    bool exponentPlus = false;
    int exponentMinDigits = 0;
    std::string exponentTail; // what follows the exponent's digit places
    bool grouping = false;
    bool percent = false;
};

Pattern SplitPattern(const std::string &p) {
    Pattern pattern;
    size_t end = p.size();
    for (size_t i = 0; i + 2 < p.size(); ++i) {
        if ((p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '+' || p[i + 1] == '-') &&
            IsPlaceholder(p[i + 2])) {
            pattern.exponent = true;
            pattern.exponentLetter = p[i];
            pattern.exponentPlus = p[i + 1] == '+';
            size_t j = i + 2;
            for (; j < p.size() && IsPlaceholder(p[j]); ++j)
                pattern.exponentMinDigits += p[j] == '0';
            pattern.exponentTail = p.substr(j);
            end = i;
            break;
        }
    }
    std::string body = p.substr(0, end);
    size_t point = body.find('.');
    pattern.point = point != std::string::npos;
    pattern.integer = body.substr(0, point);
    if (pattern.point)
        pattern.fraction = body.substr(point + 1);
    pattern.grouping = pattern.integer.find(',') != std::string::npos;
    pattern.percent = p.find('%') != std::string::npos;
    return pattern;
}

int CountPlaceholders(const std::string &s) {
    int n = 0;
    for (char c : s)
        n += IsPlaceholder(c);
    return n;
}

std::string Grouped(const std::string &digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// The integer part of the pattern filled with the digits (right to left, the leftmost digit
// place taking what is left over).
std::string FillInteger(const std::string &section, std::string digits, bool grouping) {
    size_t firstZero = section.find('0');
    int minimum = firstZero == std::string::npos ? 0 : CountPlaceholders(section.substr(firstZero));
    if (static_cast<int>(digits.size()) < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    int places = CountPlaceholders(section);
    if (places == 0)
        return section + (grouping ? Grouped(digits) : digits);

    std::string out;
    int placeIndex = places; // counts down; 1 is the leftmost place
    for (size_t i = section.size(); i-- > 0;) {
        char c = section[i];
        if (c == ',')
            continue;
        if (!IsPlaceholder(c)) {
            out.insert(0, 1, c);
            continue;
        }
        if (placeIndex == 1 || grouping) {
            if (placeIndex == 1)
                out.insert(0, grouping ? Grouped(digits) : digits);
        } else if (!digits.empty()) {
            out.insert(0, 1, digits.back());
            digits.pop_back();
        }
        --placeIndex;
    }
    return out;
}

// The fraction part of the pattern filled left to right; "#" places drop trailing zeros.
std::string FillFraction(const std::string &section, std::string digits) {
    size_t lastZero = section.rfind('0');
    int minimum =
        lastZero == std::string::npos ? 0 : CountPlaceholders(section.substr(0, lastZero + 1));
    while (static_cast<int>(digits.size()) > minimum && digits.back() == '0')
        digits.pop_back();
    std::string out;
    size_t next = 0;
    for (char c : section) {
        if (c == ',')
            continue;
        if (IsPlaceholder(c)) {
            if (next < digits.size())
                out += digits[next++];
        } else {
            out += c;
        }
    }
    return out;
}

std::string PaddedNumber(long value, int minimum) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < minimum)
        s.insert(0, minimum - s.size(), '0');
    return s;
}

// A pattern of "0"s with or without a point and more "0"s ("0.000", "00"): the counts of both.
bool IsFixedPattern(const std::string &p, int &integerPlaces, int &places, bool &point) {
    const size_t dot = p.find('.');
    const size_t integerEnd = dot == std::string::npos ? p.size() : dot;
    if (integerEnd == 0 || (dot != std::string::npos && dot + 1 == p.size()))
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != '0' && i != dot)
            return false;
    integerPlaces = static_cast<int>(integerEnd);
    places = dot == std::string::npos ? 0 : static_cast<int>(p.size() - dot - 1);
    point = dot != std::string::npos;
    return true;
}

// FormatByPattern for a fixed pattern, written straight into one text: the same decimal digits,
// the same rounding, no pattern parsing.
std::string FixedText(double x, int integerPlaces, int places, bool point, int significant) {
    // |x| to the significant digits as ToDecimal gives them: digits[0..n) × 10^(exponent - n).
    char digits[32];
    int n = 0, exponent = 0;
    if (x != 0) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(x),
                                          std::chars_format::scientific, significant - 1);
        const char *c = buffer;
        for (; c < result.ptr && *c != 'e'; ++c)
            if (*c != '.')
                digits[n++] = *c;
        int e = 0;
        std::from_chars(c + 1 + (c[1] == '+'), result.ptr, e);
        exponent = e + 1;
        while (n > 0 && digits[n - 1] == '0')
            --n;
    }
    // RoundToPlaces: halves away from zero at the last place kept.
    const long keep = static_cast<long>(exponent) + places;
    if (n > keep) {
        if (keep < 0) {
            n = 0;
        } else {
            const bool up = digits[keep] >= '5';
            n = static_cast<int>(keep);
            if (up) {
                int i = n - 1;
                for (; i >= 0 && digits[i] == '9'; --i)
                    digits[i] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    std::memmove(digits + 1, digits, static_cast<size_t>(n));
                    digits[0] = '1';
                    ++n;
                    ++exponent;
                }
            }
            while (n > 0 && digits[n - 1] == '0')
                --n;
        }
        if (n == 0)
            exponent = 0;
    }
    const int whole = n > 0 && exponent > 0 ? exponent : 0; // digits before the point
    std::string text;
    text.reserve(static_cast<size_t>(std::max(whole, integerPlaces) + places + 2));
    if (x < 0)
        text += '-';
    if (whole < integerPlaces)
        text.append(static_cast<size_t>(integerPlaces - whole), '0');
    if (whole > 0) {
        const int written = std::min(n, whole);
        text.append(digits, static_cast<size_t>(written));
        text.append(static_cast<size_t>(whole - written), '0');
    }
    if (point) {
        text += '.';
        for (int k = 0; k < places; ++k) {
            const long index = static_cast<long>(exponent) + k;
            text += index >= 0 && index < n ? digits[index] : '0';
        }
    }
    return text;
}

std::string FormatByPattern(double x, const std::string &patternText, int significant) {
    CheckFinite(x);
    if (patternText.empty())
        return NumberText(x);
    int fixedInteger = 0, fixedPlaces = 0;
    bool fixedPoint = false;
    if (IsFixedPattern(patternText, fixedInteger, fixedPlaces, fixedPoint))
        return FixedText(x, fixedInteger, fixedPlaces, fixedPoint, significant);
    Pattern pattern = SplitPattern(patternText);
    double value = pattern.percent ? x * 100 : x;
    CheckFinite(value);
    int places = CountPlaceholders(pattern.fraction);
    Decimal d = ToDecimal(value, significant);

    std::string exponentText;
    if (pattern.exponent) {
        int integerPlaces = std::max(1, CountPlaceholders(pattern.integer));
        int exponent = 0;
        if (!d.digits.empty()) {
            exponent = d.exponent - integerPlaces;
            d.exponent = integerPlaces;
            RoundToPlaces(d, places);
            if (d.exponent > integerPlaces) { // 9.995 became 10.00
                ++exponent;
                d.exponent = integerPlaces;
            }
            if (d.digits.empty())
                exponent = 0;
        }
        std::string sign = exponent < 0 ? "-" : pattern.exponentPlus ? "+" : "";
        exponentText = std::string(1, pattern.exponentLetter) + sign +
                       PaddedNumber(std::abs(exponent), pattern.exponentMinDigits) +
                       pattern.exponentTail;
    } else {
        RoundToPlaces(d, places);
    }

    std::string text = x < 0 ? "-" : "";
    text += FillInteger(pattern.integer, IntegerDigits(d), pattern.grouping);
    if (pattern.point)
        text += "." + FillFraction(pattern.fraction, FractionDigits(d, places));
    return text + exponentText;
}

std::string GeneralText(double x, int significant) {
    CheckFinite(x);
    Decimal d = ToDecimal(x, significant);
    if (d.digits.empty())
        return "0";
    std::string text = x < 0 ? "-" : "";
    if (d.exponent >= -4 && d.exponent <= 15) {
        std::string whole = IntegerDigits(d);
        text += whole.empty() ? "0" : whole;
        int decimals = static_cast<int>(d.digits.size()) - d.exponent;
        if (decimals > 0)
            text += "." + FractionDigits(d, decimals);
        return text;
    }
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    int exponent = d.exponent - 1;
    return text + "E" + (exponent < 0 ? "-" : "+") + PaddedNumber(std::abs(exponent), 2);
}

// The prefix for a magnitude among kSiPrefixes[from..to]; null below the first.
const units::SiPrefix *PrefixFor(double magnitude, int from, int to) {
    const units::SiPrefix *row = nullptr;
    for (int i = from; i <= to; ++i)
        if (magnitude >= units::kSiPrefixes[i].bound)
            row = &units::kSiPrefixes[i];
    return row;
}

std::string PatternPrefixed(double x, const std::string &pattern, int from, int to) {
    CheckFinite(x);
    double a = std::abs(x);
    if (a < units::kSiPrefixes[from].bound)
        return FormatNumber(0, pattern);
    const units::SiPrefix *row = PrefixFor(a, from, to);
    if (!row)
        return FormatNumber(x, pattern);
    return FormatNumber(units::ScaledBy(x, *row), pattern) + row->letter;
}

std::string TextPrefixed(double x, int to) {
    CheckFinite(x);
    double a = std::abs(x);
    if (a < units::kSiPrefixes[units::kNano].bound)
        return "0";
    const units::SiPrefix *row = PrefixFor(a, units::kNano, to);
    return NumberText(units::ScaledBy(x, *row)) + row->letter;
}

// The grid point nearest |value| moved n points, with value's sign.
double DecadeStep(double value, int32_t n) {
    if (value == 0)
        return 0;
    double c = std::floor(3 * std::log(std::abs(value)) / 2.30258509299405 + n + 0.5);
    double p = std::pow(10.0, std::floor(c / 3));
    double magnitude = p * std::floor(std::pow(10.0, c / 3) / p + 0.5);
    if (std::isnan(magnitude)) // both powers beyond the range of a double
        magnitude = c > 0 ? INFINITY : 0;
    return value < 0 ? -magnitude : magnitude;
}

} // namespace

std::string FormatNumber(double x, const std::string &pattern) {
    return FormatByPattern(x, pattern, 15);
}

std::string FormatSingle(float x, const std::string &pattern) {
    return FormatByPattern(x, pattern, 7);
}

std::string NumberText(double x) {
    return GeneralText(x, 15);
}

std::string NumberTextR(double x, bool full) {
    if (full)
        return NumberText(x);
    CheckFinite(x);
    return GeneralText(static_cast<float>(x), 7);
}

std::string FormatPrefixed(double x, const std::string &pattern) {
    return PatternPrefixed(x, pattern, units::kPico, units::kPeta);
}

std::string FormatPrefixedSmall(double x, const std::string &pattern) {
    return PatternPrefixed(x, pattern, units::kPico, units::kOne);
}

std::string FormatPrefixedLarge(double x, const std::string &pattern) {
    CheckFinite(x);
    if (x < 0)
        return FormatNumber(0, pattern);
    const units::SiPrefix *row = PrefixFor(x, units::kKilo, units::kPeta);
    if (!row)
        return FormatNumber(x, pattern);
    return FormatNumber(units::ScaledBy(x, *row), pattern) + row->letter;
}

std::string NumberTextPrefixed(double x) {
    return TextPrefixed(x, units::kPeta);
}

std::string NumberTextPrefixedSmall(double x) {
    return TextPrefixed(x, units::kOne);
}

std::string FormatBytes(double count, const std::string &pattern) {
    double n = std::floor(count);
    if (n < 0)
        n = 0;
    if (n < 1024)
        return NumberText(n) + (n == 1 ? " Byte" : " Bytes");
    struct Unit {
        double below;
        double size;
        const char *name;
    };
    static const Unit units[] = {
        {1048576.0, 1024.0, " KB"},
        {1073741824.0, 1048576.0, " MB"},
        {1099511627776.0, 1073741824.0, " GB"},
        {INFINITY, 1099511627776.0, " TB"},
    };
    for (const Unit &unit : units)
        if (n < unit.below)
            return FormatNumber(n / unit.size, pattern) + unit.name;
    return FormatNumber(n / units[3].size, pattern) + units[3].name; // NaN: raises
}

std::string FormatRatio(double x, const std::string &separator) {
    if (x >= 1 || x <= -1 || x == 0)
        return NumberText(x) + separator + "1";
    return std::string(x < 0 ? "-1" : "1") + separator + NumberText(1 / std::abs(x));
}

void StepDecade(double &value, int32_t n, double minimum, double maximum) {
    double stepped = DecadeStep(value, n);
    if (stepped > maximum)
        stepped = maximum;
    else if (stepped < minimum)
        stepped = minimum;
    value = stepped;
}

void StepDecadeInt(int32_t &value, int32_t n, int32_t minimum, int32_t maximum) {
    int32_t stepped = ToLong(DecadeStep(value, n));
    if (stepped > maximum)
        stepped = maximum;
    else if (stepped < minimum)
        stepped = minimum;
    value = stepped;
}

double RoundToDecadeStep(double x) {
    return DecadeStep(x, 0);
}

} // namespace tarvo
