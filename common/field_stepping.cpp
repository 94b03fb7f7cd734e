#include "common/field_stepping.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvo {

std::function<void(StepReset)> StepFieldReset;

namespace {

bool NumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+';
}

// An optional sign, digits and one decimal point, as far as they go; 0 without a digit.
double ReadLeadingNumber(std::string_view number) {
    std::string plain;
    for (char c : number)
        if (c != ',')
            plain += c;
    size_t i = 0;
    bool negative = false;
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-'))
        negative = plain[i++] == '-';
    size_t end = i;
    bool point = false, digit = false;
    for (; end < plain.size(); ++end) {
        const char c = plain[end];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit)
        return 0;
    double value = 0;
    std::string body = plain.substr(i, end - i);
    if (body.front() == '.')
        body.insert(0, "0");
    std::from_chars(body.data(), body.data() + body.size(), value);
    return negative ? -value : value;
}

std::string FixedText(double value, int decimals) {
    char buffer[400];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                           decimals);
    std::string text(buffer, r.ptr);
    // A value rounded to zero shows no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

void Reset(StepReset which) {
    if (StepFieldReset)
        StepFieldReset(which);
}

bool StepAngle(TextControl &edit, double step, bool refresh, double max, double min, bool wrap) {
    const std::string before = edit.Text();
    const std::string after = StepNumericText(before, step, max, min, PercentShare, wrap);
    if (after == before)
        return false;
    edit.SetText(after);
    if (refresh)
        Reset(StepReset::Angles);
    return true;
}

bool AfterStageStep(bool changed, bool refresh) {
    if (changed && refresh)
        Reset(StepReset::Stages);
    return changed;
}

} // namespace

std::string StepNumericText(std::string_view text, double step, double max, double min,
                            int16_t percentMode, bool wrap) {
    size_t p = 0, point = 0, lastDecimal = 0; // positions are 1-based; 0 not found
    for (; p < text.size() && NumberChar(text[p]); ++p) {
        if (text[p] == '.')
            point = p + 1;
        else if (point && text[p] >= '0' && text[p] <= '9')
            lastDecimal = p + 1;
    }
    if (p == 0 && !text.empty())
        return std::string(text);
    int decimals = 0;
    if (point && lastDecimal > point) {
        decimals = static_cast<int>(lastDecimal - point);
        step /= std::pow(10.0, decimals);
    }
    double value = ReadLeadingNumber(text.substr(0, p)) + step;
    const std::string_view suffix = text.substr(p);
    if (percentMode != PercentPlain && suffix.find('%') != std::string_view::npos) {
        min = percentMode == PercentAbove100 ? 100 : 0;
        max = percentMode == PercentAbove100 ? StepValueMax : 100;
    }
    if (wrap) {
        if (value >= max || value < min) {
            const double r = max - min;
            value -= r * std::trunc(value / r);
            if (value >= max)
                value -= r;
            else if (value < min)
                value += r;
        }
    } else if (value < min) {
        value = min;
    } else if (value > max) {
        value = max;
    }
    return FixedText(value, decimals) + std::string(suffix);
}

double ModifiedStep(double step) { return ModifierKeys() != 0 ? step * 10 : step; }

bool StepEditValue(TextControl &edit, double step, double max, double min, int16_t percentMode) {
    const std::string before = edit.Text();
    const std::string after = StepNumericText(before, step, max, min, percentMode, false);
    if (after == before)
        return false;
    edit.SetText(after);
    return true;
}

bool IncEditValue(TextControl &edit, double step, int16_t percentMode) {
    return StepEditValue(edit, ModifiedStep(step), StepValueMax, 0, percentMode);
}

bool DecEditValue(TextControl &edit, double step, int16_t percentMode) {
    return StepEditValue(edit, -ModifiedStep(step), StepValueMax, 0, percentMode);
}

bool IncEditValueRange(TextControl &edit, double step, double max, double min,
                       int16_t percentMode) {
    return StepEditValue(edit, ModifiedStep(step), max, min, percentMode);
}

bool DecEditValueRange(TextControl &edit, double step, double max, double min,
                       int16_t percentMode) {
    return StepEditValue(edit, -ModifiedStep(step), max, min, percentMode);
}

bool StepDropListValue(TextControl &list, double step, double max, double min,
                       int16_t percentMode) {
    return StepEditValue(list, step, max, min, percentMode);
}

bool IncDropListValue(TextControl &list, double step, int16_t percentMode) {
    return StepDropListValue(list, ModifiedStep(step), StepValueMax, 0, percentMode);
}

bool DecDropListValue(TextControl &list, double step, int16_t percentMode) {
    return StepDropListValue(list, -ModifiedStep(step), StepValueMax, 0, percentMode);
}

bool StepAngle360(TextControl &edit, double step, bool refresh) {
    return StepAngle(edit, step, refresh, 360, -360, true);
}
bool IncAngle360(TextControl &edit, double step, bool refresh) {
    return StepAngle360(edit, ModifiedStep(step), refresh);
}
bool DecAngle360(TextControl &edit, double step, bool refresh) {
    return StepAngle360(edit, -ModifiedStep(step), refresh);
}

bool StepAngle90(TextControl &edit, double step, bool refresh) {
    return StepAngle(edit, step, refresh, 90, -90, false);
}
bool IncAngle90(TextControl &edit, double step, bool refresh) {
    return StepAngle90(edit, ModifiedStep(step), refresh);
}
bool DecAngle90(TextControl &edit, double step, bool refresh) {
    return StepAngle90(edit, -ModifiedStep(step), refresh);
}

bool IncStageValue(TextControl &edit, double step, int16_t percentMode, bool refresh) {
    return AfterStageStep(IncEditValue(edit, step, percentMode), refresh);
}

bool DecStageValue(TextControl &edit, double step, int16_t percentMode, bool refresh) {
    return AfterStageStep(DecEditValue(edit, step, percentMode), refresh);
}

} // namespace tarvo
