/*
 * Builds the preset sheet in code and moves texts between its controls and MissionFields. The
 * Build functions create the controls through the Make functions, which file boxes, glyphs and
 * buttons by name and tooltips by widget. Sheet and ShowSheet work from those name maps, so
 * whatever MakeBox or MakeGlyph made takes part in Update and Apply, while plain labels do not.
 * The three menus are shared by all rows: an Open function stores its row in Row, refreshes and
 * checks the items and shows the menu, and the item's callback then writes to the box of that Row.
 */
#include "ui/mission/preset_window.h"

#include "mission/stage_picker.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "propulsion/propellant_table.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "ui/controls/tip.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace tarvo {

PresetWindowHookTable PresetWindowHooks;

// A hook added to the table needs its own line here, since the list is written out by hand and
// would otherwise leave it out.
std::vector<HookEntry> HookEntries(const PresetWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(DragCurves),
        TARVO_HOOK(Engines),
        TARVO_HOOK(Popup),
    };
    // clang-format on
}

namespace {

// Set by the constructor. As a QPointer it turns null by itself when the window is destroyed, so
// PresetEditor never returns a dangling pointer.
QPointer<PresetWindow> presetWindow;

// The cell grid goes to both SizeForm and SnapToCells; the two must agree, or the first size would
// not lie on the grid that later resizes snap to.
constexpr double Columns = 45, Rows = 21;
// The row loops run over both ends, so the payload row gets the same boxes as the stages.
constexpr int32_t FirstRow = 1, LastRow = PayloadRow;

// Gives the name under which a row's control is filed, for example StgMass and 3 become
// "StgMass(3)". Making and looking up both go through it, so the keys always match.
std::string Element(const std::string &name, int32_t row) { return ElementName(name, row); }

// The row's caption word in the inertia and centre tooltips and the sheet's row captions.
std::string RowWord(int32_t row) {
    return row == HoverRow ? "Hover" : row == LastRow ? "Payload" : "Stage";
}

// The hover and payload rows name their own default model; a stage row builds it from its number,
// so row 3 reads "Default=Stage3".
std::string ModelTip(int32_t row) {
    if (row == HoverRow)
        return "Hover 3D model (Default=Hover)";
    if (row == LastRow)
        return "Payload 3D model (Default=Payload)";
    return "Stage 3D model (Default=Stage" + std::to_string(row) + ")";
}

// The text columns of the sheet's two blocks: name, right-aligned, tooltip.
struct SheetBox {
    // The name without its row; Element adds the row when the box is made.
    const char *name;
    bool right;
    const char *tip;
};
// Each entry becomes one box in every row, and its name is also its key in the sheet, so renaming
// one here must go together with the code that reads the sheet.
constexpr SheetBox UpperBoxes[] = {
    {"StgMass", true, "Stage mass [kg], [lb], [t] or [%]"},
    {"StgWetMass", true, "Stage wet mass [kg], [lb], [t] or [%]"},
    {"StgDryMass", true, "Stage dry mass [kg], [lb], [t] or [%]"},
    {"StgDiameter", true, "Stage diameter or front area [m], [in], [ft], [%] or [m²]"},
    {"StgLength", true, "Stage length [m], [in], [ft] or [%]"},
    {"StgLiftToDrag", true, "Lift to drag ratio (Default=1:1)"},
    {"StgDragCoeff", false,
     "Drag coefficient or drag curve (Cube=1.0, Sphere=0.5, Wing=0.05)"},
};
constexpr SheetBox LowerBoxes[] = {
    {"StgThrust", true,
     "Thrust (Sea level) [N], [kgf], [lbf] or [%] or Burning time [s] or Burning rate [m/s]"},
    {"StgPropellant", false, "Stage propellant or engine type"},
    {"StgForce", true, "Nozzle force [N] or [%] or magnetorquer [Tesla]"},
    {"StgP", true, "Proportional parameter"},
    {"StgI", true, "Integral parameter"},
    {"StgD", true, "Derivative parameter"},
    {"StgEmmisivity", true,
     "Stage emissivity (Copper=0.15 Aluminum=0.25 Glass fiber=0.90 Default=Aluminum)"},
    {"StgMinTemp", true, "Minimum operating temperature [K], [ºC] or [ºF]"},
    {"StgMaxTemp", true, "Maximum operating temperature [K], [ºC] or [ºF]"},
    {"StgBattery", true, "Battery capacity [Ah] or [C]"},
    {"StgImax", true, "Maximum allowable current [A]"},
    {"StgVmax", true, "Maximum allowable voltage [A]"},
    {"StgPower", true, "Electrical power [W]"},
    {"StgDelay", true, "Delay before next stage [s]"},
};
// Captions of the sheet's header labels.
constexpr std::pair<const char *, const char *> Headers[] = {
    {"pStageMass", "Mass"},
    {"pStageWetMass", "Wet mass"},
    {"pStageDryMass", "Dry mass"},
    {"pStageDiameter", "Diameter"},
    {"pStageLength", "Length"},
    {"pStageLiftToDrag", "L/D"},
    {"pStageDragCoeff", "Drag coefficient"},
    {"pStageMoIX", "X"},
    {"pStageMoIY", "Y"},
    {"pStageMoIZ", "Z"},
    {"pStageCMX", "X"},
    {"pStageCMY", "Y"},
    {"pStageCMZ", "Z"},
    {"pStageModel", "3D model"},
    {"pStageMomentOfInertia", "Moment of inertia"},
    {"pStageCenterOfMass", "Center of mass"},
    {"pTotalMass", "Total"},
    {"pStageThrust", "Thrust"},
    {"pStagePropellant", "Propellant"},
    {"pStageForce", "Force"},
    {"pStageP", "P"},
    {"pStageI", "I"},
    {"lStageD", "D"},
    {"pStageEmissivity", "Emmisivity"},
    {"pStageTemperature", "Temp"},
    {"pStageBattery", "Battery"},
    {"pStageImax", "Imax"},
    {"pStageVmax", "Vmax"},
    {"pStagePower", "Power"},
    {"pStageDelay", "Delay"},
    {"pStageJettison", "Jettison"},
    {"pStageAbort", "Abort"},
};
// Bold group captions and their tooltips.
constexpr std::tuple<const char *, const char *, const char *> Groups[] = {
    {"pBasicDesign", "Basic Parameters Design", ""},
    {"pThrustSubsystem", "Thrust Subsystem", ""},
    {"pAttitudeSubsystem", "Attitude Subsystem", "Drawing of Attitude Subsystem"},
    {"pThermalSubsystem", "Thermal Subsystem", "Drawing of Thermal Subsystem"},
    {"pPowerSubsystem", "Power Subsystem", "Drawing of Power Subsystem"},
    {"pJettisonSubsystem", "Jettison Subsystem", ""},
};

// A label with the thin border of the sheet's buttons, glyph boxes and separators.
class BoxLabel : public Label {
public:
    using Label::Label;

protected:
    // The label paints first and the border goes on top, so an opaque background cannot cover it.
    void paintEvent(QPaintEvent *e) override {
        Label::paintEvent(e);
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        // A one pixel outline reaches one pixel past the rectangle given to drawRect. For a 20 by
        // 10 label the rectangle is cut to 19 by 9, so the right and bottom edges still fall
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The sheet's tooltips: the text of the control under the pointer.
class TipFilter : public QObject {
public:
    explicit TipFilter(PresetWindow &w) : w_(w) {}
    // The cast to QWidget holds because the constructor installs the filter only on widgets taken
    // from tips_. A move shows the widget's text, and a click or key press clears a visible tip.
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::MouseMove) {
            const std::string tip = w_.TipOf(static_cast<QWidget *>(watched));
            if (!tip.empty())
                TipUpdate(tip);
        } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            if (TipVisible())
                TipUpdate("");
        }
        // False lets the event go on to the control, so typing and clicking work as if no filter
        // were there.
        return false;
    }

private:
    PresetWindow &w_;
};

// Stands in when no Popup hook is bound, with the preset window as the menu's form.
void DefaultPopup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    PopupMenuAt(presetWindow.data(), &menu, control, right, below, 0);
}

// The items of an array made to match the captions one for one (item 0 always stays).
void MatchItems(MenuArray &array, const std::vector<std::string> &captions, int first = 0) {
    // Works in place on the items from index first upward: existing items are recaptioned, missing
    // ones loaded and surplus ones unloaded. With two captions and first = 1, items 1 and 2 are
    // set, items from 3 on go, and item 0 is left as it was.
    const int n = static_cast<int>(captions.size());
    for (int k = 0; k < n; ++k) {
        const int i = first + k;
        const std::string &c = captions[static_cast<size_t>(k)];
        MenuItem &item = array.Exists(i) ? array[i] : array.Load(i, c);
        if (item.Caption() != c)
            item.SetCaption(c);
        // An item hidden while its list was empty has to come back once there is a caption for it.
        item.SetVisible(true);
    }
    for (int i : array.Indices())
        if (i >= first + n && i != 0)
            array.Unload(i);
}

// The comparison is exact, so a value typed by hand that equals no caption leaves the whole array
// unchecked.
void CheckCaptions(MenuArray &array, const std::string &text) {
    for (int k : array.Indices())
        array[k].SetChecked(array[k].Caption() == text);
}

} // namespace

PresetWindow *PresetEditor() { return presetWindow.data(); }

PresetWindow::PresetWindow(Form *owner) : PanelForm(owner) {
    presetWindow = this;
    SetCaption("Preset editor");
    setObjectName("Preset");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    // Made before the loop over tips_ below, which hands it to the widgets.
    tipFilter_ = std::make_unique<TipFilter>(*this);
    BuildLeft();
    BuildUpper();
    BuildLower();
    BuildMenus();
    // Has to follow the Build calls, which fill tips_; a control given a tip later would get no
    // filter. Mouse tracking is needed because Qt otherwise sends move events only while a button
    // is held.
    for (const auto &[w, tip] : tips_) {
        auto *widget = const_cast<QWidget *>(w);
        widget->setMouseTracking(true);
        widget->installEventFilter(tipFilter_.get());
    }

    // The handlers are bound after the sheet is built, so a resize never lays out a half-made set
    // of controls.
    KeyDown = [](int &k, int &s) { PanelKeyDown(PanelKeys(), k, s); };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    Row = 1;
    SizeForm(*this, Columns, Rows);
}

// Defined here rather than in the header because the unique_ptr members need the complete Menu
// type to delete it, and the header only declares it.
PresetWindow::~PresetWindow() = default;

// Creates a text box and files it under its name, which makes it part of the sheet. Names must be
// unique: a second box of the same name would replace the first in the map, and the first would no
// longer be read or written.
TextBox *PresetWindow::MakeBox(const std::string &name, bool multiLine, bool right,
                               const std::string &tip) {
    auto *box = new TextBox(Client(), multiLine);
    box->setObjectName(QString::fromStdString(name));
    box->SetAlignment(right ? AlignRight : AlignLeft);
    // Plain boxes without border, as the sheet draws them.
    if (auto *line = qobject_cast<QLineEdit *>(box->Editor()))
        line->setFrame(false);
    else if (auto *area = qobject_cast<QFrame *>(box->Editor()))
        area->setFrameShape(QFrame::NoFrame);
    boxes_[name] = box;
    if (!tip.empty()) {
        // The tip is filed for the inner editor as well, because that widget covers the box and
        // receives the mouse events.
        tips_[box] = tip;
        tips_[box->Editor()] = tip;
    }
    return box;
}

// The label is kept in no map, so its caption never enters the sheet and Box and Glyph do not find
// it.
Label *PresetWindow::MakeLabel(const std::string &name, const std::string &caption, bool bold,
                               int alignment) {
    auto *l = new Label(Client(), caption);
    l->setObjectName(QString::fromStdString(name));
    l->SetOpaque(false);
    l->SetAlignment(alignment);
    if (bold) {
        QFont f = font();
        f.setBold(true);
        l->SetLabelFont(f);
    }
    return l;
}

// Glyph captions are the stored state of the sheet's check boxes, so each glyph is filed for Sheet
// and ShowSheet. This includes the menu arrows, whose "4" is read along with the rest. A glyph
// must not share a name with a box, as both end up as keys in one PresetSheet.
Label *PresetWindow::MakeGlyph(const std::string &name, const std::string &caption,
                               const std::string &tip) {
    auto *l = new BoxLabel(Client(), caption);
    l->setObjectName(QString::fromStdString(name));
    l->SetSymbolGlyphs(true);
    l->SetAlignment(AlignCenter);
    QFont f = font();
    f.setPointSizeF(9.75);
    l->SetLabelFont(f);
    if (!tip.empty())
        tips_[l] = tip;
    glyphs_[name] = l;
    return l;
}

// Buttons have a map of their own, which keeps their captions out of the sheet.
Label *PresetWindow::MakeButton(const std::string &name, const std::string &caption,
                                const std::string &tip, std::function<void()> click) {
    auto *l = new BoxLabel(Client(), caption);
    l->setObjectName(QString::fromStdString(name));
    l->SetAlignment(AlignCenter);
    if (!tip.empty())
        tips_[l] = tip;
    l->mouse.Click = std::move(click);
    buttons_[name] = l;
    return l;
}

void PresetWindow::BuildLeft() {
    MakeLabel("pPresetName", "Preset");
    MakeBox("PresetName", false, false, "");
    MakeBox("PresetOverview", true, false, "Preset overview");
    MakeButton("cLoad", "Load", "Load a preset from a file", [this] { LoadClicked(); });
    MakeButton("cSave", "Save", "Save current preset to a file", [this] { SaveClicked(); });
    MakeButton("cApply", "Apply", "Apply preset changes", [this] { Apply(); });
    MakeLabel("pCommunicationsSubsystem", "Communications Subsystem", true);
    MakeBox("GroundStations", true, false, "Ground stations");
    for (int i = 1; i <= 7; ++i) {
        auto *sep = new BoxLabel(Client(), "");
        sep->setObjectName(QString("Sep%1").arg(i));
    }
}

// Makes the group and column captions once, then the totals, then one set of controls per row.
// Positions are not set here; LayoutPreset places everything on a resize.
void PresetWindow::BuildUpper() {
    for (const auto &[name, caption, tip] : Groups) {
        Label *l = MakeLabel(name, caption, true, AlignCenter);
        if (*tip)
            tips_[l] = tip;
    }
    for (const auto &[name, caption] : Headers)
        MakeLabel(name, caption);
    MakeBox("TotalMass", false, true,
            "Total mass (Structure + Propellant + Payload) [kg], [lb] or [t]");
    MakeBox("TotalDiameter", false, true,
            "Maximum diameter or front area [m], [in], [ft], [%] or [m²]");
    MakeBox("TotalLength", false, true, "Total length [m], [in], [ft] or [%]");
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        // Only the first five rows carry a number; the others take their word from RowWord.
        MakeLabel(Element("pStg", i), i <= 5 ? "Stage " + std::to_string(i) : RowWord(i));
        // The payload row gets no active box, so Glyph returns null for that name and row.
        if (i <= HoverRow) {
            Label *active = MakeGlyph(Element("StgActive", i), "", "");
            // The caption itself holds the on or off state. A click reads it and writes the
            // opposite, and Sheet picks up the result without a separate flag.
            active->mouse.Click = [active] {
                active->SetCaption(GlyphCaption(!IsGlyphOn(active->Caption())));
            };
        }
        for (const SheetBox &b : UpperBoxes)
            MakeBox(Element(b.name, i), false, b.right, b.tip);
        MakeGlyph(Element("pDragCoeff", i), "4", "Drag coefficient profile")->mouse.Click =
            [this, i] { OpenDragMenu(i); };
        // The same word opens all six tips of the row, as in "Stage moment of inertia around X
        // axis (Pitch)".
        const std::string word = RowWord(i);
        for (const char *axis : {"X", "Y", "Z"}) {
            const std::string a = axis;
            const char *turn = a == "X" ? "Pitch" : a == "Y" ? "Yaw" : "Roll";
            MakeBox(Element("StgInertia" + a, i), false, true,
                    word + " moment of inertia around " + a + " axis (" + turn +
                        ") [kgm²], [lbft²] (Default=Cylinder)");
            MakeBox(Element("StgCenter" + a, i), false, true,
                    word + " center of mass in " + a + " axis [m], [in], [ft]");
        }
        // Locked, so the text comes from the model menu or from ShowSheet rather than from typing.
        MakeBox(Element("StgModel", i), false, false, ModelTip(i))->SetLocked(true);
        Label *model = MakeGlyph(Element("cModel", i), "4", "");
        model->mouse.Click = [this, i] { OpenModelMenu(i); };
    }
}

void PresetWindow::BuildLower() {
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        for (const SheetBox &b : LowerBoxes)
            MakeBox(Element(b.name, i), false, b.right, b.tip);
        MakeGlyph(Element("StgFuel", i), "4", "Choose propellant or engine")->mouse.Click =
            [this, i] { OpenPropellantMenu(i); };
        // The two boxes start differently, Jettison with "a" and Abort blank. Their clicks toggle
        // the caption in the same way as the active boxes.
        for (const auto &[name, caption, tip] :
             {std::tuple{"StgJettison", "a", "Jettison this stage after delay"},
              std::tuple{"StgAbort", "", "Abort the simulation after this stage"}}) {
            Label *g = MakeGlyph(Element(name, i), caption, tip);
            g->mouse.Click = [g] { g->SetCaption(GlyphCaption(!IsGlyphOn(g->Caption()))); };
        }
    }
    MakeBox("Waypoints", true, false, "Waypoints");
    MakeBox("ThermalNodes", true, false, "Thermal nodes");
    MakeBox("Charges", true, false, "Charges");
}

// Item 0 is loaded into each array here because MatchItems keeps it for good and the Open
// functions index it without checking. The callbacks use the array pointers only when an item is
// clicked, by which time the assignments are done.
void PresetWindow::BuildMenus() {
    mnDrag = std::make_unique<Menu>("Drag coefficient");
    mnDragCf = &mnDrag->AddArray([this](int k) {
        if (mnDragCf->Exists(k))
            Choose("StgDragCoeff", (*mnDragCf)[k].Caption());
    });
    mnDragCf->Load(0, "...");
    mnPropellant = std::make_unique<Menu>("Propellant");
    mnFuel = &mnPropellant->AddArray([this](int k) {
        if (mnFuel->Exists(k))
            Choose("StgPropellant", (*mnFuel)[k].Caption());
    });
    mnFuel->Load(0, "...");
    // Separates propellants from engines; OpenPropellantMenu hides it when either group is empty.
    mnSP0 = &mnPropellant->AddItem("-");
    mnEngine = &mnPropellant->AddArray([this](int k) {
        if (mnEngine->Exists(k))
            Choose("StgPropellant", (*mnEngine)[k].Caption());
    });
    mnEngine->Load(0, "...");
    mnModels = std::make_unique<Menu>("Models");
    mnModel = &mnModels->AddArray([this](int k) {
        if (!mnModel->Exists(k))
            return;
        // Item 0 stores an empty text instead of its caption, because an empty model box is how
        // the sheet says "Default". OpenModelMenu relies on the same rule when it sets the check.
        if (TextBox *box = Box(Element("StgModel", Row)))
            box->SetText(k == 0 ? std::string() : (*mnModel)[k].Caption());
    });
    mnModel->Load(0, "Default");
}

// Returns null for an unknown name, and ShowSheet uses that to tell boxes from glyphs.
TextBox *PresetWindow::Box(const std::string &name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

Label *PresetWindow::Glyph(const std::string &name) const {
    auto it = glyphs_.find(name);
    return it == glyphs_.end() ? nullptr : it->second;
}

Label *PresetWindow::LabelButton(const std::string &name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

std::string PresetWindow::TipOf(const QWidget *w) const {
    auto it = tips_.find(w);
    return it == tips_.end() ? std::string() : it->second;
}

// Takes the texts as they stand, empty ones included, without checking or converting them.
PresetSheet PresetWindow::Sheet() const {
    PresetSheet sheet;
    for (const auto &[name, box] : boxes_)
        sheet[name] = box->Text();
    for (const auto &[name, glyph] : glyphs_)
        sheet[name] = glyph->Caption();
    return sheet;
}

// Names that match neither a box nor a glyph are skipped, and controls the sheet does not mention
// keep their text.
void PresetWindow::ShowSheet(const PresetSheet &sheet) {
    for (const auto &[name, text] : sheet) {
        if (TextBox *box = Box(name))
            box->SetText(text);
        else if (Label *glyph = Glyph(name))
            glyph->SetCaption(text);
    }
}

// Setting filled_ stops Activate from filling the sheet again, so edits survive hiding and showing
// the window. Calling Update directly replaces edits that were not applied.
void PresetWindow::Update() {
    filled_ = true;
    PresetSheet sheet;
    UpdateSheet(MissionFields, sheet);
    ShowSheet(sheet);
}

void PresetWindow::Apply() { ApplySheetToMission(Sheet()); }

void PresetWindow::LoadClicked() {
    std::string name;
    LoadPreset(name, true, true, true);
    Update(); // also after a cancelled dialog
}

// Apply comes first so that the mission holds the sheet's texts when the preset is saved. Saving
// therefore changes the mission too, just as the Apply button does.
void PresetWindow::SaveClicked() {
    Apply();
    SavePreset("");
}

void PresetWindow::Activate(const ActivateArgs &) {
    // An Apply from empty boxes would empty every Setup and Stages text: the first showing
    // fills the sheet from the mission.
    if (!filled_ && !isVisible()) {
        if (MissionFields.Empty()) { // as the first reset fills it
            MissionFields = DefaultMissionFields();
            // Sent once the default fields are in place, so listeners that read MissionFields find
            // the new ones.
            NotifyFieldsReplaced();
        }
        Update();
    }
    TogglePanel();
}

void PresetWindow::Closing(bool &cancel, int mode) { CloseHides(cancel, mode); }

// SnapToCells is given the placement as a callback, so the controls are laid out in the client
// area as part of the snapping.
void PresetWindow::Form_Resize() {
    SnapToCells(*this, resizing_, Columns, Rows, [this] {
        LayoutView v;
        v.client = Client();
        LayoutPreset(v);
    });
}

void PresetWindow::Popup(Menu &menu, QWidget *glyph) {
    // The hook is looked up on every call, so one bound or replaced after the window was made
    // still takes effect.
    const auto popup = PresetWindowHooks.Popup ? PresetWindowHooks.Popup : DefaultPopup;
    popup(menu, glyph, -1, 0);
}

// Writes a menu choice into the named box of the current row. It depends on Row still being the
// row whose menu was opened.
void PresetWindow::Choose(const char *box, const std::string &caption) {
    if (TextBox *b = Box(Element(box, Row))) {
        b->SetText(caption);
        SelectEditText(b, true, true);
    }
}

void PresetWindow::OpenDragMenu(int32_t row) {
    // Set before the menu is shown, since the item callback finds its box through Row.
    Row = row;
    // An unbound hook counts as an empty list.
    const std::vector<std::string> curves =
        PresetWindowHooks.DragCurves ? PresetWindowHooks.DragCurves() : std::vector<std::string>{};
    MatchItems(*mnDragCf, curves);
    const TextBox *box = Box(Element("StgDragCoeff", Row));
    CheckCaptions(*mnDragCf, box ? box->Text() : std::string());
    Popup(*mnDrag, Glyph(Element("pDragCoeff", row)));
}

// Rebuilds both groups at each opening, so changes to the propellants or the Stages window's
// engines show up. With three propellants and no engines, the three stay visible while engine item
// 0 and the separator are hidden.
void PresetWindow::OpenPropellantMenu(int32_t row) {
    Row = row;
    MatchItems(*mnFuel, PropellantNames.Items);
    if (PropellantNames.Items.empty())
        (*mnFuel)[0].SetVisible(false); // the first item stays, hidden
    const std::vector<std::string> engines =
        PresetWindowHooks.Engines ? PresetWindowHooks.Engines() : std::vector<std::string>{};
    MatchItems(*mnEngine, engines);
    if (engines.empty())
        (*mnEngine)[0].SetVisible(false);
    // Read after both arrays are matched and hidden as needed, because item 0 stands for its whole
    // group here.
    mnSP0->SetVisible((*mnFuel)[0].Visible() && (*mnEngine)[0].Visible());
    const TextBox *box = Box(Element("StgPropellant", Row));
    const std::string text = box ? box->Text() : std::string();
    // Both groups write to the same box, so both are compared with its text.
    CheckCaptions(*mnFuel, text);
    CheckCaptions(*mnEngine, text);
    Popup(*mnPropellant, Glyph(Element("StgFuel", row)));
}

void PresetWindow::OpenModelMenu(int32_t row) {
    Row = row;
    // Starting at 1 keeps item 0, "Default", out of the matching, so model k of the list, counted
    // from 1, is item k.
    MatchItems(*mnModel, ModelNames(ModelsFolder), 1);
    const TextBox *box = Box(Element("StgModel", Row));
    const std::string model = box ? box->Text() : std::string();
    (*mnModel)[0].SetChecked(model.empty());
    for (int k : mnModel->Indices())
        if (k != 0)
            (*mnModel)[k].SetChecked((*mnModel)[k].Caption() == model);
    Popup(*mnModels, Glyph(Element("cModel", row)));
}

} // namespace tarvo
