/*
 * Builds the propellant editor window and joins its controls to logic that knows them only by
 * field name, through the adapter EditorControls. Control events call free functions on that
 * adapter, which read and write the fields through it. The chosen propellant lives in
 * PropellantNames, and FillFuel copies that list into the Fuel box. The constructor makes the
 * adapter before the controls, since their handlers capture a reference to it. Update redraws the
 * thrust preview from the fields, but only while the window is visible. Menu choices go to shared
 * options, which ShowEditorMenu reads back as check marks.
 */
#include "ui/propulsion/editor_window.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "common/value_helpers.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "motors/component_rows.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_performance.h"
#include "motors/propellant_rows.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"
#include "ui/panels/picture_canvas.h"

#include <QPointer>

namespace tarvo {

EditorWindowHookTable EditorWindowHooks;

// The list is written by hand, so a new hook in the table shows up in the result only once it is
// added here too.
std::vector<HookEntry> HookEntries(const EditorWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(Popup),
        TARVO_HOOK(ShowBurn),
        TARVO_HOOK(DrawMixGraph),
        TARVO_HOOK(CalcOptimalMix),
    };
    // clang-format on
}

namespace {

// A QPointer turns null by itself when the window is destroyed, so Editor() then returns nullptr
// and not a dangling pointer.
QPointer<EditorWindow> editorWindow;
using CheckBox = class Check;

constexpr int32_t kRows = 6;
constexpr int kContextMenuKey = 93, kEnter = 13, kUp = 38, kDown = 40, kDelete = 46;
constexpr int kAlt = 4;
constexpr int kDotted = 2, kSolid = 0;
constexpr double kColumns = 22, kCellRows = 13;
constexpr const char *kLevels[] = {"None", "Low", "Med", "High"};
constexpr const char *kRanges[] = {"1", "3", "5", "10", "20", "30", "50", "100"};
constexpr const char *kSteps[] = {"0.1", "0.2", "0.5", "1", "2", "5", "10"};

// Enter without a modifier recalculates and then reaches the focused control; the rest is the
// panels' rule.
const PanelKeyRule &EditorKeys() {
    static const PanelKeyRule rule =
        WithRows({{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own}}, PanelKeys());
    return rule;
}

// Asks first whether a tip is showing, so key and mouse handlers can call this freely. An unbound
// TipVisible counts as no tip.
void HideTip() {
    if (MainServices.TipVisible && MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
}

void ShowTip(const std::string &text) {
    CallService(MainServices.TipUpdate, text);
}

MenuItem &Separator(Menu &menu) {
    MenuItem &item = menu.AddItem("-");
    item.Action()->setText(QString());
    return item;
}

// The window's controls as the headless logic's field model.
class EditorControls : public PropellantEditorModel {
public:
    // Holds only a reference. The window owns this object through fields_, so the window outlives
    // every call made here.
    explicit EditorControls(EditorWindow &w) : w_(w) {}

    // The Edit fields are tried first, then the controls of other kinds by name. An unknown name
    // reads as empty text, and SetText ignores it in the same way, so the logic need not know
    // which fields exist.
    std::string Text(const std::string &field) const override {
        if (Edit *e = w_.Field(field))
            return e->Text();
        if (field == "Fuel")
            return w_.Fuel->Edit->Text();
        if (field == "CalcProp")
            return w_.CalcProp->Caption();
        if (DropList *d = Drop(field))
            return d->Text();
        return "";
    }
    void SetText(const std::string &field, const std::string &text) override {
        if (Edit *e = w_.Field(field))
            e->SetText(text);
        else if (field == "Fuel")
            w_.Fuel->Edit->SetText(text);
        else if (field == "CalcProp")
            w_.CalcProp->SetCaption(text);
        else if (DropList *d = Drop(field))
            d->SetText(text);
    }
    bool Checked(const std::string &field) const override {
        CheckBox *b = w_.Box(field);
        return b && b->Checked();
    }
    void SetChecked(const std::string &field, bool on) override {
        if (CheckBox *b = w_.Box(field))
            b->SetChecked(on);
    }
    int32_t SelStart(const std::string &field) const override {
        Edit *e = w_.Field(field);
        return e ? e->EditBox->SelStart() : 0;
    }
    int32_t SelLength(const std::string &field) const override {
        Edit *e = w_.Field(field);
        return e ? e->EditBox->SelLength() : 0;
    }
    // A negative length selects from the start to the end of the text: with 8 characters, start 3
    // and length -1, 5 are selected.
    void SetSelection(const std::string &field, int32_t start, int32_t length) override {
        Edit *e = w_.Field(field);
        if (!e)
            return;
        e->EditBox->SetSelStart(start);
        // Counted on the QString, because the std::string holds UTF-8 bytes: the "³" of "g/cm³" is
        // two bytes but one character, and a byte count would be too long.
        const auto size = static_cast<int32_t>(QString::fromStdString(e->Text()).size());
        e->EditBox->SetSelLength(length < 0 ? size - e->EditBox->SelStart() : length);
    }
    void Focus(const std::string &field) override {
        if (Edit *e = w_.Field(field))
            e->SetFocus();
    }
    void Redraw(const std::string &field) override {
        if (Edit *e = w_.Field(field))
            e->Refresh();
    }
    int32_t ListCount() const override { return w_.List->ListCount(); }
    int32_t ListIndex() const override { return w_.List->ListIndex(); }
    std::string ListText() const override {
        const int i = w_.List->ListIndex();
        return i >= 0 ? w_.List->List(i) : std::string();
    }
    void SetListIndex(int32_t index) override {
        // One click for every selection, also when it stays: SkipListClick is always consumed.
        const std::function<void()> click = std::move(w_.List->Click);
        // Set explicitly, since a moved-from std::function is left in an unspecified state.
        w_.List->Click = nullptr;
        // An index outside the list becomes -1, no selection. An error raised here is contained,
        // so the handler is put back in any case; otherwise the list would stop answering clicks.
        SkipOnError([&] { w_.List->SetListIndex(index >= 0 && index < ListCount() ? index : -1); });
        w_.List->Click = click;
        if (click)
            click();
    }
    // The rectangle is relative to the client area, which is also the parent of Cursor, so
    // PlaceCursor can take it without conversion. An unknown name gives an empty rectangle.
    FieldRect Place(const std::string &field) const override {
        QWidget *c = w_.Field(field);
        if (!c)
            c = w_.Box(field);
        if (!c)
            return {};
        const QRect r = c->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    void PlaceCursor(const FieldRect &r) override {
        w_.Cursor->setGeometry(r.left, r.top, r.width, r.height);
    }

private:
    DropList *Drop(const std::string &field) const {
        if (field == "Curve")
            return w_.Curve;
        if (field == "Class")
            return w_.Class;
        if (field == "Definition")
            return w_.Definition;
        return nullptr;
    }
    EditorWindow &w_;
};

// The right-hand fields: name, caption, default, tooltip.
struct ValueField {
    const char *name, *caption, *text, *tip;
};
constexpr ValueField kValues[] = {
    {"Chamber", "Chamber", "33atm", "Combustion chamber pressure [atm], [Pa], [bar], [psi]"},
    {"Nozzle", "Exit", "1atm", "Nozzle exit pressure [atm], [Pa], [bar], [psi]"},
    {"Ratio", "Ratio", "5.4:1", "Nozzle throat to exit expansion area ratio"},
    {"Temp", "Temp", "3635K", "Combustion chamber temperature [K], [ºC], [R], [ºF]"},
    {"Density", "Density", "1.900g/cm³", "Propellant density [g/cm³], [lb/ft³]"},
    {"Cost", "Cost", "37.85$/kg", "Propellant cost [$/kg], [$/lb]"},
    {"Volume", "Volume", "5%", "Volume correction due to bulkheads [%]"},
    {"IspSL", "IspSL", "233.4s", "Specific impulse at sea level [s]"},
    {"IspV", "IspV", "258.7s", "Specific impulse in vaccum [s]"},
};

} // namespace

EditorWindow *Editor() {
    return editorWindow.data();
}

// Draws the dotted mean line first, so that the curve lies over it where they cross. The style is
// set through the callback because the canvas interface is used here only for lines and colours.
void DrawPreview(PanelCanvas &canvas, const ThrustPreview &preview,
                 const std::function<void(int style)> &setStyle) {
    if (!preview.drawn)
        return;
    setStyle(kDotted);
    canvas.Line(preview.meanFrom.x, preview.meanFrom.y, preview.meanTo.x, preview.meanTo.y,
                kPreviewMeanColour);
    // Back to solid before the curve, which would otherwise be dotted as well; the picture also
    // keeps this style afterwards.
    setStyle(kSolid);
    // Starts at 1 to join each point to the one before it: 5 points give 4 segments, and a single
    // point or none draws nothing.
    for (size_t k = 1; k < preview.line.size(); ++k)
        canvas.Line(preview.line[k - 1].x, preview.line[k - 1].y, preview.line[k].x,
                    preview.line[k].y, canvas.ForeColor());
}

FuelBox::FuelBox(QWidget *parent) : QWidget(parent) {
    setObjectName("Fuel");
    Edit = new TextBox(this);
    Edit->setObjectName("FuelText");
    List = new ListBox(this);
    List->setObjectName("FuelList");
    Edit->Editor()->installEventFilter(this);
    // Keys of the list and, through eventFilter, keys of the text end in the same keys.KeyDown. It
    // is looked up at each press because the window sets it only after the box is built.
    List->keys.KeyDown = [this](int &k, int &s) {
        if (keys.KeyDown)
            keys.KeyDown(k, s);
    };
}

bool FuelBox::eventFilter(QObject *watched, QEvent *e) {
    if (watched == Edit->Editor() && e->type() == QEvent::KeyPress)
        return DispatchKey({keys.KeyDown, {}}, e);
    return QWidget::eventFilter(watched, e);
}

// The text takes the font height plus 5 and the list the rest. With a font height of 13, a box 100
// high splits into 18 and 82; a box only 10 high gives the text all 10 and the list 0.
void FuelBox::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    const int h = std::min(height(), fontMetrics().height() + 5);
    Edit->setGeometry(0, 0, width(), h);
    List->setGeometry(0, h, width(), std::max(0, height() - h));
}

EditorWindow::EditorWindow(Form *owner) : PanelForm(owner) {
    editorWindow = this;
    SetCaption("Propellant editor");
    setObjectName("Editor");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    // Must come before the Build calls, which bind *fields_ to a reference that the control
    // handlers capture. The adapter looks controls up only when called, so it may exist before
    // them.
    fields_ = std::make_unique<EditorControls>(*this);
    BuildRows();
    BuildValues();
    BuildButtons();
    BuildMenus();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };

    FlatListBox(*List);
    FlatListBox(*Fuel->List);
    FlatComboBox(*Fuel);
    // With DebugMode on, the list is not hooked, and hooked_ stays false so that nothing is
    // unhooked later.
    if (!DebugMode) {
        HookEditor(Fuel->List, true);
        hooked_ = true;
    }
    // Passing -1 keeps the stored precision but brings it into range and shows it. It needs the
    // Definition control, so it follows BuildValues.
    SetDefinition(-1);
    FillSpecies();
    std::vector<std::string> curves;
    for (const EngineRecord &c : ThrustCurves)
        curves.push_back(c.Name);
    SetCurveList(curves);
    FillFuel();
    // A propellant already selected before the window existed is loaded into the fields now, as no
    // selection event will come for it. FillFuel has run by then, so the list holds its name.
    if (PropellantNames.ListIndex >= 0)
        PropellantSelected(PropellantNames.Text);
    // Sized last, because the resize handler set above lays out the controls and draws the cursor,
    // and so needs them built.
    SizeForm(*this, kColumns, kCellRows);
}

EditorWindow::~EditorWindow() {
    // The list still exists here, since child widgets are destroyed after this body. Closing
    // clears hooked_ when it has unhooked, so the hook is removed once.
    if (hooked_)
        HookEditor(Fuel->List, false);
}

Edit *EditorWindow::Field(const std::string &name) const {
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

CheckBox *EditorWindow::Box(const std::string &name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

void EditorWindow::BuildRows() {
    PropellantEditorModel &m = *fields_;
    // Rows count from 1, and RowField makes the map key from name and row. The handlers capture i
    // by value, so each keeps its own row after the loop ends.
    for (int32_t i = 1; i <= kRows; ++i) {
        auto *box = new CheckBox(Client(), "Active", i);
        box->SetCaption("");
        box->SetChecked(true);
        // While the logic fills the fields itself, a changed check box must not be treated as the
        // user's click.
        box->Click = [&m, i] {
            if (!m.Filling)
                ActiveClicked(m, i);
        };
        boxes_[RowField("Active", i)] = box;

        auto *mix = new Edit(Client(), "Mix", i);
        mix->SetCaption("");
        mix->SetNumeric(true);
        mix->SetAlignment(1);
        mix->SetToolTip("Component mixture mass [kg], [lb], [t] or percent ratio [%]");
        mix->Change = [&m, i] { BalanceMix(m, i); };
        mix->GotFocus = [&m, i] { tarvo::Search(m, i); };
        // The modifier keys are read at the moment of the step, not when the handler is made.
        mix->Up = [&m, i] { StepMix(m, i, true, ModifierKeys()); };
        mix->Down = [&m, i] { StepMix(m, i, false, ModifierKeys()); };
        edits_[RowField("Mix", i)] = mix;

        auto *name = new Edit(Client(), "Component", i);
        name->SetCaption("");
        name->SetToolTip("Component name");
        // Completion takes two steps: the key press is seen by ArmCompletion, and the change of
        // text is then handled by CompleteName.
        name->KeyPress = [&m, i](int16_t &key) { ArmCompletion(m, i, key); };
        name->Change = [&m, i] { CompleteName(m, i); };
        name->GotFocus = [&m, i] { tarvo::Search(m, i); };
        name->Up = [&m, i] { StepComponent(m, i, true, ModifierKeys()); };
        name->Down = [&m, i] { StepComponent(m, i, false, ModifierKeys()); };
        edits_[RowField("Component", i)] = name;
    }
    Cursor = new Shape(Client());
    Cursor->setObjectName("Cursor");
    Cursor->SetBorderColor(0x808080);
    Cursor->SetBorderWidth(2);
    // The frame is laid over the fields, so without this it would catch the clicks meant for the
    // field below it.
    Cursor->setAttribute(Qt::WA_TransparentForMouseEvents);

    List = new ListBox(Client());
    List->setObjectName("List");
    List->Click = [&m] {
        HideTip();
        ListClicked(m);
    };
    List->keys.KeyDown = [](int &, int &) { HideTip(); };

    Fuel = new FuelBox(Client());
    // FillFuel moves the list index itself. Without the flag that could come back as a click and
    // select the propellant again.
    Fuel->List->Click = [this] {
        if (!fillingFuel_)
            PropellantNames.Select(Fuel->List->ListIndex());
    };
    // Key releases are taken from the list alone, where the hook also reports its requests, while
    // key presses are taken from the whole box, text included.
    Fuel->List->keys.KeyUp = [this](int &k, int &s) { FuelKeyUp(k, s); };
    Fuel->keys.KeyDown = [this](int &k, int &s) { FuelKeyDown(k, s); };
}

void EditorWindow::BuildValues() {
    PropellantEditorModel &m = *fields_;
    for (const ValueField &v : kValues) {
        auto *e = new Edit(Client(), v.name);
        e->SetCaption(v.caption);
        e->SetText(v.text);
        e->SetToolTip(v.tip);
        e->SetNumeric(true);
        e->SetAlignment(1);
        edits_[v.name] = e;
        // Only the two pressures step with the arrow keys; the other values have no Up or Down
        // handler.
        if (std::string(v.name) == "Chamber" || std::string(v.name) == "Nozzle") {
            const std::string name = v.name;
            e->Up = [&m, name] { StepCondition(m, name, true); };
            e->Down = [&m, name] { StepCondition(m, name, false); };
        }
    }
    Class = new DropList(Client(), "Class");
    Class->SetCaption("Type  ");
    Class->SetList("Liquid|Solid|Hybrid");
    Class->SetText("Solid");
    Class->SetLocked(true);
    Class->SetToolTip("Propellant type");

    auto *hypergolic = new CheckBox(Client(), "Hypergolic");
    hypergolic->SetCaption("Hypergolic");
    hypergolic->SetChecked(true);
    hypergolic->SetToolTip("Auto ignited propellant");
    boxes_["Hypergolic"] = hypergolic;

    Curve = new DropList(Client(), "Curve");
    Curve->SetCaption("");
    Curve->SetLocked(true);
    Curve->SetToolTip("Thrust curve profiles");
    Curve->Click = [this](int16_t &) { Update(""); };

    Definition = new DropList(Client(), "Definition");
    Definition->SetCaption("");
    Definition->SetText("None");
    Definition->SetLocked(true);
    Definition->SetToolTip("Precision of the propellant and graph calculation (Decimal digits: "
                           "None=0, Low=1, Med=2, High=3)");
    // This control gets no list of its own. Opening it shows the options menu, and SetDefinition
    // writes the chosen level back as its text.
    Definition->Init = [this] { ShowEditorMenu(); };

    Pic = new PictureBox(Client());
    Pic->setObjectName("Pic");
    Pic->SetScaleMode(ScalePixels);
    Pic->SetBackColor(static_cast<int32_t>(0x80000005));
    Pic->SetForeColor(static_cast<int32_t>(0x80000008));
    Pic->setMouseTracking(true);
    Pic->mouse.MouseMove = [](int, int, double, double) { ShowTip("Thrust curve"); };
    Pic->mouse.MouseDown = [](int, int, double, double) { HideTip(); };
    // The canvas wraps Pic, so it is made after it; Update draws through this canvas only.
    canvas_ = std::make_unique<PictureCanvas>(*Pic);
}

void EditorWindow::BuildButtons() {
    const auto make = [this](const char *name, int32_t style, const char *caption,
                             const char *tip) {
        auto *b = new Button(Client(), name);
        b->SetStyle(style);
        b->SetCaption(caption);
        b->SetToolTip(tip);
        return b;
    };
    ShowBurn = make("ShowBurn", 1, "1", "Show burn editor");
    DelProp = make("DelProp", 0, "-", "Remove propellant");
    AddProp = make("AddProp", 0, "+", "Add propellant or apply changes");
    CalcProp = make("CalcProp", 0, "Calc", "Calculate propellant performance");
    CalcGraph = make("CalcGraph", 1, "2",
                     "Generate a graph with the mixing ratio of the propellant components");
    CalcMix = make("CalcMix", 1, "h", "Calculate the optimal mixing ratio of the propellant "
                                      "components");
    LoadButtonPicture(*CalcMix, "Calc.ico");
    LoadButtonPicture(*CalcGraph, "Graph.ico");
    LoadButtonPicture(*ShowBurn, "Burn.ico");
    // The hook, when bound, takes the place of the ordinary activation by window name.
    ShowBurn->Click = [] {
        if (EditorWindowHooks.ShowBurn)
            EditorWindowHooks.ShowBurn();
        else
            ActivateWindow("Burn");
    };
    AddProp->Click = [this] { AddPropellant(); };
    DelProp->Click = [this] { DeletePropellant(); };
    CalcProp->Click = [this] { CalcClicked(); };
    // Ignored while a calculation is active, so a second one cannot be started from here over the
    // first. CalcProp is the button that stops the running one.
    CalcGraph->Click = [] {
        if (!Note().Active)
            CallService(EditorWindowHooks.DrawMixGraph);
    };
    CalcMix->Click = [] {
        if (!Note().Active)
            CallService(EditorWindowHooks.CalcOptimalMix);
    };
}

void EditorWindow::BuildMenus() {
    mnList = std::make_unique<Menu>("List");
    mnAdd = &mnList->AddItem("Add", [this] { AddPropellant(); });
    mnDelete = &mnList->AddItem("Delete", [this] { DeletePropellant(); });
    mnSL1 = &Separator(*mnList);
    mnMoveUp = &mnList->AddItem("Move up", [this] { MovePropellant(true); });
    mnMoveDown = &mnList->AddItem("Move down", [this] { MovePropellant(false); });

    mnOptions = std::make_unique<Menu>("Options");
    // The item index is the precision itself, 0 to 3, in the order of kLevels.
    mnDefinition = &mnOptions->AddArray([this](int i) { SetDefinition(i); });
    for (int i = 0; i < 4; ++i)
        mnDefinition->Load(i, kLevels[i]);
    (*mnDefinition)[0].SetChecked(true);
    mnSO1 = &Separator(*mnOptions);
    Menu &data = mnOptions->AddSubmenu("Data");
    mnData = &data.AddArray([](int i) { PropellantData = i; });
    const char *quantities[] = {"Isp in vacuum", "Isp at sea level", "Temperature", "Density",
                                "Expansion ratio"};
    for (int i = 0; i < 5; ++i)
        mnData->Load(i, quantities[i]);
    // Builds a menu whose choice is read from the caption: picking "0.2" stores 0.2. The handler
    // captures the array pointer by value, and the option by reference to a variable that outlives
    // the menu.
    const auto numeric = [](MenuArray *&array, Menu &menu, double &option) {
        array = &menu.AddArray();
        MenuArray *a = array;
        a->Click = [a, &option](int k) {
            if (a->Exists(k))
                option = LeadingNumber((*a)[k].Caption());
        };
        // A blank item 0 holds the place until ShowEditorMenu fills in the captions.
        a->Load(0, "");
    };
    numeric(mnRangeH, mnOptions->AddSubmenu("Horizontal range"), PropellantRangeH);
    numeric(mnStepH, mnOptions->AddSubmenu("Horizontal step"), PropellantStepH);
    numeric(mnRangeV, mnOptions->AddSubmenu("Vertical range"), PropellantRangeV);
    numeric(mnStepV, mnOptions->AddSubmenu("Vertical step"), PropellantStepV);
    mnShowHidden = &mnOptions->AddItem("Show hidden lines", [] {
        PropellantHidden = !PropellantHidden;
    });
}

void EditorWindow::Activate(const ActivateArgs &) {
    // The preview is drawn only when the call has left the panel shown.
    if (TogglePanel())
        Update("");
}

void EditorWindow::Closing(bool &cancel, int mode) {
    // When closing only hides the window, the hook must stay, because the same list is used again
    // at the next showing. Only a real close removes it.
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookEditor(Fuel->List, false);
        hooked_ = false;
    }
}

void EditorWindow::Form_Resize() {
    // InResize is handed over as the guard for the size changes that snapping itself causes. The
    // layout comes first, since DrawCursor reads the fields' new geometry and Update scales the
    // curve to the new picture size.
    SnapToCells(*this, InResize, kColumns, kCellRows, [this] {
        LayoutView v;
        v.client = Client();
        v.Pos = Pos();
        LayoutEditor(v);
        DrawCursor();
        Update("");
    });
}

void EditorWindow::Search(int32_t n) {
    tarvo::Search(*fields_, n);
}

void EditorWindow::DrawCursor() {
    tarvo::DrawCursor(*fields_);
}

void EditorWindow::Update(const std::string &name) {
    if (!isVisible())
        return;
    // Cleared before the points are asked for, so fields that give no curve leave an empty picture
    // and not the previous one.
    canvas_->Cls();
    const std::vector<ThrustPoint> points = PreviewPoints(*fields_, name);
    if (points.empty())
        return;
    DrawPreview(*canvas_, PreviewOf(points, canvas_->Width(), canvas_->Height()),
                [this](int style) { Pic->SetDrawStyle(style); });
}

void EditorWindow::UpdateCalc() {
    // A hidden window does not recalculate; CalcClicked makes the same call without this test.
    if (isVisible())
        CalcPropellant(*fields_, false, false, true);
}

void EditorWindow::CalcClicked() {
    if (Note().Active)
        Note().Active = false; // the running graph or search stops at its next check
    else
        CalcPropellant(*fields_, false, false, true);
}

void EditorWindow::SelectFuel(const std::string &name) {
    // With duplicate names the first one is selected, and an unknown name leaves the selection as
    // it is.
    for (size_t i = 0; i < PropellantNames.Items.size(); ++i)
        if (PropellantNames.Items[i] == name) {
            PropellantNames.Select(static_cast<int32_t>(i));
            break;
        }
    // Runs also when nothing matched, so events already waiting are handled before the caller goes
    // on.
    DoEvents();
}

// A negative n means keep the current value. The clamp covers stored values too: a stored 7
// becomes 3 and shows "High". It also keeps the index into kLevels in range.
void EditorWindow::SetDefinition(int32_t n) {
    if (n >= 0)
        PropellantPrecision = n;
    PropellantPrecision = std::clamp(PropellantPrecision, 0, 3);
    Definition->SetText(kLevels[PropellantPrecision]);
}

void EditorWindow::ShowEditorMenu() {
    for (int i = 0; i < 4; ++i)
        SetChecked((*mnDefinition)[i], i == PropellantPrecision);
    // The captions are filled at the first opening only. Item 0 exists already and is just
    // renamed, while the others are loaded, which must not be repeated for the same index.
    if (!optionCaptions_) {
        optionCaptions_ = true;
        for (MenuArray *a : {mnRangeH, mnRangeV}) {
            (*a)[0].SetCaption(kRanges[0]);
            for (int k = 1; k < 8; ++k)
                a->Load(k, kRanges[k]);
        }
        for (MenuArray *a : {mnStepH, mnStepV}) {
            (*a)[0].SetCaption(kSteps[0]);
            for (int k = 1; k < 7; ++k)
                a->Load(k, kSteps[k]);
        }
    }
    const std::pair<MenuArray *, double> options[] = {{mnRangeH, PropellantRangeH},
                                                      {mnStepH, PropellantStepH},
                                                      {mnRangeV, PropellantRangeV},
                                                      {mnStepV, PropellantStepV}};
    // The exact comparison holds for values picked here, because they came from the same captions
    // through the same LeadingNumber. A value not on offer, such as a range of 25, leaves its menu
    // without a check mark.
    for (const auto &[a, value] : options)
        for (int k : a->Indices())
            SetChecked((*a)[k], LeadingNumber((*a)[k].Caption()) == value);
    for (int i = 0; i < 5; ++i)
        SetChecked((*mnData)[i], i == PropellantData);
    SetChecked(*mnShowHidden, PropellantHidden);
    Popup(*mnOptions, Definition, 0, -1);
}

void EditorWindow::SetCurveList(const std::vector<std::string> &names) {
    // The text is saved and put back around SetList, so replacing the list keeps the profile the
    // user had chosen.
    const std::string text = Curve->Text();
    // "Linear" comes first and only once, whether or not the names include it: {"Linear", "Star"}
    // gives "Linear|Star".
    std::string list = "Linear";
    for (const std::string &n : names)
        if (n != "Linear")
            list += "|" + n;
    Curve->SetList(list);
    Curve->SetText(text);
}

void EditorWindow::FillSpecies() {
    List->Clear();
    for (const std::string &name : ComponentList)
        List->AddItem(name);
}

void EditorWindow::FillFuel() {
    fillingFuel_ = true;
    // Called from the list's own click too: the items are rebuilt only when they differ.
    bool same = Fuel->List->ListCount() == static_cast<int>(PropellantNames.Items.size());
    // Stops at the first difference. The counts were compared before, so the index is valid in
    // both lists.
    for (int i = 0; same && i < Fuel->List->ListCount(); ++i)
        same = Fuel->List->List(i) == PropellantNames.Items[i];
    if (!same) {
        Fuel->List->Clear();
        for (const std::string &name : PropellantNames.Items)
            Fuel->List->AddItem(name);
    }
    // Done even when the items are unchanged, since the selection may have moved. An error is
    // contained here, so the flag below is still cleared; left set, it would make the list ignore
    // clicks.
    SkipOnError([&] { Fuel->List->SetListIndex(PropellantNames.ListIndex); });
    fillingFuel_ = false;
}

void EditorWindow::PropellantSelected(const std::string &name) {
    HideTip();
    FillFuel();
    Fuel->Edit->SetText(name);
    // The preview is redrawn only if a row was loaded for the name; otherwise the earlier curve
    // stays.
    if (LoadPropellantRow(*fields_, name))
        Update("");
}

void EditorWindow::AddPropellant() {
    // Storing comes first, as FillFuel shows the names as they stand afterwards, whether one was
    // added or an existing one changed.
    StorePropellant(*fields_);
    FillFuel();
}

void EditorWindow::DeletePropellant() {
    tarvo::DeletePropellant(*fields_);
    FillFuel();
    // The name is cleared only when nothing is selected any more.
    if (PropellantNames.ListIndex < 0)
        Fuel->Edit->SetText("");
}

void EditorWindow::MovePropellant(bool up) {
    // The qualifier is essential: the plain name would find this method, which takes the same
    // argument, and call itself without end.
    tarvo::MovePropellant(up);
    FillFuel();
}

void EditorWindow::Popup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    if (EditorWindowHooks.Popup)
        EditorWindowHooks.Popup(menu, control, right, below);
    else
        PopupMenuAt(this, &menu, control, right, below, 0);
}

void EditorWindow::KeyDownHandler(int &keyCode, int &shift) {
    // The key code is left as it is, so Enter goes on to the focused control. In the Fuel box it
    // therefore first calculates and then, through FuelKeyDown, stores the propellant.
    if (PanelKeyDown(EditorKeys(), keyCode, shift) == KeyPass::Own && keyCode == kEnter)
        CalcPropellant(*fields_, false, false, true);
}

void EditorWindow::FuelKeyDown(int &keyCode, int &shift) {
    // Only the three modifier bits count, and Alt must be the only one: 4 matches, while 6, Alt
    // with another modifier, does not.
    const bool alt = (shift & 7) == kAlt;
    if (keyCode == kContextMenuKey) {
        // The menu opens one and a half text lines down, rounded to whole pixels: a line height of
        // 13 gives 19.5 and so 20.
        Popup(*mnList, Fuel, 0,
              static_cast<int32_t>(RoundHalfUp(1.5 * MeasuresOf(*this).lineHeight)));
        keyCode = 0;
    } else if (alt && (keyCode == kUp || keyCode == kDown)) {
        MovePropellant(keyCode == kUp);
        // Zeroing the code marks the key as used; otherwise the list could also act on the arrow
        // and shift its own selection.
        keyCode = 0;
    } else if (keyCode == kEnter && (shift & 7) == 0) {
        AddPropellant();
    } else if (alt && keyCode == kDelete) {
        DeletePropellant();
    }
}

void EditorWindow::FuelKeyUp(int &keyCode, int &) {
    if (keyCode == 1) { // a context-menu request, from the hook
        Fuel->List->setFocus();
        // With no control as anchor, the menu opens at the pointer. The list takes the focus
        // first, so the keys that follow go to it.
        Popup(*mnList, nullptr, 0, 0);
    } else if (keyCode == 2) { // the pointer came over the list
        ShowTip("Propellant list");
    } else {
        // Any real key release ends here and removes a tip left from the pointer.
        HideTip();
    }
}

} // namespace tarvo
