// The arrow-key stepping of numeric fields: the number a text begins with goes up or down by
// whole units of its last decimal shown, the rest of the text (unit, SI prefix, hemisphere,
// option letters, "%", the minutes of an angle) is kept, and the result is clamped to a range
// or wrapped round in it. The text is written with "." as decimal point whatever the locale.
//
// The leading number is the run of digits, ".", ",", "-" and "+" at the start; its "," are
// thousands separators and are dropped before it is read ("1,500kg" steps to "1501kg"). A
// text that does not begin with one is returned unchanged (an empty text reads as 0); a
// leading number with no digit ("-") steps from 0.
#pragma once

#include "common/value_helpers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// Percent modes: with PercentPlain a "%" in the suffix changes nothing; with PercentAbove100
// it makes the range 100 to 1e308; any other value (PercentShare) makes it 0 to 100.
inline constexpr int16_t PercentPlain = 0;
inline constexpr int16_t PercentShare = -1;
inline constexpr int16_t PercentAbove100 = 2;
inline constexpr double StepValueMax = 1e308;

// step in units of the last decimal shown; wrap: into [min, max), else clamped to [min, max].
std::string StepNumericText(std::string_view text, double step, double max, double min,
                            int16_t percentMode, bool wrap);

// The step the Inc and Dec members use: ten times step while Shift, Ctrl or Alt is held
// (ModifierKeys not 0).
double ModifiedStep(double step);

// Writes the stepped text back only when it differs; true when it did.
bool StepEditValue(TextControl &edit, double step, double max, double min, int16_t percentMode);
bool IncEditValue(TextControl &edit, double step, int16_t percentMode);
bool DecEditValue(TextControl &edit, double step, int16_t percentMode);
bool IncEditValueRange(TextControl &edit, double step, double max, double min,
                       int16_t percentMode);
bool DecEditValueRange(TextControl &edit, double step, double max, double min,
                       int16_t percentMode);
// The same for drop lists, whose Text is the part before a TAB.
bool StepDropListValue(TextControl &list, double step, double max, double min,
                       int16_t percentMode);
bool IncDropListValue(TextControl &list, double step, int16_t percentMode);
bool DecDropListValue(TextControl &list, double step, int16_t percentMode);

// The resets a stepped field asks for when its refresh argument is on: Angles after a heading
// or pitch angle, Stages after a stage value. The engine binds StepFieldReset; it resets only
// while the simulation time is 0. Empty: nothing.
enum class StepReset { Angles, Stages };
extern std::function<void(StepReset)> StepFieldReset;

// Headings: -360 to 360, wrapped. Pitch angles: -90 to 90, clamped. The step is signed (the
// Inc and Dec members pass +/- the modified step). True when the text changed.
bool StepAngle360(TextControl &edit, double step, bool refresh);
bool IncAngle360(TextControl &edit, double step, bool refresh);
bool DecAngle360(TextControl &edit, double step, bool refresh);
bool StepAngle90(TextControl &edit, double step, bool refresh);
bool IncAngle90(TextControl &edit, double step, bool refresh);
bool DecAngle90(TextControl &edit, double step, bool refresh);
// IncEditValue / DecEditValue, then the Stages reset when changed and refresh is on.
bool IncStageValue(TextControl &edit, double step, int16_t percentMode, bool refresh);
bool DecStageValue(TextControl &edit, double step, int16_t percentMode, bool refresh);

} // namespace tarvo
