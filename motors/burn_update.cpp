/*
 * Decides whether the burn editor may act now, then either reruns the simulation or redraws what
 * the last run left. Recompute passes the outcome to the window through BurnHooks, and Step
 * isolates the hooks' failures from one another. BurnWindow.Busy is held throughout, so a
 * BurnUpdate made from inside a hook returns at once.
 */
#include "motors/burn_update.h"

#include "common/errors.h"
#include "engine/frontend.h"
#include "motors/burn_export.h"
#include "motors/burn_hooks.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "motors/nozzle_sweeps.h"
#include "startup/status_note.h"
#include "state/settings.h"

#include <algorithm>

namespace tarvo {

BurnHookTable BurnHooks;

std::vector<HookEntry> HookEntries(const BurnHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(Visible),
        TARVO_HOOK(Draw),
        TARVO_HOOK(ShowFailure),
        TARVO_HOOK(Report),
        TARVO_HOOK(Export),
    };
    // clang-format on
}

namespace {

// Busy for the whole call, cleared on every way out.
struct BusyUntilReturn {
    BusyUntilReturn() { BurnWindow.Busy = true; }
    ~BusyUntilReturn() { BurnWindow.Busy = false; }
};

// A step of the window is skipped when it fails; the others still run.
template <class Hook, class... Args> void Step(const Hook &hook, Args... args) {
    SkipOnError([&] { CallFrontend(hook, args...); });
}

void Recompute(int32_t mode, int32_t pos, bool relative) {
    // Some failures of SimulateBurn come with no text, so an older message must not survive into
    // this run.
    BurnWindow.ErrorText.clear();
    if (HasSweeps)
        ClearSweeps(false);
    if (!SimulateBurn()) {
        Step(BurnHooks.ShowFailure, BurnFailureText());
        return;
    }
    Step(BurnHooks.Draw, mode, pos, relative);
    Step(BurnHooks.Report);
    if (mode == 1 || mode == 2)
        Step(BurnHooks.Export, mode);
}

} // namespace

std::string BurnFailureText() {
    return BurnWindow.ErrorText.empty() ? "Burn simulation error" : BurnWindow.ErrorText;
}

void BurnUpdate(int32_t mode, int32_t pos, bool relative, bool force) {
    // force lifts only the test on the note; a hidden window or a run in progress still stops the
    // call.
    if (!CallFrontend(BurnHooks.Visible) || BurnWindow.Busy || (Note().Active && !force))
        return;
    BurnGraph = std::clamp(BurnGraph, 0, 3);
    if (mode <= -3 && BurnSampleCount <= 0 && BurnWindow.ErrorText.empty())
        return;
    {
        BusyUntilReturn busy;
        // Reset before any export can run, so that the test at the end sees only what this call
        // reported and leaves such a message on the note.
        BurnExportReported = false;
        if (mode > -3)
            Recompute(mode, pos, relative);
        else if (BurnSampleCount > 0)
            Step(BurnHooks.Draw, mode, pos, relative);
        else
            Step(BurnHooks.ShowFailure, BurnFailureText());
        if (Note().Visible() && !force && !BurnExportReported)
            ShowStatus("");
    }
}

} // namespace tarvo
