/*
 * Draws named points on a body's surface, with the line and range text that tie a place to the
 * vehicle. The globe versions work in scene coordinates, where the vehicle is at the origin, while
 * the Flat versions use longitude, latitude and altitude directly as x, y and z. With a target
 * list in use, TargetIndices decides which locations are drawn; without one the whole location
 * table is walked. The loops set DrawnObject.Index before each draw, so a pick recorded during it
 * finds the right index.
 */
#include "scene/places.h"

#include "common/coordinate_format.h"
#include "common/quantity_format.h"
#include "engine/catalogue_refs.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/body_frames.h"
#include "scene/point_labels.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/ranges.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Latitudes and longitudes are in radians here; this is a quarter turn.
constexpr double kPoleLatitude = 1.5707963267948966;

// The Earth also counts as shown while the Moon is the reference body, so its places stay drawn
// from lunar orbit.
bool OnShownBody(int32_t code) {
    return code == ReferenceBody || code == FrameFollow || code == FrameLocationBody ||
           (code == CodeEarth && ReferenceBody == CodeMoon);
}

// "1.23km 45.6º": the range and the elevation of the vehicle seen from a place.
std::string RangeElevationText(double distance, double elevation) {
    return FormatLength(distance, "0.00", false) + " " + FormatAngle(elevation, "0.0º", false);
}

} // namespace

bool IsSelected(int32_t kind, int32_t index) {
    return Selected.Kind == kind && Selected.Index == index;
}

void CallMarker(int32_t list) {
    DrawMarker(list);
}

bool InfoLabelOn() {
    return (RenderTools & ToolFlags::InfoLabel) != 0;
}

namespace {

// The point of a surface label in the body's frame, lifted as DrawSurfaceLabel lifts it.
void SurfaceLabelPoint(const BodyRecord &body, double latitude, double longitude, double altitude,
                       double &x, double &y, double &z) {
    // DrawSurfaceLabel and SurfaceLabelPlace both take their point from here. A change to the lift
    // must stay in this one place, or the computed label positions would part from the drawn ones.
    GeodeticToCartesian2(body, latitude, longitude, altitude + FrameScale * DistanceKm, x, y, z);
}

// A place under the vehicle (the launch site about the lift-off) has its text a line up,
// clear of the vehicle's base and of its stage label below the point. vehicle: the vehicle's
// window position, when it is in front of the camera; (x, y) the label point's.
LabelOffset SurfaceLabelOffset(const double *vehicle, double x, double y) {
    const double half = MainGLFont.LineHeight / 2.0;
    // Both distances must be below half a line. With a LineHeight of 16, half is 8: a vehicle 5
    // across and 7 up from the point moves the text up one line, one 10 across does not.
    const bool under =
        vehicle && std::fabs(vehicle[0] - x) < half && std::fabs(vehicle[1] - y) < half;
    return LinesUp(under ? 1 : 0);
}

} // namespace

void DrawSurfaceLabel(const BodyRecord &body, const std::string &text, double latitude,
                      double longitude, double altitude) {
    double x = 0, y = 0, z = 0;
    SurfaceLabelPoint(body, latitude, longitude, altitude, x, y, z);
    double vehicle[2] = {0, 0};
    // Projected before ApplyBodyFrame, because (0, 0, 0) is the vehicle only under the scene's own
    // matrix. An empty text needs no offset, so the projection is skipped.
    const bool vehicleShown =
        !text.empty() && WindowProjection().At(0, 0, 0, vehicle[0], vehicle[1]);
    glPushMatrix();
    ApplyBodyFrame(body);
    glRasterPos3f(float(x), float(y), float(z));
    if (IsRasterVisible()) {
        if (text.empty()) {
            CallMarker(GreenDotMarker);
        } else {
            GLfloat at[4] = {0, 0, 0, 0};
            // The raster position is already in window coordinates, like the vehicle's. It is read
            // before DrawText3D, which may move it.
            if (vehicleShown)
                glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
            const LabelOffset o =
                SurfaceLabelOffset(vehicleShown ? vehicle : nullptr, at[0], at[1]);
            DrawText3D(text, x, y, z, o.dx, o.dy, GreenDotMarker, 0);
        }
    }
    glPopMatrix();
}

// The window position and text offset DrawSurfaceLabel would use, without drawing. It makes no
// IsRasterVisible test, so true does not mean the label is unobscured. offset is left untouched
// when the result is false.
bool SurfaceLabelPlace(const BodyRecord &body, double latitude, double longitude, double altitude,
                       double &wx, double &wy, LabelOffset &offset) {
    double x = 0, y = 0, z = 0;
    SurfaceLabelPoint(body, latitude, longitude, altitude, x, y, z);
    double vehicle[2] = {0, 0};
    const bool vehicleShown = WindowProjection().At(0, 0, 0, vehicle[0], vehicle[1]);
    glPushMatrix();
    ApplyBodyFrame(body);
    const bool shown = WindowProjection().At(x, y, z, wx, wy);
    glPopMatrix();
    if (shown)
        offset = SurfaceLabelOffset(vehicleShown ? vehicle : nullptr, wx, wy);
    return shown;
}

void DrawPoleLabels(const BodyRecord &body) {
    DrawSurfaceLabel(body, "S", -kPoleLatitude, 0, 0);
    DrawSurfaceLabel(body, "N", kPoleLatitude, 0, 0);
    DrawSurfaceLabel(body, "0", 0, 0, 0);
}

// Rows start at 1 and slot 0 is never read. A TargetCount of 3 with a list of 3 entries gives last
// = 2, and an empty list gives -1, so nothing is read. Rows run downwards, so row 1 is drawn last.
// The selected object and indices outside the table are dropped.
std::vector<int32_t> TargetIndices(int32_t kind, int32_t count) {
    std::vector<int32_t> out;
    const int32_t last = std::min(TargetCount, static_cast<int32_t>(TargetList.size()) - 1);
    for (int32_t k = last; k >= 1; --k) {
        const TargetEntry &t = TargetList[size_t(k)];
        if (t.Kind == kind && t.Index >= 0 && t.Index < count && !IsSelected(kind, t.Index))
            out.push_back(t.Index);
    }
    return out;
}

// Only a negative MissionTarget names a ground target. With a target list, -3 means row 3; without
// one it means station index 2. kind and index may have been written even when the result is
// false, so use them only after true.
bool GroundTarget(int32_t &kind, int32_t &index) {
    if (MissionTarget >= 0)
        return false;
    const int32_t row = -MissionTarget;
    if (TargetCount >= 1) {
        if (row > TargetCount || size_t(row) >= TargetList.size())
            return false;
        kind = TargetList[size_t(row)].Kind;
        index = TargetList[size_t(row)].Index;
    } else {
        kind = ObjectStation;
        index = row - 1;
    }
    if (kind == ObjectStation)
        return index >= 0 && index < UsableCount(Stations, StationCount);
    if (kind == ObjectLocation)
        return index >= 0 && index < UsableCount(Locations, LocationCount);
    return false;
}

void VehicleFlatPosition(double &longitude, double &latitude, double &altitude) {
    // CartesianToGeodetic takes latitude before longitude, the reverse of this function's own
    // order.
    CartesianToGeodetic(Earth, latitude, longitude, altitude, 0, 0, 0, true);
}

// A code that matches none of the tests falls back to the Earth, so the caller gets a valid body
// for any value.
const BodyRecord &LocationBody(int32_t code) {
    if (code == CodeSun)
        return Sun;
    if (code == CodeMoon || (code >= CodeMercury && code <= CodePluto))
        return BodyByCode(code);
    return Earth;
}

void DrawLocation(const PlaceRecord &location, bool labels) {
    // An empty text makes DrawSurfaceLabel draw the dot alone, which also happens for a location
    // without a name.
    DrawSurfaceLabel(LocationBody(location.Group), labels ? location.Name : "", location.Latitude,
                     location.Longitude, location.Altitude);
}

void DrawLocations(bool labels) {
    // Must be a named variable: it then lives until the function returns, on the early return too,
    // where a temporary would end at once.
    const LabelBatch batch;
    const int32_t count = UsableCount(Locations, LocationCount);
    if (TargetCount > 0) {
        // Listed locations are drawn whatever body they stand on; OnShownBody applies only without
        // a list.
        for (int32_t i : TargetIndices(ObjectLocation, count)) {
            DrawnObject.Index = i;
            DrawLocation(Locations[size_t(i)], labels);
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const PlaceRecord &l = Locations[size_t(i)];
        if (IsSelected(ObjectLocation, i) || OnShownBody(l.Group)) {
            DrawnObject.Index = i;
            DrawLocation(l, labels);
        }
    }
}

void DrawLocationFlat(const PlaceRecord &location, bool labels) {
    if (location.Group != CodeEarth)
        return;
    if (labels) {
        DrawText3D(location.Name, location.Longitude, location.Latitude, location.Altitude, 7, -3,
                   GreenDotMarker, -1);
    } else {
        glRasterPos3f(float(location.Longitude), float(location.Latitude),
                      float(location.Altitude));
        CallMarker(GreenDotMarker);
    }
    if (Picking)
        RecordPickPoint();
}

// The selected location is left out on both paths, by TargetIndices with a list and by the
// explicit test without one.
void DrawLocationsFlat(bool labels) {
    const int32_t count = UsableCount(Locations, LocationCount);
    std::vector<int32_t> order;
    if (TargetCount > 0)
        order = TargetIndices(ObjectLocation, count);
    else
        for (int32_t i = 0; i < count; ++i)
            if (!IsSelected(ObjectLocation, i))
                order.push_back(i);
    for (int32_t i : order) {
        DrawnObject.Index = i;
        DrawLocationFlat(Locations[size_t(i)], labels);
    }
}

// The coordinates that come back are passed to DrawText3D with no body frame applied, unlike in
// DrawSurfaceLabel.
void DrawPlaceLabel(const PlaceRecord &place) {
    double x = 0, y = 0, z = 0;
    BodyGeoRasterPos(Earth, place.Latitude, place.Longitude, place.Altitude, x, y, z);
    if (IsRasterVisible())
        DrawText3D(place.Name, x, y, z, 7, -3, GreenDotMarker, 0);
}

void DrawPlaceLabelFlat(const PlaceRecord &place) {
    DrawText3D(place.Name, place.Longitude, place.Latitude, place.Altitude, 7, -3, GreenDotMarker,
               -1);
    if (Picking)
        RecordPickPoint();
}

// Draws nothing when GeodeticToBodyXYZ returns false. Depth testing is on for the line and left
// off afterwards, whatever it was before.
void DrawTargetLink(const PlaceRecord &place, bool labels) {
    double distance = 0, elevation = 0, x = 0, y = 0, z = 0;
    if (!GeodeticToBodyXYZ(place, distance, elevation, x, y, z, 0))
        return;
    glEnable(GL_DEPTH_TEST);
    SetColour(ColorStationTarget);
    glBegin(GL_LINES);
    glVertex3d(x, y, z);
    glVertex3d(0, 0, 0);
    glEnd();
    glDisable(GL_DEPTH_TEST);
    if (!labels || !InfoLabelOn())
        return;
    glRasterPos3f(float(x), float(y), float(z));
    // The vertical offset keeps this text apart from the place's name, drawn at -3 by
    // DrawPlaceLabel: with a LineHeight of 16 it is 12.
    if (IsRasterVisible())
        DrawText3D(RangeElevationText(distance, elevation), x, y, z, 4, MainGLFont.LineHeight - 4,
                   0, 0);
}

void DrawTargetLinkFlat(const PlaceRecord &place, bool labels) {
    double distance = 0, elevation = 0, x = 0, y = 0, z = 0;
    if (!GeodeticToBodyXYZ(place, distance, elevation, x, y, z, 0))
        return;
    double lon = 0, lat = 0, alt = 0;
    // The vehicle's end of the line needs converting too, since the origin means nothing in map
    // coordinates.
    VehicleFlatPosition(lon, lat, alt);
    SetColour(ColorStationTarget);
    glBegin(GL_LINES);
    glVertex3d(place.Longitude, place.Latitude, place.Altitude);
    glVertex3d(lon, lat, alt);
    glEnd();
    if (labels && InfoLabelOn())
        DrawText3D(RangeElevationText(distance, elevation), place.Longitude, place.Latitude,
                   place.Altitude, 4, MainGLFont.LineHeight - 1, 0, -1);
}

} // namespace tarvo
