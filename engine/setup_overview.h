// The setup overview: a plain-text description of the mission just reset (launch values, limits,
// models, vehicle totals and every element), shown in the Log panel.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The overview of the current state as the reset leaves it: the long form (one block per
// element) while LogExtended (state/settings.h) is not 0, else the short table.
std::string BuildSetupOverview();

} // namespace tarvo
