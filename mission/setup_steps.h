// What the Setup window's fields do on the Up and Down arrow keys and on a drag of the date and
// time buttons, on MissionFields: the numbers step in place (common/field_stepping.h) and the
// simulation is reset at once, but only while its time is 0. While SetupLoading is set nothing
// happens.
#pragma once

#include "common/value_helpers.h"

#include <string>

namespace tarvo {

// A field of MissionFields as a text control: a Setup field (row -1) or a Stages row's.
class MissionField : public TextControl {
public:
    explicit MissionField(std::string name, int row = -1) : name_(std::move(name)), row_(row) {}
    std::string Text() const override;
    void SetText(const std::string &text) override;

private:
    std::string name_;
    int row_;
};

// Up (up true) or Down in the Setup field name. Lat and Lon step their magnitude (0 to 90, 0 to
// 180), the lengths from 0, Heading wraps round ±360º, the pitch angles stop at ±90º; Date and
// Time step by the Date and Time key table; the other fields do not step. True when the text
// changed.
bool StepSetupField(const std::string &name, bool up);

// Date and Time: Up adds, Down subtracts, with Shift 365 days or an hour, else with Ctrl 30 days
// or a second, else a day or a minute. Relative SetLaunchTime with reset.
void StepLaunchDate(bool isTime, bool up);
// A move of dy pixels (down positive) with the left button alone held on SelDate (isTime false)
// or SelTime: a day or a minute later per pixel up. Nothing while the sync timer runs.
void DragLaunchDate(bool isTime, int buttons, double dy, bool syncTimerOn);
// A double click on either button: the launch becomes the present UTC time.
void LaunchNow();
// The present UTC time for LaunchNow (NowJ2000(false)); tests put a clock here.
extern double (*LaunchClock)();

// Binds StepFieldReset: the pitch angle's and the stage value's resets, at time 0 only.
void InstallStepResets();

} // namespace tarvo
