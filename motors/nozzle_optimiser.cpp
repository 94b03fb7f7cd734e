#include "motors/nozzle_optimiser.h"

#include "common/errors.h"
#include "common/number_format.h"
#include "common/value_helpers.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "motors/burn_update.h"
#include "motors/nozzle_sweeps.h"
#include "startup/burn_presets.h"
#include "startup/status_note.h"

#include <cmath>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr double kResolution = 0.01;
constexpr int32_t kGrowth = 100;

enum class Outcome { Done, Failed, Aborted };

struct Phase {
    const char *field;
    std::vector<SweepPoint> &table;
    int32_t &count;
    bool throat;
};

// One recompute at the ratio v written into the phase's field; false when it gave no samples.
bool RunAt(const Phase &p, double v, int32_t row) {
    SkipOnError([&] { BurnFields.SetText(p.field, FormatNumber(v, "0.00") + ":1"); });
    // An update that does not run (the window closed meanwhile) must not leave the last
    // run's samples standing for this ratio.
    BurnSampleCount = 0;
    BurnUpdate(-2, 0, true, true);
    if (BurnSampleCount < 1)
        return false;
    if (row >= p.count) {
        p.count += kGrowth;
        p.table.resize(static_cast<size_t>(p.count));
    }
    const BurnResultsRecord &r = BurnResults;
    p.table[static_cast<size_t>(row)] = {p.throat ? BurnMotor.ThroatDiameter
                                                  : BurnMotor.ExitDiameter,
                                         r.MaxThrust, r.MaxPressure, r.Isp, r.TotalImpulse};
    return true;
}

void EndPhase(const Phase &p, int32_t rows) {
    if (rows != p.count) {
        p.count = rows;
        p.table.resize(static_cast<size_t>(rows));
    }
    SortSweep(p.table, p.count);
}

// Steps of 100, 10, 1, 0.1 and 0.01 up to the last ratio within the burst pressure, then a
// confirming run there.
Outcome ThroatSearch() {
    const Phase p{"NozzleThroat", ThroatSweep, ThroatSweepCount, true};
    SkipOnError([] { BurnFields.SetText("NozzleExit", ""); });
    int32_t i = 1;
    double s = 100, v = 0;
    for (;;) {
        if (!ContinueLongOperation())
            return Outcome::Aborted;
        v = RoundToStep(v + s, kResolution);
        if (!(v > 0 && v <= 10000) || !RunAt(p, v, i))
            return Outcome::Failed;
        ++i;
        if (s == 0)
            break;
        if (BurnResults.MaxPressure - BurnMotor.ExternalPressure > BurnMotor.BurstPressure) {
            v -= s;
            s /= 10;
            if (s < kResolution)
                s = 0;
        }
    }
    EndPhase(p, i);
    return Outcome::Done;
}

// Up by 1 while the impulse grows, back by 0.1, forward by 0.01, then a confirming run at the
// ratio of the largest impulse; never below 1.
Outcome ExitSearch() {
    const Phase p{"NozzleExit", ExitSweep, ExitSweepCount, false};
    int32_t i = 1;
    double s = 1, v = 0, best = 0, bestRatio = 0, previous = 0;
    for (;;) {
        if (!ContinueLongOperation())
            return Outcome::Aborted;
        v = RoundToStep(v + s, kResolution);
        if (v < 1) {
            s = 0;
            v = 1;
        } else if (v > 1000) {
            return Outcome::Failed;
        }
        if (!RunAt(p, v, i))
            return Outcome::Failed;
        ++i;
        if (s == 0)
            break;
        const double impulse = BurnResults.TotalImpulse;
        if (impulse > best) {
            best = impulse;
            bestRatio = v;
        }
        if (impulse <= previous) {
            s = -s / 10;
            if (std::fabs(s) < kResolution) {
                s = 0;
                v = bestRatio;
            }
        }
        previous = impulse;
    }
    EndPhase(p, i);
    return Outcome::Done;
}

void EndWith(const char *message) {
    ShowStatus(message, 2000, 0);
    ContinueLongOperation(); // the messages run once
    ClearSweeps(false);
}

} // namespace

void BurnAdjustParams() {
    if (!StartLongOperation("Calculating nozzle parameters, please wait \u2026"))
        return;
    ClearSweeps(true);
    Outcome outcome = Outcome::Done;
    if (BurnFields.Text("Burst").empty()) {
        ThroatSweepCount = 0;
        ThroatSweep.clear();
        ThroatSweep.shrink_to_fit();
    } else {
        outcome = ThroatSearch();
    }
    if (outcome == Outcome::Done)
        outcome = ExitSearch();
    if (outcome == Outcome::Failed)
        return EndWith("Error calculating nozzle parameters");
    if (outcome == Outcome::Aborted)
        return EndWith("Nozzle calculation aborted");
    ShowStatus("");
    HasSweeps = ThroatSweepCount > 0 || ExitSweepCount > 0;
    if (HasSweeps)
        BurnUpdate(-4, 0, false, false);
    else
        ClearSweeps(false);
}

} // namespace tarvo
