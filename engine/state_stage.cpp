// The current stage's thrust curve lives beside the stage code, which knows ThrustPoint.
#include "propulsion/engines.h"
#include "state/simulation.h"

namespace tarvo {

std::vector<ThrustPoint> StageCurvePoints;

} // namespace tarvo
