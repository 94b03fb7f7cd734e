/*
 * Draws the Earth's map layers, each once for the globe and once for the flat view. The globe
 * functions enter the Earth's frame before they lift and draw, while the flat ones work directly
 * in longitude, latitude and altitude. Boundaries and airspaces go through CompiledLayer, which
 * keeps a GL list per view, so everything that shapes them is frozen until the list is deleted.
 * Airways, labels and places are drawn anew on each call, with the camera distance and the layer
 * bits deciding between points, labels and nothing. DrawnObject carries the kind and index of the
 * labelled object, so both must be set before a label is drawn.
 */
#include "scene/map_layers.h"

#include "engine/catalogue_refs.h"
#include "render/body_textures.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/body_frames.h"
#include "scene/places.h"
#include "startup/airspaces.h"
#include "startup/airways.h"
#include "startup/named_colours.h"
#include "startup/places.h"
#include "startup/settings_pending.h"
#include "state/settings.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
// Longitudes are in radians, so this is half a turn: a step from 3.1 to -3.1 is a jump of 6.2 and
// counts as crossing, though the points are close on the ground.
constexpr float kSeam = 3.1415927f; // a jump in longitude beyond this crosses the date line
constexpr double kFeet = 0.3048;

// The near limits of the layers (m of camera distance).
constexpr double kFarBoundaries = 1e8, kFarFlat = 1e8, kFarCities = 1e8, kFarAirspaces = 3e7;

// The result ends up inside the compiled airspace list, so a change of either bit shows there only
// after DeleteAirspaceLayerLists.
bool AltitudeFlag() {
    return Tool(ToolFlags::Terrain) || Layer(MapFlags::AirwaysAltitude);
}
bool LabelsFlag() {
    return LabelBox(LabelFlags::Airways) && FrameDistance < 1e6;
}
int32_t PointsOf(const ZoneRecord &z) {
    return UsableCount(z.Points, z.PointCount);
}

// Scaled about the Earth's centre (globe) or along z only (flat) by 1 + LiftUnit / k / a.
void Lift(double k, bool flat) {
    // The fallback to 1 keeps the division below defined while the Earth has no radius.
    const double a = Earth.EquatorialRadius > 0 ? Earth.EquatorialRadius : 1;
    // On the globe a surface point rises by LiftUnit / k, so a larger k means a smaller lift: k =
    // 100 gives a tenth of the lift of k = 10.
    const double s = 1 + LiftUnit / k / a;
    if (flat)
        glScaled(1, 1, s);
    else
        glScaled(s, s, s);
}

// One vertex of the layer: on the Earth's body-fixed shape, or (longitude, latitude, altitude).
void Vertex(bool flat, double latitude, double longitude, double altitude) {
    if (flat) {
        glVertex3d(longitude, latitude, altitude);
        return;
    }
    // The call sends the vertex itself; the coordinates it hands back are not needed here.
    double x = 0, y = 0, z = 0;
    BodyGeoVertex(Earth, latitude, longitude, altitude, x, y, z);
}

// The layer list: built on first use (drawn directly when GL gives no list), then called.
void CompiledLayer(int32_t &list, const std::function<void()> &draw) {
    // A handle of 0 means not compiled yet. When GL gives no list the handle stays 0, so the layer
    // is still drawn and the next call tries again.
    if (list == 0) {
        const GLuint made = glGenLists(1);
        if (made == 0) {
            draw();
            return;
        }
        // GL_COMPILE only records, so the first call also needs the glCallList below to show
        // anything. Colours set inside draw are recorded too.
        glNewList(made, GL_COMPILE);
        draw();
        glEndList();
        list = static_cast<int32_t>(made);
    }
    glCallList(static_cast<GLuint>(list));
}

// The vertices of one primitive, sent when it is complete enough to draw something (GL would
// drop a shorter one anyway, and some drivers stumble on them inside lists). In the flat view a
// point that lies across the date line from the one before it ends the primitive and begins a
// new one of the same kind.
class Run {
public:
    Run(GLenum kind, size_t least, bool flat) : kind_(kind), least_(least), flat_(flat) {}
    // Leaving the scope sends what is left, so the colour must be set before that point and no
    // glBegin may be open then.
    ~Run() { Flush(); }
    void Add(double latitude, double longitude, double altitude) {
        // Holds the flat order, longitude first; on the globe the conversion below overwrites all
        // three with Cartesian coordinates.
        std::array<double, 3> p{longitude, latitude, altitude};
        if (!flat_)
            GeodeticToCartesian2(Earth, latitude, longitude, altitude, p[0], p[1], p[2]);
        v_.push_back(p);
    }
    // Starts over before a point across the date line from `from`.
    bool Breaks(float from, float to) {
        // Only the caller knows the neighbouring points, so it must ask before adding the new one.
        // On the globe nothing ever breaks, as the converted coordinates have no seam.
        if (!(flat_ && std::abs(to - from) > kSeam))
            return false;
        Flush();
        return true;
    }
    void Flush() {
        if (v_.size() >= least_) {
            glBegin(kind_);
            for (const auto &p : v_)
                glVertex3d(p[0], p[1], p[2]);
            glEnd();
        }
        // Cleared even when too short to draw, or the leftover points would join the next
        // primitive.
        v_.clear();
    }

private:
    GLenum kind_;
    size_t least_;
    bool flat_;
    std::vector<std::array<double, 3>> v_;
};

// --- boundaries ---

void ZoneLines(const std::vector<ZoneRecord> &zones, int32_t count, int32_t colour, bool flat) {
    SetColour(colour);
    // The strip is not closed here: a zone's outline closes only if its last point repeats the
    // first.
    for (int32_t i = 0; i < UsableCount(zones, count); ++i) {
        const ZoneRecord &z = zones[size_t(i)];
        Run line(GL_LINE_STRIP, 2, flat);
        for (int32_t p = 0; p < PointsOf(z); ++p)
            line.Add(z.Points[size_t(p)].Latitude, z.Points[size_t(p)].Longitude, 0);
    }
}

void Boundaries(bool flat) {
    if (FrameDistance >= kFarBoundaries)
        return;
    struct BoundaryLayer {
        // The list handles are held by pointer because CompiledLayer writes the new handle back
        // through them.
        int32_t bit;
        int32_t *globe, *flat;
        const std::vector<ZoneRecord> *zones;
        const int32_t *count;
    };
    const BoundaryLayer layers[] = {
        {MapFlags::PopulatedAreas, &PopulatedAreasList, &PopulatedAreasFlatList, &PopulatedAreas,
         &PopulatedAreaCount},
        {MapFlags::SeaLimits, &SeaLimitsList, &SeaLimitsFlatList, &SeaLimits, &SeaLimitCount},
        {MapFlags::LandLimits, &LandLimitsList, &LandLimitsFlatList, &LandLimits, &LandLimitCount},
    };
    // Evaluated on every call, but only used while a list is compiled. A new line colour or Earth
    // texture therefore needs the matching lists deleted first.
    const int32_t colours[] = {ColorAreasLine, ColorSeaLine, LandBoundaryColour(EarthTexture)};
    for (size_t i = 0; i < 3; ++i) {
        const BoundaryLayer &l = layers[i];
        if (Layer(l.bit))
            CompiledLayer(flat ? *l.flat : *l.globe,
                          [&] { ZoneLines(*l.zones, *l.count, colours[i], flat); });
    }
}

// --- airspaces ---

int32_t ZoneColour(const ZoneRecord &z, int32_t alphaFrom) {
    // The zone gives the low 24 bits and the setting is ORed in whole: zone 0x12FF8040 with
    // setting 0x40000000 gives 0x40FF8040. Colour bits in the setting would be mixed into the
    // zone's own.
    return (z.Color & 0xFFFFFF) | alphaFrom;
}

// With altitude the zone becomes a box without a bottom: walls from floor to ceiling and a roof at
// the ceiling. Without it only the fan at height 0 is drawn.
void AirspaceFill(const ZoneRecord &z, bool flat, bool altitude) {
    const int32_t n = PointsOf(z);
    const auto &pts = z.Points;
    SetColour(ZoneColour(z, ColorAirspaces));
    if (altitude) {
        // Each outline point adds a ceiling and floor pair, so four vertices make the first panel.
        // The block ends the strip before the fan starts.
        Run walls(GL_QUAD_STRIP, 4, flat);
        for (int32_t p = 0; p < n; ++p) {
            if (p > 0)
                walls.Breaks(pts[size_t(p - 1)].Longitude, pts[size_t(p)].Longitude);
            walls.Add(pts[size_t(p)].Latitude, pts[size_t(p)].Longitude, z.Ceiling);
            walls.Add(pts[size_t(p)].Latitude, pts[size_t(p)].Longitude, z.Floor);
        }
    }
    const double roof = altitude ? z.Ceiling : 0;
    // A fan fills the outline exactly only if every edge can be seen from the zone's centre; a
    // strongly concave zone would be filled beyond its border.
    Run fan(GL_TRIANGLE_FAN, 3, flat);
    fan.Add(z.CentreLatitude, z.CentreLongitude, roof);
    for (int32_t p = 0; p < n; ++p) {
        // After a break this point is the centre of the new fan.
        if (p > 0)
            fan.Breaks(pts[size_t(p - 1)].Longitude, pts[size_t(p)].Longitude);
        fan.Add(pts[size_t(p)].Latitude, pts[size_t(p)].Longitude, roof);
    }
}

void AirspaceOutline(const ZoneRecord &z, bool flat, bool altitude) {
    const int32_t n = PointsOf(z);
    const auto &pts = z.Points;
    // One Run serves both modes; nothing is sent before the colour is set, because it is still
    // empty at that point.
    Run line(GL_LINE_STRIP, 2, flat);
    if (altitude) {
        SetColour(ZoneColour(z, ColorAirspacesLine));
        // The strip goes a top, b top, b floor, a floor and stays open at a, whose upright edge
        // the panel before has already drawn as its b side.
        for (int32_t l = 0; l + 1 < n; ++l) {
            const ZonePoint &a = pts[size_t(l)], &b = pts[size_t(l + 1)];
            // Around the wall panel; across the date line only its side at b is left.
            line.Add(a.Latitude, a.Longitude, z.Ceiling);
            // Across the date line this drops the lone point a, the second break sends the upright
            // at b, and the flush drops the last point, again a single one.
            line.Breaks(a.Longitude, b.Longitude);
            line.Add(b.Latitude, b.Longitude, z.Ceiling);
            line.Add(b.Latitude, b.Longitude, z.Floor);
            line.Breaks(b.Longitude, a.Longitude);
            line.Add(a.Latitude, a.Longitude, z.Floor);
            // Without this the next panel would be tied to this one by a diagonal from a's floor
            // to its ceiling.
            line.Flush();
        }
        return;
    }
    SetColour(ZoneColour(z, ColorAirspacesLineGround));
    for (int32_t p = 0; p < n; ++p) {
        if (p > 0)
            line.Breaks(pts[size_t(p - 1)].Longitude, pts[size_t(p)].Longitude);
        line.Add(pts[size_t(p)].Latitude, pts[size_t(p)].Longitude, 0);
    }
}

void AirspaceLayer(bool flat, bool altitude) {
    // Filtered on every call, though the result only matters while the list is compiled. A change
    // of filter, altitude mode or airspace colours has no effect on an existing list.
    const std::vector<int32_t> chosen = FilteredAirspaces();
    CompiledLayer(flat ? AirspacesFlatList : AirspacesList, [&] {
        // All fills come before all outlines, so that no zone's fill is painted over the outline
        // of a neighbour.
        for (int32_t i : chosen)
            AirspaceFill(Airspaces[size_t(i)], flat, altitude);
        for (int32_t i : chosen)
            AirspaceOutline(Airspaces[size_t(i)], flat, altitude);
    });
}

// --- airways ---

void AirwayLayer(const std::vector<AirwayRecord> &routes, int32_t count, int32_t colour,
                 bool labelled, bool pixelSpace, bool flat, bool altitude) {
    for (int32_t r = 0; r < UsableCount(routes, count); ++r) {
        const AirwayRecord &w = routes[size_t(r)];
        // The points sit in an array of fixed size, so a count outside 0 to kAirwayPoints is cut
        // back rather than trusted.
        const int32_t n = std::clamp(w.PointCount, 0, kAirwayPoints);
        for (int32_t l = 0; l + 1 < n; ++l) {
            const AirwayPoint &a = w.Points[size_t(l)], &b = w.Points[size_t(l + 1)];
            // The value at a point belongs to the segment that starts there. Zero, a negative
            // value or NaN leaves that segment out, which makes a gap in the route.
            if (!(a.SegmentValue > 0))
                continue;
            // Levels are in hundreds of feet: 350 becomes 35000 ft, or 10668 m.
            const double altA = altitude ? a.Level * 100 * kFeet : 0;
            const double altB = altitude ? b.Level * 100 * kFeet : 0;
            // Airway points are in degrees, unlike zone and place points, which are used as they
            // are. These start as flat coordinates; on the globe BodyGeoVertex replaces them with
            // the Cartesian ones that the label position needs.
            double ax = a.Longitude * kDegree, ay = a.Latitude * kDegree, az = altA;
            double bx = b.Longitude * kDegree, by = b.Latitude * kDegree, bz = altB;
            // Set for each segment, so that the line does not depend on the colour the previous
            // label left behind.
            SetColour(colour);
            // Each segment has its own glBegin and glEnd, because the raster position and the text
            // of a label are not allowed between them.
            glBegin(GL_LINES);
            if (flat) {
                glVertex3d(ax, ay, az);
                glVertex3d(bx, by, bz);
            } else {
                BodyGeoVertex(Earth, a.Latitude * kDegree, a.Longitude * kDegree, altA, ax, ay, az);
                BodyGeoVertex(Earth, b.Latitude * kDegree, b.Longitude * kDegree, altB, bx, by, bz);
            }
            glEnd();
            if (!labelled)
                continue;
            const std::string text = AirwaySegmentText(w.Name, a.SegmentValue, pixelSpace && !flat);
            // On the globe this is the middle of the chord, which dips below the surface: about
            // 780 m for a segment of 200 km at height 0.
            const double mx = (ax + bx) / 2, my = (ay + by) / 2, mz = (az + bz) / 2;
            if (flat) {
                DrawText3D(text, mx, my, mz, 7, -3, 0, -1);
                continue;
            }
            glRasterPos3f(float(mx), float(my), float(mz));
            if (IsRasterVisible()) {
                // With the depth test on, the Earth could cover a label whose anchor lies under
                // the surface. The earlier state is put back afterwards.
                const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
                glDisable(GL_DEPTH_TEST);
                DrawText3D(text, mx, my, mz, 7, -3, 0, 0);
                if (depth)
                    glEnable(GL_DEPTH_TEST);
            }
        }
    }
}

void AirwayLayers(bool flat, bool altitude, bool near) {
    if (!near || !AirwaysShown())
        return;
    // A label needs three things: the label box, a camera closer than 1e6 m, and the family's own
    // label bit.
    const bool labels = LabelsFlag();
    if (Layer(MapFlags::LowerAirways))
        AirwayLayer(Airways, AirwayCount, ColorAirwaysLower,
                    labels && Layer(MapFlags::LowerAirwaysLabels), false, flat, altitude);
    if (Layer(MapFlags::RNAVRoutes))
        AirwayLayer(RnavRoutes, RnavRouteCount, ColorAirwaysUpper,
                    labels && Layer(MapFlags::RNAVRoutesLabels), true, flat, altitude);
}

// --- labels, airports, seaports, cities ---

void AirspaceLabels(bool flat, bool altitude, bool near) {
    // The label functions receive only the record, so the index has to be left in DrawnObject
    // first.
    const auto label = [&](int32_t i) {
        DrawnObject.Index = i;
        if (flat)
            DrawAirspaceLabelFlat(Airspaces[size_t(i)], altitude);
        else
            DrawAirspaceLabel(Airspaces[size_t(i)], altitude);
    };
    DrawnObject.Kind = ObjectAirspace;
    // The flat view records its points without a depth test: nothing to batch there.
    std::optional<LabelBatch> batch;
    if (!flat)
        batch.emplace();
    // The selected airspace is skipped here because it gets its label below; otherwise it would be
    // drawn twice.
    if (Layer(MapFlags::Airspaces) && Layer(MapFlags::AirspacesLabels) &&
        Tool(ToolFlags::Airways) && near && LabelsFlag())
        for (int32_t i : FilteredAirspaces())
            if (!IsSelected(ObjectAirspace, i))
                label(i);
    // Drawn even when the layer is off, the camera is far away or the filter excludes it. The
    // bounds check covers an index left over from a longer list.
    if (Selected.Kind == ObjectAirspace && Selected.Index >= 0 &&
        Selected.Index < UsableCount(Airspaces, AirspaceCount))
        label(Selected.Index);
}

// A place family: its list, the filter, the distance up to which it is labelled and the bits.
struct PlaceLayer {
    // A reference, and the filters capture locals by reference as well, so a PlaceLayer must not
    // outlive the call it is built for.
    const std::vector<PlaceRecord> &list;
    int32_t count;
    int32_t kind;
    bool shown;    // layer bit and distance
    bool labelled; // label bits and within the label distance
    std::function<bool(const PlaceRecord &)> passes;
};

void PlacePoints(const PlaceLayer &layer, bool flat) {
    // On the globe the depth test hides points on the far side, and the lift keeps the near ones
    // out of the surface.
    if (!flat) {
        glPushMatrix();
        Lift(10, false);
        glEnable(GL_DEPTH_TEST);
    }
    SetColour(ColorSatellitePoint);
    glPointSize(3);
    glBegin(GL_POINTS);
    for (int32_t i = 0; i < UsableCount(layer.list, layer.count); ++i) {
        const PlaceRecord &p = layer.list[size_t(i)];
        // The selected place is left out, since Places gives it a label.
        if (!IsSelected(layer.kind, i) && layer.passes(p))
            Vertex(flat, p.Latitude, p.Longitude, p.Altitude);
    }
    glEnd();
    glPointSize(1);
    if (!flat) {
        // Switches the test off instead of restoring it, so callers must not count on the state
        // they had before.
        glDisable(GL_DEPTH_TEST);
        glPopMatrix();
    }
}

// A family that is shown but not labelled becomes points; shown and labelled it becomes labels.
// When it is not shown, only the selected place remains.
void Places(const PlaceLayer &layer, bool flat) {
    const int32_t count = UsableCount(layer.list, layer.count);
    const auto label = [&](int32_t i) {
        DrawnObject.Index = i;
        if (flat)
            DrawPlaceLabelFlat(layer.list[size_t(i)]);
        else
            DrawPlaceLabel(layer.list[size_t(i)]);
    };
    DrawnObject.Kind = layer.kind;
    if (layer.shown && !layer.labelled)
        PlacePoints(layer, flat);
    {
        // The inner block ends the batch before DrawnObject.Kind is cleared below.
        std::optional<LabelBatch> batch;
        if (!flat)
            batch.emplace();
        if (layer.shown && layer.labelled)
            for (int32_t i = 0; i < count; ++i)
                if (!IsSelected(layer.kind, i) && layer.passes(layer.list[size_t(i)]))
                    label(i);
        if (Selected.Kind == layer.kind && Selected.Index >= 0 && Selected.Index < count)
            label(Selected.Index);
    }
    DrawnObject.Kind = 0;
}

void PortLayers(bool flat, bool near) {
    // High density admits more places but labels them only from closer by. At 2e6 m the low
    // setting can show labels where the high one shows points.
    const bool high = Layer(MapFlags::LabelsDensity);
    const double labelDistance = high ? 1e6 : 3e6;
    const bool within = FrameDistance < labelDistance && LabelBox(LabelFlags::Airways);
    const bool airways = Tool(ToolFlags::Airways) && near;
    // The two size limits run in opposite directions: airports pass up to a maximum, seaports from
    // a minimum. An airport of size 6 appears only with high density.
    const double airportMax = high ? 8 : 5, seaportMin = high ? 1 : 50;
    Places({Airports, AirportCount, ObjectAirport, airways && Layer(MapFlags::Airports),
            within && Layer(MapFlags::AirportsLabels),
            [&](const PlaceRecord &p) {
                // With a zone chosen, only airports whose group equals the zone index remain; a
                // negative zone lets all groups through.
                return p.Size <= airportMax && (AirspaceZone < 0 || p.Group == AirspaceZone);
            }},
           flat);
    Places({Seaports, SeaportCount, ObjectSeaport, airways && Layer(MapFlags::Seaports),
            within && Layer(MapFlags::SeaportsLabels),
            [&](const PlaceRecord &p) { return p.Size >= seaportMin; }},
           flat);
}

void CityLayer(bool flat) {
    const bool high = Layer(MapFlags::LabelsDensity);
    // At 5e6 m the low setting labels cities of size 2000000 and more, while the high one draws
    // points for all from size 1.
    const double least = high ? 1 : 2000000, labelDistance = high ? 1e6 : 1.5e7;
    Places({Cities, CityCount, ObjectCity,
            Tool(ToolFlags::Locations) && Layer(MapFlags::Cities) && FrameDistance < kFarCities,
            FrameDistance < labelDistance && Layer(MapFlags::CitiesLabels) &&
                LabelBox(LabelFlags::Locations),
            [&](const PlaceRecord &p) { return p.Size >= least; }},
           flat);
}

// Group entry e's elements: from its first index to the next entry's first index - 1; false
// when e has no next entry.
bool Span(const std::vector<GroupEntry> &list, int32_t e, int32_t &first, int32_t &last) {
    // The last entry only closes the one before it. With indices 0, 4 and 9, entry 1 covers 4 to 8
    // and entry 2 gives false; two equal indices give an empty range.
    if (e < 0 || size_t(e) + 1 >= list.size())
        return false;
    first = list[size_t(e)].Index;
    last = list[size_t(e) + 1].Index - 1;
    return true;
}

} // namespace

// Narrows in steps: a zone gives a range of groups, a group a range of airspaces. With zone
// indices 0, 2, 5, zone 1 covers groups 2 to 4 and AirspaceGroup 1 picks group 3. If that group
// spans airspaces 20 to 25, AirspaceItem 2 leaves only 22.
std::vector<int32_t> FilteredAirspaces() {
    std::vector<int32_t> out;
    if (AirspaceZones.empty() || AirspaceGroups.empty())
        return out;
    int32_t g0 = 0, g1 = -1;
    // Without a zone AirspaceGroup is ignored, but AirspaceItem still applies and picks that item
    // from each group.
    if (AirspaceZone < 0) {
        g0 = AirspaceZones.front().Index;
        g1 = AirspaceZones.back().Index - 1;
    } else {
        if (!Span(AirspaceZones, AirspaceZone, g0, g1))
            return out;
        if (AirspaceGroup >= 0) {
            if (g0 + AirspaceGroup > g1)
                return out;
            g0 = g1 = g0 + AirspaceGroup;
        }
    }
    const int32_t count = UsableCount(Airspaces, AirspaceCount);
    for (int32_t g = std::max(g0, 0); g <= g1; ++g) {
        int32_t a0 = 0, a1 = -1;
        // Once a group has no next entry, no later one has either, so the loop can stop.
        if (!Span(AirspaceGroups, g, a0, a1))
            break;
        if (AirspaceItem >= 0) {
            // A group too short for the item is passed over; later groups may still have it.
            if (a0 + AirspaceItem > a1)
                continue;
            a0 = a1 = a0 + AirspaceItem;
        }
        // The index tables may point past the loaded airspaces, so the range is cut at the usable
        // count.
        for (int32_t a = std::max(a0, 0); a <= a1 && a < count; ++a)
            out.push_back(a);
    }
    return out;
}

bool AirwaysShown() {
    if (AirspaceCount < 1 || AirspaceZone < 0)
        return true;
    // The index is checked before the lookup, so a zone outside the list hides the airways.
    return size_t(AirspaceZone) < AirspaceZones.size() &&
           AirspaceZones[size_t(AirspaceZone)].Name == "Spain";
}

int32_t LandBoundaryColour(const std::string &earthTexture) {
    return earthTexture == "White" ? ColorLandLineDark : ColorLandLine;
}

std::string AirwaySegmentText(const std::string &name, double value, bool pixel) {
    char digits[32];
    // Writes the shortest digits that read back as the same value, without regard to locale and
    // without a terminating zero, hence the end pointer. "AB1" with 85.5 gives "AB1", a carriage
    // return and " 85.5".
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return name + (pixel ? "\r\b" : "\r") + " " + std::string(digits, end);
}

void DrawAirspaceLabel(const ZoneRecord &zone, bool altitude) {
    double x = 0, y = 0, z = 0;
    BodyGeoRasterPos(Earth, zone.LabelLatitude, zone.LabelLongitude,
                     altitude ? zone.LabelAltitude : 0, x, y, z);
    // The test reads the raster position that the call above has just set, so the two must stay
    // together.
    if (IsRasterVisible())
        DrawText3D(zone.Name, x, y, z, 7, -3, GreenDotMarker, 0);
}

void DrawAirspaceLabelFlat(const ZoneRecord &zone, bool altitude) {
    const double x = zone.LabelLongitude, y = zone.LabelLatitude;
    const double z = altitude ? zone.LabelAltitude : 0;
    glRasterPos3f(float(x), float(y), float(z));
    DrawText3D(zone.Name, x, y, z, 7, -3, GreenDotMarker, 0);
    // The caller must have set DrawnObject by now, as the call itself names no object.
    if (Picking)
        RecordPickPoint();
}

void DrawBoundaries() {
    glPushMatrix();
    ApplyBodyFrame(Earth);
    // Must follow ApplyBodyFrame, because the scaling works about the current origin, which has to
    // be the Earth's centre.
    Lift(100, false);
    Boundaries(false);
    glPopMatrix();
}

void DrawBoundariesFlat() {
    glPushMatrix();
    Lift(100, true);
    Boundaries(true);
    glPopMatrix();
}

void DrawAirspaces() {
    const bool altitude = AltitudeFlag();
    const bool near = FrameDistance < kFarAirspaces;
    glPushMatrix();
    ApplyBodyFrame(Earth);
    // The surface lift with altitude is a fifth of the one without, where the shapes lie on the
    // ground.
    Lift(altitude ? 100 : 20, false);
    if (Layer(MapFlags::Airspaces) && near)
        AirspaceLayer(false, altitude);
    AirwayLayers(false, altitude, near);
    glPopMatrix();
}

void DrawAirports() {
    const bool near = FrameDistance < kFarAirspaces;
    glPushMatrix();
    ApplyBodyFrame(Earth);
    // No lift is applied for these labels; PlacePoints adds its own for points on the globe.
    AirspaceLabels(false, AltitudeFlag(), near);
    PortLayers(false, near);
    glPopMatrix();
    DrawnObject.Kind = 0;
}

void DrawAirspacesFlat() {
    const bool altitude = AltitudeFlag();
    // Unlike on the globe, the tool bit is part of near here, so switching it off stops airspaces
    // and airways together. A selected object keeps its label.
    const bool near = FrameDistance < kFarFlat && Tool(ToolFlags::Airways);
    glPushMatrix();
    Lift(altitude ? 100 : 20, true);
    if (Layer(MapFlags::Airspaces) && near)
        AirspaceLayer(true, altitude);
    AirwayLayers(true, altitude, near);
    glPopMatrix();
    // Labels and ports come after the matrix is restored, so they use unscaled altitudes.
    AirspaceLabels(true, altitude, near);
    PortLayers(true, near);
    DrawnObject.Kind = 0;
}

void DrawCities() {
    glPushMatrix();
    ApplyBodyFrame(Earth);
    CityLayer(false);
    glPopMatrix();
}

void DrawCitiesFlat() {
    glPushMatrix();
    Lift(10, true);
    CityLayer(true);
    glPopMatrix();
}

void DeleteBoundaryLayerLists() {
    // The globe and flat lists are compiled from the same records, so both go together.
    // CompiledLayer builds again only from a handle of 0.
    for (int32_t *list : {&LandLimitsList, &LandLimitsFlatList, &SeaLimitsList, &SeaLimitsFlatList})
        DeleteLists(*list);
}

void DeletePopulatedLayerLists() {
    DeleteLists(PopulatedAreasList);
    DeleteLists(PopulatedAreasFlatList);
}

// Needed after a change of records, filter, altitude mode or colours, since all of these are fixed
// in the lists.
void DeleteAirspaceLayerLists() {
    DeleteLists(AirspacesList);
    DeleteLists(AirspacesFlatList);
}

} // namespace tarvo
