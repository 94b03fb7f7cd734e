// The map layers of the Earth on the globe (inside the Earth's body frame) and in the flat view
// (x longitude, y latitude in radians, z altitude in metres): populated areas, water and land
// boundaries, airspaces (filtered by AirspaceZone, AirspaceGroup and AirspaceItem), lower
// airways and RNAV routes, airports, seaports and cities.
//
// Boundaries and airspaces are compiled into the layer lists of body_textures.h on first use
// (whoever changes their input deletes them: DeleteBoundaryLayerLists, DeletePopulatedLayerLists,
// DeleteAirspaceLayerLists); airways, labels, points and places are drawn every frame. Every
// layer has its camera-distance limit; lines are lifted by LiftUnit so that the surface does not
// hide them. A filter index outside its list draws no airspace (the other layers still draw); a
// zone of fewer than two points draws what GL makes of it. Need a current GL context.
#pragma once

#include "world/ranges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

void DrawBoundaries();
void DrawAirspaces();
void DrawAirports();
void DrawCities();
void DrawBoundariesFlat();
void DrawAirspacesFlat();
void DrawCitiesFlat();
void DrawAirspaceLabel(const ZoneRecord &zone, bool altitude);
void DrawAirspaceLabelFlat(const ZoneRecord &zone, bool altitude);

// The airspaces the filter selects, in drawing order.
std::vector<int32_t> FilteredAirspaces();
// Airways and RNAV routes are drawn: no airspaces loaded, all zones, or the zone "Spain".
bool AirwaysShown();
// The colour of the land boundaries for the Earth texture set.
int32_t LandBoundaryColour(const std::string &earthTexture);
// The label of an airway segment: name, line break (and with `pixel` the 1-pixel space), then
// the segment value with a leading blank.
std::string AirwaySegmentText(const std::string &name, double value, bool pixel);

void DeleteBoundaryLayerLists();
void DeletePopulatedLayerLists();
void DeleteAirspaceLayerLists();

} // namespace tarvo
