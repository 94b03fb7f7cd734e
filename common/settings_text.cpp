#include "common/settings_text.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/integers.h"
#include "common/quantity_parse.h"
#include "common/text.h"

#include <cstring>
#include <optional>

namespace tarvo {

std::string FileText;
std::string InfoText;

namespace {

constexpr size_t npos = std::string_view::npos;

// Byte offset of the LF that ends the line before the key's line, or npos. Every key of a file
// is looked up in the whole text: memmem stays fast where line ends are frequent.
size_t LaterLine(std::string_view text, std::string_view key) {
    const std::string mark = "\n" + std::string(key) + "=";
    const void *at = memmem(text.data(), text.size(), mark.data(), mark.size());
    return at ? size_t(static_cast<const char *>(at) - text.data()) : npos;
}

// The value's text, or nothing when the key is missing.
std::optional<std::string> Value(std::string_view text, std::string_view key, bool firstLine,
                                 bool toEnd) {
    size_t start;
    size_t lf = LaterLine(text, key);
    if (lf != npos)
        start = lf + key.size() + 2;
    else if (firstLine && text.substr(0, key.size() + 1) == std::string(key) + "=")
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

std::optional<std::string> Lookup(std::string_view text, std::string_view key, bool raise,
                                  bool toEnd = false) {
    auto value = Value(text, key, true, toEnd);
    if (!value && raise)
        throw ItemNotFoundError();
    return value;
}

double Number(const std::string &value) { return LeadingNumber(value); }

} // namespace

int32_t FindKey(std::string_view text, std::string_view key) {
    size_t lf = LaterLine(text, key);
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

double GetDouble(std::string_view key, bool raise) { return GetDoubleFrom(FileText, key, raise); }

std::string GetString(std::string_view key, bool raise, bool toEnd) {
    return Lookup(FileText, key, raise, toEnd).value_or("");
}

double GetDoubleFrom(std::string_view text, std::string_view key, bool raise) {
    auto value = Lookup(text, key, raise);
    return value ? Number(*value) : 0;
}

std::string GetInfo(std::string_view key) {
    return Value(InfoText, key, false, false).value_or("");
}

} // namespace tarvo
