// The adjustable controls of a V4L2 camera (brightness, contrast, …), read and set through
// libv4l2 on the camera's device node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::vidcap {

struct DeviceControl {
    enum class Kind { Integer, Boolean, Menu, Button };
    uint32_t id = 0;
    std::string name;
    Kind kind = Kind::Integer;
    int32_t minimum = 0, maximum = 0, step = 1, defaultValue = 0, value = 0;
    std::vector<std::pair<int32_t, std::string>> items; // menu entries: value, caption
};

// The controls the node offers that can be changed now (neither disabled nor read-only), in the
// driver's order; empty when the node cannot be opened.
std::vector<DeviceControl> ReadDeviceControls(const std::string &node);

// Sets one control; false when the driver refuses.
bool SetDeviceControl(const std::string &node, uint32_t id, int32_t value);

} // namespace tarvo::vidcap
