/*
 * Turns the selected object into a few lines of text and draws them as a box at the right edge of
 * the main view. DrawObjectInfo calls ObjectInfoText, which picks a row builder by object kind
 * through Rows and joins the rows into one string; the measured widths then go to InfoBoxPlace,
 * and the frame, separator, icons and text are drawn at the place it returns. A builder that
 * returns false stops the whole box, while a single value that cannot be given only reads
 * "Unknown". The drawing leaves InfoBoxBottom and the offsets of the two icons behind for code
 * that runs later.
 */
#include "frame/info_box.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "engine/catalogue_refs.h"
#include "engine/launch_setup.h"
#include "frame/redraw.h"
#include "render/gl_state.h"
#include "render/images.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "scene/places.h"
#include "startup/airspaces.h"
#include "startup/named_colours.h"
#include "startup/names.h"
#include "startup/places.h"
#include "startup/satellites.h"
#include "startup/stars.h"
#include "state/settings.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvo {

// DrawOverlayPass zeroes this before DrawObjectInfo runs and DrawColorLegend reads it afterwards,
// so those calls must keep their order.
float InfoBoxBottom = 0;

namespace {

constexpr double AstronomicalUnit = 1.495978707e11;
constexpr double TwoPi = 6.283185307179586;

// ObjectInfoText ends each row with a blank unless noSpace is set, as the orbit time rows do.
struct Row {
    std::string text;
    bool noSpace = false;
};

std::string Unknown() {
    return "Unknown";
}

// Rejects NaN as well as both infinities, so bad catalogue values never reach the formatters that
// are guarded by it.
bool Usable(double x) {
    return std::isfinite(x);
}

std::string Length(double metres, const char *pattern) {
    return Usable(metres) ? FormatLength(metres, pattern, false) : Unknown();
}

// Takes metres: 2.2439680605e11 is 1.5 astronomical units and reads "1.500AU".
std::string InAu(double metres) {
    return Usable(metres) ? FormatNumber(metres / AstronomicalUnit, "0.000") + "AU" : Unknown();
}

// An orbit that the elements describe as closed; a parabolic or hyperbolic comet has none.
struct Orbit {
    // Semi-major axis, eccentricity and mean motion. The zero defaults do not count as closed,
    // because a and n0 must be positive; a circular orbit with e = 0 does.
    double a = 0, e = 0, n0 = 0;
    bool Closed() const {
        return Usable(a) && Usable(e) && Usable(n0) && e >= 0 && e < 1 && a > 0 && n0 > 0;
    }
    // Both distances are measured from the centre of the attracting body, not from its surface: a
    // = 10000 km and e = 0.1 give 11000 km and 9000 km. Call them only after Closed(), since e >=
    // 1 would give a zero or negative periapsis.
    double Apoapsis() const { return a * (1 + e); }
    double Periapsis() const { return a * (1 - e); }
};

// One turn of 2 pi radians divided by the mean motion, so n0 = 0.001 rad/s gives about 6283 s. The
// test for n0 > 0 keeps the division away from zero.
std::string OrbitTime(double n0) {
    return Usable(n0) && n0 > 0 ? FormatDurationShort2(TwoPi / n0) : Unknown();
}

std::string Latitude(double radians) {
    return FormatLatitude(radians, "0.000000", Degrees);
}

std::string Longitude(double radians) {
    return FormatLongitude(radians, "0.000000", Degrees);
}

// Converts metres to hundreds of feet: 3048 m is 10000 ft and so level 100.
std::string FlightLevel(double metres) {
    return FormatNumber(metres / 0.3048 / 100, "FL000");
}

// Bounds-checked lookup that returns null for a negative or too large index. The pointer refers
// into the list itself and is valid only while the list is not resized.
template <class T> const T *At(const std::vector<T> &list, int64_t i) {
    return i >= 0 && i < static_cast<int64_t>(list.size()) ? &list[static_cast<size_t>(i)]
                                                           : nullptr;
}

// Kinds 1 and 13: planets, the Moon and the Sun from their body records.
bool BodyRows(int32_t code, std::vector<Row> &rows) {
    // Only codes 5 to 16 without 8 have rows; the others fail here, before BodyInfo is asked.
    if (code < 5 || code > 16 || code == 8)
        return false;
    double radius = 0, apo = 0, peri = 0, n0 = 0, temperature = 0, gravity = 0;
    BodyInfo(code, radius, apo, peri, n0, temperature, gravity);
    // Collected in a lambda because each branch below assigns rows as a whole; the shared rows
    // must therefore be appended after the branch has run.
    auto physical = [&] {
        rows.push_back({" Temperature:  " + FormatTemperature(temperature, "0.00")});
        rows.push_back({" Gravity:  " + FormatGForce(gravity, 0, "0.00")});
        rows.push_back({" Radius:  " + Length(radius, "0.000")});
    };
    // If the distances stay at their zero start values, peri > 0 fails and both rows read
    // "Unknown". The orbit time is judged separately, by n0 alone.
    const bool closed = Usable(apo) && Usable(peri) && peri > 0 && apo >= peri;
    if (code == CodeSun) {
        rows = {{" Type:  Star"}, {" Group:  Milky Way"}};
    } else if (code == CodeMoon) {
        rows = {{" Type:  Moon"},
                {" Group:  Earth's Moon"},
                {" Apogee:  " + (closed ? Length(apo, "0.000") : Unknown())},
                {" Perigee:  " + (closed ? Length(peri, "0.000") : Unknown())},
                {" Orbit time:  " + OrbitTime(n0), true}};
    } else {
        rows = {{" Type:  Planet"},
                {" Group:  Solar System"},
                {" Aphelion:  " + (closed ? InAu(apo) : Unknown())},
                {" Perihelion:  " + (closed ? InAu(peri) : Unknown())},
                {" Orbit time:  " + OrbitTime(n0), true}};
    }
    physical();
    return true;
}

// Class has two meanings here. For a moon it is the negated code of its parent body, so -5 leads
// to BodyName(5); for comets and asteroids it is an index into their class list.
bool SmallBodyRows(int32_t kind, const SmallBodyRecord &b, std::vector<Row> &rows) {
    const Orbit o{b.SemiMajorAxis, b.Eccentricity, b.MeanMotion};
    const bool closed = o.Closed();
    const std::string orbitTime = closed ? OrbitTime(o.n0) : Unknown();
    // A zero, negative or NaN radius fails the comparison and reads "Unknown".
    const std::string radius = b.Radius > 0 ? Length(b.Radius, "0.000") : Unknown();
    if (kind == ObjectMoon) {
        const std::string &centre = BodyName(-b.Class);
        if (b.Class >= 0 || centre.empty())
            return false;
        rows = {{" Type:  Moon"},
                {" Group:  " + centre + "'s Moons"},
                {" Apoapsis:  " + (closed ? Length(o.Apoapsis(), "0.000") : Unknown())},
                {" Periapsis:  " + (closed ? Length(o.Periapsis(), "0.000") : Unknown())},
                {" Orbit time:  " + orbitTime, true},
                {" Radius:  " + radius}};
        return true;
    }
    const std::vector<std::string> &classes = kind == ObjectComet ? CometClasses : AsteroidClasses;
    const std::string *group = At(classes, b.Class);
    if (!group)
        return false;
    rows = {{kind == ObjectComet ? " Type:  Comet" : " Type:  Asteroid"},
            {" Group:  " + *group},
            {" Apoapsis:  " + (closed ? InAu(o.Apoapsis()) : Unknown())},
            {" Periapsis:  " + (closed ? InAu(o.Periapsis()) : Unknown())}};
    if (kind == ObjectComet) {
        // The mean anomaly is zero at perihelion and grows by n0 per second, so the passage lies
        // at -M / n0: M = -0.2 and n0 = 1e-8 give 2e7 s after time zero, a positive M a date
        // before it. closed guarantees n0 > 0 for the division.
        rows.push_back(
            {" Perihelion date:  " + (closed ? FormatDateISO(-b.MeanAnomaly / o.n0) : Unknown())});
        rows.push_back({" Orbit time:  " + orbitTime, true});
    } else {
        rows.push_back({" Orbit time:  " + orbitTime, true});
        rows.push_back({" Radius:  " + radius});
    }
    return true;
}

// Replaces the contents of rows and always returns true, so that callers can chain it behind their
// own lookups with &&.
bool PlaceRows(const char *type, const std::string &group, const PlaceRecord &p, bool altitude,
               std::vector<Row> &rows) {
    rows = {{std::string(" Type:  ") + type},
            {" Group:  " + group},
            {" Latitude:  " + Latitude(p.Latitude)},
            {" Longitude:  " + Longitude(p.Longitude)}};
    if (altitude)
        rows.push_back({" Altitude:  " + Length(p.Altitude, "0.0")});
    return true;
}

// Radius and distance are checked for finite values; the angles and the magnitude go to their
// formatters unchecked.
bool StarRows(const StarTrackerRecord &s, std::vector<Row> &rows) {
    rows = {{" Type:  Star"},
            {" Group:  Milky Way"},
            {" Right ascension:  " + FormatHours(s.RightAscension, Degrees)},
            {" Declination:  " + FormatAngleDM(s.Declination, Degrees)},
            {" Apparent magnitude:  " + FormatSingle(s.Magnitude, "0.00")},
            {" Radius:  " + Length(s.Radius, "0.00")},
            {" Distance:  " +
             (Usable(s.Distance) ? FormatNumber(s.Distance / LightYear, "0.0") + " light years"
                                 : Unknown())}};
    return true;
}

bool AirspaceRows(int32_t index, const ZoneRecord &z, std::vector<Row> &rows) {
    const GroupEntry *zone = At(AirspaceZones, AirspaceZoneOf(index));
    const GroupEntry *group = At(AirspaceGroups, AirspaceGroupOf(index));
    if (!zone || !group)
        return false;
    // A floor at or below zero is shown as the surface: 0 m gives "SFC", while 1524 m (5000 ft)
    // gives level 050.
    const std::string floor = z.Floor > 0 ? FlightLevel(z.Floor) : "SFC";
    rows = {{" Type:  Airspace"},
            {" Group:  " + zone->Name},
            {" Class:  " + group->Name},
            {" Floor:  " + Length(z.Floor, "0.0") + " (" + floor + ")"},
            {" Ceiling:  " + Length(z.Ceiling, "0.0") + " (" + FlightLevel(z.Ceiling) + ")"}};
    return true;
}

bool SatelliteRows(const SatelliteRecord &s, std::vector<Row> &rows) {
    const GroupRange *group = At(SatelliteGroups, s.Group);
    if (!group)
        return false;
    const Orbit o{s.SemiMajorAxis, s.Eccentricity, s.MeanMotion};
    const bool closed = o.Closed();
    // The elements give distances from the Earth's centre, so the equatorial radius is taken off
    // to show heights. With a = 7000 km, e = 0.01 and a radius of 6378 km the rows show 692 km and
    // 552 km.
    rows = {{" Type:  Satellite"},
            {" Group:  " + group->Name},
            {" Apogee:  " +
             (closed ? Length(o.Apoapsis() - Earth.EquatorialRadius, "0.000") : Unknown())},
            {" Perigee:  " +
             (closed ? Length(o.Periapsis() - Earth.EquatorialRadius, "0.000") : Unknown())},
            {" Orbit time:  " + (closed ? OrbitTime(o.n0) : Unknown()), true}};
    return true;
}

// The index must lie below both the loaded count and the real vector size, since the two are kept
// separately. The sign is tested first, because a negative index would turn into a huge size_t in
// the last comparison.
bool InCatalogue(int32_t index, int32_t count, size_t size) {
    return index >= 0 && index < count && static_cast<size_t>(index) < size;
}

bool Rows(const ObjectRef &ref, std::vector<Row> &rows) {
    const int32_t i = ref.Index;
    // A negative index wraps to a huge value here, so u may be used only after InCatalogue has
    // accepted i.
    const auto u = static_cast<size_t>(i);
    switch (ref.Kind) {
    case ObjectPlanet:
    case ObjectGhost:
        return BodyRows(i, rows);
    case ObjectMoon:
        return InCatalogue(i, MoonCount, Moons.size()) && SmallBodyRows(ref.Kind, Moons[u], rows);
    case ObjectComet:
        return InCatalogue(i, CometCount, Comets.size()) &&
               SmallBodyRows(ref.Kind, Comets[u], rows);
    case ObjectAsteroid:
        return InCatalogue(i, AsteroidCount, Asteroids.size()) &&
               SmallBodyRows(ref.Kind, Asteroids[u], rows);
    case ObjectSatellite:
        return InCatalogue(i, SatelliteCount, Satellites.size()) &&
               SatelliteRows(Satellites[u], rows);
    case ObjectStation: {
        if (!InCatalogue(i, StationCount, Stations.size()))
            return false;
        const GroupRange *network = At(StationNetworks, Stations[u].Group);
        return network && PlaceRows("Radio station", network->Name, Stations[u], true, rows);
    }
    case ObjectLocation: {
        if (!InCatalogue(i, LocationCount, Locations.size()))
            return false;
        // For a location, Group is a body code and not an index into a group list.
        const std::string &body = BodyName(Locations[u].Group);
        return !body.empty() && PlaceRows("Location", body, Locations[u], false, rows);
    }
    case ObjectAirspace:
        return InCatalogue(i, AirspaceCount, Airspaces.size()) &&
               AirspaceRows(i, Airspaces[u], rows);
    case ObjectStar:
        return InCatalogue(i, TrackerStarCount, TrackerStars.size()) &&
               StarRows(TrackerStars[u], rows);
    case ObjectAirport: {
        if (!InCatalogue(i, AirportCount, Airports.size()))
            return false;
        // Unlike seaports and cities, an airport without a matching zone still gets its box, with
        // "None" as the group.
        const GroupEntry *zone = At(AirspaceZones, Airports[u].Group);
        return PlaceRows("Airport", zone ? zone->Name : "None", Airports[u], false, rows);
    }
    case ObjectSeaport: {
        if (!InCatalogue(i, SeaportCount, Seaports.size()))
            return false;
        const GroupEntry *group = At(SeaportGroups, Seaports[u].Group);
        return group && PlaceRows("Seaport", group->Name, Seaports[u], false, rows);
    }
    case ObjectCity: {
        if (!InCatalogue(i, CityCount, Cities.size()))
            return false;
        const GroupEntry *group = At(CityGroups, Cities[u].Group);
        if (!group || !PlaceRows("City", group->Name, Cities[u], false, rows))
            return false;
        // Goes in behind type and group, which PlaceRows has just written; latitude and longitude
        // move down one place.
        rows.insert(rows.begin() + 2, {" Population:  " + GroupThousands(Cities[u].Size)});
        return true;
    }
    case ObjectSpacecraft:
        rows = {{" Mission:  " + Launch.Preset}};
        return true;
    default:
        return false;
    }
}

} // namespace

bool ObjectInfoText(const ObjectRef &ref, std::string &text, std::string &title, int32_t &lines) {
    text.clear();
    title.clear();
    lines = 0;
    std::vector<Row> rows;
    if (!Rows(ref, rows))
        return false;
    std::string name =
        ref.Kind == ObjectSpacecraft ? "Spacecraft" : GetObjectName(ref.Kind, ref.Index);
    // BodyRows accepts the Sun for this kind too, so only the name has to be replaced.
    if (ref.Kind == ObjectGhost && ref.Index == CodeSun)
        name = BodyName(CodeSun); // the Sun has no ghost of its own
    title = " " + name + " ";
    // The first CR ends the title line and the second leaves an empty line, in which
    // DrawObjectInfo places the separator.
    text = title + "\r\r";
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool last = r + 1 == rows.size();
        text += rows[r].text;
        if (!rows[r].noSpace)
            text += ' ';
        if (!last)
            text += '\r';
    }
    // Title and empty line add two to the rows, and the last row has no CR, so the count is exact:
    // a city with five rows gives 7. InfoBoxPlace derives the box height from it.
    lines = static_cast<int32_t>(rows.size()) + 2;
    return true;
}

std::string GroupThousands(double value) {
    if (!Usable(value))
        return Unknown();
    // The absolute value is formatted so that a minus sign is not counted as a digit below. The
    // sign is added separately, and only from -0.5 down, so that -0.4 does not read "-0".
    const std::string digits = FormatNumber(std::fabs(value), "0");
    std::string out = value <= -0.5 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the number of digits left is a multiple of three: for
        // 1234567 that is at i = 1 (six left) and i = 4 (three left). i > 0 prevents a leading
        // comma in 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

InfoBoxRect InfoBoxPlace(int32_t lines, int32_t textWidth, int32_t titleWidth, int32_t lineHeight,
                         int32_t iconWidths, int32_t viewWidth, bool logoShown, int32_t logoBottom,
                         int32_t toolbarRight, int32_t toolbarBottom) {
    InfoBoxRect r;
    // One line height more than the text serves as padding: 7 lines of 16 px give 128 px.
    r.H = lineHeight * (lines + 1);
    // The widest demand wins. With line height 16, text 140, title 100 and icons 40 the candidates
    // are 150, 155 and 164 (164.2 rounded), so the title with its icons decides.
    r.W = std::max(
        {150, textWidth + 15,
         static_cast<int32_t>(std::nearbyint(1.2 * lineHeight + titleWidth + iconWidths + 5))});
    r.X = viewWidth - r.W - 15;
    if (logoShown)
        r.Y = logoBottom + 15;
    else if (toolbarRight > r.X)
        r.Y = toolbarBottom;
    else
        r.Y = 15;
    return r;
}

// The border is drawn half a pixel outside the fill, so the fill that follows does not cover it: x
// = 10 and width = 100 put the vertical lines at 9.5 and 109.5 and the fill from 10 to 109. The
// fifth vertex closes the strip.
void DrawOverlayBox(float x, float y, float width, float height, int32_t fill, int32_t border) {
    SetColour(border);
    glBegin(GL_LINE_STRIP);
    glVertex2f(x - 0.5f, y - 0.5f);
    glVertex2f(x - 0.5f + width, y - 0.5f);
    glVertex2f(x - 0.5f + width, y - 0.5f + height);
    glVertex2f(x - 0.5f, y - 0.5f + height);
    glVertex2f(x - 0.5f, y - 0.5f);
    glEnd();
    SetColour(fill);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + width - 1, y);
    glVertex2f(x + width - 1, y + height - 1);
    glVertex2f(x, y + height - 1);
    glEnd();
}

void DrawOverlayLine(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t colour, bool relative) {
    SetColour(colour);
    glBegin(GL_LINES);
    glVertex2i(x, y);
    glVertex2i(relative ? x + dx : x, relative ? y + dy : y);
    glEnd();
}

void DrawObjectInfo() {
    std::string text, title;
    int32_t lines = 0;
    if (!ObjectInfoText(Selected, text, title, lines))
        return;
    const int32_t lh = MainGLFont.LineHeight;
    int32_t textWidth = 0, titleWidth = 0, height = 0;
    MeasureMainText(text, textWidth, height);
    MeasureMainText(title, titleWidth, height);
    int32_t toolbarRight = -1, toolbarBottom = 0;
    // Either hook may be unset, and the toolbar is asked for only while panels snap. The reset to
    // -1 discards whatever a failed query may have written.
    if (!(RenderHooks.SnapPanels && RenderHooks.SnapPanels()) || !RenderHooks.SnappedToolbar ||
        !RenderHooks.SnappedToolbar(toolbarRight, toolbarBottom))
        toolbarRight = -1;
    const InfoBoxRect r = InfoBoxPlace(
        lines, textWidth, titleWidth, lh, InfoImage.Width + ListImage.Width, FrameWidth,
        LogoVisible, LogoImage.YOffset + LogoImage.Height, toolbarRight, toolbarBottom);
    InfoBoxBottom = static_cast<float>(r.Y + r.H);
    DrawOverlayBox(static_cast<float>(r.X), static_cast<float>(r.Y), static_cast<float>(r.W),
                   static_cast<float>(r.H), ColorInfoBack, ColorInfoLineOuter);
    // With a line height of 16 the text starts 9 px down, so the title ends near 25 and this line
    // at 32 falls in the empty line below it.
    DrawOverlayLine(r.X, r.Y + 2 * lh, r.W, 0, ColorInfoLineInner, true);
    // Centres the taller icon one line height below the top edge, level with the title: line
    // height 16 and icon height 20 give n = 6. The same n is the distance from the right edge.
    const int32_t n = lh - std::max(InfoImage.Height, ListImage.Height) / 2;
    InfoImage.XOffset = r.X + r.W - InfoImage.Width - n;
    InfoImage.YOffset = r.Y + n;
    DrawImage(InfoImage, 0, 0);
    // Placed from the other icon's new offset, which must therefore be set first.
    ListImage.XOffset = InfoImage.XOffset - 5 - ListImage.Width;
    ListImage.YOffset = r.Y + n;
    DrawImage(ListImage, 0, 0);
    DrawOverlayText(text, r.X + 7, r.Y + lh / 2 + 1, 0, false, false);
}

} // namespace tarvo
