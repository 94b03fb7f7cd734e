/*
 * Fixes become placemark markup and coordinate lines in two buffers at file scope, and a closing
 * step puts fixed text around them and writes the result. WriteKmlPoint fills both buffers in
 * step, so points and path hold the same fixes in the same order. The buffers carry over from call
 * to call, so one conversion runs at a time and has to end in WriteConvertedKml or
 * DiscardConvertedKml; otherwise its fixes would turn up in the next document.
 */
#include "links/gps_log_kml.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "links/kml_text.h"
#include "startup/status_note.h"

#include <string_view>
#include <vector>

namespace tarvo {

namespace {

// Radians per degree. Only the table's latitude and longitude are converted; the KML coordinates
// stay in degrees.
constexpr double kDegree = 0.0174532925199433;

const char *const kPointIcon = "/images/kml-icons/track-directional/track-none.png";

// The document's two parts while a log is read, held as the file's own bytes (UTF-8): the
// document is built once, in its output encoding, and written as it stands. The placemarks go
// into pieces of about a megabyte, so a long log is neither copied as it grows nor joined.
constexpr size_t kPieceSize = size_t(1) << 20;
std::vector<std::string> Placemarks;
std::string PathCoordinates;

// The piece the next placemark goes into.
std::string &PlacemarkPiece() {
    // The size is tested before a placemark is added, so a piece may run past kPieceSize but no
    // placemark is split; the 4096 spare bytes leave room for that. The returned reference lasts
    // only until the next call, which may add a piece and move the others.
    if (Placemarks.empty() || Placemarks.back().size() >= kPieceSize) {
        Placemarks.emplace_back();
        Placemarks.back().reserve(kPieceSize + 4096);
    }
    return Placemarks.back();
}

// Every "]]>" split over two CDATA sections.
void AppendCdata(std::string &out, std::string_view text) {
    // "]]>" would end the section early. "a]]>b" is cut after the brackets: the first section
    // holds "a]]", the second begins with ">b", and a reader joins them to the old text.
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

// Heading and value go in unescaped; the caller wraps the finished table in CDATA, where an XML
// reader looks for no tags.
void AddRow(std::string &s, std::string_view heading, std::string_view value) {
    s += "            <tr><th>";
    s += heading;
    s += "</th><td>";
    s += value;
    s += "</td></tr>\r\n";
}

// The table of the fix's values, the content of the CDATA section.
void FillFixTable(std::string &s, const GpsFix &fix, double t) {
    // An assignment, not an append: it drops the previous fix's table from the reused string.
    s = "<table>\r\n";
    AddRow(s, "Date", FormatDateLong(t, true, true));
    AddRow(s, "Time", FormatTimeOfDay(t, false) + " UTC");
    AddRow(s, "Latitude", FormatLatitude(fix.Latitude * kDegree, "0.000000", 0));
    AddRow(s, "Longitude", FormatLongitude(fix.Longitude * kDegree, "0.000000", 0));
    AddRow(s, "Altitude", FormatLength(fix.Altitude, "0.00", false));
    // From m/s to km/h: 10 m/s is shown as 36.
    AddRow(s, "Speed", FormatSpeedKph(fix.Speed * 3.6, "0.00"));
    AddRow(s, "Heading", FormatNumber(fix.Course, "0.00") + "º");
    AddRow(s, "HDOP", FormatNumber(fix.HDOP, "0.000"));
    AddRow(s, "VDOP", FormatNumber(fix.VDOP, "0.000"));
    AddRow(s, "PDOP", FormatNumber(fix.PDOP, "0.000"));
    AddRow(s, "Satellites",
           std::to_string(fix.Satellites) + "  (" + (fix.Valid ? "Valid" : "Not valid") + ", " +
               GpsFixName(fix.FixQuality) + ")");
    s += "          </table>";
}

void AppendPlacemark(const GpsFix &fix, int32_t counter, const std::string &coordinates) {
    // Works for both kinds of log: NMEA fixes split date and time of day, while text logs leave
    // Date at 0 and hold the whole time in TimeOfDay.
    const double t = fix.Date + fix.TimeOfDay;
    static std::string table; // one text for every fix: its room is kept
    FillFixTable(table, fix, t);
    const std::string when = FormatTimeStamp(t);
    // Fetched once per placemark, so all the appends below land in the same piece.
    std::string &s = PlacemarkPiece();
    s += "      <Placemark> <name>";
    s += std::to_string(counter);
    s += "</name>\r\n"
         "        <styleUrl>#point</styleUrl>\r\n"
         "        <description>\r\n"
         "          <![CDATA[";
    AppendCdata(s, table);
    s += "]]>\r\n"
         "        </description>\r\n"
         "        <TimeStamp> <when>";
    s += when;
    s += "</when> </TimeStamp>\r\n"
         "        <Point>\r\n"
         "          <altitudeMode>absolute</altitudeMode>\r\n"
         "          <coordinates>";
    s += coordinates;
    s += "</coordinates>\r\n"
         "        </Point>\r\n"
         "      </Placemark>\r\n";
}

// Elements opened in one of these three tables are closed in a later one: the Points folder opened
// here ends in kPathStart, and the path opened there ends in kDocumentEnd. Change them together.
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

// The array's length is deduced from the argument, so a table can grow without a count to keep. A
// null entry stands for the icon line, which depends on a setting and is built at run time.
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
    // AddFixToTrack makes the same validity test and raises the counter itself, so nothing more is
    // done here.
    if (!convert) {
        AddFixToTrack(fix, counter);
        return;
    }
    // Rejected before the counter moves, so placemark names run without gaps. The empty fix that
    // ReadNmeaLog emits first also stops here.
    if (!fix.Valid || fix.FixQuality == 0)
        return;
    // KML wants longitude before latitude. The one text serves both the point and the path, so the
    // line runs exactly through the placemarks.
    const std::string coordinates = FormatNumber(fix.Longitude, "0.000000") + "," +
                                    FormatNumber(fix.Latitude, "0.000000") + "," +
                                    FormatNumber(fix.Altitude, "0.0");
    AppendPlacemark(fix, counter, coordinates);
    PathCoordinates += "          ";
    PathCoordinates += coordinates;
    // White space separates the coordinate triples of a KML line; without this break two fixes
    // would run together.
    PathCoordinates += "\r\n";
    ++counter;
}

std::string ConvertedKmlPath(const std::string &sourcePath) {
    const std::string path = ChangeExtension(sourcePath, "kml");
    return path == sourcePath ? "" : path;
}

void DiscardConvertedKml() {
    // Swapping with an empty temporary gives the memory back, which clear() would not do; a long
    // log can hold many megabytes.
    std::vector<std::string>().swap(Placemarks);
    std::string().swap(PathCoordinates);
}

bool WriteConvertedKml(const std::string &sourcePath, int32_t points) {
    const std::string path = ConvertedKmlPath(sourcePath);
    std::string head = std::string(KmlDeclaration) + "\r\n" + KmlRootTag + "\r\n";
    // A file name may hold "&", which would break the XML if it were not escaped.
    head += "  <Document> <name>" + XmlEscape(BaseNameOf(sourcePath)) + "</name>\r\n";
    AddLines(head, kDocumentStart);
    std::string pathStart, end;
    AddLines(pathStart, kPathStart);
    AddLines(end, kDocumentEnd);
    // These views point into head, pathStart, end and the two buffers. None of them may change or
    // be emptied until WriteAllPieces has returned.
    std::vector<std::string_view> pieces{head};
    pieces.insert(pieces.end(), Placemarks.begin(), Placemarks.end());
    pieces.insert(pieces.end(), {pathStart, PathCoordinates, end});
    // An empty path means the source already has the target name; the test comes first, so the log
    // is not written over.
    const bool written = !path.empty() && WriteAllPieces(path, pieces);
    DiscardConvertedKml();
    if (!written) {
        // Without a target path the note names the source instead.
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
