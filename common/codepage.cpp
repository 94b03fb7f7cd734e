#include "common/codepage.h"

#include "common/text.h"

namespace tarvo {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int CodePointToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] == c)
            return 0x80 + i;
    return -1;
}

// The end of the run of ASCII bytes from i on.
size_t AsciiRun(std::string_view bytes, size_t i) {
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kHighTable[byte - 0x80] : char32_t(byte);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size();) {
        const size_t ascii = AsciiRun(bytes, i);
        out.append(bytes.data() + i, ascii - i); // ASCII stays as it is, a run at a time
        if (ascii == bytes.size())
            break;
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(bytes[ascii])));
        i = ascii + 1;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t ascii = AsciiRun(text, i);
        out.append(text.data() + i, ascii - i);
        i = ascii;
        if (i == text.size())
            break;
        char32_t c = NextCodePoint(text, i);
        int b = (c == kInvalidCodePoint) ? -1 : CodePointToCp1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool IsNonAsciiUtf8(std::string_view bytes) {
    bool nonAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        // The number of continuation bytes the lead byte announces.
        const size_t n = c >= 0xC2 && c <= 0xDF   ? 1
                         : c >= 0xE0 && c <= 0xEF ? 2
                         : c >= 0xF0 && c <= 0xF4 ? 3
                                                  : 0;
        if (n == 0 || i + n >= bytes.size())
            return false;
        const unsigned char c1 = static_cast<unsigned char>(bytes[i + 1]);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 > 0x8F))
            return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return nonAscii;
}

bool FitsCp1252(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Cp1252ToUtf8(Utf8ToCp1252(text)) == text;
    return true;
}

} // namespace tarvo
