// Calls from the renderer up into the windows above it (Setup, Map, the main window's menus and
// panel layout, the Options window, the external globe viewer). The program fills them at
// start-up; an empty entry does nothing and gives the neutral answer (false, 0), so the renderer
// runs and tests without those windows.
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

    // ---- Services of the option setters and the camera operations.
    // Options pages: Tools and Simulation (the Screen page is UpdateOptionsScreen).
    std::function<void()> UpdateOptionsTools, UpdateOptionsSimulation;
    // Data panel: refresh its rows, repaint its picture, fit it to the rows shown (mode 2).
    std::function<void()> RefreshDataPanel, RepaintDataPanel, ResizeDataPanel;
    // Repaints the Graph panel (airspaces changed) and the main window (OpenGL off).
    std::function<void()> RepaintGraphPanel, RepaintMainWindow;
    // The question box with OK and Cancel, the question icon and the program title; true for OK.
    std::function<bool(const std::string &question)> AskDownload;
    // Catalogue loaders; each leaves what it found in its catalogue's count.
    std::function<bool()> LoadTerrain;
    std::function<void()> FreeTerrain;
    std::function<void()> LoadSatellites, DownloadSatellites;
    std::function<void()> LoadAsteroids, DownloadAsteroids; // asteroids and comets
    std::function<void()> LoadWeatherGrid, DownloadWeatherGrid;
    std::function<void()> LoadAirspaces, FreeAirspaces;
    std::function<void()> DropAirspaceLists; // globe and flat
    std::function<void()> ReloadBoundaries;  // country boundaries freed and loaded again
    // Body textures unloaded and loaded again; the scene display lists dropped.
    std::function<void()> ReloadBodyTextures, ResetSceneLists;
    // As OpenGL starts, once the body textures are loaded: the bodies' display lists that the
    // first frame would build are built then.
    std::function<void()> BuildBodyLists;
    // The simulation reset with its nine redo flags (-1 do, 0 skip).
    std::function<void(const std::array<int16_t, 9> &flags)> ResetSimulation;
    // Lays the panels out again (the main view is resized with them).
    std::function<void()> LayoutPanels;

    // ---- The selection's windows.
    // Whether the Browser window is shown; activating it while shown hides it.
    std::function<bool()> BrowserVisible;
    std::function<void()> ActivateBrowser;
    // Browser.Explore: shows the address as an information page (infoBox true).
    std::function<void(const std::string &address, bool infoBox)> BrowserExplore;
    // Activates the Search window; refreshes its list after a catalogue changed.
    std::function<void()> ActivateSearch, RefreshSearchList;
    // Disables and enables the main window's 2000 ms Cursor timer (starts it afresh).
    std::function<void()> RestartCursorTimer;
    // The shown ToolBar window's right and bottom edges in main-view pixels; false when hidden.
    std::function<bool(int32_t &right, int32_t &bottom)> SnappedToolbar;
};

extern RenderHookTable RenderHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const RenderHookTable &t);

// The points of the loaded track (0 none) and its replay position (0 no replay), as the track
// code reports them.
int32_t LoadedTrackCount();
int32_t LoadedTrackIndex();

} // namespace tarvo
