// The Setup window's target list: its buttons, menu, keys, clipboard and drops over the
// headless edits of mission/target_list.h. The list shows MissionFields.Targets; each edit reads
// the list's selection, edits the rows and shows them again with the selection moved.
#include "mission/target_list.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/glyphs.h"
#include "platform/toolkit/menu.h"
#include "render/frame_record.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "state/views.h"
#include "ui/controls/push_button.h"
#include "ui/controls/tip.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/mission/setup_window.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace tarvo {

namespace {

// The key handlers compare shift with kAltOnly for equality, so Alt together with Shift or Ctrl
// does not count as a match.
constexpr int kContextMenuKey = 93, kUp = 38, kDown = 40, kDelete = 46, kAltOnly = 4;
constexpr const char *TargetsTag = "Target list";
constexpr const char *OverviewTag = "Mission overview";

void HideTip() {
    if (TipVisible())
        TipUpdate("");
}

// Tooltips of the overview and the list, and the list's drops.
class TargetsFilter : public QObject {
public:
    // Takes the drop handler as a function, so the filter needs no access to the window's own
    // TargetsEvent.
    TargetsFilter(SetupWindow &w, std::function<bool(QEvent *)> drops)
        : w_(w), drops_(std::move(drops)) {}
    // The overview counts as hit through either its frame or its inner editor; anything else
    // watched is the list or its viewport.
    bool eventFilter(QObject *watched, QEvent *e) override {
        const bool overview = watched == w_.Overview || watched == w_.Overview->Editor();
        switch (e->type()) {
        case QEvent::MouseMove:
            TipUpdate(overview ? OverviewTag : TargetsTag);
            break;
        case QEvent::MouseButtonPress:
            HideTip();
            break;
        case QEvent::KeyPress:
            // A key press in the list is left out because TargetsKeyDown hides the tip itself.
            if (overview)
                HideTip();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Drops over the overview go on to its own handling. Over the list the handler's
            // answer decides whether Qt still delivers the event.
            if (!overview)
                return drops_(e);
            break;
        default:
            break;
        }
        return false;
    }

private:
    SetupWindow &w_;
    std::function<bool(QEvent *)> drops_;
};

} // namespace

// Needs Targets and Overview to exist already, since it binds handlers to them. Buttons, menu
// items and keys call the same edit methods, so a change to one of those reaches every way in.
void SetupWindow::BuildTargets() {
    LblTargets = new Label(Client(), "Targets");
    LblTargets->setObjectName("LblTargets");
    const auto make = [this](const char *name, const char *glyph, const char *tip) {
        auto *b = new Button(Client(), name);
        b->setObjectName(name);
        b->SetStyle(IsSymbolGlyph(QChar(*glyph)) ? 1 : 0); // "-" and "+" are plain text
        b->SetCaption(glyph);
        b->SetToolTip(tip);
        return b;
    };
    MoveUp = make("MoveUp", "5", "Move the selected targets up in the list");
    MoveDown = make("MoveDown", "6", "Move the selected targets down in the list");
    DelTarget = make("DelTarget", "-", "Remove the selected targets from the list");
    AddTarget = make("AddTarget", "+", "Add the selected targets in the Search panel to the list");
    AddTarget->Click = [this] { CopyItems(); };
    DelTarget->Click = [this] { DeleteTargets(); };
    MoveUp->Click = [this] { MoveTargets(true); };
    MoveDown->Click = [this] { MoveTargets(false); };

    mnList = std::make_unique<Menu>("List");
    mnAddItem = &mnList->AddItem("Add", [this] { CopyItems(); });
    mnDelItem = &mnList->AddItem("Delete", [this] { DeleteTargets(); });
    mnST0 = &mnList->AddItem("-");
    mnMoveUp = &mnList->AddItem("Move up", [this] { MoveTargets(true); });
    mnMoveDown = &mnList->AddItem("Move down", [this] { MoveTargets(false); });
    mnST1 = &mnList->AddItem("-");
    mnCopy = &mnList->AddItem("Copy", [this] { CopyTargets(); });
    mnPaste = &mnList->AddItem("Paste", [this] { PasteTargets(); });
    mnSelectAll = &mnList->AddItem("Select all", [this] { SetSelection(true); });

    Targets->Click = [this] { TargetsClick(); };
    Targets->DblClick = [this] { TargetsDblClick(); };
    Targets->keys.KeyDown = [this](int &k, int &s) { TargetsKeyDown(k, s); };
    Targets->keys.KeyUp = [this](int &k, int &s) { TargetsKeyUp(k, s); };
    // Qt sends drag events to the viewport of an item view, so the viewport has to accept drops as
    // well as the list. DropOnly keeps the list from starting drags of its own.
    Targets->setAcceptDrops(true);
    Targets->viewport()->setAcceptDrops(true);
    Targets->setDragDropMode(QAbstractItemView::DropOnly);
    targetsFilter_ = std::make_unique<TargetsFilter>(*this, [this](QEvent *e) {
        return TargetsEvent(e);
    });
    for (QWidget *w : {static_cast<QWidget *>(Overview), Overview->Editor(),
                       static_cast<QWidget *>(Targets), Targets->viewport()}) {
        // Without tracking, moves arrive only while a button is held and the tips would not appear
        // on hovering.
        w->setMouseTracking(true);
        w->installEventFilter(targetsFilter_.get());
    }
}

// Rebuilds all rows from MissionFields.Targets, which loses the selection; ShowSelection puts it
// back afterwards. The update flag is saved and restored, not just cleared, so a call from inside
// ShowSelection leaves it set for the caller.
void SetupWindow::ShowTargetRows() {
    const bool updating = updatingTargets_;
    updatingTargets_ = true;
    Targets->Clear();
    for (const LaunchTarget &t : MissionFields.Targets) {
        Targets->AddItem(t.Text);
        Targets->SetItemData(Targets->ListCount() - 1, t.Data);
    }
    // The last row counts as the newest, or -1 when the list is empty.
    newIndex_ = Targets->ListCount() - 1;
    updatingTargets_ = updating;
}

int32_t SetupWindow::FindTarget(const std::string &name, int32_t kind) const {
    return MissionFields.FindTarget(name, kind);
}

// Takes one flag per row plus the current and newest rows. Edits have to read this before they
// change MissionFields.Targets, while the flags still line up with the rows.
TargetSelection SetupWindow::ReadSelection() const {
    TargetSelection sel;
    for (int i = 0; i < Targets->ListCount(); ++i)
        sel.selected.push_back(Targets->Selected(i));
    sel.current = Targets->ListIndex();
    sel.newIndex = newIndex_;
    return sel;
}

// Shows the rows of an edit together with the selection it returned. The update flag makes
// TargetsClick ignore changes made here, so rebuilding does not select objects in the scene.
void SetupWindow::ShowSelection(const TargetSelection &sel) {
    const bool updating = updatingTargets_;
    updatingTargets_ = true;
    ShowTargetRows();
    // Must follow ShowTargetRows, which has just set newIndex_ to the last row.
    newIndex_ = sel.newIndex;
    // NoUpdate moves the current row without touching the selection, which the loop below sets row
    // by row.
    if (sel.current >= 0 && sel.current < Targets->ListCount())
        Targets->setCurrentRow(sel.current, QItemSelectionModel::NoUpdate);
    for (size_t i = 0; i < sel.selected.size() && i < static_cast<size_t>(Targets->ListCount());
         ++i)
        Targets->SetSelected(static_cast<int>(i), sel.selected[i]);
    updatingTargets_ = updating;
}

void SetupWindow::SetTargets(int32_t value, bool updatePanels) {
    // The value 1 is a toggle: a hidden list becomes -1, the list without the overview, and a
    // shown one becomes 0, the overview alone. Any other nonzero value shows the list, with the
    // overview beside it unless the value is -1. isHidden gives the list's own state even while
    // the window is not on screen.
    if (value == 1)
        value = Targets->isHidden() ? -1 : 0;
    const bool list = value != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Targets, LblTargets, MoveUp, MoveDown,
                                                       DelTarget, AddTarget})
        w->setVisible(list);
    Overview->setVisible(value != -1);
    update();
    if (!updatePanels)
        return;
    // The Search panel follows the list. It is activated only when its state differs, and the hook
    // takes over when there is no such window yet.
    PanelForm *search = FindWindow("Search");
    const bool searchShown = search && search->isVisible();
    if (searchShown != list) {
        if (search)
            search->Activate({});
        else if (RenderHooks.ActivateSearch)
            RenderHooks.ActivateSearch();
    }
    // Only what the showing turned on is turned off again (toggling both together would
    // exchange a single shown layer for the other).
    if (const int32_t bits = TargetDisplayToggle(list, RenderTools, displaySet_))
        CallService(MainServices.SetTools, bits, 1);
}

// Runs the edit on the current selection and shows the rows again whatever the result, which goes
// back to the caller.
int32_t SetupWindow::AddItem(std::string &name, int32_t kind) {
    TargetSelection sel = ReadSelection();
    const int32_t found = AddTargetItem(MissionFields, sel, name, kind);
    ShowSelection(sel);
    return found;
}

void SetupWindow::CopyItems() {
    // An object selected in the scene comes first; the rows marked in the Search panel are used
    // only when there is none.
    if (Selected.Kind != 0) {
        std::string name = GetObjectName(Selected.Kind, Selected.Index);
        AddItem(name, Selected.Kind);
    } else if (PanelForm *search = FindWindow("Search")) {
        // The rows carry kind × 2^24 + index; AddItem admits the stations and locations.
        if (const auto *list = search->findChild<ListBox *>("List"))
            for (int r = 0; r < list->ListCount(); ++r)
                if (list->Selected(r)) {
                    // The division keeps the kind and drops the index: 0x3000005 gives kind 3. The
                    // row is then added by name.
                    std::string name = list->List(r);
                    AddItem(name, list->ItemData(r) / 0x1000000);
                }
    }
    ResetWhenStationsShown();
}

// Clamps n to the rows: with four rows, 9 selects row 3, and a negative n selects the newest row.
// Nothing happens if the list is empty or the newest row is no longer valid.
void SetupWindow::SelectItem(int32_t n, bool selectIt) {
    const int count = Targets->ListCount();
    if (count == 0)
        return;
    if (n > count - 1)
        n = count - 1;
    if (n < 0)
        n = newIndex_;
    if (n < 0 || n >= count)
        return;
    updatingTargets_ = true;
    if (Targets->SelCount() > 0)
        Targets->clearSelection();
    Targets->setCurrentRow(n, QItemSelectionModel::ClearAndSelect);
    // Cleared before TargetsClick, which returns at once while the flag is set.
    updatingTargets_ = false;
    if (selectIt)
        TargetsClick();
}

void SetupWindow::SetSelection(bool value) {
    if (Targets->SelCount() == 0 && !value)
        return;
    // Keeps the row by row changes from each acting as a click and selecting an object.
    updatingTargets_ = true;
    for (int i = Targets->ListCount() - 1; i >= 0; --i)
        Targets->SetSelected(i, value);
    updatingTargets_ = false;
}

// Selects the row's object in the scene. The object is looked up by kind and name at each click,
// so the row does not depend on a stored catalogue index. A click that deselects the current row
// does nothing.
void SetupWindow::TargetsClick() {
    if (updatingTargets_)
        return;
    const int i = Targets->ListIndex();
    if (i < 0 || !Targets->Selected(i))
        return;
    const int32_t kind = Targets->ItemData(i);
    const int32_t index = FindObject(kind, Targets->List(i));
    if (index >= 0) // a row whose object left the catalogue selects nothing
        SelectObject(kind, index, true, false, false);
}

void SetupWindow::TargetsDblClick() {
    if (MainView.Follow != FollowObject)
        RequestFollow(MainView, FollowObject);
}

void SetupWindow::DeleteTargets() {
    TargetSelection sel = ReadSelection();
    DeleteSelectedTargets(MissionFields, sel);
    ShowSelection(sel);
}

void SetupWindow::MoveTargets(bool up) {
    TargetSelection sel = ReadSelection();
    // The namespace is needed because this method's own name hides the free function. The list is
    // rebuilt only when the edit reports a change.
    if (tarvo::MoveTargets(MissionFields, sel, up))
        ShowSelection(sel);
}

void SetupWindow::CopyTargets() {
    const std::string text = CopiedTargetText(MissionFields, ReadSelection());
    // With no text to copy, the clipboard keeps what it had.
    if (!text.empty())
        ClipboardSetText(text);
}

void SetupWindow::PasteTargets() {
    TargetSelection sel = ReadSelection();
    AddTargetNames(MissionFields, sel, PastedTargetNames(ClipboardText()));
    ShowSelection(sel);
}

bool SetupWindow::TakesDrop(const QMimeData &data) {
    return data.hasFormat(TargetNamesMimeType) || data.hasText();
}

// The list's own format wins over plain text when the data offers both. Data in a known format
// counts as taken even if it yields no names, in which case the list stays as it is.
bool SetupWindow::DropTargets(const QMimeData &data) {
    if (!TakesDrop(data))
        return false;
    const std::string text = data.hasFormat(TargetNamesMimeType)
                                 ? data.data(TargetNamesMimeType).toStdString()
                                 : data.text().toStdString();
    const std::vector<std::string> names = DroppedTargetNames(text);
    if (!names.empty()) {
        TargetSelection sel = ReadSelection();
        AddTargetNames(MissionFields, sel, names);
        ShowSelection(sel);
    }
    return true;
}

// Receives drag enter, drag move and drop only, as the filter passes no others; all three derive
// from QDropEvent, so the cast is valid. Only a drop changes the list, while the other two just
// test the format. Returning true keeps the list view from handling the event a second time.
bool SetupWindow::TargetsEvent(QEvent *e) {
    // A drag over the list and a drop are both answered Move when taken, None otherwise.
    auto *drop = static_cast<QDropEvent *>(e);
    const bool taken = e->type() == QEvent::Drop ? DropTargets(*drop->mimeData())
                                                 : TakesDrop(*drop->mimeData());
    drop->setDropAction(taken ? Qt::MoveAction : Qt::IgnoreAction);
    drop->setAccepted(taken);
    return true;
}

// A null control stands for the pointer position; otherwise the menu is anchored to the list.
void SetupWindow::ListMenu(bool atPointer) {
    const auto popup = SetupWindowHooks.Popup;
    if (popup)
        popup(*mnList, atPointer ? nullptr : Targets, 0, 0);
    else
        PopupMenuAt(this, mnList.get(), atPointer ? nullptr : Targets, 0, 0, 0);
}

void SetupWindow::TargetsKeyDown(int &key, int &shift) {
    HideTip();
    if (key == kContextMenuKey) {
        ListMenu(false);
    } else if ((key == kUp || key == kDown) && shift == kAltOnly) {
        MoveTargets(key == kUp);
        // The arrow is used up by the move, so the caller gets 0 back in its place.
        key = 0;
    } else if (key == kDelete) {
        DeleteTargets();
    }
}

void SetupWindow::TargetsKeyUp(int &key, int &) {
    // Opens the menu at the pointer, where the context menu key in TargetsKeyDown anchors it to
    // the list.
    if (key == 1)
        ListMenu(true);
}

} // namespace tarvo
