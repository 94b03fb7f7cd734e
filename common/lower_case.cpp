#include "common/lower_case.h"

#include "common/text.h"

#include <cwctype>
#include <locale.h>

namespace tarvo {

std::string SimpleLowerCase(std::string_view text) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!utf8)
        return LCase(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const char32_t c = NextCodePoint(text, i);
        if (c == kInvalidCodePoint)
            out.append(text.substr(from, i - from)); // kept as it is
        else
            AppendUtf8(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8)));
    }
    return out;
}

} // namespace tarvo
