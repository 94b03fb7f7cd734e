/*
 * Turns the state left by a burn run into four label and value strings and prints them on the
 * summary panel. DrawBurnSummary uses BurnCursor to choose between the run's totals, a nozzle
 * sweep row and a single sample. The chosen numbers go through BurnTotalValues or
 * BurnSampleValues, which need no canvas, and PrintLines then lays the strings out.
 */
#include "motors/burn_summary.h"

#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "motors/burn_graph.h"
#include "motors/burn_simulation.h"
#include "motors/nozzle_sweeps.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tarvo {

namespace {

using Lines = BurnSummaryLines;

// The tables hold pointers, so a colour setting changed between two draws shows at the next one.
// Their order must match the label arrays, since BurnGraph indexes both.
int32_t BulletColour() {
    static const std::array<int32_t *, 4> samples = {&ColorBurnThrust, &ColorBurnPressure,
                                                     &ColorBurnRate, &ColorBurnRatio};
    static const std::array<int32_t *, 4> throat = {&ColorBurnThroatClass, &ColorBurnThroatIsp,
                                                    &ColorBurnThroatThrust,
                                                    &ColorBurnThroatPressure};
    static const std::array<int32_t *, 4> exit = {&ColorBurnExitClass, &ColorBurnExitIsp,
                                                  &ColorBurnExitThrust, &ColorBurnExitPressure};
    const auto &table = !BurnSweepShown() ? samples : BurnGraphMode == 1 ? throat : exit;
    return *table[static_cast<size_t>(std::clamp(BurnGraph, 0, 3))];
}

void PrintLines(BurnCanvas &panel, const Lines &labels, const Lines &values, double share,
                int32_t columns, bool bullets) {
    // The value column is a share of the panel's width in text columns: 40 columns at 0.55 put the
    // values at column 22.
    const int32_t valueColumn = static_cast<int32_t>(std::nearbyint(columns * share));
    const int32_t fore = panel.ForeColor();
    // With bullets on, the labels of unmarked lines are indented too, so all four stay aligned.
    const double indent = bullets ? std::nearbyint(panel.TextWidth("• ")) : 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (bullets && static_cast<int32_t>(i) == BurnGraph) {
            panel.SetCurrentX(0);
            panel.SetForeColor(BulletColour());
            panel.Print("•", false);
            // The colour goes back before the label is printed, so only the bullet takes the
            // curve's colour.
            panel.SetForeColor(fore);
        }
        panel.SetCurrentX(indent);
        panel.Print(labels[i], false);
        panel.Tab(valueColumn);
        panel.Print(values[i], true);
    }
}

} // namespace

const Lines BurnTotalLabels = {"Class", "Isp", "Max thrust", "Max pressure"};
const Lines BurnSampleLabels = {"Thrust", "Pressure", "Burn rate", "Exp ratio"};

Lines BurnTotalValues(double impulse, double isp, double thrust, double pressure) {
    Lines v;
    // Separate guards keep one failed format from blanking the other three values.
    SkipOnError([&] {
        int32_t index = 0;
        // The impulse is formatted as if it were a force, and the appended "·s" makes the unit a
        // force times seconds.
        v[0] = ImpulseClass(impulse, index, "", "  ") + FormatForce(impulse, "0.000") + "·s";
    });
    SkipOnError([&] { v[1] = FormatNumber(isp, "0.000") + "s"; });
    SkipOnError([&] { v[2] = FormatForce(thrust, "0.000"); });
    SkipOnError([&] { v[3] = FormatPressureAtm(pressure, "0.000"); });
    return v;
}

Lines BurnSampleValues(const BurnSample &s) {
    Lines v;
    SkipOnError([&] { v[0] = FormatForce(s.Thrust, "0.000"); });
    SkipOnError([&] { v[1] = FormatPressureAtm(s.Pressure, "0.000"); });
    // Metres per second are written as a length followed by "/s".
    SkipOnError([&] { v[2] = FormatSize(s.BurnRate, "0.000", true) + "/s"; });
    SkipOnError([&] { v[3] = FormatNumber(s.ExpansionRatio, "0.000") + ":1"; });
    return v;
}

void DrawBurnSummary(BurnCanvas &panel) {
    panel.Cls();
    panel.SetCurrentX(0);
    panel.SetCurrentY(0);
    // The position of tab column 2 serves as the width of one column: 5 units on a panel 200 wide
    // give 40 columns. A zero position gives 0 columns instead of a division by zero.
    panel.Tab(2);
    const double w = panel.CurrentX();
    const int32_t columns = w > 0 ? static_cast<int32_t>(std::nearbyint(panel.Width() / w)) : 0;
    panel.SetCurrentX(0);
    panel.SetCurrentY(0);
    if (BurnCursor < 0 || BurnCursor >= BurnSampleCount) {
        BurnCursor = -1;
        const BurnResultsRecord &r = BurnResults;
        PrintLines(panel, BurnTotalLabels,
                   BurnTotalValues(r.TotalImpulse, r.Isp, r.MaxThrust, r.MaxPressure), 0.55,
                   columns, false);
        return;
    }
    const auto cursor = static_cast<size_t>(BurnCursor);
    if (BurnSweepShown()) {
        const std::vector<SweepPoint> &t = BurnGraphMode == 1 ? ThroatSweep : ExitSweep;
        // The cursor was checked against BurnSampleCount, not against this table's length, so a
        // row past its end falls back to a default one.
        const SweepPoint row = cursor < t.size() ? t[cursor] : SweepPoint();
        PrintLines(panel, BurnTotalLabels,
                   BurnTotalValues(row.TotalImpulse, row.Isp, row.MaxThrust, row.MaxPressure), 0.55,
                   columns, true);
        return;
    }
    const BurnSample s = cursor < BurnSamples.size() ? BurnSamples[cursor] : BurnSample();
    PrintLines(panel, BurnSampleLabels, BurnSampleValues(s), 0.45, columns, true);
}

} // namespace tarvo
