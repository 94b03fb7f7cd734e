// Wind vectors (compiled into the atmosphere layer list after the sheets) and wind labels (every
// frame near the spacecraft) of the weather grid, on the globe and in the flat view.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Vertical wind at a grid cell, m/s, positive upwards.
double VerticalWind(int32_t level, int32_t row, int32_t column);
// The wind colour of a vector by its 3D speed class.
int32_t WindVectorColour(double speed);
// The direction the air moves towards, clockwise from north, [0, 2π); calm air gives π.
double WindDirection(double u, double v);
// Label spacing in degrees for a camera distance.
int32_t WindLabelSpacing(double frameDistance);
// Longitude reach of the labels at a row (globe), degrees.
int32_t WindLabelReach(int32_t row, int32_t spacing);
// Columns apart, wrapped: 359 and 0 are 1 apart.
int32_t ColumnDistance(int32_t c, int32_t c0);
// The two-line label of a wind.
std::string WindLabel(double speed, double direction);

// Levels first, first + step, ... up to the level count.
void CompileWindVectors(bool flat, int32_t first, int32_t step);
void DrawWindLabels(bool flat, int32_t level, int32_t step);

} // namespace tarvo
