/*
 * Searches for the mixture of the active rows with the largest IspV by trying small share changes
 * around the best one so far. CalcOptimalMix writes each candidate into the editor, runs
 * CalcPropellant and reads the result back. It alternates two kinds of move at one step size,
 * repeats each until it brings no gain, then goes on to a finer step. Inactive rows keep their
 * shares throughout.
 */
#include "motors/optimal_mix.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "motors/editor_fields.h"
#include "motors/mix_shares.h"
#include "motors/propellant_performance.h"
#include "startup/status_note.h"
#include "state/settings.h"

#include <cmath>
#include <string>
#include <vector>

namespace tarvo {

namespace {

// Enough for the whole step list: 13 sizes with two cycles each make 26.
constexpr int32_t kMaxCycles = 31;

const ValueList &StepList() {
    static const ValueList steps = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01,
                                    0.02,   0.05,   0.1,    0.2,   0.5,   1.0};
    return steps;
}

// Level 2 stops the search at 0.01 of a point; levels above 4 count as 4.
double Finest(int32_t level) {
    constexpr double finest[] = {1, 0.1, 0.01, 0.001, 0.0001};
    return level <= 0 ? 1 : finest[std::min(level, 4)];
}

// As many decimals as the step needs, so 0.05 is written with two.
const char *AmountFormat(double step) {
    return step >= 1 ? "0" : step >= 0.1 ? "0.0" : step >= 0.01 ? "0.00" : step >= 0.001 ? "0.000"
                                                                                       : "0.0000";
}

// Sums compared at 0.0001 of a point, as whole numbers.
int64_t TenThousandths(double points) {
    // Rounding removes the binary noise that repeated additions leave in the shares.
    return std::llround(points * 10000);
}

// Without a message it only clears the status; both ways give back the caption and the Filling
// flag.
void End(PropellantEditorModel &f, const char *message) {
    if (message) {
        ShowStatus(message, 2000);
        ContinueLongOperation();
    } else {
        ShowStatus("");
    }
    SetCalcCaption(f, false);
    f.Filling = false;
}

} // namespace

void CalcOptimalMix(PropellantEditorModel &f) {
    if (Note().Active)
        return;
    f.Filling = true;

    std::vector<int32_t> rows;
    int64_t fixed = 0;
    for (int32_t r = 1; r <= 6; ++r) {
        if (f.Text(RowField("Component", r)).empty())
            continue;
        if (f.Checked(RowField("Active", r))) {
            rows.push_back(r);
            continue;
        }
        const std::string amount = f.Text(RowField("Mix", r));
        int64_t points = 0;
        // Only inactive rows must be readable here; unreadable active ones lead to an even split
        // below.
        if ((!Contains(amount, "%") && !Contains(amount, ":")) ||
            !SkipOnError([&] { points = SharePoints(amount); }))
            return End(f, "Error calculating propellant");
        fixed += points;
    }
    const auto l = static_cast<int32_t>(rows.size());
    const int64_t rest = 100 * kSharePoint - fixed;
    // Each active row needs room for at least 1 %.
    if (rest < l * kSharePoint)
        return End(f, "Error calculating propellant");
    if (l < 2)
        return End(f, nullptr);
    const double R = ShareValue(rest);
    const double finest = Finest(PropellantPrecision);

    std::vector<double> start(l);
    int64_t startSum = 0;
    bool readable = true;
    for (int32_t i = 0; i < l; ++i) {
        int64_t points = 0;
        readable = readable && SkipOnError([&] {
                       points = SharePoints(f.Text(RowField("Mix", rows[i])));
                   });
        start[i] = ShareValue(points);
        startSum += points;
    }
    if (!readable || startSum != rest) {
        // Whole, nearly even shares with the remainder on the first row: 100 over three rows gives
        // 34, 33 and 33.
        const double q = std::floor(R / l);
        start.assign(l, q);
        start[0] = R - q * (l - 1);
    }

    SetCalcCaption(f, true);
    StartLongOperation("Calculating propellant, please wait \u2026");

    double step = 1, bestImpulse = 0;
    std::vector<double> best = start, candidate(l);
    bool found = false;
    const char *format = AmountFormat(step);
    // Takes format by reference, so each call uses the decimals of the step reached by then.
    const auto write = [&](const std::vector<double> &point) {
        for (int32_t i = 0; i < l; ++i)
            SkipOnError([&] { WriteShare(f, rows[i], point[i], format); });
    };
    for (int32_t j = 0; j < kMaxCycles; ++j) {
        format = AmountFormat(step);
        const bool exchange = j % 2 == 1;
        double reference = 0;
        do {
            // All moves of a pass start from this copy, even when one of them has already improved
            // best.
            const std::vector<double> base = best;
            reference = bestImpulse;
            // With two rows, moving the first up or down already covers both directions, as the
            // other balances it. Otherwise each row gets two moves, and k = 0 tries the base
            // itself.
            const int32_t K = l < 3 ? 2 : 2 * l;
            for (int32_t k = 0; k <= K; ++k) {
                if (!ContinueLongOperation())
                    return End(f, "Propellant calculation aborted");
                candidate = base;
                if (k >= 1) {
                    // k = 1 and 2 raise and lower row 0, k = 3 and 4 row 1, and so on.
                    const int32_t m = (k % 2 == 1 ? (k + 1) / 2 : k / 2) - 1;
                    const double delta = k % 2 == 1 ? step : -step;
                    // Both moves keep the sum. With step 1, raising the first of 34, 33, 33 gives
                    // 35, 32, 33 by exchange with its neighbour, and 36, 32, 32 when all the
                    // others pay for it.
                    if (exchange) {
                        candidate[m] += delta;
                        candidate[(m + 1) % l] -= delta;
                    } else {
                        for (int32_t i = 0; i < l; ++i)
                            candidate[i] += i == m ? delta * (l - 1) : -delta;
                    }
                }
                double sum = 0;
                for (double &c : candidate) {
                    c = c < 1 ? 1 : c > R - 1 ? R - 1 : c;
                    sum += c;
                }
                if (TenThousandths(sum) != TenThousandths(R))
                    continue; // a bound broke the sum
                write(candidate);
                double impulse = 0;
                SkipOnError([&] {
                    f.SetText("IspV", ""); // a calculation that fails writes nothing
                    CalcPropellant(f, true, false, false);
                    impulse = LeadingNumber(f.Text("IspV"));
                });
                // A tie keeps the earlier mixture, so the loop below ends once a pass brings no
                // real gain.
                if (impulse > bestImpulse) {
                    bestImpulse = impulse;
                    best = candidate;
                    found = true;
                }
            }
        } while (bestImpulse != reference);
        // The step shrinks only after the exchange cycle, so each size is tried with both kinds of
        // move.
        if (exchange) {
            if (step <= finest)
                break;
            step = std::get<double>(ItemBelow(step, StepList()));
        }
    }
    // The fields hold the last candidate tried, which need not be the best one.
    if (found) {
        write(best);
        SkipOnError([&] { CalcPropellant(f, true, false, false); });
    }
    End(f, nullptr);
}

} // namespace tarvo
