/*
 * Loads a small text file into the form a text box edits, and turns the edited text back into
 * bytes. Reading settles two facts, whether the file was UTF-8 and whether its lines ended in LF
 * alone; passing both back when saving restores the encoding and the line ends. Saving builds the
 * bytes first and compares them with the file on disk before it writes.
 */
#include "tools/notepad_file.h"

#include "common/codepage.h"
#include "common/files.h"
#include "common/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarvo {

bool ReadNotepadFile(const std::string &path, NotepadFile &file) {
    file = {};
    namespace fs = std::filesystem;
    const std::string resolved = ResolvePath(path);
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec))
        return false;
    const auto size = fs::file_size(resolved, ec);
    // ec has to be tested as well, because file_size reports a failure only there. A file of
    // exactly 32 << 20 bytes still passes.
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
    // No CR LF is present here; otherwise the replacement would turn it into CR CR LF.
    if (file.isShort)
        file.text = ReplaceAll(file.text, "\n", "\r\n");
    return true;
}

std::string NotepadFileBytes(const std::string &text, bool isShort, bool utf8) {
    const std::string t = isShort ? ReplaceAll(text, "\r\n", "\n") : text;
    if (utf8)
        return t;
    // A character the code page has no byte for would become "?": the file turns UTF-8 instead,
    // so that what the user typed is kept exactly.
    return FitsCp1252(t) ? Utf8ToCp1252(t) : t;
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
        // An existing file that cannot be opened for the comparison is not overwritten.
        if (!in)
            return false;
        current.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes == current)
        return true;
    return WriteAllBytes(resolved, bytes);
}

} // namespace tarvo
