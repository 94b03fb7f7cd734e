/*
 * Copies, shifts and clears the contents of a panel's five stage rows, each a check mark plus the
 * texts named in StageRowFields. A SetStageCount call either moves contents between rows or
 * changes the count, unchecks the rows past it and resizes the panel. Row copies and clears run
 * under a LoadingHold; the unchecking after a count change does not.
 */
#include "ui/main/stage_rows.h"

#include "state/simulation.h"

#include <algorithm>

namespace tarvo {

const std::array<const char *, 29> StageRowFields = {
    "Mass",     "Dry",      "Thrust",   "Delay",      "Fuel",     "Area",    "Length",
    "Control",  "ControlP", "ControlI", "ControlD",   "LiftToDrag", "DragCf", "InertiaX",
    "InertiaY", "InertiaZ", "CenterX",  "CenterY",    "CenterZ",  "Battery", "Imax",
    "Vmax",     "Power",    "Tmin",     "Tmax",       "Emissivity", "IspS",  "IspV",
    "Model",
};

namespace {

StagesPanelModel *boundPanel = nullptr;
constexpr int32_t Rows = 5;

bool IsRow(int32_t row) { return row >= 1 && row <= Rows; }

// The change handlers ignore their events while the flag is on; an outer holder keeps it.
class LoadingHold {
public:
    LoadingHold() : saved_(SetupLoading) { SetupLoading = true; }
    ~LoadingHold() { SetupLoading = saved_; }

private:
    bool saved_;
};

void ClearRow(StagesPanelModel &panel, int32_t row) {
    LoadingHold hold;
    panel.SetChecked(row, false);
    for (const char *f : StageRowFields)
        panel.SetText(f, row, "");
}

} // namespace

void BindStagesPanel(StagesPanelModel *panel) { boundPanel = panel; }
StagesPanelModel *StagesPanel() { return boundPanel; }

void CopyStageRow(StagesPanelModel &panel, int32_t dst, int32_t src) {
    if (!IsRow(dst) || !IsRow(src))
        return;
    LoadingHold hold;
    panel.SetChecked(dst, panel.Checked(src));
    for (const char *f : StageRowFields)
        panel.SetText(f, dst, panel.Text(f, src));
}

void SetStageCount(StagesPanelModel &panel, int32_t delta, bool shiftRows) {
    const int32_t num = std::clamp(panel.Num(), 0, Rows);
    if (shiftRows) {
        // Bounded by the rows in use: with Num 3, at most 2 rows go in and at most 3 come out.
        // This branch leaves Num itself as it is.
        delta = std::clamp(delta, -num, Rows - num);
        const int32_t pos = panel.Pos();
        // Runs from the bottom up so that no row is overwritten before it is copied: at pos 2 the
        // copies are 4 to 5, 3 to 4 and 2 to 3. Row 5's old contents are lost, and row 2 keeps its
        // own.
        for (int32_t n = 0; n < delta; ++n)
            for (int32_t b = Rows; b >= pos + 1; --b)
                CopyStageRow(panel, b, b - 1);
        for (int32_t n = 0; n < -delta; ++n) {
            if (pos > Rows - 1)
                break;
            for (int32_t b = pos; b <= Rows - 1; ++b)
                CopyStageRow(panel, b, b + 1);
            // The last row moved up: without this it would stay as a copy of itself.
            ClearRow(panel, Rows);
        }
        return;
    }
    // The sum is taken in 64 bits, so a delta near the int32_t limits is clamped instead of
    // overflowing.
    const auto newNum = static_cast<int32_t>(std::clamp<int64_t>(int64_t(num) + delta, 0, Rows));
    panel.SetNum(newNum);
    for (int32_t i = newNum + 1; i <= Rows; ++i)
        panel.SetChecked(i, false);
    if (panel.ShowParameters())
        panel.SizeTo(26, Rows + 3);
    else
        panel.SizeTo(16.5, newNum + 3);
}

void SetStageCount(int32_t delta, bool shiftRows) {
    if (boundPanel)
        SetStageCount(*boundPanel, delta, shiftRows);
}

} // namespace tarvo
