#include "common/field_readers.h"

#include "common/codepage.h"
#include "common/errors.h"
#include "common/integers.h"
#include "common/quantity_parse.h"
#include "common/text.h"

#include <cmath>

namespace tarvo {

std::string CsvText;
int32_t CsvPos = 0;

namespace {

constexpr size_t npos = std::string_view::npos;

// Character position <-> byte offset. Readers walk big texts line by line, often two at a time
// (a list and the files it names), so the last conversion in each of a few texts is remembered
// and a later position in the same text (same buffer and size) is found from there. A text
// changed in place to one of the same size must not be read on from a position past its start.
struct PositionMemo {
    const char *data = nullptr;
    size_t size = 0;
    int32_t pos = 1;
    size_t byte = 0;
    uint64_t used = 0;
};
constexpr size_t kMemos = 8;
PositionMemo memos[kMemos];
uint64_t memoClock = 0;

// The memo of this text, or the least recently used one taken over for it.
PositionMemo &MemoFor(std::string_view text) {
    PositionMemo *oldest = &memos[0];
    for (PositionMemo &m : memos) {
        if (m.data == text.data() && m.size == text.size()) {
            m.used = ++memoClock;
            return m;
        }
        if (m.used < oldest->used)
            oldest = &m;
    }
    *oldest = {text.data(), text.size(), 1, 0, ++memoClock};
    return *oldest;
}

void ForgetPositions(std::string_view text) {
    for (PositionMemo &m : memos)
        if (m.data == text.data())
            m = PositionMemo{};
}

size_t ByteAt(std::string_view text, int32_t pos) {
    PositionMemo &memo = MemoFor(text);
    int32_t p = 1;
    size_t i = 0;
    if (memo.pos <= pos) {
        p = memo.pos;
        i = memo.byte;
    }
    for (; p < pos && i < text.size(); ++p)
        NextCodePoint(text, i);
    if (p < pos) // past the end
        return npos;
    memo.pos = pos;
    memo.byte = i;
    return i;
}

// The character position of byte offset to, counted on from a known (pos, byte) pair.
int32_t PosAt(std::string_view text, int32_t pos, size_t byte, size_t to) {
    int32_t p = pos + static_cast<int32_t>(CharLen(text.substr(byte, to - byte)));
    PositionMemo &memo = MemoFor(text);
    memo.pos = p;
    memo.byte = to;
    return p;
}

// Cuts text at the first sep: the part before it is returned, text moves past the separator
// (to its end without one).
std::string Cut(std::string_view &text, std::string_view sep) {
    size_t at = text.find(sep);
    std::string field(text.substr(0, at));
    text.remove_prefix(at == npos ? text.size() : at + sep.size());
    return field;
}

// The same on a text that keeps what follows; one move of the rest per field.
template <class Reader> auto Consume(std::string &text, Reader read) {
    std::string_view rest = text;
    auto value = read(rest);
    text.erase(0, text.size() - rest.size());
    return value;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string ReadLine(std::string_view text, int32_t &pos, bool dropCr) {
    if (pos <= 0)
        return "";
    size_t from = ByteAt(text, pos);
    if (from == npos) {
        pos = 0;
        return "";
    }
    size_t lf = text.find('\n', from);
    if (lf == npos) {
        pos = 0;
        return std::string(text.substr(from));
    }
    size_t end = dropCr && lf > from && text[lf - 1] == '\r' ? lf - 1 : lf;
    std::string line(text.substr(from, end - from));
    pos = PosAt(text, pos, from, lf + 1);
    return line;
}

} // namespace

std::string NextLine(std::string_view text, int32_t &pos) { return ReadLine(text, pos, true); }

std::string NextLineLF(std::string_view text, int32_t &pos) { return ReadLine(text, pos, false); }

std::string PopLine(std::string_view &text) {
    std::string line = Cut(text, "\n");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string NextField(std::string_view &text) { return Cut(text, ","); }

std::string NextBarField(std::string_view &text) { return Cut(text, "|"); }

std::string PopWord(std::string_view &text) {
    size_t first = text.find_first_not_of(' ');
    text.remove_prefix(first == npos ? text.size() : first);
    return Cut(text, " ");
}

std::string PopLine(std::string &text) {
    return Consume(text, [](std::string_view &t) { return PopLine(t); });
}

std::string NextField(std::string &text) {
    return Consume(text, [](std::string_view &t) { return NextField(t); });
}

std::string NextBarField(std::string &text) {
    return Consume(text, [](std::string_view &t) { return NextBarField(t); });
}

std::string PopWord(std::string &text) {
    return Consume(text, [](std::string_view &t) { return PopWord(t); });
}

std::string PopLastWord(std::string &text) {
    size_t last = text.find_last_not_of(' ');
    text.erase(last == npos ? 0 : last + 1);
    size_t at = text.rfind(' ');
    std::string word;
    if (at == npos) {
        word.swap(text);
    } else {
        word = text.substr(at + 1);
        text.erase(at);
    }
    return word;
}

void LoadCsvText(const char *bytes, size_t count) {
    CsvText = Cp1252ToUtf8(std::string_view(bytes, count));
    CsvPos = 1;
    ForgetPositions(CsvText); // the buffer may be reused for a text of the same size
}

std::string NextCsvText() {
    if (CsvPos <= 0)
        return "";
    std::string_view text = CsvText;
    size_t from = ByteAt(text, CsvPos);
    if (from == npos) {
        CsvPos = 0;
        return "";
    }
    size_t at = text.find(',', from);
    if (at == npos)
        at = text.find(';', from);
    if (at == npos)
        at = text.find_first_of("\r\n", from);
    if (at == npos) {
        CsvPos = 0;
        return std::string(text.substr(from));
    }
    std::string field(text.substr(from, at - from));
    CsvPos = PosAt(text, CsvPos, from, at + 1);
    return field;
}

std::string NextToken(std::string_view text, int32_t &pos, bool &inTuple) {
    if (pos <= 0) {
        pos = 0;
        inTuple = false;
        return "";
    }
    size_t i = ByteAt(text, pos);
    if (i == npos)
        i = text.size();
    const int32_t pos0 = pos;
    const size_t byte0 = i;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string token;
    if (i >= text.size()) {
        pos = 0;
        inTuple = false;
        return "";
    }
    if (text[i] == ',') {
        ++i;
    } else {
        size_t start = i;
        while (i < text.size() && text[i] != ',' && !IsBlank(text[i]))
            ++i;
        token = text.substr(start, i - start);
        if (i < text.size() && text[i] == ',') {
            ++i;
        } else if (i < text.size()) {
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            if (i < text.size() && text[i] == ',')
                ++i;
            else if (i < text.size())
                inTuple = false;
        }
    }
    if (i >= text.size()) {
        pos = 0;
        inTuple = false;
    } else {
        pos = PosAt(text, pos0, byte0, i);
    }
    return token;
}

std::string FieldN(std::string_view text, int32_t n) {
    for (int32_t k = 1; k < n; ++k) {
        if (text.find(',') == npos)
            return "";
        NextField(text);
    }
    return NextField(text);
}

std::string GetField(int32_t index, std::string_view text, std::string_view delimiter,
                     std::string_view def) {
    if (text.empty() || index < 0)
        return std::string(def);
    if (delimiter.empty())
        return index == 0 ? std::string(text) : std::string(def);
    size_t from = 0;
    for (int32_t k = 0; k < index; ++k) {
        size_t at = text.find(delimiter, from);
        if (at == npos)
            return std::string(def);
        from = at + delimiter.size();
    }
    size_t at = text.find(delimiter, from);
    return std::string(text.substr(from, at == npos ? npos : at - from));
}

std::string Between(std::string_view text, std::string_view startMark, std::string_view endMark) {
    size_t start = 0;
    if (!startMark.empty()) {
        size_t at = text.find(startMark);
        if (at != npos)
            start = at + startMark.size();
    }
    size_t end = text.size();
    if (!endMark.empty()) {
        size_t at = text.find(endMark);
        if (at != npos)
            end = at;
    }
    return end <= start ? "" : std::string(text.substr(start, end - start));
}

std::string LeftOf(std::string_view text, std::string_view mark) {
    if (mark.empty())
        return "";
    return std::string(text.substr(0, text.find(mark)));
}

std::string TextBeforeDigits(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("0123456789")));
}

std::string TrailingNumber(std::string_view text) {
    size_t at = text.find_last_not_of("0123456789.");
    return std::string(text.substr(at == npos ? 0 : at + 1));
}

std::string ToCommaDecimal(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, ",", ";"), ".", ",");
}

std::string ToPointDecimal(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, ",", "."), ";", ",");
}

std::string XmlNext(std::string_view text, std::string_view tag, int32_t &pos, bool whole) {
    if (pos < 1)
        throw InvalidArgumentError();
    std::string_view name = tag.substr(0, tag.find(' '));
    std::string open = "<" + std::string(tag) + ">";
    size_t from = ByteAt(text, pos);
    size_t at = from == npos ? npos : text.find(open, from);
    if (at == npos) {
        pos = 0;
        return whole ? std::string(text) : "";
    }
    size_t content = at + open.size();
    size_t close = text.find("</" + std::string(name) + ">", content);
    if (close == npos) {
        pos = 0;
        return "";
    }
    pos = PosAt(text, pos, from, close);
    return std::string(text.substr(content, close - content));
}

std::string XmlValueFrom(std::string_view text, std::string_view tag, std::string_view def,
                         int32_t start, int32_t limit) {
    std::string open = "<" + std::string(tag) + ">";
    size_t from = start + 1 <= 1 ? 0 : ByteAt(text, start + 1);
    size_t at = from == npos ? npos : text.find(open, from);
    if (at == npos)
        return "";
    size_t content = at + open.size();
    size_t close = text.find("</" + std::string(tag) + ">", content);
    if (close == npos)
        return std::string(def);
    if (limit > 0 && static_cast<int64_t>(CharLen(text.substr(0, close))) + 1 > limit)
        return std::string(def);
    return std::string(text.substr(content, close - content));
}

std::string XmlValue(std::string_view text, std::string_view tag) {
    return XmlValueFrom(text, tag, "", 0, 0);
}

std::string HeaderValue(std::string_view text, std::string_view name) {
    std::string mark = std::string(name) + ": ";
    size_t at = text.find(mark);
    if (at == npos)
        return "";
    size_t from = at + mark.size();
    size_t lf = text.find('\n', from);
    if (lf == npos)
        return "";
    size_t end = lf > from && text[lf - 1] == '\r' ? lf - 1 : lf;
    return std::string(text.substr(from, end - from));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    std::string t = LCase(text), s = LCase(suffix);
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

double Number(std::string_view text) { return LeadingNumber(std::string(text)); }

bool TextToBool(std::string_view text) {
    std::string word = LCase(text);
    if (word == "true" || word == "on" || word == "yes")
        return true;
    if (word == "false" || word == "off" || word == "no")
        return false;
    return Number(word) != 0;
}

namespace {

float Single(const std::string &field) {
    float v = static_cast<float>(Number(field));
    if (std::isinf(v))
        throw OverflowError();
    return v;
}

} // namespace

// The field is taken off before its number is read, so a failing number leaves the text at the
// next field.
bool NextBool(std::string_view &text) { return TextToBool(NextField(text)); }
int32_t NextLong(std::string_view &text) { return ToLong(Number(NextField(text))); }
float NextSingle(std::string_view &text) { return Single(NextField(text)); }
double NextDouble(std::string_view &text) { return Number(NextField(text)); }
double NextBarNumber(std::string_view &text) { return Number(NextBarField(text)); }
double PopWordNumber(std::string_view &text) { return Number(PopWord(text)); }

bool NextBool(std::string &text) { return TextToBool(NextField(text)); }
int32_t NextLong(std::string &text) { return ToLong(Number(NextField(text))); }
float NextSingle(std::string &text) {
    return Single(NextField(text));
}
double NextDouble(std::string &text) { return Number(NextField(text)); }
double NextBarNumber(std::string &text) { return Number(NextBarField(text)); }
double PopWordNumber(std::string &text) { return Number(PopWord(text)); }

double NextCsvNumber() {
    if (CsvPos <= 0)
        return 0;
    return Number(NextCsvText());
}

double NextColonNumber(std::string_view text, int32_t &pos) {
    if (pos <= 0)
        return 0;
    size_t from = ByteAt(text, pos);
    if (from == npos) {
        pos = 0;
        return 0;
    }
    size_t at = text.find(':', from);
    if (at == npos) {
        pos = 0;
        return Number(text.substr(from));
    }
    double v = Number(text.substr(from, at - from));
    pos = PosAt(text, pos, from, at + 1);
    return v;
}

double NextNumberField(std::string &text, std::string &field, int32_t &start) {
    field = Trim(NextField(text));
    double v = Number(field);
    if (v != 0) {
        start = 1;
        return v;
    }
    start = 0;
    size_t i = 0;
    for (int32_t p = 1; i < field.size(); ++p) {
        size_t at = i;
        char32_t c = NextCodePoint(field, i);
        if (c >= '0' && c <= '9') {
            if (start == 0)
                start = p;
            return Number(Mid(field, start));
        }
        if (c == '+' || c == '-')
            start = p;
        else if (c == '.')
            start = at == 0 ? p : start;
        else
            start = 0;
    }
    start = 0;
    return 0;
}

std::string CsvField(std::string_view text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace tarvo
