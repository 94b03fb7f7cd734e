// The main bodies as textured spheres, the Earth's texture as the flat map, and the named minor
// bodies as small textured spheres.
//
// Tile layout of a body's TextureTileGrid: textured (tile columns and rows above 0) column width
// W = 360 \ columns and row height H = 180 \ rows degrees; column i covers alpha = -longitude
// from -180 + i W to -180 + (i + 1) W (column 0 starts at longitude 180 degrees and columns run
// westward), row j latitudes from -90 + j H to -90 + (j + 1) H. Untextured: one piece more in
// each direction than the counts, drawn in the body's colour. Every strip ends at its tile's
// edge, also when the step does not divide the tile.
//
// The geometry is compiled into display lists on the first draw and kept in the record (the
// body's BodyList, a run of kBodyListCount lists, and FlatMapList); whoever changes an input
// deletes them. The sphere's lists hold blocks of latitude and longitude: while GL culls back
// faces, a block whose faces all turn away from the eye is not called (the picture is the same).
// Need a current GL context, the modelview in scene coordinates (flat coordinates for the flat
// map), GL_BLEND enabled on entry (left enabled) and the light set up by the frame.
#pragma once

#include "world/bodies.h"
#include "world/kepler.h"

#include <cstdint>

namespace tarvo {

struct MinorBodyTexture;

// One main body in the globe pass: nothing beyond 1000 equatorial radii (FrameDistance);
// tessellated by `step` degrees; lit by GL_LIGHT0 when lit, else unlit (the Sun) and, when its
// centre is 1e11 m or more in front of the eye, untextured in `colour`. A ring texture adds the
// ring in the equatorial plane from InnerRing to OuterRing.
void DrawBody(BodyRecord &body, int32_t step, int32_t colour, bool lit);
// The body's sphere lists, as DrawBody builds them at its first call with this step and colour;
// nothing when they are built. False when GL has no list names left.
bool BuildBodyLists(BodyRecord &body, int32_t step, int32_t colour);
// The body's sphere was last drawn by DrawBody into the depth buffer (depth test and writes on)
// under the current modelview and projection: the modelview being the body's frame, as after
// ApplyBodyFrame. Whoever draws the body's surface otherwise forgets it.
bool SphereInDepthHere(const BodyRecord &body);
void ForgetSphereInDepth(const BodyRecord &body);

// The body's texture on the plane z = 0 of the flat view: x the longitude (east positive), y
// the latitude, both in radians.
void DrawFlatMap(BodyRecord &body, int32_t step, int32_t colour);

// A named minor body at its orbital position now (SimTime + LaunchTime), turned about the
// scene's z axis once per orbital period: only when its catalogue entry is flagged textured and
// the camera is within 1000 of its radii. Textured with PlanetTextures on, else in `colour`.
// The sphere (radius included) is compiled into the texture record's list.
void DrawMinorBody(MinorBodyTexture &texture, const SmallBodyRecord &smallBody, int32_t colour);
// Its spin angle at t seconds since J2000 (radians, whole turns removed): one turn per period.
double MinorBodySpin(const SmallBodyRecord &smallBody, double t);

} // namespace tarvo
