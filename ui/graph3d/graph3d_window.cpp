/*
 * Turns the menu picks, keys, drags and timer ticks of a surface-plot window into changes to a
 * view record and its plot data. Both are looked up by the index N when an event comes, so most
 * handlers simply return once the record is gone. Camera moves go out through MainServices, while
 * tables, styles and colours go to the Graph3D functions. A press, the moves after it and the
 * release work as one sequence through Dragging: a release without a drag counts as a click. The
 * menu is built once in the constructor, and its lists and check marks are refreshed just before
 * it pops up.
 */
#include "ui/graph3d/graph3d_window.h"

#include "common/collections.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "frame/camera_controls.h"
#include "frame/plots.h"
#include "panels/graph3d_table.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/gl_surface.h"
#include "render/body_textures.h"
#include "render/labels.h" // MouseDownX, MouseDownY: the client point of the last press
#include "render/view_windows.h"
#include "startup/names.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/views.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui/main/window_hooks.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <cmath>
#include <string>
#include <vector>

namespace tarvo {

// The position in this array is the key in mnViewPreset. SetMenuState ticks a preset when yaw and
// pitch equal these numbers exactly, so a view at 45 and 40 ticks none.
const Graph3DPreset kGraph3DPresets[7] = {
    {"Perspective", 45, 45}, {"Front", 180, 0}, {"Back", 0, 0},     {"Left", 90, 0},
    {"Right", -90, 0},       {"Top", 0, 90},    {"Bottom", 0, -90},
};

namespace {

constexpr int kBackspace = 8, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kF11 = 122;
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// One row of the "Graph style" submenu. drops and rescales are handed on unchanged as the last two
// arguments of SetGraph3DStyle when the item is picked.
struct StyleItem {
    int32_t bit; // 0: a separator
    const char *caption;
    bool drops, rescales;
};
// The bits must differ from one another, since they are also the keys of mnStyle. 2048 is absent
// because its item, "Auto scale", sits in the "Z scale" submenu.
constexpr StyleItem kStyleItems[] = {
    {1, "Show axes", false, false},
    {2, "Show Z axis", false, false},
    {4, "Show ranges", false, false},
    {8, "Show Z scale", true, false},
    {16384, "Max value", false, false},
    {32768, "Information", false, false},
    {0, "", false, false},
    {16, "X graph lines", true, false},
    {32, "Y graph lines", true, false},
    {64, "X projection", true, false},
    {128, "Y projection", true, false},
    {0, "", false, false},
    {256, "Solid graph", true, false},
    {512, "Wireframe", true, false},
    {1024, "Shadows", true, false},
    {0, "", false, false},
    {4096, "Adjust axes", true, true},
    {8192, "Adjust Z axis", true, true},
};
constexpr int32_t kAutoScaleBit = 2048;
// The index of a colour is what SetGraph3DColors receives and what SurfaceMap is compared with, so
// reordering the names changes their meaning. BuildMenu loads exactly seven of them.
const char *const kGraphColors[] = {"Auto", "Blue", "Red", "Green", "Yellow", "Gray", "White"};
// Same rule as above, with LineMap for the check marks and six entries loaded by BuildMenu.
const char *const kLineColors[] = {"Auto", "Blue", "Red", "Green", "Gray", "Black"};
// The captions are data as well as text: ParseRatio reads the scale back from them. SetMenuState
// loads ten and indexes this array by menu position, so both must keep the same order and length.
const char *const kScales[] = {"20 : 1", "10 : 1", "5 : 1", "3 : 1",  "2 : 1",
                               "1 : 1",  "1 : 2",  "1 : 5", "1 : 10", "1 : 20"};

void Separator(Menu &menu) {
    // Some Qt styles draw the text of a separator action as a heading, so the dash is removed from
    // the action once the item exists.
    menu.AddItem("-").Action()->setText(QString());
}

// The ".csv" tables of the Graphs folder, sorted, without extension.
std::vector<std::string> Tables() {
    // ListFiles leaves its result in the shared FileList, so the names are copied out at once,
    // before another listing replaces them. The folder is listed anew on each call.
    ListFiles(GraphsFolder, "*.csv", false, false, false);
    return FileList.Texts();
}

// With relative true the angles are steps from the present view, as the keys, drags and timer use
// them; with false they are the target angles, as the presets use them.
void Rotate(ViewData &v, double yaw, double pitch, bool relative) {
    CallService(MainServices.RotateModelView, v, yaw, pitch, 0.0, relative);
}
void Zoom(ViewData &v, double amount) {
    CallService(MainServices.ZoomModelView, v, amount, true, true);
}
void Pan(ViewData &v, double d1, double d2, double d3, bool turn) {
    CallService(MainServices.PanModelView, v, d1, d2, d3, true, turn);
}

// The arrow keys by shift state: Alt alone moves the plot's cursor.
void ArrowKey(ViewData &v, PlotData &p, int key, int s) {
    // Right and Up count as +1, Left and Down as -1; the branches below flip the sign where the
    // camera has to go the other way.
    const int sign = key == kRight || key == kUp ? 1 : -1;
    const bool horizontal = key == kLeft || key == kRight;
    // The modifiers are compared as a whole, not bit by bit. Ctrl+Alt (6) is therefore not Alt:
    // with Left or Right it turns the view, and with Up or Down it falls through to the last
    // branch and pans.
    if (s == kAlt) {
        MovePlotCursor(p, v, horizontal ? sign : 0, horizontal ? 0 : sign, true);
    } else if (horizontal) {
        if (s == 0)
            Pan(v, -sign * 5.0, 0, 0, false);
        else
            Rotate(v, sign * 5.0, 0, true);
    } else if (s == kShift) {
        Zoom(v, sign * 0.2);
    } else if (s == kCtrl) {
        Rotate(v, 0, -sign * 5.0, true);
    } else {
        Pan(v, 0, sign * 5.0, 0, false);
    }
}

// Keeps the hint over the whole surface as the surface is resized.
class CoverParent : public QObject {
public:
    // The cover is made the QObject parent, so this filter is deleted together with it and the
    // caller need not keep the pointer.
    CoverParent(QWidget *parent, QWidget *cover) : QObject(cover), cover_(cover) {
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *e) override {
        // The resize event arrives after the widget has taken its new size, so rect() is already
        // the new one. Returning false lets the watched widget handle the event as usual.
        if (e->type() == QEvent::Resize)
            cover_->setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }

private:
    QWidget *cover_;
};

} // namespace

Graph3DWindow::Graph3DWindow(Form *owner, int32_t n) : Form(owner), N(n) {
    // Must come first: the mouse handlers, the Uncovered callback and the hint below all hang on
    // the surface it returns.
    Surface = SetUpViewForm(*this, "3D Graph");
    setObjectName("Graph3D");
    Move(180, 450, 4800, 4800);
    MouseHandlers &m = Surface->mouse;
    m.MouseDown = [this](int b, int s, double x, double y) { MouseDown(b, s, x, y); };
    m.MouseMove = [this](int b, int s, double x, double y) { MouseMove(b, s, x, y); };
    m.MouseUp = [this](int b, int s, double x, double y) { MouseUp(b, s, x, y); };
    m.DblClick = [this] { DblClick(); };
    Surface->Uncovered = [this] {
        if (ViewData *v = Record())
            CallService(MainServices.DrawAuxView, *v);
    };
    Sync.Tick = [this] { SyncTick(); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PrintScreenKeyUp;
    QueryUnload = [this](bool &cancel, int mode) {
        // A close by the user is cancelled, so the window stays loaded, and ToggleView is called
        // with the same arguments as the menu's "Hide" item. Other unload modes go on to release
        // the hook.
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            if (ViewData *v = Record())
                CallService(MainServices.ToggleView, *v, true, false);
            return;
        }
        if (!DebugMode)
            HookModel(this, false);
    };
    // Hooking and both releases test the same flag, so DebugMode must not change during the
    // window's life, or a hook would be left in place or released without having been set.
    if (!DebugMode)
        HookModel(this, true);
    BuildMenu();

    // A native child, so that it stays above the GL drawing of the surface.
    Hint = new QLabel(Surface);
    Hint->setObjectName("Hint");
    Hint->setAttribute(Qt::WA_NativeWindow);
    Hint->setWordWrap(true);
    Hint->setAlignment(Qt::AlignCenter);
    Hint->setMargin(12);
    // Has the label fill its ground with the palette's Window colour, which is set to black below.
    Hint->setAutoFillBackground(true);
    // Its own colours: the view's palette may give the letters the colour of the ground.
    QPalette colours = Hint->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    Hint->setPalette(colours);
    new CoverParent(Surface, Hint);
    // Polls only while the window is visible, because with an empty plot ShowHint lists the Graphs
    // folder each time.
    hintCheck_.Tick = [this] {
        if (isVisible())
            ShowHint();
    };
    ShowHint();
}

// Brings the hint in line with the plot. The timer, a resize and a pick from the table list all
// end up here, so it compares before it changes the label and can be called at any time after Hint
// is made.
void Graph3DWindow::ShowHint() {
    const PlotData *p = Plot();
    const bool empty = !p || p->Values.empty();
    if (!empty) {
        // isHidden() tells whether the label itself was hidden. isVisible() would also be false
        // while the whole window is hidden, and could not tell the two apart.
        if (!Hint->isHidden())
            Hint->hide();
        return;
    }
    const std::string text =
        Tables().empty()
            ? "No table in the Graphs folder.\n\nMake one with the propellant editor's "
              "mixing-ratio graph, or put a CSV table there (" +
                  GraphsFolder + ")."
            : "No table shown.\n\nRight-click and choose a table from the list.";
    // The timer comes back here as long as the plot stays empty, so the text is set only when the
    // wording changes, for instance after the first CSV file has been put in the folder.
    if (Hint->text().toStdString() != text)
        Hint->setText(QString::fromStdString(text));
    Hint->setGeometry(Surface->rect());
    if (Hint->isHidden())
        Hint->show();
    Hint->raise();
}

Graph3DWindow::~Graph3DWindow() {
    if (!DebugMode)
        HookModel(this, false);
}

// The result points into Graph3Ds itself, so it is fetched again for each event and not stored:
// the list may have changed in between. An index outside the list gives null.
ViewData *Graph3DWindow::Record() const {
    return N >= 0 && static_cast<size_t>(N) < Graph3Ds.size() ? &Graph3Ds[static_cast<size_t>(N)]
                                                              : nullptr;
}

// Unlike Record, this grows its list on demand: asking for N = 3 when two plots exist resizes the
// list to four. Null comes back only for a negative N, so after a successful Record() the result
// can be used without a test. Growing may move the elements, so don't hold a plot pointer while
// another window's plot is asked for.
PlotData *Graph3DWindow::Plot() const {
    if (N < 0)
        return nullptr;
    if (Graph3DPlots.size() <= static_cast<size_t>(N))
        Graph3DPlots.resize(static_cast<size_t>(N) + 1);
    return &Graph3DPlots[static_cast<size_t>(N)];
}

void Graph3DWindow::BuildMenu() {
    // Wraps a menu action so that it gets the current record and plot when it is picked, and does
    // nothing if the record is gone.
    auto withView = [this](std::function<void(ViewData &, PlotData &)> f) {
        return [this, f] {
            if (ViewData *v = Record())
                f(*v, *Plot());
        };
    };
    // The caption is the table name that gets loaded, so captions must stay the bare file names
    // that SetMenuState puts there. ShowHint then clears the hint without waiting for the timer.
    mnFile = &mnMenu.AddArray([this](int k) {
        if (ViewData *v = Record())
            LoadGraph3DTable(*v, *Plot(), (*mnFile)[k].Caption(), true, true, true, true);
        ShowHint();
    });
    // Item 0 stays loaded for good as the anchor of the list. SetMenuState gives it the name of
    // the first table, or hides it when there is none.
    mnFile->Load(0, "…").SetVisible(false);
    mnS1 = &mnMenu.AddItem("-");
    mnS1->Action()->setText(QString());
    mnS1->SetVisible(false);

    Menu &style = mnMenu.AddSubmenu("Graph style");
    // Bit 0 stands for no single style bit; the argument after it, -1 here and 0 in the next item,
    // tells the two whole styles apart.
    mnDefaultStyle = &style.AddItem("Default style", withView([](ViewData &v, PlotData &) {
                                        SetGraph3DStyle(v, 0, -1, true, true);
                                    }));
    mnBasicStyle = &style.AddItem("Basic style", withView([](ViewData &v, PlotData &) {
                                      SetGraph3DStyle(v, 0, 0, true, true);
                                  }));
    Separator(style);
    for (const StyleItem &s : kStyleItems) {
        if (s.bit == 0) {
            Separator(style);
            continue;
        }
        mnStyle[s.bit] = &style.AddItem(s.caption, withView([s](ViewData &v, PlotData &) {
                                            SetGraph3DStyle(v, s.bit, 1, s.drops, s.rescales);
                                        }));
    }
    // Each of the two colour lists passes its own index and -1 in the place of the other colour.
    mnGraphColor = &mnMenu.AddSubmenu("Graph color").AddArray([this](int k) {
        if (ViewData *v = Record())
            SetGraph3DColors(*v, k, -1);
    });
    for (int k = 0; k < 7; ++k)
        mnGraphColor->Load(k, kGraphColors[k]);
    mnLineColor = &mnMenu.AddSubmenu("Line color").AddArray([this](int k) {
        if (ViewData *v = Record())
            SetGraph3DColors(*v, -1, k);
    });
    for (int k = 0; k < 6; ++k)
        mnLineColor->Load(k, kLineColors[k]);
    Menu &scale = mnMenu.AddSubmenu("Z scale");
    mnAutoScale = &scale.AddItem("Auto scale", withView([](ViewData &v, PlotData &) {
                                     SetGraph3DStyle(v, kAutoScaleBit, 1, true, true);
                                 }));
    // Entered among the style bits so that the loop in SetMenuState ticks it along with the rest.
    mnStyle[kAutoScaleBit] = mnAutoScale;
    Separator(scale);
    mnScaleZ = &scale.AddArray([this](int k) {
        ViewData *v = Record();
        // The scale is left alone while a status note is active.
        if (!v || Note().Active)
            return;
        // Read with the same ParseRatio that SetMenuState uses for the check marks, so the two
        // numbers can be compared for equality.
        Plot()->ValueScale = ParseRatio((*mnScaleZ)[k].Caption());
        ScaleGraph3D(*v, *Plot(), true, false, true, false);
    });
    Menu &view = mnMenu.AddSubmenu("View");
    mnOrtho =
        &view.AddItem("Orthogonal", withView([](ViewData &v, PlotData &) { ToggleOrthoModel(v); }));
    Separator(view);
    for (int k = 0; k < 7; ++k) {
        const Graph3DPreset &p = kGraph3DPresets[k];
        // The lambda keeps its own copy of the preset. The false makes yaw and pitch absolute, so
        // the result does not depend on the present view.
        mnViewPreset[k] = &view.AddItem(p.caption, withView([p](ViewData &v, PlotData &) {
                                            Rotate(v, p.yaw, p.pitch, false);
                                        }));
    }
    mnSize = &mnMenu.AddSubmenu("Size").AddArray([this](int k) {
        // A maximised or minimised window is returned to its normal state before it is given a
        // size.
        if (WindowState() != StateNormal)
            SetWindowState(StateNormal);
        const std::string caption = (*mnSize)[k].Caption();
        // "1280 x 720" is split at position 4: the width is read from "1280" and the height from
        // position 7, "720". A caption without " x ", or with a size that is not positive, changes
        // nothing.
        const size_t x = caption.find(" x ");
        if (x == std::string::npos)
            return;
        const double w = LeadingNumber(caption.substr(0, x)),
                     h = LeadingNumber(caption.substr(x + 3));
        if (w > 0 && h > 0)
            ResizeClient(*this, static_cast<int32_t>(w), static_cast<int32_t>(h), false);
    });
    mnFullScreen = &mnMenu.AddItem("Full screen", [this] { ToggleFullScreen(*this); });
    Separator(mnMenu);
    mnMenu.AddItem("Add graph", [this] { CallService(MainServices.AddGraph3D, true, N); });
    mnMenu.AddItem("Delete graph", [this] { DeleteGraph(); });
    Separator(mnMenu);
    mnMenu.AddItem("Hide", withView([](ViewData &v, PlotData &) {
                       CallService(MainServices.ToggleView, v, true, false);
                   }));
}

void Graph3DWindow::SetMenuState() {
    ViewData *v = Record();
    PlotData *p = Plot();
    if (!v || !p)
        return;
    // The list is matched to the folder in place: existing items are renamed, missing ones loaded
    // and surplus ones unloaded. With five items and three files left, items 3 and 4 go.
    const std::vector<std::string> tables = Tables();
    for (size_t k = 0; k < tables.size(); ++k) {
        const int i = static_cast<int>(k);
        if (!mnFile->Exists(i))
            mnFile->Load(i, tables[k]);
        MenuItem &item = (*mnFile)[i];
        if (item.Caption() != tables[k])
            item.SetCaption(tables[k]);
        item.SetChecked(tables[k] == p->TableName);
        item.SetVisible(true);
    }
    // Index 0 is spared even when the folder is empty, because the lines below still use it.
    for (int i : mnFile->Indices())
        if (i > 0 && static_cast<size_t>(i) >= tables.size())
            mnFile->Unload(i);
    if (tables.empty())
        (*mnFile)[0].SetVisible(false);
    mnS1->SetVisible((*mnFile)[0].Visible());
    // Filled at the first opening and then kept, so later changes to VideoSizes do not reach a
    // menu that already has its sizes.
    if (mnSize->Count() == 0)
        for (size_t k = 0; k < VideoSizes.size(); ++k)
            mnSize->Load(static_cast<int>(k), VideoSizes[k]);
    if (mnScaleZ->Count() == 0)
        for (int k = 0; k < 10; ++k)
            mnScaleZ->Load(k, kScales[k]);
    // A ValueScale that matches none of the listed ratios leaves them all unticked.
    for (int k = 0; k < mnScaleZ->Count(); ++k)
        (*mnScaleZ)[k].SetChecked(ParseRatio(kScales[k]) == p->ValueScale);
    // The default and basic styles are compared with the whole style word; the items of mnStyle
    // are tested bit by bit, so several can be ticked at once.
    mnDefaultStyle->SetChecked(p->PlotStyle == PlotStyles::DefaultStyle);
    mnBasicStyle->SetChecked(p->PlotStyle == PlotStyles::BasicStyle);
    for (auto &[bit, item] : mnStyle)
        item->SetChecked((p->PlotStyle & bit) != 0);
    mnOrtho->SetChecked(v->Ortho != 0);
    for (auto &[k, item] : mnViewPreset)
        item->SetChecked(v->Yaw == kGraph3DPresets[k].yaw && v->Pitch == kGraph3DPresets[k].pitch);
    mnFullScreen->SetChecked(IsFullScreen(this));
    // Both colour choices are read out of PlotStyle too, through SurfaceMap and LineMap.
    for (int k = 0; k < mnGraphColor->Count(); ++k)
        (*mnGraphColor)[k].SetChecked(SurfaceMap(p->PlotStyle) == k);
    for (int k = 0; k < mnLineColor->Count(); ++k)
        (*mnLineColor)[k].SetChecked(LineMap(p->PlotStyle) == k);
}

void Graph3DWindow::ShowGraph3DMenu() {
    SetMenuState();
    PopupMenu(mnMenu, QCursor::pos());
}

// Works on the list of names taken before the file is deleted, so the positions stay valid. A plot
// without a table name, or whose file is no longer in the folder, is just cleared without asking.
void Graph3DWindow::DeleteGraph() {
    ViewData *v = Record();
    PlotData *p = Plot();
    if (!v || !p)
        return;
    const std::vector<std::string> tables =
        p->TableName.empty() ? std::vector<std::string>{} : Tables();
    const auto at = std::find(tables.begin(), tables.end(), p->TableName);
    if (at != tables.end()) {
        // When DeleteFileAsk returns false, the plot stays as it is.
        if (!DeleteFileAsk(GraphsFolder + *at + ".csv", true))
            return;
        const auto i = static_cast<size_t>(at - tables.begin());
        // With three tables, deleting index 1 loads index 2; deleting the last, index 2, leaves
        // next equal to i and loads index 1. A sole table has no neighbour, so control falls
        // through to ClearGraph3D.
        const size_t next = i + 1 < tables.size() ? i + 1 : i;
        if (next != i || i > 0) {
            LoadGraph3DTable(*v, *p, tables[next != i ? next : i - 1], true, true, true, true);
            return;
        }
    }
    ClearGraph3D(*v, *p);
}

void Graph3DWindow::Form_Resize() {
    // A one-shot flag: it swallows a single resize and clears itself.
    if (IgnoreResize) {
        IgnoreResize = false;
        return;
    }
    ShowHint();
    ViewData *v = Record();
    // ResizeView comes before the draw so that the picture is made for the new size. Hidden and
    // minimised windows skip both, but the panels are still arranged below.
    if (v && WindowState() != StateMinimized && isVisible()) {
        ResizeView(*v);
        CallService(MainServices.DrawAuxView, *v);
    }
    if (Check("Options.SnapPanels").Checked())
        CallService(MainServices.ArrangePanels);
}

void Graph3DWindow::KeyDownHandler(int &key, int &shift) {
    ViewData *v = Record();
    // Keeps the Shift, Ctrl and Alt bits (1, 2 and 4) and drops the others.
    const int s = shift & 7;
    // Without a record the view keys mean nothing, but the general panel keys still work.
    if (!v) {
        PanelKeyDown(ModelWindowKeys(), key, shift);
        return;
    }
    if (key == 1 || key == 2) {
        Zoom(*v, key == 1 ? 0.2 : -0.2);
    } else if (key >= kLeft && key <= kDown) {
        ArrowKey(*v, *Plot(), key, s);
    } else if (key == kBackspace) {
        Sync.SetEnabled(!Sync.Enabled());
    } else if ((key == kF11 && s == kCtrl) || (key == kEsc && WindowState() == StateMaximized)) {
        // Esc leaves full screen only while the window is maximised; otherwise it goes on to the
        // panel keys. Ctrl+F11 toggles in both states.
        ToggleFullScreen(*this);
    } else {
        PanelKeyDown(ModelWindowKeys(), key, shift);
        return;
    }
    // Marks the key as used. The branches that hand it to PanelKeyDown return earlier and leave
    // that decision to it.
    key = 0;
}

void Graph3DWindow::SyncTick() {
    ViewData *v = Record();
    if (!v)
        return;
    if (Note().Active)
        DeleteLists(Plot()->Lists, 2);
    // At 0.2 degrees a tick, a full turn takes 1800 ticks.
    Rotate(*v, -0.2, 0, true);
}

void Graph3DWindow::MouseDown(int button, int, double x, double y) {
    // Forgets movement from before the press, so that MouseUp can tell a click from a drag.
    Dragging = false;
    // The screen position where MouseUp puts the pointer back after a drag that hid it.
    CursorPos = QCursor::pos();
    MouseDownX = static_cast<float>(x);
    MouseDownY = static_cast<float>(y);
    // Kept because the double-click callback is not told which button was used.
    lastButton_ = button;
}

void Graph3DWindow::MouseMove(int buttons, int shift, double x, double y) {
    ViewData *v = Record();
    if (!v || (Note().Active && !Sync.Enabled()))
        return;
    // Movement below half a pixel rounds to zero and returns without updating MouseX and MouseY,
    // so slow steps add up: offsets of 0.2 and 0.4 do nothing, 0.6 counts as one pixel.
    const double dx = std::nearbyint(x - MouseX), dy = std::nearbyint(y - MouseY);
    if (dx == 0 && dy == 0)
        return;
    Dragging = true;
    // Turning and zooming hide the pointer, while panning with the left button keeps it in sight.
    // The flag keeps HidePointer from being called again at each move.
    if (buttons != 0 && buttons != LeftButton && !pointerHidden_) {
        HidePointer(*Surface);
        pointerHidden_ = true;
    }
    const bool modifier = (shift & 7) != 0;
    // The button state is compared as a whole, so two buttons held together move nothing.
    if (buttons == LeftButton) {
        if (modifier)
            Pan(*v, -dx, 0, -dy, true);
        else
            Pan(*v, -dx, -dy, 0, true);
    } else if (buttons == RightButton) {
        // A drag of 40 pixels turns the view by 20 degrees, or by 0.2 with a modifier held for
        // fine aiming.
        const double k = modifier ? 200 : 2;
        Rotate(*v, dx / k, dy / k, true);
    } else if (buttons == MiddleButton) {
        // Dragging up makes dy negative and the amount positive, as Shift+Up does; 50 pixels give
        // 0.5.
        Zoom(*v, -dy / 100);
    }
    // Updated without a button held as well, so that a drag starts from where the pointer last was
    // and does not jump.
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
}

void Graph3DWindow::MouseUp(int button, int, double x, double y) {
    // The pointer goes back to the press point before it is shown again, so it reappears where the
    // drag began.
    if (pointerHidden_) {
        QCursor::setPos(CursorPos);
        ShowPointer(*Surface);
        pointerHidden_ = false;
    }
    // The release that ends a drag must not also pick a point, open the menu or reset the view.
    if (Dragging) {
        Dragging = false;
        return;
    }
    ViewData *v = Record();
    if (!v)
        return;
    if (button == LeftButton)
        PickPlotPoint(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)),
                      *v);
    else if (button == RightButton)
        ShowGraph3DMenu();
    else if (button == MiddleButton)
        CallService(MainServices.PresetView, *v);
}

void Graph3DWindow::DblClick() {
    ViewData *v = Record();
    if (!v || lastButton_ != LeftButton)
        return;
    const PlotData &p = *Plot();
    // A cursor value of 0 is taken as no point to centre on, and the view goes back to its preset.
    if (p.CursorValue == 0) {
        CallService(MainServices.PresetView, *v);
        return;
    }
    v->OffsetX = p.CursorColumn;
    v->OffsetY = p.CursorRow;
    // The height is the value as scaled for drawing: 250 at a ValueScale of 0.1 gives an offset of
    // 25.
    v->OffsetZ = p.CursorValue * p.ValueScale;
    CallService(MainServices.DrawAuxView, *v);
    // Makes MouseUp treat the release after the double click as the end of a drag, so it picks no
    // new point.
    Dragging = true;
}

// view.Index becomes the window's N, so it must already be the record's position in Graph3Ds.
Graph3DWindow *MakeGraph3DWindow(ViewData &view) {
    auto *w = new Graph3DWindow(MainForm(), view.Index);
    KeepOnWorkAreaWhenShown(*w);
    // Stored as a Form pointer, the type Graph3DWindowOf takes it back as before its dynamic_cast.
    view.Form = static_cast<Form *>(w);
    view.DC = w->Surface;
    return w;
}

// Null when the record has no window or its form is of another class.
Graph3DWindow *Graph3DWindowOf(const ViewData &view) {
    return dynamic_cast<Graph3DWindow *>(static_cast<Form *>(view.Form));
}

} // namespace tarvo
