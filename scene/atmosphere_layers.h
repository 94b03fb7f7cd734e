// The "Atmosphere" tool: the loaded weather grid as translucent sheets around the Earth, one per
// isobaric level drawn at its geopotential height, coloured by temperature, humidity, cloud
// water or wind speed, with the wind vectors (wind.h) compiled into the same list and the wind
// labels drawn every frame. The globe drawer places points on the Earth in its rotating frame;
// the flat drawer as (longitude rad, latitude rad, height m). Each keeps its display list in the
// Earth's record (LayerList, LayerFlatList) and compiles it again after it was dropped.
#pragma once

#include "startup/colour_values.h"

#include <cstdint>

namespace tarvo {

// The level last found at the spacecraft for "Current"; one value for both drawers.
extern int32_t LastCurrentLayer;

void DrawAtmosphereLayers();
void DrawAtmosphereLayersFlat();

// Colours of one grid cell (level, row, column) for the quantities, with the levels' step s.
ColorQuad TemperatureColour(int32_t level, int32_t row, int32_t column, int32_t step);
ColorQuad HumidityColour(int32_t level, int32_t row, int32_t column, int32_t step);
ColorQuad CloudWaterColour(int32_t level, int32_t row, int32_t column, int32_t step);
ColorQuad WindSpeedColour(int32_t level, int32_t row, int32_t column, int32_t step);

// One vertex of a sheet or a wind vector (radians, metres): on the globe in the Earth's frame,
// in the flat view as (longitude, latitude, height) in single precision.
void LayerPoint(bool flat, double latitude, double longitude, double height);

// The grid cell of the spacecraft over the Earth: column 0..359 and row 0..180.
void SpacecraftCell(int32_t &row, int32_t &column);

} // namespace tarvo
