#pragma once
// The shown windows of one process, listed on a connection of the caller's own.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::test {

struct ShownWindow {
    unsigned long id = 0;
    std::string title; // _NET_WM_NAME, else WM_NAME
};

// The viewable windows whose _NET_WM_PID is pid. A window destroyed while the tree is walked is
// stepped over (xdotool's search ends at the first such X error and then lists nothing, which a
// program that opens and closes windows at start-up makes likely).
std::vector<ShownWindow> ShownWindowsOf(int64_t pid);

} // namespace tarvo::test
