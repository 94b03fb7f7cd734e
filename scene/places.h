// Named places on the bodies: surface labels, the pole and prime-meridian marks, the locations,
// the labels of cities and airports, and the line from the mission's ground target to the
// vehicle; in the globe view and in the flat view.
//
// Globe drawers work in scene coordinates (vehicle at the origin); the flat ones in flat
// coordinates (x longitude, y latitude in radians, z altitude in metres). Labels sit 7 pixels
// right of and 3 above their point with the green marker; the list drawers keep the index of the
// object drawn in DrawnObject (the frame sets its kind) so that picking can report it. A list
// index outside its catalogue (counts larger than the lists, target entries out of range, a
// location's unknown body code) skips only that object. Need a current GL context.
#pragma once

#include "scene/point_labels.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The text, or the green marker alone when the text is empty, at the point of the body lifted
// FrameScale x DistanceKm above the altitude, where the point is visible; a text whose point
// falls on the vehicle (the launch site about the lift-off) stands a line higher.
void DrawSurfaceLabel(const BodyRecord &body, const std::string &text, double latitude,
                      double longitude, double altitude);
// Where DrawSurfaceLabel would put a label of the place: the window position of its point (y
// up) and the offset of its text. False when the point is behind the camera.
bool SurfaceLabelPlace(const BodyRecord &body, double latitude, double longitude, double altitude,
                       double &wx, double &wy, LabelOffset &offset);
// "S" at latitude -90 degrees, "N" at +90 degrees and "0" at latitude 0, longitude 0 of the
// body, at altitude 0.
void DrawPoleLabels(const BodyRecord &body);

// The mission's target entries (from the last down to the first) of the object kind whose
// index lies in 0 .. count - 1 and that are not the selected object of that kind.
std::vector<int32_t> TargetIndices(int32_t kind, int32_t count);
// The mission's ground target (MissionTarget below 0): its object kind (7 station, 8 location)
// and index; false when there is none or it names no object.
bool GroundTarget(int32_t &kind, int32_t &index);
// The vehicle's flat position over the Earth.
void VehicleFlatPosition(double &longitude, double &latitude, double &altitude);
// The body a location stands on by its code: 6 the Moon, 7 the Sun, 9 .. 16 the planets and
// Pluto, any other value the Earth.
const BodyRecord &LocationBody(int32_t code);

// Without mission targets, every location on the reference body, the followed body or the body
// of the last selected location (and the Earth's while the reference body is the Moon), with the
// selected one; with targets, the target locations but the selected one.
void DrawLocations(bool labels);
// The location on its body: its name with labels, else the green marker.
void DrawLocation(const PlaceRecord &location, bool labels);
// Without targets every location but the selected one, with targets as DrawLocations; only
// those on the Earth appear.
void DrawLocationsFlat(bool labels);
void DrawLocationFlat(const PlaceRecord &location, bool labels);

// The name of a city or airport at its place on the Earth; the caller has applied the Earth's
// body frame.
void DrawPlaceLabel(const PlaceRecord &place);
void DrawPlaceLabelFlat(const PlaceRecord &place);

// When the place sees the vehicle: a line from it to the vehicle in ColorStationTarget and,
// with labels and "Extra information", the distance and elevation one line below the place's
// own label.
void DrawTargetLink(const PlaceRecord &place, bool labels);
void DrawTargetLinkFlat(const PlaceRecord &place, bool labels);

// Shared by the drawers of this family.
// Joins an object's name to its information lines.
constexpr const char *kLabelJoiner = "\b\r\b";
// The usable length of a catalogue: its count, never past its vector.
template <class T> int32_t UsableCount(const std::vector<T> &list, int32_t count) {
    return count < 0 ? 0 : count < int32_t(list.size()) ? count : int32_t(list.size());
}
bool IsSelected(int32_t kind, int32_t index);
void CallMarker(int32_t list);
bool InfoLabelOn();

} // namespace tarvo
