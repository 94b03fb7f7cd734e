/*
 * Program text is made fit for a KML document: XML characters are escaped or CDATA ends split,
 * then Windows-1252 bytes are turned into UTF-8. The icon address and colour parsers check
 * settings or input before use, falling back to a default host or returning false.
 */
#include "links/kml_text.h"

#include "common/codepage.h"
#include "common/text_builder.h"
#include "links/field_numbers.h"
#include "startup/link_settings.h"

namespace tarvo {

const char *const KmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char *const KmlRootTag = "<kml xmlns=\"http://earth.google.com/kml/2.0\">";

namespace {

// Without the cast, bytes from 128 up would be negative where char is signed, and count as blank.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-' || c == ':';
}

// "http://host" or "https://host[:port]", without a path.
bool IsHostAddress(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://"}) {
        // The slashes are part of the comparison, so an https address does not match the shorter
        // scheme.
        if (address.substr(0, scheme.size()) != scheme)
            continue;
        const std::string_view host = address.substr(scheme.size());
        if (host.empty() || host.front() == '.' || host.front() == ':')
            return false;
        for (char c : host)
            if (!IsHostCharacter(c))
                return false;
        return true;
    }
    return false;
}

} // namespace

// One pass over the input, so the ampersands it adds are not escaped again. Quotes stay as they
// are, so the result suits element text, not attribute values.
std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// ASCII is the same in both encodings and is returned unchanged. A single higher byte converts the
// whole text, so text already in UTF-8 would be encoded twice.
std::string KmlBytes(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Cp1252ToUtf8(text);
    return std::string(text);
}

std::string KmlEscaped(std::string_view text) {
    return KmlBytes(XmlEscape(text));
}

std::string KmlCdata(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0;;) {
        const size_t end = text.find("]]>", at);
        if (end == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, end - at);
        out += "]]]]><![CDATA[>";
        at = end + 3;
    }
    return KmlBytes(out);
}

void AppendKmlLine(std::string_view piece) {
    std::string line(piece);
    line += "\r\n";
    Append(line);
}

std::string KmlIconAddress(std::string_view path) {
    std::string_view host = KmlIconHost;
    while (!host.empty() && host.back() == '/')
        host.remove_suffix(1);
    if (!IsHostAddress(host))
        host = DefaultKmlIconHost;
    return KmlEscaped(std::string(host) + std::string(path));
}

bool ParseKmlColour(std::string_view text, int32_t &value) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.size() != 8)
        return false;
    uint32_t v = 0;
    for (char c : text) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return false;
        // Four bits a digit, so eight digits fill the 32 bits exactly.
        v = v << 4 | static_cast<uint32_t>(d);
    }
    // Written only on success. "ff80ffff" has its top bit set and comes out negative; the bits are
    // what count.
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace tarvo
