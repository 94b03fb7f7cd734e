// The 3D graph windows: each shows one table of the Graphs folder (Graph3DPlots[N]) as a surface
// in its own GL view (Graph3Ds[N]). Drags pan, turn and zoom the camera, keys step it, Backspace
// lets the surface turn by itself, and a right click opens the menu with the table list, the
// styles, colours, Z scale, view presets, sizes, and adding and deleting graphs.
#pragma once

#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/timer.h"

#include <cstdint>
#include <map>

class QLabel;

namespace tarvo {

class GlSurface;
struct PlotData;
struct ViewData;

class Graph3DWindow : public Form {
public:
    // n: the window's index in Graph3Ds and Graph3DPlots.
    Graph3DWindow(Form *owner, int32_t n);
    ~Graph3DWindow() override;

    int32_t N;
    GlSurface *Surface;
    Timer Sync{10, false}; // the automatic rotation

    // The records, null when the lists no longer hold index N.
    ViewData *Record() const;
    PlotData *Plot() const;

    void Form_Resize();
    void ShowGraph3DMenu();
    // The menu's lists and check marks, as ShowGraph3DMenu shows them.
    void SetMenuState();
    void KeyDownHandler(int &keyCode, int &shift);
    void SyncTick();
    // "Delete graph": asks, deletes the table's file and shows the next (or previous) table.
    void DeleteGraph();

    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int buttons, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();

    // Over an empty plot: what is missing and how to get it; hidden while a table is shown.
    QLabel *Hint;
    // The hint for the plot and the Graphs folder as they are now.
    void ShowHint();

    Menu mnMenu{"mnMenu"};
    MenuArray *mnFile, *mnGraphColor, *mnLineColor, *mnScaleZ, *mnSize;
    MenuItem *mnS1, *mnDefaultStyle, *mnBasicStyle, *mnAutoScale, *mnOrtho, *mnFullScreen;
    std::map<int32_t, MenuItem *> mnStyle;      // by style bit
    std::map<int32_t, MenuItem *> mnViewPreset; // by preset index 0 to 6

private:
    void BuildMenu();
    Timer hintCheck_{500, true}; // the propellant editor fills plot 0 behind the window's back
    int lastButton_ = 0;
    bool pointerHidden_ = false;
};

// The window of a Graph3D record: made with the main window as owner, hidden, bound to the
// record.
Graph3DWindow *MakeGraph3DWindow(ViewData &view);
Graph3DWindow *Graph3DWindowOf(const ViewData &view);

// The seven view presets: caption, yaw and pitch in degrees.
struct Graph3DPreset {
    const char *caption;
    double yaw, pitch;
};
extern const Graph3DPreset kGraph3DPresets[7];

} // namespace tarvo
