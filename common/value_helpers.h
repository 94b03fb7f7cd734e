// Small value helpers shared by the whole program: choosers, rounding, clamps, signs, bit and
// flag words, colours, short value lists, rectangles and a few text and control helpers.
//
// Whole numbers are 32-bit. A colour is red in bits 0-7, green 8-15, blue 16-23 and a top byte
// above. A rectangle is {left, top, width, height}. Arithmetic faults reach the caller:
// DivisionByZeroError for a step of 0, OverflowError beyond the 32-bit range, std::out_of_range
// for an index outside a list or array (SkipOnError treats it like the other errors).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo {

// An element of a value list: a number or a text. Two numbers compare numerically, two texts
// by their character codes; a number and a text compare as the number's text and the text.
using ListValue = std::variant<double, std::string>;
using ValueList = std::vector<ListValue>;

// --- Choosers, minimum and maximum ---
ListValue IIfVariant(bool condition, const ListValue &a, const ListValue &b);
std::string IIfText(bool condition, std::string_view text);
double IIfDouble(bool condition, double a, double b);
float IIfSingle(bool condition, float a, float b);
int32_t IIfLong(bool condition, int32_t a, int32_t b);
int32_t FlagIf(bool condition, int32_t value);
int32_t MaxLong(int32_t a, int32_t b);
int32_t MinLong(int32_t a, int32_t b);
double MinDouble(double a, double b); // b when equal
// The argument with the largest absolute value, with its sign; the earlier one on a tie.
double LargestMagnitude(double a, double b, double c);

// --- Rounding, clamping and signs. Halves go up: floor(x + 0.5). ---
double RoundHalfUp(double x);
int32_t RoundToLong(double x);
double RoundToStep(double x, double step);
// Half up to the given number of significant digits; 0 for 0.
double RoundToDigits(double x, int32_t digits);
// step * (n / step), the division truncating toward zero.
int32_t FloorToStep(int32_t n, int32_t step);
// The smallest power of two >= n; 0 for n <= 0; OverflowError above 2^30.
int32_t NextPowerOfTwo(int32_t n);
int32_t ClampLong(int32_t x, int32_t min, int32_t max);   // the lower bound is tested first
double ClampDouble(double x, double min, double max);
bool InRangeLong(int32_t x, int32_t min, int32_t max);
bool InRangeDouble(double x, double min, double max);
// max below min, min above max: stepping past one end comes round to the other.
int32_t WrapLong(int32_t x, int32_t min, int32_t max);
// 0 below 0 (and for NaN), 255 above 255, else floor(x + 0.5).
uint8_t ToByte(double x);
// value becomes -magnitude when it was negative, else magnitude.
void WithSignOf(int32_t &value, int32_t magnitude);
// Negates value when its sign differs from negative; returns the new value.
int32_t ForceSign(int32_t &value, bool negative);
double SignedSquare(double x);

// --- Bits and flags ---
int32_t BitCount(int32_t mask);
// The index of the set bit with n set bits below it; -1 when there are n or fewer; n < 0 is 0.
int32_t NthSetBit(int32_t n, int32_t mask);
// NthSetBit over the bits of mask1, then those of mask2 (returned + offset).
int32_t NthSetBitOfTwo(int32_t n, int32_t mask1, int32_t mask2, int32_t offset);
int32_t SetBitLong(int32_t flags, bool on, int32_t bits);
void SetFlag(int32_t &flags, bool on, int32_t bits);
void SetFlagByte(uint8_t &flags, bool on, int32_t bits); // the low 8 bits of bits

// --- Colours ---
// alpha = alphaIn when >= 0, else the colour's top byte.
void SplitColor(int32_t &red, int32_t &green, int32_t &blue, int32_t &alpha, int32_t colour,
                int32_t alphaIn);
// "&H" + upper-case hexadecimal without leading zeros + "&": 255 gives "&HFF&".
std::string ColorText(int32_t colour);
// Lower-case hexadecimal, filled on the left from the pattern's first characters up to its
// length ("000000", 255 -> "0000ff"; "#000000" -> "#0000ff"); never cut.
std::string HexText(int32_t value, std::string_view pattern);
// Fractions 0-1 in and out by default; bytesIn takes 0-255 components, percentOut gives hue in
// degrees and saturation and lightness in percent.
void RgbToHsl(double red, double green, double blue, double &hue, double &saturation,
              double &lightness, bool bytesIn, bool percentOut);
// degreesIn takes hue in degrees and saturation and lightness in percent (any hue, taken
// modulo a turn); bytesOut gives 0-255 components (not rounded).
void HslToRgb(double hue, double saturation, double lightness, double &red, double &green,
              double &blue, bool degreesIn, bool bytesOut);

// --- Value lists, rectangles and texts ---
ListValue ItemOfList(int32_t index, const ValueList &list);
// The next larger choice of an ascending list: the first element from index 1 to the
// next-to-last above value, else the last. Needs two elements.
ListValue ItemAbove(const ListValue &value, const ValueList &list);
// The next smaller choice: the first element from the last down to index 1 below value, else
// element 0.
ListValue ItemBelow(const ListValue &value, const ValueList &list);
int32_t IndexOfItem(const ListValue &value, const ValueList &list);
// Splits the text at every separator and stores the number of part i into values[i]; parts
// without a slot are skipped, a part that cannot be read leaves its slot as it was.
void SplitToDoubles(std::string_view text, std::string_view separator,
                    std::vector<double> &values);
// Inside the rectangle grown by margin on every side; right and bottom edges exclusive.
bool InRect(int32_t x, int32_t y, const std::array<int32_t, 4> &rect, int32_t margin);

// Shift 1 + Ctrl 2 + Alt 4 held down now, as the window toolkit reports it (0 without one).
int32_t ModifierKeys();
extern int32_t (*ModifierKeysSource)();

// The text in Windows-1252 from element 0, one byte per character, no terminator; a text
// longer than the array is cut at its end; an empty array raises std::out_of_range.
void TextToBytes(std::vector<uint8_t> &bytes, std::string_view text);
// The whole array as text, zero bytes included.
std::string AnsiToText(const std::vector<uint8_t> &bytes);

// A control with a text, as the program's Edit control offers it.
class TextControl {
public:
    virtual ~TextControl() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string &text) = 0;
};
// Sets the text only when it differs; true when it was set.
bool SetEditText(TextControl &edit, std::string_view text);

// A control whose font the settings choose, as the window toolkit offers it.
class FontControl {
public:
    virtual ~FontControl() = default;
    // name "" is the system's default font (then size, bold and italic are the toolkit's).
    virtual void SetFont(const std::string &name, float size, bool bold, bool italic) = 0;
    // Resolves a system colour (top bit set) first.
    virtual void SetTextColor(int32_t colour) = 0;
};
// The Setup window's font, used when no control is given; set by the window toolkit.
extern FontControl *SetupFontControl;
// Applies the settings key "face,size,bold,italic,colour" (from FileText) to the control's font;
// the colour may be a system colour in the bits form ("&H80000012&"), and 0 leaves the text
// colour. A missing or empty key gives the default font with useDefault, else changes nothing.
void SetControlFont(FontControl *control, std::string_view key, bool useDefault);

} // namespace tarvo
