/*
 * Maps key codes to program commands. The Add functions fill one table, a group of rows per shift
 * set, and MainKeyDown runs the first row that fits the key and shift state; most rows call a
 * function of MainServices or open a window. The second half is the filter in front of that table:
 * a panel passes its rule to PanelKeyDown, which classes the key, finds the deciding row and, if
 * told to, forwards the key to the main window's map. Both the table and the shared rules are
 * built on first use and kept.
 */
#include "ui/main/key_map.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui/main/windows.h"

namespace tarvo {

bool AutoPan = false;
double PanRate = 0.1;

namespace {

constexpr int16_t kNone = 0, kShift = 1, kCtrl = 2, kShiftCtrl = 3, kAlt = 4, kCtrlAlt = 6,
                  kAll = 7;
constexpr int kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kPageUp = 33,
              kPageDown = 34, kF1 = 112;

// The rows reach the services through this reference when a key is pressed, so a service set after
// the table was built is still the one called.
auto &S = MainServices;

ViewData &Main() {
    return MainView;
}
// Creates the first view when the list is empty, so a key can address it before a view was ever
// opened. The reference points into the vector and is void once Views grows, so use it at once and
// do not keep it.
ViewData &FirstView() {
    if (Views.empty())
        Views.push_back(DefaultViewWindow());
    return Views[0];
}
ViewData &FirstGraph3D() {
    if (Graph3Ds.empty())
        Graph3Ds.push_back(DefaultGraph3DView());
    return Graph3Ds[0];
}

// Posting instead of calling means the command comes back later as a key code through MainKeyDown,
// where codes 3 to 7 go to Run.
void Post(int code) {
    CallService(S.PostRunCommand, code);
}

// Ctrl+Enter, Shift+Enter (and plain Enter in test mode): in sync mode re-initialise at time 0.
void ResetOrPost(int command) {
    if (SyncActive)
        CallService(S.ResetSimulation, std::array<int16_t, 9>{0, 0, -1, -1, -1, -1, -1, 0, 0});
    else
        Post(command);
}

void Activate(const char *window, ActivateArgs args = {}) {
    ActivateWindow(window, args);
}

// n is a signed step: the rows pass 1 with Ctrl, 10 with Shift+Ctrl and 100 with all three
// modifiers, negative for Page Up. The panels are refreshed after the move so that they show the
// snapshot arrived at.
void Snapshot(int n) {
    CallService(S.GotoSnapshot, n, true, true);
    CallService(S.RefreshDataPanel);
    CallService(S.RefreshGraphPanel);
}

using A = std::function<void(int, int &)>;
// Wraps a plain action in the row signature and drops both arguments, so such a row cannot clear
// the caller's key code. Rows that need the key or must consume it are written out in braces
// instead.
A Do(std::function<void()> f) {
    return [f = std::move(f)](int, int &) { f(); };
}

// One key, so the range starts and ends at the same code.
KeyRow Row(int16_t shift, int key, std::function<void()> f) {
    return {shift, static_cast<int16_t>(key), static_cast<int16_t>(key), Do(std::move(f))};
}

void AddNoModifier(std::vector<KeyRow> &t) {
    // Codes 1 and 2 are posted commands that have rows here and in the Shift and Ctrl sets. Codes
    // 3 to 7 have none, since MainKeyDown takes them out before the lookup.
    t.push_back(Row(kNone, 1, [] { CallService(S.ZoomIn, Main(), false, true); }));
    t.push_back(Row(kNone, 2, [] { CallService(S.ZoomOut, Main(), false, true); }));
    t.push_back(Row(kNone, kEnter, [] {
        if (TestSwitch)
            ResetOrPost(4);
    }));
    t.push_back(Row(kNone, kLeft, [] { CallService(S.PanView, Main(), 100, 0, 0, false, true); }));
    t.push_back(
        Row(kNone, kRight, [] { CallService(S.PanView, Main(), -100, 0, 0, false, true); }));
    t.push_back(Row(kNone, kUp, [] { CallService(S.PanView, Main(), 0, 100, 0, false, true); }));
    t.push_back(Row(kNone, kDown, [] { CallService(S.PanView, Main(), 0, -100, 0, false, true); }));
    // Codes 107 and 109 are plus and minus on the numeric keypad; in sync mode they become sync
    // commands instead of changing the time scale.
    t.push_back(Row(kNone, 107, [] {
        if (SyncActive)
            CallService(S.SyncCommand, 10);
        else
            CallService(S.IncreaseTimeScale, false);
    }));
    t.push_back(Row(kNone, 109, [] {
        if (SyncActive)
            CallService(S.SyncCommand, 11);
        else
            CallService(S.DecreaseTimeScale, false);
    }));
    t.push_back(Row(kNone, kPageUp, [] { CallService(S.ScrollReport, -1, true, false, false); }));
    t.push_back(Row(kNone, kPageDown, [] { CallService(S.ScrollReport, 1, true, false, false); }));
    t.push_back(Row(kNone, 36, [] { CallService(S.ScrollReport, 0, false, false, true); }));
    // End asks for the last page at the moment of the press, as the report may have grown or
    // shrunk; without that service it goes to page 0, like Home.
    t.push_back(Row(kNone, 35, [] {
        const int32_t last = S.ReportLastPage ? S.ReportLastPage() : 0;
        CallService(S.ScrollReport, last, false, false, true);
    }));
    t.push_back(Row(kNone, 8, [] {
        const bool on = !AutoPan;
        if (S.SetAutoPan)
            S.SetAutoPan(on);
        // AutoPan is tested after the service has run, so the sign follows the state actually
        // reached. Starting from 0.1, the first switch-on pans at -0.1, the second at 0.1 again;
        // switching off leaves the rate alone.
        if (AutoPan)
            PanRate = -PanRate;
    }));
    t.push_back(Row(kNone, kF1, [] { Activate("Help"); }));
    t.push_back(Row(kNone, 113, [] { Activate("Data"); }));
    t.push_back(Row(kNone, 114, [] { Activate("Log"); }));
    t.push_back(Row(kNone, 115, [] { Activate("Graph"); }));
    t.push_back(Row(kNone, 116, [] { Activate("Setup"); }));
    t.push_back(Row(kNone, 117, [] { Activate("Stages"); }));
    t.push_back(Row(kNone, 118, [] { Activate("Editor"); }));
    t.push_back(Row(kNone, 119, [] { CallService(S.ToggleView, FirstView(), true, false); }));
    t.push_back(Row(kNone, 120, [] { Activate("Link"); }));
    // Clears the caller's code once the window is activated, so nothing further is done with F10.
    // The Ctrl+F10 row does the same.
    t.push_back({kNone, 121, 121, [](int, int &code) {
                     Activate("Options", {""});
                     code = 0;
                 }});
    t.push_back(Row(kNone, 122, [] {
        if (Form *m = MainForm())
            ToggleMainFullScreen(*m, true);
    }));
    t.push_back(Row(kNone, 123, [] { Activate("ToolBar"); }));
    t.push_back(Row(kNone, 93, [] { CallService(S.ShowMainMenu); }));
    t.push_back(Row(kNone, 19, [] { CallService(S.VideoRecord, 1, std::string()); }));
    t.push_back(Row(kNone, 27, [] { CallService(S.CloseMain); }));
}

void AddShift(std::vector<KeyRow> &t) {
    t.push_back(Row(kShift, 1, [] { CallService(S.SetFieldOfView, Main(), -5, true, true); }));
    t.push_back(Row(kShift, 2, [] { CallService(S.SetFieldOfView, Main(), 5, true, true); }));
    t.push_back(Row(kShift, kEnter, [] { ResetOrPost(5); }));
    t.push_back(Row(kShift, kLeft, [] { CallService(S.RotateView, Main(), 0, 0, 1, true); }));
    t.push_back(Row(kShift, kRight, [] { CallService(S.RotateView, Main(), 0, 0, -1, true); }));
    t.push_back(Row(kShift, kUp, [] { CallService(S.ZoomIn, Main(), false, false); }));
    t.push_back(Row(kShift, kDown, [] { CallService(S.ZoomOut, Main(), false, false); }));
    // Shift+F1 to Shift+F5 in one row: the distance from F1 is the follow code, so Shift+F3 (114)
    // passes 114 - 112 = 2.
    t.push_back(
        {kShift, kF1, 116, [](int key, int &) { CallService(S.SetFollow, Main(), key - kF1); }});
    t.push_back(Row(kShift, 117, [] { CallService(S.SetRelativeTo, Main(), 0); }));
    t.push_back(Row(kShift, 118, [] { CallService(S.SetRelativeTo, Main(), 5); }));
    t.push_back(Row(kShift, 119, [] { CallService(S.ToggleFlat, Main()); }));
    t.push_back(Row(kShift, 120, [] { CallService(S.ToggleOrtho, Main()); }));
    t.push_back(Row(kShift, 122, [] { CallService(S.ToggleOpenGL); }));
    t.push_back(Row(kShift, 123, [] { CallService(S.SyncCommand, 1); }));
}

void AddCtrl(std::vector<KeyRow> &t) {
    t.push_back(Row(kCtrl, 1, [] { CallService(S.ZoomIn, Main(), true, true); }));
    t.push_back(Row(kCtrl, 2, [] { CallService(S.ZoomOut, Main(), true, true); }));
    t.push_back(Row(kCtrl, kEnter, [] { ResetOrPost(4); }));
    // In sync mode with a sync time other than 0 the sync unit gets the command; otherwise code 3
    // is posted and reaches Run.
    t.push_back(Row(kCtrl, 32, [] {
        if (SyncActive && SyncTime != 0)
            CallService(S.SyncCommand, 3);
        else
            Post(3);
    }));
    t.push_back(Row(kCtrl, 9, [] { CallService(S.ShowSwitchMenu); }));
    t.push_back(Row(kCtrl, 107, [] { CallService(S.IncreaseTimeScale, true); }));
    t.push_back(Row(kCtrl, 109, [] { CallService(S.DecreaseTimeScale, true); }));
    // Ctrl with an arrow turns the view by 1; the same arrows with Shift+Ctrl turn it by 0.01 for
    // fine aiming.
    t.push_back(Row(kCtrl, kLeft, [] { CallService(S.RotateView, Main(), -1, 0, 0, true); }));
    t.push_back(Row(kCtrl, kRight, [] { CallService(S.RotateView, Main(), 1, 0, 0, true); }));
    t.push_back(Row(kCtrl, kUp, [] { CallService(S.RotateView, Main(), 0, -1, 0, true); }));
    t.push_back(Row(kCtrl, kDown, [] { CallService(S.RotateView, Main(), 0, 1, 0, true); }));
    t.push_back(Row(kCtrl, kPageUp, [] { Snapshot(-1); }));
    t.push_back(Row(kCtrl, kPageDown, [] { Snapshot(1); }));
    t.push_back(Row(kCtrl, 113, [] { CallService(S.ToggleView, FirstView(), true, true); }));
    t.push_back(Row(kCtrl, 114, [] { Activate("Search"); }));
    t.push_back(Row(kCtrl, 115, [] { Activate("Video", {"", false, false}); }));
    t.push_back(Row(kCtrl, 116, [] { Activate("Calc"); }));
    t.push_back(Row(kCtrl, 117, [] { Activate("Notepad"); }));
    t.push_back(Row(kCtrl, 118, [] { Activate("Map"); }));
    t.push_back(Row(kCtrl, 119, [] { CallService(S.ToggleView, ModelView, true, false); }));
    t.push_back(Row(kCtrl, 120, [] { CallService(S.ToggleView, FirstGraph3D(), true, false); }));
    t.push_back({kCtrl, 121, 121, [](int, int &code) {
                     Activate("Colors");
                     code = 0;
                 }});
    t.push_back(Row(kCtrl, 122, [] { CallService(S.ToggleViewerFullScreen); }));
    // Acts on a browser that exists and is showing; a hidden one is neither opened nor changed by
    // this key.
    t.push_back(Row(kCtrl, 123, [] {
        PanelForm *b = FindWindow("Browser");
        if (b && b->isVisible())
            CallService(S.BrowserActivateBar, -2);
    }));
    // The digits 1 to 9 select saved paths 0 to 8: Ctrl+3 is code 51, and 51 - 49 = 2. Ctrl+0
    // follows in its own row as path 9, because its code, 48, lies before that of 1.
    t.push_back(
        {kCtrl, 49, 57, [](int key, int &) { CallService(S.SelectSavedPath, key - 49, false); }});
    t.push_back(Row(kCtrl, 48, [] { CallService(S.SelectSavedPath, 9, false); }));
    // An upper-case letter's character value is also its key code, so the letter serves as the key
    // directly. The lambda copies the entry and picks the service by its ext flag when pressed.
    for (const LetterTool &l : CtrlLetterTools())
        t.push_back(Row(kCtrl, l.letter,
                        [l] { CallService(l.ext ? S.SetToolsExt : S.SetTools, l.bit, 1); }));
}

void AddShiftCtrl(std::vector<KeyRow> &t) {
    t.push_back(Row(kShiftCtrl, kEnter, [] { CallService(S.StepSnapshot, true); }));
    t.push_back(
        Row(kShiftCtrl, kLeft, [] { CallService(S.RotateView, Main(), -0.01, 0, 0, true); }));
    t.push_back(
        Row(kShiftCtrl, kRight, [] { CallService(S.RotateView, Main(), 0.01, 0, 0, true); }));
    t.push_back(Row(kShiftCtrl, kUp, [] { CallService(S.RotateView, Main(), 0, -0.01, 0, true); }));
    t.push_back(
        Row(kShiftCtrl, kDown, [] { CallService(S.RotateView, Main(), 0, 0.01, 0, true); }));
    t.push_back(Row(kShiftCtrl, kPageUp, [] { Snapshot(-10); }));
    t.push_back(Row(kShiftCtrl, kPageDown, [] { Snapshot(10); }));
    t.push_back(Row(kShiftCtrl, 113, [] { Activate("Axes"); }));
    t.push_back(Row(kShiftCtrl, 115, [] { Activate("Video", {"", true, false}); }));
    t.push_back(Row(kShiftCtrl, 118, [] { Activate("Burn"); }));
    t.push_back(Row(kShiftCtrl, 119, [] { CallService(S.ToggleView, Model2View, true, false); }));
    t.push_back(Row(kShiftCtrl, 120, [] { Activate("Graph2"); }));
}

void AddAlt(std::vector<KeyRow> &t) {
    t.push_back(Row(kAlt, kEnter, [] { CallService(S.ShowObjectPage, true); }));
    t.push_back(Row(kAlt, kLeft, [] { CallService(S.StepAsymmetry, -0.05, true); }));
    t.push_back(Row(kAlt, kRight, [] { CallService(S.StepAsymmetry, 0.05, true); }));
    t.push_back(Row(kAlt, kUp, [] { CallService(S.SetFieldOfView, Main(), -5, true, true); }));
    t.push_back(Row(kAlt, kDown, [] { CallService(S.SetFieldOfView, Main(), 5, true, true); }));
    // Alt+Delete. With RunState 0 the views and the data panel are redrawn here, after the
    // clearing, so that the old figures do not stay on the screen.
    t.push_back(Row(kAlt, 46, [] {
        CallService(S.ClearStatistics);
        if (RunState == 0) {
            CallService(S.RedrawViews, -2);
            CallService(S.RefreshDataPanel);
        }
    }));
    // Alt+F flips the present setting, taken as off when the service that reports it is not set.
    // The reload comes after the change so that the fonts are loaded under the new setting.
    t.push_back(Row(kAlt, 'F', [] {
        const bool on = S.FontTextures ? S.FontTextures() : false;
        CallService(S.SetFontTextures, !on);
        CallService(S.ReloadFonts, true, true);
    }));
    // The Alt letters need three target services, so a number stands in place of the ext flag that
    // is enough for the Ctrl letters.
    struct AltTool {
        char letter;
        int which; // 0 SetTools, 1 SetToolsExt, 2 SetToolLabels
        int32_t bit;
    };
    static const AltTool tools[] = {
        {'C', 1, 0x800000}, {'D', 1, 0x400000}, {'E', 1, 0x1000000}, {'G', 1, 0x200000},
        {'H', 0, 0x8},      {'I', 0, 0x20},     {'M', 0, 0x4},       {'N', 0, 0x2},
        {'Q', 0, 0x400000}, {'S', 2, 0x40},     {'W', 0, 0x200000},  {'X', 0, 0x1000000},
        {'Z', 0, 0x100000},
    };
    for (const AltTool &a : tools)
        t.push_back(Row(kAlt, a.letter, [a] {
            const auto &f = a.which == 0   ? S.SetTools
                            : a.which == 1 ? S.SetToolsExt
                                           : S.SetToolLabels;
            CallService(f, a.bit, 1);
        }));
}

void AddCtrlAlt(std::vector<KeyRow> &t) {
    t.push_back(Row(kCtrlAlt, kEnter, [] { CallService(S.PredictBalloonFlight); }));
    t.push_back(Row(kCtrlAlt, 113, [] { Activate("Onboard", {"", false, false}); }));
    t.push_back(Row(kCtrlAlt, 114, [] { Activate("Browser"); }));
    t.push_back(Row(kCtrlAlt, 115, [] { Activate("Video360"); }));
    t.push_back(Row(kCtrlAlt, 116, [] { CallService(S.SetShowLogo, 1); }));
    t.push_back(Row(kCtrlAlt, 117, [] { Activate("Video", {"", false, true}); }));
    t.push_back(Row(kCtrlAlt, 118, [] { Activate("Onboard", {"", false, true}); }));
    t.push_back(Row(kCtrlAlt, 119, [] { CallService(S.AddView, true, -1); }));
    t.push_back(Row(kCtrlAlt, 120, [] { CallService(S.AddGraph3D, true, -1); }));
    t.push_back(Row(kCtrlAlt, 121, [] { CallService(S.GoogleEarthLink, 1); }));
    t.push_back(Row(kCtrlAlt, 122, [] { CallService(S.SetPanelsStyle, -1, true); }));
    t.push_back(Row(kCtrlAlt, 123, [] { Activate("Preset"); }));
}

// The set with all three modifiers has just these two rows; other keys pressed with Shift+Ctrl+Alt
// find no row and do nothing.
void AddAll(std::vector<KeyRow> &t) {
    t.push_back(Row(kAll, kPageUp, [] { Snapshot(-100); }));
    t.push_back(Row(kAll, kPageDown, [] { Snapshot(100); }));
}

} // namespace

// One entry for each letter from A to Z. A bit has meaning only together with ext: J and N both
// carry 0x2000000, but N's belongs to the extended set. H uses the top bit, which does not fit a
// positive int32_t, hence the cast; without it the braces would reject the value as narrowing.
const std::vector<LetterTool> &CtrlLetterTools() {
    static const std::vector<LetterTool> rows = {
        {'A', false, 0x800000},   {'B', false, 0x200},
        {'C', false, 0x400},      {'D', false, 0x2000},
        {'E', false, 0x800},      {'F', false, 0x80000},
        {'G', false, 0x1000},     {'H', false, static_cast<int32_t>(0x80000000u)},
        {'I', true, 0x100000},    {'J', false, 0x2000000},
        {'K', false, 0x20000},    {'L', false, 0x10000},
        {'M', false, 0x20000000}, {'N', true, 0x2000000},
        {'O', false, 0x8000},     {'P', false, 0x1},
        {'Q', false, 0x40000000}, {'R', false, 0x80},
        {'S', false, 0x10},       {'T', false, 0x4000},
        {'U', false, 0x40},       {'V', false, 0x100},
        {'W', false, 0x4000000},  {'X', false, 0x8000000},
        {'Y', false, 0x40000},    {'Z', false, 0x10000000},
    };
    return rows;
}

// No key is listed twice within a shift set, so the order of the groups does not affect the
// result. Keep it so when adding rows: a second row for the same key and set would never be
// reached.
const std::vector<KeyRow> &KeyDownMap() {
    static const std::vector<KeyRow> table = [] {
        std::vector<KeyRow> t;
        AddNoModifier(t);
        AddShift(t);
        AddCtrl(t);
        AddShiftCtrl(t);
        AddAlt(t);
        AddCtrlAlt(t);
        AddAll(t);
        return t;
    }();
    return table;
}

void MainKeyDown(int &keyCode, int &shift) {
    // Comes before the lookup, so a visible tip is updated by keys that have no row too.
    if (S.TipVisible && S.TipVisible())
        CallService(S.TipUpdate, std::string());
    // These must leave before the table is searched: Ctrl+Enter posts code 4, and Ctrl may still
    // be held down when that code arrives.
    if (keyCode >= 3 && keyCode <= 7) {
        CallService(S.Run, keyCode);
        return;
    }
    // The row gets this copy as well as the caller's variable, so it can still tell which key was
    // pressed after clearing the code.
    const int key = keyCode;
    for (const KeyRow &row : KeyDownMap())
        if (row.shift == shift && key >= row.firstKey && key <= row.lastKey) {
            row.action(key, keyCode);
            return;
        }
}

// Print Screen, code 44, is handled on release. With no modifier it saves a screenshot, with
// Ctrl+Alt it goes to video recording, and other combinations are ignored, as is the key itself in
// test mode.
void MainKeyUp(int &keyCode, int &shift) {
    if (keyCode != 44 || TestSwitch)
        return;
    if (shift == 0)
        CallService(S.SaveScreenshot);
    else if (shift == kCtrlAlt)
        CallService(S.VideoRecord, 1, std::string());
}

} // namespace tarvo

namespace tarvo {

// The edit letters are sorted out before the general letter range, which would otherwise claim
// them: C gives EditLetter, D gives Letter. Codes are compared as upper-case characters; the
// arrows, the paging keys and the numeric keypad end up as Other.
KeyClass ClassOfKey(int key) {
    if (key >= 112 && key <= 123)
        return KeyClass::FunctionKey;
    switch (key) {
    case 27: return KeyClass::Escape;
    case 'C': case 'H': case 'V': case 'X': case 'Z': return KeyClass::EditLetter;
    case 32: return KeyClass::Space;
    case 9: return KeyClass::Tab;
    case 13: return KeyClass::Enter;
    default: break;
    }
    if (key >= 'A' && key <= 'Z')
        return KeyClass::Letter;
    if (key >= '0' && key <= '9')
        return KeyClass::Digit;
    return KeyClass::Other;
}

// CtrlOrAlt leaves out Shift alone, so Shift+D still types a capital in a field. Enter needs two
// rows because its plain form is forwarded in test mode only; outside it no row fits and the field
// keeps the key. The last row drops Alt: Ctrl+Alt+Page Up (state 6) arrives as Ctrl+Page Up (state
// 2) and moves one snapshot back.
const PanelKeyRule &PanelKeys() {
    using K = KeyClass;
    using P = KeyPass;
    static const PanelKeyRule rule = {
        {K::FunctionKey, AnyShift, TestMode::Any, P::Forward},
        {K::Escape, AnyShift, TestMode::Any, P::Forward},
        {K::EditLetter, AnyShift, TestMode::Any, P::Keep},
        {K::Letter, CtrlOrAlt, TestMode::Any, P::Forward},
        {K::Digit, CtrlOrAlt, TestMode::Any, P::Forward},
        {K::Space, CtrlOrAlt, TestMode::Any, P::Forward},
        {K::Tab, CtrlOrAlt, TestMode::Any, P::Forward},
        {K::Enter, AnyModifier, TestMode::Any, P::Forward},
        {K::Enter, NoShift, TestMode::On, P::Forward},
        {K::Other, AltWithOther, TestMode::Any, P::ForwardNoAlt},
    };
    return rule;
}

// The added row must stand before the shared ones, whose EditLetter row would answer Keep first. A
// plain C, or Shift+C, misses the added row and is still kept.
const PanelKeyRule &ModelWindowKeys() {
    // No field takes edit shortcuts here.
    static const PanelKeyRule rule = WithRows(
        {{KeyClass::EditLetter, CtrlOrAlt, TestMode::Any, KeyPass::Forward}}, PanelKeys());
    return rule;
}

PanelKeyRule WithRows(const PanelKeyRule &own, const PanelKeyRule &rule) {
    PanelKeyRule all = own;
    all.insert(all.end(), rule.begin(), rule.end());
    return all;
}

// The shift state becomes a single bit to test against the row's mask: Ctrl (2) gives 0x04, which
// is in CtrlOrAlt (0xFC), while Shift (1) gives 0x02, which is not.
KeyPass PanelKeyPass(const PanelKeyRule &rule, int keyCode, int shift, bool testMode) {
    const KeyClass keys = ClassOfKey(keyCode);
    const ShiftStates state = OnlyShift(shift);
    for (const PanelKeyRow &row : rule) {
        const bool key = row.keyCode ? row.keyCode == keyCode : row.keys == keys;
        // Any fits both modes, On needs testMode true, and Off needs it false, since for Off the
        // inner comparison is false.
        const bool test = row.test == TestMode::Any || (row.test == TestMode::On) == testMode;
        if (key && (row.shifts & state) && test)
            return row.pass;
    }
    return KeyPass::Keep;
}

// The decision is made before forwarding, because a forwarded key has its code set to 0 and could
// no longer be classed. Removing Alt affects just the value passed on; the caller's shift stays as
// it was.
KeyPass PanelKeyDown(const PanelKeyRule &rule, int &keyCode, int &shift) {
    const KeyPass pass = PanelKeyPass(rule, keyCode, shift, TestSwitch);
    if (pass == KeyPass::Forward)
        ForwardKeyDown(keyCode, shift);
    else if (pass == KeyPass::ForwardNoAlt)
        ForwardKeyDown(keyCode, shift & ~4);
    return pass;
}

void PanelKeyUp(int &keyCode, int &shift) { PrintScreenKeyUp(keyCode, shift); }

} // namespace tarvo
