// The Preset editor: the whole mission on one sheet of plain text boxes, labels and glyph
// boxes. Update copies the Setup and Stages texts of MissionFields into the sheet, Apply copies
// them back (mission/preset_sheet.h); Load and Save go through the preset files. The sheet and
// the fields are independent between the two. The client snaps to 45 by 21 cells and every
// control keeps its design rectangle scaled to it. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "mission/preset_sheet.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace tarvo {

class Label;
class Menu;
class MenuArray;
class MenuItem;
class TextBox;

// What the editor takes from the Stages window and the menus, bound at start-up.
struct PresetWindowHookTable {
    // The captions of the Stages window's drag-curve items and engine items, in order.
    std::function<std::vector<std::string>()> DragCurves, Engines;
    // Shows a menu at a control's anchor; tests replace it (default: PopupMenuAt).
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
};
extern PresetWindowHookTable PresetWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const PresetWindowHookTable &t);

class PresetWindow : public PanelForm {
public:
    explicit PresetWindow(Form *owner);
    ~PresetWindow() override;

    // Shows a hidden window (filled from the mission the first time), hides a shown one.
    void Activate(const ActivateArgs &args) override;
    void Update();
    void Apply();
    void Form_Resize();

    // The Load, Save and Apply label buttons' clicks.
    void LoadClicked();
    void SaveClicked();

    // The menus at row 1 to 7 (the current row becomes it).
    void OpenDragMenu(int32_t row);
    void OpenPropellantMenu(int32_t row);
    void OpenModelMenu(int32_t row);

    // The sheet's texts as the controls hold them, and writing them into the controls.
    PresetSheet Sheet() const;
    void ShowSheet(const PresetSheet &sheet);
    // A text box ("StgMass(3)", "PresetName") or glyph box ("StgAbort(2)") by name.
    TextBox *Box(const std::string &name) const;
    Label *Glyph(const std::string &name) const;
    Label *LabelButton(const std::string &name) const;
    std::string TipOf(const QWidget *w) const;

    int32_t Row = 1; // the current row
    std::unique_ptr<Menu> mnDrag, mnPropellant, mnModels;
    MenuArray *mnDragCf, *mnFuel, *mnEngine, *mnModel;
    MenuItem *mnSP0;

private:
    void BuildLeft();
    void BuildUpper();
    void BuildLower();
    void BuildMenus();
    TextBox *MakeBox(const std::string &name, bool multiLine, bool right, const std::string &tip);
    Label *MakeLabel(const std::string &name, const std::string &caption, bool bold = false,
                     int alignment = 0);
    Label *MakeGlyph(const std::string &name, const std::string &caption,
                     const std::string &tip);
    Label *MakeButton(const std::string &name, const std::string &caption,
                      const std::string &tip, std::function<void()> click);
    void Popup(Menu &menu, QWidget *glyph);
    void Choose(const char *box, const std::string &caption);
    void Closing(bool &cancel, int mode);

    std::map<std::string, TextBox *> boxes_;
    std::map<std::string, Label *> glyphs_, buttons_;
    std::map<const QWidget *, std::string> tips_;
    std::unique_ptr<QObject> tipFilter_;
    bool resizing_ = false;
    bool filled_ = false; // an Update has filled the sheet
};

// The window start-up made, nullptr before and after.
PresetWindow *PresetEditor();

} // namespace tarvo
