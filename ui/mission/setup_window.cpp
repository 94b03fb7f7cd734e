/*
 * Keeps the launch fields on screen and the texts in MissionFields in step in both directions.
 * Typing goes from a field's Change handler into MissionFields; changes made elsewhere come back
 * through the observer registered in the constructor, which calls ShowFields, ShowOverviewText and
 * ShowTargetRows. The showing_ flag tells the directions apart, so text put in by code is not
 * stored as if typed. Controls are built before the check entries, the font control and the
 * observer are tied to them, and the destructor undoes those ties. The location menu works for
 * this window or for the map, as useMap_ records.
 */
#include "ui/mission/setup_window.h"

#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "engine/catalogue_refs.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "mission/field_checks.h"
#include "mission/location_menu.h"
#include "mission/setup_steps.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "render/selection.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"
#include "ui/main/sync_mode.h"
#include "ui/main/window_hooks.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <cmath>

namespace tarvo {

// An entry may be unbound, so the code here tests each one before calling it; Popup alone has a
// fallback, DefaultPopup.
SetupWindowHookTable SetupWindowHooks;

// A hook added to the table needs a row here too, or a walk over the entries passes it by.
std::vector<HookEntry> HookEntries(const SetupWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ShowPresetMenu),
        TARVO_HOOK(MapPosition),
        TARVO_HOOK(MapLocation),
        TARVO_HOOK(Popup),
    };
    // clang-format on
}

namespace {

// A QPointer turns null by itself when the window is destroyed, so Setup() cannot hand out a
// dangling pointer.
QPointer<SetupWindow> setupWindow;

constexpr int kContextMenuKey = 93;
constexpr double NarrowColumns = 9.5, WideColumns = 26, Rows = 7;

// The name is the key under which the text is kept in MissionFields and the control in fields_, so
// it has to match in both; the design text stands only until a mission is there.
struct FieldRow {
    const char *name, *caption, *design, *tip;
    bool numeric;
};
// Preset, Location, Date and Time are also looked up by name through Field() and used without a
// null test, so renaming one of these rows means changing those calls as well.
const FieldRow FieldRows[] = {
    {"Preset", "", "Default", "Simulation preset", false},
    {"Location", "", "Tenerife", "Launch site", false},
    {"Date", "Time", "2007-06-26", "Launch date UTC [YYYY-MM-DD]", false},
    {"Time", "", "12:09:00", "Launch time UTC [HH:MM:SS]", false},
    {"Lat", "Lat", "28.2N", "Launch site latitude [degrees]", true},
    {"Lon", "Lon", "16.6W", "Launch site longitude [degrees]", true},
    {"Alt", "Alt", "",
     "Launch site altitude [m], [ft] (G=Relative to ground, D=Relative to geoid, "
     "Default=Relative to ellipsoid)",
     true},
    {"Heading", "Heading", "87.2º",
     "Launch initial heading [degrees] (N=0º E=90º S=180º W=270º Default=E)", true},
    {"Angle", "Angle", "90º",
     "Launch initial angle [degrees] (Vertical=90º Horizontal=0º Default=Vertical)", true},
    {"StartAngle", "Start", "29º", "Launch start angle [degrees] (Vertical=90º Horizontal=0º)",
     true},
    {"StartAlt", "at", "19km", "Altitude of the launch start angle [m], [ft]", true},
    {"EndAngle", "End", "3º", "Launch end angle [degrees] (Vertical=90º Horizontal=0º)", true},
    {"EndAlt", "at", "56km", "Altitude of the launch end angle [m], [ft]", true},
    {"TimeStep", "Step", "", "Simulation time step [s] (Default=50ms)", true},
    {"EarthPark", "Earth park", "", "Earth orbit parking delay [s] (Optional)", true},
    {"MoonPark", "Moon park", "",
     "Moon or Mars orbit parking delay [s] (R=Reverse engines, O=Deploy satellite, Default=No "
     "delay)",
     true},
    {"ThrustLimit", "Thrust limit", "", "Engine thrust limit [G] (Optional)", true},
    {"LiftLimit", "Lift limit", "",
     "Lift force limit [G] or angle of attack [degrees] (Optional)", true},
    {"Speed", "Speed", "",
     "Launch initial speed [m/s], [kn], [mph], [kph] (O=Orbit, E=Escape, A=Absolute, "
     "V=Vertical, Default=Earth rotation)",
     true},
    {"Brake", "Brake", "125km",
     "Hover or parachute braking altitude [m], [ft] or speed [m/s], [kn], [mph], [kph] or "
     "delay [s] (Default=Auto)",
     true},
};

constexpr const char *kOverviewHint =
    "Mission overview: what this mission does, in your words. It is stored with the preset "
    "and shown again when the preset is loaded.";

void DefaultPopup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    PopupMenuAt(setupWindow.data(), &menu, control, right, below, 0);
}

} // namespace

// The panels font: the window's font, which its controls follow.
class SetupFont : public FontControl {
public:
    explicit SetupFont(SetupWindow &w) : w_(w) {}
    // Works on a copy of the window's present font, so what is not given stays as it was. An empty
    // name changes nothing, not even bold or italic, and a size of 0 or less keeps the current
    // size.
    void SetFont(const std::string &name, float size, bool bold, bool italic) override {
        QFont f = w_.font();
        if (!name.empty()) {
            f.setFamily(QString::fromStdString(name));
            if (size > 0)
                f.setPointSizeF(size);
            f.setBold(bold);
            f.setItalic(italic);
        }
        w_.setFont(f);
    }
    void SetTextColor(int32_t) override {}

private:
    SetupWindow &w_;
};

SetupWindow *Setup() { return setupWindow.data(); }

SetupWindow::SetupWindow(Form *owner) : PanelForm(owner) {
    setupWindow = this;
    SetCaption("Setup");
    setObjectName("Setup");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    BuildFields();
    BuildButtons();
    BuildLists();
    BuildLocationMenu();

    KeyDown = [this](int &k, int &s) {
        // Enter with a modifier may reset at once: the field being typed in is settled first.
        if (k == 13)
            for (const auto &[name, e] : fields_)
                if (focusWidget() == e->EditBox->Editor())
                    SettleMissionField(name);
        PanelKeyDown(PanelKeys(), k, s);
    };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };

    // The button first takes over the entry's state; after that the entry reads and writes the
    // button through these two functions, until the destructor hands the state back.
    CheckEntry &overview = Check("Setup.ShowOverview");
    ShowOverview->SetState(overview.Checked());
    overview.get = [this] { return ShowOverview->State(); };
    overview.set = [this](bool on) { ShowOverview->SetState(on); };

    // The target list stands in the overview's place while it is shown.
    CheckEntry &targets = Check("Setup.Targets");
    SetTargets(targets.Checked() ? -1 : 0, false);
    targets.get = [this] { return !Targets->isHidden(); };
    targets.set = [this](bool on) { SetTargets(on ? -1 : 0, false); };

    font_ = std::make_unique<SetupFont>(*this);
    // The global only borrows this object; font_ owns it, which is why the destructor has to clear
    // the global.
    SetupFontControl = font_.get();

    // A name with a negative row refreshes that one field. An empty name means the whole set was
    // replaced: replaced_ goes up, which OpenPresetMenu uses to notice a load, and the overview
    // and target rows are shown anew.
    observer_ = AddFieldsObserver([this](const std::string &name, int row) {
        if (row < 0)
            ShowFields(name);
        if (name.empty()) {
            ++replaced_;
            ShowOverviewText();
            ShowTargetRows();
        }
    });
    // The observer reports only later changes, so what MissionFields holds already is shown once
    // by hand.
    ShowFields();
    ShowOverviewText();
    ShowTargetRows();
    if (!DebugMode) {
        HookSetup(this, true);
        HookSetupMenu(Targets, true);
        // Remembers that the hooks were set, so that Closing takes off only what was put on; in
        // DebugMode there is nothing to remove.
        hooked_ = true;
    }
    Move(0, 0, 200 * 15, 160 * 15);
}

// The observer and the get and set functions all capture this window, so they must be gone before
// its members are.
SetupWindow::~SetupWindow() {
    RemoveFieldsObserver(observer_);
    // Another font control may have taken the global over in the meantime; only our own is
    // cleared.
    if (SetupFontControl == font_.get())
        SetupFontControl = nullptr;
    CheckEntry &overview = Check("Setup.ShowOverview");
    // The last state is saved in held while the button still exists; once get and set are empty,
    // the entry has no window to ask.
    overview.held = ShowOverview->State();
    overview.get = {};
    overview.set = {};
    CheckEntry &targets = Check("Setup.Targets");
    targets.held = !Targets->isHidden();
    targets.get = {};
    targets.set = {};
}

// Makes one Edit per row of FieldRows and wires it by name, so a new row gets storing, checking
// and stepping without further code. The lambdas capture the name by value because they outlive
// the loop.
void SetupWindow::BuildFields() {
    for (const FieldRow &r : FieldRows) {
        auto *e = new Edit(Client(), r.name);
        e->setObjectName(r.name);
        e->SetCaption(r.caption);
        e->SetText(r.design);
        e->SetToolTip(r.tip);
        e->SetNumeric(r.numeric);
        const std::string name = r.name;
        const bool left = name == "Preset" || name == "Location";
        e->SetAlignment(left ? 0 : 1);
        // Text set by ShowFields or during a load is not typing and must not be written back. For
        // real typing, MissionFieldTyping is told of the field before the new text is stored.
        e->Change = [this, e, name] {
            if (showing_ || SetupLoading)
                return;
            MissionFieldTyping(name);
            MissionFields.SetText(name, e->Text());
        };
        // Enter and leaving the field: a text that is no value of its kind gets a note and
        // the field its last good text back, so the next reset never reads it as 0.
        e->Accept = [name] { SettleMissionField(name); };
        e->Up = [name] { StepSetupField(name, true); };
        e->Down = [name] { StepSetupField(name, false); };
        fields_[name] = e;
    }
    Field("Preset")->KeyDown = [this](int16_t &key, int16_t &) {
        if (key == kContextMenuKey)
            OpenPresetMenu();
    };
    Field("Location")->KeyDown = [this](int16_t &key, int16_t &) {
        if (key == kContextMenuKey)
            SetLocationMenu(false);
    };
}

void SetupWindow::BuildButtons() {
    const auto make = [this](const char *name, int32_t style, const char *glyph,
                             const char *tip) {
        auto *b = new Button(Client(), name);
        b->setObjectName(name);
        b->SetStyle(style);
        b->SetCaption(glyph);
        // An empty tip string means no tooltip is set at all, as for the four Sel buttons.
        if (*tip)
            b->SetToolTip(tip);
        return b;
    };
    SelPreset = make("SelPreset", 1, "4", "");
    SelLocation = make("SelLocation", 1, "4", "");
    SelDate = make("SelDate", 5, "v", "");
    SelTime = make("SelTime", 5, "v", "");
    ShowCalc = make("ShowCalc", 1, "2", "Show trajectory editor");
    ShowStages = make("ShowStages", 1, "1", "Show stages and payload");
    ShowOverview = make("ShowOverview", 3, "3", "Show extended parameters and target list");
    // Only a starting value: the constructor soon replaces it with the state of the
    // Setup.ShowOverview entry.
    ShowOverview->SetState(true);
    ShowTargets = make("ShowTargets", 1, "2", "Show target list or mission overview");
    LoadButtonPicture(*ShowStages, "Panel.ico");
    LoadButtonPicture(*ShowCalc, "Calc.ico");
    LoadButtonPicture(*ShowTargets, "Editor.ico");

    SelPreset->Release = [this] { OpenPresetMenu(); };
    SelLocation->Release = [this] { SetLocationMenu(false); };
    ShowCalc->Click = [] { ActivateWindow("Calc"); };
    ShowStages->Click = [] { ActivateWindow("Stages"); };
    // Passing false leaves the button's state alone and only fits the window's width to it;
    // SetOverview passes true to have the state flipped as well.
    ShowOverview->Click = [this] { ToggleOverview(false); };
    ShowTargets->Click = [this] { SetTargets(1, true); };
    // Both buttons share their handlers: a double click on either calls LaunchNow, while pressing
    // and dragging act on the date or the time according to isTime.
    for (Button *b : {SelDate, SelTime}) {
        const bool isTime = b == SelTime;
        b->DblClick = [] { LaunchNow(); };
        b->MouseDown = [this, isTime](int16_t &, int16_t &) {
            Field(isTime ? "Time" : "Date")->SetFocus();
        };
        // The button reports the movement divided by the twips per pixel; a pixel is the step.
        b->MouseMove = [isTime](int16_t &button, int16_t &, float &, float &dy) {
            // With 15 twips per pixel, a movement of 3 pixels arrives as 0.2 and becomes 0.2 * 15
            // = 3 again. Rounding removes the float error, so whole pixels give whole steps.
            DragLaunchDate(isTime, button, std::round(dy * TwipsPerPixelY()), SyncTimerOn);
        };
    }
}

void SetupWindow::BuildLists() {
    Overview = new TextBox(Client(), true);
    Overview->setObjectName("Overview");
    // A mission without an overview of its own says what the box is for.
    if (auto *area = qobject_cast<QPlainTextEdit *>(Overview->Editor()))
        area->setPlaceholderText(QString::fromUtf8(kOverviewHint));
    // The overview is a plain member of MissionFields and not one of its named fields, so it is
    // assigned directly, under the same two conditions as the fields.
    Overview->Change = [this] {
        if (!showing_ && !SetupLoading)
            MissionFields.Overview = Overview->Text();
    };
    Targets = new ListBox(Client(), 2);
    Targets->setObjectName("Targets");
    // Starts hidden because the list shares the overview's place; the constructor's SetTargets
    // call then decides which of the two is seen.
    Targets->hide();
    FlatListBox(*Targets);
    BuildTargets();
}

void SetupWindow::ShowOverviewText() {
    // Setting the text may raise Change, which would store it again; the flag makes that handler
    // return at once.
    showing_ = true;
    Overview->SetText(MissionFields.Overview);
    showing_ = false;
}

// The same menu serves two windows. The four fixed commands edit the location list or the mission,
// so each does nothing while useMap_ is set.
void SetupWindow::BuildLocationMenu() {
    mnLocations = std::make_unique<Menu>("Locations");
    mnAdd = &mnLocations->AddItem("Add", [this] {
        if (!useMap_)
            AddSetupLocation();
    });
    mnDel = &mnLocations->AddItem("Delete", [this] {
        if (!useMap_)
            DeleteSetupLocation();
    });
    mnClearAll = &mnLocations->AddItem("Clear all", [this] {
        if (!useMap_)
            ClearEarthLocations();
    });
    mnSelected = &mnLocations->AddItem("Selected", [this] {
        if (!useMap_)
            SetupFromSelected();
    });
    mnSL0 = &mnLocations->AddItem("-");
    mnLoc = &mnLocations->AddArray([this](int k) { ChooseLocation(k); });
    // Element 0 is loaded here and kept for good: SetLocationMenu reads it to set the separator
    // and hides it, without unloading it, when there are no locations.
    mnLoc->Load(0, ".");
}

// Gives nullptr for an unknown name, so a caller passing a name from outside FieldRows has to test
// the result.
Edit *SetupWindow::Field(const std::string &name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}

void SetupWindow::ShowFields(const std::string &name) {
    if (MissionFields.Empty())
        return; // the design texts until a mission is there
    showing_ = true;
    // An empty name matches every field; a name that is not in fields_ matches none, and nothing
    // changes.
    for (const auto &[n, e] : fields_)
        if (name.empty() || name == n)
            SetEditText(*e, MissionFields.Text(n));
    showing_ = false;
}

void SetupWindow::Activate(const ActivateArgs &) {
    TogglePanel();
}

// When CloseHides returns true the window lives on and needs its hooks, so they come off only on a
// real close. Clearing hooked_ keeps a second call from removing them twice.
void SetupWindow::Closing(bool &cancel, int mode) {
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookSetup(this, false);
        HookSetupMenu(Targets, false);
        hooked_ = false;
    }
}

// The button's state is read once and used for both the column count and the layout, so the two
// cannot disagree within one resize.
void SetupWindow::Form_Resize() {
    const bool wide = ShowOverview->State();
    SnapToCells(*this, resizing_, wide ? WideColumns : NarrowColumns, Rows, [this, wide] {
        LayoutView v;
        v.client = Client();
        v.ShowOverview = wide;
        LayoutSetup(v);
    });
}

// Asking for the state already in force does nothing, so callers need not check it first.
void SetupWindow::SetOverview(bool show) {
    if (show != ShowOverview->State())
        ToggleOverview(true);
}

void SetupWindow::ToggleOverview(bool toggle) {
    if (toggle)
        ShowOverview->SetState(!ShowOverview->State());
    ResizeByAspect(*this, ShowOverview->State(), NarrowColumns, WideColumns);
}

void SetupWindow::OpenPresetMenu() {
    // Held as a QPointer because the widget may be destroyed while the menu is open; it then reads
    // as null and the main window is used instead.
    QPointer<QWidget> before = QApplication::focusWidget();
    Field("Preset")->SetFocus();
    // The count is taken before the menu and compared after it, so a load that happens while the
    // hook runs is noticed even if the same preset is loaded again.
    const int replaced = replaced_;
    if (SetupWindowHooks.ShowPresetMenu)
        SetupWindowHooks.ShowPresetMenu(SelPreset);
    if (replaced_ == replaced)
        return; // nothing loaded: the user may go on in the field
    // A preset was loaded: the keys go back where they went before (the main view unless
    // another window had them), so that the view's keys never type into the preset's name.
    QWidget *to = before && !isAncestorOf(before) ? before.data() : nullptr;
    if (!to)
        if (Form *m = MainForm())
            to = m->focusWidget() ? m->focusWidget() : m;
    // activateWindow comes first because Qt gives the keyboard only to a widget in the active
    // window.
    if (to) {
        to->activateWindow();
        to->setFocus(Qt::OtherFocusReason);
    }
}

void SetupWindow::SetLocationMenu(bool useMap) {
    // The request for the map holds only if MapPosition is bound; otherwise the menu opens for
    // this window.
    useMap_ = useMap && SetupWindowHooks.MapPosition;
    const std::vector<LocationItem> items =
        LocationItems(useMap_, useMap_ ? SetupWindowHooks.MapPosition() : std::string());
    // Items left from the last opening are reused and only missing ones are loaded, so caption,
    // visibility and check mark all have to be set again.
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = static_cast<int>(k);
        MenuItem &item = mnLoc->Exists(i) ? (*mnLoc)[i] : mnLoc->Load(i, items[k].caption);
        if (item.Caption() != items[k].caption)
            item.SetCaption(items[k].caption);
        item.SetVisible(true);
        item.SetChecked(items[k].checked);
    }
    // Surplus items go from the end, so the remaining indices stay valid. With 5 loaded and 3
    // wanted, items 4 and 3 are unloaded; with none wanted, the lower bound of 1 spares item 0.
    for (int i = mnLoc->Count() - 1; i >= std::max<int>(1, static_cast<int>(items.size())); --i)
        mnLoc->Unload(i);
    if (items.empty())
        (*mnLoc)[0].SetVisible(false);
    // The separator is needed only when locations follow it, and item 0 tells whether any do.
    mnSL0->SetVisible((*mnLoc)[0].Visible());
    const auto popup = SetupWindowHooks.Popup ? SetupWindowHooks.Popup : DefaultPopup;
    if (!useMap_) {
        Field("Location")->SetFocus();
        popup(*mnLocations, SelLocation, -1, -1);
    } else {
        popup(*mnLocations, nullptr, 0, 0);
    }
}

// For this window the choice goes to ApplyLocation; for the map it only moves the map and leaves
// the mission fields alone.
void SetupWindow::ChooseLocation(int k) {
    if (!useMap_) {
        ApplyLocation(k);
        return;
    }
    // Row k is not a subscript of Locations: the item's index leads to the record. A k out of
    // range, an unbound MapLocation or MapMode being off leaves the map where it is.
    const std::vector<LocationItem> items = LocationItems(false);
    if (k >= 0 && k < static_cast<int>(items.size()) && SetupWindowHooks.MapLocation && MapMode) {
        const PlaceRecord &p = Locations[static_cast<size_t>(items[static_cast<size_t>(k)].index)];
        SetupWindowHooks.MapLocation(p.Latitude, p.Longitude);
    }
}

void SetupWindow::SetupFromSelected() {
    if (useMap_ || Selected.Kind == 0)
        return;
    double lon = 0, lat = 0, alt = 0;
    // The results come in the order longitude, latitude, altitude, while SetSetupPosition takes
    // latitude first. An object without a surface position leaves the mission unchanged.
    if (!GetObjectSurfacePos(Selected, lon, lat, alt))
        return;
    SetSetupPosition(lat, lon, alt, false, true, "0.000000");
    // Written after the position, so that the Location field ends up with the object's name.
    MissionFields.SetText("Location", GetObjectName(Selected.Kind, Selected.Index));
}

} // namespace tarvo
