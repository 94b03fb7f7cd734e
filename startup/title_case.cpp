/*
 * Turns text into title case by lowering all of it and then raising the first letter of each word.
 * TitleCase walks code points and handles accented letters, while TitleCaseCString walks bytes and
 * knows only "a" to "z".
 */
#include "startup/title_case.h"

#include "common/text.h"

namespace tarvo {

std::string TitleCase(std::string_view text) {
    const std::string lower = LCase(text);
    std::string out;
    out.reserve(lower.size());
    bool inWord = false;
    for (size_t i = 0; i < lower.size();) {
        const size_t from = i;
        const char32_t c = NextCodePoint(lower, i);
        if (c == 0)
            continue;
        const std::string_view one(lower.data() + from, i - from);
        const std::string upper = c == kInvalidCodePoint ? std::string(one) : UCase(one);
        // A character that upper-casing leaves unchanged counts as uncased and ends the word, so
        // "ALPHA-7b" becomes "Alpha-7B".
        if (upper == one) {
            inWord = false;
            out += one;
        } else {
            out += inWord ? std::string(one) : upper;
            inWord = true;
        }
    }
    return out;
}

void TitleCaseInPlace(std::string &text) {
    text = TitleCase(text);
}

std::string TitleCaseCString(std::string_view text) {
    std::string out = LCase(text.substr(0, text.find('\0')));
    bool inWord = false;
    for (char &c : out) {
        if (c >= 'a' && c <= 'z') {
            if (!inWord)
                c = char(c - 0x20);
            inWord = true;
        } else {
            // Bytes of accented letters land here too, so "são" becomes "SãO".
            inWord = false;
        }
    }
    return out;
}

} // namespace tarvo
