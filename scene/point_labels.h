// Labels at scene points: a text, or only a marker, where the point is visible.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The text (or only the marker) at the scene point (x, y, z) when the point is visible; with
// project also its altitude lines. A marker list of 0 means GreenDotMarker. Not drawn yet: the
// label itself comes with the vehicle's instruments.
void DrawPointLabel(const std::string &text, double x, double y, double z, int32_t markerList,
                    bool project);
// The same in the flat view, (x, y, z) a flat position; a marker list below 0 means
// GreenDotMarker, 0 no marker; with groundLine a line down to the map.
void DrawPointLabelFlat(const std::string &text, double x, double y, double z, int32_t markerList,
                        bool groundLine);

} // namespace tarvo
