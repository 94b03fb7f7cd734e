// The ground radio stations of the current network (StationFirst .. StationLast, drawn from the
// last down), in the globe view and in the flat view. A station that sees the vehicle (its
// elevation above StationAngle) gets a line to the vehicle in ColorStationLine and the green
// marker or its label; one that does not gets the red marker. With mission targets only the
// target stations are drawn. The selected station is left to the frame. Need a current GL
// context.
#pragma once

#include "world/geodesy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

void DrawRadioStations(bool labels);
void DrawRadioStation(const PlaceRecord &station, bool labels);
void DrawRadioStationsFlat(bool labels);
void DrawRadioStationFlat(const PlaceRecord &station, bool labels);

// The station's label: its name, with "Extra information" also joined by the characters 8, 13,
// 8 the range and the vehicle's elevation.
std::string StationLabelText(const PlaceRecord &station, double distance, double elevation);

// The station indices the list drawers walk, in drawing order.
std::vector<int32_t> StationsToDraw();

} // namespace tarvo
