// The Burn editor: the fields of a solid rocket motor (preset name, 27 parameters, three
// buttons), its burn graph with a cursor, the grain's cross-section and longitudinal section,
// the summary panel and the engine report pane. The fields show BurnFields and write to it as
// typed; every recompute runs Burn.Update, which draws through the window's pictures.
//
// The client snaps to 32.5 (the pane shown) or 24.5 columns by 14 rows and every control keeps
// its design rectangle scaled to it. A user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "motors/burn_pictures.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace tarvo {

class Button;
class DropList;
class Edit;
class Image;
class Menu;
class MenuArray;
class MenuItem;
class PictureBox;
class TextBox;
class TextControl;
class BurnPictureCanvas;

// The editor's reach into others, bound at start-up; empty entries do nothing.
struct BurnEditorHookTable {
    // Shows a menu at a control's anchor or, with no control, at the pointer; tests replace it
    // (default: PopupMenuAt).
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;
    // The nozzle optimiser, the data copy, the materials menu and the pane's line tooltip.
    std::function<void()> AdjustParams, CopyData, ShowBurstMenu;
    std::function<std::string(double y)> ReportTip;
};
extern BurnEditorHookTable BurnEditorHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const BurnEditorHookTable &t);

class BurnEditor : public PanelForm {
public:
    explicit BurnEditor(Form *owner);
    ~BurnEditor() override;

    // Hides a shown window; shows a hidden one, lets pending events run and recomputes.
    // Nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    // With toggle the ShowLog state is inverted first; the width follows the pane.
    void ToggleLog(bool toggle);
    // A text not empty goes into the pane; the vertical scroll bar shows when its lines do not
    // fit.
    void UpdateLog(const std::string &text);
    void ShowPresetMenu();
    void ShowBurnMenu();
    // The Stress menu rebuilt from the materials (Burn.UpdateMaterials), and shown under the
    // Pressure field, built first when it has no item above 0 (Burn.ShowBurstMenu).
    void UpdateMaterials();
    void ShowBurstMenu();
    // "Copy data" to the clipboard, nothing without samples; "Save data …" through the dialog.
    void CopyData();
    void SaveData();
    // The description of the report line at height y (pixels of the pane's viewport).
    std::string ReportTip(double y) const;

    // The field or list of that name ("Length", "BurnExp"), nullptr for none.
    TextControl *Field(const std::string &name) const;
    Edit *EditField(const std::string &name) const;
    DropList *List(const std::string &name) const;
    // Shows BurnFields: one field, or every field (""); the geometry fields of the class.
    void ShowFields(const std::string &name = {});
    // The arrow keys in a field: steps its number; true (and recomputed) when the text changed.
    bool StepField(const std::string &name, bool up);
    // The graph keys (codes and shift as the key event gives them).
    void GraphKey(int keyCode, int shift);
    // The pointer over the window's background, and a right release there.
    void BackgroundMove(int shift, double x, double y);
    void BackgroundUp(int button, double y);

    // The picture set Burn.Update draws on.
    const BurnPictures &Pictures() const { return pictures_; }

    DropList *File, *Class, *Propellant, *Exposed, *BurnExp, *Burst;
    Button *CalcNozzle, *CalcCurve, *ShowLog;
    QWidget *Sep; // the separator line
    PictureBox *Pic, *PicH, *PicV, *PicD;
    Image *iWarning;
    TextBox *Txt;
    std::unique_ptr<Menu> mnMenu, mnOptions, mnStress;
    MenuItem *mnLoadPreset, *mnSavePreset, *mnDeletePreset, *mnCalcEngine, *mnCalcCurve,
        *mnGraphLow, *mnGraphMed, *mnGraphHigh, *mnSP1, *mnBurnGraph, *mnThroatGraph,
        *mnExitGraph, *mnBurnPreview, *mnCopyImage, *mnCopyData, *mnSaveData;
    MenuArray *mnPreset, *mnData, *mnBurst;

private:
    void BuildFields();
    void BuildButtons();
    void BuildPictures();
    void BuildMenus();
    void BindLists();
    void BindMouse();
    void Closing(bool &cancel, int mode);
    void Popup(Menu &menu, QWidget *control, int32_t right, int32_t below);
    void SummaryMove(int button, int shift, double y);
    void SummaryDown(int button, double y);
    void BindReportTip();

    std::map<std::string, Edit *> edits_;
    std::map<std::string, DropList *> lists_;
    std::unique_ptr<BurnPictureCanvas> pic_, picH_, picV_, picD_;
    std::unique_ptr<QObject> reportTip_;
    BurnPictures pictures_;
    bool resizing_ = false;
    bool showing_ = false;
};

// The window start-up made, nullptr before and after.
BurnEditor *Burn();

// The burn's window steps (BurnHooks): visible, the drawing and the failure display on the
// window's pictures, the report into the pane and the export; and the editor's own hooks
// (BurnEditorHooks) to the window's operations.
void BindBurnHooks();

// The names of the solid propellants of PropellantTable ("|Solid|" lines up to the first empty
// line), joined with "|".
std::string SolidPropellantList();

} // namespace tarvo
