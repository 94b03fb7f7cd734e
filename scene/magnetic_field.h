// The "Magnetic field" tool in the globe view: the Earth's field from the magnetic model as
// traced lines and planes (compiled into the Earth's field list, rebuilt after it is dropped)
// and vectors at the spacecraft's distance (drawn every frame). Everything in the Earth's
// rotating frame; the field comes from MagneticElements (scene/instruments.h).
#pragma once

#include "computation/wmm_query.h"

#include <cstdint>
#include <vector>

namespace tarvo {

// Draws what the magnetic bits of GravityField ask for; needs a current context.
void DrawMagneticField();

// The start heights of lines and planes, km: 667, 1556, ..., 17977.
const std::vector<double> &MagneticStartHeights();
// The decimal year of every query: 2000 + (SimTime + LaunchTime) / 365.256366 / 86400.
double MagneticDecimalYear();
// One tracing step of 3° of arc along the field (direction +3 or -3) from the query's point:
// evaluates the field there, then moves latitude and longitude by the north and east shares
// and the height by the down share in kilometres per degree at the query's radius. A query
// without field ends (height -1).
void TraceStep(WMMQuery &q, double direction);
// The longitude step of the vectors at a latitude (degrees).
int32_t VectorLongitudeStep(double latitude);

} // namespace tarvo
