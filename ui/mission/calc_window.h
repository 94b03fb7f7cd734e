// The Trajectory editor: the choice of calculation (balloon flight, low or medium Earth orbit,
// Moon mission), the fields the calculations read besides the Setup and Stages windows (mission
// time, orbit, balloon burst, ascent and descent) and the Calculate button, which starts the
// chosen calculation or, while a design runs, stops it. The fields are MissionFields entries
// ("Mission", "Orbit" …), shown as they change and stored as typed.
//
// The client snaps to 6 by 7 cells and every control keeps its design rectangle scaled to it. A
// user close hides the window.
#pragma once

#include "common/hook_entries.h"
#include "ui/main/windows.h"

#include <functional>
#include <map>
#include <string>

namespace tarvo {

class Button;
class DropList;
class Edit;

// The calculations of the other modes, bound by their own windows' binders; empty: nothing.
struct CalcWindowHookTable {
    std::function<void()> PredictBalloonFlight, CalcMeoTrajectory, CalcMoonTrajectory;
};
extern CalcWindowHookTable CalcWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const CalcWindowHookTable &t);

class CalcWindow : public PanelForm {
public:
    explicit CalcWindow(Form *owner);
    ~CalcWindow() override;

    // Hides a shown window, shows a hidden one; nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    // A negative value is 0; selects that Mode item; with show a hidden window is shown.
    void SetMode(int32_t value, bool show);
    // The button's click: nothing while the simulation runs; a stop while a design runs;
    // otherwise the calculation of the selected mode.
    void Calculate();
    // The Mission spin: a move of dy pixels with the buttons and shift state given.
    void SpinMission(int button, int shift, double dy);
    void KeyDownHandler(int &keyCode, int &shift);
    // Shows MissionFields: one field, or every field ("").
    void ShowFields(const std::string &name = {});

    DropList *Mode, *Mission;
    Edit *Orbit, *Burst, *Ascent, *Descent;
    Button *Calc;

private:
    void BuildControls();
    void StepField(const std::string &name, bool up);
    void Closing(bool &cancel, int mode);
    int observer_ = 0;
    bool resizing_ = false;
    bool showing_ = false;
};

// The window start-up made, nullptr before and after.
CalcWindow *CalcPanel();

} // namespace tarvo
