// Readers that take a text apart: lines, comma and bar fields, words, CSV fields of a received
// line, KML coordinate tokens, XML elements, header lines and marks.
//
// Positions are 1-based character positions (int32_t); a position of 0 or less means that
// nothing is left. The byte offset of the last position read in each of the last few texts is
// kept, so reading a text on from there costs only the bytes in between; a text changed in
// place to one of the same size must not be read on from a position past its start. Searches are
// case-sensitive and exact unless stated. Numbers are read with LeadingNumber. No reader fails on
// ordinary text: a missing separator, mark or tag gives the stated empty result.
//
// Line ends: readers take LF as well as CR LF as the end of a line (a file edited on Linux keeps
// its lines); a CR before the LF is not part of the line. NextLineLF alone keeps that CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// --- Lines (pos by reference) ---

// The text from pos to the next line end; pos moves past it. Without a further line end: the
// rest (empty when pos is past the end) and pos = 0. pos <= 0: "" and pos unchanged.
std::string NextLine(std::string_view text, int32_t &pos);
// The same with LF as line end; a CR before the LF stays in the line.
std::string NextLineLF(std::string_view text, int32_t &pos);
// The first line; text loses it with its line end (the whole text when it has none).
std::string PopLine(std::string &text);

// --- Fields that consume their text: the field is cut off with its separator; without a
// separator the field is the whole text and the text becomes empty. Not trimmed. Each reader
// comes twice: on a std::string, which loses the field (a move of the rest: for a few fields of
// a line), and on a std::string_view cursor, which only moves past it (for a list of any
// length). Both give the same fields. ---

std::string NextField(std::string &text);      // ","
bool NextBool(std::string &text);              // truth word, else number != 0
int32_t NextLong(std::string &text);           // halves to even; OverflowError outside 32 bits
float NextSingle(std::string &text);           // OverflowError outside the single range
double NextDouble(std::string &text);
std::string NextBarField(std::string &text);   // "|"
double NextBarNumber(std::string &text);
// Leading spaces are removed first; the first word, up to a space.
std::string PopWord(std::string &text);
double PopWordNumber(std::string &text);

std::string PopLine(std::string_view &text);
std::string NextField(std::string_view &text);
bool NextBool(std::string_view &text);
int32_t NextLong(std::string_view &text);
float NextSingle(std::string_view &text);
double NextDouble(std::string_view &text);
std::string NextBarField(std::string_view &text);
double NextBarNumber(std::string_view &text);
std::string PopWord(std::string_view &text);
double PopWordNumber(std::string_view &text);

// Trailing spaces are removed first; the text after the last space; text keeps what stands
// before that space.
std::string PopLastWord(std::string &text);

// Truth words "true", "on", "yes" / "false", "off", "no" in any case, else number != 0.
bool TextToBool(std::string_view text);

// --- The CSV cursor over a received line ---

// The received line and the position of its next field. CsvText holds exactly the bytes that
// were received (converted to UTF-8): no fixed-length tail of an earlier, longer message
// can reach the last field.
extern std::string CsvText;
extern int32_t CsvPos;
// Puts count received bytes (Windows-1252) into CsvText and sets CsvPos to 1.
void LoadCsvText(const char *bytes, size_t count);

// The next field: up to the first "," at or after CsvPos; only when no "," follows, the first
// ";"; only when neither follows, the first CR or LF. "" when CsvPos <= 0.
std::string NextCsvText();
double NextCsvNumber();

// --- Fields with a position ---

// The number of the text from pos up to the next ":"; pos moves past it (0 without one).
double NextColonNumber(std::string_view text, int32_t &pos);
// The next value of a KML coordinate list "lon,lat,alt lon,lat,alt"; "," separates the values of
// a tuple, characters up to code 32 separate tuples. The caller sets inTuple before the first
// value of each tuple; it turns false when the tuple has ended.
std::string NextToken(std::string_view text, int32_t &pos, bool &inTuple);
// The number in the next comma field (cut off, trimmed and handed out in field). start is 0
// when the field holds no digit, else the position the number starts at ("abc-12": -12, 4).
double NextNumberField(std::string &text, std::string &field, int32_t &start);
// The n-th comma field (n <= 1: the first); "" when there are fewer.
std::string FieldN(std::string_view text, int32_t n);
// Part index (from 0) of the text split at every delimiter; def when out of range. An empty
// text has no parts; an empty delimiter gives the whole text as part 0.
std::string GetField(int32_t index, std::string_view text, std::string_view delimiter,
                     std::string_view def);

// --- Marks, tags and small text operations ---

// From just after the first startMark (from 1 when empty or missing) to before the first
// endMark searched from the start of the text (to the end when empty or missing).
std::string Between(std::string_view text, std::string_view startMark, std::string_view endMark);
std::string LeftOf(std::string_view text, std::string_view mark);
std::string TextBeforeDigits(std::string_view text);
// The longest tail made of digits and "." ("Stage12" -> "12").
std::string TrailingNumber(std::string_view text);
std::string ToCommaDecimal(std::string_view text); // "1.5,2.5" -> "1,5;2,5"
std::string ToPointDecimal(std::string_view text); // the reverse
// The text as one CSV field: quoted (inner quotes doubled) when it holds the separator, a quote
// or a line break, else as it is.
std::string CsvField(std::string_view text, char separator);

// The content of the next "<tag>" ... "</name>" from pos (name: the tag up to its first blank);
// pos becomes the closing tag's position. Missing opening tag: pos = 0 and the whole text when
// whole, else "". Missing closing tag: "" and pos = 0. pos < 1 raises InvalidArgumentError.
std::string XmlNext(std::string_view text, std::string_view tag, int32_t &pos, bool whole);
// The content of the first "<tag>" ... "</tag>"; "" when either is missing.
std::string XmlValue(std::string_view text, std::string_view tag);
// "<tag>" searched from position start + 1 ("" when missing); def when the closing tag is
// missing or, with limit > 0, begins after position limit.
std::string XmlValueFrom(std::string_view text, std::string_view tag, std::string_view def,
                         int32_t start, int32_t limit);
// The value after the first name + ": " up to the line end; "" when either is missing.
std::string HeaderValue(std::string_view text, std::string_view name);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

} // namespace tarvo
