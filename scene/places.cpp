#include "scene/places.h"

namespace tarvo {

void DrawPoleLabels(const BodyRecord &) {}

} // namespace tarvo
