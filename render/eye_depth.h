// The depth of a point in front of the camera, with its sign.
//
// GL's own GL_CURRENT_RASTER_DISTANCE is never negative under Mesa, so it cannot tell a point in
// front of the eye from one behind it. These read the current modelview matrix instead.
#pragma once

namespace tarvo {

// Eye-space z of the point (x, y, z) under the current modelview matrix: negative in front of
// the eye (-d for a point d metres straight ahead), positive behind it. Needs a current context.
float EyeDepth(double x, double y, double z);

// Sets the raster position at the point (glRasterPos3f) and returns its EyeDepth. The raster
// position is left there for the caller (the flare image, labels).
float GetRasterDistance(double x, double y, double z);

} // namespace tarvo
