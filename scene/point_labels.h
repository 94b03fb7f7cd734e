// Labels at scene points: a text, or only a marker, where the point is visible.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The text (or only the marker) at the scene point (x, y, z) when the point is visible; with
// project (and Vectors with GroundProjection) also a line down to the surface of the Earth and
// of the Moon, for each that the point lies within one diameter of. A marker list of 0 means
// GreenDotMarker.
void DrawPointLabel(const std::string &text, double x, double y, double z, int32_t markerList,
                    bool project);
// The same in the flat view at the flat position of the scene point (x, y, z) over the Earth;
// a marker list below 0 means GreenDotMarker, 0 no marker; with groundLine a line down to the map.
void DrawPointLabelFlat(const std::string &text, double x, double y, double z, int32_t markerList,
                        bool groundLine);

} // namespace tarvo
