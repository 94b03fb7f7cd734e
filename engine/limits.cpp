/*
 * Turns the limit and control texts of Launch into the numbers the simulation uses.
 * ReadLaunchLimits handles the limits of the whole vehicle; ReadLimits refreshes the texts first,
 * then also updates the stage records and the copies kept for the current element. Several results
 * use their sign to tell two kinds of entry apart, so code that reads them must test the sign
 * before using the size. Texts that cannot be read as a finite number fall back instead of
 * stopping the work.
 */
#include "engine/limits.h"

#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "common/vector_math.h"
#include "engine/frontend.h"
#include "engine/launch_parse.h"
#include "engine/launch_setup.h"
#include "engine/reset.h"
#include "engine/stages.h"
#include "state/simulation.h"

#include <cctype>

namespace tarvo {

namespace {

constexpr double kWeek = 604800;

// value when check accepts it, else 0 with the message (when reporting).
double Checked(double value, bool accepted, bool report, const char *message) {
    // NaN fails the comparisons the callers make, so an unreadable number arrives here as not
    // accepted and becomes 0.
    if (accepted)
        return value;
    if (report)
        SetSetupError(message);
    return 0;
}

// tolower is undefined for negative char values, hence the cast; the '\0' of an empty text matches
// no suffix.
char LastLower(const std::string &text) {
    return text.empty() ? '\0'
                        : static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
}

// An angle-of-attack limit is written in degrees; both degree signs count.
bool IsAngleText(const std::string &text) {
    return Contains(text, "º") || Contains(text, "°");
}

// A ratio is squared and stored negative, so 0.5 gives -0.25; an area is stored positive. A plain
// length is taken as a diameter: 10 metres give about 78.5 square metres.
double ReadParachute(const std::string &text, bool report) {
    const char *message = "Parachute size out of range";
    if (HasRatio(text)) {
        const double v = -SignedSquare(Safe(ParseRatio, text));
        return Checked(v, v <= 0, report, message);
    }
    const double v =
        HasAreaUnit(text) ? Safe(ParseArea, text) : SignedSquare(Safe(ParseLength, text)) * kPi / 4;
    return Checked(v, v >= 0, report, message);
}

// The row a stage element was built from; older builds without a record use the pairing that
// holds for consecutive rows without multiplicity.
int RowOfElement(int32_t i) {
    // With seven elements top is 6, so element 2 pairs with row 5 and element 6 with row 1.
    const int32_t top = static_cast<int32_t>(StageData.size()) - 1;
    if (StageData[i].SourceRow >= 1 && StageData[i].SourceRow <= PayloadRow)
        return StageData[i].SourceRow;
    return i == 0 ? PayloadRow : i == 1 ? HoverRow : top - i + 1;
}

void ReadElementControls(int32_t i, const LaunchStageRow &row) {
    StageRecord &e = StageData[i];
    // A negative limit marks the other kind of entry: a torque for element 0, a ratio for the
    // rest. A positive one is a force.
    if (i == 0)
        e.ControlLimit = HasMagneticMomentUnit(row.Control) ? -Safe(ParseTorque, row.Control)
                                                            : Safe(ParseForce, row.Control, 1);
    else
        e.ControlLimit = HasRatio(row.Control) ? -Safe(ParseRatio, row.Control)
                                               : Safe(ParseForce, row.Control, 1);
    e.ControlLimit = FiniteOr(e.ControlLimit, 0);
    e.PidP = FiniteOr(Safe(ParsePrefixed, row.ControlP), 0);
    // The text holds the reciprocal of the gain, so 4 gives 0.25. Zero, negative and NaN readings
    // give 0, which also avoids dividing by zero.
    const double integral = Safe(ParsePrefixed, row.ControlI);
    e.PidI = integral > 0 ? 1 / integral : 0;
    const double derivative = Safe(ParsePrefixed, row.ControlD);
    e.PidD = derivative > 0 ? derivative : 0;
    e.StartDelay = FiniteOr(Safe(ParsePeriod, row.Delay), 0);
    e.ElectricPower = FiniteOr(Safe(ParsePrefixed, row.Power), 0);
    // An empty text means 0.25, whereas a number out of range gives 0.
    e.SurfaceEmissivity =
        row.Emissivity.empty() ? 0.25 : FiniteOr(Safe(LeadingNumber, row.Emissivity), 0);
}

} // namespace

void ReadLaunchLimits(bool report) {
    double v = Safe(ParsePeriod, Launch.EarthPark);
    EarthParkDelay = Checked(v, v >= 0, report, "Earth parking delay out of range");

    v = FiniteOr(Safe(ParsePeriod, Launch.MoonPark), 0);
    const char suffix = LastLower(Launch.MoonPark);
    // The last letter, in either case, picks the coding: a period of 3600 becomes -3600 with "r",
    // -608400 with "o" and stays 3600 otherwise.
    MoonParkDelay = suffix == 'r' ? -v : suffix == 'o' ? -v - kWeek : v;

    v = Safe(ParseKgf, Launch.ThrustLimit);
    ThrustLimitAccel = Checked(v, v >= 0, report, "Engine thrust limit out of range");

    const char *lift = "Lift force limit out of range";
    // An angle is stored as zero or less and a force as zero or more, so each branch checks the
    // opposite sign.
    if (IsAngleText(Launch.LiftLimit)) {
        v = -Safe(ParseAngle, Launch.LiftLimit, false);
        LiftLimitValue = Checked(v, v <= 0, report, lift);
    } else {
        v = Safe(ParseKgf, Launch.LiftLimit);
        LiftLimitValue = Checked(v, v >= 0, report, lift);
    }

    v = Safe(ParseLength, Launch.Brake);
    BrakeValue = Checked(v, v >= 0, report, "Braking distance out of range");

    ParachuteArea = ReadParachute(Launch.Parachute, report);
}

void ReadLimits() {
    // Must come first: it brings the edited texts into Launch and makes sure that rows 1 to 7
    // exist for the loop.
    StoreSetupLimits();
    ReadLaunchLimits(false);
    for (int32_t i = 0; i < static_cast<int32_t>(StageData.size()); ++i) {
        ReadElementControls(i, Launch.StageRows[RowOfElement(i)]);
        if (i != CurrentStage)
            continue;
        const StageRecord &e = StageData[i];
        StageControlLimit = e.ControlLimit;
        StagePidP = e.PidP;
        StagePidI = e.PidI;
        StagePidD = e.PidD;
        ElectricalPower = e.ElectricPower;
        Emissivity = e.SurfaceEmissivity;
        // The next element has the lower index and was read earlier in this loop, so its new delay
        // is already there. Current element 4 takes the delay of element 3; below 3 the delay is
        // 0.
        NextStageDelay = i >= 3 ? StageData[i - 1].StartDelay : 0;
    }
    if (RunState == 0)
        CallFrontend(EngineFrontend.RedrawViews, -2);
}

} // namespace tarvo
