// Key lookup in the text of a key file (settings, presets, Data/Info.ini, body files).
//
// A key line is the key, "=" and the value, with nothing before the key or between it and "=".
// Keys match case-sensitively; values are never trimmed and run to the line end. Section lines
// only group keys for a human reader: a key is found on any line. When a key stands on several
// lines, the first occurrence after the first line wins; the first line counts only when no
// later line holds the key.
//
// Line ends: CR LF as the program writes them, or LF alone (a file edited on Linux keeps its
// keys); a CR before the LF is not part of the value.
//
// raise true: a missing key throws ItemNotFoundError (512 "Item not found"); the readers of
// key files run each statement under SkipOnError, so the target keeps its default.
// raise false: a missing key gives false, 0, 0.0 or "".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// The text of a key file with an index of its key lines, made in one pass by the first look-up
// and dropped by every change of the text (which only goes through assignment and clear): the
// K keys of a file cost one pass over it, not K.
class KeyText {
public:
    KeyText() = default;
    KeyText(std::string text) : text_(std::move(text)) {}
    KeyText(const char *text) : text_(text) {}
    KeyText(const KeyText &other) : text_(other.text_) {}
    KeyText(KeyText &&other) noexcept;
    KeyText &operator=(const KeyText &other);
    KeyText &operator=(KeyText &&other) noexcept;
    KeyText &operator=(std::string text);
    KeyText &operator=(const char *text);
    void clear();

    bool empty() const { return text_.empty(); }
    size_t size() const { return text_.size(); }
    const std::string &str() const { return text_; }
    operator const std::string &() const { return text_; }
    operator std::string_view() const { return text_; }
    friend bool operator==(const KeyText &a, std::string_view b) { return a.text_ == b; }
    friend std::ostream &operator<<(std::ostream &out, const KeyText &text);

    // Byte offset of the LF that ends the line before the key's first later line, or npos.
    size_t LaterLine(std::string_view key) const;

private:
    struct Line {
        uint64_t hash; // of the key before the line's first "="
        size_t lf;     // the LF that ends the line before
    };
    void Index() const;

    std::string text_;
    mutable std::vector<Line> lines_; // sorted by hash, then by position
    mutable bool indexed_ = false;
};

// The whole text of the key file being read; loaded with ReadAllText by the readers of the
// settings, preset and burn preset files before they read its keys.
extern KeyText FileText;
// The whole text of Data/Info.ini, loaded once at start-up.
extern KeyText InfoText;

// The 1-based position of the line end before the key's line (a later line), -1 when the key
// stands only on the first line, 0 when it is missing.
int32_t FindKey(std::string_view text, std::string_view key);

// From FileText. GetBool: "true", "on", "yes" / "false", "off", "no" in any case, else the
// value's number is not 0. GetLong: the number, halves to even; OverflowError outside 32 bits.
bool GetBool(std::string_view key, bool raise);
int32_t GetLong(std::string_view key, bool raise);
double GetDouble(std::string_view key, bool raise);
// toEnd: the value runs to the end of the whole text, later lines and line ends included.
std::string GetString(std::string_view key, bool raise, bool toEnd = false);
// As GetDouble, on the text given.
double GetDoubleFrom(std::string_view text, std::string_view key, bool raise);
// From InfoText; only later lines are searched (a key on the first line is not found); a
// missing key gives "".
std::string GetInfo(std::string_view key);

} // namespace tarvo
