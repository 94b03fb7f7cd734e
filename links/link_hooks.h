// Calls from the links and track files up into the windows above them. Start-up fills the table
// once; an empty entry gives the neutral answer (""), so the readers and writers run headless in
// tests.
#pragma once

#include <functional>
#include <string>

namespace tarvo {

struct LinkHookTable {
    // The program title ("Tarvo2.0"), which names the simulation's KML document.
    std::function<std::string()> AppTitle;
};

extern LinkHookTable LinkHooks;

} // namespace tarvo
