/*
 * Turns the text of a drop box into a list of found objects, and the list's current row into a
 * selection in the views. An edit of the box runs Exec, which lets search_ fill its Rows and then
 * refills the list. From then on the list is the store: AddItem and Update first read it back
 * through Rows(). Clicks and the Up and Down events go through SelectItem, while busy_ mutes the
 * list's Click during changes made by code. The menus set SearchType, SearchItems or SearchSort
 * and search again.
 */
#include "tools/windows/search_window.h"

#include "mission/target_list.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/font_measure.h"
#include "render/frame_record.h"
#include "render/selection.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/views.h"
#include "ui/controls/drop_list.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/window_hooks.h"

#include <QAction>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <cmath>

namespace tarvo {

namespace {

// Lines of the design height: the search box and the list under it.
constexpr double DesignRows = 14;

// Code 93 on key down opens the list menu at the list's corner; code 1 on key up opens it at the
// mouse pointer.
constexpr int kPostedMenuKey = 1, kContextMenuKey = 93, kEnter = 13;

// Enter without modifiers is the window's own; the rest as in every panel.
const PanelKeyRule &SearchKeys() {
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const PanelKeyRule rule =
        WithRows({{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own}}, PanelKeys());
    return rule;
}

// The number is the value SearchType takes, and the order is that of the menu. "All objects" has
// to stay first, because BuildMenus takes the front item as mnAllObjects.
const std::vector<std::pair<const char *, int32_t>> &KindItems() {
    static const std::vector<std::pair<const char *, int32_t>> items{
        {"All objects", -1}, {"Airports", 10},  {"Airspaces", 9}, {"Asteroids", 4},
        {"Cities", 12},      {"Comets", 3},     {"Locations", 8}, {"Moons", 2},
        {"Planets", 1},      {"Satellites", 6}, {"Seaports", 11}, {"Stars", 5},
        {"Stations", 7}};
    return items;
}

// These captions double as the data: ItemLimitOf turns the chosen one into the limit, so a new
// text must be one it can read. The loading loop in BuildMenus counts to 11 and has to follow the
// length of this array.
const char *const kItemCaptions[] = {"1 item",     "5 items",     "10 items",  "20 items",
                                     "50 items",   "100 items",   "500 items", "1000 items",
                                     "5000 items", "10000 items", "All items"};

void Separator(Menu &menu) {
    menu.AddItem("-").Action()->setText(QString());
}

// The list of found rows: a click applies its row even when it was current already, and a
// drag carries the names of the chosen stations and locations.
class SearchList : public ListBox {
public:
    SearchList(QWidget *parent, SearchWindow &owner) : ListBox(parent, 2), owner_(owner) {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }
    std::function<void()> ClickSame;

protected:
    void mousePressEvent(QMouseEvent *e) override {
        // Noted before the base handler can move the current row. With row 3 current, a click on
        // row 3 leaves both values at 3 and the release raises ClickSame; a click on row 5 gives 3
        // against 5 and is left to the list's own Click.
        rowBefore_ = currentRow();
        ListBox::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        ListBox::mouseReleaseEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && at.isValid() && at.row() == currentRow() &&
            currentRow() == rowBefore_ && ClickSame)
            ClickSame();
    }
    void startDrag(Qt::DropActions) override {
        QMimeData *data = owner_.DragData();
        // With no station or location among the chosen rows, no drag starts at all.
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        // The base startDrag, which would remove the dragged rows after a move, is never called,
        // so the list keeps them. The drag object owns the data, and Qt disposes of the drag
        // itself.
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }

private:
    SearchWindow &owner_;
    int rowBefore_ = -1;
};

} // namespace

SearchWindow::SearchWindow(Form *owner) : PanelForm(owner) {
    SetCaption("Search");
    setObjectName("Search");
    SetKeyPreview(true);

    Item = new DropList(Client(), "Item");
    Item->setObjectName("Item");
    Item->SetCaption("");
    Item->SetToolTip("Type a word to search objects in the database");
    auto *list = new SearchList(Client(), *this);
    List = list;
    List->setObjectName("List");
    BuildMenus();

    Item->Init = [this] { ShowSearchMenu(); };
    // The search runs again on every edit of the box's text.
    Item->EditBox->Change = [this] { Exec(); };
    Item->Up = [this] { SelectItem(-1, true); };
    Item->Down = [this] { SelectItem(1, true); };
    List->Click = [this] {
        if (!busy_)
            SelectItem(0, true);
    };
    // This is a copy, so it must come after Click is set, and a handler put into List->Click later
    // does not reach it.
    list->ClickSame = List->Click;
    List->DblClick = [this] { ListDoubleClick(); };
    List->keys.KeyDown = [this](int &k, int &) {
        if (k == kContextMenuKey) {
            ShowListMenu(true);
            k = 0;
        }
    };
    List->keys.KeyUp = [this](int &k, int &) {
        if (k == kPostedMenuKey) {
            ShowListMenu(false);
            k = 0;
        }
    };

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = [](int &k, int &s) { MainKeyUp(k, s); };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) {
        // A close that merely hides the window ends here and leaves the hook in place for the next
        // showing.
        if (CloseHides(cancel, mode))
            return;
        // Clearing the flag keeps the destructor from taking the hook off a second time.
        if (hooked_) {
            HookSearch(List, false);
            hooked_ = false;
        }
    };
    FlatListBox(*List);
    if (!DebugMode) {
        HookSearch(List, true);
        hooked_ = true;
    }
    // The design size: the width its sizer keeps, and the box over a list of a dozen rows.
    const FontMeasures m = MeasuresOf(*this);
    // With a line height of 16 the client is 14 * 16 + 16 = 240 pixels high. The two roundings
    // differ at halves: nearbyint goes to the even number by default, lround away from zero.
    ResizeClient(*this, static_cast<int32_t>(std::nearbyint(18 * m.widthO)),
                 static_cast<int32_t>(std::lround(DesignRows * m.lineHeight + 16)), false);
}

// Covers a window destroyed without an unload. List still exists here, since child widgets go
// later, in the base destructors.
SearchWindow::~SearchWindow() {
    if (hooked_)
        HookSearch(List, false);
}

void SearchWindow::BuildMenus() {
    mnMenu = std::make_unique<Menu>("mnMenu", this);
    for (const auto &[caption, kind] : KindItems()) {
        const int32_t k = kind;
        MenuItem &item = mnMenu->AddItem(caption, [this, k] { SetSearchType(k); });
        kindItems_.emplace_back(kind, &item);
    }
    mnAllObjects = kindItems_.front().second;
    Separator(*mnMenu);
    Menu &limit = mnMenu->AddSubmenu("Item limit");
    // The handler reads the caption of the item picked, not its index, so the limits follow the
    // captions alone.
    mnItems = &limit.AddArray([this](int i) {
        SearchItems = ItemLimitOf((*mnItems)[i].Caption());
        Exec();
    });
    for (int i = 1; i <= 11; ++i)
        mnItems->Load(i, kItemCaptions[i - 1]);
    mnSortList = &mnMenu->AddItem("Sort list", [this] {
        SearchSort = SearchSort == 0 ? 1 : 0;
        Exec();
    });

    mnList = std::make_unique<Menu>("mnList", this);
    mnCopy = &mnList->AddItem("Copy", [this] { Copy(); });
    mnSelectAll = &mnList->AddItem("Select all", [this] { SelectAll(); });
}

void SearchWindow::Activate(const ActivateArgs &) {
    // What is typed next is a search: the box takes the focus, its old text selected.
    if (TogglePanel()) {
        activateWindow();
        SelectEditText(Item->EditBox, true, true);
    }
}

void SearchWindow::Form_Resize() {
    // The children keep their places while the program starts or while ArrangeSkipCount is not
    // zero; a later call has to lay them out.
    if (Starting || ArrangeSkipCount != 0)
        return;
    const int w = Client()->width() - 8;
    const int lineHeight =
        static_cast<int>(std::lround(CurrentFontMeasure().LineHeight(font()))) + 2;
    if (w > 0 && lineHeight > 0)
        Item->setGeometry(5, 5, w, lineHeight);
    // Read back from the box, whose height may differ from the one asked for. QRect's bottom is
    // top + height - 1, hence the + 1: a box at 5 with height 18 has bottom 22, the list starts at
    // 28, and a client of 240 leaves it 209.
    const int top = Item->geometry().bottom() + 1 + 5;
    const int h = Client()->height() - top - 3;
    if (w > 0 && h > 0)
        List->setGeometry(5, top, w, h);
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

// The list is filled anew, so the selection and the current row do not survive a search.
void SearchWindow::Exec() {
    search_.Exec(Item->Text());
    ShowRows(search_.Rows);
}

bool SearchWindow::AddItem(const std::string &name, int32_t kind, int32_t index) {
    // The new row joins what the list shows now, whatever search_ held before.
    search_.Rows = Rows();
    const bool full = search_.AddItem(name, kind, index);
    ShowRows(search_.Rows);
    return full;
}

// Element r is list row r; TargetNames and TargetNamesText depend on this when they are given the
// numbers from SelectedRows.
std::vector<SearchRow> SearchWindow::Rows() const {
    std::vector<SearchRow> rows;
    for (int r = 0; r < List->ListCount(); ++r)
        rows.push_back({List->List(r), List->ItemData(r)});
    return rows;
}

void SearchWindow::ShowRows(const std::vector<SearchRow> &rows) {
    // Clearing and filling can move the current row; without the flag, Click would then select
    // objects in the views for rows the user never chose.
    busy_ = true;
    List->Clear();
    for (const SearchRow &row : rows) {
        List->AddItem(row.Name);
        List->SetItemData(List->ListCount() - 1, row.Data);
    }
    List->viewport()->update();
    busy_ = false;
}

void SearchWindow::SelectItem(int32_t n, bool relative) {
    const int count = List->ListCount();
    if (count == 0)
        return;
    const int current = List->currentRow();
    // Step 0 applies the current row without touching the list, which is how a click arrives here
    // after the list has already moved.
    if (relative && n == 0) {
        if (current < 0)
            return;
        n = current;
    } else {
        if (relative)
            n += current;
        // With 5 rows and row 4 current, a step of 1 gives 5, clamped to 4; if that row is
        // selected, nothing happens. With no current row (-1), a step of 1 gives 0, the first row.
        n = std::clamp(n, 0, count - 1);
        if (n == current && List->Selected(n))
            return;
        busy_ = true;
        if (n != current) {
            if (current >= 0)
                List->SetSelected(current, false);
            // NoUpdate moves the current row without changing the selection. The old row was
            // deselected by hand above, so other selected rows stay selected.
            List->setCurrentRow(n, QItemSelectionModel::NoUpdate);
        }
        if (!List->Selected(n))
            List->SetSelected(n, true);
        List->update();
        busy_ = false;
    }
    // The item data hold the object's kind and its index in one number.
    const int32_t data = List->ItemData(n);
    SelectObject(ObjectDataKind(data), ObjectDataIndex(data), true, true, false);
}

void SearchWindow::Update() {
    search_.Rows = Rows();
    const int before = int(search_.Rows.size());
    search_.Update(FindObject);
    if (int(search_.Rows.size()) == before) {
        // Same rows: only the item data change, the selection stays as it is.
        for (int r = 0; r < before; ++r)
            List->SetItemData(r, search_.Rows[size_t(r)].Data);
        return;
    }
    ShowRows(search_.Rows);
}

void SearchWindow::ShowSearchMenu() {
    // The marks are set just before the menu opens, so they are right even if the settings changed
    // elsewhere.
    for (auto &[kind, item] : kindItems_)
        SetChecked(*item, SearchType == kind);
    SetChecked(*mnSortList, SearchSort != 0);
    for (int i : mnItems->Indices())
        (*mnItems)[i].SetChecked(ItemLimitOf((*mnItems)[i].Caption()) == SearchItems);
    PopupMenuAt(this, mnMenu.get(), Item, -1, -1, 0);
}

void SearchWindow::ShowListMenu(bool atList) {
    if (atList)
        PopupMenuAt(this, mnList.get(), List, 0, 0, 0);
    else
        PopupMenu(*mnList, QCursor::pos());
}

void SearchWindow::SetSearchType(int32_t kind) {
    SearchType = kind;
    Exec();
}

std::vector<int> SearchWindow::SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < List->ListCount(); ++r)
        if (List->Selected(r))
            rows.push_back(r);
    return rows;
}

std::vector<std::string> SearchWindow::DragNames() const {
    return TargetNames(Rows(), SelectedRows());
}

QMimeData *SearchWindow::DragData() const {
    const std::vector<std::string> names = DragNames();
    if (names.empty())
        return nullptr;
    std::string text;
    // The last name also gets its line break: two names give "A\nB\n".
    for (const std::string &n : names)
        text += n + "\n";
    auto *data = new QMimeData;
    data->setData(TargetNamesMimeType, QByteArray::fromStdString(text));
    data->setText(QString::fromStdString(text));
    return data;
}

void SearchWindow::Copy() {
    const std::vector<int> rows = SelectedRows();
    // With nothing selected the clipboard keeps its contents.
    if (rows.empty())
        return;
    ClipboardClear();
    ClipboardSetText(TargetNamesText(Rows(), rows));
}

void SearchWindow::SelectAll() {
    // Without the flag, Click could run SelectItem while the rows are being selected; the views
    // keep their object.
    busy_ = true;
    for (int r = List->ListCount() - 1; r >= 0; --r)
        List->SetSelected(r, true);
    busy_ = false;
}

void SearchWindow::ListDoubleClick() {
    // A view that already follows the object is not asked again.
    if (MainView.Follow != FollowObject)
        RequestFollow(MainView, FollowObject);
}

void SearchWindow::KeyDownHandler(int &keyCode, int &shift) {
    if (PanelKeyPass(SearchKeys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        PanelKeyDown(SearchKeys(), keyCode, shift);
        return;
    }
    if (keyCode != kEnter)
        return;
    // Zero marks the key as handled, so it goes no further.
    keyCode = 0;
    // Enter repeats the search while no row is selected. Otherwise it makes the main view follow
    // the object and then calls CopyTargets, if the program has bound it.
    if (SelectedRows().empty()) {
        Exec();
        return;
    }
    ListDoubleClick();
    if (CopyTargets)
        CopyTargets();
}

} // namespace tarvo
