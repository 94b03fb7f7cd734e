/*
 * Builds the Stages panel, rows of fields, check boxes and buttons over MissionFields, and keeps
 * both in step. An edit goes through StoreField or StageClicked into MissionFields; changes there
 * come back through the observer to ShowFields, which raises showing_ so that they are not stored
 * again. Pos is the selected row: SelectStage moves it and shows that row's parameter fields, and
 * the menus act on it. SetStageCount reaches the fields and the window size through the StagesRows
 * adapter. The constructor binds adapter, observer and check entry, and the destructor must
 * release them.
 */
#include "ui/stages/stages_window.h"

#include "common/field_stepping.h"
#include "engine/launch_fields.h"
#include "engine/stages.h"
#include "frame/aux_views.h"
#include "mission/field_checks.h"
#include "mission/stage_fields.h"
#include "mission/stage_masses.h"
#include "mission/stage_picker.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "propulsion/propulsion_hooks.h"
#include "render/models.h"
#include "render/view_windows.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"
#include "ui/main/services.h"
#include "ui/main/stage_rows.h"
#include "ui/main/window_hooks.h"

#include <QPointer>

namespace tarvo {

StagesWindowHookTable StagesWindowHooks;

std::vector<HookEntry> HookEntries(const StagesWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(Popup),
    };
    // clang-format on
}

namespace {

// The pointer turns null by itself when the window is destroyed, so Stages() never returns a
// dangling one.
QPointer<StagesWindow> stagesWindow;
// The check box control; Check alone names the settings' check entries here.
using CheckBox = class Check;

constexpr int kContextMenuKey = 93;
// Widths in layout cells, without and with the parameter columns.
constexpr double NarrowColumns = 16.5, WideColumns = 26;
// Rows 1 to 5 are the stages, 6 is Hover and 7 is Payload. The Mass column also has a row 0, and
// fields outside the rows are made with row -1.
constexpr int32_t PayloadLine = 7, HoverLine = 6;

Form *Model2Window() {
    return static_cast<Form *>(Model2View.Form);
}

void SelectEditorFuel(const std::string &name) {
    CallService(MainServices.EditorSelectFuel, name);
}

// The row operations of the landed row helpers, on the mission fields and this window.
class StagesRows : public StagesPanelModel {
public:
    // Keeps a plain reference, so it must not outlive the window, which owns it through rows_.
    explicit StagesRows(StagesWindow &w) : w_(w) {}
    bool Checked(int32_t row) const override { return MissionFields.StageChecked(row); }
    void SetChecked(int32_t row, bool on) override { MissionFields.SetStageChecked(row, on); }
    std::string Text(const std::string &field, int32_t row) const override {
        return MissionFields.RowText(field, row);
    }
    void SetText(const std::string &field, int32_t row, const std::string &text) override {
        MissionFields.SetRowText(field, row, text);
    }
    int32_t Num() const override { return MissionFields.StagesShown; }
    void SetNum(int32_t num) override { MissionFields.StagesShown = num; }
    int32_t Pos() const override { return w_.Pos; }
    bool ShowParameters() const override { return w_.ParametersShown(); }
    void SizeTo(double cols, double rows) override {
        SizeForm(w_, cols, rows);
        // Remembers the count the window was last sized for. FieldsChanged compares it with Num()
        // to see whether the rows need a new layout.
        w_.SizedNum = Num();
    }

private:
    StagesWindow &w_;
};

} // namespace

StagesWindow *Stages() {
    return stagesWindow.data();
}

StagesWindow::StagesWindow(Form *owner) : PanelForm(owner) {
    // Set first, so that Stages() already answers for calls made while the rest is being built.
    stagesWindow = this;
    SetCaption("Stages");
    setObjectName("Stages");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    BuildRows();
    BuildParameters();
    BuildButtons();
    BuildMenus();

    KeyDown = [](int &k, int &s) { PanelKeyDown(PanelKeys(), k, s); };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    mouse.MouseMove = [this](int button, int, double x, double y) { Drag(button, x, y); };

    // While the window lives, the entry reads and writes the button's state. Its stored value is
    // therefore taken over before get and set are replaced.
    CheckEntry &shown = Check("Stages.ShowParameters");
    ShowParameters->SetState(shown.Checked());
    shown.get = [this] { return ShowParameters->State(); };
    // With follow false, a change through the entry does not show or hide the Model2View window.
    shown.set = [this](bool on) { SetParameters(on, false); };

    // Made before the observer is added, because FieldsChanged can reach LayoutRows, which uses
    // rows_.
    rows_ = std::make_unique<StagesRows>(*this);
    BindStagesPanel(rows_.get());
    observer_ =
        AddFieldsObserver([this](const std::string &name, int row) { FieldsChanged(name, row); });
    ShowFields();
    if (!DebugMode) {
        HookSetup(this, true);
        // Remembered so that Closing removes the hook only where it was set, and only once.
        hooked_ = true;
    }
    SizeForm(*this, ParametersShown() ? WideColumns : NarrowColumns,
             (ParametersShown() ? 5 : Num()) + 3);
    SizedNum = Num();
}

StagesWindow::~StagesWindow() {
    RemoveFieldsObserver(observer_);
    // Clears the binding only if it is still this window's, so that rows bound by another window
    // stay in place.
    if (StagesPanel() == rows_.get())
        BindStagesPanel(nullptr);
    CheckEntry &shown = Check("Stages.ShowParameters");
    // The entry takes over the last state as its own value, since get and set capture this window
    // and must not be called after it is gone.
    shown.held = ShowParameters->State();
    shown.get = {};
    shown.set = {};
}

// Makes one field with its default text, tip and handlers. A negative row stands for a field
// outside the rows, such as Parachute.
Edit *StagesWindow::MakeField(const std::string &name, int32_t row, const std::string &caption,
                              bool numeric) {
    auto *e = new Edit(Client(), name, row);
    e->SetCaption(caption);
    e->SetText(StageFieldDefault(name, row));
    e->SetToolTip(StageFieldTip(name, row));
    e->SetNumeric(numeric);
    e->SetAlignment(numeric ? 1 : 0);
    // The key is the plain name or the name with its row. Field looks it up in the same form, and
    // ShowFields hands it to MissionFields.Text.
    fields_[row < 0 ? name : ElementName(name, row)] = e;
    // Attached after the default text is set, so building the window stores nothing in
    // MissionFields.
    e->Change = [this, e, name, row] { StoreField(*e, name, row); };
    // A text that is no value of its kind gets a note and the last good text back at Enter.
    e->Accept = [name, row] { SettleMissionField(name, row); };
    // The window can be dragged by its fields as well as by its free area.
    e->MouseMove = [this](int16_t &button, int16_t &, float &x, float &y) { Drag(button, x, y); };
    return e;
}

void StagesWindow::BuildRows() {
    // Payload has no check box, so StageBox returns null for row 7.
    for (int32_t i = 1; i <= HoverLine; ++i) {
        auto *box = new CheckBox(Client(), "Stage", i);
        box->SetCaption(i == HoverLine ? "Hover" : "Stage " + std::to_string(i));
        box->SetChecked(StageFieldDefault("Stage", i) == "1");
        box->SetToolTip(StageFieldTip("Stage", i));
        box->Click = [this, i] { StageClicked(i); };
        stages_[i] = box;
    }
    for (int32_t i = 0; i <= PayloadLine; ++i) {
        const std::string caption = i == 0 ? "Mass" : i == PayloadLine ? "Payload" : "";
        for (const StageColumn &c : StageRowColumns) {
            // Rows 0 and 7 have a Mass field only. Field returns null for their other columns, and
            // callers have to test for that.
            if (std::string(c.name) != "Mass" && (i == 0 || i == PayloadLine))
                continue;
            const std::string name = c.name;
            Edit *e = MakeField(name, i, name == "Mass" ? caption : "", c.numeric);
            e->Up = [this, name, i] { StepField(name, i, true); };
            e->Down = [this, name, i] { StepField(name, i, false); };
            if (name == "Fuel") {
                // Entering a Fuel field shows its propellant in the editor and selects the row.
                e->GotFocus = [this, e, i] {
                    SelectEditorFuel(e->Text());
                    SelectStage(i);
                };
                e->KeyDown = [this, i](int16_t &key, int16_t &) {
                    if (key == kContextMenuKey)
                        OpenPicker(i);
                };
            } else if (i != 0) {
                // Row 0 gets no handler, as SelectStage does not accept it as a selection.
                e->GotFocus = [this, i] { SelectStage(i); };
            }
        }
    }
    for (const char *name : {"Parachute", "Abort"}) {
        Edit *e = MakeField(name, -1, name, true);
        // Replaces the tip that MakeField has set.
        e->SetToolTip(std::string(name) == "Abort"
                          ? "Abort stage number (Optional)"
                          : "Parachute diameter [m], [in], [ft] or percent ratio [%] or front "
                            "area [m²], [in²], [ft²] (Optional)");
        // These two fields and Jettison count as part of the Payload row for the selection.
        e->GotFocus = [this] { SelectStage(PayloadLine); };
    }
    Jettison = new CheckBox(Client(), "Jettison");
    Jettison->SetCaption("Jettison");
    Jettison->SetChecked(true);
    Jettison->SetToolTip("Jettison upper stages on abort");
    Jettison->Click = [this] {
        MissionFields.SetChecked("Jettison", Jettison->Checked());
        SelectStage(PayloadLine);
    };
}

void StagesWindow::BuildParameters() {
    // Each row from 1 to 7 has a full set of parameter fields of its own. SelectStage shows one
    // set and hides the others, so a new selection needs no reloading of texts.
    for (int32_t i = 1; i <= PayloadLine; ++i)
        for (const StageColumn &c : StageParameterFields) {
            Edit *e = MakeField(c.name, i, c.caption, c.numeric);
            // The handlers need no row number: the menus act on Pos, and the parameter fields
            // shown are those of Pos.
            if (std::string(c.name) == "DragCf")
                e->KeyDown = [this](int16_t &key, int16_t &) {
                    if (key == kContextMenuKey)
                        OpenDragCurveMenu();
                };
            else if (std::string(c.name) == "Model")
                e->KeyDown = [this](int16_t &key, int16_t &) {
                    if (key == kContextMenuKey)
                        OpenModelMenu();
                };
        }
    Cursor = new Shape(Client());
    Cursor->setObjectName("Cursor");
    Cursor->SetBorderColor(0x808080);
    Cursor->SetBorderWidth(2);
    // Lets clicks and drags through to whatever lies under the marker.
    Cursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *sep = new Shape(Client());
    sep->setObjectName("Sep");
    for (const auto &[name, caption] : {std::pair{"LblDry", "Dry"},
                                        {"LblThrust", "Thrust"},
                                        {"LblDelay", "Delay"},
                                        {"LblType", "Type"}}) {
        auto *l = new Label(Client(), caption);
        l->setObjectName(name);
        l->SetAutoSize(false);
        if (std::string(name) == "LblDelay")
            l->SetAlignment(2);
        l->mouse.MouseMove = [this](int button, int, double x, double y) { Drag(button, x, y); };
    }
}

void StagesWindow::BuildButtons() {
    const auto make = [this](const std::string &name, int32_t index, int32_t style,
                             const char *caption, const char *tip) {
        auto *b = new Button(Client(), name, index);
        b->SetStyle(style);
        b->SetCaption(caption);
        if (*tip)
            b->SetToolTip(tip);
        return b;
    };
    DelStage = make("DelStage", -1, 0, "-", "Remove stage");
    AddStage = make("AddStage", -1, 0, "+", "Add stage");
    ShowEditor = make("ShowEditor", -1, 1, "", "Show propellant and thrust curve editor");
    CalcStages = make("CalcStages", -1, 1, "", "Calculate stage mass distribution");
    ShowParameters = make("ShowParameters", -1, 3, "3", "Show stage parameters");
    // A start value only: the constructor sets the state again from the "Stages.ShowParameters"
    // entry.
    ShowParameters->SetState(true);
    SelDragCf = make("SelDragCf", -1, 1, "4", "");
    SelModel = make("SelModel", -1, 1, "4", "");
    LoadButtonPicture(*ShowEditor, "Tool.ico");
    LoadButtonPicture(*CalcStages, "Chart.ico");
    for (int32_t i = 1; i <= HoverLine; ++i) {
        Button *b = make("SelFuel", i, 1, "4", "");
        b->SetForeColor(0);
        b->Release = [this, i] { OpenPicker(i); };
        SelFuel[i] = b;
    }

    AddStage->Click = [this] {
        const bool shift = ParametersShown();
        SetStageCount(*rows_, +1, shift);
        if (shift) {
            int16_t row = 0;
            UpdateStageMasses(MissionFields, row);
        }
    };
    DelStage->Click = [this] {
        SetStageCount(*rows_, -1, ParametersShown());
        int16_t row = 0;
        UpdateStageMasses(MissionFields, row);
    };
    ShowEditor->Click = [] { ActivateWindow("Editor"); };
    // The qualified name is needed, since plain CalcStages means the button here.
    CalcStages->Click = [] { tarvo::CalcStages(); };
    // The state is not flipped here: the layout follows the state the button already has.
    ShowParameters->Click = [this] { ToggleParameters(false, true); };
    SelDragCf->Release = [this] { OpenDragCurveMenu(); };
    SelModel->Release = [this] { OpenModelMenu(); };
}

void StagesWindow::BuildMenus() {
    // Item 0 of each array is loaded here and never unloaded later, so the other methods can use
    // index 0 without asking whether it exists.
    mnPropellant = std::make_unique<Menu>("Propellant");
    mnPr = &mnPropellant->AddArray([this](int k) { ChoosePropellant(k); });
    mnPr->Load(0, "...");
    mnSP1 = &mnPropellant->AddItem("-");
    mnEn = &mnPropellant->AddArray([this](int k) { ChooseEngine(k); });
    // Hidden until SetEngineMenu brings names.
    mnEn->Load(0, "...").SetVisible(false);

    mnDragCurves = std::make_unique<Menu>("Drag curves");
    mnCd = &mnDragCurves->AddArray([this](int k) {
        if (mnCd->Exists(k))
            MissionFields.SetRowText("DragCf", Pos, (*mnCd)[k].Caption());
    });
    mnCd->Load(0, "Round Nose");

    mnModels = std::make_unique<Menu>("Models");
    mnModel = &mnModels->AddArray([this](int k) { ChooseModel(k); });
    mnModel->Load(0, "Default");
    mnSM1 = &mnModels->AddItem("-");
    mnRefreshModels = &mnModels->AddItem("Refresh models", [] { LoadModels(true, true); });
}

Edit *StagesWindow::Field(const std::string &name, int32_t row) const {
    auto it = fields_.find(row < 0 ? name : ElementName(name, row));
    return it == fields_.end() ? nullptr : it->second;
}

CheckBox *StagesWindow::StageBox(int32_t row) const {
    auto it = stages_.find(row);
    return it == stages_.end() ? nullptr : it->second;
}

int32_t StagesWindow::Num() const {
    return MissionFields.StagesShown;
}
bool StagesWindow::ParametersShown() const {
    return ShowParameters->State();
}

void StagesWindow::ShowFields(const std::string &name, int32_t row) {
    if (MissionFields.Empty())
        return; // the design texts until a mission is there
    // While this is set, StoreField does not write the shown texts back to MissionFields.
    showing_ = true;
    if (name.empty()) {
        for (const auto &[key, e] : fields_)
            SetEditText(*e, MissionFields.Text(key));
        for (const auto &[i, box] : stages_)
            box->SetChecked(MissionFields.StageChecked(i));
        Jettison->SetChecked(MissionFields.Checked("Jettison"));
    } else if (name == "Stage") {
        if (CheckBox *box = StageBox(row))
            box->SetChecked(MissionFields.StageChecked(row));
    } else if (name == "Jettison") {
        Jettison->SetChecked(MissionFields.Checked("Jettison"));
    } else if (Edit *e = Field(name, row)) {
        SetEditText(*e, row < 0 ? MissionFields.Text(name) : MissionFields.RowText(name, row));
    }
    showing_ = false;
}

void StagesWindow::FieldsChanged(const std::string &name, int row) {
    if (name.empty()) {
        // Fields replaced with another count of rows in use (a built-in mission) are laid out
        // in cells of that count, not squeezed or stretched into the old size.
        if (Num() != SizedNum && !ParametersShown())
            LayoutRows();
        ShowFields();
        return;
    }
    // Other names without a row have no control in this window and are passed over.
    if (row >= 0 || name == "Parachute" || name == "Abort" || name == "Jettison")
        ShowFields(name, row);
}

void StagesWindow::StoreField(Edit &e, const std::string &name, int32_t row) {
    // Texts set by ShowFields or while the setup is loading are not the user's and must not be
    // stored as edits.
    if (!showing_ && !SetupLoading) {
        MissionFieldTyping(name, row);
        if (row < 0)
            MissionFields.SetText(name, e.Text());
        else
            MissionFields.SetRowText(name, row, e.Text());
        if (name == "Mass") {
            int16_t r = static_cast<int16_t>(row);
            UpdateStageMasses(MissionFields, r);
        }
    }
    // A Fuel text moves the selection however it was changed.
    if (name == "Fuel") {
        SelectEditorFuel(e.Text());
        SelectStage(row);
    }
}

// Without a modifier that counts, the arrows change the value, or open the picker for Fuel, whose
// text is a name. From a ModifierKeys value of 2 they move the focus to the same column of another
// row.
void StagesWindow::StepField(const std::string &name, int32_t row, bool up) {
    Edit *e = Field(name, row);
    if (!e)
        return;
    if (ModifierKeys() < 2) {
        if (name == "Fuel") {
            OpenPicker(row);
            return;
        }
        const int16_t percent = name == "Thrust" ? PercentPlain : PercentShare;
        if (up)
            IncStageValue(*e, 1, percent, true);
        else
            DecStageValue(*e, 1, percent, true);
        return;
    }
    const bool mass = name == "Mass";
    // Mass runs over rows 0 to 7, the other row columns only over 1 to 6, where they have fields.
    const int32_t low = mass ? 0 : 1, high = mass ? PayloadLine : HoverLine;
    const int16_t to = up ? PrevStage(static_cast<int16_t>(row), low, high)
                          : NextStage(static_cast<int16_t>(row), low, high);
    if (Edit *target = Field(name, to))
        target->SetFocus();
}

// While Cursor is visible all five stage rows count as in use, otherwise Num() of them. NextStage
// follows the same rule.
int16_t StagesWindow::PrevStage(int16_t index, int32_t down, int32_t up) const {
    return tarvo::PrevStage(index, down, up, Cursor->isVisible() ? 5 : Num());
}

int16_t StagesWindow::NextStage(int16_t index, int32_t down, int32_t up) const {
    return tarvo::NextStage(index, down, up, Cursor->isVisible() ? 5 : Num());
}

void StagesWindow::StageClicked(int32_t row) {
    CheckBox *box = StageBox(row);
    if (!box)
        return;
    MissionFields.SetStageChecked(row, box->Checked());
    // Checking a stage beyond the rows in use raises the count: with 2 in use, checking stage 4
    // makes it 4. Unchecking does not lower it, and Hover, row 6, does not count.
    if (box->Checked() && row <= 5 && Num() < row)
        MissionFields.StagesShown = row;
    int16_t r = static_cast<int16_t>(row);
    UpdateStageMasses(MissionFields, r);
    SelectStage(row);
}

// The first move with the left button down only notes the grab point. Later moves shift the window
// by the distance from it, turned from pixels into twips: at 96 dpi, 4 pixels are 60 twips. The
// control moves along with the window, so the grab point stays valid throughout.
void StagesWindow::Drag(int button, double x, double y) {
    if (button & LeftButton) {
        if (dragging_)
            Move(Left() + static_cast<int>((x - grabX_) * TwipsPerPixelX()),
                 Top() + static_cast<int>((y - grabY_) * TwipsPerPixelY()));
        else {
            grabX_ = x;
            grabY_ = y;
        }
    }
    // There is no button-up handler; the first move without a button ends the drag.
    dragging_ = button != 0;
}

void StagesWindow::Activate(const ActivateArgs &) {
    TogglePanel();
}

void StagesWindow::Closing(bool &cancel, int mode) {
    // A close that only hides the window keeps the hook, as the window goes on living.
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookSetup(this, false);
        hooked_ = false;
    }
}

void StagesWindow::Form_Resize() {
    const bool shown = ParametersShown();
    // The count is held to 0 to 5 for the size. Three stages without parameters give 3 + 3 = 6
    // cell rows, and with parameters it is always 5 + 3 = 8.
    const int32_t r = shown ? 5 : std::clamp(Num(), 0, 5);
    SnapToCells(*this, resizing_, shown ? WideColumns : NarrowColumns, r + 3, [this, shown] {
        LayoutView v;
        v.client = Client();
        v.ShowParameters = shown;
        v.Num = Num();
        v.Pos = Pos;
        LayoutStages(v);
    });
}

void StagesWindow::LayoutRows() {
    // A step of 0 asks for the layout alone and leaves the count as it is.
    SetStageCount(*rows_, 0, false);
}

void StagesWindow::SetParameters(bool show, bool follow) {
    // Setting the state it already has must do nothing, because ToggleParameters would flip it.
    if (show != ParametersShown())
        ToggleParameters(true, follow);
}

// toggle flips the button's state first; without it the present state is only laid out. follow
// brings the Model2View window along.
void StagesWindow::ToggleParameters(bool toggle, bool follow) {
    if (toggle)
        ShowParameters->SetState(!ShowParameters->State());
    SetStageCount(*rows_, 0, false);
    Form *model2 = Model2Window();
    // Toggled only when its visibility differs from the parameters, since toggling a matching
    // window would set the two apart.
    if (follow && model2 && model2->isVisible() != ParametersShown())
        ToggleView(Model2View, true, false);
}

void StagesWindow::ShowControl(QWidget &control, bool visible) {
    // Asks isHidden, not isVisible: a child of a hidden window is never visible, so isVisible
    // would give the wrong answer while the panel is hidden.
    if (control.isHidden() == visible)
        control.setVisible(visible);
}

// Selects row n from 1 to 7; the present row, 0 and rows above 7 return at once. A negative n
// keeps the selection and only refreshes the 3D model's caption and picture.
void StagesWindow::SelectStage(int32_t n) {
    if (n >= 0) {
        if (n == Pos || n < 1 || n > PayloadLine)
            return;
        Pos = n;
        // Only the height changes: the marker starts 2 pixels above the row's Mass field.
        if (Edit *mass = Field("Mass", n))
            Cursor->move(Cursor->x(), mass->y() - 2);
        for (int32_t i = 1; i <= PayloadLine; ++i)
            for (const StageColumn &c : StageParameterFields)
                if (Edit *e = Field(c.name, i))
                    ShowControl(*e, i == n);
    }
    if (Form *model2 = Model2Window()) {
        const std::string model = MissionFields.RowText("Model", Pos);
        model2->SetCaption(model.empty() ? "3D model" : model);
    }
    DrawAuxView(Model2View);
    // Input that arrives now may select again; that selection does not pump input itself.
    if (pumping_)
        return;
    pumping_ = true;
    DoEvents();
    pumping_ = false;
}

void StagesWindow::Popup(Menu &menu, QWidget *control) {
    // A hook that is set receives the menu in place of PopupMenuAt.
    if (StagesWindowHooks.Popup)
        StagesWindowHooks.Popup(menu, control, -1, -1);
    else
        PopupMenuAt(this, &menu, control, -1, -1, 0);
}

// Fills the propellant part of the menu anew at each opening; the engine part stays as
// SetEngineMenu left it. Row 0 and Payload have no fuel and are turned away.
void StagesWindow::OpenPicker(int32_t row) {
    if (row < 1 || row > HoverLine)
        return;
    // Comes first, because the menu's choices are written to the row in Pos.
    SelectStage(row);
    const PickerItems items = StagePickerItems();
    const int n = static_cast<int>(items.propellants.size());
    for (int k = 0; k < n; ++k) {
        const std::string &name = items.propellants[static_cast<size_t>(k)];
        // Items from the last opening are used again, and only missing ones are loaded.
        MenuItem &item = mnPr->Exists(k) ? (*mnPr)[k] : mnPr->Load(k, name);
        if (item.Caption() != name)
            item.SetCaption(name);
        item.SetVisible(true);
    }
    // Drops what a longer list left behind: with 3 names, items 3 and up go. With none, item 0
    // stays and is hidden below.
    for (int k : mnPr->Indices())
        if (k >= std::max(n, 1))
            mnPr->Unload(k);
    if (n == 0) {
        (*mnPr)[0].SetCaption("...");
        (*mnPr)[0].SetVisible(false);
    }
    // The separator shows only when there are items on both sides of it.
    mnSP1->SetVisible((*mnPr)[0].Visible() && (*mnEn)[0].Visible());
    const std::string fuel = MissionFields.RowText("Fuel", Pos);
    for (MenuArray *array : {mnPr, mnEn})
        for (int k : array->Indices())
            (*array)[k].SetChecked((*array)[k].Caption() == fuel);
    // The focus also runs the field's GotFocus handler, which selects the propellant in the
    // editor.
    if (Edit *e = Field("Fuel", Pos))
        e->SetFocus();
    Popup(*mnPropellant, SelFuel[Pos]);
}

void StagesWindow::ChoosePropellant(int k) {
    if (!mnPr->Exists(k))
        return;
    // The editor follows only when the pick succeeds, and it gets the text the field then holds,
    // not the caption.
    if (PickPropellant(MissionFields, Pos, (*mnPr)[k].Caption()))
        SelectEditorFuel(MissionFields.RowText("Fuel", Pos));
}

void StagesWindow::ChooseEngine(int k) {
    if (mnEn->Exists(k))
        UpdateEngine(Pos, (*mnEn)[k].Caption(), true);
}

void StagesWindow::UpdateEngine(int32_t pos, const std::string &name, bool update) {
    // Without tarvo:: this would name the method itself. The editor is told only when the engine
    // was taken and the caller asks for it.
    if (tarvo::UpdateEngine(MissionFields, pos, name) && update)
        CallService(PropulsionHooks.UpdateEditor);
}

void StagesWindow::UpdateEngines(bool update) {
    tarvo::UpdateEngines(MissionFields);
    if (update)
        CallService(PropulsionHooks.UpdateEditor);
}

// Takes names as the engine part of the propellant menu. An empty list hides item 0, and
// OpenPicker then hides the separator too.
void StagesWindow::SetEngineMenu(const std::vector<std::string> &names) {
    for (int k : mnEn->Indices())
        if (k != 0)
            mnEn->Unload(k);
    (*mnEn)[0].SetCaption(names.empty() ? "..." : names[0]);
    (*mnEn)[0].SetVisible(!names.empty());
    // Indices from 1 were all unloaded above, so they are free to be loaded again.
    for (size_t k = 1; k < names.size(); ++k)
        mnEn->Load(static_cast<int>(k), names[k]);
}

// Built like SetEngineMenu, except that item 0 stays visible and reads "Round Nose" when there are
// no names.
void StagesWindow::SetDragCurveMenu(const std::vector<std::string> &names) {
    for (int k : mnCd->Indices())
        if (k != 0)
            mnCd->Unload(k);
    (*mnCd)[0].SetCaption(names.empty() ? "Round Nose" : names[0]);
    for (size_t k = 1; k < names.size(); ++k)
        mnCd->Load(static_cast<int>(k), names[k]);
}

void StagesWindow::OpenDragCurveMenu() {
    const std::string drag = MissionFields.RowText("DragCf", Pos);
    // The check mark goes by caption, so a DragCf text that is no curve name leaves all items
    // unchecked.
    for (int k : mnCd->Indices())
        (*mnCd)[k].SetChecked((*mnCd)[k].Caption() == drag);
    if (Edit *e = Field("DragCf", Pos))
        e->SetFocus();
    Popup(*mnDragCurves, SelDragCf);
}

void StagesWindow::OpenModelMenu() {
    // The names are asked for at each opening, so the menu follows changes in the list of models.
    const std::vector<std::string> names = ModelNames(ModelsFolder);
    const std::string model = MissionFields.RowText("Model", Pos);
    (*mnModel)[0].SetChecked(model.empty());
    const int n = static_cast<int>(names.size());
    for (int k = 1; k <= n; ++k) {
        // Item 0 is "Default", so the names are shifted by one: names[0] is item 1.
        const std::string &name = names[static_cast<size_t>(k - 1)];
        MenuItem &item = mnModel->Exists(k) ? (*mnModel)[k] : mnModel->Load(k, name);
        if (item.Caption() != name)
            item.SetCaption(name);
        item.SetChecked(item.Caption() == model);
    }
    for (int k : mnModel->Indices())
        if (k > n)
            mnModel->Unload(k);
    Popup(*mnModels, SelModel);
}

void StagesWindow::ChooseModel(int k) {
    if (!mnModel->Exists(k))
        return;
    // "Default" is stored as an empty text. OpenModelMenu checks item 0 for it, and SelectStage
    // shows the caption "3D model".
    MissionFields.SetRowText("Model", Pos, k == 0 ? std::string() : (*mnModel)[k].Caption());
    LoadModels(true, true);
    // Refreshes the 3D model window; passing Pos itself would return at once, as that row is
    // already selected.
    SelectStage(-1);
}

} // namespace tarvo
