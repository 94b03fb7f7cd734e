/*
 * Keeps the panel's controls and MissionFields in step both ways: typing reaches the store through
 * a control's Change, and a change of the store comes back through the observer and ShowFields.
 * While ShowFields writes to the controls, showing_ keeps their Change handlers from storing the
 * text again. The button, Enter and a step of a balloon field all end in Calculate, which settles
 * the fields before it starts the calculation of the selected Mode item.
 */
#include "ui/mission/calc_window.h"

#include "common/field_stepping.h"
#include "common/value_helpers.h"
#include "engine/launch_fields.h"
#include "mission/field_checks.h"
#include "mission/mission_time.h"
#include "mission/setup_steps.h"
#include "mission/trajectory_search.h"
#include "platform/toolkit/application.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/scaled_layouts.h"

#include <QPointer>
#include <algorithm>

namespace tarvo {

CalcWindowHookTable CalcWindowHooks;

std::vector<HookEntry> HookEntries(const CalcWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(PredictBalloonFlight),
        TARVO_HOOK(CalcMeoTrajectory),
        TARVO_HOOK(CalcMoonTrajectory),
    };
    // clang-format on
}

namespace {

// The QPointer becomes null by itself when the window is destroyed, so CalcPanel needs no clearing
// in the destructor.
QPointer<CalcWindow> calcWindow;

constexpr int kEnter = 13;
constexpr double Columns = 6, Rows = 7;

// Enter without a modifier presses Calculate (and stays with the field); the rest is the
// panels' rule.
const PanelKeyRule &CalcKeys() {
    static const PanelKeyRule rule =
        WithRows({{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own}}, PanelKeys());
    return rule;
}

struct FieldRow {
    const char *name, *tip;
};
// Each name serves as object name, caption and MissionFields key at once, so the three cannot be
// changed apart. A new row also needs its own member: BuildControls stores any name other than
// Orbit, Burst and Ascent in Descent.
const FieldRow EditRows[] = {
    {"Orbit", "Orbital altitude [m], [ft] or orbital period [s], [m], [h], [d] (Default=150km)"},
    {"Burst", "Balloon burst altitude [m], [ft] (Default=32km)"},
    {"Ascent", "Balloon ascent rate [m/s], [kn], [mph], [kph] or free lift [kg], [lb] "
               "(Default=5m/s)"},
    {"Descent", "Parachute terminal velocity [m/s], [kn], [mph], [kph] (Free fall=70m/s, "
                "Balloon=25m/s, Default=5m/s)"},
};
// The focus order of Ctrl or Alt with the arrow keys.
const char *const FocusOrder[] = {"Mission", "Orbit", "Burst", "Ascent", "Descent"};

} // namespace

CalcWindow *CalcPanel() { return calcWindow.data(); }

CalcWindow::CalcWindow(Form *owner) : PanelForm(owner) {
    calcWindow = this;
    SetCaption("Trajectory editor");
    setObjectName("Calc");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    // The controls must exist before the ShowFields, SetMode and SizeForm calls below, which fill,
    // select and size them.
    BuildControls();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) { MainKeyUp(k, s); };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    // Looks the window up at each call instead of capturing it, so a copy of this function that
    // outlives the window does nothing.
    SetCalcCaption = [](const std::string &caption) {
        if (CalcWindow *w = CalcPanel())
            w->Calc->SetCaption(caption);
    };
    // A change reported with a row of 0 or more is passed over. A name this window has no control
    // for matches nothing in ShowFields.
    observer_ = AddFieldsObserver([this](const std::string &name, int row) {
        if (row < 0)
            ShowFields(name);
    });
    ShowFields();
    // Takes up the mode already chosen; false keeps the window from being shown while it is still
    // being built.
    SetMode(TrajectoryMode, false);
    SizeForm(*this, Columns, Rows);
}

CalcWindow::~CalcWindow() {
    // The observer captured this window, so it must not be called once the window is gone.
    RemoveFieldsObserver(observer_);
    SetCalcCaption = nullptr;
}

void CalcWindow::BuildControls() {
    Mode = new DropList(Client(), "Mode");
    Mode->setObjectName("Mode");
    Mode->SetCaption("");
    Mode->SetList("Balloon trajectory|Low Earth orbit|Medium Earth orbit|Moon mission");
    Mode->SetText("Balloon trajectory");
    Mode->SetLocked(true);
    Mode->SetToolTip("Type of trajectory calculation");
    Mode->Click = [this](int16_t &item) { SetMode(item, false); };

    Mission = new DropList(Client(), "Mission");
    Mission->setObjectName("Mission");
    Mission->SetCaption("Mission");
    Mission->SetNumeric(true);
    Mission->SetAlignment(1);
    Mission->SetStyle(2);
    Mission->SetToolTip("Stimated mission time [s], [m], [h], [d], [y] (Default=2.5d)");
    // The mission time follows the text whatever its source, even while fields are shown or a
    // setup loads; just the store is spared then.
    Mission->Change = [this] {
        SetMissionTime(Mission->Text());
        if (!showing_ && !SetupLoading) {
            MissionFieldTyping("Mission");
            MissionFields.SetText("Mission", Mission->Text());
        }
    };
    Mission->MouseMove = [this](int16_t &button, int16_t &shift, float &, float &dy) {
        SpinMission(button, shift, dy);
    };
    Mission->Up = [this] {
        if (ModifierKeys() < 2)
            SpinMission(1, 0, -1);
    };
    // Ctrl or Alt makes ModifierKeys 2 or more and moves the focus to Orbit; otherwise the key
    // acts as a one-pixel drag. Up has no such move, since Mission is first in the focus order.
    Mission->Down = [this] {
        if (ModifierKeys() >= 2)
            Orbit->SetFocus();
        else
            SpinMission(1, 0, 1);
    };

    for (const FieldRow &r : EditRows) {
        auto *e = new Edit(Client(), r.name);
        e->setObjectName(r.name);
        e->SetCaption(r.name);
        e->SetToolTip(r.tip);
        e->SetNumeric(true);
        e->SetAlignment(1);
        // The handlers keep their own copy of the name, as they run long after this loop has
        // ended.
        const std::string name = r.name;
        e->Change = [this, e, name] {
            if (showing_ || SetupLoading)
                return;
            MissionFieldTyping(name);
            MissionFields.SetText(name, e->Text());
        };
        e->Accept = [name] { SettleMissionField(name); };
        e->Up = [this, name] { StepField(name, true); };
        e->Down = [this, name] { StepField(name, false); };
        (name == "Orbit"    ? Orbit
         : name == "Burst"  ? Burst
         : name == "Ascent" ? Ascent
                            : Descent) = e;
    }

    Calc = new Button(Client(), "Calc");
    Calc->setObjectName("Calc");
    Calc->SetCaption("Calculate");
    Calc->SetToolTip("Calculate trajectory");
    Calc->Click = [this] { Calculate(); };
}

void CalcWindow::ShowFields(const std::string &name) {
    showing_ = true;
    for (auto *e : {Orbit, Burst, Ascent, Descent})
        if (name.empty() || name == e->objectName().toStdString())
            SetEditText(*e, MissionFields.Text(e->objectName().toStdString()));
    if (name.empty() || name == "Mission")
        SetEditText(*Mission, MissionFields.Text("Mission"));
    showing_ = false;
}

void CalcWindow::Activate(const ActivateArgs &) { TogglePanel(); }

void CalcWindow::Closing(bool &cancel, int mode) { CloseHides(cancel, mode); }

void CalcWindow::Form_Resize() {
    SnapToCells(*this, resizing_, Columns, Rows, [this] {
        LayoutView v;
        v.client = Client();
        LayoutCalc(v);
    });
}

void CalcWindow::SetMode(int32_t value, bool show) {
    if (value < 0)
        value = 0;
    if (value != Mode->ListIndex())
        Mode->SelectItem(static_cast<int16_t>(value));
    TrajectoryMode = value;
    // Activate toggles, so it is called for a hidden window alone; a shown one would be hidden.
    if (show && isHidden())
        Activate({});
}

void CalcWindow::Calculate() {
    if (RunState != 0)
        return;
    // Tested before the fields are settled, so a stop works even when a field cannot be
    // understood.
    if (Note().Active) {
        Note().Active = false; // the running design stops after its trial
        return;
    }
    // A field not understood is put back to its last good text before the trajectory reads it.
    for (const char *name : {"Mission", "Orbit", "Burst", "Ascent", "Descent"})
        if (!SettleMissionField(name))
            return;
    const auto call = [](const std::function<void()> &f) {
        if (f)
            f();
    };
    // The default case takes item 0 and also -1, no selection, which StepField likewise treats as
    // the balloon mode.
    switch (Mode->ListIndex()) {
    case 1:
        CalcLeoTrajectory();
        break;
    case 2:
        call(CalcWindowHooks.CalcMeoTrajectory);
        break;
    case 3:
        call(CalcWindowHooks.CalcMoonTrajectory);
        break;
    default:
        call(CalcWindowHooks.PredictBalloonFlight);
        break;
    }
}

void CalcWindow::SpinMission(int button, int shift, double dy) {
    const std::string next = SpinMissionText(Mission->Text(), button, shift, dy);
    // Setting the text runs Change, which stores it; an unchanged text is not set again.
    if (next != Mission->Text())
        Mission->SetText(next);
}

void CalcWindow::StepField(const std::string &name, bool up) {
    if (ModifierKeys() >= 2) {
        const auto at = std::find(std::begin(FocusOrder), std::end(FocusOrder), name);
        const auto i = at - std::begin(FocusOrder);
        const auto next = up ? i - 1 : i + 1;
        // From Burst, at 2, up gives 1, Orbit, and down gives 3, Ascent. Orbit's up gives 0,
        // Mission, handled apart because it is a DropList that the search for an Edit would miss.
        // Descent's down gives 5, past the end, and the focus stays.
        if (next == 0)
            Mission->SetFocus();
        else if (next > 0 && next < std::ssize(FocusOrder))
            if (auto *e = findChild<Edit *>(FocusOrder[next]))
                e->SetFocus();
        return;
    }
    MissionField field(name);
    const bool changed = up ? IncEditValue(field, 1, -1) : DecEditValue(field, 1, -1);
    // In balloon mode a changed Burst, Ascent or Descent starts a new prediction at once. It goes
    // through Calculate, so nothing starts while the simulation runs.
    if (changed && name != "Orbit" && Mode->ListIndex() <= 0)
        Calculate();
}

void CalcWindow::KeyDownHandler(int &keyCode, int &shift) {
    // The key is copied first because PanelKeyDown receives keyCode by reference and may change
    // it. The test for Enter keeps other keys that pass as Own from starting a calculation.
    const int key = keyCode;
    if (PanelKeyDown(CalcKeys(), keyCode, shift) == KeyPass::Own && key == kEnter)
        Calculate();
}

} // namespace tarvo
