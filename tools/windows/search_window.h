// The Search tool panel: a search box over the loaded catalogues and the list of what it found.
// Moving through the rows selects their objects in the views; the radio stations and locations
// among the chosen rows are copied to the clipboard or dragged to the Setup target list. A user
// close hides it.
#pragma once

#include "platform/toolkit/menu.h"
#include "tools/object_search.h"
#include "ui/main/windows.h"

#include <functional>
#include <memory>

class QMimeData;

namespace tarvo {

class DropList;
class ListBox;

class SearchWindow : public PanelForm {
public:
    explicit SearchWindow(Form *owner);
    ~SearchWindow() override;

    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    void Exec();
    bool AddItem(const std::string &name, int32_t kind, int32_t index);
    // n: the row, or with relative the step from the current one (0 applies the current row).
    void SelectItem(int32_t n, bool relative);
    // After a catalogue reload: the rows looked up again, the missing ones dropped.
    void Update();
    void ShowSearchMenu();
    void Copy();
    void SelectAll();
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // The names a drag carries: the selected radio stations and locations.
    std::vector<std::string> DragNames() const;
    // Those names, one a line, in the Setup target list's type and as plain text; nullptr when
    // there are none (the drag carries nothing).
    QMimeData *DragData() const;

    // Setup.CopyItems, which the program binds: Enter with rows selected.
    std::function<void()> CopyTargets;

    DropList *Item = nullptr;
    ListBox *List = nullptr;
    std::unique_ptr<Menu> mnMenu, mnList;
    MenuItem *mnAllObjects = nullptr, *mnSortList = nullptr, *mnCopy = nullptr,
             *mnSelectAll = nullptr;
    MenuArray *mnItems = nullptr;

private:
    void BuildMenus();
    void KeyDownHandler(int &keyCode, int &shift);
    void ListDoubleClick();
    void ShowListMenu(bool atList);
    void SetSearchType(int32_t kind);
    std::vector<SearchRow> Rows() const;
    void ShowRows(const std::vector<SearchRow> &rows);

    ObjectSearch search_;
    std::vector<std::pair<int32_t, MenuItem *>> kindItems_;
    bool busy_ = false;
    bool hooked_ = false;
};

} // namespace tarvo
