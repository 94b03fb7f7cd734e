// The modal dialog of a camera's controls, over the caller's window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/device_controls.h"

namespace tarvo::vidcap {

// Shows `controls` of `node` in a modal dialog over the window `parent` (an X11 window id of the
// program; 0 or an unknown one leaves the dialog without an owner) and returns when the user
// closes it. A change is sent to the device at once. False when the process has no Qt
// application to show it with.
bool ShowControlsDialog(uintptr_t parent, const std::string &caption, const std::string &node,
                        const std::vector<DeviceControl> &controls);

} // namespace tarvo::vidcap
