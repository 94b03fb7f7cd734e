// Calls from the main window up into the windows and subsystems above it or not built yet (the
// renderer's camera operations, the engine's run procedure, the sync mode, the menus, the panel
// layout, video, links). Start-up fills the table once (app/bind.cpp); an empty entry does
// nothing and gives the neutral answer (false, 0, ""), so the key map runs with recorders in
// tests. Window operations of the loaded panels go through the window registry (windows.h).
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tarvo {

struct ViewData;
class Menu;

struct MainServiceTable {
    // ---- Engine.
    std::function<void(int32_t command)> Run;
    std::function<void(const std::array<int16_t, 9> &flags)> ResetSimulation;
    std::function<void(bool fine)> IncreaseTimeScale, DecreaseTimeScale;
    std::function<void(int32_t n, bool relative, bool storeFirst)> GotoSnapshot;
    std::function<void(bool play)> StepSnapshot;
    std::function<void()> ClearStatistics;
    std::function<void()> RefreshDataPanel;
    std::function<void()> RefreshGraphPanel; // the Graph window after a snapshot jump

    // ---- Camera and renderer.
    std::function<void(ViewData &view, bool fine, bool refresh)> ZoomIn, ZoomOut;
    std::function<void(ViewData &view, double dx, double dy, double dz, bool refresh,
                       bool relative)>
        PanView;
    std::function<void(ViewData &view, double dyaw, double dpitch, double droll, bool relative)>
        RotateView;
    std::function<void(ViewData &view, double degrees, bool refresh, bool relative)> SetFieldOfView;
    std::function<void(int32_t amount, bool relative, bool force, bool reset)> ScrollReport;
    std::function<int32_t()> ReportLastPage; // upper bound of the report's page list
    std::function<void(ViewData &view, int32_t mode)> SetFollow, SetRelativeTo;
    std::function<void(ViewData &view)> ToggleFlat, ToggleOrtho;
    std::function<void()> ToggleOpenGL;
    std::function<void(ViewData &view, bool arrange, bool onboard)> ToggleView;
    std::function<void(bool arrange, int32_t source)> AddView, AddGraph3D;
    std::function<void(int32_t bits, int32_t mode)> SetTools, SetToolsExt, SetToolLabels;
    std::function<bool()> FontTextures;
    std::function<void(bool on)> SetFontTextures;
    std::function<void(bool redraw, bool status)> ReloadFonts;
    std::function<void(bool toggle)> ShowObjectPage;
    std::function<void(double value, bool add)> StepAsymmetry;
    std::function<void(int32_t mode)> SetShowLogo;
    std::function<void(int32_t first)> RedrawViews;
    std::function<void()> ResizeViews;

    // ---- Sync mode and auto-pan.
    std::function<void(int32_t command)> SyncCommand;
    std::function<void(bool on)> SetAutoPan;

    // ---- The main window: a run command posted to it, and its close request.
    std::function<void(int32_t code)> PostRunCommand;
    std::function<void()> CloseMain;

    // ---- Menus, panels, windows.
    std::function<void()> ShowMainMenu, ShowSwitchMenu;
    // The main window's popup menu at a control's anchor (nullptr: at the pointer).
    std::function<void(QWidget *control, int32_t right, int32_t below)> ShowMainMenuAt;
    std::function<void()> ToggleViewerFullScreen;
    std::function<void()> ArrangePanels, LayoutPanels;
    std::function<void(QWidget *window, bool on)> HookMain;
    std::function<bool()> TipVisible;
    std::function<void(const std::string &text)> TipUpdate;
    std::function<void(int32_t mode)> BrowserActivateBar;
    std::function<void(int32_t style, bool apply)> SetPanelsStyle;
    // Burn.Update(mode, cursor, relative, force); Map.Update and Map.InfoSize (the map window
    // redrawn, its info bar fitted to the coordinate format and font).
    std::function<void(int32_t mode, int32_t cursor, bool relative, bool force)> BurnUpdate;
    std::function<void()> MapUpdate, MapInfoSize;

    // ---- Video, links, mission.
    std::function<void(int32_t mode, const std::string &file)> VideoRecord;
    std::function<void()> SaveScreenshot;
    std::function<void(int32_t index, bool relative)> SelectSavedPath;
    std::function<void(int32_t mode)> GoogleEarthLink;
    std::function<void()> PredictBalloonFlight;
    // The propellant editor selects the propellant of exactly that name, when listed.
    std::function<void(const std::string &name)> EditorSelectFuel;

    // ---- Mouse on the 3D windows, timers.
    std::function<void(ViewData &view, double amount, bool refresh, bool relative)> ZoomView;
    std::function<void(ViewData &view)> ResetViewAngles;
    std::function<void(double x, double y, ViewData &view, int32_t shift)> PickObject;
    std::function<void(ViewData &view, double dx, double dy)> ShowPointerPosition;
    // Where the information box last drew its "Info" and "List" icons: left, top, width, height
    // in pixels of the main view.
    std::function<std::array<int32_t, 4>()> InfoIconRect, ListIconRect;
    std::function<void()> PollTrackingEnds, PollLink;
    std::function<void()> HideSelectionCursor; // clears the flag that keeps it visible
    std::function<void(ViewData &view, int32_t mode)> SetLookAt;
    std::function<void(ViewData &view)> DrawAuxView; // the Model and Model2 windows
    // The model windows' cameras (degrees; amount as ZoomView; turn: pan along the yaw).
    std::function<void(ViewData &view, double dyaw, double dpitch, double droll, bool relative)>
        RotateModelView;
    std::function<void(ViewData &view, double amount, bool refresh, bool relative)> ZoomModelView;
    std::function<void(ViewData &view, double dx, double dy, double dz, bool relative, bool turn)>
        PanModelView;
    std::function<void(ViewData &view)> PresetView;

    // ---- Toolbar actions and the main window's submenus.
    std::function<void()> TipHide;
    std::function<void(bool manual, bool named, bool redraw)> TakeSnapshot;
    std::function<void(bool fine)> IncreaseTimeStep, DecreaseTimeStep;
    std::function<void(int32_t mode, bool refresh)> SetCaptureMode;
    std::function<void(bool redraw)> AddSavedPath, DeleteSavedPath;
    // Runs the named builder of the main popup menu ("SetFollowMenu" ... "SetPanelsMenu",
    // "SetLinksMenu") and gives the submenu it filled; nullptr when there is none.
    std::function<Menu *(const std::string &builder)> BuildSubmenu;

    // ---- The main popup menu's commands of other areas.
    std::function<void(ViewData &view)> ResizeView;
    std::function<void(ViewData &view, int32_t code)> SetTargetPlanet;
    std::function<void(const std::string &url, bool newWindow)> BrowserExplore;
    // The web browser's current address; false while it has no browser control.
    std::function<bool(std::string &url)> BrowserLocation;
    std::function<void(const std::string &name, bool ask)> LoadPath, ImportTrack;
    std::function<void(const std::string &name)> SavePath;
    std::function<std::string()> LoadedPathName; // the last path file loaded, "" for none
    std::function<void(bool ask)> ClearSavedPaths, ClearKmlPaths, ClearTrackingPaths,
        ClearAllPaths, DownloadAtmosphere, DownloadSatellites;
    std::function<void()> ImagesToVideo, DownloadBalloonTrajectory, DownloadAsteroidsAndComets;
    std::function<void(bool ask, bool redraw)> UpdateAirspacesFromKml;
    std::function<void(int16_t reset)> LoadPlanets;
    std::function<void()> LoadInfo, UpdateMaterials;
    std::function<void(bool redraw, bool dropTextures)> LoadModels;
};

extern MainServiceTable MainServices;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const MainServiceTable &t);

// Calls an entry when it is bound.
template <class F, class... A> void CallService(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace tarvo
