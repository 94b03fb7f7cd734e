/*
 * Hosts the graph panel: a picture box filling the window, its context menu, and the mouse and key
 * input that changes what is drawn. The drawing itself is done elsewhere; the handlers here change
 * shared settings such as GraphLines, GraphScale and the offsets, or pass a position on, and then
 * call UpdateGraphPanel. The painter reaches the picture through the GraphCanvas callback, which
 * gives nothing while the window is hidden. Free functions find the window through Graph(), which
 * is null when there is none.
 */
#include "ui/graph/graph_window.h"

#include "panels/graph_export.h"
#include "panels/graph_painter.h"
#include "panels/graph_view.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/paths.h"
#include "state/settings.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"
#include "ui/panels/data_window.h"
#include "ui/panels/picture_canvas.h"

#include <QAction>
#include <QCursor>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

QPointer<GraphWindow> graphWindow;

constexpr int kContextMenuKey = 93, kKeyC = 67, kKeyInsert = 45;
constexpr int kUp = 38, kDown = 40, kPadPlus = 107, kPadMinus = 109, kPadTimes = 106;
constexpr int kCtrl = 2;

// The panel's own keys before the panels' rule: the view keys, the scale keys, the menu key
// and the copy keys; H, V, X and Z reach the main map with Ctrl or Alt like the other letters
// (the panel has no field that would edit with them).
const PanelKeyRule &GraphKeys() {
    // Built once, at the first key. C has a row of its own ahead of the general letter row,
    // because KeyDownHandler copies the data on Ctrl+C and must get that key itself.
    static const PanelKeyRule rule = [] {
        PanelKeyRule own;
        for (int key : {1, 2, 37, 39, 33, 34, 36, 35, kUp, kDown, kPadPlus, kPadMinus, kPadTimes,
                        kContextMenuKey, kKeyInsert})
            own.push_back({KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, key});
        own.push_back({KeyClass::EditLetter, AnyShift, TestMode::Any, KeyPass::Own, kKeyC});
        own.push_back({KeyClass::EditLetter, CtrlOrAlt, TestMode::Any, KeyPass::Forward});
        return WithRows(own, PanelKeys());
    }();
    return rule;
}

void ArrangeWhenSnapping() {
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

void HideTip() {
    if (MainServices.TipVisible && MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
}

void Separator(Menu &menu) { menu.AddItem("-").Action()->setText(QString()); }

void ToggleLine(int32_t bit) {
    // Flips one line's bit and leaves the menu alone; the check marks are read from GraphLines
    // when the menu next opens.
    GraphLines ^= bit;
    RepaintGraphPanel();
}

// Up multiplies, down divides by ten (a division keeps 1 / 10 exactly 0.1); the painter clamps.
void Scale(bool up) {
    GraphScale = up ? GraphScale * 10 : GraphScale / 10;
    RepaintGraphPanel();
}

// The picture on the screen at once, after the keys and moves that change it.
void ShowNow() {
    if (GraphWindow *w = Graph())
        w->Pic->repaint();
}

} // namespace

GraphWindow *Graph() { return graphWindow.data(); }

void RepaintGraphPanel() { UpdateGraphPanel(0, 1); }

void CopyGraphData() {
    ClipboardClear();
    ClipboardSetText(GraphDataText());
}

GraphWindow::GraphWindow(Form *owner) : PanelForm(owner) {
    // Set first, since the canvas callback and ShowNow look the window up through Graph() and not
    // through a captured pointer.
    graphWindow = this;
    SetCaption("Graph");
    setObjectName("Graph");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);

    Pic = new PictureBox(Client());
    Pic->setObjectName("Pic");
    Pic->SetScaleMode(ScalePixels);
    Pic->SetFont(f);
    // Moves must arrive without a button held: they feed the tooltips and keep MouseX current, so
    // that a drag's first step starts from where the pointer really was.
    Pic->setMouseTracking(true);
    canvas_ = std::make_unique<PictureCanvas>(*Pic);
    GraphCanvas = [] {
        GraphWindow *w = Graph();
        return w && w->isVisible() ? static_cast<PanelCanvas *>(w->canvas_.get()) : nullptr;
    };
    BuildMenu();

    Pic->mouse.MouseDown = [](int button, int, double x, double y) {
        HideTip();
        if (button == LeftButton) {
            UpdateGraphPanel(0, -3, x, y);
            ShowNow();
        }
    };
    Pic->mouse.DblClick = [] {
        // A double click brings no position, so the one saved by the last MouseMove is used.
        UpdateGraphPanel(0, -4, MouseX, MouseY);
        ShowNow();
    };
    Pic->mouse.MouseMove = [this](int button, int shift, double x, double y) {
        MouseMove(button, shift, x, y);
    };
    Pic->mouse.MouseUp = [this](int button, int, double, double) {
        if (button == RightButton)
            ShowGraphMenu();
    };

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) { PanelKeyUp(k, s); };
    Resize = [this] { FormResize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    if (!DebugMode) {
        HookGraph(this, true);
        // Remembers that the hook is in place, so that Closing or the destructor, whichever comes
        // first, removes it exactly once.
        hooked_ = true;
    }
    // Comes after the handlers are assigned, so that Resize is ready for the size change. A sizer
    // result without a height makes the client square: width 300 gives 300 x 300.
    if (const auto c = SizerClient(Sizer::Graph, MeasuresOf(*this)))
        ResizeClient(*this, c->width, c->height.value_or(c->width), false);
}

GraphWindow::~GraphWindow() {
    // Cleared before canvas_ is destroyed with the members, so the painter can no longer ask for
    // it.
    GraphCanvas = nullptr;
    if (hooked_)
        HookGraph(this, false);
}

void GraphWindow::BuildMenu() {
    mnMenu = std::make_unique<Menu>("mnMenu", this);
    // A factory for menu actions: the returned lambda holds its own copy of bit, so it stays valid
    // after BuildMenu has returned.
    auto toggle = [](int32_t bit) { return [bit] { ToggleLine(bit); }; };
    Menu &sim = mnMenu->AddSubmenu("Simulation");
    // The pointers to the items are kept while more items are added and are used later by
    // SetMenuChecks, so the menu must neither move nor drop its items.
    mnViewThrust = &sim.AddItem("Thrust", toggle(GraphLine::Thrust));
    mnViewAccel = &sim.AddItem("Acceleration", toggle(GraphLine::Acceleration));
    mnViewDrag = &sim.AddItem("Air drag", toggle(GraphLine::Drag));
    mnViewTemp = &sim.AddItem("Temperature", toggle(GraphLine::Temperature));
    mnViewLinks = &sim.AddItem("Radio links", toggle(GraphLine::Links));
    Menu &balloon = mnMenu->AddSubmenu("Balloon");
    mnViewAltitude = &balloon.AddItem("Altitude", toggle(GraphLine::Altitude));
    mnViewHSpeed = &balloon.AddItem("Horizontal speed", toggle(GraphLine::HorizontalSpeed));
    mnViewATemp = &balloon.AddItem("Temperature", toggle(GraphLine::AirTemperature));
    mnViewHumidity = &balloon.AddItem("Relative humidity", toggle(GraphLine::Humidity));
    mnTimeScale = &mnMenu->AddItem("Time scale", toggle(GraphLine::TimeGrid));
    mnTimeLabels = &mnMenu->AddItem("Time labels", toggle(GraphLine::TimeLabels));
    mnDataScale = &mnMenu->AddItem("Data scale", toggle(GraphLine::DataGrid));
    mnDataLabels = &mnMenu->AddItem("Data labels", toggle(GraphLine::DataLabels));
    Separator(*mnMenu);
    mnScaleUp = &mnMenu->AddItem("Scale up", [] { Scale(true); });
    mnScaleDown = &mnMenu->AddItem("Scale down", [] { Scale(false); });
    Separator(*mnMenu);
    mnCopyImage = &mnMenu->AddItem("Copy image", [this] { CopyImage(*Pic); });
    mnCopyData = &mnMenu->AddItem("Copy data", CopyGraphData);
    mnSaveData = &mnMenu->AddItem("Save data \xE2\x80\xA6", SaveGraphData);
    Separator(*mnMenu);
    // Goes through the same toggle that shows the panel; it hides because the menu is opened from
    // the visible picture.
    mnHide = &mnMenu->AddItem("Hide", [this] { Activate({}); });
}

void GraphWindow::Activate(const ActivateArgs &) {
    if (TogglePanel())
        RepaintGraphPanel();
}

void GraphWindow::Closing(bool &cancel, int mode) {
    // A close that only hides the panel keeps the hook, as the window lives on.
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookGraph(this, false);
        hooked_ = false;
    }
}

void GraphWindow::FormResize() {
    const QWidget *client = Client();
    Pic->setGeometry(0, 0, client->width(), client->height());
    // A hidden panel has no canvas to paint on, so only the picture's size is kept up; the panels
    // are arranged in either case.
    if (isVisible())
        RepaintGraphPanel();
    ArrangeWhenSnapping();
}

void GraphWindow::SetMenuChecks() {
    const std::pair<MenuItem *, int32_t> items[] = {
        {mnViewThrust, GraphLine::Thrust},
        {mnViewAccel, GraphLine::Acceleration},
        {mnViewDrag, GraphLine::Drag},
        {mnViewTemp, GraphLine::Temperature},
        {mnViewLinks, GraphLine::Links},
        {mnViewAltitude, GraphLine::Altitude},
        {mnViewHSpeed, GraphLine::HorizontalSpeed},
        {mnViewATemp, GraphLine::AirTemperature},
        {mnViewHumidity, GraphLine::Humidity},
        {mnTimeScale, GraphLine::TimeGrid},
        {mnTimeLabels, GraphLine::TimeLabels},
        {mnDataScale, GraphLine::DataGrid},
        {mnDataLabels, GraphLine::DataLabels},
    };
    // Recomputed for each popup, so changes made to GraphLines by other means show as well.
    for (const auto &[item, bit] : items)
        item->SetChecked((GraphLines & bit) != 0);
}

void GraphWindow::ShowGraphMenu() {
    SetMenuChecks();
    PopupMenu(*mnMenu, QCursor::pos());
}

void GraphWindow::GraphTooltip(double x, double y) {
    std::string text;
    // Only the left strip, up to 0.9 of widthTabs, has row tips. Further right the text stays
    // empty, and passing that on takes a shown tip away.
    if (x < 0.9 * MeasuresOf(*Pic).widthTabs) {
        // The row is the number of whole line heights above the pointer: y = 30 with a height of
        // 13 gives row 2. A height of 0 would divide by zero and is left out.
        const double h = Pic->TextHeight("");
        if (h > 0)
            text = GraphRowTip(int32_t(std::floor(y / h)), GraphTrackData());
    }
    CallService(MainServices.TipUpdate, text);
}

void GraphWindow::MouseMove(int button, int shift, double x, double y) {
    if (button == 0) {
        GraphTooltip(x, y);
        // The position is followed only with none of the three low shift bits set and no recording
        // running.
        if ((shift & 7) == 0 && !GraphRecording()) {
            UpdateGraphPanel(0, -2, x, y);
            ShowNow();
        }
    } else if (button & LeftButton) {
        // Dragging to the left moves the chart towards later times.
        const double step = std::nearbyint(MouseX - x);
        // Track data takes precedence and has its own offset; without it, a running recording
        // cannot be dragged.
        int32_t *offset = GraphTrackData() ? &TrackGraphOffset
                          : GraphRecording()  ? nullptr
                                              : &GraphOffset;
        // The sum is formed as a double and clamped before the cast, because converting a value
        // outside the int32_t range is undefined.
        if (offset && step != 0 && std::isfinite(step)) {
            *offset = int32_t(std::clamp(*offset + step, -2147483648.0, 2147483647.0));
            RepaintGraphPanel();
            ShowNow();
        }
    }
    // Saved last, after the drag step has used the old values, and for any button, since the
    // double click reads them too.
    MouseX = float(x);
    MouseY = float(y);
}

void GraphWindow::KeyDownHandler(int &keyCode, int &shift) {
    HideTip();
    if (PanelKeyPass(GraphKeys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        // Keys that are not the panel's own follow the shared rule, with keyCode still intact for
        // it.
        PanelKeyDown(GraphKeys(), keyCode, shift);
        return;
    }
    // Zeroing keyCode marks the key as handled, even if no branch below acts on it, so the
    // branches test this copy.
    const int key = keyCode;
    keyCode = 0;
    GraphMove move;
    // The view moves are asked first, with the shift state; the scale keys below ignore it.
    if (GraphKeyMove(key, shift, GraphRecording(), move)) {
        UpdateGraphPanel(move.amount, move.mode);
        ShowNow();
    } else if (key == kUp || key == kPadPlus) {
        Scale(true);
    } else if (key == kDown || key == kPadMinus) {
        Scale(false);
    } else if (key == kPadTimes) {
        GraphScale = 1;
        UpdateGraphPanel(0, 0);
        ShowNow();
    } else if (key == kContextMenuKey) {
        ShowGraphMenu();
    } else if ((key == kKeyC || key == kKeyInsert) && (shift & 7) == kCtrl) {
        // The low three shift bits must be exactly Ctrl: 2 copies, while 3, with a further
        // modifier held, does nothing.
        CopyGraphData();
    }
}

} // namespace tarvo
