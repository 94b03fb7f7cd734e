#include "links/gps_log_kml.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "links/kml_text.h"
#include "startup/status_note.h"

#include <string_view>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;

const char *const kPointIcon = "/images/kml-icons/track-directional/track-none.png";

// The document's two parts while a log is read, held as the file's own bytes (UTF-8): the
// document is built once, in its output encoding, and written as it stands.
std::string Placemarks, PathCoordinates;

// Every "]]>" split over two CDATA sections.
void AppendCdata(std::string &out, std::string_view text) {
    for (size_t at = 0;;) {
        const size_t end = text.find("]]>", at);
        if (end == std::string_view::npos) {
            out += text.substr(at);
            return;
        }
        out += text.substr(at, end - at);
        out += "]]]]><![CDATA[>";
        at = end + 3;
    }
}

std::string Row(std::string_view heading, const std::string &value) {
    return "            <tr><th>" + std::string(heading) + "</th><td>" + value + "</td></tr>";
}

// The table of the fix's values, the content of the CDATA section.
std::string FixTable(const GpsFix &fix, double t) {
    const std::string crlf = "\r\n";
    std::string s = "<table>" + crlf;
    s += Row("Date", FormatDateLong(t, true, true)) + crlf;
    s += Row("Time", FormatTimeOfDay(t, false) + " UTC") + crlf;
    s += Row("Latitude", FormatLatitude(fix.Latitude * kDegree, "0.000000", 0)) + crlf;
    s += Row("Longitude", FormatLongitude(fix.Longitude * kDegree, "0.000000", 0)) + crlf;
    s += Row("Altitude", FormatLength(fix.Altitude, "0.00", false)) + crlf;
    s += Row("Speed", FormatSpeedKph(fix.Speed * 3.6, "0.00")) + crlf;
    s += Row("Heading", FormatNumber(fix.Course, "0.00") + "º") + crlf;
    s += Row("HDOP", FormatNumber(fix.HDOP, "0.000")) + crlf;
    s += Row("VDOP", FormatNumber(fix.VDOP, "0.000")) + crlf;
    s += Row("PDOP", FormatNumber(fix.PDOP, "0.000")) + crlf;
    s += Row("Satellites", std::to_string(fix.Satellites) + "  (" +
                               (fix.Valid ? "Valid" : "Not valid") + ", " +
                               GpsFixName(fix.FixQuality) + ")") +
         crlf;
    s += "          </table>";
    return s;
}

void AppendPlacemark(const GpsFix &fix, int32_t counter, const std::string &coordinates) {
    const double t = fix.Date + fix.TimeOfDay;
    std::string &s = Placemarks;
    s += "      <Placemark> <name>" + std::to_string(counter) + "</name>\r\n";
    s += "        <styleUrl>#point</styleUrl>\r\n";
    s += "        <description>\r\n";
    s += "          <![CDATA[";
    AppendCdata(s, FixTable(fix, t));
    s += "]]>\r\n";
    s += "        </description>\r\n";
    s += "        <TimeStamp> <when>" + FormatTimeStamp(t) + "</when> </TimeStamp>\r\n";
    s += "        <Point>\r\n";
    s += "          <altitudeMode>absolute</altitudeMode>\r\n";
    s += "          <coordinates>" + coordinates + "</coordinates>\r\n";
    s += "        </Point>\r\n";
    s += "      </Placemark>\r\n";
}

const char *const kDocumentStart[] = {
    "    <Style id=\"point\">",
    "       <IconStyle>",
    "           <Icon>",
    nullptr, // the icon address
    "           </Icon>",
    "       </IconStyle>",
    "    </Style>",
    "    <Style id=\"track\">",
    "      <LineStyle>",
    "        <color>ff80ffff</color>",
    "        <width>2</width>",
    "      </LineStyle>",
    "      <PolyStyle>",
    "        <color>3f00ff00</color>",
    "      </PolyStyle>",
    "    </Style>",
    "    <Folder> <name>Points</name>",
};

const char *const kPathStart[] = {
    "    </Folder>",
    "    <Placemark> <name>Path</name>",
    "      <styleUrl>#track</styleUrl>",
    "      <LineString>",
    "        <extrude>1</extrude>",
    "        <tessellate>1</tessellate>",
    "        <altitudeMode>absolute</altitudeMode>",
    "        <coordinates>",
};

const char *const kDocumentEnd[] = {
    "        </coordinates>", "      </LineString>", "    </Placemark>", "  </Document>", "</kml>",
};

template <size_t N> void AddLines(std::string &text, const char *const (&lines)[N]) {
    for (const char *line : lines) {
        // The icon address is ASCII (KmlIconAddress falls back to the default host otherwise),
        // so its builder form is its byte form.
        text += line ? line : "               <href>" + KmlIconAddress(kPointIcon) + "</href>";
        text += "\r\n";
    }
}

} // namespace

void WriteKmlPoint(const GpsFix &fix, int32_t &counter, bool convert) {
    if (!convert) {
        AddFixToTrack(fix, counter);
        return;
    }
    if (!fix.Valid || fix.FixQuality == 0)
        return;
    const std::string coordinates = FormatNumber(fix.Longitude, "0.000000") + "," +
                                    FormatNumber(fix.Latitude, "0.000000") + "," +
                                    FormatNumber(fix.Altitude, "0.0");
    AppendPlacemark(fix, counter, coordinates);
    PathCoordinates += "          " + coordinates + "\r\n";
    ++counter;
}

std::string ConvertedKmlPath(const std::string &sourcePath) {
    const std::string path = ChangeExtension(sourcePath, "kml");
    return path == sourcePath ? "" : path;
}

void DiscardConvertedKml() {
    std::string().swap(Placemarks);
    std::string().swap(PathCoordinates);
}

bool WriteConvertedKml(const std::string &sourcePath, int32_t points) {
    const std::string path = ConvertedKmlPath(sourcePath);
    std::string text = std::string(KmlDeclaration) + "\r\n" + KmlRootTag + "\r\n";
    text += "  <Document> <name>" + XmlEscape(BaseNameOf(sourcePath)) + "</name>\r\n";
    AddLines(text, kDocumentStart);
    text.reserve(text.size() + Placemarks.size() + PathCoordinates.size() + 200);
    text += Placemarks;
    AddLines(text, kPathStart);
    text += PathCoordinates;
    AddLines(text, kDocumentEnd);
    DiscardConvertedKml();
    if (path.empty() || !WriteAllBytes(path, text)) {
        ShowStatus("Error writing " + FileNameOf(path.empty() ? sourcePath : path), 5000, 0, -1);
        return false;
    }
    std::string note = "File converted";
    if (points > 0)
        note += " (" + std::to_string(points) + " points)";
    ShowStatus(note, 2000);
    return true;
}

} // namespace tarvo
