/*
 * Drives a scrolling plot of input channels: menu picks, keys and mouse moves change the shared
 * InputGraph state and its display settings, then ask DrawInputGraph for a new picture. The window
 * does not paint the curves itself; it lends its canvas through the InputGraphCanvas hook, which
 * yields null while the panel is hidden. Redraw leaves the painting to the normal events, while
 * DrawInputGraphNow also repaints at once, for scrolling and dragging. Line and channel switches
 * are bits of one word, InputGraphLines, which the menu and the digit keys both flip.
 */
#include "ui/input_graph/input_graph_window.h"

#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/key_map.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"
#include "ui/panels/data_window.h"
#include "ui/panels/picture_canvas.h"

#include <QAction>
#include <QCursor>
#include <QPointer>

#include <cmath>

namespace tarvo {

namespace {

// Becomes null by itself when the window is deleted, so Graph2() never returns a dangling pointer.
QPointer<InputGraphWindow> graph2Window;

constexpr int kWheelForward = 1, kWheelBack = 2;
constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39;
constexpr int kInsert = 45, kKeyC = 67, kKeypadPlus = 107, kKeypadMinus = 109;
constexpr int kContextMenuKey = 93, kDigitOne = 49, kDigitEight = 56;
constexpr int kCtrl = 2;
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
// The number in front is read back with LeadingNumber, both when an item is picked and for its
// check mark. SetMenuState loads eight of them, and the ends, 5 and 1000, are also the limits of
// the keypad keys.
const char *const kSteps[] = {"5 steps",   "10 steps",  "20 steps",  "50 steps",
                              "100 steps", "200 steps", "500 steps", "1000 steps"};

// The window's own keys before the panels' rule. Letters with Ctrl or Alt go to the main window
// here even where a field would keep them (C alone is the copy key).
const PanelKeyRule &Graph2Keys() {
    // Built at the first call and then shared, so the merged table is not put together again for
    // each key.
    static const PanelKeyRule rule = [] {
        PanelKeyRule own;
        for (int code : {kWheelForward, kWheelBack, kLeft, kRight, kPageUp, kPageDown, kHome, kEnd,
                         kKeypadPlus, kKeypadMinus, kContextMenuKey, kInsert})
            own.push_back({KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, code});
        for (int code = kDigitOne; code <= kDigitEight; ++code)
            own.push_back({KeyClass::Digit, AnyShift, TestMode::Any, KeyPass::Own, code});
        // Ctrl+C fits this row and the next one, so this one has to stand first to keep the copy
        // key in the window.
        own.push_back({KeyClass::EditLetter, AnyShift, TestMode::Any, KeyPass::Own, kKeyC});
        own.push_back({KeyClass::EditLetter, CtrlOrAlt, TestMode::Any, KeyPass::Forward});
        own.push_back({KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Keep});
        return WithRows(own, PanelKeys());
    }();
    return rule;
}

void HideTip() {
    CallService(MainServices.TipHide);
}

void Redraw() {
    DrawInputGraph(0, 0);
}

void Separator(Menu &menu) {
    menu.AddItem("-").Action()->setText(QString());
}

// The handler of a flag item: the bits inverted, then a redraw.
std::function<void()> FlipLines(int32_t bits) {
    // Each call inverts the bits: with InputGraphLines at 5, flipping 4 gives 1, and flipping it
    // again gives 5.
    return [bits] {
        InputGraphLines ^= bits;
        Redraw();
    };
}

} // namespace

InputGraphWindow *Graph2() {
    return graph2Window.data();
}

// repaint() paints before it returns, where a normal update would wait for the event loop, so a
// held key or a drag shows each step. Without a window only the drawing call is made.
void DrawInputGraphNow(int32_t amount, int32_t mode, float x, float y) {
    DrawInputGraph(amount, mode, x, y);
    if (InputGraphWindow *w = Graph2())
        w->Pic->repaint();
}

void CopyInputGraphData() {
    const std::string text = InputGraphReadout();
    // Returns before the clipboard is cleared, so an empty readout leaves its old content in
    // place.
    if (text.empty())
        return;
    ClipboardClear();
    ClipboardSetText(text);
}

InputGraphWindow::InputGraphWindow(Form *owner)
    : PicturePanel(owner, "Input graph", "Graph2", HookKind::Graph2) {
    graph2Window = this;
    // Looks the window up at each call and gives null while it is hidden or gone, so the drawing
    // code must test the result.
    InputGraphCanvas = [] {
        InputGraphWindow *w = Graph2();
        return w && w->isVisible() ? static_cast<PanelCanvas *>(&w->Canvas()) : nullptr;
    };
    BuildMenu();

    Pic->mouse.MouseDown = [](int button, int, double x, double y) {
        if (button == kLeftButton)
            DrawInputGraph(0, -3, static_cast<float>(x), static_cast<float>(y));
    };
    Pic->mouse.MouseMove = [](int button, int shift, double x, double y) {
        // One pixel is one row: a drag from x = 100 to 110 takes FirstRow from 500 to 490, and the
        // curves move right with the pointer.
        if (button == kLeftButton) {
            // The curves follow the pointer.
            InputGraph.FirstRow -= static_cast<int32_t>(std::lround(x - MouseX));
            DrawInputGraphNow(0, 1);
        } else if (button == 0 && shift == 0) {
            DrawInputGraphNow(0, -2, static_cast<float>(x));
        }
        // Stored after each move, with or without a button, so a drag starts from the last pointer
        // position. The double click below, which gets no coordinates, uses the same values.
        MouseX = static_cast<float>(x);
        MouseY = static_cast<float>(y);
    };
    Pic->mouse.MouseUp = [this](int button, int, double, double) {
        if (button == kRightButton) {
            ShowGraph2Menu();
        } else if (button == kMiddleButton) {
            InputGraphHistogram = !InputGraphHistogram;
            Redraw();
        }
    };
    Pic->mouse.DblClick = [] { DrawInputGraph(0, -4, MouseX, MouseY); };

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) { PanelKeyUp(k, s); };
    Resize = [this] { FitPicture(Redraw); };
}

InputGraphWindow::~InputGraphWindow() {
    // graph2Window turns null only when the Qt base class is destroyed, after this body. Until
    // then the hook would still find the window, so it is taken down here.
    InputGraphCanvas = nullptr;
}

void InputGraphWindow::BuildMenu() {
    mnMenu = std::make_unique<Menu>("mnMenu", this);
    // Channel n owns the bit 16 << (n - 1), above the four line flags 1, 2, 4 and 8: channel 1 has
    // 16, channel 3 has 64. FlipLines returns a handler, and the second pair of parentheses runs
    // it.
    mnData = &mnMenu->AddArray([](int n) { FlipLines(16 << (n - 1))(); });
    mnData->Load(1, "Data");
    mnSS2 = &mnMenu->AddItem("-");
    mnSS2->Action()->setText(QString());
    mnTimeScale = &mnMenu->AddItem("Time scale", FlipLines(1));
    mnTimeLabels = &mnMenu->AddItem("Time labels", FlipLines(4));
    mnDataScale = &mnMenu->AddItem("Data scale", FlipLines(2));
    mnDataLabels = &mnMenu->AddItem("Data labels", FlipLines(8));
    mnAutoScroll = &mnMenu->AddItem("Auto scroll", [] {
        // Kept with the graph's state and not in InputGraphLines, so FlipLines does not serve
        // here.
        InputGraph.AutoScroll = !InputGraph.AutoScroll;
        Redraw();
    });
    Separator(*mnMenu);
    mnHistogram = &mnMenu->AddItem("Histogram", [] {
        InputGraphHistogram = !InputGraphHistogram;
        Redraw();
    });
    mnDensity = &mnMenu->AddSubmenu("Density");
    mnStep = &mnDensity->AddArray([this](int index) {
        // "200 steps" gives 200; the words after the number are ignored.
        InputGraphSteps = static_cast<int32_t>(LeadingNumber((*mnStep)[index].Caption()));
        Redraw();
    });
    Separator(*mnMenu);
    mnCopyImage = &mnMenu->AddItem("Copy image", [this] { CopyImage(*Pic); });
    mnCopyData = &mnMenu->AddItem("Copy data", CopyInputGraphData);
    mnSaveData = &mnMenu->AddItem("Save data …", SaveInputGraphData);
    Separator(*mnMenu);
    mnClearGraph = &mnMenu->AddItem("Clear graph", [] { ResetInputGraph(true); });
    Separator(*mnMenu);
    // Activate toggles the panel, and the menu is opened from a visible one, so here it hides.
    mnHide = &mnMenu->AddItem("Hide", [this] { Activate({}); });
}

void InputGraphWindow::Activate(const ActivateArgs &) {
    // Nothing reaches the canvas while the panel is hidden, so the picture is drawn anew when it
    // is shown.
    if (TogglePanel())
        Redraw();
}

void InputGraphWindow::SetMenuState() {
    const InputGraphState &g = InputGraph;
    bool anyChannel = false;
    // Channels count from 1, as do the menu indices and the digit keys.
    for (int n = 1; n <= kInputGraphChannels; ++n) {
        if (!mnData->Exists(n))
            mnData->Load(n, "Data");
        MenuItem &item = (*mnData)[n];
        // The size test must precede the access, because StartTimes may be shorter than the
        // channel count; reading entry n takes n + 1 entries. A start time of 0 counts as a
        // channel without data.
        const bool has =
            g.RowCount > 0 && g.StartTimes.size() > static_cast<size_t>(n) && g.StartTimes[n] != 0;
        // Names are read only when there are rows; otherwise the old caption stays on an item that
        // is hidden anyway. The space in " -" sets an unnamed channel apart from the bare dash
        // used for separators.
        if (g.RowCount > 0) {
            const std::string &name = g.ChannelNames[n];
            item.SetCaption(name.empty() ? " -" : name);
        }
        item.SetVisible(has);
        item.SetChecked(!InputGraphHidden(n));
        anyChannel |= has;
    }
    for (int n : mnData->Indices())
        if (n > kInputGraphChannels)
            mnData->Unload(n);
    // The line under the channels would stand at the top of the menu if no channel were shown.
    mnSS2->SetVisible(anyChannel);
    mnTimeScale->SetChecked((InputGraphLines & 1) != 0);
    mnTimeLabels->SetChecked((InputGraphLines & 4) != 0);
    mnDataScale->SetChecked((InputGraphLines & 2) != 0);
    mnDataLabels->SetChecked((InputGraphLines & 8) != 0);
    mnAutoScroll->SetChecked(g.AutoScroll);
    mnHistogram->SetChecked(InputGraphHistogram);
    // Loaded at the first opening and then kept. A step count that is not in the list leaves all
    // eight unticked.
    if (mnStep->Count() == 0)
        for (int i = 0; i < 8; ++i)
            mnStep->Load(i, kSteps[i]);
    for (int i = 0; i < 8; ++i)
        (*mnStep)[i].SetChecked(LeadingNumber(kSteps[i]) == InputGraphSteps);
}

void InputGraphWindow::ShowGraph2Menu() {
    SetMenuState();
    PopupMenu(*mnMenu, QCursor::pos());
}

void InputGraphWindow::KeyDownHandler(int &keyCode, int &shift) {
    HideTip();
    // Keys that the table does not mark as the window's own go to PanelKeyDown with the same
    // table, which decides what becomes of them.
    if (PanelKeyPass(Graph2Keys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        PanelKeyDown(Graph2Keys(), keyCode, shift);
        return;
    }
    const bool modifier = (shift & 7) != 0;
    // Any of Shift, Ctrl or Alt makes a step ten times longer: 10 rows instead of 1 for the
    // arrows, 1000 instead of 100 for the page keys and the wheel.
    const int32_t rows = modifier ? 10 : 1, pages = modifier ? 1000 : 100;
    switch (keyCode) {
    case kWheelForward:
        DrawInputGraphNow(-pages, -5);
        break;
    case kWheelBack:
        DrawInputGraphNow(pages, -5);
        break;
    case kLeft:
        DrawInputGraphNow(-rows, 0);
        break;
    case kRight:
        DrawInputGraphNow(rows, 0);
        break;
    case kPageUp:
        DrawInputGraphNow(-pages, 0);
        break;
    case kPageDown:
        DrawInputGraphNow(pages, 0);
        break;
    case kHome:
        DrawInputGraphNow(0, -1);
        break;
    case kEnd:
        // Home and End pass a row index and not a distance: 0 for the first row, RowCount - 1 for
        // the last.
        DrawInputGraphNow(InputGraph.RowCount - 1, -1);
        break;
    case kKeypadPlus:
    case kKeypadMinus:
        // Changes InputGraphSteps in place, one step up or down within 5 to 1000; the call after
        // it draws the result.
        StepDecadeInt(InputGraphSteps, keyCode == kKeypadPlus ? 1 : -1, 5, 1000);
        DrawInputGraphNow(0, 0);
        break;
    case kContextMenuKey:
        ShowGraph2Menu();
        break;
    case kKeyC:
    case kInsert:
        // Ctrl must be the only modifier. C or Insert in another state copies nothing, but is
        // still swallowed below.
        if ((shift & 7) == kCtrl)
            CopyInputGraphData();
        break;
    default:
        // The key 3 has code 51, so the shift is 2 and the bit 64, the same one that menu item 3
        // flips.
        if (keyCode >= kDigitOne && keyCode <= kDigitEight)
            FlipLines(16 << (keyCode - kDigitOne))();
        break;
    }
    // Tells the caller that the key is used up; own keys that did nothing above are dropped as
    // well.
    keyCode = 0;
}

} // namespace tarvo
