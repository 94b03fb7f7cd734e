/*
 * Writes flown paths, their snapshots and a balloon track as one KML document into the shared text
 * builder. WriteKml decides what there is to write, then WriteDocument puts out the head, the
 * styles and the folders, which WriteKmlPath and WriteKmlTrack fill through the small line
 * helpers. Tags are opened and closed by separate calls, so the order of calls is the structure of
 * the document. Angles stay in radians until Coordinate or the format functions turn them into
 * text. Recorded positions are corrected for Earth's rotation before they become latitude and
 * longitude.
 */
#include "links/simulation_kml.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text_builder.h"
#include "common/timespan_format.h"
#include "common/value_helpers.h"
#include "common/vector_math.h"
#include "engine/launch_fields.h"
#include "engine/saved_paths.h"
#include "links/kml_text.h"
#include "links/link_hooks.h"
#include "state/tracks.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <algorithm>
#include <exception>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;

void Lines(std::initializer_list<const char *> lines) {
    for (const char *line : lines)
        AppendKmlLine(line);
}

// lon,lat,alt in degrees and metres.
std::string Coordinate(double longitude, double latitude, const std::string &altitude) {
    // KML wants longitude first. An angle of 0.5235988 radians comes out as 30.000000.
    return FormatNumber(longitude / kDegree, "0.000000") + "," +
           FormatNumber(latitude / kDegree, "0.000000") + "," + altitude;
}

std::string Position(double latitude, double longitude) {
    // The leading space lets the text follow a name or "UTC" directly; WriteKmlPath cuts it off
    // where the text comes first.
    return " Lat:" + FormatLatitude(latitude, "0.000000", Degrees) +
           " Lon:" + FormatLongitude(longitude, "0.000000", Degrees);
}

void IconStyle(const char *id, const char *scale, const char *path) {
    AppendKmlLine(std::string("    <Style id=\"") + id + "\">");
    AppendKmlLine("       <IconStyle>");
    // A null scale leaves the tag out, and the viewer's default size applies.
    if (scale)
        AppendKmlLine(std::string("           <scale>") + scale + "</scale>");
    AppendKmlLine("           <Icon>");
    AppendKmlLine("               <href>" + KmlIconAddress(path) + "</href>");
    Lines({"           </Icon>", "       </IconStyle>", "    </Style>"});
}

void LineStyle(const char *id, const char *line, const char *width, const char *poly) {
    AppendKmlLine(std::string("    <Style id=\"") + id + "\">");
    AppendKmlLine("      <LineStyle>");
    // KML reads a colour as alpha, blue, green, red, not in the web's order.
    AppendKmlLine(std::string("        <color>") + line + "</color>");
    AppendKmlLine(std::string("        <width>") + width + "</width>");
    Lines({"      </LineStyle>", "      <PolyStyle>"});
    AppendKmlLine(std::string("        <color>") + poly + "</color>");
    Lines({"      </PolyStyle>", "    </Style>"});
}

// The folder head of a line: its name, the line placemark and its style, up to the coordinates.
void LineFolderStart(const std::string &name, const char *style) {
    const std::string escaped = KmlEscaped(name);
    AppendKmlLine("    <Folder>");
    AppendKmlLine("      <name>" + escaped + "</name>");
    Lines({"      <Placemark>", "        <name>Path</name>"});
    AppendKmlLine("        <description>" + escaped + "</description>");
    AppendKmlLine(std::string("        <styleUrl>#") + style + "</styleUrl>");
    // Folder, Placemark, LineString and coordinates stay open here. The caller adds its
    // LineCoordinate lines and then calls LineFolderPoints.
    Lines({"        <LineString>", "          <extrude>1</extrude>",
           "          <tessellate>1</tessellate>", "          <altitudeMode>absolute</altitudeMode>",
           "          <coordinates>"});
}

void LineFolderPoints() {
    // Closes the line but not the outer folder, and opens an inner one for the points. The caller
    // must therefore end with two closing Folder tags.
    Lines({"          </coordinates>", "        </LineString>", "      </Placemark>",
           "      <Folder>", "        <name>Points</name>"});
}

void LineCoordinate(double longitude, double latitude, double altitude) {
    AppendKmlLine("            " + Coordinate(longitude, latitude, FormatNumber(altitude, "0.0")));
}

// The vehicle now: the origin of the simulation frame.
void VehicleNow(double &latitude, double &longitude, double &altitude) {
    CartesianToGeodetic(Earth, latitude, longitude, altitude, 0, 0, 0, true);
}

// The text of the snapshot name between its first two double spaces, the whole name without
// one, its time when that leaves nothing.
std::string SnapshotDisplayName(const Snapshot &snapshot) {
    const std::string &name = snapshot.Name;
    std::string shown = name;
    // "A  B  C" gives "B" and "A  B" gives "B". "A  " leaves nothing, so the time is shown
    // instead.
    const size_t first = name.find("  ");
    if (first != std::string::npos) {
        const size_t start = first + 2;
        const size_t next = name.find("  ", start);
        shown = name.substr(start, next == std::string::npos ? std::string::npos : next - start);
    }
    return shown.empty() ? FormatDurationShort(snapshot.SimTime, false) : shown;
}

void WriteDocument(bool paths, bool track) {
    AppendKmlLine(KmlDeclaration);
    AppendKmlLine(KmlRootTag);
    AppendKmlLine("  <Document>");
    // An unset hook gives an empty title, and the document name is still written.
    const std::string title = LinkHooks.AppTitle ? LinkHooks.AppTitle() : "";
    AppendKmlLine("    <name>" + KmlEscaped(title + " simulation") + "</name>");
    if (track) {
        // The ids run crosswise to the flags: "launch" and "balloon" serve the balloon track,
        // while "track", "trace" and "plane" serve the flown paths. The folders refer to these ids
        // as text, so a renamed id must change in both places.
        LineStyle("launch", "7fff40ff", "1.5", "5fff40ff");
        IconStyle("balloon", nullptr, "/icons/purple.gif");
    }
    if (paths) {
        LineStyle("track", "7f00ffff", "1.5", "5f00ff00");
        IconStyle("trace", "0.3", "/mapfiles/kml/shapes/arrow.png");
        IconStyle("plane", nullptr, "/mapfiles/kml/shapes/airports.png");
    }
    if (track) {
        // An empty name asks WriteKmlTrack to make up its default one.
        std::string name;
        WriteKmlTrack(name);
    }
    if (paths) {
        // Bounded by the count and by the vector's size, so a count that is too large can't read
        // past the end.
        for (int32_t i = 0; i < SavedPathCount && i < static_cast<int32_t>(SavedPaths.size());
             ++i) {
            const SavedPath &p = SavedPaths[static_cast<size_t>(i)];
            WriteKmlPath(p.Points, p.PointCount, p.Snapshots, p.SnapshotCount, p.Setup.Preset,
                         false);
        }
        // The path still being flown comes after the saved ones; true adds the vehicle's present
        // position to it.
        if (SavedPathIndex > 0)
            WriteKmlPath(SavedPathPoints, SavedPathIndex, Snapshots, SnapshotCount,
                         MissionFields.Text("Preset"), true);
    }
    Lines({"  </Document>", "</kml>"});
}

} // namespace

bool WriteKml(bool withPaths, bool withTrack) {
    // One recorded point of the current path is enough, even with no saved path.
    const bool paths = withPaths && (SavedPathCount >= 1 || SavedPathIndex >= 1);
    const bool track = withTrack && TrackCount >= 1 && !LoadedTrack.empty();
    if (!paths && !track)
        return false;
    // The document is built on its own and only then handed to the caller's builder, so that a
    // value that cannot be written leaves no half document behind.
    const std::string before = Append("");
    // The steps below rely on Append("") handing back the builder's text and emptying it, so the
    // document starts in an empty builder.
    try {
        WriteDocument(paths, track);
    } catch (const std::exception &) {
        // Throws away the half document, then puts the caller's earlier text back.
        Append("");
        if (!before.empty())
            Append(before);
        return false;
    }
    // The earlier text goes in front of the document. If there was none, the builder already holds
    // just the document.
    if (!before.empty())
        Append(before + Append(""));
    return true;
}

void WriteKmlPath(const std::vector<PathPoint> &points, int32_t pointCount,
                  const std::vector<Snapshot> &snapshots, int32_t snapshotCount,
                  const std::string &name, bool current) {
    LineFolderStart(name, "track");
    // A negative count becomes 0, and one beyond the vector stops at its end.
    const int32_t n = std::clamp<int32_t>(pointCount, 0, static_cast<int32_t>(points.size()));
    for (int32_t i = 0; i < n; ++i) {
        const PathPoint &p = points[static_cast<size_t>(i)];
        // The point stores Earth's place as seen from the vehicle, so the negated values give the
        // vehicle as seen from Earth: an EarthX of -7000000 becomes x = 7000000.
        double x = -p.EarthX, y = -p.EarthY, z = -p.EarthZ;
        // Takes out the axis tilt first and then Earth's rotation at that moment. Swapping the two
        // would turn about the wrong axis and shift the ground track.
        Rotate2D(-Earth.TiltX, y, z);
        Rotate2D(-p.EarthRotation, x, y);
        double latitude = 0, longitude = 0, altitude = 0;
        CartesianToGeodetic(Earth, latitude, longitude, altitude, x, y, z, false);
        LineCoordinate(longitude, latitude, altitude);
    }
    // Declared outside the test because the placemark at the end uses the same position.
    double latitude = 0, longitude = 0, altitude = 0;
    if (current) {
        VehicleNow(latitude, longitude, altitude);
        LineCoordinate(longitude, latitude, altitude);
    }
    LineFolderPoints();
    const int32_t shots =
        std::clamp<int32_t>(snapshotCount, 0, static_cast<int32_t>(snapshots.size()));
    // Two passes give each snapshot two marks: first a named one on the ground, then one with an
    // icon at its real height.
    for (bool absolute : {false, true})
        for (int32_t i = 0; i < shots; ++i)
            WriteKmlSnapshot(snapshots[static_cast<size_t>(i)], absolute);
    if (current) {
        const std::string description = Position(latitude, longitude).substr(1) +
                                        " Alt:" + FormatLength(Earth.Altitude, "0.00", false) +
                                        " Speed: " + FormatSpeed(Earth.RelSpeed, "0.00");
        WriteKmlPlacemark("Current position", description, "plane", longitude, latitude,
                          Earth.Altitude, true);
    }
    Lines({"      </Folder>", "    </Folder>"});
}

void WriteKmlPlacemark(const std::string &name, const std::string &description,
                       const std::string &style, double longitude, double latitude,
                       double altitude, bool absolute) {
    AppendKmlLine("        <Placemark>");
    // The flag decides three things together: a ground mark has a name, clampToGround and height
    // 0, while an absolute mark has no name and its true height.
    if (!absolute)
        AppendKmlLine("          <name>" + KmlEscaped(name) + "</name>");
    AppendKmlLine("          <description>" + KmlEscaped(description) + "</description>");
    if (!style.empty())
        AppendKmlLine("          <styleUrl>#" + KmlEscaped(style) + "</styleUrl>");
    AppendKmlLine("          <Point>");
    AppendKmlLine(std::string("            <altitudeMode>") +
                  (absolute ? "absolute" : "clampToGround") + "</altitudeMode>");
    AppendKmlLine("            <coordinates>" +
                  Coordinate(longitude, latitude,
                             absolute ? FormatNumber(altitude, "0.000000") : "0") +
                  "</coordinates>");
    Lines({"          </Point>", "        </Placemark>"});
}

void WriteKmlSnapshot(const Snapshot &snapshot, bool absolute) {
    // The snapshot is placed relative to Earth as it was then, so that Earth's movement since
    // drops out.
    double x = snapshot.Vehicle.X - snapshot.Earth.X;
    double y = snapshot.Vehicle.Y - snapshot.Earth.Y;
    double z = snapshot.Vehicle.Z - snapshot.Earth.Z;
    Rotate2D(-Earth.TiltX, y, z);
    // The tilt is taken out so that this turn is about Earth's axis, and put back afterwards. If
    // the angle has gone from 0.2 to 0.5, the point turns by 0.3 and stays over the same ground.
    Rotate2D(Earth.RotationAngle - snapshot.Earth.RotationAngle, x, y);
    Rotate2D(Earth.TiltX, y, z);
    x += Earth.X;
    y += Earth.Y;
    z += Earth.Z;
    double latitude = 0, longitude = 0, altitude = 0;
    // The point is back in the simulation frame, so it is converted with true, as in VehicleNow;
    // WriteKmlPath passes false for its Earth-centred points.
    CartesianToGeodetic(Earth, latitude, longitude, altitude, x, y, z, true);
    const std::string description = snapshot.Name + Position(latitude, longitude) +
                                    " Alt:" + FormatLength(altitude, "0.00", false);
    // The ground mark gets an empty style, for which WriteKmlPlacemark leaves out the styleUrl.
    WriteKmlPlacemark(SnapshotDisplayName(snapshot), description, absolute ? "trace" : "",
                      longitude, latitude, altitude, absolute);
}

void WriteKmlTrack(std::string &name) {
    // The default name is stored in the caller's string too. A first time of 0 counts as no date
    // and adds no suffix.
    if (name.empty()) {
        name = "Balloon Trajectory";
        if (!LoadedTrack.empty() && LoadedTrack.front().Time != 0)
            name += " (" + FormatDateHourZ(RoundToStep(LoadedTrack.front().Time, 3)) + ")";
    }
    LineFolderStart(name, "launch");
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number.
    const size_t count = std::min(LoadedTrack.size(), static_cast<size_t>(std::max(TrackCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        const TrackPoint &p = LoadedTrack[i];
        LineCoordinate(p.Longitude, p.Latitude, p.Altitude);
    }
    LineFolderPoints();
    const size_t marks = std::min(Placemarks.size(), static_cast<size_t>(std::max(PlacemarkCount, 0)));
    for (size_t i = 0; i < marks; ++i) {
        const Placemark &m = Placemarks[i];
        // Written out here because these marks need a name and a true height together, which
        // WriteKmlPlacemark does not combine.
        AppendKmlLine("        <Placemark>");
        AppendKmlLine("          <name>" + KmlEscaped(m.Name) + "</name>");
        AppendKmlLine("          <description>" +
                      KmlEscaped(FormatDateTimeLong(m.Time, true, true) + " UTC" +
                                 Position(m.Latitude, m.Longitude) +
                                 " Alt:" + FormatLengthPlain(m.Altitude, "0.0")) +
                      "</description>");
        Lines({"          <styleUrl>#balloon</styleUrl>", "          <Point>",
               "            <altitudeMode>absolute</altitudeMode>"});
        AppendKmlLine("            <coordinates>" +
                      Coordinate(m.Longitude, m.Latitude, FormatNumber(m.Altitude, "0.0")) +
                      "</coordinates>");
        Lines({"          </Point>", "        </Placemark>"});
    }
    // Closes the Points folder and then the one opened by LineFolderStart.
    Lines({"      </Folder>", "    </Folder>"});
}

} // namespace tarvo
