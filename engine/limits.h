// Launch limits and the per-element control settings, read from the launch setup texts.
#pragma once

#include <string>

namespace tarvo {

// The limit readings shared by the reset and ReadLimits. With report, each rejected value is
// reported through SetSetupError; either way it becomes 0.
void ReadLaunchLimits(bool report);

// Takes edited limits and control settings into a flight under way, without a reset and
// without messages: StoreSetupLimits, the limits, then every element's control fields from the
// row it was built from; the current element's copies are refreshed at once.
void ReadLimits();

} // namespace tarvo
