// The current stage's thrust curve lives beside the stage code, which knows ThrustPoint.
#include "engine/state.h"
#include "propulsion/engines.h"

namespace tarvo {

std::vector<ThrustPoint> StageCurvePoints;

} // namespace tarvo
