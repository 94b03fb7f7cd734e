// The built-in missions (LEO, GEO, Moon), the demo scenes and the viewer modes: named display
// configurations that set the 3D views' option words, the path and snapshot intervals and the
// gravity model.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// One viewer mode. The option words become (word AND ...And) OR ...Or; SatelliteControl is 1 on,
// 0 off, -1 unchanged. "Deep space" keeps part of the labels word (see SetViewerMode).
struct ViewerModeRow {
    const char *Name;
    int32_t ToolsAnd, ToolsOr;
    int32_t ExtAnd, ExtOr;
    int32_t Labels;
    int32_t MainPlane, PathPointsTime, SnapPointsTime;
    uint8_t Gravity;
    int8_t SatelliteControl;
};
constexpr size_t kViewerModeCount = 4;
extern const ViewerModeRow ViewerModes[kViewerModeCount];
// The row any other text (such as "Default" or "") applies: the defaults of these settings.
extern const ViewerModeRow DefaultViewerMode;

// Fills the panels with a built-in mission ("LEO", "GEO", anything else the Moon mission),
// chooses its viewer mode when the Options window says "Auto", puts the terrain back to
// spherical, and posts run command 5 so that the reset runs after this handler has returned.
void LoadDemoMission(const std::string &kind);

// 1 "Asteroids evolution", 2 "Jupiter moons fly-by" (both nothing while a run is going on),
// 0 "Default settings".
void RunDemo(int32_t n);

// "Auto" and "None" change nothing; the four mode names apply their rows, any other text the
// defaults. With apply the Options window is refreshed and, while stopped, the environment, the
// views and the Data panel.
void SetViewerMode(const std::string &mode, bool apply);

// The mode of a preset name's first word: "SOF ", "LEO ", "Moon ", "DS " (case and blank as
// written). An empty name is replaced by the Setup preset text (and handed back). With no known
// prefix, force applies the defaults, else nothing happens.
void SetMissionTypeFromPreset(std::string &name, bool apply, bool force);
// The mode a preset name selects; "" when none.
std::string MissionTypeOfPreset(const std::string &name);

} // namespace tarvo
