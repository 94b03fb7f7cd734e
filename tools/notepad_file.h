// The files the notepad edits, as its text box shows them.
//
// A file that is valid UTF-8 and holds a non-ASCII character is read and written as UTF-8; any
// other file is Windows-1252 like the program's data files, until its text holds a character
// Windows-1252 has no byte for: it is then written as UTF-8, so no character is lost (and it
// reads back as UTF-8). A file whose line ends are LF
// alone is shown with CR LF and written back with LF. Each file goes back in the form it came
// in, so a file opened and saved unchanged keeps its bytes.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Larger files are refused: a text box of that size no longer answers.
constexpr int64_t kNotepadFileLimit = 32 << 20;

struct NotepadFile {
    std::string text;     // UTF-8, CR LF line ends
    bool isShort = false; // the file had LF but no CR LF
    bool utf8 = false;    // the file is written as UTF-8
};

// The file for the box; false when it is missing, unreadable or too large.
bool ReadNotepadFile(const std::string &path, NotepadFile &file);

// The file's bytes for the box's text in the file's form (UTF-8 for a text Windows-1252 cannot
// hold).
std::string NotepadFileBytes(const std::string &text, bool isShort, bool utf8);

// Writes the text when the bytes differ from the file's (a missing file counts as empty, so an
// empty text creates nothing), through a temporary file: false on failure, the old file kept.
bool SaveNotepadFile(const std::string &path, const std::string &text, bool isShort, bool utf8);

} // namespace tarvo
