// The text pieces of the KML documents the program writes (the simulation, the loaded track, the
// GPS log conversion).
//
// The documents are UTF-8. They are built in the program's text builders, which keep one
// Windows-1252 byte per character, and written by the 8-bit file writers, which hand every such
// byte on unchanged. So each piece is put into the builders as its UTF-8 bytes held one byte per
// character (KmlBytes); the builder's text then holds the document's exact bytes. Pieces of
// ASCII are the same in both forms. Text that comes from outside (names, descriptions) is
// XML-escaped first (KmlEscaped); a table inside CDATA only has its "]]>" split (KmlCdata).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// "&", "<" and ">" as entities: enough for element content, where every inserted text goes.
std::string XmlEscape(std::string_view text);
// The UTF-8 text as its bytes, one character per byte (see above).
std::string KmlBytes(std::string_view text);
// XmlEscape, then KmlBytes.
std::string KmlEscaped(std::string_view text);
// Every "]]>" split over two CDATA sections, then KmlBytes.
std::string KmlCdata(std::string_view text);

// Appends the piece and CR LF to the first builder (Append); the piece is in KmlBytes form.
void AppendKmlLine(std::string_view piece);

// The XML declaration and the opening tag of the root element (KML 2.0 namespace).
extern const char *const KmlDeclaration;
extern const char *const KmlRootTag;

// The icon address of a path ("/mapfiles/kml/shapes/arrow.png"): the KmlIconHost setting, or its
// default when the setting is no "http://" or "https://" address of a host, then the path.
// Escaped for the document.
std::string KmlIconAddress(std::string_view path);

// A KML colour text: exactly eight hexadecimal digits (aabbggrr), blanks around them allowed.
// True with the 32-bit value; false for any other text (value unchanged).
bool ParseKmlColour(std::string_view text, int32_t &value);

} // namespace tarvo
