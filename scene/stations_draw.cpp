/*
 * Marks ground stations with sight lines, markers and labels. The list drawers walk StationsToDraw
 * and set DrawnObject.Index before handing each station to its single drawer. There one call to
 * GeodeticToBodyXYZ gives visibility, distance, elevation and scene position, and its result picks
 * the line, the marker and the label. The globe drawer works round the vehicle at the origin, the
 * flat one in longitude, latitude and altitude.
 */
#include "scene/stations_draw.h"

#include "common/coordinate_format.h"
#include "common/quantity_format.h"
#include "engine/catalogue_refs.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "startup/stations.h"
#include "state/simulation.h"
#include "world/ranges.h"

#include <GL/gl.h>

#include <algorithm>

namespace tarvo {

std::string StationLabelText(const PlaceRecord &station, double distance, double elevation) {
    if (!InfoLabelOn())
        return station.Name;
    return station.Name + kLabelJoiner + FormatLength(distance, "0.00", false) + " " +
           FormatAngle(elevation, "0.0º", false);
}

namespace {

int32_t StationTotal() {
    return UsableCount(Stations, StationCount);
}

} // namespace

std::vector<int32_t> StationsToDraw() {
    const int32_t count = StationTotal();
    if (TargetCount > 0)
        return TargetIndices(ObjectStation, count);
    std::vector<int32_t> out;
    // Both ends are clamped to the usable entries: StationFirst = -1, StationLast = 9 and a count
    // of 5 walk 4 down to 0. A count of 0 puts last at -1 or below, so the loop does not start.
    const int32_t first = std::max(StationFirst, 0), last = std::min(StationLast, count - 1);
    for (int32_t i = last; i >= first; --i)
        if (!IsSelected(ObjectStation, i))
            out.push_back(i);
    return out;
}

void DrawRadioStation(const PlaceRecord &station, bool labels) {
    double distance = 0, elevation = 0, x = 0, y = 0, z = 0;
    const bool sees = GeodeticToBodyXYZ(station, distance, elevation, x, y, z, 0);
    if (sees) {
        // DrawRadioStations holds a LabelBatch open round this drawer, so this call has to come
        // before the direct GL drawing of the line.
        DrawBetweenLabels();
        // The depth test is on for the line alone and off again before this station's marker or
        // label.
        glEnable(GL_DEPTH_TEST);
        SetColour(ColorStationLine);
        glBegin(GL_LINES);
        glVertex3d(x, y, z);
        glVertex3d(0, 0, 0);
        glEnd();
        glDisable(GL_DEPTH_TEST);
    }
    // OpenGL marks a raster position outside the view volume invalid; such a station gets no
    // marker and no label, though its line may already be drawn.
    glRasterPos3f(float(x), float(y), float(z));
    if (!IsRasterVisible())
        return;
    if (!sees)
        CallMarker(RedDotMarker);
    else if (!labels)
        CallMarker(GreenDotMarker);
    else
        DrawText3D(StationLabelText(station, distance, elevation), x, y, z, 7, -3, GreenDotMarker,
                   0);
}

void DrawRadioStationFlat(const PlaceRecord &station, bool labels) {
    double distance = 0, elevation = 0, x = 0, y = 0, z = 0;
    const bool sees = GeodeticToBodyXYZ(station, distance, elevation, x, y, z, 0);
    const double lon = station.Longitude, lat = station.Latitude, alt = station.Altitude;
    if (sees) {
        double vlon = 0, vlat = 0, valt = 0;
        VehicleFlatPosition(vlon, vlat, valt);
        SetColour(ColorStationLine);
        glBegin(GL_LINES);
        glVertex3d(lon, lat, alt);
        glVertex3d(vlon, vlat, valt);
        glEnd();
    }
    // DrawText3D takes the position and the marker itself; the other cases set the raster position
    // first, because CallMarker is given none.
    if (sees && labels) {
        DrawText3D(StationLabelText(station, distance, elevation), lon, lat, alt, 7, -3,
                   GreenDotMarker, -1);
    } else {
        glRasterPos3f(float(lon), float(lat), float(alt));
        CallMarker(sees ? GreenDotMarker : RedDotMarker);
    }
    if (Picking)
        RecordPickPoint();
}

void DrawRadioStations(bool labels) {
    const LabelBatch batch;
    for (int32_t i : StationsToDraw()) {
        DrawnObject.Index = i;
        DrawRadioStation(Stations[size_t(i)], labels);
    }
}

void DrawRadioStationsFlat(bool labels) {
    for (int32_t i : StationsToDraw()) {
        DrawnObject.Index = i;
        DrawRadioStationFlat(Stations[size_t(i)], labels);
    }
}

} // namespace tarvo
