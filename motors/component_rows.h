// The propellant editor's six component rows as the user edits them: the percent rows held at a
// sum of 100 %, a typed name completed against the species, the species list following the
// current row and filling it, the row cursor, and the arrow keys. The window only forwards its
// controls' events to these.
#pragma once

#include "motors/editor_fields.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Restores the 100 % sum of the checked percent rows after row p changed; nothing under
// Filling. A row whose amount has no "%" is never counted or rewritten.
void BalanceMix(PropellantEditorModel &fields, int32_t p);

// A key press in Component(row): arms the completion when the caret or the selection reaches
// the end of the text and the character is printable.
void ArmCompletion(PropellantEditorModel &fields, int32_t row, int32_t keyAscii);
// The change of Component(row): when armed, the species name the text begins is written, the
// typed part before the caret and the rest selected.
void CompleteName(PropellantEditorModel &fields, int32_t row);

// n > 0 makes row n current; draws the cursor and selects the current row's species in the
// list without writing into the row.
void Search(PropellantEditorModel &fields, int32_t n);
// Keeps Pos within 1..6 and puts the cursor around the current row.
void DrawCursor(PropellantEditorModel &fields);
// The species list's click: the chosen species into the current row, unless the editor made
// the selection itself.
void ListClicked(PropellantEditorModel &fields);
// Selects list item n (relative: the current index + n), kept inside the list, as a user would.
void StepComponentList(PropellantEditorModel &fields, int32_t n, bool relative);

// Active(row)'s click.
void ActiveClicked(PropellantEditorModel &fields, int32_t row);
// Up and Down of Mix(row) and Component(row) with the modifier value (Shift 1, Ctrl 2, Alt 4):
// 0 or 1 steps the amount (recalculating when it changed) or the species; more moves the focus
// to the row above or below, wrapping round.
void StepMix(PropellantEditorModel &fields, int32_t row, bool up, int32_t modifiers);
void StepComponent(PropellantEditorModel &fields, int32_t row, bool up, int32_t modifiers);
// Up and Down of Chamber and Nozzle: step 1 (10 with a modifier key), recalculating when the
// text changed.
void StepCondition(PropellantEditorModel &fields, const std::string &field, bool up);

// A change of the model's field, as the window's controls raise it: Mix(i) balances, and
// Component(i) completes.
void RowFieldChanged(PropellantEditorModel &fields, const std::string &field);

} // namespace tarvo
