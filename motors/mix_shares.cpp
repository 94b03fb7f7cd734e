#include "motors/mix_shares.h"

#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "motors/editor_fields.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// The leading decimal number of a text in units of 10^-9, as LeadingNumber reads it (blanks and
// thousands marks dropped), without going through a binary fraction. An exponent shifts the
// decimal point; digits beyond the unit round half up.
int64_t ExactDecimal(const std::string &raw) {
    std::string t;
    for (const char c : raw)
        if (c != ' ' && c != '\t' && c != '\n' && c != ',')
            t += c;
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    std::string digits;
    int32_t point = -1; // digits before the decimal point
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            digits += t[i];
        else if (t[i] == '.' && point < 0)
            point = static_cast<int32_t>(digits.size());
        else
            break;
    }
    if (point < 0)
        point = static_cast<int32_t>(digits.size());
    if (i < t.size() && std::strchr("eEdD", t[i]) && t[i] != '\0') {
        size_t j = i + 1;
        bool minus = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            minus = t[j++] == '-';
        int32_t exponent = 0;
        for (; j < t.size() && std::isdigit(static_cast<unsigned char>(t[j])) && exponent < 400;
             ++j)
            exponent = exponent * 10 + (t[j] - '0');
        point += minus ? -exponent : exponent;
    }
    // The value is 0.digits × 10^point; keep the digits down to 10^-9 and one more to round.
    int64_t value = 0;
    const int32_t last = point + 9; // index of the last digit kept
    for (int32_t k = 0; k < last; ++k) {
        const int32_t d = k < static_cast<int32_t>(digits.size()) && k >= 0 ? digits[k] - '0' : 0;
        if (value > (INT64_MAX - 9) / 10)
            throw OverflowError();
        value = value * 10 + d;
    }
    if (last >= 0 && last < static_cast<int32_t>(digits.size()) && digits[last] >= '5')
        ++value;
    return negative ? -value : value;
}

} // namespace

int64_t SharePoints(const std::string &text) {
    if (Contains(text, "%"))
        return ExactDecimal(RemoveAll(text, "%"));
    const double points = ParseRatio(text) * 100 * kSharePoint;
    if (!std::isfinite(points) || std::fabs(points) > 9e18)
        throw OverflowError();
    return std::llround(points);
}

ShareTexts SaveShares(const PropellantEditorModel &fields) {
    ShareTexts texts;
    for (int32_t r = 1; r <= 6; ++r)
        texts[r - 1] = fields.Text(RowField("Mix", r));
    return texts;
}

void RestoreShares(PropellantEditorModel &fields, const ShareTexts &texts) {
    for (int32_t r = 1; r <= 6; ++r)
        SkipOnError([&] { fields.SetText(RowField("Mix", r), texts[r - 1]); });
}

void WriteShare(PropellantEditorModel &fields, int32_t row, double percent,
                const std::string &pattern) {
    fields.SetText(RowField("Mix", row), FormatNumber(percent, pattern) + "%");
}

void SetCalcCaption(PropellantEditorModel &fields, bool running) {
    fields.SetText("CalcProp", running ? "Stop" : "Calc");
}

} // namespace tarvo
