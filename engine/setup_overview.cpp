/*
 * Turns the simulation's global state into a plain-text report with tab-separated columns and CRLF
 * line ends. BuildSetupOverview picks the long or the short form, and both are put together from
 * the same line helpers. The vehicle totals come from the globals of the current stage, so they
 * describe the whole vehicle while CurrentStage is still the first stage, as BuildStages leaves
 * it. StageData holds running totals from the payload downwards, and ValuesOf turns them back into
 * figures for a single element. Lines that need number formatting are built inside Piece, so a
 * value that fails costs its own line and no more.
 */
#include "engine/setup_overview.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text.h"
#include "common/timespan_format.h"
#include "common/vector_math.h"
#include "engine/launch_setup.h"
#include "engine/stages.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <functional>

namespace tarvo {

namespace {

const char *const CRLF = "\r\n";
const char *const TAB = "\t";
// Stands in for a park delay or a limit that is switched off, so that both halves of a two-value
// line stay filled.
const char *const kNone = "  -  ";

// Whole dollars with "," between thousands.
std::string Cost(double x) {
    // The replacement touches every point in the text, so the pattern has to stay without
    // decimals: a decimal point would turn into a comma as well.
    return ReplaceAll(FormatNumber(x, "$#,0"), ".", ",");
}

// One piece of the text; a value that cannot be written leaves its piece out, not the rest.
std::string Piece(const std::function<std::string()> &build) {
    // The label and the line end belong to the built string, so they vanish together with the
    // value. Exceptions of a type other than Error pass on to the caller.
    try {
        return build();
    } catch (const Error &) {
        return "";
    }
}

// Turns an angle measured from the vertical into one above the horizon: 0 gives 90º and pi / 6
// gives 60º.
std::string Elevation(double fromVertical) {
    return FormatAngle(kHalfPi - fromVertical, "00.0º", false);
}

// The index picks a name by its place in the list, so the order of the names must follow the
// numbering of the mode.
std::string Model(int32_t index, const char *list, const char *fallback) {
    return GetField(index, list, "|", fallback);
}

// The values of one listed element j, with the element above it j - 1.
struct ElementValues {
    double ownMass, ownLength, ownDry, dryFraction, seaThrust, burn, impulse;
};

// Needs j of at least 1, because element 0 has nothing above it to subtract.
ElementValues ValuesOf(int32_t j) {
    const StageRecord &e = StageData[j], &above = StageData[j - 1];
    ElementValues v;
    // FullMass, EmptyMass and StackLength include everything above the element, so the neighbour's
    // totals are taken off. With 100 kg above, a full mass of 1100 kg and an empty mass of 300 kg,
    // the element itself weighs 1000 kg, of which 200 kg is dry: a dry fraction of 0.2.
    v.ownMass = e.FullMass - above.FullMass;
    v.ownLength = e.StackLength - above.StackLength;
    v.ownDry = e.EmptyMass - above.FullMass;
    v.dryFraction = v.ownMass != 0 ? v.ownDry / v.ownMass : 0;
    v.seaThrust = e.ThrustVacuum - e.ThrustDelta;
    // With a mass flow, 500 kg at 5 kg/s burns for 100 s. Without one, the time of the last thrust
    // curve point is taken, or 0 when there is no curve.
    if (e.MassFlow > 0)
        v.burn = e.PropellantMass / e.MassFlow;
    else
        v.burn = e.CurvePoints.empty() ? 0 : e.CurvePoints.back().Time;
    // Sea-level thrust held constant over the whole burn; the shape of the thrust curve does not
    // enter.
    v.impulse = v.seaThrust * v.burn;
    return v;
}

// The listed elements: from the first stage down to the hover stage when it is heavier than
// the payload, else down to the last stage.
std::vector<int32_t> ListedElements() {
    std::vector<int32_t> list;
    // StageData[1] is read next, so a list without a hover element has to end here.
    if (StageData.size() < 2)
        return list;
    // A hover stage that is switched off receives exactly the payload's FullMass in
    // CheckStageParams, so equal masses mean there is none to list. The real stages start at index
    // 2.
    const int32_t last = StageData[1].FullMass > StageData[0].FullMass ? 1 : 2;
    // With neither a real stage nor a hover stage, CurrentStage is 1 and last is 2, so the list
    // stays empty.
    for (int32_t j = CurrentStage; j >= last; --j)
        list.push_back(j);
    return list;
}

// Has no guard of its own; both callers hand it to Piece.
std::string TimeStepLine() {
    return std::string("Time step") + TAB + TAB + FormatPrefixed(TimeStep, "0") + "s" +
           (AdaptiveStep ? " (adaptive)" : "") + CRLF;
}

std::string LaunchLines() {
    std::string t;
    t += Piece([] {
        return std::string("Date") + TAB + TAB + FormatDateTimeLong(LaunchTime, true, true) + CRLF;
    });
    t += Piece([] {
        return std::string("Coordinates") + TAB +
               FormatLatitude(LaunchLatitude, "0.0000", Degrees) + "  " +
               FormatLongitude(LaunchLongitude, "0.0000", Degrees) + "  " +
               FormatLength(LaunchAltitude, "0.00", false) + CRLF;
    });
    t += Piece([] {
        return std::string("Heading - Speed") + TAB + FormatAngle(LaunchAzimuth, "0.0000º", false) +
               "  " + FormatSpeed(LaunchSpeed, "0.000") + CRLF;
    });
    t += Piece([] {
        return std::string("Curve") + TAB + TAB + Elevation(LaunchAngle) + ", " +
               Elevation(CurveStartAngle) + " to " + Elevation(CurveEndAngle) + CRLF;
    });
    t += Piece([] {
        return std::string("Altitude") + TAB + TAB +
               FormatLength(CurveStartAltitude, "0.000", false) + " to " +
               FormatLength(CurveEndAltitude, "0.000", false) + CRLF;
    });
    return t;
}

std::string DragLine() {
    return Piece([] {
        return std::string("Drag - Lift - Ratio") + TAB + FormatNumber(DragCoefficient, "0.000  ") +
               FormatNumber(StageLiftDragRatio, "0.0:1  ") +
               FormatNumber(VehicleSlenderness, "0.0:1") + CRLF;
    });
}

// Returns neither a line end nor a guarded text: the callers append CRLF and wrap the call in
// Piece.
std::string DimensionsText(double length, double diameter, double area) {
    return std::string("Dimensions") + TAB + FormatSize(length, "0.00", false) + " x " +
           FormatSize(diameter, "0.00", false) + "  " + FormatArea(area, "0.00");
}

// Mass stands for the whole fuelled vehicle here because SetCurrentStage, when it initialises the
// first stage, sets it to that stage's cumulative FullMass.
std::string VehicleMassText() {
    return std::string("Mass - Fuel - Cost") + TAB + FormatMass(Mass, "0.000") + "  " +
           FormatMass(VehiclePropellant, "0.000") + "  " + Cost(VehicleCost);
}

std::string EmissivityLine(const StageRecord &e) {
    return Piece([&] {
        return std::string("Emissivity - Temp") + TAB + FormatNumber(e.SurfaceEmissivity, "0.00") +
               "  " + FormatTemperature(e.MinTemperature, "0.0") + "  " +
               FormatTemperature(e.MaxTemperature, "0.0") + CRLF;
    });
}

// The sign of ControlLimit carries its kind: positive is a force, 0 is unlimited, and negative is
// a magnetic moment for the payload or a ratio for the other elements. A stage with -0.05 is shown
// as 5.0%.
std::string ControlLine(const StageRecord &e, bool payload) {
    return Piece([&] {
        std::string c;
        if (e.ControlLimit > 0)
            c = FormatForce(e.ControlLimit, "0.000");
        else if (e.ControlLimit < 0)
            c = payload ? FormatMagneticMoment(-e.ControlLimit, "0.0", 1)
                        : FormatNumber(-e.ControlLimit, "0.0%");
        else
            c = "Unlimited";
        // ReadCommonTexts stores the reciprocal of the entered value, so an entry of 4 is kept as
        // 0.25 and shown as 4.0 again. A stored 0 is shown as 0 instead of being divided by.
        const std::string i = FormatNumber(e.PidI != 0 ? 1 / e.PidI : 0, "0.0");
        return std::string("Control - PID") + TAB + c + "  " + FormatNumber(e.PidP, "0.0") + "  " +
               i + "  " + FormatNumber(e.PidD, "0.0") + CRLF + CRLF;
    });
}

std::string SetupBlock() {
    std::string t = std::string("Preset") + TAB + TAB + Launch.Preset + CRLF;
    t += Piece(TimeStepLine);
    t += LaunchLines();
    t += Piece([] {
        return std::string("Brake") + TAB + TAB +
               (BrakeValue > 0 ? FormatLength(BrakeValue, "0.000", false) : "Auto") + CRLF;
    });
    t += Piece([] {
        const std::string e = EarthParkDelay > 0 ? FormatDurationShort2(EarthParkDelay) : kNone;
        const std::string m = MoonParkDelay > 0 ? FormatDurationShort2(MoonParkDelay) : kNone;
        return std::string("Park Earth - Moon") + TAB + e + "  " + m + CRLF;
    });
    t += Piece([] {
        const std::string thrust =
            ThrustLimitAccel > 0 ? FormatGForce(ThrustLimitAccel, 0, "0.0") : kNone;
        // The sign selects the unit: positive is an acceleration in g, negative is an angle whose
        // size is shown, and 0 means no limit.
        const std::string lift = LiftLimitValue > 0   ? FormatGForce(LiftLimitValue, 0, "0.0")
                                 : LiftLimitValue < 0 ? FormatAngle(-LiftLimitValue, "00.0º", false)
                                                      : kNone;
        return std::string("Limit Thrust - Lift") + TAB + thrust + "  " + lift + CRLF;
    });
    t += std::string("Gravity model") + TAB +
         Model(GravityMode, "None|Earth|Earth & Moon|Earth, Moon & Sun|All planets", "None") + CRLF;
    t += std::string("Terrain model") + TAB +
         Model(TerrainMode, "Spherical|Ellipsoidal|Matrix", "Spherical") + CRLF;
    t += std::string("Atmosphere model") + TAB +
         Model(AtmosphereMode, "None|Low quality|Medium quality|High quality", "None") + CRLF +
         CRLF;
    return t;
}

std::string VehicleBlock() {
    std::string t = std::string("  Spacecraft:") + CRLF + CRLF;
    t += Piece([] { return VehicleMassText() + CRLF; });
    // StageLength is cumulative and ReferenceArea is the largest front area so far, so at the
    // first stage both cover the full stack; StageDiameter is that stage's own.
    t += Piece([] { return DimensionsText(StageLength, StageDiameter, ReferenceArea) + CRLF; });
    // The second line end is added outside Piece, so the blank line after the block remains even
    // when the drag line drops out.
    t += DragLine() + CRLF;
    return t;
}

// j is the place in StageData and n the number shown, and they run in opposite directions: with
// three stages, j = 4, 3, 2 become Stage 1, 2, 3. The hover stage comes last and shows no number.
std::string ElementBlock(int32_t j, int n) {
    const StageRecord &e = StageData[j];
    const ElementValues v = ValuesOf(j);
    std::string t =
        (j == 1 ? std::string("  Hover") : "  Stage " + std::to_string(n)) + ":" + CRLF + CRLF;
    t += Piece([&] {
        return std::string("Mass - Fuel - Cost") + TAB + FormatMass(v.ownMass, "0.000") + "  " +
               FormatMass(e.PropellantMass, "0.000") + "  " + Cost(e.Cost) + CRLF;
    });
    t += Piece([&] { return DimensionsText(v.ownLength, e.Diameter, e.FrontArea) + CRLF; });
    t += Piece([&] {
        return std::string("Thrust SL - Vac") + TAB + FormatForce(v.seaThrust, "0.000") + "  " +
               FormatForce(e.ThrustVacuum, "0.000") + CRLF;
    });
    t += Piece([&] {
        return std::string("Isp SL - Vac") + TAB + FormatNumber(e.SeaLevelIsp, "0.0") + "s  " +
               FormatNumber(e.VacuumIsp, "0.0") + "s" + CRLF;
    });
    t += Piece([&] {
        return std::string("Burn - Dry mass") + TAB + FormatNumber(v.burn, "0.0s") + "  " +
               FormatMass(v.ownDry, "0.000") + "  " + FormatNumber(v.dryFraction, "0.0%") + CRLF;
    });
    t += Piece([&] {
        int32_t classIndex = 0;
        const std::string impulseClass =
            v.impulse > 0 ? ImpulseClass(v.impulse, classIndex, "  Class ", "") : "";
        return std::string("Total impulse") + TAB + FormatForce(v.impulse, "0.000") + "·s" +
               impulseClass + CRLF;
    });
    t += EmissivityLine(e);
    t += ControlLine(e, false);
    return t;
}

std::string PayloadBlock() {
    // Nothing lies above the payload, so its stored totals are its own values. ValuesOf must not
    // be used here, as it would read index -1.
    const StageRecord &e = StageData[0];
    std::string t = std::string("  Payload:") + CRLF + CRLF;
    t += Piece(
        [&] { return std::string("Mass") + TAB + TAB + FormatMass(e.FullMass, "0.000") + CRLF; });
    t += Piece([&] { return DimensionsText(e.StackLength, e.Diameter, e.FrontArea) + CRLF; });
    t += EmissivityLine(e);
    t += ControlLine(e, true);
    return t;
}

std::string LongForm() {
    std::string t = SetupBlock() + VehicleBlock();
    int n = 0;
    for (int32_t j : ListedElements())
        t += ElementBlock(j, ++n);
    t += PayloadBlock();
    return t;
}

std::string ShortForm() {
    std::string t = Piece(TimeStepLine) + LaunchLines() + DragLine();
    t += Piece([] { return DimensionsText(StageLength, StageDiameter, ReferenceArea) + CRLF; });
    t += Piece([] { return VehicleMassText() + CRLF + CRLF; });
    t += std::string(TAB) + "Mass" + TAB + " T-SL" + TAB + "T-Vac" + TAB + "Burn   Cost" + CRLF;
    int n = 0;
    for (int32_t j : ListedElements()) {
        // Counted outside Piece, so a row that drops out leaves the numbers of the later stages
        // unchanged.
        ++n;
        t += Piece([&] {
            const StageRecord &e = StageData[j];
            const ElementValues v = ValuesOf(j);
            return (j == 1 ? std::string("Hover") : "Stage " + std::to_string(n)) + TAB +
                   FormatMass(v.ownMass, "000.0") + TAB + FormatForce(v.seaThrust, " 000.0") + TAB +
                   FormatForce(e.ThrustVacuum, "000.0") + TAB + FormatNumber(v.burn, "000s  ") +
                   FormatPrefixedLarge(e.Cost, "$0.0") + CRLF;
        });
    }
    t += Piece([] {
        return std::string("Payload") + TAB + FormatMass(StageData[0].FullMass, "000.0") + CRLF +
               CRLF;
    });
    return t;
}

} // namespace

std::string BuildSetupOverview() {
    // Both forms read StageData[0], so an empty list must not reach them.
    if (StageData.empty())
        return "";
    return LogExtended ? LongForm() : ShortForm();
}

} // namespace tarvo
