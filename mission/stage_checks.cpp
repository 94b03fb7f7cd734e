/*
 * Checks the stage table before a trajectory calculation, repairs what it can and starts the
 * calculation. CheckStages runs Survey, which stops on a missing payload or an empty stage list
 * and otherwise lets CorrectMasses and then CorrectThrusts rewrite texts in MissionFields. What
 * went wrong or was changed is left in the shared message, which decides with ShowErrors whether
 * the start goes ahead. The order matters: thrusts are judged by the "%" that the mass step may
 * just have written.
 */
#include "mission/stage_checks.h"

#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/value_helpers.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/run_loop.h"
#include "mission/trajectory_search.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <vector>

namespace tarvo {

namespace {

constexpr int kFirstStage = 1, kLastStage = 5, kTotalRow = 0, kPayloadRow = 7;

// Outlives the check so that StageCheckMessage can still return it; the next check that gets past
// its first test clears it.
std::string message;

bool Has(const std::string &text, const char *what) {
    return text.find(what) != std::string::npos;
}

// "Stage 2" or "Stages 2,3".
std::string StageList(const char *head, const std::vector<int> &rows, const char *tail) {
    std::string s = std::string(head) + (rows.size() == 1 ? " " : "s ");
    for (size_t k = 0; k < rows.size(); ++k)
        s += (k ? "," : "") + std::to_string(rows[k]);
    return s + tail;
}

// Only the first correction is reported; later ones are still made, but silently.
void Note(const std::string &text) {
    if (message.empty())
        message = text;
}

std::string Mass(int row) { return MissionFields.RowText("Mass", row); }

// The masses as shares of the total: fixed masses converted, missing ones filled in, the sum
// brought to 100 % on the largest share.
void CorrectMasses(const std::vector<int> &checked, double total, int fixed, int zero) {
    // An empty mass has no "%" and so counts as fixed, which is why zero must be 0 as well. With a
    // total of 100 t, stages of 60 t and 30 t become 60.0% and 30.0%.
    if (fixed >= static_cast<int>(checked.size()) && zero == 0) {
        for (int i : checked)
            MissionFields.SetRowText("Mass", i,
                                     FormatPercent(ParseMass(Mass(i), 1, false) / total, "0.0"));
        Note("Fixed mass in all stages corrected");
    }
    std::vector<int> missing;
    for (int i : checked)
        if (!(ParseMass(Mass(i), total, false) > 0)) {
            // Written before the sum below is taken, so the filled-in share is part of what is
            // brought to 100 %.
            MissionFields.SetRowText("Mass", i, "10.0%");
            missing.push_back(i);
        }
    if (!missing.empty())
        Note(StageList("Missing mass in Stage", missing, " corrected"));
    double sum = 0, largest = 0;
    int at = 0;
    for (int i : checked) {
        // Stages that keep a fixed mass stay out of the sum; the percentages alone must make up
        // 100 %.
        if (!Has(Mass(i), "%"))
            continue;
        const double d = ParseRatio(Mass(i));
        sum += d;
        if (d > largest) {
            largest = d;
            at = i;
        }
    }
    if (sum != 1 && at != 0) {
        // Shares of 60 % and 30 % sum to 0.9, so the largest becomes 0.6 + 1 - 0.9, or 70 %.
        // NumberText may give "70" without a point, and ".0%" is then added to make "70.0%".
        const double n = ClampDouble(RoundToStep(largest + 1 - sum, 1e-15) * 100, 0, 100);
        const std::string number = NumberText(n);
        MissionFields.SetRowText("Mass", at, number + (Has(number, ".") ? "%" : ".0%"));
        Note("Variable mass in stages adjusted to 100%");
    }
}

// Thrusts of the stages that scale with the total become relative to the weight.
void CorrectThrusts(const std::vector<int> &checked) {
    std::vector<int> fixed;
    for (int i : checked) {
        if (!Has(Mass(i), "%"))
            continue;
        const std::string thrust = MissionFields.RowText("Thrust", i);
        // A thrust text with "%" or "s" passes as relative. One without either, or one that does
        // not read as positive, is replaced.
        if (!(ParseForce(thrust, 1) > 0) || (!Has(thrust, "%") && !Has(thrust, "s"))) {
            MissionFields.SetRowText("Thrust", i, "300%");
            fixed.push_back(i);
        }
    }
    if (!fixed.empty())
        Note(StageList("Fixed thrust in Stage", fixed, " corrected"));
}

// The survey and the corrections; true when a failure ends the checks.
bool Survey() {
    // Written as not greater than 0 so that a NaN fails too. This test comes before any field is
    // changed.
    if (!(ParseMass(Mass(kPayloadRow), 1, false) > 0)) {
        message = "Missing payload mass";
        return true;
    }
    double total = ParseMass(Mass(kTotalRow), 1, false);
    if (!(total > 0)) {
        // The stage masses are read against this total and divided by it, so it has to be positive
        // from here on.
        total = 1;
        MissionFields.SetRowText("Mass", kTotalRow, FormatMass(1, "0.0"));
    }
    std::vector<int> checked;
    int fixed = 0, zero = 0;
    for (int i = kFirstStage; i <= kLastStage; ++i) {
        if (!MissionFields.StageChecked(i))
            continue;
        checked.push_back(i);
        if (!(ParseMass(Mass(i), total, false) > 0))
            ++zero;
        if (!Has(Mass(i), "%"))
            ++fixed;
    }
    if (checked.empty()) {
        message = "No stages defined";
        return true;
    }
    CorrectMasses(checked, total, fixed, zero);
    CorrectThrusts(checked);
    return false;
}

} // namespace

const std::string &StageCheckMessage() { return message; }

bool CheckStages() {
    if (tarvo::Note().Active || RunState != 0)
        return false;
    message.clear();
    SetupLoading = true;
    // Starts as true, so an exception out of Survey counts as a failure. The message may then be
    // empty, and no status is shown.
    bool failed = true;
    try {
        failed = Survey();
    } catch (const std::exception &) {
        // A number beyond a double's range: the design does not start on it.
    }
    SetupLoading = false;
    // Runs after a failure as well, since Survey may already have rewritten fields, and only once
    // SetupLoading is off again.
    Run(5);
    // A correction alone stops the start only while ShowErrors is set; otherwise the calculation
    // goes ahead with the corrected texts.
    if (failed || (!message.empty() && ShowErrors)) {
        if (!message.empty())
            ShowStatus(message, 3000, 0, -1, true);
        CallFrontend(EngineFrontend.DoEvents);
        return false;
    }
    if (TrackIndex > 0 && TrackIndex <= TrackLast)
        Run(7);
    if (SetCalcCaption)
        SetCalcCaption("Stop");
    return StartLongOperation("Calculating trajectory, please wait \u2026");
}

} // namespace tarvo
