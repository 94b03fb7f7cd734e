// The Propellant editor: the propellant table one propellant at a time in six component rows
// beside the chemistry library's species, the chamber and exit conditions, the calculated
// performance and the thrust-curve preview. The rows, the calculation and the table rows are
// the headless logic of motors/ over the window's controls (EditorControls); the
// window forwards its controls' events there.
//
// The client snaps to 22 by 13 cells. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "motors/editor_fields.h"
#include "platform/toolkit/keys.h"
#include "motors/thrust_preview.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace tarvo {

class Button;
class Check;
class DropList;
class Edit;
class ListBox;
class Menu;
class MenuArray;
class MenuItem;
class PanelCanvas;
class PictureBox;
class Shape;
class TextBox;

// What the window needs of others, bound at start-up; tests replace them.
struct EditorWindowHookTable {
    // Shows a menu at a control's anchor (default: PopupMenuAt); control nullptr: at the mouse.
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
    // The Burn editor's toggle, the mixing-ratio graph and the optimal-mix search.
    std::function<void()> ShowBurn, DrawMixGraph, CalcOptimalMix;
};
extern EditorWindowHookTable EditorWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const EditorWindowHookTable &t);

// The propellant list: an edit box over an always open list. The keys of both parts go to keys
// (after the window's key preview).
class FuelBox : public QWidget {
public:
    explicit FuelBox(QWidget *parent);
    TextBox *Edit;
    ListBox *List;
    KeyHandlers keys;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
};

// Draws a preview with the mean line dotted and grey, the curve solid in the fore colour; a
// preview not drawn leaves the canvas cleared. setStyle: 2 dotted, 0 solid.
void DrawPreview(PanelCanvas &canvas, const ThrustPreview &preview,
                 const std::function<void(int style)> &setStyle);

class EditorWindow : public PanelForm {
public:
    explicit EditorWindow(Form *owner);
    ~EditorWindow() override;

    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    void Search(int32_t n);
    void DrawCursor();
    // Redraws the preview for a propellant, engine or curve name ("": the Curve text).
    void Update(const std::string &name);
    // As the Calc button, when the window is shown.
    void UpdateCalc();
    void SelectFuel(const std::string &name);
    // n < 0 keeps the level; the level is kept within 0..3.
    void SetDefinition(int32_t n);
    void ShowEditorMenu();

    // The loaders' hooks.
    void SetCurveList(const std::vector<std::string> &names);
    void PropellantSelected(const std::string &name);
    void FillSpecies();

    // "Add", "Delete", "Move up", "Move down".
    void AddPropellant();
    void DeletePropellant();
    void MovePropellant(bool up);
    void CalcClicked();

    PropellantEditorModel &Fields() { return *fields_; }
    // The picture the preview and the mixing-ratio graph draw on.
    PanelCanvas &Canvas() { return *canvas_; }
    Edit *Field(const std::string &name) const;
    class Check *Box(const std::string &name) const;

    // The current component row 1..6.
    int32_t &Pos() { return fields_->Pos; }
    bool InResize = false;

    ListBox *List;
    FuelBox *Fuel;
    DropList *Curve, *Definition, *Class;
    Button *ShowBurn, *DelProp, *AddProp, *CalcProp, *CalcGraph, *CalcMix;
    PictureBox *Pic;
    Shape *Cursor;
    std::unique_ptr<Menu> mnList, mnOptions;
    MenuItem *mnAdd, *mnDelete, *mnSL1, *mnMoveUp, *mnMoveDown;
    MenuArray *mnDefinition, *mnData, *mnRangeH, *mnStepH, *mnRangeV, *mnStepV;
    MenuItem *mnSO1, *mnShowHidden;

private:
    void BuildRows();
    void BuildValues();
    void BuildButtons();
    void BuildMenus();
    void KeyDownHandler(int &keyCode, int &shift);
    void FuelKeyDown(int &keyCode, int &shift);
    void FuelKeyUp(int &keyCode, int &shift);
    void FillFuel();
    void Popup(Menu &menu, QWidget *control, int32_t right, int32_t below);
    void Closing(bool &cancel, int mode);

    std::map<std::string, Edit *> edits_;
    std::map<std::string, class Check *> boxes_;
    std::unique_ptr<PropellantEditorModel> fields_;
    std::unique_ptr<PanelCanvas> canvas_;
    bool hooked_ = false;
    bool fillingFuel_ = false;
    bool optionCaptions_ = false;
};

// The window start-up made, nullptr before and after.
EditorWindow *Editor();

} // namespace tarvo
