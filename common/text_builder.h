// The text builder: a growing byte buffer that files are assembled in, piece by piece.
//
// The buffer holds one Windows-1252 byte per character (the files' code page) and grows in whole
// blocks of 4096 bytes, so a file of many thousand lines is built without rebuilding a string
// for every piece. The log recorder works on the state directly: it may lower TextLength (to
// drop a row's last separator), swap bytes with BuilderReplace and write the first TextLength
// bytes of TextBuffer itself; nothing else changes the buffer behind the builder's back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TextBuilder {
    std::vector<uint8_t> buffer; // TextCapacity bytes
    int32_t length = 0;          // bytes used
    int32_t capacity = 0;        // 0 before first use, else a multiple of 4096

    // A non-empty text is appended and "" returned; the empty text hands over the whole built
    // text (UTF-8) and resets the builder, or returns "" when nothing was built. A text that
    // would take the length past 2^31 - 1 bytes raises OverflowError and leaves the builder as
    // it was.
    std::string Append(std::string_view text);
    void Reset();
};

// The first builder, program-wide; its members go by the names the log recorder uses.
extern TextBuilder Builder;
extern std::vector<uint8_t> &TextBuffer;
extern int32_t &TextLength;
extern int32_t &TextCapacity;

std::string Append(std::string_view text);
// The same on the second builder (Misc.Builder2), independent of the first.
std::string Append2(std::string_view text);
// TextLength = 0; a buffer of another size than 4096 is replaced by a new one of 4096 bytes.
void ResetBuilder();
// Every byte equal to from among the first TextLength bytes becomes to.
void BuilderReplace(uint8_t from, uint8_t to);

} // namespace tarvo
