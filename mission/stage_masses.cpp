/*
 * Keeps the mass column consistent by writing at most one text per run and calling itself for the
 * row just written, until a run has nothing to change. UpdateStageMasses picks the mode from the
 * texts: a checked stage row with a percent sign makes it balance shares, otherwise it adds up
 * masses. The helpers turn unreadable texts into 0 and results that cannot be formatted into an
 * empty text, which ends the chain.
 */
#include "mission/stage_masses.h"

#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/share_sweep.h"
#include "engine/launch_fields.h"
#include "engine/stages.h"
#include "state/simulation.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

constexpr int16_t TotalRow = 0, LastStage = 5, Hover = 6, Payload = 7;
// The chain of writes ends after two or three runs; a deeper one is a fault, stopped here.
constexpr int MaxChain = 16;
int chainDepth = 0;

bool IsPercentRow(const LaunchFields &f, int row) {
    return f.StageChecked(row) && f.RowText("Mass", row).find('%') != std::string::npos;
}

double RatioOf(const LaunchFields &f, int row) {
    try {
        return ParseRatio(f.RowText("Mass", row));
    } catch (const Error &) {
        return 0;
    }
}

double MassOf(const LaunchFields &f, int row) {
    try {
        const double m = ParseMass(f.RowText("Mass", row), 1, false);
        return std::isfinite(m) ? m : 0;
    } catch (const Error &) {
        return 0;
    }
}

std::string TotalText(const LaunchFields &f) {
    double total = MassOf(f, Payload);
    for (int i = 1; i <= Hover; ++i)
        if (f.StageChecked(i))
            total += StageCount(f.RowText("Fuel", i)) * MassOf(f, i);
    try {
        return FormatMass(total, "");
    } catch (const Error &) {
        return {};
    }
}

std::string ShareText(double x) {
    // Rounds the share to 15 decimals first, so that residue from floating-point sums does not
    // show as a long text. After the clamp only NaN can still be non-finite.
    x = std::floor(x / 1e-15 + 0.5) * 1e-15 * 100;
    x = std::clamp(x, 0.0, 100.0);
    if (!std::isfinite(x))
        return {};
    std::string text = NumberText(x);
    return text + (text.find('.') != std::string::npos ? "%" : ".0%");
}

class ChainLevel {
public:
    // Bound to a scope so that an exception from a field write still lowers the depth.
    ChainLevel() { ++chainDepth; }
    ~ChainLevel() { --chainDepth; }
};

} // namespace

int32_t StageCount(const std::string &fuel) {
    std::string name;
    double count = 1;
    SplitFuelText(fuel, name, count);
    // The cast is undefined for a double outside int32_t, so the count is bounded first: infinity
    // gives 1000000000, NaN gives 1.
    if (!std::isfinite(count) || count > 1e9)
        return count > 1 ? 1000000000 : 1;
    return count < 2 ? 1 : static_cast<int32_t>(count);
}

void UpdateStageMasses(LaunchFields &f, int16_t &p) {
    if (SetupLoading || chainDepth >= MaxChain)
        return;
    ChainLevel level;
    bool percent = p >= 1 && p <= LastStage && IsPercentRow(f, p);
    for (int16_t i = 1; i <= LastStage && !percent; ++i)
        if (IsPercentRow(f, i)) {
            p = i;
            percent = true;
        }
    int16_t target = TotalRow;
    std::string text;
    if (!percent) {
        text = TotalText(f);
    } else {
        const ShareSweep shares = SweepShares(
            p, LastStage, [&](int32_t i) { return IsPercentRow(f, i); },
            [&](int32_t i) { return RatioOf(f, i); });
        const double sum = shares.total;
        const int partner = shares.first;
        if (sum == 1)
            return;
        if (!partner) {
            target = p;
            text = "100.0%";
        } else {
            target = static_cast<int16_t>(partner);
            // With ratios 1.2 and 0.1 in rows 1 and 2 and row 1 edited, row 2 becomes 0.1 + 1 -
            // 1.3, clamped to 0.0%. The next run starts from row 2 and sets row 1 to 1.2 + 1 -
            // 1.2, so 100.0%, and the third finds a sum of 1.
            text = ShareText(RatioOf(f, partner) + 1 - sum);
        }
    }
    if (text.empty() || f.RowText("Mass", target) == text)
        return;
    f.SetRowText("Mass", target, text);
    UpdateStageMasses(f, target); // the change of the field just written
}

} // namespace tarvo
