// Panel docking round the main window, and the client-size setters every panel sizer ends in.
//
// The arrangement is a pure function of a snapshot of the geometry (DockGeometry): the main
// window, the screen and each panel's outer rectangle and visibility. It returns the moves and
// the side effects; ArrangePanels takes the snapshot from the real windows and applies it.
// Positions and outer sizes are in twips, client sizes and screen metrics in pixels.
//
// Beyond the docking rows, three rules keep the panels usable: a docked panel stays wholly
// inside the frame; a shown panel that would cover one placed before it (the panels in the
// order they were opened; those opened together Data, the toolbar, Setup, Stages and the Log
// first, then by row) goes to the spot next to the edges and panels where it covers the fewest,
// then the least, then the nearest; and a panel the user moved away from every edge and panel is
// undocked: it stays where it was left, and the others keep off it, until it is put against one
// again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class Form;

// The docked panels, in the order of the docking rows.
enum class DockPanel {
    Setup,
    Calc,
    Stages,
    Editor,
    Burn,
    Model2,
    Graph3D,
    Log,
    Data,
    ToolBar,
    Graph,
    View,
    Link,
    Map,
    Graph2,
    Axes,
    Onboard,
    Model,
    Preset,
    Options,
    Colors,
    Notepad,
    Browser,
    Search,
};
constexpr int DockPanelCount = 24;
// The window name of a docked panel ("Setup", "ToolBar" …).
const char *DockPanelName(DockPanel panel);

struct PanelRect {
    bool loaded = false; // a panel that is not loaded is never moved and counts as hidden
    bool visible = false;
    double left = 0, top = 0, width = 0, height = 0; // outer, twips
    int32_t opened = 0;    // when it was opened (higher: later); 0 for one opened at no known time
    bool undocked = false; // the user left it away from the edges: not moved
    bool moved = false;    // moved by something else than the docking since it last docked
};

struct DockGeometry {
    double twipsX = 15, twipsY = 15;
    // The screen metrics (pixels).
    int32_t screenWidth = 0;
    int32_t virtualLeft = 0, virtualTop = 0, virtualRight = 0, virtualBottom = 0;
    bool multiMonitor = false;
    // The main window: client origin on the screen and client size (pixels), outer rectangle
    // (twips) and state.
    int32_t clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
    double mainLeft = 0, mainTop = 0, mainWidth = 0, mainHeight = 0;
    bool mainVisible = true, mainMinimized = false, mainFullScreen = false;
    bool mainDialogFrame = true; // the main window has its frame
    bool optionsVisible = false;
    int32_t maxiCaption = 0; // numeric value of the toolbar's Maxi caption
    bool snapPanels = true;
    double asymmetricRender = 0;
    bool noteActive = false;
    bool debugMode = false;
    int32_t logoWidth = 0; // pixels
    std::array<PanelRect, DockPanelCount> panels{};

    PanelRect &operator[](DockPanel p) { return panels[static_cast<int>(p)]; }
    const PanelRect &operator[](DockPanel p) const { return panels[static_cast<int>(p)]; }
};

struct DockMove {
    DockPanel panel;
    double left, top; // twips
    bool operator==(const DockMove &) const = default;
};

struct DockResult {
    std::optional<bool> mainBorder; // set the Options window's "Main window border" box
    std::optional<int32_t> maxi;    // new caption digit of the toolbar's Maxi glyph
    bool hideNote = false, raiseNote = false;
    bool resizeView = false;                    // ResizeView(MainView)
    std::optional<std::array<int32_t, 2>> logo; // the logo's x and y (overlay pixels)
    bool redraw = false;                        // RedrawViews(-2)
    double L = 0, R = 0, T = 0, B = 0;          // the frame, twips (set when it was computed)
    std::vector<DockMove> moves; // in row order; every loaded panel of a row but the undocked
    std::array<bool, DockPanelCount> undocked{}; // each panel's undocked state after this call
};

// Negative after the main window was seen minimised; each call counts it up to 0 and returns.
extern int32_t ArrangeSkipCount;

// The arrangement for one call; skipCount is ArrangeSkipCount, updated.
DockResult ComputeArrangement(const DockGeometry &g, int32_t &skipCount);

// Reads the windows (the main form, the registry, the first View and 3D graph windows),
// computes the arrangement and applies it. Nothing before the main window exists.
void ArrangePanels();
// One ArrangePanels once the pending events are handled, however often it is asked for before:
// the panels the window manager frames together dock once, after they were drawn.
void ArrangePanelsSoon();
// Opens hidden panels together (window names, in the order they are shown by open): each is
// moved, while still hidden, to where the arrangement puts it once all are shown; no arrangement
// runs while open shows them, and one runs after. No panel is shown at one place and then moved.
void OpenPanelsTogether(const std::vector<std::string> &windows, const std::function<void()> &open);
// The moves of that first step alone.
void PlaceBeforeShowing(const std::vector<std::string> &windows);
// The snapshot ArrangePanels computes from (after refreshing the screen metrics).
DockGeometry ReadDockGeometry();
// The window of a docked panel, or nullptr when it is not loaded.
Form *DockedWindow(DockPanel panel);

// Where a window that is not docked goes (outer rectangle, twips): r when it covers no shown
// panel, else the spot in the docking frame that covers the fewest, then the least of them,
// then lies nearest to r.
PanelRect SpotOffPanels(const DockGeometry &g, PanelRect r);
// Moves the window there when it is first shown (made and not yet placed), unless the settings
// gave it a place other than its design's.
void KeepOffPanelsWhenFirstShown(Form &window);

// panel's left = anchor's right, bottoms aligned (twips, no gap).
void PlaceBeside(Form &panel, const Form &anchor);

// --- Client-size setters ---

// The new outer size of one dimension: with add, outer + value × twips; without add and
// value ≥ 0, outer + (value − client) × twips; value < 0 keeps outer.
double NewOuterExtent(double outer, int32_t client, int32_t value, bool add, double twips);
// Sets the client to w by h pixels (add: grows it by w and h). False, changing nothing, for a
// minimised or maximised window and when the outer size would not change.
bool ResizeClient(Form &form, int32_t w, int32_t h, bool add);
bool ResizeClientWidth(Form &form, int32_t w, bool add);
bool ResizeClientHeight(Form &form, int32_t h, bool add);
// The client width rescaled from fromCols to toCols text columns (back with mode false); the
// 3-pixel pad stays out of the scaling.
int32_t AspectClientWidth(int32_t clientWidth, bool mode, double fromCols, double toCols);
bool ResizeByAspect(Form &form, bool mode, double fromCols, double toCols);

} // namespace tarvo
