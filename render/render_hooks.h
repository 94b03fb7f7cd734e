// Calls from the renderer up into the windows above it (Setup, Map, the main window's menus and
// panel layout, the Options window, the external globe viewer). The program fills them at
// start-up; an empty entry does nothing and gives the neutral answer (false, 0), so the renderer
// runs and tests without those windows.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct RenderHookTable {
    // Setup.SelectItem: selects exactly that row (from 0) of the Setup window's Targets list;
    // with select false the list's click handling does not run.
    std::function<void(int32_t row, bool select)> SelectItem;
    // Setup.SetSelection: sets the selected state of every Targets row.
    std::function<void(bool value)> SetSelection;
    // GoogleEarthLink: -1 moves the external globe viewer's camera to follow the simulation.
    std::function<void(int32_t command)> GoogleEarthLink;
    // Map.UpdatePos: with follow the Map window centres on the vehicle.
    std::function<void(double latitude, double longitude, bool follow, bool force)> MapUpdatePos;

    // Whether the main window's Panels menu item mnPanelsGE is checked.
    std::function<bool()> GoogleEarthChecked;
    // The Map window's MapMode (0 the local map, above 0 a tile map).
    std::function<int32_t()> MapMode;

    // The last fix of a tracking end (role 0 the tracked object, 1 the station): latitude,
    // longitude (radians), altitude (m); false when the end has no fix.
    std::function<bool(int32_t role, double &latitude, double &longitude, double &altitude)>
        TrackingFix;
    // Points of the loaded track (TrackCount) and the last point index of a tracking end.
    std::function<int32_t()> TrackCount;
    std::function<int32_t(int32_t role)> TrackLastIndex;

    // ArrangePanels: lays the visible panels out round the main window.
    std::function<void()> ArrangePanels;
    // The "Snap panels to border" option.
    std::function<bool()> SnapPanels;
    // The main window's AutoRedraw: on, its 2D drawing surface shows in place of the GL surface
    // (OpenGL off).
    std::function<void(bool on)> SetMainAutoRedraw;
    // Options.UpdateScreen(force): refreshes the Options window's Screen page.
    std::function<void(bool force)> UpdateOptionsScreen;
};

extern RenderHookTable RenderHooks;

} // namespace tarvo
