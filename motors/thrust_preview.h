// The propellant editor's thrust-curve preview as lines: the dotted mean-thrust line and the
// solid curve from the baseline through every point, scaled into a picture of W x H pixels.
#pragma once

#include "propulsion/engines.h"

#include <string>
#include <vector>

namespace tarvo {

class PropellantEditorModel;

struct PreviewPoint {
    double x = 0, y = 0;
};

struct ThrustPreview {
    bool drawn = false;             // false: the picture stays cleared
    PreviewPoint meanFrom, meanTo;  // dotted, grey
    std::vector<PreviewPoint> line; // solid, from (1, H - 2) through the points
};

inline constexpr int32_t kPreviewMeanColour = 0x808080;

// The preview of points (time s, thrust) in single precision. Fewer than two points, a duration
// or peak that is not above 0, or a coordinate that is not finite give nothing drawn.
ThrustPreview PreviewOf(const std::vector<ThrustPoint> &points, double width, double height);

// The points the preview of name shows: a propellant's name sets Curve to its thrust curve, any
// other non-empty name is taken as the Curve text; then the engine of the Curve text, else its
// thrust curve with both scales 1. Empty when Curve is empty or names neither.
std::vector<ThrustPoint> PreviewPoints(PropellantEditorModel &fields, const std::string &name);

} // namespace tarvo
