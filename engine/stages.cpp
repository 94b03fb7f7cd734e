/*
 * Builds the vehicle from the launch texts and loads the globals of the stage in use. StageData
 * runs from the payload at 0 over the hover element at 1 to the real stages, with the lowest,
 * which fires first, at the end. BuildStages makes two passes: CheckStageParams reads the rows
 * from the top down, because masses add up on the element above, and UpdateStageDerived then
 * settles sizes that depend on the whole stack. Between the passes a negative diameter, length or
 * mass flow marks a value still to be resolved. SetCurrentStage copies one record into the
 * globals.
 */
#include "engine/stages.h"

#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "engine/drag_curves.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/reset.h"
#include "engine/setup_hooks.h"
#include "propulsion/propellant_table.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

std::vector<StageRecord> StageData;
std::vector<ReleasedObject> ReleasedObjects;
int32_t ReleasedObjectCount = 0;
int32_t VehicleModelList = 0;

namespace {

// Standard gravity in m/s²; it links thrust, mass flow and specific impulse as thrust = flow * g0
// * Isp.
constexpr double kG0 = 9.80665;
constexpr double kEngineCostPerKg = 37.85;
constexpr double kMaxMultiplicity = 100;

// Running values of one build: CheckStageParams keeps the largest diameter and the length sum,
// the derived pass its own maximum area and diameter and the surface and length sums.
struct RunningValues {
    double maxDiameter = 0, maxArea = 0, surface = 0, length = 0;
};
// Shared by the two passes, so BuildStages has to clear it before each of them.
RunningValues Running;

// a / b, or 0 where that would not be a finite number.
double Ratio(double a, double b) {
    const double q = a / b;
    return std::isfinite(q) ? q : 0;
}

// The length check comes first because size() - n would wrap around for a text shorter than the
// tail.
bool EndsWith(const std::string &text, const char *tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// A burn rate: every speed the length parser reads, and the "/s" texts.
bool IsBurnRate(const std::string &text) {
    // Has to be asked before IsBurnTime: a rate such as "5 mm/s" also ends in "s" and would be
    // taken for a time.
    return HasSpeedUnit(text) || EndsWith(text, "/s") || EndsWith(text, "mph") ||
           EndsWith(text, "kph") || text.compare(0, 4, "Mach") == 0;
}

// Looks at the last letter alone, so trailing blanks must be trimmed before the call. An empty
// text is no time and falls through to the force parser.
bool IsBurnTime(const std::string &text) {
    if (text.empty())
        return false;
    const char last = text.back();
    return last == 's' || last == 'm' || last == 'h' || last == 'd';
}

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// Reads one value; a value failing its check becomes the fallback and the name + message is
// reported.
struct Checker {
    const std::string &name;
    void Reject(double &field, double fallback, const char *message) const {
        field = fallback;
        SetSetupError(name + message);
    }
    void AtLeastZero(double &field, double value, const char *message) const {
        // NaN fails this comparison as well and ends up as the fallback with a message.
        if (value >= 0)
            field = value;
        else
            Reject(field, 0, message);
    }
};

// One field holds three kinds of limit, told apart by sign: a force is positive, while a ratio for
// stages or a magnetic moment for the payload is stored negated. A ratio of 5% becomes -0.05. The
// wrong kind for the element is rejected to 0, which ControlLine shows as unlimited.
void ReadControlLimit(StageRecord &e, bool payload, const std::string &text, const Checker &c) {
    const char *message = " control thrust limit out of range";
    if (HasRatio(text)) {
        const double v = -Safe(ParseRatio, text);
        if (!payload && v <= 0)
            e.ControlLimit = v;
        else
            c.Reject(e.ControlLimit, 0, message);
    } else if (HasMagneticMomentUnit(text)) {
        const double v = -Safe(ParseTorque, text);
        if (payload && v <= 0)
            e.ControlLimit = v;
        else
            c.Reject(e.ControlLimit, 0, message);
    } else {
        c.AtLeastZero(e.ControlLimit, Safe(ParseForce, text, 1), message);
    }
}

void ReadCommonTexts(StageRecord &e, bool payload, const LaunchStageRow &row, const Checker &c) {
    SetDragTable(e, row.DragCf, c.name);
    // An empty text means the default of 1, whereas an unusable one is reported and becomes 0.
    if (row.LiftToDrag.empty())
        e.LiftDragRatio = 1;
    else
        c.AtLeastZero(e.LiftDragRatio, Safe(ParseRatio, row.LiftToDrag),
                      " lift to drag ratio out of range");
    ReadControlLimit(e, payload, row.Control, c);
    c.AtLeastZero(e.PidP, Safe(ParsePrefixed, row.ControlP), " parameter P out of range");
    const double integral = Safe(ParsePrefixed, row.ControlI);
    // The entry is turned into its reciprocal, so 4 becomes 0.25. Zero stays 0 without a division,
    // and a negative entry stays negative so that the check rejects it.
    c.AtLeastZero(e.PidI, integral > 0 ? 1 / integral : integral, " parameter I out of range");
    c.AtLeastZero(e.PidD, Safe(ParsePrefixed, row.ControlD), " parameter D out of range");
    c.AtLeastZero(e.MomentX, Safe(ParseMomentOfInertia, row.InertiaX),
                  " moment of inertia X out of range");
    c.AtLeastZero(e.MomentY, Safe(ParseMomentOfInertia, row.InertiaY),
                  " moment of inertia Y out of range");
    c.AtLeastZero(e.MomentZ, Safe(ParseMomentOfInertia, row.InertiaZ),
                  " moment of inertia Z out of range");
    e.MassCenterX = FiniteOr(Safe(ParseLength, row.CenterX), 0);
    e.MassCenterY = FiniteOr(Safe(ParseLength, row.CenterY), 0);
    e.MassCenterZ = FiniteOr(Safe(ParseLength, row.CenterZ), 0);
    c.AtLeastZero(e.BatteryCapacity, Safe(ParsePrefixed, row.Battery),
                  " battery charge out of range");
    c.AtLeastZero(e.MaxCurrent, Safe(ParsePrefixed, row.Imax), " maximum current out of range");
    c.AtLeastZero(e.MaxVoltage, Safe(ParsePrefixed, row.Vmax), " maximum voltage out of range");
    c.AtLeastZero(e.ElectricPower, Safe(ParsePrefixed, row.Power),
                  " electrical power out of range");
    c.AtLeastZero(e.MinTemperature, Safe(ParsePrefixed, row.Tmin),
                  " minimum temperature out of range");
    c.AtLeastZero(e.MaxTemperature, Safe(ParsePrefixed, row.Tmax),
                  " maximum temperature out of range");
    if (row.Emissivity.empty())
        e.SurfaceEmissivity = 0.25;
    else
        c.AtLeastZero(e.SurfaceEmissivity, Safe(LeadingNumber, row.Emissivity),
                      " emissivity out of range");

    // Mass is the reference for relative texts: the total while the payload and hover rows are
    // read, and what is left of it for the stages.
    const double mass = Safe(ParseMass, row.Mass, Mass, false);
    if (mass > 0) {
        e.FullMass = mass;
    } else {
        e.FullMass = 0.01;
        // Without a usable reference mass BuildStages reports the total itself, so a second
        // message for each row is left out.
        if (Mass > 0)
            SetSetupError(c.name + " mass out of range");
    }

    // A ratio is kept as a negative length until volume and diameter are known; a plain length has
    // to be positive.
    if (HasRatio(row.Length)) {
        const double f = -Safe(ParseRatio, row.Length);
        if (f < 0)
            e.StackLength = f;
        else
            c.Reject(e.StackLength, 5, " length out of range");
    } else {
        const double length = Safe(ParseLength, row.Length);
        if (length > 0)
            e.StackLength = length;
        else
            c.Reject(e.StackLength, 5, " length out of range");
    }

    // The text may be a ratio, an area or a diameter. A ratio is stored as a negative diameter
    // with no front area yet. An area of 1 m² gives a diameter of about 1.13 m, and a plain length
    // is taken as the diameter itself.
    bool areaOk;
    if (HasRatio(row.Area)) {
        e.Diameter = -Safe(ParseRatio, row.Area);
        areaOk = e.Diameter < 0;
    } else if (HasAreaUnit(row.Area)) {
        e.FrontArea = Safe(ParseArea, row.Area);
        areaOk = e.FrontArea > 0;
        if (areaOk)
            e.Diameter = std::sqrt(4 * e.FrontArea / kPi);
    } else {
        e.Diameter = Safe(ParseLength, row.Area);
        e.FrontArea = kPi * e.Diameter * e.Diameter / 4;
        areaOk = e.Diameter > 0;
    }
    if (!areaOk) {
        e.Diameter = 0.5;
        // The front area of the 0.5 m fallback diameter, since 0.5 squared is 0.25: about 0.196
        // m².
        e.FrontArea = kPi * 0.25 / 4;
        SetSetupError(c.name + " area out of range");
    }
}

// Case A: a propellant of the table.
void ResolvePropellant(StageRecord &e, const PropellantRecord &p, const std::string &thrustText) {
    // The volume the propellant takes up, including the table's volume factor.
    const double v = Ratio(e.PropellantMass, p.Density) * p.VolumeFactor;
    // The length is given and the diameter is not, so the cylinder is made just wide enough to
    // hold the propellant.
    if (e.StackLength > 0 && e.Diameter < 0) {
        e.Volume = v;
        e.Diameter = std::sqrt(Ratio(4 * v / kPi, e.StackLength));
    } else if (e.StackLength > 0 && e.Diameter > 0) {
        e.Volume = kPi * e.Diameter * e.Diameter / 4 * e.StackLength;
        // Given dimensions too small for the propellant keep their diameter and are lengthened.
        // For 2 m³ at 1 m diameter, an entered length of 2 m holds 1.57 m³ and becomes about 2.55
        // m.
        if (e.Volume < v) {
            e.Volume = v;
            e.StackLength = Ratio(4 * v / kPi, e.Diameter * e.Diameter);
        }
    } else if (e.StackLength < 0) {
        e.Volume = (1 + e.StackLength) * v;
        if (e.Diameter > 0)
            e.StackLength = Ratio(4 * e.Volume / kPi, e.Diameter * e.Diameter);
    }
    // Isp values entered in the row win; the table fills in those left at 0.
    if (!(e.SeaLevelIsp > 0))
        e.SeaLevelIsp = p.SeaLevelIsp;
    if (!(e.VacuumIsp > 0))
        e.VacuumIsp = p.VacuumIsp;
    e.Cost = p.Cost * e.PropellantMass;

    const std::string text = TrimRight(thrustText);
    if (IsBurnRate(text)) {
        // The negative sign marks a burn rate in place of a mass flow. The diameter may still be
        // unresolved here, so UpdateStageDerived completes the conversion.
        e.MassFlow = -FiniteOr(Safe(ParseLength, text),
                               0); // thrust follows from the diameter in the derived pass
        return;
    }
    double thrust;
    if (IsBurnTime(text)) {
        const double t = Safe(ParsePeriod, text);
        // A burn time fixes the flow: 100 kg in 50 s is 2 kg/s, which at an Isp of 250 s gives
        // about 4903 N at sea level.
        e.MassFlow = Ratio(e.PropellantMass, t);
        thrust = e.MassFlow * kG0 * e.SeaLevelIsp;
    } else {
        // A relative thrust refers to FullMass, which by now includes everything the stage has to
        // lift.
        thrust = FiniteOr(Safe(ParseForce, text, e.FullMass), 0);
        e.MassFlow = Ratio(thrust, kG0 * e.SeaLevelIsp);
    }
    // The flow is the same in vacuum, so thrust scales with Isp: 4903 N at 250 s becomes about
    // 5884 N at 300 s, a delta of 981 N.
    e.ThrustVacuum = e.SeaLevelIsp > 0 ? e.VacuumIsp * thrust / e.SeaLevelIsp : thrust;
    e.ThrustDelta = e.ThrustVacuum - thrust;
    EngineRecord curve;
    // If no curve is found the points stay empty, and SetCurrentStage then sets the curve index to
    // -1.
    if (GetThrustCurve(curve, p.CurveName, Ratio(e.PropellantMass, e.MassFlow), thrust)) {
        e.CurvePoints = std::move(curve.Points);
        e.CurvePointCount = curve.PointCount;
    }
}

// Case B: an engine of the engine list.
void ResolveEngine(StageRecord &e, const EngineRecord &engine) {
    e.Diameter = engine.Diameter;
    e.StackLength = engine.Length;
    e.Volume = kPi * e.Diameter * e.Diameter / 4 * e.StackLength;
    e.ThrustVacuum = engine.VacuumThrust;
    e.ThrustDelta = engine.VacuumThrust - engine.SeaLevelThrust;
    if (!(e.SeaLevelIsp > 0))
        e.SeaLevelIsp = engine.SeaLevelIsp;
    if (!(e.VacuumIsp > 0))
        e.VacuumIsp = engine.VacuumIsp;
    e.MassFlow = engine.MassFlow;
    e.CurvePoints = engine.Points;
    e.CurvePointCount = engine.PointCount;
    e.Cost = e.PropellantMass * kEngineCostPerKg;
}

// Case C: neither; a working substitute.
void SubstitutePropulsion(StageRecord &e, const std::string &name) {
    e.VacuumIsp = e.SeaLevelIsp = 250;
    e.Diameter = e.StackLength = -0.1;
    e.Volume = 0.007;
    e.ThrustVacuum = 2 * e.FullMass * kG0;
    e.ThrustDelta = 0;
    e.MassFlow = e.ThrustVacuum / kG0 / 250;
    SetSetupError(name + " propellant not defined");
}

// Needs the element above to be finished, because its FullMass is added to this stage.
void ReadPropulsionTexts(StageRecord &e, const LaunchStageRow &row, const Checker &c,
                         const StageRecord &above) {
    const double dry = Safe(ParseMass, row.Dry, e.FullMass, false);
    // The dry mass is checked against the stage's own mass, before the load above is added. A
    // missing or negative one becomes 10% of it, and one that leaves no propellant becomes 90%.
    if (!(dry > 0))
        c.Reject(e.EmptyMass, 0.1 * e.FullMass, " dry mass out of range");
    else if (!(dry < e.FullMass))
        c.Reject(e.EmptyMass, 0.9 * e.FullMass, " dry mass out of range");
    else
        e.EmptyMass = dry;
    // Both masses rise by the same load, so their difference below is still this stage's own
    // propellant.
    e.FullMass += above.FullMass;
    e.EmptyMass += above.FullMass;
    c.AtLeastZero(e.StartDelay, Safe(ParsePeriod, row.Delay), " delay out of range");
    c.AtLeastZero(e.SeaLevelIsp, Safe(LeadingNumber, row.IspS), " Isp at sea level out of range");
    c.AtLeastZero(e.VacuumIsp, Safe(LeadingNumber, row.IspV), " Isp in vacuum out of range");
    e.FuelName = row.Fuel;
    e.PropellantMass = e.FullMass - e.EmptyMass;
    // Summed in the first pass only; BuildStages therefore does not clear it together with volume
    // and cost before the second.
    VehiclePropellant += e.PropellantMass;

    PropellantRecord propellant;
    EngineRecord engine;
    // Propellants are looked up first, so a name found in both lists is treated as a propellant.
    if (GetPropellant(propellant, e.FuelName))
        ResolvePropellant(e, propellant, row.Thrust);
    else if (GetEngine(engine, e.FuelName))
        ResolveEngine(e, engine);
    else
        SubstitutePropulsion(e, c.name);
}

int RoundHalfEven(double x) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. The caller has to keep x within the range of int.
    return static_cast<int>(std::nearbyint(x));
}

} // namespace

// Splits a trailing count off a fuel text: "ABCx3" gives "ABC" and 3, and "ABCx2.7" gives 2.
// Anything other than digits and one point after the last "x" leaves the text whole with a count
// of 1. A count of 0 is passed on for the caller to reject.
void SplitFuelText(const std::string &text, std::string &name, double &multiplicity) {
    const std::string fuel = text; // name may be the text itself
    name = fuel;
    multiplicity = 1;
    const size_t x = fuel.rfind('x');
    if (x == std::string::npos || x + 1 >= fuel.size())
        return;
    bool digits = false, point = false;
    for (size_t i = x + 1; i < fuel.size(); ++i) {
        const char ch = fuel[i];
        if (ch >= '0' && ch <= '9')
            digits = true;
        else if (ch == '.' && !point)
            point = true;
        else
            return;
    }
    if (!digits)
        return;
    multiplicity = std::floor(Safe(LeadingNumber, fuel.substr(x + 1)));
    name = fuel.substr(0, x);
}

// Fills the element at CurrentStage and moves on by one, so the order of calls decides the order
// of StageData.
void CheckStageParams(const std::string &name, bool enabled, const LaunchStageRow &row) {
    const int32_t index = CurrentStage;
    if (static_cast<int32_t>(StageData.size()) <= index)
        StageData.resize(index + 1);
    // Taken after the resize, which could otherwise leave the reference dangling.
    StageRecord &e = StageData[index];
    // Clears the whole record, SourceRow included, which is why BuildStages sets SourceRow after
    // the call.
    e = StageRecord();
    const Checker check{name};
    if (index == 1 && !enabled) {
        // The hover element stands in for a stage that is not there: no propellant, no volume.
        e.FullMass = e.EmptyMass = StageData[0].FullMass;
        e.SurfaceEmissivity = 0.25;
        e.LiftDragRatio = 1;
        e.DragStep = 0.1;
        ++CurrentStage;
        return;
    }
    const bool payload = index == 0;
    ReadCommonTexts(e, payload, row, check);
    if (payload) {
        // The payload has no propellant volume to derive a size from, so a relative length or
        // diameter becomes 0.15 m.
        if (!(e.StackLength > 0))
            e.StackLength = 0.15;
        if (!(e.Diameter > 0))
            e.Diameter = 0.15;
        e.Volume = kPi * e.Diameter * e.Diameter / 4 * e.StackLength;
    } else {
        ReadPropulsionTexts(e, row, check, StageData[index - 1]);
        if (!(e.Volume > 0))
            e.Volume = 0.1;
        Running.maxDiameter = std::max(Running.maxDiameter, e.Diameter);
    }
    // Relative lengths are still negative here and must not reduce the sum.
    if (e.StackLength > 0)
        Running.length += e.StackLength;
    VehicleVolume += e.Volume;
    VehicleCost += e.Cost;
    ++CurrentStage;
}

// Has to be called in StageData order, as surface, length and largest area are running totals from
// the payload down.
void UpdateStageDerived(StageRecord &e, double referenceLength) {
    if (!(e.Diameter > 0))
        e.Diameter = std::cbrt(-e.Diameter) * referenceLength;
    if (e.Diameter > 0)
        e.FrontArea = kPi * e.Diameter * e.Diameter / 4;
    if (e.StackLength < 0)
        e.StackLength = Ratio(e.Volume, e.FrontArea);
    // The side wall plus both end faces of this element, added to the surface of all those above.
    Running.surface += e.StackLength * e.Diameter * kPi + 2 * e.FrontArea;
    e.SurfaceArea = Running.surface;
    // From here on FrontArea is the largest area down to this element: a stage of 1 m² below a
    // payload of 2 m² gets 2 m².
    if (Running.maxArea < e.FrontArea)
        Running.maxArea = e.FrontArea;
    else
        e.FrontArea = Running.maxArea;
    Running.maxDiameter = std::max(Running.maxDiameter, e.Diameter);
    Running.length += e.StackLength;
    // Turns the element's own length into the length of the stack above and including it; ValuesOf
    // subtracts to undo this.
    e.StackLength = Running.length;
    VehicleVolume += e.Volume;
    VehicleCost += e.Cost;
    if (e.MassFlow < 0) {
        const double rate = -e.MassFlow;
        // The grain burns through half the diameter, so the burn lasts Diameter / (2 * rate). At
        // 0.5 m and 0.01 m/s that is 25 s, and 100 kg of propellant then flow at 4 kg/s.
        e.MassFlow = Ratio(2 * e.PropellantMass * rate, e.Diameter);
        const double thrust = e.MassFlow * kG0 * e.SeaLevelIsp;
        e.ThrustVacuum = e.SeaLevelIsp > 0 ? thrust * e.VacuumIsp / e.SeaLevelIsp : thrust;
        e.ThrustDelta = e.ThrustVacuum - thrust;
        PropellantRecord p;
        EngineRecord curve;
        if (GetPropellant(p, e.FuelName) &&
            GetThrustCurve(curve, p.CurveName, Ratio(e.PropellantMass, e.MassFlow), thrust)) {
            e.CurvePoints = std::move(curve.Points);
            e.CurvePointCount = curve.PointCount;
        }
    }
}

void BuildStages() {
    std::vector<LaunchStageRow> &rows = Launch.StageRows;
    // Grown before any reference into the rows is taken, since a later resize would invalidate it.
    if (rows.size() < PayloadRow + 1)
        rows.resize(PayloadRow + 1);
    const LaunchStageRow &payloadRow = rows[PayloadRow];

    // The total mass may be given relative to the payload. If the payload is itself a ratio, it
    // depends on the total, so 1 is used and the circle is broken.
    double reference = 1;
    if (!HasRatio(payloadRow.Mass)) {
        reference = Safe(ParseMass, payloadRow.Mass, 1, false);
        if (!(reference > 0))
            reference = 1;
    }
    Mass = Safe(ParseMass, Launch.Mass, reference, false);
    if (!(Mass > 0)) {
        Mass = 0;
        SetSetupError("Total mass out of range");
    }

    VehicleVolume = VehicleCost = VehiclePropellant = 0;
    Running = RunningValues();
    Emissivity = 0;
    CurrentStage = 0;
    StageData.assign(2, StageRecord());

    // Payload and hover rows are read while Mass is still the full total.
    CheckStageParams("Payload", true, payloadRow);
    StageData[0].SourceRow = PayloadRow;
    CheckStageParams("Hover", rows[HoverRow].Stage != 0, rows[HoverRow]);
    StageData[1].SourceRow = HoverRow;
    // StageData[1] already includes the payload, so this removes both at once. Relative stage
    // masses below are shares of the remainder, which is how CalcStages writes them.
    Mass = std::max(0.0, Mass - StageData[1].FullMass);

    // Stage 5 rides on top and stage 1 ends up last in the list.
    for (int i = 5; i >= 1; --i) {
        const std::string name = "Stage " + std::to_string(i);
        // A copy, so that splitting the count off the fuel text leaves the launch setup as
        // entered.
        LaunchStageRow row = rows[i];
        double multiplicity;
        SplitFuelText(row.Fuel, row.Fuel, multiplicity);
        // A count beyond any real stack would only exhaust memory.
        if (!(multiplicity >= 1 && multiplicity <= kMaxMultiplicity)) {
            multiplicity = 1;
            SetSetupError(name + " multistage out of range");
        }
        if (row.Stage == 0)
            continue;
        // A count of 3 stacks three identical stages, each with the row's full mass, and all of
        // them point back to the same row.
        for (int k = 0; k < multiplicity; ++k) {
            CheckStageParams(name, true, row);
            StageData[CurrentStage - 1].SourceRow = i;
        }
    }
    // More than two elements means there is at least one real stage, for which no mass is left.
    if (!(Mass > 0) && CurrentStage > 2) {
        Mass = 0;
        SetSetupError("Total mass too low");
    }

    // The length of a cylinder as wide as the widest stage that holds the total volume. If no
    // stage has a known diameter, the cylinder is as wide as it is long, and the length equals d.
    const double v4 = 4 * VehicleVolume / kPi;
    const double d = Running.maxDiameter > 0 ? Running.maxDiameter : std::cbrt(v4);
    const double referenceLength = Ratio(v4, d * d);

    // The second pass adds volume and cost again, so both sums start over.
    VehicleVolume = VehicleCost = 0;
    Running = RunningValues();
    for (StageRecord &e : StageData)
        UpdateStageDerived(e, referenceLength);
    VehicleSlenderness = Running.maxDiameter > 0 ? Running.length / Running.maxDiameter : 1;

    const int32_t count = static_cast<int32_t>(StageData.size());
    AbortJettison = Launch.Jettison != 0;
    const double number = Safe(LeadingNumber, Launch.Abort);
    // A number beyond any stage count (or beyond the range of a double) is out of range.
    int n = std::fabs(number) < 1e9 ? RoundHalfEven(number) : (number < 0 ? -count : count);
    // A negative number is short for aborting at that stage with jettison: -2 means stage 2.
    if (n < 0) {
        n = -n;
        AbortJettison = true;
    }
    if (n == 0) {
        // No abort stage was asked for, so the number is set to count. The real stages are
        // numbered 1 to count - 2 and do not reach it.
        AbortStageNumber = count;
    } else if (n > count - 2) {
        AbortStageNumber = count;
        SetSetupError("Stage abort number out of range");
    } else {
        AbortStageNumber = n;
    }

    // Flight starts with the lowest stage. The call at the end replaces the working value in Mass
    // with the full mass of the vehicle.
    CurrentStage = FirstStageIndex = count - 1;
    StageNumber = 1;
    Thrust = 0;
    Throttle = 1;
    SetCurrentStage(false, true);
}

// With advance it moves one element up the stack. With initialise it also gives the stage full
// mass and throttle; GotoSnapshot leaves that out to keep the restored values.
void SetCurrentStage(bool advance, bool initialise) {
    if (StageData.empty())
        return;
    if (advance) {
        --CurrentStage;
        ++StageNumber;
    }
    CurrentStage = std::clamp<int32_t>(CurrentStage, 0, static_cast<int32_t>(StageData.size()) - 1);
    const StageRecord &e = StageData[CurrentStage];
    if (initialise) {
        Throttle = 1;
        // A curve needs at least two points; with fewer the index is -1.
        ThrustCurveIndex = e.CurvePointCount < 2 ? -1 : 0;
        Mass = e.FullMass;
    }
    StageCurvePointCount = e.CurvePointCount;
    StageCurvePoints.assign(e.CurvePoints.begin(), e.CurvePoints.end());
    StageMassFlow = e.MassFlow;
    StageSeaLevelIsp = e.SeaLevelIsp;
    StageVacuumIsp = e.VacuumIsp;
    StageThrustVacuum = e.ThrustVacuum;
    StageThrustDelta = e.ThrustDelta;
    StageFullMass = e.FullMass;
    StageEmptyMass = e.EmptyMass;
    SurfaceArea = e.SurfaceArea;
    ReferenceArea = e.FrontArea;
    StageDiameter = e.Diameter;
    StageLength = e.StackLength;
    DragCurve.assign(e.DragTable.begin(), e.DragTable.end());
    DragCurveMachStep = e.DragStep;
    DragCurvePoints = e.DragCount;
    StageLiftDragRatio = e.LiftDragRatio;
    StageControlLimit = e.ControlLimit;
    StagePidP = e.PidP;
    StagePidI = e.PidI;
    StagePidD = e.PidD;
    StageMomentX = e.MomentX;
    StageMomentY = e.MomentY;
    StageMomentZ = e.MomentZ;
    ElectricalPower = e.ElectricPower;
    Emissivity = e.SurfaceEmissivity;
    // The delay belongs to the stage that comes next. Index 2 is the last real stage, so nothing
    // is waited for before the hover element or the payload.
    NextStageDelay = CurrentStage > 2 ? StageData[CurrentStage - 1].StartDelay : 0;
    GetStageModel();
}

int32_t GetStageModel() {
    // A hook that is not set counts as 0, so the function also works without one.
    auto list = [](const std::function<int32_t()> &hook) { return hook ? hook() : 0; };
    if (CurrentStage == 0)
        VehicleModelList = list(SetupHooks.SatelliteModelList);
    else if (CurrentStage == 1)
        VehicleModelList = list(SetupHooks.HoverModelList);
    else
        VehicleModelList = list(SetupHooks.StageModelLists) + std::min<int32_t>(StageNumber, 5);
    return VehicleModelList;
}

// Slot 0 belongs to the reset, so released objects occupy 1 to ReleasedObjectCount and the list is
// one longer than the count.
void AddReleasedObject(bool reset) {
    if (reset) {
        ReleasedObjectCount = 0;
        ReleasedObjects.assign(1, ReleasedObject());
    } else {
        ++ReleasedObjectCount;
        ReleasedObjects.resize(ReleasedObjectCount + 1);
    }
    ReleasedObject &o = ReleasedObjects[ReleasedObjectCount];
    // Body positions are relative to the vehicle, so the negated Earth position is the vehicle's
    // place as seen from Earth. The object starts there with the vehicle's velocity relative to
    // Earth.
    o.X = -Earth.X;
    o.Y = -Earth.Y;
    o.Z = -Earth.Z;
    o.VelocityX = ShipVelocityX - Earth.VX;
    o.VelocityY = ShipVelocityY - Earth.VY;
    o.VelocityZ = ShipVelocityZ - Earth.VZ;
}

void ClearStatistics() {
    SatelliteExposure = AsteroidExposure = 0;
    MaxSpeedEarth = MinSpeedEarth = 0;
    MaxAltitudeEarth = MinAltitudeEarth = 0;
    MaxAltitudeMoon = MinAltitudeMoon = 0;
    MaxAcceleration = MaxControlForce = 0;
    DeltaVTotal = DeltaVAtHover = GravityLoss = DragLoss = LiftGain = 0;
    TotalImpulse = 0;
}

// Finds the r for which payload * (1 + r + ... + r^n) reaches total, so that each stage is r times
// as heavy as the one above. A payload of 10, a total of 70 and two stages give r = 2, as 10 + 20
// + 40 = 70. The result approaches the root from below.
double StageMassRatio(double total, double payload, int n) {
    const auto series = [&](double r) {
        double sum = 0, power = 1;
        for (int j = 0; j <= n; ++j) {
            sum += power * payload;
            power *= r;
        }
        return sum;
    };
    // The first step is the largest power of ten below the root, so a ratio of ten or more is
    // reached too; below ten the steps are 1, 0.1 … as they always were.
    int decades = 0;
    // With n = 0 the sum does not grow with r, so the cap on decades is what ends this loop.
    while (decades < 300 && series(std::pow(10.0, decades + 1)) < total)
        ++decades;
    double r = 0, step = std::pow(10.0, decades);
    // Each pass walks up to ten steps until the total is reached, goes back one and divides the
    // step by ten. The extra passes for larger starting steps make the last step 1e-14 in all
    // cases.
    for (int pass = 0; pass < 15 + decades; ++pass) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (series(r) >= total)
                break;
            r += step;
        }
        r -= step;
        step /= 10;
    }
    return r;
}

// Writes mass shares for the ticked stages into the form so that each stage outweighs the one
// above by the same factor. Nothing is changed when payload and hover stage already use up the
// total.
void CalcStages() {
    SetupLoading = true;
    LaunchFields &f = MissionFields;
    const double total = Safe(ParseMass, f.RowText("Mass", 0), 1, false);
    double part = Safe(ParseMass, f.RowText("Mass", PayloadRow), total, false);
    if (f.StageChecked(HoverRow))
        part += Safe(ParseMass, f.RowText("Mass", HoverRow), total, false);
    if (total > part) {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += f.StageChecked(i) ? 1 : 0;
        const double r = StageMassRatio(total, part, n);
        const double share = total - part;
        double remaining = 1;
        for (int i = 5; i >= 1; --i) {
            if (!f.StageChecked(i))
                continue;
            // Going from the top down, part becomes the mass of each stage in turn. With a total
            // of 70, a part of 10 and two stages, these are 20 and 40 out of a share of 60.
            part *= r;
            --n;
            // The lowest stage takes what is left, so the rounded texts still add up to 100%:
            // after 33.3% it gets 66.7%.
            const std::string text = FormatNumber(n > 0 ? part / share : remaining, "0.0%");
            f.SetRowText("Mass", i, text);
            // The rounded text is read back, not the exact value, so that the remainder matches
            // what the form shows.
            remaining -= Safe(ParseRatio, text);
        }
    }
    SetupLoading = false;
}

} // namespace tarvo
