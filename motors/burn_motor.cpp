/*
 * Reads the text fields of the burn form and derives from them the motor that a run works with.
 * ReadMotor clears the shared BurnMotor record and lets a chain of steps fill it: gas and
 * propellant, burn rate, sizes, derived masses and volumes, throat, exit. The steps build on
 * values of earlier ones, and the first failed check ends the chain with its message in
 * BurnWindow.ErrorText. An arithmetic fault is thrown instead and ends the reading too. MotorGrain
 * hands the grain's part of the record to the volume and area calculations.
 */
#include "motors/burn_motor.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/unit_constants.h"
#include "motors/burn_rate.h"
#include "startup/burn_presets.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

BurnMotorRecord BurnMotor;
BurnWindowFlags BurnWindow;

namespace {

constexpr double kQuarterPi = units::kPi / 4;
// Stands for no burst limit when the Burst field is empty. It is finite, so adding the external
// pressure to it does not give infinity.
constexpr double kUnlimited = 1e308;

const char *const kClassTexts[] = {"Core Burner", "End Burner", "Star Burner"};

// How an entered size is to be understood. ResolveSizes turns Ratio and Volume into Length for
// chamber, length and diameter; a mass has become a Volume by then.
enum class SizeKind { Length, Ratio, Volume };

struct Size {
    double value = 0;
    SizeKind kind = SizeKind::Length;
    bool IsLength() const { return kind == SizeKind::Length; }
};

// The five sizes that may be given relative to one another, as entered.
struct Sizes {
    Size chamber, length, diameter, coreLength, coreDiameter;
};

std::string Text(const char *field) {
    return BurnFields.Text(field);
}

double Square(double x) {
    return x * x;
}

// An arithmetic fault ends the run as the original's runtime error did.
double Checked(double x) {
    if (!std::isfinite(x))
        throw OverflowError();
    return x;
}

int32_t WholeNumber(const std::string &text) {
    const double x = std::floor(LeadingNumber(text));
    // Written as a negated range test so that NaN throws as well; the cast of a value outside 32
    // bits would be undefined. Fractions go down: 3.9 counts as 3.
    if (!(x >= -2147483648.0 && x <= 2147483647.0))
        throw OverflowError();
    return static_cast<int32_t>(x);
}

// Chamber, Length and Diameter: a ratio, a volume, a propellant mass (as its volume) or a length.
Size ReadSize(const std::string &text, double density) {
    if (HasRatio(text))
        return {ParseRatio(text), SizeKind::Ratio};
    if (HasVolumeUnit(text))
        return {ParseVolume(text), SizeKind::Volume};
    // 2 kg at 1600 kg/m³ takes 0.00125 m³. ReadGas has already refused a density of 0 or less.
    if (HasMassUnit(text))
        return {Checked(ParseMass(text, 1, false) / density), SizeKind::Volume};
    return {ParseLength(text), SizeKind::Length};
}

Size ReadRelative(const std::string &text) {
    if (HasRatio(text))
        return {ParseRatio(text), SizeKind::Ratio};
    return {ParseLength(text), SizeKind::Length};
}

// A ratio of the reference, or the length itself.
double Resolved(const Size &s, double reference) {
    return s.kind == SizeKind::Ratio ? s.value * reference : s.value;
}

// The propellant length that holds the volume v in a grain of diameter d.
double LengthFromVolume(const Sizes &s, int32_t n, double v, double d) {
    const double disc = kQuarterPi * Square(d);
    const bool ratioLength = !s.coreLength.IsLength();
    const double coreD =
        s.coreDiameter.IsLength() ? s.coreDiameter.value : s.coreDiameter.value * d;
    const double core = kQuarterPi * Square(coreD);
    // A core length given as a ratio r counts per segment, so the cores add up to r times the
    // unknown length L: v = L * (disc - r * core). With disc 0.002, core 0.0005, r 1 and v 0.0009,
    // L is 0.6 m. Fixed core lengths instead remove a known volume, which is added back to v
    // below.
    if (ratioLength)
        return v / (disc - s.coreLength.value * core);
    return (v + n * s.coreLength.value * core) / disc;
}

// The diameter that holds the volume v in a grain of length l.
double DiameterFromVolume(const Sizes &s, int32_t n, double v, double l) {
    const double r = s.coreLength.value, c = s.coreDiameter.value;
    const double coreLength = s.coreLength.IsLength() ? n * r : r * l; // over the whole grain
    // With a fixed core diameter the core volume is known and added to v; what remains is solving
    // v + core = π/4 * l * d² for d.
    if (s.coreDiameter.IsLength())
        return std::sqrt((v + coreLength * kQuarterPi * Square(c)) / (kQuarterPi * l));
    // Here the core grows with d, so d² is factored out of both terms. A core as long as the grain
    // and half as wide leaves three quarters of the cylinder: v = 0.75 * π/4 * l * d².
    return std::sqrt(v / (kQuarterPi * l - coreLength * kQuarterPi * Square(c)));
}

// Works out the chamber length, the propellant length and the chamber diameter that were given
// relative to each other or as volumes. False when they cannot be determined.
bool ResolveSizes(Sizes &s, int32_t n) {
    Size &chamber = s.chamber, &length = s.length, &diameter = s.diameter;
    const bool coreLengths = s.coreLength.IsLength() && s.coreDiameter.IsLength();
    // The chamber is settled first, because a length ratio is taken from it below. A chamber ratio
    // is itself taken from the propellant length, so two ratios would refer to each other and are
    // refused.
    if (chamber.kind == SizeKind::Ratio) {
        if (length.kind == SizeKind::Ratio)
            return false;
        if (length.kind == SizeKind::Volume) {
            if (!diameter.IsLength() || !coreLengths)
                return false;
            length = {Checked(LengthFromVolume(s, n, length.value, diameter.value)),
                      SizeKind::Length};
        }
        // A propellant length of 0.5 m and a chamber ratio of 1.2 give a chamber of 0.6 m.
        chamber = {Checked(chamber.value * length.value), SizeKind::Length};
    } else if (chamber.kind == SizeKind::Volume) {
        if (diameter.kind == SizeKind::Ratio) {
            if (!length.IsLength())
                return false;
            diameter = {Checked(diameter.value * length.value), SizeKind::Length};
        } else if (diameter.kind == SizeKind::Volume) {
            if (!length.IsLength() || !coreLengths)
                return false;
            diameter = {Checked(DiameterFromVolume(s, n, diameter.value, length.value)),
                        SizeKind::Length};
        }
        chamber = {Checked(chamber.value / (kQuarterPi * Square(diameter.value))),
                   SizeKind::Length};
    }
    if (length.kind == SizeKind::Ratio) {
        length = {Checked(length.value * chamber.value), SizeKind::Length};
    } else if (length.kind == SizeKind::Volume) {
        if (!diameter.IsLength())
            return false;
        length = {Checked(LengthFromVolume(s, n, length.value, diameter.value)), SizeKind::Length};
    }
    // The diameter ratio refers to the propellant length: 0.1 of 0.5 m is 0.05 m.
    if (length.IsLength() && diameter.kind == SizeKind::Ratio)
        diameter = {Checked(diameter.value * length.value), SizeKind::Length};
    else if (length.IsLength() && diameter.kind == SizeKind::Volume)
        diameter = {Checked(DiameterFromVolume(s, n, diameter.value, length.value)),
                    SizeKind::Length};
    return chamber.IsLength() && length.IsLength() && diameter.IsLength();
}

// Each step reads its fields into m and returns the message of its first failed check, or
// nullptr.
const char *ReadGas(BurnMotorRecord &m) {
    m.GrainClass = static_cast<int16_t>(std::max(0, BurnFields.SelectedClass()));
    m.ClassText = kClassTexts[std::min<int>(m.GrainClass, 2)];
    m.Efficiency = ParseRatio(Text("Efficiency"));
    if (m.Efficiency <= 0)
        return "Nozzle efficiency out of range";
    m.ExternalPressure = ParsePressure(Text("Pressure"));
    if (m.ExternalPressure < 0)
        return "External pressure out of range";
    if (m.ExternalPressure < 1e-15)
        m.ExternalPressure = 1e-15;
    const std::string burst = Text("Burst");
    m.BurstPressure = burst.empty() ? kUnlimited : ParsePressure(burst);
    if (!burst.empty() && m.BurstPressure < 0)
        return "Maximum pressure out of range";
    // The end pressure is entered as an excess over the outside pressure and stored as an absolute
    // one: 100000 Pa entered at 101325 Pa outside becomes 201325 Pa. An entry of 0 fails the next
    // check.
    m.BurnoutPressure = Checked(ParsePressure(Text("EndPressure")) + m.ExternalPressure);
    if (m.BurnoutPressure <= m.ExternalPressure)
        return "End of thrust pressure out of range";
    m.Kmix = LeadingNumber(Text("Kmix"));
    if (m.Kmix <= 0)
        return "Kmix parameter out of range";
    const std::string k2ph = Text("K2ph");
    m.K2ph = k2ph.empty() ? m.Kmix : LeadingNumber(k2ph);
    if (!k2ph.empty() && m.K2ph <= 0)
        return "K2ph parameter out of range";
    // The propellant calculation writes pounds per mole when English units are shown.
    const std::string mol = Text("Mol");
    // Stored in grams per mole: 0.09 lb/mol times 453.6 is about 40.8.
    m.MolarMass = LeadingNumber(mol) * (Contains(mol, "lb/mol") ? 1000 * units::kPound : 1);
    if (m.MolarMass <= 0)
        return "Molar mass out of range";
    m.ChamberTemperature = ParseTemperature(Text("Temp"));
    if (m.ChamberTemperature <= 0)
        return "Chamber temperature out of range";
    m.PropellantDensity = ParseDensity(Text("Density"));
    if (m.PropellantDensity <= 0)
        return "Propellant density out of range";
    return nullptr;
}

const char *ReadBurnRate(BurnMotorRecord &m) {
    const std::string rate = Text("BurnRate");
    m.BurnRate = ParseLength(rate);
    m.BurnExponent = LeadingNumber(Text("BurnExp"));
    // A positive length with an exponent of at least 0 is the burn law itself, and the row count
    // is cleared so that a curve loaded earlier no longer counts. Otherwise the same text goes to
    // BurnLoadCurve, with fixed values put in the record first.
    if (m.BurnRate > 0 && m.BurnExponent >= 0) {
        BurnRateRows = 0;
        return nullptr;
    }
    m.BurnRate = 0.001;
    m.BurnExponent = 0;
    return BurnLoadCurve(rate) ? nullptr : "Burn rate out of range";
}

const char *ReadSizes(BurnMotorRecord &m, Sizes &s) {
    const bool end = m.GrainClass == 1, star = m.GrainClass == 2;
    // An end burner is a single piece, so the NSeg, core and fin fields are not read for it.
    m.SegmentCount = end ? 1 : WholeNumber(Text("NSeg"));
    if (m.SegmentCount < 1)
        return "Number of segments out of range";
    s.chamber = ReadSize(Text("Chamber"), m.PropellantDensity);
    s.length = ReadSize(Text("Length"), m.PropellantDensity);
    s.diameter = ReadSize(Text("Diameter"), m.PropellantDensity);
    if (!end) {
        s.coreLength = ReadRelative(Text("CoreLength"));
        s.coreDiameter = ReadRelative(Text("CoreDiameter"));
    }
    Size finDepth, finWidth;
    if (star) {
        m.FinCount = WholeNumber(Text("NFin"));
        if (m.FinCount < 1)
            return "Number of fins out of range";
        finDepth = ReadRelative(Text("FinDepth"));
        finWidth = ReadRelative(Text("FinWidth"));
    }
    const Size thickness = ReadRelative(Text("Thickness"));
    // Resolving is tried only with positive main sizes and core sizes not below 0. Otherwise it is
    // skipped so that the checks below can name the field at fault, such as a chamber of 0.
    if (s.chamber.value > 0 && s.length.value > 0 && s.diameter.value > 0 &&
        s.coreLength.value >= 0 && s.coreDiameter.value >= 0 && !ResolveSizes(s, m.SegmentCount))
        return "Propellant or core sizes not specified";
    m.ChamberLength = s.chamber.value;
    m.PropellantLength = s.length.value;
    m.ChamberDiameter = s.diameter.value;
    if (m.ChamberLength <= 0)
        return "Chamber length out of range";
    if (m.PropellantLength <= 0)
        return "Propellant length out of range";
    if (m.ChamberDiameter <= 0)
        return "Chamber diameter out of range";
    m.SegmentLength = m.PropellantLength / m.SegmentCount;
    if (m.SegmentCount * m.SegmentLength > m.ChamberLength)
        return "Propellant does not fit in chamber";
    m.PropellantDiameter = m.ChamberDiameter;
    // The core ratio is of one segment, not of the whole grain: 0.6 m in 3 segments makes 0.2 m
    // each, and 0.5 gives a core of 0.1 m. A core may run the full segment, but its diameter must
    // stay below the propellant's.
    m.CoreLength = Resolved(s.coreLength, m.SegmentLength);
    if (m.CoreLength < 0 || m.CoreLength > m.SegmentLength)
        return "Core length out of range";
    m.CoreDiameter = Resolved(s.coreDiameter, m.PropellantDiameter);
    if (m.CoreDiameter < 0 || m.CoreDiameter >= m.PropellantDiameter)
        return "Core diameter out of range";
    if (m.FinCount > 0) {
        // Fin ratios refer to the propellant radius, not its diameter.
        m.FinDepth = Resolved(finDepth, m.PropellantDiameter / 2);
        if (m.FinDepth < 0)
            return "Fin depth out of range";
        m.FinWidth = Resolved(finWidth, m.PropellantDiameter / 2);
        if (m.FinWidth < 0)
            return "Fin width out of range";
    }
    m.WallThickness = Resolved(thickness, m.ChamberDiameter);
    if (m.WallThickness <= 0)
        return "Chamber thickness out of range";
    return nullptr;
}

// A Burst text in "Pa" or "psi" is the allowed stress of the case material: the pressure the
// wall bears, the smaller of the thick-wall and the thin-wall value.
void BurstFromStress(BurnMotorRecord &m) {
    const std::string burst = Text("Burst");
    if (!(Contains(burst, "Pa") || Contains(burst, "psi")) || !(m.BurstPressure < kUnlimited))
        return;
    // With an inner radius of 25 mm, a 2 mm wall and 200 MPa allowed, the thin-wall value is 16
    // MPa and the thick-wall one 33.28 MPa, so 16 MPa is kept.
    const double s = m.BurstPressure, ri = m.ChamberDiameter / 2, ro = ri + m.WallThickness;
    m.BurstPressure = Checked(std::min((ro * ro - ri * ri) * s / (ri * ri), (ro - ri) * s / ri));
}

// The case wall over the chamber length and two end plates of a material density, a mass, or a
// share of the total mass.
double ReadDryMass(const BurnMotorRecord &m) {
    const std::string text = Text("DryMass");
    // A density is recognised by the volume in its unit, as in g/cm³. A share needs
    // PropellantMass, so DeriveMotor sets that first.
    if (!HasVolumeUnit(text))
        return ParseMass(text, m.PropellantMass, true);
    const double ri = m.ChamberDiameter / 2, ro = ri + m.WallThickness;
    return Checked(ParseDensity(text) * units::kPi *
                   ((ro * ro - ri * ri) * m.ChamberLength + 2 * m.WallThickness * ro * ro));
}

const char *DeriveMotor(BurnMotorRecord &m) {
    m.CaseDiameter = m.ChamberDiameter + 2 * m.WallThickness;
    m.WebThickness = (m.PropellantDiameter - m.CoreDiameter) / 2;
    BurstFromStress(m);
    // Must be set before MotorGrain copies the record. An end burner takes 1 whatever is selected,
    // and a selection outside 0 to 2 is treated as 1 too.
    m.Exposed = m.GrainClass == 1 ? 1 : static_cast<int16_t>(BurnFields.SelectedExposed());
    if (m.Exposed < 0 || m.Exposed > 2)
        m.Exposed = 1;
    const GrainShape shape = MotorGrain(m);
    const GrainState grain = NewGrainState(shape);
    if (grain.CoreBottom > 0 && (m.SegmentCount > 1 || m.Exposed == 2))
        return "Invalid core length";
    // One fin without a core has no side start on the sector bisector (sin π).
    if (m.FinCount == 1 && m.CoreDiameter == 0)
        return "Propellant volume out of range";
    m.PropellantVolume = Checked(InitialPropellantVolume(shape, grain));
    if (m.PropellantVolume <= 0)
        return "Propellant volume out of range";
    m.ChamberVolume = Checked(DiscArea(m.ChamberDiameter) * m.ChamberLength);
    if (m.ChamberVolume <= 0)
        return "Chamber volume out of range";
    m.FreeVolume = m.ChamberVolume - m.PropellantVolume;
    if (m.FreeVolume <= 0)
        return "Chamber free volume out of range";
    m.VolumetricLoading = m.PropellantVolume / m.ChamberVolume;
    m.PropellantMass = Checked(m.PropellantDensity * m.PropellantVolume);
    m.DryMass = ReadDryMass(m);
    if (m.DryMass <= 0)
        return "Dry mass out of range";
    m.TotalMass = Checked(m.DryMass + m.PropellantMass);
    // ReadThroat needs this area to turn a burn to throat ratio into a throat, or a throat into
    // the ratio.
    m.BurnArea = Checked(InitialBurnArea(shape, grain));
    if (m.BurnArea <= 0)
        return "Burn area out of range";
    return nullptr;
}

double DiameterOfArea(double area) {
    return Checked(DiscDiameter(area));
}

// A nozzle section given as an area (a text with "²", "m2", "in2" or "ft2") or as a diameter;
// the form's message when its value is not above 0.
const char *ReadSection(const std::string &text, double &area, double &diameter,
                        const char *areaMessage, const char *diameterMessage) {
    if (HasAreaUnit(text)) {
        area = ParseArea(text);
        if (area <= 0)
            return areaMessage;
        diameter = DiameterOfArea(area);
    } else {
        diameter = ParseLength(text);
        if (diameter <= 0)
            return diameterMessage;
        area = Checked(DiscArea(diameter));
    }
    return nullptr;
}

const char *ReadThroat(BurnMotorRecord &m) {
    const std::string text = Text("NozzleThroat");
    if (HasRatio(text)) {
        m.BurnToThroatRatio = ParseRatio(text);
        if (m.BurnToThroatRatio <= 0)
            return "Burn to throat ratio out of range";
        // A burn area of 0.06 m² with a ratio of 200 gives a throat of 0.0003 m², about 19.5 mm
        // across.
        m.ThroatArea = Checked(m.BurnArea / m.BurnToThroatRatio);
        m.ThroatDiameter = DiameterOfArea(m.ThroatArea);
    } else {
        if (const char *message =
                ReadSection(text, m.ThroatArea, m.ThroatDiameter, "Nozzle throat area out of range",
                            "Nozzle throat diameter out of range"))
            return message;
        m.BurnToThroatRatio = Checked(m.BurnArea / m.ThroatArea);
    }
    if (m.ThroatDiameter > m.ChamberDiameter) { // no narrower than the bore: cut to it
        // All three values are set again so that they describe the same throat; ReadExit then
        // works with the cut area.
        m.ThroatDiameter = m.ChamberDiameter;
        m.ThroatArea = DiscArea(m.ThroatDiameter);
        m.BurnToThroatRatio = Checked(m.BurnArea / m.ThroatArea);
    }
    return nullptr;
}

const char *ReadExit(BurnMotorRecord &m) {
    const std::string text = Text("NozzleExit");
    if (text.empty()) { // ideal expansion, averaged by the run
        // The 0 marks an exit that was left open; an entered exit cannot leave it in an accepted
        // motor, since ratios below 1 are refused. The exit starts out equal to the throat.
        m.ExpansionRatio = 0;
        m.ExitArea = m.ThroatArea;
        m.ExitDiameter = DiameterOfArea(m.ThroatArea);
        return nullptr;
    }
    if (HasRatio(text)) {
        m.ExpansionRatio = ParseRatio(text);
        if (m.ExpansionRatio >= 1) {
            m.ExitArea = Checked(m.ExpansionRatio * m.ThroatArea);
            m.ExitDiameter = DiameterOfArea(m.ExitArea);
        }
    } else {
        if (const char *message =
                ReadSection(text, m.ExitArea, m.ExitDiameter, "Nozzle exit area out of range",
                            "Nozzle exit diameter out of range"))
            return message;
        m.ExpansionRatio = Checked(m.ExitArea / m.ThroatArea);
    }
    if (m.ExpansionRatio < 1)
        return "Nozzle expansion ratio out of range";
    return nullptr;
}

// The order matters: ReadSizes needs the grain class and density from ReadGas, ReadThroat the burn
// area from DeriveMotor, and ReadExit the throat area.
const char *ReadAll(BurnMotorRecord &m) {
    Sizes sizes;
    const char *message = ReadGas(m);
    if (!message)
        message = ReadBurnRate(m);
    if (!message)
        message = ReadSizes(m, sizes);
    if (!message)
        message = DeriveMotor(m);
    if (!message)
        message = ReadThroat(m);
    if (!message)
        message = ReadExit(m);
    return message;
}

} // namespace

bool ReadMotor() {
    // The steps write straight into the shared record, so after a false result it may be only
    // partly filled and must not be used for a run.
    BurnMotor = BurnMotorRecord();
    try {
        if (const char *message = ReadAll(BurnMotor)) {
            BurnWindow.ErrorText = message;
            return false;
        }
    } catch (const Error &) {
        return false;
    }
    return true;
}

// Copies the fields as they stand, so the sizes, fins and Exposed must be filled in first, as
// DeriveMotor does before its call.
GrainShape MotorGrain(const BurnMotorRecord &motor) {
    GrainShape g;
    g.SegmentCount = motor.SegmentCount;
    g.Exposed = motor.Exposed;
    g.FinCount = motor.FinCount;
    g.SegmentLength = motor.SegmentLength;
    g.Diameter = motor.PropellantDiameter;
    g.CoreDiameter = motor.CoreDiameter;
    g.CoreLength = motor.CoreLength;
    g.FinDepth = motor.FinDepth;
    g.FinWidth = motor.FinWidth;
    return g;
}

} // namespace tarvo
