// The pieces of the KML documents: escaped text as UTF-8 bytes, CDATA that cannot close early,
// colour texts and the icon host setting.
#include "links/kml_text.h"
#include "startup/link_settings.h"

#include "common/codepage.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Escaped text holds one character for each UTF-8 byte, so an accented e becomes two characters.
// Utf8ToCp1252 turns them back into the bytes C3 A9 that end up in the document.
TEST(KmlText, InsertedTextIsEscapedUtf8) {
    // The builders and writers pass the bytes on one per character.
    EXPECT_EQ(Utf8ToCp1252(KmlEscaped("Caf\xC3\xA9 & <b> \"x\"")),
              "Caf\xC3\xA9 &amp; &lt;b&gt; \"x\"");
    // The closing mark is split: two brackets stay in the first section, and the > starts a second
    // one. A reader joins both and gets the original text.
    EXPECT_EQ(Utf8ToCp1252(KmlCdata("<td>1]]>2 \xC2\xBA</td>")),
              "<td>1]]]]><![CDATA[>2 \xC2\xBA</td>");
    EXPECT_EQ(KmlCdata("plain"), "plain");
}

TEST(KmlText, ColourTextsAreEightHexDigits) {
    struct Case {
        const char *text;
        bool ok;
        uint32_t value;
    };
    // Blanks and line ends around the digits are allowed. Zero is a valid colour, so only the
    // return value tells it from a failure.
    const Case cases[] = {
        {"ff0000ff", true, 0xFF0000FFu}, {" 7F00FFFF\r\n", true, 0x7F00FFFFu},
        {"00000000", true, 0},           {"ff0000f", false, 0},
        {"ff0000ff0", false, 0},         {"gg0000ff", false, 0},
        {"", false, 0},                  {"&Hff0000ff", false, 0},
    };
    for (const Case &c : cases) {
        // A failed parse must leave this value as it was.
        int32_t value = 12345;
        EXPECT_EQ(ParseKmlColour(c.text, value), c.ok) << c.text;
        EXPECT_EQ(static_cast<uint32_t>(value), c.ok ? c.value : 12345u) << c.text;
    }
}

TEST(KmlText, IconAddressesTakeTheHostSettingWhenItIsAnAddress) {
    const std::string saved = KmlIconHost;
    struct Case {
        const char *host;
        const char *address;
    };
    // A trailing slash on the host does not double the one in the path.
    const Case cases[] = {
        {"https://icons.example.org", "https://icons.example.org/a.png"},
        {"http://10.0.0.1:8080/", "http://10.0.0.1:8080/a.png"},
        {"", "https://maps.google.com/a.png"},
        {"icons.example.org", "https://maps.google.com/a.png"},
        {"https://", "https://maps.google.com/a.png"},
        {"https://a.org/x?y=\"<", "https://maps.google.com/a.png"},
        {"file:///etc", "https://maps.google.com/a.png"},
    };
    for (const Case &c : cases) {
        KmlIconHost = c.host;
        EXPECT_EQ(KmlIconAddress("/a.png"), c.address) << c.host;
    }
    KmlIconHost = saved;
}

} // namespace
} // namespace tarvo
