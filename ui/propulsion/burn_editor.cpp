/*
 * Builds the solid motor editor from a table of fields, four painted pictures, a text report and
 * popup menus, and ties them to the shared burn state. What the user enters goes from a control
 * into BurnFields; a change made there comes back through BurnFieldChanged and ShowFields, with
 * showing_ keeping the two directions from feeding each other. BurnUpdate is asked to calculate or
 * redraw, and the calculating side reaches the window through the callbacks set in BindBurnHooks.
 * The last part serves the material menu, the copied and saved data and the report's tooltips.
 */
#include "ui/propulsion/burn_editor.h"

#include "common/errors.h"
#include "common/field_stepping.h"
#include "common/files.h"
#include "common/collections.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "panels/data_tips.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "motors/burn_graph.h"
#include "motors/burn_hooks.h"
#include "motors/burn_export.h"
#include "motors/burn_propellant.h"
#include "motors/burn_report.h"
#include "motors/burn_simulation.h"
#include "motors/burn_update.h"
#include "motors/materials.h"
#include "motors/nozzle_optimiser.h"
#include "motors/nozzle_sweeps.h"
#include "propulsion/propellant_table.h"
#include "startup/burn_presets.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/controls/tip.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"
#include "ui/panels/data_window.h"
#include "ui/propulsion/burn_canvas.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <sstream>
#include "platform/toolkit/desktop.h"
#include "motors/burn_data.h"
#include "motors/burn_motor.h"
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace tarvo {

// Entries may be empty: the editor tests an entry before calling it, and an empty Popup falls back
// to DefaultPopup.
BurnEditorHookTable BurnEditorHooks;

std::vector<HookEntry> HookEntries(const BurnEditorHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(Popup),
        TARVO_HOOK(AdjustParams),
        TARVO_HOOK(CopyData),
        TARVO_HOOK(ShowBurstMenu),
        TARVO_HOOK(ReportTip),
    };
    // clang-format on
}

namespace {

QPointer<BurnEditor> burnWindow;

// Window sizes in layout cells. The wide figure applies while the report is shown; the number of
// rows is the same for both.
constexpr double NarrowColumns = 24.5, WideColumns = 32.5, Rows = 14;
constexpr int kContextMenuKey = 93;
constexpr int kLeftButton = 1, kRightButton = 2;

// LockedList differs from List only in being locked, so its text comes from the list and is not
// typed.
enum class Kind { Edit, List, LockedList };
// The percent rule of a stepped field.
constexpr int16_t Ordinary = PercentShare, ChamberRule = PercentAbove100, NoRule = PercentPlain;

// One row describes one control. Its name is at once the key in edits_ or lists_, the widget's
// object name and the field's name in BurnFields, so the three must stay equal. The rule matters
// only for stepping.
struct FieldRow {
    const char *name;
    Kind kind;
    const char *caption, *text, *tip;
    int16_t rule;
    const char *items = "";
};

// BuildFields creates the controls in this order. Several names are also looked up or compared
// literally further down, such as "File", "Class" and "BurnRate", so renaming a row means changing
// those places too.
const FieldRow FieldRows[] = {
    {"File", Kind::List, "", "Default", "Burn preset", NoRule},
    {"Mol", Kind::Edit, "Mol", "31.478g/mol", "Effective molar mass [g/mol] [lb/mol]", NoRule},
    {"Chamber", Kind::Edit, "Chamber", "110%",
     "Motor chamber length [m], [in], [ft] or percent ratio of the propellant length [%] or "
     "chamber volume [m³], [in³], [ft³]",
     ChamberRule},
    {"Class", Kind::LockedList, "Type", "Core Burner", "Geometry of the propellant core", NoRule,
     "Core Burner|End Burner|Star Burner"},
    {"Propellant", Kind::LockedList, "Propellant", "APCP", "Type of solid propellant", NoRule},
    {"Kmix", Kind::Edit, "K", "1.172", "Ratio of specific heats of the mixture", NoRule},
    {"K2ph", Kind::Edit, "", "", "Ratio of specific heats of the 2 phase flow (Optional)", NoRule},
    {"Length", Kind::Edit, "Length", "100mm",
     "Propellant length [m], [in], [ft] or percent ratio of the motor chamber length [%] or "
     "propellant mass [kg], [lb], [t] or propellant volume [m³], [in³], [ft³]",
     Ordinary},
    {"NSeg", Kind::Edit, "", "1", "Number of segments in which the propellant is divided",
     Ordinary},
    {"Exposed", Kind::LockedList, "Exposed", "Nozzle", "Ends of the propellant exposed to burning",
     NoRule, "None|Nozzle|Both"},
    {"BurnRate", Kind::Edit, "Burn rate", "2mm/s",
     "Propellant burn rate at standard amtosphere pressure [m/s], [in/s], [ft/s] or burn rate "
     "curve",
     Ordinary},
    {"BurnExp", Kind::List, "", "0.4",
     "Exponential parameter of the propellant burn rate (Optional)", Ordinary},
    {"Density", Kind::Edit, "Density", "1.900g/cm³", "Propellant density [g/cm³], [lb/ft³]",
     NoRule},
    {"Diameter", Kind::Edit, "Diameter", "50%",
     "Propellant outer diameter [m], [in], [ft] or percent ratio of the propellant length [%] or "
     "propellant mass [kg], [lb], [t] or propellant volume [m³], [in³], [ft³]",
     NoRule},
    {"CoreLength", Kind::Edit, "Core length", "100%",
     "Propellant core length [m], [in], [ft] or percent ratio of the propellant length [%]",
     Ordinary},
    {"Burst", Kind::List, "Burst pressure", "60atm",
     "Maximum pressure of the motor chamber [atm], [bar] or maximum stress of the material [Pa], "
     "[psi] (Default=Unlimited)",
     Ordinary},
    {"Temp", Kind::Edit, "Temperature", "3635K",
     "Combustion chamber temperature [K], [ºC], [R], [ºF]", NoRule},
    {"NozzleThroat", Kind::Edit, "Throat", "125:1",
     "Nozzle throat diameter [m], [in], [ft] or throat area [m²], [in²], [ft²] or burning area to "
     "throat area ratio",
     Ordinary},
    {"CoreDiameter", Kind::Edit, "Core diameter", "20%",
     "Propellant core diameter [m], [in], [ft] or percent ratio of the propellant diameter [%]",
     Ordinary},
    {"Pressure", Kind::Edit, "External pressure", "1atm",
     "Pressure outside the motor chamber [atm], [Pa], [bar], [psi]", Ordinary},
    {"Efficiency", Kind::Edit, "Efficiency", "85%", "Nozzle efficiency ratio [%]", Ordinary},
    {"NozzleExit", Kind::Edit, "Exit", "",
     "Nozzle exit diameter [m], [in], [ft] or exit area [m²], [in²], [ft²] or throat to exit "
     "area expansion ratio (Default=Ideal ratio)",
     Ordinary},
    {"NFin", Kind::Edit, "", "5", "Number of fins in the propellant", Ordinary},
    {"FinDepth", Kind::Edit, "Fin depth", "50%",
     "Propellant fin depth [m], [in], [ft] or percent ratio of the propellant radius [%]",
     Ordinary},
    {"EndPressure", Kind::Edit, "Burnout pressure", "0.1atm",
     "Pressure at the end of thrust [atm], [Pa], [bar], [psi]", Ordinary},
    {"DryMass", Kind::Edit, "Dry mass", "20%",
     "Engine dry mass [kg], [lb], [t] or percent ratio [%] or motor chamber density [g/cm³], "
     "[lb/ft³]",
     Ordinary},
    {"Thickness", Kind::Edit, "Thickness", "2%",
     "Motor chamber thickness [m], [in], [ft] or percent ratio of the propellant diameter [%]",
     NoRule},
    {"FinWidth", Kind::Edit, "Fin width", "10%",
     "Propellant fin width [m], [in], [ft] or percent ratio of the propellant radius [%]",
     Ordinary},
};

// Null for a name that is not in the table, which StepField treats as nothing to step.
const FieldRow *RowOf(const std::string &name) {
    for (const FieldRow &r : FieldRows)
        if (name == r.name)
            return &r;
    return nullptr;
}

// The request made after an input has changed. Cursor moves and changes of the displayed graph go
// out with -4 instead, and a resize with -3.
void Recompute() { BurnUpdate(-2, 0, true, false); }

void DefaultPopup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    PopupMenuAt(burnWindow.data(), &menu, control, right, below, 0);
}

bool CursorShown() { return BurnCursor >= 0; }

} // namespace

BurnEditor *Burn() { return burnWindow.data(); }

// The callbacks look the window up when they run and do not capture it. They can therefore be
// bound before the window exists and stay valid after it is gone.
void BindBurnHooks() {
    BurnHooks.Visible = [] { return Burn() && Burn()->isVisible(); };
    BurnHooks.Draw = [](int32_t mode, int32_t pos, bool relative) {
        if (BurnEditor *w = Burn())
            DrawBurnPictures(w->Pictures(), mode, pos, relative);
    };
    BurnHooks.ShowFailure = [](const std::string &message) {
        if (BurnEditor *w = Burn()) {
            DrawBurnFailure(w->Pictures(), message);
            // The text has to be emptied directly, because UpdateLog takes an empty string as
            // "keep the text" and only adjusts the scroll bar.
            w->Txt->SetText("");
            w->UpdateLog("");
        }
    };
    BurnHooks.Report = [] {
        if (BurnEditor *w = Burn())
            w->UpdateLog(BurnReportText());
    };
    BurnHooks.Export = [](int32_t mode) {
        if (BurnEditor *w = Burn())
            for (PictureBox *p : {w->Pic, w->PicH, w->PicV, w->PicD})
                p->repaint();
        BurnExport(mode);
    };
    BurnEditorHooks.AdjustParams = BurnAdjustParams;
    BurnEditorHooks.CopyData = [] {
        if (BurnEditor *w = Burn())
            w->CopyData();
    };
    BurnEditorHooks.ShowBurstMenu = [] {
        if (BurnEditor *w = Burn())
            w->ShowBurstMenu();
    };
    BurnEditorHooks.ReportTip = [](double y) {
        BurnEditor *w = Burn();
        return w ? w->ReportTip(y) : std::string();
    };
}

// Reads the propellant table as rows of cells between bars, keeps the rows with a "Solid" cell and
// joins their names with bars, the form in which SetList takes its items.
std::string SolidPropellantList() {
    std::string list;
    std::istringstream in(PropellantTable);
    for (std::string line; std::getline(in, line);) {
        // getline strips only the line feed; a leftover carriage return would keep a blank line
        // from being recognised.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first blank line ends the list, whatever follows it.
        if (line.empty())
            break;
        if (line[0] != '|' || line.find("|Solid|") == std::string::npos)
            continue;
        // The name is the first cell. In "|APCP|Solid|" the second bar is at position 5, so 4
        // characters are taken from position 1.
        const std::string name = line.substr(1, line.find('|', 1) - 1);
        list += (list.empty() ? "" : "|") + name;
    }
    return list;
}

// The Build calls come before the Bind calls, which attach handlers to controls that must already
// exist. The fields are then filled and the window is sized last, since laying it out uses the
// buttons, the pictures and the report.
BurnEditor::BurnEditor(Form *owner) : PanelForm(owner) {
    burnWindow = this;
    SetCaption("Burn editor");
    setObjectName("Burn");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    BuildFields();
    BuildButtons();
    BuildPictures();
    BuildMenus();
    BindLists();
    BindMouse();
    BindReportTip();

    // Static because the key handler outlives the constructor and uses the table without capturing
    // it. Enter without modifiers is added to the shared panel keys as the window's own.
    static const PanelKeyRule keys = WithRows(
        {{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own}}, PanelKeys());
    KeyDown = [](int &k, int &s) {
        if (PanelKeyDown(keys, k, s) == KeyPass::Own)
            Recompute();
    };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };

    // The button starts from the state held in the shared entry; from then on the entry reads and
    // writes the button itself.
    CheckEntry &log = Check("Burn.ShowLog");
    ShowLog->SetState(log.Checked());
    log.get = [this] { return ShowLog->State(); };
    log.set = [this](bool on) { ShowLog->SetState(on); };

    // Changes reported while ShowFields is filling the controls are ignored, as they would start
    // another filling inside the first.
    BurnFieldChanged = [this](const std::string &name) {
        if (!showing_)
            ShowFields(name);
    };
    ShowFields();
    Move(180, 450, 9795, 4245);
}

// The callbacks capture this window and must not outlive it. The last state of the button is kept
// in the entry, which answers without the window from then on.
BurnEditor::~BurnEditor() {
    BurnFieldChanged = {};
    CheckEntry &log = Check("Burn.ShowLog");
    log.held = ShowLog->State();
    log.get = {};
    log.set = {};
}

void BurnEditor::BuildFields() {
    for (const FieldRow &r : FieldRows) {
        const std::string name = r.name;
        if (r.kind == Kind::Edit) {
            auto *e = new Edit(Client(), r.name);
            e->setObjectName(r.name);
            e->SetCaption(r.caption);
            // Set before Change is assigned, so the starting text cannot be written to BurnFields
            // as if the user had typed it.
            e->SetText(r.text);
            e->SetToolTip(r.tip);
            e->SetNumeric(true);
            e->SetAlignment(1);
            // While showing_ is set the text came from BurnFields and is not written back.
            e->Change = [this, e, name] {
                if (!showing_)
                    BurnFields.SetText(name, e->Text());
            };
            e->Up = [this, name] { StepField(name, true); };
            e->Down = [this, name] { StepField(name, false); };
            edits_[name] = e;
            continue;
        }
        auto *l = new DropList(Client(), r.name);
        l->setObjectName(r.name);
        l->SetCaption(r.caption);
        if (*r.items)
            l->SetList(r.items);
        l->SetText(r.text);
        l->SetToolTip(r.tip);
        l->SetLocked(r.kind == Kind::LockedList);
        // These two lists hold values and not choices, so they are aligned like the edit fields
        // and can be stepped up and down.
        const bool numeric = name == "BurnExp" || name == "Burst";
        l->SetNumeric(numeric);
        l->SetAlignment(numeric ? 1 : 0);
        l->Change = [this, l, name] {
            // Class and Exposed are stored by item number in their Click handlers, so their text
            // is left out here.
            if (!showing_ && name != "Class" && name != "Exposed")
                BurnFields.SetText(name, l->Text());
        };
        if (numeric) {
            l->Up = [this, name] { StepField(name, true); };
            l->Down = [this, name] { StepField(name, false); };
        }
        lists_[name] = l;
    }
    // Shortcuts to controls that the map already holds. A name without a list row in the table
    // would give a null pointer here, and the calls below would fail.
    File = lists_["File"];
    Class = lists_["Class"];
    Propellant = lists_["Propellant"];
    Exposed = lists_["Exposed"];
    BurnExp = lists_["BurnExp"];
    Burst = lists_["Burst"];
    File->SetStyle(1);
    // Items count from 0, so these pick "Core Burner" and "Nozzle", the same as the starting texts
    // in the table.
    Class->SelectItem(0);
    Exposed->SelectItem(1);
}

void BurnEditor::BuildButtons() {
    const auto make = [this](const char *name, int32_t style, const char *glyph,
                             const char *tip) {
        auto *b = new Button(Client(), name);
        b->setObjectName(name);
        b->SetStyle(style);
        b->SetCaption(glyph);
        b->SetToolTip(tip);
        return b;
    };
    CalcNozzle = make("CalcNozzle", 0, "", "Calculate the optimal nozzle throat and exit parameters");
    CalcCurve = make("CalcCurve", 0, "", "Generate a custom engine or a generic thrust curve");
    ShowLog = make("ShowLog", 3, "3", "Show engine specifications");
    ShowLog->SetState(true);
    LoadButtonPicture(*CalcNozzle, "Calc.ico");
    LoadButtonPicture(*CalcCurve, "Save.ico");
    CalcNozzle->Click = [] {
        if (BurnEditorHooks.AdjustParams)
            BurnEditorHooks.AdjustParams();
    };
    // BurnMode carries the choice from the "Output format" submenu: 1 for a thrust curve, 2 for a
    // custom engine.
    CalcCurve->Click = [] { BurnUpdate(BurnMode, 0, true, false); };
    // False because the state is not to be flipped here: the window just takes the size that fits
    // the button's present state.
    ShowLog->Click = [this] { ToggleLog(false); };
}

void BurnEditor::BuildPictures() {
    auto *line = new QFrame(Client());
    line->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Sep = line;
    Sep->setObjectName("Sep");
    const auto picture = [this](const char *name) {
        auto *p = new PictureBox(Client());
        p->setObjectName(name);
        p->SetScaleMode(ScalePixels);
        return p;
    };
    Pic = picture("Pic");
    PicH = picture("PicH");
    PicV = picture("PicV");
    PicD = picture("PicD");
    // Made before the canvas of Pic, which takes it as the icon for labels. The widget itself
    // stays hidden.
    iWarning = new Image(Pic);
    iWarning->setObjectName("iWarning");
    iWarning->hide();
    LoadImagePicture(*iWarning, "Warning.ico");
    Txt = new TextBox(Client(), true);
    Txt->setObjectName("Txt");
    Txt->SetLocked(true);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor())) {
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setFrameStyle(0);
    }
    pic_ = std::make_unique<BurnPictureCanvas>(*Pic, iWarning);
    picH_ = std::make_unique<BurnPictureCanvas>(*PicH);
    picV_ = std::make_unique<BurnPictureCanvas>(*PicV);
    picD_ = std::make_unique<BurnPictureCanvas>(*PicD);
    // Plain pointers into the four canvases owned above; they are valid only while those are.
    pictures_ = {pic_.get(), picH_.get(), picV_.get(), picD_.get()};
    Pic->keys.KeyDown = [this](int &k, int &s) { GraphKey(k, s); };
}

void BurnEditor::BuildMenus() {
    mnMenu = std::make_unique<Menu>("Preset");
    mnLoadPreset = &mnMenu->AddItem("Load preset …", [] { LoadBurnPreset("", true); });
    mnSavePreset = &mnMenu->AddItem("Save preset …", [] { SaveBurnPreset(""); });
    // Acts on the name in the File field, not on a menu entry. An empty name does nothing, and an
    // unsuitable one is reported before a path is built from it.
    mnDeletePreset = &mnMenu->AddItem("Delete preset", [this] {
        const std::string name = File->Text();
        if (name.empty())
            return;
        if (const std::string problem = PresetNameProblem(name); !problem.empty())
            ShowStatus(problem, 5000, 0, -1);
        else
            SkipOnError([&] { DeleteFileAsk(EnginesFolder + name + ".ini", true); });
    });
    mnMenu->AddItem("-");
    Menu &format = mnMenu->AddSubmenu("Output format");
    mnCalcEngine = &format.AddItem("Custom engine", [] { BurnMode = 2; });
    mnCalcCurve = &format.AddItem("Thrust curve", [] { BurnMode = 1; });
    Menu &quality = mnMenu->AddSubmenu("Graph quality");
    // Makes a handler that carries its own copy of the value. ShowPresetMenu compares BurnQuality
    // with the same literals using ==, so a changed number has to be changed there as well.
    const auto setQuality = [](double q) {
        return [q] {
            BurnQuality = q;
            Recompute();
        };
    };
    mnGraphLow = &quality.AddItem("Low", setQuality(0.001));
    mnGraphMed = &quality.AddItem("Medium", setQuality(0.0001));
    mnGraphHigh = &quality.AddItem("High", setQuality(0.00001));
    mnSP1 = &mnMenu->AddItem("-");
    mnSP1->SetVisible(false);
    // Entry 0 is permanent and stands for the default preset; the preset files take the entries
    // from 1 up when the menu is shown.
    mnPreset = &mnMenu->AddArray([this](int i) {
        if (mnPreset->Exists(i))
            LoadBurnPreset((*mnPreset)[i].Caption(), true);
    });
    mnPreset->Load(0, "Default").SetVisible(false);

    mnOptions = std::make_unique<Menu>("Options");
    // The entry's number is stored directly as the graph to show, so the order of the captions is
    // also the numbering of BurnGraph.
    mnData = &mnOptions->AddArray([](int i) {
        BurnGraph = i;
        BurnUpdate(-4, 0, true, false);
    });
    const char *data[] = {"Thrust", "Pressure", "Burn rate", "Expansion ratio"};
    for (int i = 0; i < 4; ++i)
        mnData->Load(i, data[i]);
    mnOptions->AddItem("-");
    const auto setMode = [](int32_t mode) {
        return [mode] {
            BurnGraphMode = mode;
            BurnUpdate(-4, 0, true, false);
        };
    };
    mnBurnGraph = &mnOptions->AddItem("Burn graph", setMode(0));
    mnThroatGraph = &mnOptions->AddItem("Nozzle throat", setMode(1));
    mnExitGraph = &mnOptions->AddItem("Nozzle exit", setMode(2));
    mnOptions->AddItem("-");
    mnBurnPreview = &mnOptions->AddItem("Burn preview", [] {
        // A switch between 0 and 0.3. The exact comparison works because the same literal was
        // assigned; any other value goes to 0.3 first.
        BurnPreview = BurnPreview == 0.3 ? 0 : 0.3;
        Recompute();
    });
    mnOptions->AddItem("-");
    mnCopyImage = &mnOptions->AddItem("Copy image", [this] {
        SkipOnError([&] { CopyImage(*Pic); });
    });
    mnCopyData = &mnOptions->AddItem("Copy data", [] {
        if (BurnEditorHooks.CopyData)
            BurnEditorHooks.CopyData();
    });
    mnSaveData = &mnOptions->AddItem("Save data …", [this] { SaveData(); });

    mnStress = std::make_unique<Menu>("Stress");
    mnBurst = &mnStress->AddArray([](int i) { PickMaterial(i); });
    // A placeholder that keeps the array from being empty; UpdateMaterials gives it the first
    // material's caption.
    mnBurst->Load(0, "…");
}

void BurnEditor::BindLists() {
    File->Init = [this] { ShowPresetMenu(); };
    // The chosen item is stored before BurnSelectClass runs. A negative item stores nothing, yet
    // the call is still made.
    Class->Click = [this](int16_t &item) {
        if (item >= 0)
            BurnFields.SelectClass(item);
        BurnSelectClass(-1, true);
    };
    Propellant->Init = [this] { Propellant->SetList(SolidPropellantList()); };
    Propellant->Click = [this](int16_t &) {
        // Stored first, so the field already holds the new propellant when BurnSelectFuel runs.
        BurnFields.SetText("Propellant", Propellant->Text());
        BurnSelectFuel("", true);
    };
    Exposed->Click = [](int16_t &item) {
        if (item >= 0)
            BurnFields.SelectExposed(item);
        Recompute();
    };
    BurnExp->Init = [this] {
        BurnExp->SetList(JoinFileList(EnginesFolder, "*.brn", false, false, false, "|", ""));
    };
    // Choosing a curve file puts its name into the burn rate field and empties the exponent, then
    // moves the focus to the burn rate.
    BurnExp->Click = [this](int16_t &item) {
        if (item < 0)
            return;
        const std::string name = BurnExp->Item(item);
        BurnFields.SetText("BurnRate", name);
        BurnFields.SetText("BurnExp", "");
        EditField("BurnRate")->SetFocus();
        Recompute();
    };
    Burst->Init = [] {
        if (BurnEditorHooks.ShowBurstMenu)
            BurnEditorHooks.ShowBurstMenu();
    };
}

// Looks among the edit fields first, then the lists; null when neither has the name.
TextControl *BurnEditor::Field(const std::string &name) const {
    if (Edit *e = EditField(name))
        return e;
    return List(name);
}

Edit *BurnEditor::EditField(const std::string &name) const {
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

DropList *BurnEditor::List(const std::string &name) const {
    auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : it->second;
}

// Copies BurnFields into the controls: all of them for an empty name, otherwise the named one. It
// also sets whether a control is visible, so it is the place where fields appear and disappear.
void BurnEditor::ShowFields(const std::string &name) {
    showing_ = true;
    for (const FieldRow &r : FieldRows) {
        const std::string n = r.name;
        // "Class" lets every row through, so a change of core geometry refreshes the texts and the
        // visibility of all fields.
        if (!name.empty() && name != n && !(name == "Class"))
            continue;
        if (n == "Class")
            Class->SelectItem(static_cast<int16_t>(BurnFields.SelectedClass()));
        else if (n == "Exposed")
            Exposed->SelectItem(static_cast<int16_t>(BurnFields.SelectedExposed()));
        else if (TextControl *c = Field(n))
            SetEditText(*c, BurnFields.Text(n));
        // Finds the widget by the object name given in BuildFields, which works for edit fields
        // and lists alike.
        if (QWidget *w = findChild<QWidget *>(QString::fromUtf8(r.name)))
            w->setVisible(BurnFields.Visible(n));
    }
    showing_ = false;
}

// Steps a field by one under the percent rule of its row and reports whether the value changed.
// The burn rate is not stepped while the exponent list has an item after its first selected.
bool BurnEditor::StepField(const std::string &name, bool up) {
    const FieldRow *row = RowOf(name);
    if (!row || (name == "BurnRate" && BurnExp->ListIndex() > 0))
        return false;
    bool changed = false;
    if (Edit *e = EditField(name))
        changed = up ? IncEditValue(*e, 1, row->rule) : DecEditValue(*e, 1, row->rule);
    else if (DropList *l = List(name))
        changed = up ? IncDropListValue(*l, 1, row->rule) : DecDropListValue(*l, 1, row->rule);
    // A step that changes nothing costs no recalculation.
    if (changed)
        Recompute();
    return changed;
}

void BurnEditor::GraphKey(int keyCode, int shift) {
    const int m = shift & 7;
    // Shift moves by 100, Ctrl alone by 10 and no modifier by 1. Shift together with Ctrl counts
    // as Shift, because only its bit is tested.
    const int32_t n = (m & 1) ? 100 : m == 2 ? 10 : 1;
    switch (keyCode) {
    case 37:
    case 39:
        // The third argument marks the number as an offset from the present cursor; Home and End
        // below pass false to give a position instead.
        BurnUpdate(-4, keyCode == 37 ? -n : n, true, false);
        break;
    case 33:
    case 34:
        // Page Up and Page Down move by time: 1 with Shift, 0.1 with Ctrl, otherwise 0.01. With a
        // time step of 0.002, 0.01 becomes 5 rows and 0.1 becomes 50. The test also prevents a
        // division by zero.
        if (BurnTimeStep > 0) {
            const double s = (m & 1) ? 1 : m == 2 ? 0.1 : 0.01;
            int32_t rows = 0;
            // If the rounding fails, rows keeps its 0 and the cursor is asked to move by nothing.
            SkipOnError([&] { rows = RoundToLong(s / BurnTimeStep); });
            BurnUpdate(-4, keyCode == 33 ? -rows : rows, true, false);
        }
        break;
    case 36:
        BurnUpdate(-4, 0, false, false);
        break;
    case 35:
        BurnUpdate(-4, -1, false, false);
        break;
    case 46:
        // Delete jumps to the burn time and Insert to the time of maximum thrust, both without
        // modifiers; Ctrl+Insert copies, like Ctrl+C.
        if (m == 0)
            BurnSetCursorTime(BurnResults.BurnTime);
        break;
    case 45:
        if (m == 0)
            BurnSetCursorTime(BurnResults.MaxThrustTime);
        else if (m == 2 && BurnEditorHooks.CopyData)
            BurnEditorHooks.CopyData();
        break;
    case 67:
        if (m == 2 && BurnEditorHooks.CopyData)
            BurnEditorHooks.CopyData();
        break;
    case kContextMenuKey:
        ShowBurnMenu();
        break;
    default:
        break;
    }
}

void BurnEditor::BindMouse() {
    // The cursor follows the pointer's pixel column, so x = 12.7 gives 12. The clamp turns
    // positions left of the picture into 0 and keeps the conversion in range. Holding Shift, Ctrl
    // or Alt leaves the cursor where it is.
    Pic->mouse.MouseMove = [](int, int shift, double x, double) {
        if ((shift & 7) == 0)
            BurnUpdate(-4, static_cast<int32_t>(std::clamp(std::floor(x), 0.0, 1e9)), false,
                       false);
    };
    for (PictureBox *p : {Pic, PicH, PicV, PicD})
        p->mouse.MouseUp = [this](int button, int, double, double) {
            if (button == kRightButton)
                ShowBurnMenu();
        };
    const struct {
        PictureBox *box;
        const char *tag;
    } views[] = {{PicH, "Propellant cross section"}, {PicV, "Propellant longitudinal section"}};
    for (const auto &v : views) {
        const std::string tag = v.tag;
        v.box->mouse.MouseMove = [tag](int, int shift, double, double) {
            TipUpdate(tag);
            // The request goes out only while a cursor is shown, so further moves over the section
            // do not redraw again and again.
            if ((shift & 7) == 0 && CursorShown())
                BurnUpdate(-4, -2, false, false);
        };
        v.box->mouse.MouseDown = [](int, int, double, double) {
            if (TipVisible())
                TipUpdate("");
        };
    }
    PicD->mouse.MouseMove = [this](int button, int shift, double, double y) {
        SummaryMove(button, shift, y);
    };
    PicD->mouse.MouseDown = [this](int button, int, double, double y) { SummaryDown(button, y); };
    mouse.MouseMove = [this](int, int shift, double x, double y) { BackgroundMove(shift, x, y); };
    mouse.MouseUp = [this](int button, int, double, double y) { BackgroundUp(button, y); };
}

// Reacts above the separator or to the right of the summary's left edge, and otherwise leaves the
// cursor alone, so crossing the gap between the pictures does not disturb it.
void BurnEditor::BackgroundMove(int shift, double x, double y) {
    if ((shift & 7) == 0 && (y < Sep->y() || x > PicD->x()) && CursorShown())
        BurnUpdate(-4, -2, false, false);
}

void BurnEditor::BackgroundUp(int button, double y) {
    // Above the separator a right click does nothing; the graph menu belongs to the part below it.
    if (button == kRightButton && y >= Sep->y())
        ShowBurnMenu();
}

void BurnEditor::SummaryMove(int button, int shift, double y) {
    if (button != 0)
        return;
    // Done before the tips are chosen, because CursorShown() below decides between the two sets
    // and has to see the new state.
    if ((shift & 7) == 0 && !CursorShown())
        BurnUpdate(-4, -1, false, false);
    const double h = PicD->TextHeight("0");
    const int32_t row = h > 0 ? static_cast<int32_t>(std::floor(y / h)) : -1;
    const bool totals = (BurnSweepShown() && HasSweeps) || !CursorShown();
    const std::vector<std::string> &tips = totals ? BurnEngineTips : BurnCurveTips;
    // Checked against the four lines and against the length of the list, which may be shorter or
    // empty.
    if (row >= 0 && row <= 3 && static_cast<size_t>(row) < tips.size())
        TipUpdate(tips[static_cast<size_t>(row)]);
    else if (TipVisible())
        TipUpdate("");
}

void BurnEditor::SummaryDown(int button, double y) {
    if (button != kLeftButton || !CursorShown())
        return;
    if (TipVisible())
        TipUpdate("");
    const double h = PicD->TextHeight("0");
    // Written as a negation so that a NaN height is refused along with zero and negative ones.
    if (!(h > 0) || y < 0)
        return;
    BurnGraph = static_cast<int32_t>(std::min(std::floor(y / h), 1e9));
    BurnUpdate(-4, -1, false, false);
}

void BurnEditor::Activate(const ActivateArgs &) {
    if (!TogglePanel())
        return;
    // Lets waiting events run first, so the window can settle on screen before the calculation
    // starts.
    DoEvents();
    Recompute();
}

void BurnEditor::Closing(bool &cancel, int mode) {
    CloseHides(cancel, mode);
}

void BurnEditor::Form_Resize() {
    const bool wide = ShowLog->State();
    // resizing_ is handed over by the window because the snapping may change the size and so lead
    // back here. The work inside runs in order: place the controls, refit the scroll bar, then
    // redraw for the new picture sizes.
    SnapToCells(*this, resizing_, wide ? WideColumns : NarrowColumns, Rows, [this, wide] {
        LayoutView v;
        v.client = Client();
        v.ShowLog = wide;
        LayoutBurn(v);
        // Empty text keeps the report; only the need for a scroll bar is worked out again.
        UpdateLog("");
        BurnUpdate(-3, 0, false, false);
    });
}

void BurnEditor::ToggleLog(bool toggle) {
    // The flip is for callers other than the button, whose state is already right when it is
    // clicked.
    if (toggle)
        ShowLog->SetState(!ShowLog->State());
    ResizeByAspect(*this, ShowLog->State(), NarrowColumns, WideColumns);
}

// Replaces the report unless text is empty, and in both cases decides whether the vertical scroll
// bar is needed.
void BurnEditor::UpdateLog(const std::string &text) {
    if (!text.empty())
        Txt->SetText(text);
    auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor());
    if (!edit)
        return;
    const int lines = edit->document()->blockCount();
    const int lineHeight = QFontMetrics(font()).height();
    // With 20 lines of 13 the text needs 260: a box 240 high gets the bar, one 300 high does not.
    // Since lines do not wrap, the number of blocks is the number of lines.
    edit->setVerticalScrollBarPolicy(lines * lineHeight > Txt->height()
                                         ? Qt::ScrollBarAlwaysOn
                                         : Qt::ScrollBarAlwaysOff);
}

void BurnEditor::Popup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    const auto popup = BurnEditorHooks.Popup ? BurnEditorHooks.Popup : DefaultPopup;
    popup(menu, control, right, below);
}

// Brings the preset entries into line with the files in the folder at every opening, sets the
// marks and then pops the menu up at the File field.
void BurnEditor::ShowPresetMenu() {
    KeyedCollection *files = nullptr;
    ListFiles(EnginesFolder, "*.ini", false, false, false);
    // Taken out before the names are read, because the permanent entry 0 already stands for it and
    // it would otherwise appear twice.
    const bool hasDefault = CollRemove("default", files);
    const std::vector<std::string> names = FileList.Texts();
    MenuItem &def = (*mnPreset)[0];
    def.SetVisible(hasDefault);
    // The default is matched in any letter case, whereas the other presets below must match
    // exactly.
    SetChecked(def, LCase(File->Text()) == "default");
    const std::string current = File->Text();
    for (size_t k = 0; k < names.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        // File k belongs to entry k + 1. Entries left from an earlier opening are reused, and
        // their caption is changed only if it differs.
        MenuItem &item = mnPreset->Exists(i) ? (*mnPreset)[i] : mnPreset->Load(i, names[k]);
        if (item.Caption() != names[k])
            item.SetCaption(names[k]);
        item.SetVisible(true);
        SetChecked(item, names[k] == current);
    }
    const std::vector<int> loaded = mnPreset->Indices();
    // Removes entries beyond the present files, from the highest down. If five presets were loaded
    // and three remain, 5 goes first and then 4; entry 0 cannot exceed the count and stays.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it > static_cast<int>(names.size()))
            mnPreset->Unload(*it);
    mnSP1->SetVisible(def.Visible());
    SetChecked(*mnCalcCurve, BurnMode == 1);
    SetChecked(*mnCalcEngine, BurnMode == 2);
    SetChecked(*mnGraphLow, BurnQuality == 0.001);
    SetChecked(*mnGraphMed, BurnQuality == 0.0001);
    SetChecked(*mnGraphHigh, BurnQuality == 0.00001);
    Popup(*mnMenu, File, -1, 0);
}

// The four graph entries are shared by two sets of captions. Only the texts change with the sweep;
// the numbers stored in BurnGraph remain 0 to 3.
void BurnEditor::ShowBurnMenu() {
    const bool sweep = BurnGraphMode != 0 && HasSweeps;
    const char *plain[] = {"Thrust", "Pressure", "Burn rate", "Expansion ratio"};
    const char *swept[] = {"Class", "Isp", "Max thrust", "Max pressure"};
    for (int i = 0; i < 4; ++i) {
        MenuItem &item = (*mnData)[i];
        const std::string caption = sweep ? swept[i] : plain[i];
        if (item.Caption() != caption)
            item.SetCaption(caption);
        SetChecked(item, BurnGraph == i);
    }
    SetChecked(*mnBurnGraph, BurnGraphMode == 0);
    SetChecked(*mnThroatGraph, BurnGraphMode == 1);
    SetChecked(*mnExitGraph, BurnGraphMode == 2);
    // Any positive value counts as on, not just the 0.3 that the item sets.
    SetChecked(*mnBurnPreview, BurnPreview > 0);
    Popup(*mnOptions, nullptr, 0, 0);
}

} // namespace tarvo

// What the editor gives back: the Stress menu of case materials, the copied and saved
// data, and the description of the report line under the pointer.
namespace tarvo {

namespace {

// The pane's mouse moves become the report line's tooltip.
class ReportTipFilter : public QObject {
public:
    explicit ReportTipFilter(const BurnEditor &editor) : editor_(editor) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            // No tip while a button is held, so that selecting text by dragging is not covered by
            // one.
            if (move->buttons() == Qt::NoButton)
                TipUpdate(editor_.ReportTip(move->position().y()));
        } else if (event->type() == QEvent::MouseButtonPress && TipVisible()) {
            TipUpdate("");
        }
        // The event is passed on, so selecting and scrolling in the report go on working.
        return QObject::eventFilter(watched, event);
    }

private:
    const BurnEditor &editor_;
};

} // namespace

// The filter sits on the viewport, which is where a Qt scroll area receives its mouse events. The
// window owns the filter, and Qt drops a filter from the list when it is destroyed.
void BurnEditor::BindReportTip() {
    auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor());
    if (!edit)
        return;
    reportTip_ = std::make_unique<ReportTipFilter>(*this);
    edit->viewport()->setMouseTracking(true);
    edit->viewport()->installEventFilter(reportTip_.get());
}

std::string BurnEditor::ReportTip(double y) const {
    auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor());
    if (!edit || BurnReportTips.empty())
        return "";
    // The first visible line and where it starts; the lines are of one height.
    const QTextCursor first = edit->cursorForPosition(QPoint(0, 0));
    const double top = edit->cursorRect(first).top();
    const double h = edit->document()->documentLayout()->blockBoundingRect(first.block()).height();
    // Stays 0 when the pointer is above the first visible line or the height is unusable.
    int32_t line = 0;
    if (h > 0 && std::isfinite(y) && y >= top)
        line = static_cast<int32_t>(std::floor((y - top) / h)) + 1 + first.blockNumber();
    const int32_t index = BurnReportTipIndex(line, BurnMotor.GrainClass);
    // The cast turns a negative index into a huge one, so this single test refuses both ends of
    // the range.
    return static_cast<size_t>(index) < BurnReportTips.size()
               ? BurnReportTips[static_cast<size_t>(index)]
               : std::string();
}

// Matches the menu to the list of case materials, entry by entry. A failed load is passed over,
// and the menu is then built from whatever the list holds.
void BurnEditor::UpdateMaterials() {
    SkipOnError(LoadMaterials);
    const auto count = static_cast<int>(CaseMaterials.size());
    for (int i = 0; i < count; ++i) {
        const std::string caption = MaterialCaption(CaseMaterials[static_cast<size_t>(i)]);
        if (!mnBurst->Exists(i))
            mnBurst->Load(i, caption);
        else if ((*mnBurst)[i].Caption() != caption)
            (*mnBurst)[i].SetCaption(caption);
    }
    const std::vector<int> loaded = mnBurst->Indices();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it >= count && *it > 0)
            mnBurst->Unload(*it);
}

void BurnEditor::ShowBurstMenu() {
    // The materials are loaded at the first opening and the entries are then reused. As the test
    // looks at entry 1, a list of fewer than two materials is read again each time.
    if (!mnBurst->Exists(1))
        UpdateMaterials();
    Popup(*mnStress, EditField("Pressure"), 0, -1);
}

void BurnEditor::CopyData() {
    const std::string text = BurnCopyText(Txt->Text());
    // Returns before the clipboard is cleared, so having nothing to copy leaves its contents
    // alone.
    if (text.empty())
        return;
    SkipOnError([&] {
        ClipboardClear();
        ClipboardSetText(text);
    });
}

void BurnEditor::SaveData() {
    std::string name;
    // An error while saving ends here and does not reach the menu that called.
    SkipOnError([&] { BurnSaveGraph(name); });
}

} // namespace tarvo
