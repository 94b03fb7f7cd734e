#include "tools/notepad_file.h"

#include "common/codepage.h"
#include "common/files.h"
#include "common/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarvo {

namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF) and hold at least one non-ASCII character.
bool IsNonAsciiUtf8(const std::string &bytes) {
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

} // namespace

bool ReadNotepadFile(const std::string &path, NotepadFile &file) {
    file = {};
    namespace fs = std::filesystem;
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec))
        return false;
    const auto size = fs::file_size(resolved, ec);
    if (ec || size > uintmax_t(kNotepadFileLimit))
        return false;
    std::ifstream in(resolved, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    file.utf8 = IsNonAsciiUtf8(bytes);
    file.text = file.utf8 ? bytes : Cp1252ToUtf8(bytes);
    file.isShort =
        file.text.find('\n') != std::string::npos && file.text.find("\r\n") == std::string::npos;
    if (file.isShort)
        file.text = ReplaceAll(file.text, "\n", "\r\n");
    return true;
}

std::string NotepadFileBytes(const std::string &text, bool isShort, bool utf8) {
    const std::string t = isShort ? ReplaceAll(text, "\r\n", "\n") : text;
    return utf8 ? t : Utf8ToCp1252(t);
}

bool SaveNotepadFile(const std::string &path, const std::string &text, bool isShort, bool utf8) {
    if (path.empty())
        return false;
    const std::string bytes = NotepadFileBytes(text, isShort, utf8);
    const std::string resolved = ResolvePath(path);
    std::string current;
    std::error_code ec;
    if (std::filesystem::exists(resolved, ec)) {
        std::ifstream in(resolved, std::ios::binary);
        if (!in)
            return false;
        current.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes == current)
        return true;
    return WriteAllBytes(resolved, bytes);
}

} // namespace tarvo
