/*
 * Builds and runs the panel of the external link: a mode list, port rows with the details of one
 * row in view, a log above a command box, waypoint fields and buttons that open other windows. The
 * constructor creates the controls and menus first, then attaches the handlers and filters, then
 * shows the stored rows. Row texts travel from the controls to LinkRows through ReadRows and back
 * through ShowRowsNow, with shownRows_ as the record of what was last exchanged. Waypoint changes
 * and map updates leave through LinkWindowHooks.
 */
#include "links/windows/link_window.h"

// Before the link settings, whose TestMode flag would hide the key rows' TestMode type.
#include "ui/main/key_map.h"

#include "common/quantity_parse.h"
#include "links/command_box.h"
#include "links/terminal.h"
#include "links/link_hooks.h"
#include "links/link_menu.h"
#include "links/link_modes.h"
#include "links/port_rows.h"
#include "links/remote_control.h"
#include "mission/stage_picker.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/shapes.h"
#include "startup/link_settings.h"
#include "startup/preset_hooks.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/scaled_layouts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tarvo {

// Entries may stay unset: the code here tests each one before calling it, and an unset Popup falls
// back to DefaultPopup.
LinkWindowHookTable LinkWindowHooks;

std::vector<HookEntry> HookEntries(const LinkWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(SetPos),
        TARVO_HOOK(AddWaypoint),
        TARVO_HOOK(DelWaypoint),
        TARVO_HOOK(UpdateMap),
        TARVO_HOOK(PosKey),
        TARVO_HOOK(ToggleModelView),
        TARVO_HOOK(Popup),
    };
    // clang-format on
}

namespace {

// A QPointer becomes null by itself when the window is destroyed, so Link() then returns null and
// the destructor has nothing to reset.
QPointer<LinkWindow> linkWindow;

constexpr double Columns = 19, Rows = 13;
constexpr int kEnter = 13, kPageUp = 33, kPageDown = 34;

// Outside the command box Page Up and Page Down also step the port row.
const PanelKeyRule &OutsideCmdKeys() {
    static const PanelKeyRule rule = WithRows(
        {{KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kPageUp},
         {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kPageDown},
         {KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Keep, kEnter}},
        PanelKeys());
    return rule;
}
// In the command box the Ctrl and Alt letters and every Enter stay with the box.
const PanelKeyRule &InCmdKeys() {
    static const PanelKeyRule rule = WithRows(
        {{KeyClass::Letter, CtrlOrAlt, TestMode::Any, KeyPass::Keep},
         {KeyClass::Digit, CtrlOrAlt, TestMode::Any, KeyPass::Keep},
         {KeyClass::Space, CtrlOrAlt, TestMode::Any, KeyPass::Keep},
         {KeyClass::Tab, CtrlOrAlt, TestMode::Any, KeyPass::Keep},
         {KeyClass::Enter, AnyShift, TestMode::Any, KeyPass::Keep}},
        PanelKeys());
    return rule;
}

// The byte offset of a position of the box (UTF-16 units, CR LF two) in its UTF-8 text.
size_t ByteOffset(const std::string &text, int32_t position) {
    // Walks whole UTF-8 sequences, taking the length from the lead byte. A four-byte sequence is a
    // surrogate pair in UTF-16 and counts two units, the others one. For "é1" and position 1 the
    // lead 0xC3 gives length 2, so the offset is 2.
    size_t i = 0;
    for (int32_t units = 0; i < text.size() && units < position;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    // A sequence cut off at the end of the text can carry i beyond it, hence the clamp.
    return i < text.size() ? i : text.size();
}

// Calls f(type, buttons, y) for the mouse events of the watched widget.
class MouseFilter : public QObject {
  public:
    explicit MouseFilter(std::function<void(int type, int buttons, int y)> f) : f_(std::move(f)) {}

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress ||
            e->type() == QEvent::MouseButtonRelease) {
            // The y passed on is relative to the watched client area, the same origin as the y()
            // of its child controls, so SplitterMouse can compare them directly.
            auto *m = static_cast<QMouseEvent *>(e);
            f_(e->type(), static_cast<int>(m->buttons()), static_cast<int>(m->position().y()));
        }
        // The filter only listens; returning true would keep the mouse events from the widget.
        return false;
    }

  private:
    std::function<void(int, int, int)> f_;
};

// The Enter of the command box, before the box sees it.
class CmdFilter : public QObject {
  public:
    explicit CmdFilter(LinkWindow &w) : w_(w) {}

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        // The modifiers are packed as 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift+Enter
        // passes 3. The keypad's Enter is treated like Return.
        int shift = 0;
        if (k->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (k->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (k->modifiers() & Qt::AltModifier)
            shift |= 4;
        // The result decides the fate of the key: true stops the event here and the box inserts no
        // line break, false lets it through.
        return w_.CmdKey(kEnter, shift);
    }

  private:
    LinkWindow &w_;
};

void DefaultPopup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    PopupMenuAt(linkWindow.data(), &menu, control, right, below, 0);
}

} // namespace

LinkWindow *Link() { return linkWindow.data(); }

LinkWindow::LinkWindow(Form *owner) : PanelForm(owner) {
    linkWindow = this;
    SetCaption("Link");
    setObjectName("Link");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    // The order of the builders counts: FillCmdItems needs the menu array made by BuildCmdMenu,
    // and ShowRows and SetParams further down need the controls and the cursor made by BuildRows.
    BuildTop();
    BuildRows();
    BuildLogs();
    BuildWaypoints();
    BuildButtons();
    BuildLinkMenu();
    BuildCmdMenu();
    FillCmdItems(RoverCommands);

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    splitFilter_ = std::make_unique<MouseFilter>(
        [this](int type, int buttons, int y) { SplitterMouse(type, buttons, y); });
    // Without mouse tracking Qt reports moves only while a button is down, and the pointer could
    // not be noticed as it nears the gap between log and command box.
    Client()->setMouseTracking(true);
    Client()->installEventFilter(splitFilter_.get());
    ShowRows();
    Mode->SetText(LinkTypeCaption(LinkMode));
    // BuildRows creates the detail fields of all rows; this call leaves only those of the selected
    // row visible and places the cursor.
    SetParams(LinkPos, false);
    Move(0, 0, 390 * 15, 270 * 15);
}

LinkWindow::~LinkWindow() = default;

// Both menus of the window open through here, so a single hook can take over their display.
void LinkWindow::Popup(Menu &menu, QWidget *control, int32_t right, int32_t below) {
    (LinkWindowHooks.Popup ? LinkWindowHooks.Popup : DefaultPopup)(menu, control, right, below);
}

void LinkWindow::BuildTop() {
    Mode = new DropList(Client(), "Mode");
    Mode->setObjectName("Mode");
    Mode->SetCaption("");
    Mode->SetText("Disabled");
    Mode->SetToolTip("External link mode");
    Mode->SetLocked(true);
    // The list shows the link menu instead of items.
    Mode->Init = [this] {
        Mode->Clear();
        ShowLinkMenu();
    };
    const auto button = [this](const char *name, const char *glyph, const char *tip,
                               const char *icon) {
        auto *b = new Button(Client(), name);
        b->setObjectName(name);
        b->SetStyle(1);
        b->SetCaption(glyph);
        b->SetToolTip(tip);
        if (*icon)
            LoadButtonPicture(*b, icon);
        return b;
    };
    StartLink = button("StartLink", "\xe2\x80\xa2", "Start link", "Start.ico");
    StopLink = button("StopLink", "x", "Stop link", "Stop.ico");
    ClearLog = button("ClearLog", "1", "Clear log", "Log.ico");
    StartLink->Click = [this] {
        Mode->SetFocus();
        // The qualified name reaches the free function, since plain StartLink inside this class is
        // the button. The same holds for StopLink below.
        tarvo::StartLink();
    };
    StopLink->Click = [this] {
        Mode->SetFocus();
        tarvo::StopLink();
        RunState = 0;
    };
    ClearLog->Click = [this] {
        Mode->SetFocus();
        Txt->SetText("");
    };

    PrevPoint = button("PrevPoint", "3", "Previous waypoint", "");
    NextPoint = button("NextPoint", "4", "Next waypoint", "");
    AddPoint = button("AddPoint", "+", "Add waypoint", "");
    DelPoint = button("DelPoint", "-", "Remove waypoint", "");
    // The symbol font has no plus and minus: these two show their captions as text.
    AddPoint->SetStyle(0);
    DelPoint->SetStyle(0);
    ShowControl = button("ShowControl", "#", "Show remote control and input axes", "Joy.ico");
    ShowCamera = button("ShowCamera", "#", "Show payload camera", "Video.ico");
    ShowModel = button("ShowModel", "2", "Show 3D model", "Model.ico");
    ShowMap = button("ShowMap", "1", "Show 2D map", "Map.ico");
    ShowGraph = button("ShowGraph", "1", "Show input graph", "Graph.ico");
    ShowCmd = button("ShowCmd", "6", "Show command list", "");
}

void LinkWindow::BuildRows() {
    // Joins the speeds with "|" between them and none in front, the form SetList takes.
    std::string speeds;
    for (const char *s : SpeedItems)
        speeds += (speeds.empty() ? "" : "|") + std::string(s);
    for (int32_t i = 0; i < kPortRowCount; ++i) {
        auto *p = new DropList(Client(), "LinkPort", i);
        p->setObjectName(QString::fromStdString(ElementName("LinkPort", i)));
        p->SetCaption(PortRowCaptions[i]);
        p->SetText("None");
        p->SetToolTip(PortRowTooltips[i]);
        // Open: a device path may be typed beside the choices of the list.
        p->SetLocked(false);
        // The list is rebuilt at each opening, so it follows the ports present and the texts of
        // the other rows at that moment.
        p->Init = [this, i] { OpenPortList(i); };
        p->GotFocus = [this, i] { SetParams(i, false); };
        // Change is attached after the default text is set, here and for the other fields.
        // ReadRows walks the controls of all rows, and those of later rows do not exist yet.
        p->Change = [this] { ReadRows(); };
        LinkPort[i] = p;

        const PortParamField &sf = PortParamFields[0];
        auto *s = new DropList(Client(), sf.name, i);
        s->setObjectName(QString::fromStdString(ElementName(sf.name, i)));
        s->SetCaption(sf.caption);
        s->SetList(speeds);
        s->SetText(sf.text);
        s->SetToolTip(sf.tooltip);
        s->SetNumeric(true);
        s->Change = [this] { ReadRows(); };
        Speed[i] = s;

        // This order has to match PortParamFields from its second entry on, because edit k takes
        // its name, caption and text from entry k + 1: Settings from 1, Ping from 7. Entry 0 is
        // the speed list above.
        std::array<std::array<Edit *, 3> *, 7> edits = {&Settings, &TimeOut, &User, &Pass,
                                                         &IP,       &Port,    &Ping};
        for (size_t k = 0; k < edits.size(); ++k) {
            const PortParamField &pf = PortParamFields[k + 1];
            auto *e = new Edit(Client(), pf.name, i);
            e->setObjectName(QString::fromStdString(ElementName(pf.name, i)));
            e->SetCaption(pf.caption);
            e->SetText(pf.text);
            e->SetToolTip(pf.tooltip);
            const std::string name = pf.name;
            // The numeric fields are recognised by their names in the table, so renaming one there
            // also means changing it here.
            e->SetNumeric(name == "TimeOut" || name == "Port" || name == "Ping");
            e->Change = [this] { ReadRows(); };
            (*edits[k])[i] = e;
        }
        Pass[i]->SetMasked(true);
    }
    Cursor = new Shape(Client());
    Cursor->setObjectName("Cursor");
    Cursor->SetBorderColor(0x808080);
    Cursor->SetBorderWidth(2);
    // The frame lies over the port boxes; without this attribute it would take the clicks meant
    // for them.
    Cursor->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LinkWindow::BuildLogs() {
    Txt = new TextBox(Client(), true);
    Txt->setObjectName("Txt");
    Txt->SetLocked(true);
    Cmd = new TextBox(Client(), true);
    Cmd->setObjectName("Cmd");
    for (TextBox *t : {Txt, Cmd})
        if (auto *area = qobject_cast<QPlainTextEdit *>(t->Editor())) {
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
    cmdFilter_ = std::make_unique<CmdFilter>(*this);
    // The filter sits on the inner editor, not on the TextBox around it, because the editor is the
    // widget that receives the key events.
    Cmd->Editor()->installEventFilter(cmdFilter_.get());
}

void LinkWindow::BuildWaypoints() {
    const auto edit = [this](const char *name, const char *caption, const char *text,
                             const char *tip, int alignment) {
        auto *e = new Edit(Client(), name);
        e->setObjectName(name);
        e->SetCaption(caption);
        e->SetText(text);
        e->SetToolTip(tip);
        e->SetNumeric(true);
        e->SetAlignment(alignment);
        e->KeyDown = [](int16_t &key, int16_t &shift) {
            if (LinkWindowHooks.PosKey)
                LinkWindowHooks.PosKey(key, shift);
        };
        return e;
    };
    Num = edit("Num", "", "0", "Waypoint number", 2);
    PosX = edit("PosX", "X=", "0.000m", "Waypoint X position [m]", 0);
    PosY = edit("PosY", "Y=", "0.000m", "Waypoint Y position [m]", 0);
    const auto update = [] {
        if (LinkWindowHooks.UpdateMap)
            LinkWindowHooks.UpdateMap(true);
    };
    Num->Accept = [this, update] {
        if (WaypointCount <= 0) {
            Num->SetText("");
            return;
        }
        // Text without a leading number reads as 0 and so selects waypoint 1. With five waypoints
        // "7" selects 5 and "-3" selects 1. The limits are applied to the double, so 1e20 is
        // already reduced to WaypointCount when the cast is made.
        const double v = std::nearbyint(std::strtod(Num->Text().c_str(), nullptr));
        CurrentWaypoint = v <= 0 ? 1 : v > WaypointCount ? WaypointCount : static_cast<int32_t>(v);
        update();
    };
    for (Edit *e : {PosX, PosY}) {
        const bool isX = e == PosX;
        e->Accept = [e, isX, update] {
            // CurrentWaypoint indexes Waypoints directly and counts from 1, so element 0 is never
            // written here. The comparison with size() guards against a current number that the
            // list does not reach.
            if (WaypointCount == 0 || CurrentWaypoint <= 0 ||
                CurrentWaypoint >= static_cast<int32_t>(Waypoints.size()))
                return;
            Waypoint &w = Waypoints[static_cast<size_t>(CurrentWaypoint)];
            (isX ? w.X : w.Y) = ParseLength(e->Text());
            update();
        };
    }
    PrevPoint->Click = [this] {
        Num->SetFocus();
        if (LinkWindowHooks.SetPos)
            LinkWindowHooks.SetPos(-1, true);
    };
    NextPoint->Click = [this] {
        Num->SetFocus();
        if (LinkWindowHooks.SetPos)
            LinkWindowHooks.SetPos(1, true);
    };
    AddPoint->Click = [this, update] {
        Num->SetFocus();
        if (LinkWindowHooks.AddWaypoint)
            LinkWindowHooks.AddWaypoint(0);
        // The map is updated after the hook has changed the list, and also when no hook is set.
        update();
    };
    DelPoint->Click = [this, update] {
        Num->SetFocus();
        if (LinkWindowHooks.DelWaypoint)
            LinkWindowHooks.DelWaypoint(0);
        update();
    };
}

void LinkWindow::BuildButtons() {
    // The focus goes to the command box before the call, so a window or menu opened by the call
    // can still take it afterwards.
    const auto toCmd = [this](Button *b, std::function<void()> call) {
        b->Click = [this, call] {
            Cmd->Editor()->setFocus();
            call();
        };
    };
    toCmd(ShowControl, [] { ActivateWindow("Axes"); });
    toCmd(ShowCamera, [] {
        ActivateArgs args;
        args.add = true;
        ActivateWindow("Onboard", args);
    });
    toCmd(ShowModel, [] {
        if (LinkWindowHooks.ToggleModelView)
            LinkWindowHooks.ToggleModelView();
    });
    toCmd(ShowMap, [] { ActivateWindow("Map"); });
    toCmd(ShowGraph, [] { ActivateWindow("Graph2"); });
    toCmd(ShowCmd, [this] { ShowCmdMenu(); });
}

void LinkWindow::BuildLinkMenu() {
    mnMenu = std::make_unique<Menu>("mnMenu");
    for (const LinkMenuEntry &e : LinkMenuEntries()) {
        // An empty parent name means the top level. at() throws for an unknown submenu, so
        // LinkMenuEntries has to list each submenu before its children.
        Menu *parent = *e.parent ? mnSubmenus.at(e.parent) : mnMenu.get();
        const std::string name = e.name;
        if (e.submenu) {
            Menu &sub = parent->AddSubmenu(e.caption);
            mnSubmenus[name] = &sub;
            mnItems[name] = &sub.Entry();
            // A submenu named in ModelListNames gets an item array that starts with "Default" at
            // index 0. ShowLinkMenu dereferences the array of every list, so each of those names
            // must occur among the entries.
            for (int32_t l = 0; l < kModelLists; ++l)
                if (name == ModelListNames[l]) {
                    // The caption is read at the time of the click, because ShowLinkMenu renames
                    // the items as the models change.
                    mnModelLists[l] = &sub.AddArray([this, l](int index) {
                        ClickModelItem(l, index, (*mnModelLists[l])[index].Caption());
                    });
                    mnModelLists[l]->Load(0, "Default");
                }
            continue;
        }
        mnItems[name] =
            &parent->AddItem(e.caption, [name] { ClickLinkMenuItem(name); });
    }
}

void LinkWindow::ShowLinkMenu() {
    for (const LinkMenuCheck &c : LinkMenuChecks(Mode->Text()))
        if (auto it = mnItems.find(c.name); it != mnItems.end())
            it->second->SetChecked(c.checked);
    // The model names are fetched anew for each opening, and the menu arrays are brought in line
    // with them before the menu is shown.
    const std::vector<std::string> names = ModelNames(ModelsFolder);
    for (int32_t l = 0; l < kModelLists; ++l) {
        MenuArray &array = *mnModelLists[l];
        std::vector<std::string> captions;
        for (int i = 0; i < array.Count(); ++i)
            captions.push_back(array[i].Caption());
        // captions goes in as the present menu and is used afterwards as the wanted one, with
        // checks matched to it by index. If three items are loaded and five captions come back,
        // items 3 and 4 are loaded; if two come back, item 2 is unloaded.
        const std::vector<bool> checks = SyncModelList(l, captions, names);
        // Item 0, "Default", is left alone here: neither its caption nor its check mark is
        // changed.
        for (size_t i = 1; i < captions.size(); ++i) {
            const int index = static_cast<int>(i);
            MenuItem &item = array.Exists(index) ? array[index] : array.Load(index, captions[i]);
            if (item.Caption() != captions[i])
                item.SetCaption(captions[i]);
            item.SetChecked(checks[i]);
        }
        // Unloading runs from the top down, so the indexes that remain have no gap.
        for (int i = array.Count() - 1; i >= static_cast<int>(captions.size()); --i)
            array.Unload(i);
    }
    Popup(*mnMenu, Mode, 0, -1);
}

void LinkWindow::BuildCmdMenu() {
    mnCmds = std::make_unique<Menu>("Commands");
    Menu &add = mnCmds->AddSubmenu("Add to command");
    mnItems["mnAddToCmd"] = &add.Entry();
    mnAdd = &add.AddArray([](int i) { AddCmd = ToggleEnding(i, AddCmd); });
    // The items count from 1 while EndingCaptions counts from 0; ToggleEnding and EndingChecked
    // receive the item index.
    for (int i = 1; i <= 4; ++i)
        mnAdd->Load(i, EndingCaptions[i - 1]);
    mnCmd = &mnCmds->AddArray([this](int i) {
        const std::string text = CommandItemText((*mnCmd)[i].Caption());
        // Moving the caret to the end also drops any selection, so the chosen command is appended
        // and replaces nothing the user has typed.
        Cmd->SetSelStart(INT_MAX);
        Cmd->SetSelText(text);
        Cmd->Editor()->setFocus();
    });
    // This placeholder keeps the array from being empty until FillCmdItems gives item 0 its first
    // caption.
    mnCmd->Load(0, "\xe2\x80\xa6");
}

void LinkWindow::FillCmdItems(const std::vector<RoverCommandItem> &items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        MenuItem &item = mnCmd->Exists(index) ? (*mnCmd)[index] : mnCmd->Load(index, items[i].Caption);
        item.SetCaption(items[i].Caption);
    }
    // The lower bound of 1 keeps item 0 loaded even for an empty list, in which case it also keeps
    // its last caption. Going from five commands to two unloads 4, 3 and 2.
    for (int i = mnCmd->Count() - 1; i >= std::max<int>(1, static_cast<int>(items.size())); --i)
        mnCmd->Unload(i);
}

void LinkWindow::ShowCmdMenu() {
    for (int i = 1; i <= 4; ++i)
        (*mnAdd)[i].SetChecked(EndingChecked(i, AddCmd));
    Popup(*mnCmds, ShowCmd, -1, -1);
}

bool LinkWindow::CmdKey(int keyCode, int shift) {
    if (keyCode != kEnter)
        return false;
    const std::string text = Cmd->Text();
    // SelStart counts UTF-16 units, while the text and the selection length passed to
    // CommandOnEnter are in UTF-8 bytes. Passing the raw position would cut at the wrong place
    // after any non-ASCII character.
    const int32_t caret = static_cast<int32_t>(ByteOffset(text, Cmd->SelStart()));
    const std::string selected = Cmd->SelText();
    const EnterResult r = CommandOnEnter(text, caret, static_cast<int32_t>(selected.size()), shift);
    SwallowEnter = r.swallowEnter;
    if (r.command)
        SendLinkCommand(WithEndings(*r.command, AddCmd));
    // The Enter's character is dropped while SwallowEnter is set.
    const bool swallow = SwallowEnter;
    // The flag is set only while the command is being sent. It is read back after the send and
    // cleared before returning, so it cannot affect a later key.
    SwallowEnter = false;
    return swallow;
}

void LinkWindow::OpenPortList(int32_t row) {
    // The three rows are spelled out; with a larger kPortRowCount the added ones would silently be
    // empty strings here.
    const std::array<std::string, kPortRowCount> texts = {LinkPort[0]->Text(), LinkPort[1]->Text(),
                                                          LinkPort[2]->Text()};
    const std::string &own = texts[static_cast<size_t>(row)];
    LinkPort[row]->SetList(
        PortBoxList(row, WithOwnPort(ListComPorts(), own, SerialPortPresent(own)), texts));
}

void LinkWindow::SetParams(int32_t n, bool relative) {
    // With relative set, n is a step from the current row, as for the page keys; otherwise it is
    // the row itself, as when a port box gets the focus. The result is used as an array index
    // below, so it has to be a valid row.
    LinkPos = SelectPortRow(LinkPos, n, relative);
    // The cursor takes its shape from the port box of row 1 whatever row is selected; only the y
    // comes from the selected box.
    const QRect box1 = LinkPort[1]->geometry();
    const PixelRect r = PortCursorRect({box1.x(), box1.y(), box1.width(), box1.height()},
                                       LinkPort[LinkPos]->y());
    Cursor->setGeometry(r.left, r.top, r.width, r.height);
    for (int32_t i = 0; i < kPortRowCount; ++i) {
        const bool shown = i == LinkPos;
        Speed[i]->setVisible(shown);
        for (Edit *e : {Settings[i], TimeOut[i], User[i], Pass[i], IP[i], Port[i], Ping[i]})
            e->setVisible(shown);
    }
}

namespace {

// A row's fields in the order of its controls: port, speed, settings, time-out, user, password,
// address, port number, ping.
std::array<std::string *, 9> RowFields(LinkRow &r) {
    // ShowRowsNow and ReadRows pair this list with RowControls by position, and shownRows_ uses
    // the same index. Changing the order in one place only would store one field's text in
    // another, such as the password as the user.
    return {&r.LinkPort, &r.Speed, &r.Settings, &r.TimeOut, &r.User,
            &r.Pass,     &r.IP,    &r.Port,     &r.Ping};
}

} // namespace

std::array<TextControl *, 9> LinkWindow::RowControls(int32_t i) {
    return {LinkPort[i], Speed[i], Settings[i], TimeOut[i], User[i],
            Pass[i],     IP[i],    Port[i],     Ping[i]};
}

void LinkWindow::ShowRows() {
    ShowRowsNow();
    // The settings loader shows the rows before it reads them: they are shown again once it is
    // done, what was typed meanwhile kept.
    if (rowsQueued_)
        return;
    // Further calls before the timer fires still show the rows at once but queue nothing more.
    rowsQueued_ = true;
    // Giving the window as context cancels the call if the window is destroyed first. ReadRows has
    // to run before the rows are shown again, or the typed texts would be overwritten by the
    // loaded ones.
    QTimer::singleShot(0, this, [this] {
        rowsQueued_ = false;
        ReadRows();
        ShowRowsNow();
    });
}

void LinkWindow::ShowRowsNow() {
    // ReadRows returns at once while this is set, so a Change raised by SetText is not mistaken
    // for typing.
    showingRows_ = true;
    for (int32_t i = 0; i < kPortRowCount; ++i) {
        const std::array<std::string *, 9> fields = RowFields(LinkRows[static_cast<size_t>(i)]);
        const std::array<TextControl *, 9> controls = RowControls(i);
        for (size_t k = 0; k < fields.size(); ++k) {
            controls[k]->SetText(*fields[k]);
            shownRows_[static_cast<size_t>(i)][k] = *fields[k];
        }
    }
    showingRows_ = false;
}

void LinkWindow::ReadRows() {
    if (showingRows_)
        return;
    // Only what was typed since the rows were shown goes back: rows set meanwhile (the settings
    // loaded before the window shows them) are not overwritten with the texts shown before.
    for (int32_t i = 0; i < kPortRowCount; ++i) {
        const std::array<std::string *, 9> fields = RowFields(LinkRows[static_cast<size_t>(i)]);
        const std::array<TextControl *, 9> controls = RowControls(i);
        for (size_t k = 0; k < fields.size(); ++k) {
            // Suppose "9600" was shown and the loader has since put "57600" into LinkRows. An
            // untouched control still equals shown, so 57600 stays; if "4800" was typed, both the
            // row and shown become "4800".
            std::string &shown = shownRows_[static_cast<size_t>(i)][k];
            const std::string text = controls[k]->Text();
            if (text != shown)
                *fields[k] = shown = text;
        }
    }
}

void LinkWindow::AppendLog(const std::string &line) {
    // Moving to the end first drops a selection made in the log, which the new text would
    // otherwise replace. The line is inserted as given, so a line break has to come with it.
    Txt->SetSelStart(INT_MAX);
    Txt->SetSelText(line);
}

void LinkWindow::ShowWaypoint(int32_t num, const std::string &x, const std::string &y) {
    Num->SetText(num > 0 ? std::to_string(num) : "");
    PosX->SetText(x);
    PosY->SetText(y);
}

void LinkWindow::KeyDownHandler(int &keyCode, int &shift) {
    const bool inCmd = QApplication::focusWidget() == Cmd->Editor();
    // Every key that comes back as Own and is not Page Up steps one row down, so a further key
    // given Own in the rules would need its own branch here.
    if (PanelKeyDown(inCmd ? InCmdKeys() : OutsideCmdKeys(), keyCode, shift) == KeyPass::Own)
        SetParams(keyCode == kPageUp ? -1 : 1, true);
}

void LinkWindow::SplitterMouse(int type, int buttons, int y) {
    const int cmdTop = Cmd->y();
    if (type == QEvent::MouseMove && buttons == 0) {
        // SplitterDrag is set as soon as the pointer nears the gap, before any button is pressed.
        // Both places that clear it also release the pointer and restore the cursor shape, and a
        // new one has to do the same.
        if (!SplitterDrag && NearLogSplit(y, cmdTop)) {
            SplitterDrag = true;
            CapturePointer(*Client());
            Client()->setCursor(Qt::SizeVerCursor);
        } else if (SplitterDrag && PastLogSplit(y, cmdTop)) {
            SplitterDrag = false;
            ReleasePointer();
            Client()->unsetCursor();
        }
    } else if (type == QEvent::MouseMove && SplitterDrag) {
        const int h = QFontMetrics(font()).height();
        // The lower edge comes from the Ping field of row 1 even when another row is selected, as
        // a hidden widget keeps its geometry.
        const int bottom = Ping[1]->y() + Ping[1]->height();
        // Without a result from SplitLogAndCommand both boxes keep their size, so they are changed
        // together or not at all.
        if (const auto split = SplitLogAndCommand(y, Txt->y(), h, bottom)) {
            Txt->resize(Txt->width(), split->txtHeight);
            Cmd->setGeometry(Cmd->x(), split->cmdTop, Cmd->width(), split->cmdHeight);
        }
    } else if (type == QEvent::MouseButtonRelease && SplitterDrag) {
        SplitterDrag = false;
        ReleasePointer();
        Client()->unsetCursor();
    }
}

void LinkWindow::Activate(const ActivateArgs &) {
    // This has to be read before TogglePanel changes the visibility; only the step from shown to
    // hidden may reach the switch-off below.
    const bool wasShown = isVisible();
    if (TogglePanel())
        Form_Resize(); // a size given while the program started was not laid out
    // Hiding never switches the remote control on: it only switches a running one off.
    if (wasShown && !isVisible() && CallLinkHook(LinkHooks.RoverTimer.Enabled))
        SwitchRemoteControlOff();
}

void LinkWindow::Closing(bool &cancel, int mode) {
    if (mode == 0 && isVisible()) {
        cancel = true;
        // A visible window closed with mode 0 is hidden through Activate instead, so a running
        // remote control is switched off here as well. The other cases are left to CloseHides.
        Activate({});
        return;
    }
    CloseHides(cancel, mode);
}

void LinkWindow::Form_Resize() {
    // Activate calls this too when the panel is shown, so the layout has to work without a change
    // of size.
    SnapToCells(*this, InResize, Columns, Rows, [this] {
        LayoutView v;
        v.client = Client();
        v.Pos = LinkPos;
        LayoutLink(v);
    });
}

} // namespace tarvo
