/*
 * Rebuilds the airspace catalogue from the KML files of the Airways folder. UpdateAirspacesFromKml
 * empties the arrays, has each file parsed and saves the result. ParseAirspaceKmlText follows the
 * nesting of the Folder tags and hands each item folder to ReadItem, which cuts it into regions
 * for ReadRegion. Zones index into AirspaceGroups and groups into Airspaces, so entries must be
 * appended in reading order, and both lists keep one open entry at their end. Text positions are
 * 1-based, with 0 for not found.
 */
#include "startup/kml_import.h"

#include "common/busy_flag.h"
#include "common/collections.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/text.h"
#include "engine/catalogue_refs.h"
#include "startup/airspaces.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace tarvo {

KmlImportHookTable KmlImportHooks;

std::vector<HookEntry> HookEntries(const KmlImportHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(SetTools),
        TARVO_HOOK(Confirm),
        TARVO_HOOK(Explore),
        TARVO_HOOK(AppTitle),
    };
    // clang-format on
}
std::string AirspaceDownloadPage = "https://www.openaip.net/data/exports";

namespace {

constexpr double DegToRad = 0.0174532925199433;
constexpr size_t npos = std::string::npos;

// Set while an import runs. DeliverInput lets window messages through in the middle of it, and one
// of them could ask for the import again.
bool importing = false;

void DeliverInput() {
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
}

// 1-based position of what after position from (0: from the start); 0 when missing.
int32_t Find(const std::string &text, std::string_view what, int32_t from) {
    // A 1-based position used as a 0-based offset points just behind the character found. In
    // "ab<x>" the tag has position 3, and a search from 3 starts at the "x", so passing a result
    // back in always moves on.
    const size_t at = text.find(what, size_t(std::max(from, 0)));
    return at == npos ? 0 : int32_t(at) + 1;
}

// The content of the first "<tag>" after position start whose closing tag begins at or before
// limit (0: no limit); def when it closes later or not at all; "" without an opening tag.
std::string ValueFrom(const std::string &text, std::string_view tag, std::string_view def,
                      int32_t start, int32_t limit) {
    // Only a tag without attributes matches, since the closing bracket is part of the search text.
    const std::string open = "<" + std::string(tag) + ">";
    const size_t at = text.find(open, size_t(std::max(start, 0)));
    if (at == npos)
        return "";
    const size_t content = at + open.size();
    const size_t close = text.find("</" + std::string(tag) + ">", content);
    // close is 0-based and limit 1-based, hence the + 1: a closing tag at offset 9 is accepted
    // with limit 10 and gives def with limit 9.
    if (close == npos || (limit > 0 && int64_t(close) + 1 > limit))
        return std::string(def);
    return text.substr(content, close - content);
}

// The text of one KML file and what its scan asks of it again and again, so that each region
// costs only its own bytes: where each opening tag stands last (whether one stands after a
// position at all) and the colour of each shared style.
struct KmlText {
    // Only a reference, so the text must outlive this object; ParseAirspaceKmlText keeps both for
    // the length of one call.
    const std::string &text;
    std::map<std::string, size_t, std::less<>> lastOpen;
    std::map<std::string, int32_t, std::less<>> styleColours;

    // Find(text, what, from) when its answer lies at or before limit, else 0.
    int32_t FindUpTo(std::string_view what, int32_t from, int32_t limit) const {
        if (limit <= 0)
            return 0;
        // The window ends where a match beginning exactly at limit would end. With limit 10 and 8
        // characters to find it is 17 long, so the last possible match starts at offset 9, which
        // is position 10.
        const size_t end = std::min(text.size(), size_t(limit) - 1 + what.size());
        const size_t at = std::string_view(text.data(), end).find(what, size_t(std::max(from, 0)));
        return at == npos ? 0 : int32_t(at) + 1;
    }

    // ValueFrom(text, tag, def, start, limit) with limit > 0, searching no further than limit.
    std::string ValueUpTo(std::string_view tag, std::string_view def, int32_t start,
                          int32_t limit) {
        const std::string open = "<" + std::string(tag) + ">";
        const std::string close = "</" + std::string(tag) + ">";
        const size_t from = size_t(std::max(start, 0));
        const std::string_view window(text.data(),
                                      std::min(text.size(), size_t(limit) - 1 + close.size()));
        // When the window holds no opening tag, LastOpen decides between the two answers ValueFrom
        // would give, def or an empty text, without scanning the rest of the file for each region.
        const size_t at = window.find(open, from);
        if (at == npos) // an opening tag further on closes after limit
            return from <= LastOpen(open) && LastOpen(open) != npos ? std::string(def) : "";
        const size_t content = at + open.size();
        const size_t end = window.find(close, content);
        return end == npos ? std::string(def) : text.substr(content, end - content);
    }

    // Remembers npos as well, so a tag that does not occur in the text is searched for only once.
    size_t LastOpen(const std::string &open) {
        auto it = lastOpen.find(open);
        if (it == lastOpen.end())
            it = lastOpen.emplace(open, text.rfind(open)).first;
        return it->second;
    }
};

// Removes spaces alone; line breaks and tabs stay, and CleanCoordinates deals with line breaks
// itself.
void TrimSpaces(std::string &t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == npos) {
        t.clear();
        return;
    }
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// Three numbers at a time; false when the list ran out before the third.
struct Triple {
    float lon = 0, lat = 0, alt = 0;
};
// Each NextSingle takes its number off the front of k. From "1,2,3,4,5" the first call gives one
// triple and the second returns false, with v partly overwritten, so v counts only after true.
bool NextTriple(std::string_view &k, Triple &v) {
    if (k.empty())
        return false;
    v.lon = NextSingle(k);
    if (k.empty())
        return false;
    v.lat = NextSingle(k);
    if (k.empty())
        return false;
    v.alt = NextSingle(k);
    return true;
}

// Points at whole degrees along the axis of the larger difference between two vertices.
void Densify(std::vector<ZonePoint> &points, float lat0, float lon0, float lat, float lon) {
    // Intermediate points are added only when one difference exceeds one degree. An edge spanning
    // 180° of longitude or more is left as it is, and so is one with a NaN, because the negated
    // comparisons are then true.
    const double dLat = double(lat) - lat0, dLon = double(lon) - lon0;
    // Beyond a half turn of latitude the data is broken: stepping it would never end.
    if (!(std::fabs(dLat) > 1 || std::fabs(dLon) > 1) || !(std::fabs(dLon) < 180) ||
        !(std::fabs(dLat) <= 180))
        return;
    const bool alongLat = std::fabs(dLat) > std::fabs(dLon);
    const double x0 = alongLat ? lat0 : lon0, x1 = alongLat ? lat : lon, d = x1 - x0;
    const double step = d > 0 ? 1 : -1;
    // First whole degree beyond the start in the direction of travel. From 10.5 to 13.2 the loop
    // adds 11, 12 and 13; from 13.2 to 10.5 it adds 13, 12 and 11. The difference along this axis
    // exceeds 1, so the first step lies before the end. The end vertex itself is added by
    // ReadOutline.
    double x = d > 0 ? std::floor(x0) + 1 : std::floor(x0);
    do {
        if (alongLat)
            points.push_back({float(x), float(lon0 + (x - lat0) / dLat * dLon)});
        else
            points.push_back({float(lat0 + (x - lon0) / dLon * dLat), float(x)});
        x += step;
    } while (step > 0 ? x < x1 : x > x1);
}

// The outline's vertices into z; false with fewer than two.
bool ReadOutline(std::string text, ZoneRecord &z) {
    CleanCoordinates(text);
    std::string_view k = text;
    z.Points.clear();
    z.Points.reserve(50);
    float minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    int32_t read = 0;
    Triple v;
    while (NextTriple(k, v)) {
        // Overwritten for each vertex, so the altitude of the last one remains as the ceiling.
        z.Ceiling = v.alt;
        if (read == 0) {
            minLat = maxLat = v.lat;
            minLon = maxLon = v.lon;
        } else {
            minLat = std::min(minLat, v.lat), maxLat = std::max(maxLat, v.lat);
            minLon = std::min(minLon, v.lon), maxLon = std::max(maxLon, v.lon);
            // prev refers into the array that Densify extends. Its two values are passed as
            // copies, so a reallocation there does no harm.
            const ZonePoint &prev = z.Points.back();
            Densify(z.Points, prev.Latitude, prev.Longitude, v.lat, v.lon);
        }
        z.Points.push_back({v.lat, v.lon});
        ++read;
    }
    // Counts the vertices read from the file; the points Densify adds do not help a short outline
    // over this limit.
    if (read < 2) {
        z.Points.clear();
        return false;
    }
    // Closes the ring when the file does not. Both ends are copied first, because push_back may
    // move the array.
    const ZonePoint first = z.Points.front(), last = z.Points.back();
    if (last.Latitude != first.Latitude || last.Longitude != first.Longitude)
        z.Points.push_back(first);
    z.Points.shrink_to_fit();
    // Includes the intermediate points and the closing point.
    z.PointCount = int32_t(z.Points.size());
    z.CentreLatitude = (maxLat + minLat) / 2;
    z.CentreLongitude = (maxLon + minLon) / 2;
    z.HalfHeight = (maxLat - minLat) / 2;
    z.HalfWidth = (maxLon - minLon) / 2;
    // For an outline between 170 and -170 the extremes give centre 0 and half width 170. The true
    // half width is 180 - 170 = 10, and the centre moves by 180° to the other side.
    if (z.HalfWidth > 90) { // the outline crosses the 180° meridian
        z.HalfWidth = 180 - z.HalfWidth;
        z.CentreLongitude += z.CentreLongitude > 0 ? -180 : 180;
    }
    return true;
}

// Floor and ceiling from the second outline's first altitude that differs from the ceiling.
void ReadFloor(std::string text, ZoneRecord &z) {
    CleanCoordinates(text);
    std::string_view k2 = text;
    Triple v;
    while (NextTriple(k2, v)) {
        // With a ceiling of 3000, a second outline at 1000 sets the floor to 1000; one at 5000
        // makes 3000 the floor and 5000 the ceiling. If no altitude differs, the floor keeps its
        // value.
        if (v.alt == z.Ceiling)
            continue;
        if (v.alt < z.Ceiling) {
            z.Floor = v.alt;
        } else {
            z.Floor = z.Ceiling;
            z.Ceiling = v.alt;
        }
        return;
    }
}

// The region's own PolyStyle colour wins over the shared style named by styleUrl, and white is the
// answer when neither gives one.
int32_t RegionColour(KmlText &kml, int32_t s, int32_t l) {
    const std::string &text = kml.text;
    const std::string ps = kml.ValueUpTo("PolyStyle", "", s, l);
    if (!ps.empty()) {
        const std::string c = ValueFrom(ps, "color", "", 0, 0);
        if (!c.empty())
            return KmlColour(c);
    }
    const std::string u = kml.ValueUpTo("styleUrl", "", s, l);
    // Only references within the same document start with "#"; "#abc" leads to the element with
    // the id "abc".
    if (u.size() > 1 && u[0] == '#') {
        auto known = kml.styleColours.find(u);
        if (known != kml.styleColours.end())
            return known->second;
        int32_t colour = 0xFFFFFF;
        const int32_t at = Find(text, "<Style id=\"" + u.substr(1) + "\">", 0);
        if (at > 0) {
            const std::string c = ValueFrom(text, "color", "", at, 0);
            if (!c.empty())
                colour = KmlColour(c);
        }
        // A style that was not found is remembered as white too, so the search through the whole
        // text runs once per style.
        kml.styleColours.emplace(u, colour);
        return colour;
    }
    return 0xFFFFFF;
}

// One region S .. E of an item folder: the airspace it gives (false: none) and its end L.
bool ReadRegion(KmlText &kml, int32_t s, int32_t e, ZoneRecord &z, int32_t &l) {
    // The region reaches to the end of the folder unless two closing Point tags follow; then it
    // ends at the second, and ReadItem goes on from there. The caller gets l even when the region
    // yields no airspace.
    l = e;
    const int32_t h = kml.FindUpTo("</Point>", s, e);
    if (h > 0) {
        const int32_t second = kml.FindUpTo("</Point>", h, e);
        if (second > 0) {
            l = second;
            const std::string p = kml.ValueUpTo("Point", "", s, l);
            std::string q = p.empty() ? "" : ValueFrom(p, "coordinates", "", 0, 0);
            if (!q.empty()) {
                // KML writes coordinates as longitude, latitude, altitude, so the longitude is
                // taken first.
                z.LabelLongitude = NextSingle(q);
                z.LabelLatitude = NextSingle(q);
                z.LabelAltitude = NextSingle(q);
            }
        }
    }
    const std::string b = kml.ValueUpTo("outerBoundaryIs", "", s, l);
    const std::string k = b.empty() ? "" : ValueFrom(b, "coordinates", "", 0, 0);
    if (k.empty())
        return false;
    // A label with three zeros counts as absent and is replaced by the centre of the outline at
    // its ceiling.
    const bool labelled = z.LabelLatitude != 0 || z.LabelLongitude != 0 || z.LabelAltitude != 0;
    if (!ReadOutline(k, z))
        return false;
    if (!labelled) {
        z.LabelLatitude = z.CentreLatitude;
        z.LabelLongitude = z.CentreLongitude;
        z.LabelAltitude = z.Ceiling;
    }
    // Up to here everything is in degrees, which the whole-degree steps of Densify and the label
    // fallback need. The angles become radians once, after both; altitudes are not scaled.
    for (float *v : {&z.LabelLatitude, &z.LabelLongitude, &z.CentreLatitude, &z.CentreLongitude,
                     &z.HalfHeight, &z.HalfWidth})
        *v = float(*v * DegToRad);
    for (ZonePoint &pt : z.Points) {
        pt.Latitude = float(pt.Latitude * DegToRad);
        pt.Longitude = float(pt.Longitude * DegToRad);
    }
    // The second outline is searched for behind the end of the first. Only its altitudes are used,
    // the shape stays that of the first.
    const int32_t n = kml.FindUpTo("</outerBoundaryIs>", s, l);
    if (n > 0) {
        const std::string b2 = kml.ValueUpTo("outerBoundaryIs", "", n, l);
        const std::string k2 = b2.empty() ? "" : ValueFrom(b2, "coordinates", "", 0, 0);
        if (!k2.empty())
            ReadFloor(k2, z);
    }
    z.Color = RegionColour(kml, s, l);
    return true;
}

// The airspaces of one item folder G .. E.
void ReadItem(KmlText &kml, int32_t g, int32_t e, const std::string &itemName) {
    int32_t s = g;
    do {
        // Grows in blocks of 100, so the array is usually longer than AirspaceCount;
        // UpdateAirspacesFromKml cuts it to size after the last file.
        if (size_t(AirspaceCount) >= Airspaces.size())
            Airspaces.resize(Airspaces.size() + 100);
        // Read into a fresh record and moved into the array only on success, so a failed region
        // leaves no half-filled entry.
        ZoneRecord z;
        int32_t l = e;
        bool made = false;
        // A number beyond the single range ends the region without an airspace.
        SkipOnError([&] { made = ReadRegion(kml, s, e, z, l); });
        if (made) {
            z.Name = itemName;
            Airspaces[size_t(AirspaceCount)] = std::move(z);
            ++AirspaceCount;
        }
        // The end of one region is the start of the next. The s + 1 guarantees progress should l
        // not lie beyond s.
        s = std::max(l, s + 1);
    } while (s < e);
}

void AppendGroup(std::vector<GroupEntry> &list, int32_t index, const std::string &name) {
    // Fills the open entry at the end and appends a new one behind it. The list must not be empty,
    // which ParseAirspaceKmlText sees to before its first call.
    list.back().Index = index;
    list.back().Name = name;
    list.emplace_back();
}

// State of the walk over the Folder tags. depth is the nesting level, and the three counters
// supply default names such as "Group 2". p is the position of the previous Folder tag. g is where
// the next item begins, with 0 meaning that the present group has had no item yet.
struct Scan {
    int32_t depth = 0, classes = 0, groups = 0, items = 0, g = 0, p = 0;
    bool classNamed = false;
    std::string className;
};

} // namespace

void CleanCoordinates(std::string &text) {
    // Reduces line ends to one character first, so that the later steps need to know only "\n".
    text = ReplaceAll(text, "\r\n", "\n");
    TrimSpaces(text);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    text.erase(0, std::min(text.find_first_not_of('\n'), text.size()));
    TrimSpaces(text);
    // Single spaces separate the triples, so "1,2,3 4,5,6" becomes one comma list. If two spaces
    // stand together anywhere, all spaces are left alone and only the line breaks become commas.
    if (text.find("  ") == npos && text.find(' ') != npos)
        std::replace(text.begin(), text.end(), ' ', ',');
    std::replace(text.begin(), text.end(), '\n', ',');
}

// KML gives colours as aabbggrr in hexadecimal, so dropping the top byte leaves blue, green, red
// with red lowest: "7f0000ff" gives 0x0000FF. The whole text must be digits; a leading "#" gives
// 0.
int32_t KmlColour(const std::string &text) {
    std::string t = text;
    TrimSpaces(t);
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return 0;
    return int32_t(v & 0xFFFFFF);
}

bool ParseAirspaceKmlText(const std::string &name, const std::string &text) {
    if (text.empty())
        return false;
    if (AirspaceZones.empty())
        AirspaceZones.emplace_back();
    if (AirspaceGroups.empty())
        AirspaceGroups.emplace_back();
    // The zone points at the still open last group, which the first group of this file will fill.
    AppendGroup(AirspaceZones, int32_t(AirspaceGroups.size()) - 1, name);
    KmlText kml{text, {}, {}};
    Scan st;
    bool shifted = false;
    int32_t from = 0;
    for (;;) {
        // "Folder>" occurs in opening and closing tags alike; the character before it tells them
        // apart further down. The walk ends when no more are found.
        const int32_t t = Find(text, "Folder>", from);
        if (t <= 1)
            return true;
        from = t; // the next search starts after this one
        if (!shifted && st.depth == 2) {
            const int32_t c = kml.FindUpTo("<coordinates>", std::max(st.p - 1, 0), t - 1);
            if (c > 0) { // placemarks one level higher: read again as class AIRSPACE
                // Set once, so the text is restarted at most once. Starting at depth 1 counts each
                // folder one level deeper, and a folder that stood at level 2 is then read as an
                // item folder at level 3.
                shifted = true;
                st = Scan{};
                st.depth = 1;
                st.className = "AIRSPACE";
                from = 0;
                continue;
            }
        }
        // Position t is offset t - 1, so the character before the match is at t - 2; t is at least
        // 2 here.
        const char before = text[size_t(t) - 2];
        if (before != '<' && before != '/')
            continue;
        const int32_t d = st.depth, c = before == '<' ? d + 1 : d - 1;
        st.depth = c;
        if (d == 1 && c == 2) {
            // The class name is read only when its first inner folder opens, while st.p still
            // marks the opening of the class folder. Later on st.p would point behind a closed
            // group.
            if (!st.classNamed) {
                ++st.classes;
                if (!shifted)
                    st.className =
                        kml.ValueUpTo("name", "Class " + std::to_string(st.classes), st.p, t);
            }
            st.classNamed = true;
        } else if (d == 2 && c == 3) {
            // A group is entered when its first item opens, so one without items leaves no entry.
            // Its index is the present AirspaceCount, the place its first airspace will take.
            if (st.g == 0) {
                DeliverInput();
                ++st.groups;
                const std::string group =
                    kml.ValueUpTo("name", "Group " + std::to_string(st.groups), st.p, t);
                AppendGroup(AirspaceGroups, AirspaceCount, st.className + " - " + group);
            }
            st.g = t;
        } else if (d == 2 && c == 1) {
            // Makes the next group read its own name and append an entry.
            st.g = 0;
        } else if (d == 1 && c == 0) {
            st.classNamed = false;
            st.groups = 0;
        } else if (d == 3 && c == 2) {
            ++st.items;
            const std::string item =
                kml.ValueUpTo("name", "Item " + std::to_string(st.items), st.g, t);
            ReadItem(kml, st.g, t, item);
            // The next item's text starts behind this closing tag; being non-zero, the value also
            // shows that the group already has its entry.
            st.g = t;
        }
        st.p = t;
    }
}

bool ParseAirspaceKml(const std::string &name) {
    return ParseAirspaceKmlText(name, ReadAllText(AirwaysFolder + name + ".kml"));
}

void UpdateAirspacesFromKml(bool switchTool, bool offerDownload) {
    if (importing)
        return;
    BusyFlag busy(importing);
    ShowStatus("Updating airspaces …");
    DeliverInput();
    if (switchTool && KmlImportHooks.SetTools)
        KmlImportHooks.SetTools(AirwaysToolBit, 0);
    if (AirspaceCount > 0)
        FreeAirspaces(false);
    AirspaceCount = 0;
    Airspaces.assign(100, {});
    // Kept for the case without KML files, because the list is reset before the folder is
    // searched.
    std::vector<GroupEntry> oldZones = AirspaceZones;
    AirspaceZones.assign(1, {});
    AirspaceGroups.assign(1, {});
    ListFiles(AirwaysFolder, "*.kml", false, false, false);
    // Copied out of the shared FileList, so the loop does not depend on that list while
    // DeliverInput and the parser run.
    const std::vector<std::string> names = FileList.Texts();
    if (!names.empty()) {
        for (const std::string &name : names) {
            ShowStatus("Updating airspaces: " + name + " …");
            DeliverInput();
            ParseAirspaceKml(name);
        }
        if (AirspaceCount > 0)
            Airspaces.resize(size_t(AirspaceCount));
        else
            Airspaces.assign(1, {});
        // The open entries become end marks. Their index is one past the last airspace and the
        // last group, so the extent of each real entry can be read from the index of the next one.
        AirspaceGroups.back() = {AirspaceCount, 0, "Last"};
        AirspaceZones.back() = {int32_t(AirspaceGroups.size()) - 1, 0, "Last"};
        SaveAirspaces();
        // The parsed arrays are dropped once saved. With switchTool they are read back from the
        // saved data, and the tool is switched on only if that succeeds.
        FreeAirspaces(false);
        if (switchTool && LoadAirspaces(false) && KmlImportHooks.SetTools)
            KmlImportHooks.SetTools(AirwaysToolBit, -1);
    } else {
        // The old Airspace.bin stays, and so does the zone list read from it.
        AirspaceZones = std::move(oldZones);
        Airspaces.assign(1, {});
        if (offerDownload && KmlImportHooks.Confirm) {
            const std::string title = KmlImportHooks.AppTitle ? KmlImportHooks.AppTitle() : "";
            if (KmlImportHooks.Confirm(title, "No airspace KML files found in the \"Airways\" "
                                              "folder.\r\nOpen the web browser to download them?") &&
                KmlImportHooks.Explore)
                KmlImportHooks.Explore(AirspaceDownloadPage);
        }
    }
    ShowStatus("");
}

} // namespace tarvo
