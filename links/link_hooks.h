// Calls from the links and track files up into the windows above them. Start-up fills the table
// once; an empty entry does nothing and gives the neutral answer ("", false), so the readers and
// writers run headless in tests.
#pragma once

#include <functional>
#include <string>

namespace tarvo {

struct LinkHookTable {
    // The program title ("Tarvo2.0"), which names the simulation's KML document.
    std::function<std::string()> AppTitle;
    // Erases the point lists and fixes of both tracking ends; empty until the tracking link
    // fills it.
    std::function<void()> ClearTracking;
    // Opens a file of the program's own in the desktop's program for its kind (the globe
    // viewer for a KML file). False when nothing could open it.
    std::function<bool(const std::string &path)> OpenDocument;
};

extern LinkHookTable LinkHooks;

} // namespace tarvo
