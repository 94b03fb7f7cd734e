#include "common/settings_text.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/integers.h"
#include "common/quantity_parse.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

namespace tarvo {

KeyText FileText;
KeyText InfoText;

namespace {

constexpr size_t npos = std::string_view::npos;

// A key with a line end or "=" in it stands on no line of the index.
bool Indexable(std::string_view key) {
    return key.find_first_of("\n=") == npos;
}

uint64_t KeyHash(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

// Byte offset of the LF that ends the line before the key's line, or npos. memmem, not
// string_view::find, which stalls on texts full of line ends (the mark's first character).
size_t SearchLaterLine(std::string_view text, std::string_view key) {
    const std::string mark = "\n" + std::string(key) + "=";
    const void *at = memmem(text.data(), text.size(), mark.data(), mark.size());
    return at ? size_t(static_cast<const char *>(at) - text.data()) : npos;
}

// The value's text after the LF found (npos: none), or nothing when the key is missing.
std::optional<std::string> Value(std::string_view text, size_t lf, std::string_view key,
                                 bool firstLine, bool toEnd) {
    size_t start;
    if (lf != npos)
        start = lf + key.size() + 2;
    else if (firstLine && text.size() > key.size() && text.substr(0, key.size()) == key &&
             text[key.size()] == '=')
        start = key.size() + 1;
    else
        return std::nullopt;
    if (toEnd)
        return std::string(text.substr(start));
    size_t end = text.find('\n', start);
    if (end == npos)
        return std::string(text.substr(start));
    if (end > start && text[end - 1] == '\r')
        --end;
    return std::string(text.substr(start, end - start));
}

std::optional<std::string> Lookup(std::string_view text, size_t lf, std::string_view key,
                                  bool raise, bool toEnd = false) {
    auto value = Value(text, lf, key, true, toEnd);
    if (!value && raise)
        throw ItemNotFoundError();
    return value;
}

std::optional<std::string> Lookup(const KeyText &text, std::string_view key, bool raise,
                                  bool toEnd = false) {
    return Lookup(text, text.LaterLine(key), key, raise, toEnd);
}

double Number(const std::string &value) { return LeadingNumber(value); }

} // namespace

KeyText::KeyText(KeyText &&other) noexcept : text_(std::move(other.text_)) {
    other.clear();
}

KeyText &KeyText::operator=(const KeyText &other) {
    if (this != &other)
        *this = other.text_;
    return *this;
}

KeyText &KeyText::operator=(KeyText &&other) noexcept {
    if (this != &other) {
        text_ = std::move(other.text_);
        lines_.clear();
        indexed_ = false;
        other.clear();
    }
    return *this;
}

KeyText &KeyText::operator=(std::string text) {
    text_ = std::move(text);
    lines_.clear();
    indexed_ = false;
    return *this;
}

KeyText &KeyText::operator=(const char *text) {
    return *this = std::string(text);
}

void KeyText::clear() {
    *this = std::string();
}

std::ostream &operator<<(std::ostream &out, const KeyText &text) {
    return out << text.text_;
}

void KeyText::Index() const {
    lines_.clear();
    const char *const begin = text_.data();
    const char *const end = begin + text_.size();
    const char *lf = static_cast<const char *>(memchr(begin, '\n', text_.size()));
    while (lf) {
        const char *line = lf + 1;
        const char *next = static_cast<const char *>(memchr(line, '\n', size_t(end - line)));
        const char *lineEnd = next ? next : end;
        if (const void *eq = memchr(line, '=', size_t(lineEnd - line)))
            lines_.push_back(
                {KeyHash(std::string_view(line, size_t(static_cast<const char *>(eq) - line))),
                 size_t(lf - begin)});
        lf = next;
    }
    std::sort(lines_.begin(), lines_.end(), [](const Line &a, const Line &b) {
        return a.hash != b.hash ? a.hash < b.hash : a.lf < b.lf;
    });
    indexed_ = true;
}

size_t KeyText::LaterLine(std::string_view key) const {
    if (!Indexable(key))
        return SearchLaterLine(text_, key);
    if (!indexed_)
        Index();
    const uint64_t hash = KeyHash(key);
    auto it = std::lower_bound(lines_.begin(), lines_.end(), hash,
                               [](const Line &l, uint64_t h) { return l.hash < h; });
    // The first line of a hash whose key is the key (two keys may share a hash).
    for (; it != lines_.end() && it->hash == hash; ++it) {
        const size_t at = it->lf + 1;
        if (text_.compare(at, key.size(), key) == 0 && at + key.size() < text_.size() &&
            text_[at + key.size()] == '=')
            return it->lf;
    }
    return npos;
}

int32_t FindKey(std::string_view text, std::string_view key) {
    size_t lf = SearchLaterLine(text, key);
    if (lf != npos) {
        size_t lineEnd = lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
        return static_cast<int32_t>(CharLen(text.substr(0, lineEnd)) + 1);
    }
    if (text.substr(0, key.size() + 1) == std::string(key) + "=")
        return -1;
    return 0;
}

bool GetBool(std::string_view key, bool raise) {
    auto value = Lookup(FileText, key, raise);
    return value && TextToBool(*value);
}

int32_t GetLong(std::string_view key, bool raise) {
    auto value = Lookup(FileText, key, raise);
    return value ? ToLong(Number(*value)) : 0;
}

double GetDouble(std::string_view key, bool raise) {
    auto value = Lookup(FileText, key, raise);
    return value ? Number(*value) : 0;
}

std::string GetString(std::string_view key, bool raise, bool toEnd) {
    return Lookup(FileText, key, raise, toEnd).value_or("");
}

double GetDoubleFrom(std::string_view text, std::string_view key, bool raise) {
    auto value = Lookup(text, SearchLaterLine(text, key), key, raise);
    return value ? Number(*value) : 0;
}

std::string GetInfo(std::string_view key) {
    return Value(InfoText, InfoText.LaterLine(key), key, false, false).value_or("");
}

} // namespace tarvo
