// Gravity of the main bodies for the field displays: the drawing's own evaluation from the body
// records as they stand (the engine's force model is separate), and the "Gravity field" tool in
// the globe view: a log-coloured zone, a sunk grid and vectors in the main plane around the
// camera's centre, and the 50/10/1 % disks around the bodies. Immediate mode every frame.
#pragma once

#include "startup/colour_values.h"

#include <cstdint>

namespace tarvo {

struct BodyRecord;

// The sum over the bodies GravityMode includes (1 the Earth, 2 and the Moon, 3 and the Sun,
// 4 and the planets Mercury to Pluto), each a point mass outside its equatorial radius and a
// uniform sphere inside it, at the scene point (x, y, z) in metres. (ax, ay, az) points from the
// bodies towards the point (the acceleration reversed); g is its length in m/s².
void GravityAt(double x, double y, double z, double &ax, double &ay, double &az, double &g);

// The field displays chosen by the gravity bits of GravityField, sampled on a disc of half-size
// e (m) around the scene point (cx, cy, cz) in the main plane of the frame. Needs a current
// context; leaves the current colour changed.
void DrawGravityField(double e, double cx, double cy, double cz);
// Three disks around the body where its gravity falls to 50 %, 10 % and 1 % of the surface
// value; reach = GM / surface gravity (m²). facing: towards the camera, else in the main plane.
void DrawGravityDisks(const BodyRecord &body, double surfaceRadius, double reach, bool facing);

// Columns each side of the centre in row i of a disc of n rows each side:
// floor(sqrt((n + 0.5)² - i²)).
int32_t DiscColumns(int32_t i, int32_t n);
// The zone colour of a gravity (already times GravityScale) on the log scale of the four zone
// colours at 0.01, 0.1, 1 and 10 m/s².
ColorQuad ZoneColour(double scaledGravity);
// The factor L of a vector drawn from P to P + L·a (|a| = g): GravityScale·k·e while
// g·GravityScale is at most 0.02, else 0.02·k·e / g; so the drawn length grows with g up to
// the cap 0.02·k·e.
double GravityVectorFactor(double g, double k, double e);
// Surface gravity (m/s²) of a body code, from the drawer's own table; 0 for none.
double SurfaceGravity(int32_t code);

// The hover stage's braking height as the views show it (m, >= 0): the setup's height, or, with
// the "Auto" braking text, the distance to a stop at full thrust that the descent keeps
// negative in BrakeValue. 0 for a value that is not finite.
double AbsoluteBrakingDistance();

} // namespace tarvo
