/*
 * Holds the editing rules of the propellant rows, working on a PropellantEditorModel instead of on
 * window controls. Events enter through RowFieldChanged, the click functions and the arrow key
 * steps, and their results are written back into the model. Such writes can raise further change
 * and click events, so CompletionArmed, SkipListClick and the early returns in BalanceMix keep a
 * write from being handled as new user input. Pos is the row shared by the cursor, the list and
 * the completion.
 */
#include "motors/component_rows.h"

#include "common/errors.h"
#include "common/field_stepping.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/share_sweep.h"
#include "common/value_helpers.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_performance.h"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

constexpr int32_t kRows = 6;

bool PercentRow(const PropellantEditorModel &f, int32_t r) {
    return f.Checked(RowField("Active", r)) &&
           f.Text(RowField("Mix", r)).find('%') != std::string::npos;
}

// An amount that cannot be read counts as 0, so a half-typed number does not stop the balancing.
double Fraction(const PropellantEditorModel &f, int32_t r) {
    double x = 0;
    SkipOnError([&] { x = ParseRatio(f.Text(RowField("Mix", r))); });
    return x;
}

// One field of the model as the stepping helpers see it.
class ModelText : public TextControl {
public:
    ModelText(PropellantEditorModel &f, std::string field) : f_(f), field_(std::move(field)) {}
    std::string Text() const override { return f_.Text(field_); }
    void SetText(const std::string &text) override { f_.SetText(field_, text); }

private:
    PropellantEditorModel &f_;
    std::string field_;
};

void StepAndCalc(PropellantEditorModel &f, const std::string &field, bool up) {
    ModelText text(f, field);
    // The helpers write through ModelText into the model, so the handling of that change is
    // finished before the recalculation starts.
    const bool changed =
        up ? IncEditValue(text, 1, PercentPlain) : DecEditValue(text, 1, PercentPlain);
    if (changed)
        CalcPropellant(f, false, false, true);
}

// The row the field names, 0 for another field.
int32_t RowOf(const std::string &field, const char *name) {
    const std::string prefix = std::string(name) + "(";
    if (field.rfind(prefix, 0) != 0)
        return 0;
    // For "Mix(3)" the text after the prefix is "3)", whose leading number is 3. A number outside
    // 1..6 gives 0, like a foreign field.
    int32_t row = 0;
    SkipOnError([&] { row = static_cast<int32_t>(LeadingNumber(field.substr(prefix.size()))); });
    return row >= 1 && row <= kRows ? row : 0;
}

} // namespace

void BalanceMix(PropellantEditorModel &f, int32_t p) {
    if (f.Filling)
        return;
    // A row that was just unchecked or lost its "%" can't lead the balance, so the first remaining
    // percent row takes its place.
    if (p < 1 || p > kRows || !PercentRow(f, p)) {
        p = 0;
        for (int32_t r = 1; r <= kRows && p == 0; ++r)
            if (PercentRow(f, r))
                p = r;
        if (p == 0)
            return;
    }
    const ShareSweep shares = SweepShares(
        p, kRows, [&](int32_t r) { return PercentRow(f, r); },
        [&](int32_t r) { return Fraction(f, r); });
    const double total = shares.total;
    int32_t target = shares.first;
    if (total == 1)
        return;
    std::string text = "100%";
    // With no other percent row to adjust, the row itself becomes 100%.
    if (target == 0) {
        target = p;
    } else {
        // The target row takes up the whole difference: amounts of 60% and 30% total 0.9, so a
        // target at 30% becomes 0.3 + 1 - 0.9, or 40%. Rounding drops binary noise before the
        // number is printed, and the clamp keeps an excess from turning the amount negative.
        const double x = RoundToStep(Fraction(f, target) + 1 - total, 1e-15);
        text = NumberText(ClampDouble(100 * x, 0, 100)) + "%";
    }
    const std::string field = RowField("Mix", target);
    // Equal text is not written again, since each SetText may raise a change that leads back here.
    if (f.Text(field) == text)
        return;
    f.SetText(field, text);
    f.Redraw(field);
}

void ArmCompletion(PropellantEditorModel &f, int32_t row, int32_t keyAscii) {
    const std::string field = RowField("Component", row);
    // Control keys lie below 32, so a backspace does not arm the completion and bring back the
    // text just deleted.
    f.CompletionArmed =
        static_cast<int32_t>(f.Text(field).size()) == f.SelStart(field) + f.SelLength(field) &&
        keyAscii >= 32;
}

void CompleteName(PropellantEditorModel &f, int32_t row) {
    // A row written by a load is the table's name, not the user's typing.
    if (f.Filling || !f.CompletionArmed)
        return;
    // Disarmed before the name is written, because that write raises another change of the same
    // field.
    f.CompletionArmed = false;
    const std::string field = RowField("Component", row);
    const std::string text = f.Text(field);
    if (text.empty())
        return;
    const int32_t code = SpeciesCode(text);
    if (code < 0)
        return;
    const std::string name = ComponentName(code);
    if (name.empty())
        return;
    f.SetSelection(field, f.SelStart(field), -1);
    // SetText moves the caret to the end, so its place is kept first. With the caret after 2
    // characters of a 9-character name, the last 7 end up selected and the next key replaces them.
    const int32_t pos = f.SelStart(field);
    f.SetText(field, name);
    f.SetSelection(field, pos, -1);
    Search(f, row);
}

void Search(PropellantEditorModel &f, int32_t n) {
    if (n > 0)
        f.Pos = n;
    DrawCursor(f);
    const std::string name = f.Text(RowField("Component", f.Pos));
    if (name.empty())
        return;
    // SetListIndex raises the click that ListClicked handles, so the flag must be set first. An
    // empty name returns earlier and leaves no flag behind to swallow a real click.
    f.SkipListClick = true;
    f.SetListIndex(SpeciesCode(name));
}

void DrawCursor(PropellantEditorModel &f) {
    f.Pos = std::clamp(f.Pos, 1, kRows);
    const FieldRect first = f.Place(RowField("Active", 1));
    const FieldRect current = f.Place(RowField("Active", f.Pos));
    const FieldRect name = f.Place(RowField("Component", 1));
    // With the design places, row 3 gives left 3, top 43, width 211 and height 20: a frame from
    // the check box to the end of the name.
    f.PlaceCursor({first.left - 2, current.top - 2, name.left + name.width - first.left + 6,
                   name.height + 5});
}

void ListClicked(PropellantEditorModel &f) {
    if (f.SkipListClick) {
        f.SkipListClick = false;
        return;
    }
    const std::string text = f.ListText();
    if (!text.empty() && f.Pos > 0)
        f.SetText(RowField("Component", f.Pos), text);
}

void StepComponentList(PropellantEditorModel &f, int32_t n, bool relative) {
    const int32_t current = f.ListIndex();
    if (relative)
        n += current;
    const int32_t count = f.ListCount();
    n = std::max(n, 0);
    // An empty list gives -1 here and selects nothing. At either end n equals the current index,
    // so no click is raised.
    if (n >= count)
        n = count - 1;
    if (n >= 0 && n != current)
        f.SetListIndex(n);
}

void ActiveClicked(PropellantEditorModel &f, int32_t row) {
    BalanceMix(f, row);
    Search(f, row);
}

void StepMix(PropellantEditorModel &f, int32_t row, bool up, int32_t modifiers) {
    // In the other branch, moving up from row 1 asks for row 0, which wraps to 6.
    if (modifiers <= 1)
        StepAndCalc(f, RowField("Mix", row), up);
    else
        f.Focus(RowField("Mix", WrapLong(up ? row - 1 : row + 1, 1, kRows)));
}

void StepComponent(PropellantEditorModel &f, int32_t row, bool up, int32_t modifiers) {
    // The list's click fills row Pos, not the row argument, so the row being stepped must already
    // be current.
    if (modifiers <= 1)
        StepComponentList(f, up ? -1 : 1, true);
    else
        f.Focus(RowField("Component", WrapLong(up ? row - 1 : row + 1, 1, kRows)));
}

void StepCondition(PropellantEditorModel &f, const std::string &field, bool up) {
    StepAndCalc(f, field, up);
}

void RowFieldChanged(PropellantEditorModel &f, const std::string &field) {
    if (const int32_t row = RowOf(field, "Mix"))
        BalanceMix(f, row);
    else if (const int32_t row = RowOf(field, "Component"))
        CompleteName(f, row);
}

} // namespace tarvo
