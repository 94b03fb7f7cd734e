#include "common/value_helpers.h"

#include "common/codepage.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/integers.h"
#include "common/quantity_parse.h"
#include "common/settings_text.h"
#include "common/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tarvo {

int32_t (*ModifierKeysSource)() = nullptr;
FontControl *SetupFontControl = nullptr;

namespace {

std::string TextOf(const ListValue &v) {
    if (const auto *s = std::get_if<std::string>(&v))
        return *s;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(v));
    return std::string(buf, r.ptr);
}

// -1, 0 or 1.
int Compare(const ListValue &a, const ListValue &b) {
    const auto *x = std::get_if<double>(&a);
    const auto *y = std::get_if<double>(&b);
    if (x && y)
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    std::string s = TextOf(a), t = TextOf(b);
    return s < t ? -1 : (s > t ? 1 : 0);
}

double Floor(double x) { return std::floor(x); }

std::string Hex(int32_t value, bool upper) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(value), 16);
    std::string s(buf, r.ptr);
    return upper ? UCase(s) : s;
}

} // namespace

ListValue IIfVariant(bool condition, const ListValue &a, const ListValue &b) {
    return condition ? a : b;
}
std::string IIfText(bool condition, std::string_view text) {
    return condition ? std::string(text) : "";
}
double IIfDouble(bool condition, double a, double b) { return condition ? a : b; }
float IIfSingle(bool condition, float a, float b) { return condition ? a : b; }
int32_t IIfLong(bool condition, int32_t a, int32_t b) { return condition ? a : b; }
int32_t FlagIf(bool condition, int32_t value) { return condition ? value : 0; }
int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }
double MinDouble(double a, double b) { return a < b ? a : b; }

double LargestMagnitude(double a, double b, double c) {
    double best = a;
    if (std::fabs(b) > std::fabs(best))
        best = b;
    if (std::fabs(c) > std::fabs(best))
        best = c;
    return best;
}

double RoundHalfUp(double x) { return Floor(x + 0.5); }

int32_t RoundToLong(double x) {
    double r = Floor(x + 0.5);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw OverflowError();
    return static_cast<int32_t>(r);
}

double RoundToStep(double x, double step) {
    if (step == 0)
        throw DivisionByZeroError();
    return Floor(x / step + 0.5) * step;
}

double RoundToDigits(double x, int32_t digits) {
    if (x == 0)
        return 0;
    double p = std::pow(10.0, Floor(std::log(std::fabs(x)) / 2.30258509299405 - digits + 1));
    return p * Floor(x / p + 0.5);
}

int32_t FloorToStep(int32_t n, int32_t step) {
    if (step == 0)
        throw DivisionByZeroError();
    if (step == -1)
        return SubLong(0, SubLong(0, n)); // n / -1 can overflow
    return step * (n / step);
}

int32_t NextPowerOfTwo(int32_t n) {
    if (n <= 0)
        return 0;
    int k = static_cast<int>(Floor(std::log(static_cast<double>(n)) / 0.693147180559945));
    int32_t p = int32_t{1} << k;
    return p < n ? MulLong(p, 2) : p;
}

int32_t ClampLong(int32_t x, int32_t min, int32_t max) {
    return x < min ? min : (x > max ? max : x);
}
double ClampDouble(double x, double min, double max) {
    return x < min ? min : (x > max ? max : x);
}
bool InRangeLong(int32_t x, int32_t min, int32_t max) { return min <= x && x <= max; }
bool InRangeDouble(double x, double min, double max) { return min <= x && x <= max; }
int32_t WrapLong(int32_t x, int32_t min, int32_t max) {
    return x < min ? max : (x > max ? min : x);
}

uint8_t ToByte(double x) {
    if (!(x >= 0))
        return 0;
    if (x > 255)
        return 255;
    return static_cast<uint8_t>(Floor(x + 0.5));
}

void WithSignOf(int32_t &value, int32_t magnitude) {
    value = value < 0 ? SubLong(0, magnitude) : magnitude;
}

int32_t ForceSign(int32_t &value, bool negative) {
    if ((value < 0) != negative)
        value = SubLong(0, value);
    return value;
}

double SignedSquare(double x) { return x >= 0 ? x * x : -(x * x); }

int32_t BitCount(int32_t mask) { return std::popcount(static_cast<uint32_t>(mask)); }

int32_t NthSetBit(int32_t n, int32_t mask) {
    if (n < 0)
        n = 0;
    uint32_t m = static_cast<uint32_t>(mask);
    for (int32_t bit = 0, below = 0; bit < 32; ++bit)
        if (m >> bit & 1) {
            if (below == n)
                return bit;
            ++below;
        }
    return -1;
}

int32_t NthSetBitOfTwo(int32_t n, int32_t mask1, int32_t mask2, int32_t offset) {
    int32_t c = BitCount(mask1);
    if (n < c)
        return NthSetBit(n, mask1);
    int32_t r = NthSetBit(n - c, mask2);
    return r >= 0 ? r + offset : r;
}

int32_t SetBitLong(int32_t flags, bool on, int32_t bits) {
    return on ? (flags | bits) : (flags & ~bits);
}
void SetFlag(int32_t &flags, bool on, int32_t bits) { flags = SetBitLong(flags, on, bits); }
void SetFlagByte(uint8_t &flags, bool on, int32_t bits) {
    uint8_t b = static_cast<uint8_t>(bits & 0xFF);
    flags = on ? (flags | b) : (flags & ~b);
}

void SplitColor(int32_t &red, int32_t &green, int32_t &blue, int32_t &alpha, int32_t colour,
                int32_t alphaIn) {
    uint32_t c = static_cast<uint32_t>(colour);
    red = c & 0xFF;
    green = c >> 8 & 0xFF;
    blue = c >> 16 & 0xFF;
    alpha = alphaIn >= 0 ? alphaIn : static_cast<int32_t>(c >> 24);
}

std::string ColorText(int32_t colour) { return "&H" + Hex(colour, true) + "&"; }

std::string HexText(int32_t value, std::string_view pattern) {
    std::string hex = Hex(value, false);
    size_t width = CharLen(pattern);
    if (hex.size() < width)
        return Left(pattern, width - hex.size()) + hex;
    return hex;
}

void RgbToHsl(double red, double green, double blue, double &hue, double &saturation,
              double &lightness, bool bytesIn, bool percentOut) {
    if (bytesIn) {
        red /= 255;
        green /= 255;
        blue /= 255;
    }
    double max = std::max({red, green, blue}), min = std::min({red, green, blue});
    if (max == min) {
        hue = saturation = 0;
        lightness = max;
    } else {
        double d = max - min;
        lightness = (max + min) / 2;
        saturation = lightness <= 0.5 ? d / (max + min) : d / (2 - max - min);
        if (max == blue)
            hue = (red - green) / d + 4;
        else if (max == green)
            hue = (blue - red) / d + 2;
        else
            hue = (green - blue) / d + (green < blue ? 6 : 0);
        hue /= 6;
    }
    if (percentOut) {
        hue *= 360;
        saturation *= 100;
        lightness *= 100;
    }
}

void HslToRgb(double hue, double saturation, double lightness, double &red, double &green,
              double &blue, bool degreesIn, bool bytesOut) {
    if (degreesIn) {
        hue /= 360;
        saturation /= 100;
        lightness /= 100;
    }
    double h = (hue - Floor(hue)) * 6;
    double t2 = lightness < 0.5 ? lightness * (1 + saturation)
                                : lightness + saturation - lightness * saturation;
    double t1 = 2 * lightness - t2, d = t2 - t1;
    auto component = [&](double x) {
        if (x < 0)
            x += 6;
        if (x > 6)
            x -= 6;
        if (x < 1)
            return t1 + d * x;
        if (x < 3)
            return t2;
        if (x < 4)
            return t1 + d * (4 - x);
        return t1;
    };
    red = component(h + 2);
    green = component(h);
    blue = component(h - 2);
    if (bytesOut) {
        red *= 255;
        green *= 255;
        blue *= 255;
    }
}

ListValue ItemOfList(int32_t index, const ValueList &list) {
    if (index < 0)
        throw std::out_of_range("Subscript out of range");
    return list.at(static_cast<size_t>(index));
}

ListValue ItemAbove(const ListValue &value, const ValueList &list) {
    if (list.size() < 2)
        throw std::out_of_range("Subscript out of range");
    for (size_t i = 1; i + 1 < list.size(); ++i)
        if (Compare(list[i], value) > 0)
            return list[i];
    return list.back();
}

ListValue ItemBelow(const ListValue &value, const ValueList &list) {
    if (list.empty())
        throw std::out_of_range("Subscript out of range");
    for (size_t i = list.size() - 1; i >= 1; --i)
        if (Compare(list[i], value) < 0)
            return list[i];
    return list.front();
}

int32_t IndexOfItem(const ListValue &value, const ValueList &list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (Compare(list[i], value) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

void SplitToDoubles(std::string_view text, std::string_view separator,
                    std::vector<double> &values) {
    size_t from = 0;
    for (size_t i = 0;; ++i) {
        size_t at = separator.empty() ? std::string_view::npos : text.find(separator, from);
        std::string part(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (i < values.size())
            SkipOnError([&] { values[i] = LeadingNumber(part); });
        if (at == std::string_view::npos)
            break;
        from = at + separator.size();
    }
}

bool InRect(int32_t x, int32_t y, const std::array<int32_t, 4> &rect, int32_t margin) {
    int64_t left = rect[0], top = rect[1], width = rect[2], height = rect[3];
    return left - margin <= x && x < left + width + margin && top - margin <= y &&
           y < top + height + margin;
}

int32_t ModifierKeys() { return ModifierKeysSource ? ModifierKeysSource() : 0; }

void TextToBytes(std::vector<uint8_t> &bytes, std::string_view text) {
    if (bytes.empty())
        throw std::out_of_range("Subscript out of range");
    std::string ansi = Utf8ToCp1252(text);
    for (size_t i = 0; i < ansi.size() && i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(ansi[i]);
}

std::string AnsiToText(const std::vector<uint8_t> &bytes) {
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()),
                                         bytes.size()));
}

bool SetEditText(TextControl &edit, std::string_view text) {
    if (edit.Text() == text)
        return false;
    edit.SetText(std::string(text));
    return true;
}

namespace {

// The colour field in the bits form is a 32-bit two's-complement value: a system colour
// ("&H80000012&") has the top bit set, and read as a plain number it would overflow and lose the
// whole font.
int32_t NextColour(std::string &text) {
    const std::string field = NextField(text);
    double v = LeadingNumber(field);
    const size_t at = field.find_first_not_of(" \t");
    if (at != std::string::npos && field[at] == '&' && v > 2147483647.0 && v <= 4294967295.0)
        v -= 4294967296.0;
    return ToLong(v);
}

} // namespace

void SetControlFont(FontControl *control, std::string_view key, bool useDefault) {
    if (!control)
        control = SetupFontControl;
    if (!control)
        return;
    std::string value = GetString(key, false);
    if (value.empty()) {
        if (useDefault)
            control->SetFont("", 8, false, false);
        return;
    }
    std::string name = NextField(value);
    float size = NextSingle(value);
    bool bold = NextSingle(value) != 0;
    bool italic = NextSingle(value) != 0;
    int32_t colour = NextColour(value);
    control->SetFont(name, size, bold, italic);
    if (colour != 0)
        control->SetTextColor(colour);
}

} // namespace tarvo
