#include "scene/point_labels.h"

namespace tarvo {

void DrawPointLabel(const std::string &, double, double, double, int32_t, bool) {}

void DrawPointLabelFlat(const std::string &, double, double, double, int32_t, bool) {}

} // namespace tarvo
