/*
 * Builds the report from one table whose entries hold a label, a formatter and a test of the grain
 * class. BurnReportText walks the table in order, drops the entries whose test fails and formats
 * the rest from the shared BurnMotor and BurnResults, which a run must have filled before.
 * BurnReportTipIndex goes the other way, from a visible line to its place in the full table. Its
 * offsets depend on the order of the entries, so the two have to be changed together.
 */
#include "motors/burn_report.h"

#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "motors/burn_formats.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "motors/burn_summary.h"

#include <functional>
#include <vector>

namespace tarvo {

namespace {

constexpr double kUnlimited = 1e308;
constexpr int32_t kCoreBurner = 0, kEndBurner = 1, kStarBurner = 2;
// Equals the number of entries in Lines(); an entry added there needs this raised, or the last
// line loses its tip.
constexpr int32_t kLines = 25;

struct ReportLine {
    const char *label;
    std::function<std::string(const BurnMotorRecord &, const BurnResultsRecord &)> value;
    std::function<bool(int32_t grainClass)> shown;
};

std::string Size(double size) {
    return FormatSize(size, "0.00", false);
}

using M = BurnMotorRecord;
using R = BurnResultsRecord;

// The lines the summary panel shows of the same totals.
std::string Total(const R &r, size_t line) {
    // The index follows the order of BurnTotalValues: the table below uses 0 for the class, 1 for
    // Isp, 2 for maximum thrust and 3 for maximum pressure.
    return BurnTotalValues(r.TotalImpulse, r.Isp, r.MaxThrust, r.MaxPressure)[line];
}

bool Always(int32_t) {
    return true;
}
// A star burner has a core too, so only the end burner is left out.
bool Cored(int32_t c) {
    return c != kEndBurner;
}
bool Finned(int32_t c) {
    return c == kStarBurner;
}

const std::vector<ReportLine> &Lines() {
    static const std::vector<ReportLine> lines = {
        {"Class", [](const M &, const R &r) { return Total(r, 0); }, Always},
        {"Isp", [](const M &, const R &r) { return Total(r, 1); }, Always},
        {"Avg thrust", [](const M &, const R &r) { return FormatForce(r.AverageThrust, "0.000"); },
         Always},
        {"Max thrust", [](const M &, const R &r) { return Total(r, 2); }, Always},
        {"Max pressure", [](const M &, const R &r) { return Total(r, 3); }, Always},
        {"Burst pressure",
         [](const M &m, const R &) {
             // BurstPressure is held relative to the outside, so ExternalPressure is added back to
             // show an absolute value. The unlimited mark is tested first because it is no
             // pressure to be formatted.
             return m.BurstPressure >= kUnlimited
                        ? std::string("Unlimited")
                        : FormatPressureAtm(m.BurstPressure + m.ExternalPressure, "0.000");
         },
         Always},
        {"At burn time", [](const M &, const R &r) { return FormatTime(r.MaxPressureTime); },
         Always},
        {"Burnout time", [](const M &, const R &r) { return FormatTime(r.BurnTime); }, Always},
        {"Thrust time", [](const M &, const R &r) { return FormatTime(r.ThrustTime); }, Always},
        {"Avg burn rate", [](const M &, const R &r) { return Size(r.AverageBurnRate) + "/s"; },
         Always},
        {"Geometry",
         [](const M &m, const R &) {
             // A star with 5 fins puts "5-" before the class text; other classes show the class
             // text alone.
             const bool fins = m.GrainClass == kStarBurner && m.FinCount > 0;
             return (fins ? std::to_string(m.FinCount) + "-" : std::string()) + m.ClassText;
         },
         Always},
        {"Chamber", [](const M &m, const R &) { return Size(m.ChamberLength); }, Always},
        {"Length",
         [](const M &m, const R &) {
             // SegmentLength is the length of one segment, so a motor of 4 segments shows "4 x "
             // before it, and a single segment shows no count.
             const bool segments = m.SegmentCount > 1;
             return (segments ? std::to_string(m.SegmentCount) + " x " : std::string()) +
                    Size(m.SegmentLength);
         },
         Always},
        {"Diameter", [](const M &m, const R &) { return Size(m.PropellantDiameter); }, Always},
        {"Thickness", [](const M &m, const R &) { return Size(m.WallThickness); }, Always},
        {"Core length", [](const M &m, const R &) { return Size(m.CoreLength); }, Cored},
        {"Core diameter", [](const M &m, const R &) { return Size(m.CoreDiameter); }, Cored},
        {"Fin depth", [](const M &m, const R &) { return Size(m.FinDepth); }, Finned},
        {"Fin width", [](const M &m, const R &) { return Size(m.FinWidth); }, Finned},
        {"Throat",
         [](const M &m, const R &) {
             return Size(m.ThroatDiameter) + " (" + FormatNumber(m.BurnToThroatRatio, "0.00") +
                    ":1)";
         },
         Always},
        {"Exit",
         [](const M &m, const R &) {
             // For ideal expansion the end of the run has replaced the exit size and ratio with
             // those of the time-averaged nozzle, so these are results rather than entered values.
             return Size(m.ExitDiameter) + " (" + FormatNumber(m.ExpansionRatio, "0.00") + ":1)";
         },
         Always},
        {"Volume", [](const M &m, const R &) { return FormatVolume(m.PropellantVolume, "0.00"); },
         Always},
        {"Mass",
         [](const M &m, const R &) {
             // The percentage is the volumetric loading, not a share of mass: a loading of 0.85 is
             // written as 85.0%.
             return FormatMass(m.PropellantMass, "0.000") + " (" +
                    FormatNumber(100 * m.VolumetricLoading, "0.0") + "%)";
         },
         Always},
        {"Dry mass",
         [](const M &m, const R &) {
             // Here the percentage is the share of the total mass: 2 kg dry of 5 kg in all gives
             // 40.0%.
             return FormatMass(m.DryMass, "0.000") + " (" +
                    FormatNumber(100 * m.DryMass / m.TotalMass, "0.0") + "%)";
         },
         Always},
        {"Total mass", [](const M &m, const R &) { return FormatMass(m.TotalMass, "0.000"); },
         Always},
    };
    return lines;
}

} // namespace

std::string BurnReportText() {
    std::string text;
    for (const ReportLine &line : Lines()) {
        if (!line.shown(BurnMotor.GrainClass))
            continue;
        // The label is written even when the formatter fails, which keeps the line positions in
        // step with BurnReportTipIndex.
        std::string value;
        SkipOnError([&] { value = line.value(BurnMotor, BurnResults); });
        text += (text.empty() ? "" : "\r\n") + std::string(line.label) + ":  " + value;
    }
    return text;
}

int32_t BurnReportTipIndex(int32_t line, int32_t grainClass) {
    if (grainClass == kCoreBurner && line > 17)
        line += 2;
    else if (grainClass == kEndBurner && line > 15)
        line += 4;
    return line >= 1 && line <= kLines ? line : 0;
}

} // namespace tarvo
