// The sky and the reference lines: the star field behind the scene, the named stars of the star
// tracker as spheres with their names, the grid of parallels and meridians on a body and on the
// flat map, and the field-of-view pyramid of the onboard sensor. Static geometry goes into
// display lists on first use (StarsList, PlainSphereList in render/models.h; the body's
// GridList; FlatGridList there too). Need a current GL context.
#pragma once

#include <cstdint>

namespace tarvo {

struct BodyRecord;

// The point size of a star of the magnitude: √(1 / (m + 3)) × 3.
float StarPointSize(float magnitude);
// The grid step in use: GridStep limited to 1 … 90.
int32_t GridStepInUse();
// The colour of a grid line at value degrees (a parallel's latitude or a meridian's longitude).
int32_t GridLineColour(int32_t value, int32_t step, bool meridian);

// The star field: the stars up to StarsDensity at unit distance under a sky projection of their
// own (the view's field of view, near and far planes around 1) and the camera's turn alone, so
// that they are visible at every camera distance; drawn before the bodies, which cover them.
void DrawStars();
// The batches of points the last DrawStars drew the field in: the runs of one size in the
// catalogue's order, or 1 where a vertex program gives each point its own size (the same
// pixels, far fewer draws).
int32_t StarFieldBatches();
void DrawTrackerStars();
void DrawStarLabels();
void DrawStarLabel(int32_t index);
// A unit sphere scaled to the radius at the scene point, in one colour, unlit.
void DrawPlainSphere(double x, double y, double z, double radius, int32_t colour);
void DrawBodyGrid(BodyRecord &body);
void DrawFlatGrid(BodyRecord &body);
// In the spacecraft's frame (apex at the spacecraft, looking along +z).
void DrawSensorFrustum();

} // namespace tarvo
