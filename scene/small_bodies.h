// The catalogues of asteroids, comets and moons of the planets in the globe view: each object
// in detail (marker, optional orbit, proximity line and label), or, for a large family drawn
// without labels and orbits, one point per object. The frame sets DrawnObject's kind before a
// family; the list drawers set its index per object. Need a current GL context.
#pragma once

#include "world/kepler.h"

#include <cstdint>

namespace tarvo {

// Whether the elements describe a closed orbit (e < 1, a > 0, mean motion > 0); an open one has
// no orbit line.
bool HasClosedOrbit(const SmallBodyRecord &body);

// time: seconds since J2000. An object whose position cannot be computed draws nothing.
void DrawSmallBody(const SmallBodyRecord &body, double time, bool labels, bool orbit,
                   bool selected);
// Point mode above 100 asteroids, 50 comets or 100 moons (counted on the whole list) unless
// labels or orbits are asked for. Asteroids pass the AsteroidGroup filter; the selected object
// of the family is left to the frame in detail mode, and is one of the points in point mode.
// Point mode places the bodies about the Sun where KeplerPositionAtTime does (within 1e-12 rad of
// eccentric anomaly) but solves Kepler's equation with its own series of sines and cosines up to
// e = 0.8: it places up to 100,000 bodies a frame, and the series saves a sine and a cosine per
// Newton pass.
void DrawAsteroids(bool labels, bool orbits);
void DrawComets(bool labels, bool orbits);
void DrawMoons(bool labels, bool orbits);

} // namespace tarvo
