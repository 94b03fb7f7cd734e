/*
 * Builds and drives one extra 3D view window. Each event handler looks its record up again by
 * index and then either calls a service from MainServices or changes the record directly. Keys run
 * through a table built on first use, and a key without a row goes on to the main window. The menu
 * is built in two stages: the constructor makes the fixed items, and the longer lists and the
 * ticks are filled in just before the menu opens. Item indexes double as the codes stored in the
 * record, so captions, indexes and tick tests have to change together.
 */
#include "ui/main/view_window.h"

#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/value_helpers.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/window_kind.h"
#include "render/view_windows.h"
#include "startup/names.h"
#include "startup/sensors.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/docking.h"
#include "ui/main/main_menu.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"

#include <QCursor>
#include <QVBoxLayout>
#include <functional>
#include <vector>

namespace tarvo {

bool IgnoreResize = false;

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kApps = 93, kF1 = 112, kF8 = 119,
              kF11 = 122, kPrintScreen = 44;
// These are sums of the bits Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt is 2 + 4 = 6. ViewKeyDown
// masks the shift state with 7 to compare it with them.
constexpr int kNone = 0, kShift = 1, kCtrl = 2, kShiftCtrl = 3, kAlt = 4, kCtrlAlt = 6;

using ViewAction = std::function<void(View &w, ViewData &v)>;

struct ViewKeyRow {
    int shift, key;
    ViewAction action;
};

const MainServiceTable &S() {
    return MainServices;
}

// The distances are captured when the table is built, but the service is read from MainServices at
// the key press, so the table may be built before the services are filled in.
ViewAction Pan(double dx, double dy) {
    return [=](View &, ViewData &v) { CallService(S().PanView, v, dx, dy, 0.0, false, true); };
}
ViewAction Rotate(double yaw, double pitch, double roll) {
    return [=](View &, ViewData &v) { CallService(S().RotateView, v, yaw, pitch, roll, true); };
}
ViewAction Fov(double d) {
    return [=](View &, ViewData &v) { CallService(S().SetFieldOfView, v, d, true, true); };
}
ViewAction Zoom(bool in, bool fine, bool refresh) {
    return
        [=](View &, ViewData &v) { CallService(in ? S().ZoomIn : S().ZoomOut, v, fine, refresh); };
}

const std::vector<ViewKeyRow> &ViewKeys() {
    static const std::vector<ViewKeyRow> rows = [] {
        // Codes 1 and 2 are what the wheel hook posts for a notch forward and a notch back. There
        // is no row for them with Alt, so those pass on to the main window.
        std::vector<ViewKeyRow> t = {
            {kNone, 1, Zoom(true, false, true)},
            {kNone, 2, Zoom(false, false, true)},
            {kNone, kLeft, Pan(100, 0)},
            {kNone, kRight, Pan(-100, 0)},
            {kNone, kUp, Pan(0, 100)},
            {kNone, kDown, Pan(0, -100)},
            {kNone, kApps, [](View &w, ViewData &) { w.ShowViewMenu(); }},
            {kShift, 1, Fov(-5)},
            {kShift, 2, Fov(5)},
            {kShift, kLeft, Rotate(0, 0, 1)},
            {kShift, kRight, Rotate(0, 0, -1)},
            {kShift, kUp, Zoom(true, false, false)},
            {kShift, kDown, Zoom(false, false, false)},
            {kShift, kF1 + 5, [](View &, ViewData &v) { CallService(S().SetRelativeTo, v, 0); }},
            {kShift, kF1 + 6, [](View &, ViewData &v) { CallService(S().SetRelativeTo, v, 5); }},
            {kShift, kF1 + 7, [](View &, ViewData &v) { CallService(S().ToggleFlat, v); }},
            {kShift, kF1 + 8, [](View &, ViewData &v) { CallService(S().ToggleOrtho, v); }},
            {kCtrl, 1, Zoom(true, true, true)},
            {kCtrl, 2, Zoom(false, true, true)},
            {kCtrl, kLeft, Rotate(-1, 0, 0)},
            {kCtrl, kRight, Rotate(1, 0, 0)},
            {kCtrl, kUp, Rotate(0, -1, 0)},
            {kCtrl, kDown, Rotate(0, 1, 0)},
            {kCtrl, kF11, [](View &w, ViewData &) { ToggleMaximized(w); }},
            {kShiftCtrl, kLeft, Rotate(-0.01, 0, 0)},
            {kShiftCtrl, kRight, Rotate(0.01, 0, 0)},
            {kShiftCtrl, kUp, Rotate(0, -0.01, 0)},
            {kShiftCtrl, kDown, Rotate(0, 0.01, 0)},
            {kAlt, kUp, Fov(-5)},
            {kAlt, kDown, Fov(5)},
            {kCtrlAlt, kF8, [](View &w, ViewData &) { CallService(S().AddView, true, w.N); }},
        };
        // Shift+F1 .. F5: Free (toggled), Simul, Tactic, Onboard, Ship.
        for (int mode = 0; mode <= 4; ++mode)
            t.push_back({kShift, kF1 + mode,
                         [mode](View &, ViewData &v) { CallService(S().SetFollow, v, mode); }});
        return t;
    }();
    return rows;
}

// The position is the code handed to SetFollow, so the order is fixed. The "Look at" menu takes
// entries 4 to 7 from here with the same codes; planets use 9 to 16 and the chosen object 17.
const char *const kFollowObjects[] = {"Free", "Simul", "Tactic", "Onboard",
                                      "Ship", "Earth", "Moon",   "Sun"};
// The texts are also the data: choosing an item and ticking it both parse the caption back into an
// angle. Menu item i shows entry i - 1, so item 9 is the 45 degree one.
const char *const kFovCaptions[] = {"1\"",        "1'",         "1\xC2\xBA",  "2\xC2\xBA",
                                    "5\xC2\xBA",  "10\xC2\xBA", "20\xC2\xBA", "30\xC2\xBA",
                                    "45\xC2\xBA", "60\xC2\xBA", "90\xC2\xBA", "120\xC2\xBA",
                                    "150\xC2\xBA"};
// Menu item i shows entry i - 2, because items 0 and 1 are "Disabled" and "Default"; item 10 is
// therefore "1 : 1". The spaces around the colon matter, since ticking compares these texts with
// FormatRatio's result.
const char *const kRatios[] = {"1 : 20", "1 : 15",  "1 : 10", "1 : 7.5", "1 : 5", "1 : 3",
                               "1 : 2",  "1 : 1.5", "1 : 1",  "1.5 : 1", "2 : 1", "3 : 1",
                               "5 : 1",  "7.5 : 1", "10 : 1", "15 : 1",  "20 : 1"};

void RedrawWhileStopped() {
    if (RunState == 0)
        CallService(MainServices.RedrawViews, -2);
}

// The planet items 10 .. 16 beside the designed item 9, and the captions of 9 .. 16.
void FillPlanets(MenuArray &planets) {
    // Existing items are skipped, so the menu can be filled again at each opening without loading
    // an index twice.
    for (int code = 10; code <= 16; ++code)
        if (!planets.Exists(code))
            planets.Load(code, BodyName(code));
    for (int code = 9; code <= 16; ++code)
        planets[code].SetCaption(BodyName(code));
}

// Also clears the ticks of the other items. A value outside the array ticks nothing, so code 12
// marks a planet in one array while the object array beside it ends up without a tick.
void CheckCodes(MenuArray &items, int32_t value) {
    for (int i : items.Indices())
        SetChecked(items[i], i == value);
}

} // namespace

GlSurface *SetUpViewForm(Form &form, const std::string &caption) {
    form.SetCaption(caption);
    form.SetKeyPreview(true);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    form.setFont(f);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    form.setPalette(pal);
    form.setAutoFillBackground(true);
    SetTitleBoxes(form, false, true); // maximised for full screen
    auto *layout = new QVBoxLayout(form.Client());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout puts the surface under the client widget, so Qt deletes it together with the
    // window; callers get a pointer they must not delete.
    auto *surface = new GlSurface(form.Client());
    layout->addWidget(surface);
    return surface;
}

// The surface has to exist first, because the mouse and the handlers below attach to it. The
// handlers capture the window and not a record, so a record that has gone shows up as null at the
// next event.
View::View(Form *owner, int32_t n) : Form(owner), N(n) {
    Surface = SetUpViewForm(*this, "View");
    Move(180, 450, 4800, 4800);

    mouse_ = std::make_unique<CameraMouse>(*Surface, [this] { return Record(); });
    mouse_->RightClick = [this] { ShowViewMenu(); };
    mouse_->Attach(Surface->mouse);
    // A record without a GL context is left alone here.
    Surface->Resize = [this] {
        if (ViewData *v = Record(); v && v->GLContext)
            ResizeView(*v);
    };
    // The test is on the main view's context, not this one's, because the call redraws the views
    // in general. A running simulation is not asked for an extra redraw.
    Surface->Uncovered = [] {
        if (MainView.GLContext && RunState == 0)
            CallService(MainServices.RedrawViews, -2);
    };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int &k, int &s) { ViewKeyDown(k, s); };
    KeyUp = PrintScreenKeyUp;
    // Closing from the control menu only hides the window, with the same ToggleView call as the
    // menu's "Hide", and the unload is cancelled even when no record is found. Other unload modes
    // go through, and the hook comes off first.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            if (ViewData *v = Record())
                CallService(MainServices.ToggleView, *v, true, false);
            return;
        }
        HookView(this, false);
    };
    BuildMenu();
    HookView(this, true);
}

// Covers a window that is deleted without passing through QueryUnload.
View::~View() {
    HookView(this, false);
}

ViewData *View::Record() const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (N < 0 || N >= static_cast<int32_t>(Views.size()))
        return nullptr;
    return &Views[static_cast<size_t>(N)];
}

void View::Form_Resize() {
    // The flag is shared by the View windows and is cleared before the record is looked up, so one
    // skipped event uses it up even when this window has no record.
    if (IgnoreResize) {
        IgnoreResize = false;
        return;
    }
    ViewData *v = Record();
    if (!v)
        return;
    // A view that follows onboard may not stay maximised. The code then carries on, so the size is
    // still applied to the record in this call.
    if (v->Follow == FollowOnboard && WindowState() == StateMaximized)
        SetWindowState(StateNormal);
    if (WindowState() != StateMinimized && isVisible()) {
        ResizeView(*v);
        RedrawWhileStopped();
    }
    // Reached for a minimised or hidden window too, since the panels are arranged whatever the
    // view's own state.
    if (Check("Options.SnapPanels").Checked())
        CallService(MainServices.ArrangePanels);
}

// The modifiers must match exactly: Shift+Ctrl+Left is 3 and finds only its own row, a yaw of
// -0.01, not the -1 of Ctrl+Left. Without a record, every key is forwarded.
void View::ViewKeyDown(int &keyCode, int &shift) {
    const int s = shift & 7;
    if (ViewData *v = Record())
        for (const ViewKeyRow &row : ViewKeys())
            if (row.shift == s && row.key == keyCode) {
                // The action may add a view, so the record pointer is not used after it.
                row.action(*this, *v);
                return;
            }
    ForwardKeyDown(keyCode, shift);
}

// Creates just the items that need no lists. The object arrays come before their planet arrays,
// which reuse the same Click handler, so an index from either array reaches the service as a code.
void View::BuildMenu() {
    mnFollow = &mnMenu.AddSubmenu("Follow");
    mnFollowObject = &mnFollow->AddArray([this](int i) {
        if (ViewData *v = Record())
            CallService(MainServices.SetFollow, *v, static_cast<int32_t>(i));
    });
    for (int i = 0; i < 8; ++i)
        mnFollowObject->Load(i, kFollowObjects[i]);
    mnFollow->AddItem("-");
    mnFollowPlanet = &mnFollow->AddArray(mnFollowObject->Click);
    mnFollowPlanet->Load(9, "Planet");
    mnFollow->AddItem("-");
    mnFollowSelection = &mnFollow->AddItem("Object", [this] { mnFollowObject->Click(17); });

    mnLookAt = &mnMenu.AddSubmenu("Look at");
    mnLookAtObject = &mnLookAt->AddArray([this](int i) {
        if (ViewData *v = Record())
            CallService(MainServices.SetLookAt, *v, static_cast<int32_t>(i));
    });
    mnLookAtObject->Load(0, "Free");
    // Codes 1 to 3 are left out here, yet the remaining items keep their Follow codes instead of
    // being renumbered.
    for (int i = 4; i < 8; ++i)
        mnLookAtObject->Load(i, kFollowObjects[i]);
    mnLookAt->AddItem("-");
    mnLookAtPlanet = &mnLookAt->AddArray(mnLookAtObject->Click);
    mnLookAtPlanet->Load(9, "Planet");
    mnLookAt->AddItem("-");
    mnLookAtSelection = &mnLookAt->AddItem("Object", [this] { mnLookAtObject->Click(17); });

    mnRelativeTo = &mnMenu.AddSubmenu("Relative to");
    mnRelativeToObject = &mnRelativeTo->AddArray([this](int i) {
        if (ViewData *v = Record())
            CallService(MainServices.SetRelativeTo, *v, static_cast<int32_t>(i));
    });
    const char *const relative[] = {"Auto", "Earth", "Moon", "Sun", "Air"};
    // The indexes start at 4, hence the offset: 4 shows "Auto", 5 "Earth" and 8 "Air".
    for (int i = 4; i <= 8; ++i)
        mnRelativeToObject->Load(i, relative[i - 4]);
    mnRelativeTo->AddItem("-");
    mnRelativeToPlanet = &mnRelativeTo->AddArray(mnRelativeToObject->Click);
    mnRelativeToPlanet->Load(9, "Planet");

    mnFOVX = &mnMenu.AddSubmenu("FOV");
    mnFOV = &mnFOVX->AddArray([this](int i) { ChooseFieldOfView(i); });
    mnFOV->Load(0, "Default");

    // Wraps an action so that the record is looked up at the click, not when the menu is built;
    // with no record the click does nothing.
    auto onRecord = [this](std::function<void(ViewData &)> f) {
        return [this, f] {
            if (ViewData *v = Record())
                f(*v);
        };
    };
    mnFlat = &mnMenu.AddItem(
        "Flat view", onRecord([](ViewData &v) { CallService(MainServices.ToggleFlat, v); }));
    mnOrtho = &mnMenu.AddItem(
        "Orthogonal", onRecord([](ViewData &v) { CallService(MainServices.ToggleOrtho, v); }));
    mnAutoZoom = &mnMenu.AddItem("Auto zoom", onRecord([](ViewData &v) {
                                     v.AutoZoom = v.AutoZoom ? 0 : 255;
                                     ResizeView(v);
                                     RedrawWhileStopped();
                                 }));

    mnShipScaleX = &mnMenu.AddSubmenu("Ship scale");
    mnShipScale = &mnShipScaleX->AddArray([this](int i) { ChooseShipScale(i); });
    mnShipScale->Load(0, "Disabled");
    mnShipScale->Load(1, "Default");
    mnMenu.AddItem("-");

    mnClone = &mnMenu.AddSubmenu("Clone");
    mnClone->AddItem("Copy from main", onRecord([](ViewData &v) { CopyView(MainView, v, true); }));
    mnClone->AddItem("Copy to main", onRecord([](ViewData &v) { CopyView(v, MainView, true); }));
    mnClone->AddItem("Swap with main", onRecord([](ViewData &v) { SwapViews(MainView, v, true); }));

    mnSizeX = &mnMenu.AddSubmenu("Size");
    mnSize = &mnSizeX->AddArray([this](int i) { ChooseSize(i); });
    // Item 0 must exist from the start, so it gets a stand-by caption while VideoSizes is empty.
    // FillViewMenu replaces it once there are sizes.
    mnSize->Load(0, VideoSizes.empty() ? "1920 x 1080" : VideoSizes[0]);
    mnMenu.AddItem("-");
    mnMenu.AddItem("Add view", [this] { CallService(MainServices.AddView, true, N); });
    mnMenu.AddItem("-");
    mnMenu.AddItem("Hide", onRecord([](ViewData &v) {
                       CallService(MainServices.ToggleView, v, true, false);
                   }));
}

void View::FillViewMenu() {
    ViewData *v = Record();
    if (!v)
        return;
    for (MenuArray *planets : {mnFollowPlanet, mnLookAtPlanet, mnRelativeToPlanet})
        FillPlanets(*planets);

    // "Free" has its own field, so it can be ticked together with one of the Follow items.
    SetChecked((*mnFollowObject)[0], v->Free != 0);
    for (int i = 1; i < 8; ++i)
        SetChecked((*mnFollowObject)[i], v->Follow == i);
    CheckCodes(*mnFollowPlanet, v->Follow);
    SetChecked(*mnFollowSelection, v->Follow == FollowObject);
    CheckCodes(*mnLookAtObject, v->LookAt);
    CheckCodes(*mnLookAtPlanet, v->LookAt);
    SetChecked(*mnLookAtSelection, v->LookAt == FollowObject);
    // Anything below 5 counts as "Auto": the menu sends 4 for it, while Shift+F6 sends 0.
    for (int i = 4; i <= 8; ++i)
        SetChecked((*mnRelativeToObject)[i], i == 4 ? v->RelativeTo < 5 : v->RelativeTo == i);
    CheckCodes(*mnRelativeToPlanet, v->RelativeTo);

    const int sizes = static_cast<int>(VideoSizes.size());
    for (int i = 1; i < sizes; ++i)
        if (!mnSize->Exists(i))
            mnSize->Load(i, VideoSizes[static_cast<size_t>(i)]);
    for (int i = 0; i < sizes; ++i)
        (*mnSize)[i].SetCaption(VideoSizes[static_cast<size_t>(i)]);

    for (int i = 1; i <= 13; ++i)
        if (!mnFOV->Exists(i))
            mnFOV->Load(i, kFovCaptions[i - 1]);
    // "Default" is an action, not a state, so it is never ticked.
    SetChecked((*mnFOV)[0], false);
    // The parsed caption must equal the field exactly; an angle between two listed ones leaves the
    // list without a tick.
    for (int i = 1; i <= 13; ++i)
        SetChecked((*mnFOV)[i], ParseAngleSuffix((*mnFOV)[i].Caption(), true) == v->FieldOfView);

    SetChecked(*mnFlat, v->Flat != 0);
    SetChecked(*mnOrtho, v->Ortho != 0);
    SetChecked(*mnAutoZoom, v->AutoZoom != 0);

    for (int i = 2; i <= 18; ++i)
        if (!mnShipScale->Exists(i))
            mnShipScale->Load(i, kRatios[i - 2]);
    // A negative scale means disabled and 0 means default; the ratios below are compared as text.
    SetChecked((*mnShipScale)[0], v->ShipScale < 0);
    SetChecked((*mnShipScale)[1], v->ShipScale == 0);
    const std::string ratio = FormatRatio(v->ShipScale, " : ");
    for (int i = 2; i <= 18; ++i)
        SetChecked((*mnShipScale)[i], (*mnShipScale)[i].Caption() == ratio);
}

void View::ShowViewMenu() {
    // Filling comes first because the items beyond the fixed ones do not exist before it. Without
    // a record the menu still opens, with its ticks unchanged.
    FillViewMenu();
    PopupMenu(mnMenu, QCursor::pos());
    RedrawWhileStopped();
}

void View::ChooseFieldOfView(int index) {
    ViewData *v = Record();
    if (!v)
        return;
    double fov = 45;
    if (index == 0) {
        if (v->Follow == FollowOnboard && !Sensors.empty()) {
            // The list is known not to be empty here, so falling back to sensor 0 for an index out
            // of range is valid.
            const size_t s =
                CurrentSensor >= 0 && CurrentSensor < static_cast<int32_t>(Sensors.size())
                    ? static_cast<size_t>(CurrentSensor)
                    : 0;
            fov = Sensors[s].FieldOfView;
        }
    } else {
        fov = ParseAngleSuffix((*mnFOV)[index].Caption(), true);
    }
    // The menu passes a full angle with the first flag false, where the keys pass a step of 5 with
    // it true.
    CallService(MainServices.SetFieldOfView, *v, fov, false, false);
}

void View::ChooseShipScale(int index) {
    ViewData *v = Record();
    if (!v)
        return;
    // Writes the values that FillViewMenu tests: -1 for "Disabled", 0 for "Default", otherwise the
    // ratio parsed from the caption.
    v->ShipScale = index == 0 ? -1 : index == 1 ? 0 : ParseRatio((*mnShipScale)[index].Caption());
    RedrawWhileStopped();
}

void View::ChooseSize(int index) {
    // The same sizing as the main window's, restore included.
    SizeMainWindow(*this, (*mnSize)[index].Caption());
}

// The shift state is a copy, so changes the main handler makes to it do not reach the caller. The
// code is cleared even when there is no main window.
void ForwardKeyDown(int &keyCode, int shift) {
    if (Form *main = MainForm(); main && main->KeyDown)
        main->KeyDown(keyCode, shift);
    keyCode = 0;
}

void PrintScreenKeyUp(int &keyCode, int &shift) {
    if (keyCode != kPrintScreen)
        return;
    if (Form *main = MainForm(); main && main->KeyUp)
        main->KeyUp(keyCode, shift);
}

View *MakeViewWindowFor(ViewData &view) {
    auto *w = new View(MainForm(), view.Index);
    KeepOnWorkAreaWhenShown(*w);
    // Stored as a Form pointer because ViewWindowOf casts back to that same type before its
    // dynamic_cast; the two casts must agree.
    view.Form = static_cast<Form *>(w);
    view.DC = w->Surface;
    return w;
}

View *ViewWindowOf(const ViewData &view) {
    // The dynamic_cast also gives null when the record's window is a form of another class.
    return dynamic_cast<View *>(static_cast<Form *>(view.Form));
}

} // namespace tarvo
