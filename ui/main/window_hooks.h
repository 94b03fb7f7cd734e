// The window hooks: event filters that turn what the windows do not handle themselves (the
// wheel, a window move, a display change, a context-menu request, a scroll request, the largest
// size, activation by a click) into small key codes posted to a window, whose key handler then
// does the work.
//
// Wheel: one code per 120 units of angle delta accumulated on the hooked window, 1 forward, 2
// back; a zero delta posts nothing. Main, Setup, Stages, Data and ToolBar post to the main
// window; View, Graph, Graph2, Model, Model2, Graph3D and the colour list to their own window;
// the map's Pic and Pos to the map's "Pic".
//
// Each window's load installs its hook and its unload removes it; in debug mode neither does
// anything. A second install on the same window is ignored, and removal puts back what the
// install changed.
#pragma once

#include <cstdint>

class QWidget;

namespace tarvo {

enum class HookKind {
    Main,      // Main: a move or a display change runs ArrangePanels at once
    Setup,     // Setup and Stages: a move of Setup moves Stages under it while snapping
    SetupMenu, // Setup's Targets list: a context-menu request gives focus and key-up 1
    Editor,    // the propellant editor's Fuel box: as SetupMenu; the pointer entering, key-up 2
    Search,    // the Search window's List: as SetupMenu
    Data,
    Log,     // the Log window's Txt: the right release and the edit menu become key-down 1
    View,    // every View window: may be sized up to 32000 x 32000
    ToolBar,
    Graph,
    Graph2,
    Map,     // the map's Pic
    MapInfo, // the map's Pos
    Notepad, // the Notepad's Txt: as Log
    Model,   // Model, Model2 and every Graph3D window
    Colors,  // the colour selector's List: scroll actions become ColorsBarY and key 270 + request
    Tip,     // the tooltip window never takes the focus
};

// Installs (on) or removes the hook of the kind on the window.
void HookX(HookKind kind, QWidget *window, bool on);

inline void HookMain(QWidget *w, bool on) { HookX(HookKind::Main, w, on); }
inline void HookSetup(QWidget *w, bool on) { HookX(HookKind::Setup, w, on); }
inline void HookSetupMenu(QWidget *w, bool on) { HookX(HookKind::SetupMenu, w, on); }
inline void HookEditor(QWidget *w, bool on) { HookX(HookKind::Editor, w, on); }
inline void HookSearch(QWidget *w, bool on) { HookX(HookKind::Search, w, on); }
inline void HookData(QWidget *w, bool on) { HookX(HookKind::Data, w, on); }
inline void HookLog(QWidget *w, bool on) { HookX(HookKind::Log, w, on); }
inline void HookView(QWidget *w, bool on) { HookX(HookKind::View, w, on); }
inline void HookToolBar(QWidget *w, bool on) { HookX(HookKind::ToolBar, w, on); }
inline void HookGraph(QWidget *w, bool on) { HookX(HookKind::Graph, w, on); }
inline void HookGraph2(QWidget *w, bool on) { HookX(HookKind::Graph2, w, on); }
inline void HookMap(QWidget *w, bool on) { HookX(HookKind::Map, w, on); }
inline void HookMapInfo(QWidget *w, bool on) { HookX(HookKind::MapInfo, w, on); }
inline void HookNotepad(QWidget *w, bool on) { HookX(HookKind::Notepad, w, on); }
inline void HookModel(QWidget *w, bool on) { HookX(HookKind::Model, w, on); }
inline void HookColors(QWidget *w, bool on) { HookX(HookKind::Colors, w, on); }
inline void HookTip(QWidget *w, bool on) { HookX(HookKind::Tip, w, on); }

// The colour selector's BarY: the thumb position of the last scroll request (0 for requests
// other than the thumb's), set before the key code is delivered.
extern int16_t ColorsBarY;

// Scroll request codes of the colour list (the key code delivered is 270 + request).
enum ScrollRequests : int {
    ScrollLineUp = 0,
    ScrollLineDown = 1,
    ScrollPageUp = 2,
    ScrollPageDown = 3,
    ScrollThumbPosition = 4,
    ScrollThumbTrack = 5,
    ScrollTop = 6,
    ScrollBottom = 7,
};

} // namespace tarvo
