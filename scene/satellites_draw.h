// The satellites of the current group (SatelliteFirst .. SatelliteLast, drawn from the last
// down) at the current time SimTime + LaunchTime: on the globe with their orbits, in the flat
// view with their ground tracks. Without labels and orbits the globe draws the whole group as
// one batch of points; with ObjectVisibility set (0 is no limit), a satellite farther than that
// is a single point. The selected satellite is left to the frame. Need a current GL context.
#pragma once

#include "world/kepler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

void DrawSatellites(bool labels, bool orbits);
void DrawSatellite(const SatelliteRecord &satellite, bool labels, bool orbit, bool selected);
void DrawSatellitesFlat(bool labels, bool tracks);
void DrawSatelliteFlat(const SatelliteRecord &satellite, bool labels, bool track, bool selected);

// The satellite's label: its name, with "Extra information" also its altitude r - a and, within
// SatelliteDistance of the vehicle, the distance d, each joined by the characters 8, 13, 8.
std::string SatelliteLabelText(const SatelliteRecord &satellite, double r, double d);

// The satellite indices of the group in drawing order, the selected one left out.
std::vector<int32_t> SatellitesToDraw();

} // namespace tarvo
