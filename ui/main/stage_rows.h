// The stage rows of the Stages panel: rows 1 to 5 of its control arrays, each a check box
// (Stage) and 29 edit fields. Inserting or deleting a row shifts the rows' contents; changing
// the row count unchecks the rows beyond it and resizes the panel. The Stages window binds its
// controls as a StagesPanelModel; rows 6 (hover) and 7 (payload) are never touched here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// The per-row edit fields, by control name, in the order rows are copied.
extern const std::array<const char *, 29> StageRowFields;

class StagesPanelModel {
public:
    virtual ~StagesPanelModel() = default;
    virtual bool Checked(int32_t row) const = 0; // Stage(row)
    virtual void SetChecked(int32_t row, bool on) = 0;
    virtual std::string Text(const std::string &field, int32_t row) const = 0;
    virtual void SetText(const std::string &field, int32_t row, const std::string &text) = 0;

    virtual int32_t Num() const = 0; // rows in use, 0 to 5
    virtual void SetNum(int32_t num) = 0;
    virtual int32_t Pos() const = 0;            // the selected row, 1 to 7
    virtual bool ShowParameters() const = 0;    // the ShowParameters button's state
    virtual void SizeTo(double cols, double rows) = 0; // SizeForm on the panel
};

// The bound Stages panel (nullptr: none; the calls then do nothing).
void BindStagesPanel(StagesPanelModel *panel);
StagesPanelModel *StagesPanel();

// Copies row src into row dst (1 to 5; others are ignored) with SetupLoading held on.
void CopyStageRow(StagesPanelModel &panel, int32_t dst, int32_t src);
// shiftRows: inserts (delta > 0) or deletes (delta < 0) rows at Pos by shifting contents; a
// delete leaves row 5 empty and unchecked. Otherwise changes Num by delta (kept in 0 to 5),
// unchecks the rows beyond it and sizes the panel: 26 × 8 cells with the parameters shown,
// else 16.5 × (Num + 3).
void SetStageCount(StagesPanelModel &panel, int32_t delta, bool shiftRows);
void SetStageCount(int32_t delta, bool shiftRows); // on the bound panel

} // namespace tarvo
