// The Setup window: the launch of the mission as the texts of its fields (preset, site, date
// and time, heading and pitch programme, time step, parking delays, limits, speed, brake), each
// shown from MissionFields as it changes and stored there as typed. The arrow keys step the
// numbers in place, the date and time buttons follow a drag, the Locations menu and the preset
// menu fill the fields; what is typed takes effect at the next reset.
//
// The client snaps to 26 (wide, the overview column shown) or 9.5 (narrow) by 7 cells and every
// control keeps its design rectangle scaled to it. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "mission/target_list.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QEvent;
class QMimeData;
class QObject;
class QWidget;

namespace tarvo {

class Button;
class Edit;
class Label;
class ListBox;
class TextBox;
class Menu;
class MenuArray;
class MenuItem;

// What the window needs of others that it cannot reach itself, bound at start-up.
struct SetupWindowHookTable {
    // Refills the main window's Preset menu and shows it at the anchor (right edge, below).
    std::function<void(QWidget *anchor)> ShowPresetMenu;
    // The Map window's position text, and moving the map to a location (lat, lon radians);
    // the menu serves the Map window only when these are bound.
    std::function<std::string()> MapPosition;
    std::function<void(double lat, double lon)> MapLocation;
    // Shows a menu at a control's anchor; tests replace it (default: PopupMenuAt).
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
};
extern SetupWindowHookTable SetupWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const SetupWindowHookTable &t);

class SetupWindow : public PanelForm {
public:
    explicit SetupWindow(Form *owner);
    ~SetupWindow() override;

    // Hides a shown window, shows a hidden one; nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    void SetOverview(bool show);
    void ToggleOverview(bool toggle);
    void SetLocationMenu(bool useMap);
    // The location items' and the other items' clicks, as the menu runs them.
    void ChooseLocation(int k);
    void SetupFromSelected();

    // The field of that name ("Lat"), nullptr for none.
    Edit *Field(const std::string &name) const;
    // Shows MissionFields: one field, or every field ("").
    void ShowFields(const std::string &name = {});

    Button *SelPreset, *SelLocation, *SelDate, *SelTime;
    Button *ShowCalc, *ShowStages, *ShowOverview, *ShowTargets;
    // The mission overview text and the target list of the wide form (the list hidden).
    TextBox *Overview;
    ListBox *Targets;
    std::unique_ptr<Menu> mnLocations;
    MenuItem *mnAdd, *mnDel, *mnClearAll, *mnSelected, *mnSL0;
    MenuArray *mnLoc;

    bool UseMap() const { return useMap_; }

    // ---- The target list (kind 7 or 8 as item data) in the overview's place.
    // value -1 shows the list, 0 the overview, 1 toggles; with updatePanels the Search window
    // follows the list and the display of locations and radio stations is turned on for it.
    void SetTargets(int32_t value, bool updatePanels);
    // kind -1: looked up by name. The index of an equal row already there, else -1.
    int32_t AddItem(std::string &name, int32_t kind);
    // The selected object of the scene (a station or location) is added.
    void CopyItems();
    // Selects exactly row n (past the end: the last; below 0: the row added last); selectIt
    // selects its object in the scene too.
    void SelectItem(int32_t n, bool selectIt);
    void SetSelection(bool value);
    void DeleteTargets();
    void MoveTargets(bool up);
    void CopyTargets();
    void PasteTargets();
    // A drop's data: the object names of the private type, else plain text, one per line.
    // False (nothing done) for other data.
    bool DropTargets(const QMimeData &data);
    static bool TakesDrop(const QMimeData &data);

    Label *LblTargets;
    Button *MoveUp, *MoveDown, *DelTarget, *AddTarget;
    std::unique_ptr<Menu> mnList;
    MenuItem *mnAddItem, *mnDelItem, *mnST0, *mnMoveUp, *mnMoveDown, *mnST1, *mnCopy, *mnPaste,
        *mnSelectAll;

private:
    void BuildTargets();
    void ShowTargetRows();
    int32_t FindTarget(const std::string &name, int32_t kind) const;
    TargetSelection ReadSelection() const;
    void ShowSelection(const TargetSelection &sel);
    void TargetsClick();
    void TargetsDblClick();
    void TargetsKeyDown(int &key, int &shift);
    void TargetsKeyUp(int &key, int &shift);
    bool TargetsEvent(QEvent *e);
    void ListMenu(bool atPointer);

    void BuildFields();
    void BuildButtons();
    void BuildLists();
    void BuildLocationMenu();
    void ShowOverviewText();
    void OpenPresetMenu();
    void Closing(bool &cancel, int mode);

    std::map<std::string, Edit *> fields_;
    std::unique_ptr<class SetupFont> font_;
    int observer_ = 0; // its MissionFields observer
    int replaced_ = 0; // "replaced" notices seen (a preset loaded)
    bool resizing_ = false;
    bool useMap_ = false;
    bool showing_ = false;
    bool hooked_ = false;
    bool updatingTargets_ = false; // rows selected or moved by code: no Click
    int32_t newIndex_ = -1;        // the row added last
    int32_t displaySet_ = 0;       // the display bits the showing of the list turned on
    std::unique_ptr<QObject> targetsFilter_;
};

// The window start-up made, nullptr before and after.
SetupWindow *Setup();

} // namespace tarvo
