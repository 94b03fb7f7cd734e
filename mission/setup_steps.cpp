/*
 * Steps, drags and sets the Setup fields of MissionFields and resets the simulation to match.
 * StepSetupField finds the name in StepRows and hands a MissionField to the stepping helpers,
 * while dates and times go through SetLaunchTime. Other resets pass through ResetAtStart, called
 * either directly or from the StepFieldReset hook that InstallStepResets binds.
 */
#include "mission/setup_steps.h"

#include "common/calendar.h"
#include "common/field_stepping.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "state/simulation.h"

#include <array>

namespace tarvo {

namespace {

double Now() { return NowJ2000(false); }

using Flags = std::array<int16_t, 9>;
// The nine values follow the order of ResetSimulation's parameters. The three sets differ only in
// the first two and the eighth.
constexpr Flags FieldFlags{-1, -1, -1, -1, -1, -1, -1, -1, 0};
constexpr Flags AngleFlags{0, 0, -1, -1, -1, -1, -1, 0, 0};
constexpr Flags StageFlags{-1, -1, -1, -1, -1, -1, -1, 0, 0};

void ResetAtStart(const Flags &f) {
    if (SimTime == 0)
        ResetSimulation(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

enum class Stepping { Range, Length, Heading, Pitch, Date, Time };
struct StepRow {
    const char *name;
    Stepping how;
    // Read for Range rows only; the others leave it 0.
    double max = 0;
};
constexpr StepRow StepRows[] = {
    {"Lat", Stepping::Range, 90},         {"Lon", Stepping::Range, 180},
    {"Alt", Stepping::Length},            {"StartAlt", Stepping::Length},
    {"EndAlt", Stepping::Length},         {"EarthPark", Stepping::Length},
    {"MoonPark", Stepping::Length},       {"Speed", Stepping::Length},
    {"Brake", Stepping::Length},          {"Heading", Stepping::Heading},
    {"Angle", Stepping::Pitch},           {"StartAngle", Stepping::Pitch},
    {"EndAngle", Stepping::Pitch},        {"Date", Stepping::Date},
    {"Time", Stepping::Time},
};

} // namespace

double (*LaunchClock)() = Now;

std::string MissionField::Text() const {
    return row_ < 0 ? MissionFields.Text(name_) : MissionFields.RowText(name_, row_);
}

void MissionField::SetText(const std::string &text) {
    if (row_ < 0)
        MissionFields.SetText(name_, text);
    else
        MissionFields.SetRowText(name_, row_, text);
}

bool StepSetupField(const std::string &name, bool up) {
    if (SetupLoading)
        return false;
    for (const StepRow &row : StepRows) {
        if (name != row.name)
            continue;
        MissionField field(name);
        // Needed for the Date and Time rows: StepLaunchDate returns nothing, so a change shows
        // only in the text.
        const std::string before = field.Text();
        bool changed = false;
        switch (row.how) {
        case Stepping::Range:
            changed = up ? IncEditValueRange(field, 1, row.max, 0, PercentShare)
                         : DecEditValueRange(field, 1, row.max, 0, PercentShare);
            break;
        case Stepping::Length:
            changed = up ? IncEditValue(field, 1, PercentShare) : DecEditValue(field, 1, PercentShare);
            break;
        case Stepping::Heading:
            // This return, like the pitch one, bypasses the ResetAtStart call below; the reset
            // with AngleFlags belongs to the StepFieldReset hook.
            return up ? IncAngle360(field, 1, true) : DecAngle360(field, 1, true);
        case Stepping::Pitch:
            return up ? IncAngle90(field, 1, true) : DecAngle90(field, 1, true);
        case Stepping::Date:
        case Stepping::Time:
            StepLaunchDate(row.how == Stepping::Time, up);
            return field.Text() != before;
        }
        if (changed)
            ResetAtStart(FieldFlags);
        return changed;
    }
    return false;
}

void StepLaunchDate(bool isTime, bool up) {
    if (SetupLoading)
        return;
    // Bit 1 is Shift and bit 2 Ctrl. Shift is tested first, so both together count as Shift. The
    // steps are in seconds: Down with Ctrl on the date gives -2592000, 30 days back.
    const int32_t keys = ModifierKeys();
    double delta;
    if (keys & 1)
        delta = isTime ? 3600 : 365 * 86400.0;
    else if (keys & 2)
        delta = isTime ? 1 : 30 * 86400.0;
    else
        delta = isTime ? 60 : 86400;
    SetLaunchTime(up ? delta : -delta, true, true, false);
}

void DragLaunchDate(bool isTime, int buttons, double dy, bool syncTimerOn) {
    // The test is for exactly 1, so a second button held with the left one stops the drag. A
    // purely sideways move returns here too and causes no reset.
    if (buttons != 1 || syncTimerOn || dy == 0)
        return;
    // Three pixels up on the time, dy = -3, make the launch 180 s later.
    SetLaunchTime(-dy * (isTime ? 60 : 86400), true, true, false);
}

// The second argument is false because the clock gives an absolute time; steps and drags pass true
// with a difference.
void LaunchNow() { SetLaunchTime(LaunchClock(), false, true, false); }

// The lambda tests SimTime at each call, not at binding, so installing it once is enough.
void InstallStepResets() {
    StepFieldReset = [](StepReset which) {
        ResetAtStart(which == StepReset::Angles ? AngleFlags : StageFlags);
    };
}

} // namespace tarvo
