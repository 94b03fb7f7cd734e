// The Stages window: the vehicle of the mission as the texts of its rows (0 the total mass, 1 to
// 5 the stages, 6 the hover stage, 7 the payload with the launch-level fields), each shown from
// MissionFields as it changes and stored there as typed. The mass column keeps itself
// consistent, the picker fills a row from a propellant or an engine, "+" and "-" add and remove
// stage rows, and the parameter column shows the 24 further figures of the selected row.
//
// The client snaps to 26 (parameters shown) or 16.5 columns by R + 3 cells, R being 5 with the
// parameters and the number of stage rows shown otherwise. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tarvo {

class Button;
class Check;
class Edit;
class Label;
class Menu;
class MenuArray;
class MenuItem;
class Shape;
class StagesPanelModel;

// What the window needs of others, bound at start-up; tests replace Popup.
struct StagesWindowHookTable {
    // Shows a menu at a control's anchor (default: PopupMenuAt).
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
};
extern StagesWindowHookTable StagesWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const StagesWindowHookTable &t);

class StagesWindow : public PanelForm {
public:
    explicit StagesWindow(Form *owner);
    ~StagesWindow() override;

    // Hides a shown window, shows a hidden one; nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    void SetParameters(bool show, bool follow);
    void ToggleParameters(bool toggle, bool follow);
    // Rows naming an engine take its figures again; update redraws the propellant editor.
    void UpdateEngines(bool update);
    void UpdateEngine(int32_t pos, const std::string &name, bool update);
    int16_t PrevStage(int16_t index, int32_t down, int32_t up) const;
    int16_t NextStage(int16_t index, int32_t down, int32_t up) const;
    void ShowControl(QWidget &control, bool visible);
    // Selects row 1 to 7 (the selected row or another number: nothing); negative only renames
    // and redraws the stage-model window.
    void SelectStage(int32_t row);

    // The picker of row 1 to 6, the drag-curve and the model menus.
    void OpenPicker(int32_t row);
    void ChoosePropellant(int k);
    void ChooseEngine(int k);
    void OpenDragCurveMenu();
    void OpenModelMenu();
    void ChooseModel(int k);
    void SetEngineMenu(const std::vector<std::string> &names);
    void SetDragCurveMenu(const std::vector<std::string> &names);
    // Lays the rows out for MissionFields.StagesShown (after a preset or a built-in mission).
    void LayoutRows();

    // Row fields by name and row ("Mass", 3), the launch-level fields by name with row -1.
    Edit *Field(const std::string &name, int32_t row) const;
    class Check *StageBox(int32_t row) const;
    // Shows MissionFields: one field ("Mass", 3; "Parachute", -1), or every field ("").
    void ShowFields(const std::string &name = {}, int32_t row = -1);

    int32_t Num() const;
    int32_t Pos = 1;
    bool ParametersShown() const;
    int32_t SizedNum = -1; // Num when the client was last sized in cells

    Button *DelStage, *AddStage, *ShowEditor, *CalcStages, *ShowParameters;
    Button *SelDragCf, *SelModel;
    class Check *Jettison;
    Shape *Cursor;
    std::map<int32_t, Button *> SelFuel;
    std::unique_ptr<Menu> mnPropellant, mnDragCurves, mnModels;
    MenuArray *mnPr, *mnEn, *mnCd, *mnModel;
    MenuItem *mnSP1, *mnSM1, *mnRefreshModels;

private:
    void BuildRows();
    void BuildParameters();
    void BuildButtons();
    void BuildMenus();
    Edit *MakeField(const std::string &name, int32_t row, const std::string &caption, bool numeric);
    void StoreField(Edit &e, const std::string &name, int32_t row);
    void StepField(const std::string &name, int32_t row, bool up);
    void StageClicked(int32_t row);
    void Drag(int button, double x, double y);
    void Popup(Menu &menu, QWidget *control);
    void Closing(bool &cancel, int mode);
    void FieldsChanged(const std::string &name, int row);

    std::map<std::string, Edit *> fields_; // "Mass(3)", "Parachute"
    std::map<int32_t, class Check *> stages_;
    std::unique_ptr<StagesPanelModel> rows_;
    int observer_ = 0; // its MissionFields observer
    bool resizing_ = false;
    bool showing_ = false;
    bool hooked_ = false;
    bool pumping_ = false;
    bool dragging_ = false;
    double grabX_ = 0, grabY_ = 0;
};

// The window start-up made, nullptr before and after.
StagesWindow *Stages();

} // namespace tarvo
