/*
 * Keeps the current selection and the measured objects, and answers questions about an object
 * reference: its name, position, body, information page and whether it is shown. A reference is a
 * kind and an index; the index is a body code for planets and ghosts and a list position for
 * catalogue kinds. SelectObject changes the shared state, then may ask for a redraw and pass the
 * new object's page to the browser through ShowObjectPage and ObjectPageName. Because indices
 * point into the catalogues, RefreshObjectRefs brings the stored references back into range after
 * a catalogue has changed.
 */
#include "render/selection.h"

#include "common/settings_text.h"
#include "engine/catalogue_refs.h"
#include "render/frame_record.h"
#include "render/images.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "startup/catalogue_names.h"
#include "startup/info_sources.h"
#include "startup/names.h"
#include "startup/places.h"
#include "startup/satellites.h"
#include "startup/stars.h"
#include "startup/stations.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"
#include "world/kepler.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvo {

// Kind 0 means that nothing is selected.
ObjectRef Selected;
// Follows Selected except when the selection is cleared, so it still names the last real object
// afterwards.
ObjectRef LastSelected;
ObjectRef PreviousSelected;
// The slots are used in order, and Kind 0 marks a free one. SelectObject only replaces the object
// in slot 1 or 2 once that slot is in use; it never fills the first slot itself.
std::array<ObjectRef, 3> MeasureRefs{};
int16_t PickShift = 0;
bool CursorShown = false;

namespace {

// The record of an airport, seaport or city; null for other kinds or outside the list.
const PlaceRecord *GroundPlace(int32_t kind, int32_t index) {
    const std::vector<PlaceRecord> *list = kind == ObjectAirport   ? &Airports
                                           : kind == ObjectSeaport ? &Seaports
                                           : kind == ObjectCity    ? &Cities
                                                                   : nullptr;
    // The index must lie within both the catalogue count and the vector, as the two are held
    // separately. The test for a negative index comes before the cast, which would turn it into a
    // huge number.
    if (!list || index < 0 || index >= CatalogueCount(kind) ||
        static_cast<size_t>(index) >= list->size())
        return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

} // namespace

// Tells whether the reference can be used and, if not, resets the caller's variable to the empty
// reference.
bool ValidateObjectRef(ObjectRef &ref) {
    // These kinds have no catalogue count to check against, so they pass with whatever index they
    // hold. Code that needs a real body code tests it with IsBodyCode.
    if (ref.Kind == ObjectPlanet || ref.Kind == ObjectGhost || ref.Kind == ObjectSpacecraft)
        return true;
    // Relies on the numeric order of the kind constants: a catalogue kind placed outside
    // ObjectMoon to ObjectCity would be rejected here.
    if (ref.Kind >= ObjectMoon && ref.Kind <= ObjectCity && ref.Index >= 0 &&
        ref.Index < CatalogueCount(ref.Kind))
        return true;
    ref = ObjectRef{};
    return false;
}

// Returns a body code for planets and ghosts, a list index for other kinds, and -1 when nothing
// matches. The comparison is exact, including case.
int32_t FindObject(int32_t kind, const std::string &name) {
    if (name.empty())
        return -1;
    if (kind == ObjectPlanet || kind == ObjectGhost) {
        // The code range has a hole at 8, which IsBodyCode skips.
        for (int32_t code = 5; code <= 16; ++code) {
            if (!IsBodyCode(code))
                continue;
            std::string n = BodyName(code);
            // A ghost carries its body's name plus an apostrophe, the same form GetObjectName
            // builds, so a name from there finds its ghost again.
            if (kind == ObjectGhost)
                n += "'";
            if (n == name)
                return code;
        }
        return -1;
    }
    // With duplicate names the lowest index wins.
    for (int32_t i = 0; i < CatalogueCount(kind); ++i)
        if (const std::string *n = CatalogueName(kind, i); n && *n == name)
            return i;
    return -1;
}

std::string GetObjectName(int32_t kind, int32_t index) {
    if ((kind == ObjectPlanet || kind == ObjectGhost) && IsBodyCode(index))
        return BodyName(index) + (kind == ObjectGhost ? "'" : "");
    if (kind == ObjectSpacecraft)
        return "Spacecraft";
    const std::string *n = CatalogueName(kind, index);
    return n ? *n : "";
}

// The outputs are zeroed first, so a false result leaves (0, 0, 0). The spacecraft gives the same
// numbers with true, so go by the result and not by the coordinates.
bool GetObjectPosition(const ObjectRef &ref, double &x, double &y, double &z) {
    x = y = z = 0;
    // Orbits are evaluated at absolute time, the launch time plus the time since then, and not at
    // mission time alone.
    const double t = SimTime + LaunchTime;
    const bool inCatalogue = ref.Index >= 0 && ref.Index < CatalogueCount(ref.Kind);
    // A negative index becomes a huge value here, so i may be used only after inCatalogue has been
    // tested.
    const auto i = static_cast<size_t>(ref.Index);
    double r = 0;
    switch (ref.Kind) {
    case ObjectPlanet: {
        const BodyRecord &b = BodyByCode(ref.Index);
        x = b.X, y = b.Y, z = b.Z;
        return true;
    }
    case ObjectMoon:
    case ObjectComet:
    case ObjectAsteroid: {
        const std::vector<SmallBodyRecord> &list = ref.Kind == ObjectMoon    ? Moons
                                                   : ref.Kind == ObjectComet ? Comets
                                                                             : Asteroids;
        if (!inCatalogue || i >= list.size())
            return false;
        KeplerPositionAtTime(list[i], t, x, y, z, r);
        return true;
    }
    case ObjectSatellite:
        if (!inCatalogue || i >= Satellites.size())
            return false;
        SatellitePosition(Earth, Satellites[i], t, x, y, z, r);
        return true;
    case ObjectStation:
        if (!inCatalogue || i >= Stations.size())
            return false;
        PlacePositionOnEarth(Stations[i], x, y, z);
        return true;
    case ObjectLocation:
        if (!inCatalogue || i >= Locations.size())
            return false;
        ObjectPositionOnBody(Locations[i], x, y, z);
        return true;
    case ObjectAirspace: {
        if (!inCatalogue || i >= Airspaces.size())
            return false;
        const ZoneRecord &zone = Airspaces[i];
        // The label point is lifted to its altitude when either the airway altitude layer or the
        // terrain tool is on; otherwise it is placed at altitude 0.
        const bool raised =
            (Layers & MapFlags::AirwaysAltitude) || (RenderTools & ToolFlags::Terrain);
        double axis = 0;
        GeodeticToCartesian(Earth, zone.LabelLatitude, zone.LabelLongitude,
                            raised ? zone.LabelAltitude : 0, x, y, z, axis, false, true, true);
        return true;
    }
    case ObjectGhost:
        BodyPositionCopy(ref.Index, x, y, z);
        return true;
    case ObjectSpacecraft:
        return true;
    case ObjectStar:
        if (!inCatalogue || i >= TrackerStars.size())
            return false;
        // The star coordinates are offsets from the Sun, so the Sun's current position has to be
        // added.
        x = Sun.X + TrackerStars[i].X, y = Sun.Y + TrackerStars[i].Y, z = Sun.Z + TrackerStars[i].Z;
        return true;
    default:
        // Airports, seaports and cities arrive here; for other kinds GroundPlace gives null and
        // the result is false.
        if (const PlaceRecord *place = GroundPlace(ref.Kind, ref.Index)) {
            PlacePositionOnEarth(*place, x, y, z);
            return true;
        }
        return false;
    }
}

// Gives the code of the body an object belongs to. Moons, comets, asteroids, stars, planets,
// ghosts and the spacecraft give false and leave code untouched.
bool GetObjectBody(const ObjectRef &ref, int32_t &code) {
    const auto i = static_cast<size_t>(ref.Index);
    switch (ref.Kind) {
    case ObjectSatellite:
        if (ref.Index < 0 || ref.Index >= SatelliteCount || i >= Satellites.size())
            return false;
        code = CodeEarth; // a satellite farther out lies on no body
        // code has already been set to Earth when this is false, so a caller must look at the
        // result before using code.
        return Satellites[i].SemiMajorAxis <= Earth.Diameter;
    case ObjectLocation:
        if (ref.Index < 0 || ref.Index >= LocationCount || i >= Locations.size())
            return false;
        // For a location, Group holds the code of the body it lies on, which need not be Earth.
        code = Locations[i].Group;
        return true;
    case ObjectStation:
    case ObjectAirspace:
    case ObjectAirport:
    case ObjectSeaport:
    case ObjectCity:
        // The index is not looked at for these kinds: the answer depends on the kind alone.
        code = CodeEarth;
        return true;
    default:
        return false;
    }
}

// Angles are in radians. For a location they refer to its own body, so pair them with
// GetObjectBody. Kinds without a surface point give false with all three outputs at 0.
bool GetObjectSurfacePos(const ObjectRef &ref, double &longitude, double &latitude,
                         double &altitude) {
    longitude = latitude = altitude = 0;
    const bool inCatalogue = ref.Index >= 0 && ref.Index < CatalogueCount(ref.Kind);
    const auto i = static_cast<size_t>(ref.Index);
    const PlaceRecord *place = nullptr;
    switch (ref.Kind) {
    case ObjectSatellite: {
        if (!inCatalogue || i >= Satellites.size())
            return false;
        double x = 0, y = 0, z = 0, r = 0;
        SatellitePosition(Earth, Satellites[i], SimTime + LaunchTime, x, y, z, r);
        // The satellite's current position is turned back into Earth coordinates, which gives the
        // point below it and its height at this moment.
        CartesianToGeodetic(Earth, latitude, longitude, altitude, x, y, z, true);
        return true;
    }
    case ObjectStation:
        place = inCatalogue && i < Stations.size() ? &Stations[i] : nullptr;
        break;
    case ObjectLocation:
        place = inCatalogue && i < Locations.size() ? &Locations[i] : nullptr;
        break;
    case ObjectAirspace:
        if (!inCatalogue || i >= Airspaces.size())
            return false;
        // The label's altitude is given whatever the layers are, unlike in GetObjectPosition,
        // which may flatten it to 0.
        longitude = Airspaces[i].LabelLongitude;
        latitude = Airspaces[i].LabelLatitude;
        altitude = Airspaces[i].LabelAltitude;
        return true;
    default:
        place = GroundPlace(ref.Kind, ref.Index);
        break;
    }
    if (!place)
        return false;
    longitude = place->Longitude;
    latitude = place->Latitude;
    altitude = place->Altitude;
    return true;
}

void ClearMeasureRefs() {
    MeasureRefs.fill(ObjectRef{});
}

// Kind 0 clears the selection. With measure on, the new object replaces the latest measured one;
// with it off, a running measurement ends.
void SelectObject(int32_t kind, int32_t index, bool redraw, bool force, bool measure) {
    const ObjectRef ref{kind, index};
    // Selecting the same object again does nothing at all: no change to the measurement, no
    // redraw, no page. force runs the steps anyway.
    if (!force && ref == Selected)
        return;
    Selected = ref;
    if (kind != 0)
        LastSelected = ref;
    if (measure) {
        // The highest slot in use is the one replaced. With A, B and C held, choosing D gives A,
        // B, D; with only A and B held it gives A, D. An object already held in a lower slot is
        // ignored, so none is measured against itself.
        if (MeasureRefs[2].Kind != 0) {
            if (ref != MeasureRefs[0] && ref != MeasureRefs[1])
                MeasureRefs[2] = ref;
        } else if (MeasureRefs[1].Kind != 0) {
            if (ref != MeasureRefs[0])
                MeasureRefs[1] = ref;
        }
    } else if (MeasureRefs[0].Kind != 0) {
        // The slots fill from the first, so testing slot 0 is enough to know whether a measurement
        // exists.
        ClearMeasureRefs();
    }
    if (!redraw)
        return;
    // Other run states get no redraw request from here.
    if (RunState == 0)
        RequestRedraw(-2);
    // The page follows the selection only while the browser is open. The argument must be false,
    // as true would close the open browser instead of changing its page.
    if (RenderHooks.BrowserVisible && RenderHooks.BrowserVisible())
        ShowObjectPage(false);
}

namespace {

// The characters a URL path may hold as they are. "?" and "#" are left out because they would end
// the path, and "%" because it starts an escape; bytes of 128 and above also fail, so UTF-8 text
// gets encoded.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
               std::string_view::npos;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// What a URL path may not hold as "%XX" of its UTF-8 bytes; keepEscapes leaves "%XX" that is
// already there (the page names of Info.ini).
std::string PercentEncode(std::string_view text, bool keepEscapes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A "%" is kept only when two hex digits follow it within the text. With keepEscapes "%27"
        // stays "%27"; without it the result is "%2527".
        if (Unreserved(c) || (keepEscapes && c == '%' && i + 2 < text.size() &&
                              IsHex(text[i + 1]) && IsHex(text[i + 2]))) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        // High half first, then low half: byte 0xE9 becomes "%E9".
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string Underscores(std::string n) {
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
}

std::string MoonPage(std::string n) {
    // Names starting with "S/" go without the suffix: "Europa" gives "Europa_(moon)", while
    // "S/2003 J 2" gives "S/2003_J_2".
    if (n.rfind("S/", 0) != 0)
        n += "_(moon)";
    return Underscores(n);
}

// Three cuts in a fixed order. "9P Tempel 1" becomes "9P/Tempel 1" and then "9P/Tempel"; "C 1995
// O1 (Hale-Bopp)" becomes "C/1995 O1 (Hale-Bopp)" and then "C/1995_O1".
std::string CometPage(std::string n) {
    if (const size_t sp = n.find(' '); sp != std::string::npos)
        n[sp] = '/';
    const size_t open = n.rfind('(');
    // Drops a closing bracketed part together with the one character before it, taken to be a
    // space; open > 0 keeps open - 1 from wrapping round.
    if (!n.empty() && n.back() == ')' && open != std::string::npos && open > 0)
        n = n.substr(0, open - 1);
    // Only the first character after the last space is tested, so "1" is cut off but "O1" stays.
    // The first space is already a slash by now and cannot be the one found.
    if (const size_t last = n.rfind(' '); last != std::string::npos && last + 1 < n.size() &&
                                          n[last + 1] >= '0' && n[last + 1] <= '9')
        n = n.substr(0, last);
    return Underscores(n);
}

std::string AsteroidPage(std::string n) {
    const size_t first = n.find(' ');
    // A second space exactly five places after the first means a four-character word between them,
    // which also guarantees that the four characters read below exist.
    if (first != std::string::npos && n.find(' ', first + 1) == first + 5) {
        int year = 0;
        const char *b = n.data() + first + 1;
        const auto [end, ec] = std::from_chars(b, b + 4, year);
        // All four characters must be digits of a plausible year: "12345 1999 AB1" becomes
        // "(12345) 1999 AB1", while "4 Vesta" keeps its number without brackets.
        if (ec == std::errc() && end == b + 4 && year >= 1000 && year <= 3000)
            n = "(" + n.substr(0, first) + ")" + n.substr(first);
    }
    return Underscores(n);
}

// Turns a short launch designator into the long form: "98067A" gives "1998-067A". The result is ""
// when it does not start with two digits or has nothing after them.
std::string SatellitePage(std::string d) {
    while (!d.empty() && d.back() == ' ')
        d.pop_back();
    int yy = 0;
    const auto [end, ec] = std::from_chars(d.data(), d.data() + std::min<size_t>(d.size(), 2), yy);
    if (d.size() < 3 || ec != std::errc() || end != d.data() + 2)
        return "";
    int year = yy + 1900;
    // Two-digit years turn over at 57: 57 gives 1957 and 56 gives 2056.
    if (year < 1957)
        year += 100;
    return std::to_string(year) + "-" + d.substr(2);
}

std::string Degrees6(double radians) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, radians * 180 / M_PI, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// Latitude comes first here, the reverse of the output order of GetObjectSurfacePos.
std::string PlacePage(double latitude, double longitude) {
    return Degrees6(latitude) + "," + Degrees6(longitude);
}

// The page name of an object, before encoding; encoded tells whether it came from Info.ini.
std::string PageName(const ObjectRef &ref, bool &fromInfo) {
    // When true, the name may already hold escapes, and an empty one is still accepted by
    // ObjectPageName.
    fromInfo = false;
    const auto i = static_cast<size_t>(ref.Index);
    const bool inCatalogue = ref.Index >= 0 && ref.Index < CatalogueCount(ref.Kind);
    switch (ref.Kind) {
    case ObjectPlanet:
    case ObjectGhost:
        fromInfo = true;
        return IsBodyCode(ref.Index) ? GetInfo(BodyName(ref.Index)) : "";
    case ObjectMoon:
        return inCatalogue && i < Moons.size() ? MoonPage(Moons[i].Name) : "";
    case ObjectComet:
        return inCatalogue && i < Comets.size() ? CometPage(Comets[i].Name) : "";
    case ObjectAsteroid:
        return inCatalogue && i < Asteroids.size() ? AsteroidPage(Asteroids[i].Name) : "";
    case ObjectSatellite:
        return inCatalogue && i < Satellites.size() ? SatellitePage(Satellites[i].Designator) : "";
    case ObjectStar: {
        if (!inCatalogue || i >= TrackerStars.size())
            return "";
        std::string n = TrackerStars[i].Name;
        // Cuts a bracketed addition off the star's name before the lookup, so "Sirius (A)" is
        // looked up as "Sirius".
        if (const size_t cut = n.find(" ("); cut != std::string::npos && cut > 0)
            n.resize(cut);
        fromInfo = true;
        return GetInfo(n);
    }
    case ObjectStation:
    case ObjectLocation:
    case ObjectAirspace:
    case ObjectAirport:
    case ObjectSeaport:
    case ObjectCity: {
        double longitude = 0, latitude = 0, altitude = 0;
        return GetObjectSurfacePos(ref, longitude, latitude, altitude)
                   ? PlacePage(latitude, longitude)
                   : "";
    }
    default: // the spacecraft: no page
        return "";
    }
}

} // namespace

std::string ObjectPageName(const ObjectRef &ref) {
    // The kind is the index into InfoPages, so the upper limit follows the table's size; Kind 0
    // has no page.
    if (ref.Kind < 1 || ref.Kind >= static_cast<int32_t>(InfoPages.size()))
        return "";
    const std::string &prefix = InfoPages[static_cast<size_t>(ref.Kind)];
    // An empty prefix means that this kind has no pages.
    if (prefix.empty())
        return "";
    bool fromInfo = false;
    const std::string name = PageName(ref, fromInfo);
    // A missing name ends the search only for names built here. For planets, ghosts and stars an
    // empty Info.ini answer still yields the bare prefix as the page.
    if (name.empty() && !fromInfo)
        return "";
    return prefix + PercentEncode(name, fromInfo);
}

void ShowObjectPage(bool toggle) {
    // With toggle the call switches an open browser off; otherwise it shows the page of the
    // selection.
    if (toggle && RenderHooks.BrowserVisible && RenderHooks.BrowserVisible()) {
        if (RenderHooks.ActivateBrowser)
            RenderHooks.ActivateBrowser();
        return;
    }
    // An object without a page leaves the browser's contents as they were.
    const std::string page = ObjectPageName(Selected);
    if (!page.empty() && RenderHooks.BrowserExplore)
        RenderHooks.BrowserExplore(page, true);
}

// Tells whether the current layers and tools show the object. When they do not, the caller's
// reference is emptied, so pass a copy if it is still needed.
bool IsObjectShown(ObjectRef &ref) {
    // The selected object counts as shown even when its layer is off.
    if (Selected.Kind != 0 && ref == Selected)
        return true;
    auto tool = [](int32_t bit) { return (RenderTools & bit) != 0; };
    auto map = [](int32_t bit) { return (Layers & bit) != 0; };
    const bool inCatalogue = ref.Index >= 0 && ref.Index < CatalogueCount(ref.Kind);
    const auto i = static_cast<size_t>(ref.Index);
    // Body codes below 9 do not depend on the Planets tool; the higher ones need it.
    const bool planetShown = ref.Index < 9 || tool(ToolFlags::Planets);
    bool shown = false;
    switch (ref.Kind) {
    case ObjectPlanet:
        shown = planetShown;
        break;
    case ObjectGhost:
        shown = (RenderToolsExt & ToolFlagsExt::TrajectoryPlanets) != 0 && planetShown;
        break;
    case ObjectMoon:
        // A moon record with Class -16 does not count as a shown moon while the Asteroids tool is
        // on.
        shown = inCatalogue && tool(ToolFlags::Moons) &&
                !(i < Moons.size() && Moons[i].Class == -16 && tool(ToolFlags::Asteroids));
        break;
    case ObjectComet:
        shown = inCatalogue && tool(ToolFlags::Comets);
        break;
    case ObjectAsteroid:
        // A group of 0 or below lets every asteroid through; otherwise only those of that class
        // are shown.
        shown = inCatalogue && tool(ToolFlags::Asteroids) && i < Asteroids.size() &&
                (Asteroids[i].Class == AsteroidGroup || AsteroidGroup <= 0);
        break;
    case ObjectStar:
        // Stars go by the label flags and not by a tool or map layer.
        shown = inCatalogue && (RenderToolsLabels & LabelFlags::Stars) != 0;
        break;
    case ObjectSatellite:
        // Both ends of the range count, here and for stations.
        shown = inCatalogue && tool(ToolFlags::Satellites) && ref.Index >= SatelliteFirst &&
                ref.Index <= SatelliteLast;
        break;
    case ObjectStation:
        shown = inCatalogue && tool(ToolFlags::Stations) && ref.Index >= StationFirst &&
                ref.Index <= StationLast;
        break;
    case ObjectLocation:
        shown = inCatalogue && tool(ToolFlags::Locations) && map(MapFlags::Places);
        break;
    case ObjectAirspace:
        shown = inCatalogue && tool(ToolFlags::Airways) && map(MapFlags::Airspaces);
        break;
    case ObjectAirport:
        shown = inCatalogue && tool(ToolFlags::Airways) && map(MapFlags::Airports);
        break;
    case ObjectSeaport:
        shown = inCatalogue && tool(ToolFlags::Airways) && map(MapFlags::Seaports);
        break;
    case ObjectCity:
        shown = inCatalogue && tool(ToolFlags::Locations) && map(MapFlags::Cities);
        break;
    case ObjectSpacecraft:
        shown = true;
        break;
    default:
        break;
    }
    if (!shown)
        ref = ObjectRef{};
    return shown;
}

// The measured objects are dropped outright, while the two selections are kept if their indices
// still fit. The search list is refreshed last, when the references have been settled.
void RefreshObjectRefs() {
    ClearMeasureRefs();
    if (Selected.Kind != 0)
        ValidateObjectRef(Selected);
    if (LastSelected.Kind != 0)
        ValidateObjectRef(LastSelected);
    if (RenderHooks.RefreshSearchList)
        RenderHooks.RefreshSearchList();
}

// Returns the kind found, or 0 with index at -1. A failed FindObject leaves index at -1, so the
// last return needs no reset. A station wins over a location of the same name.
int32_t FindGroundObject(const std::string &name, int32_t &index) {
    index = -1;
    if (name.empty())
        return 0;
    if ((index = FindObject(ObjectStation, name)) >= 0)
        return ObjectStation;
    if ((index = FindObject(ObjectLocation, name)) >= 0)
        return ObjectLocation;
    return 0;
}

// Guards calls such as BodyName(index), where the index of an unvalidated planet or ghost
// reference may be no body code at all.
bool IsBodyCode(int32_t code) {
    return (code >= 5 && code <= 7) || (code >= 9 && code <= 16);
}

} // namespace tarvo
