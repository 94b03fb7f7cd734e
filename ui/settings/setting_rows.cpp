/*
 * Turns a table of setting rows into live controls on a tab's page and later runs the rows'
 * read-backs. BuildRows creates the control each kind calls for, gives it its design state and
 * routes its events to the row's click handler; ShowRows finds the controls again by name and
 * calls their show functions. Both hand over a RowContext, whose accessors cast the control to the
 * type the handler expects. The handlers keep references into the table, so it must outlive the
 * window.
 */
#include "ui/settings/setting_rows.h"

#include "frame/redraw.h"
#include "state/simulation.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/push_button.h"
#include "ui/settings/options_window.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace tarvo {

// The casts in these accessors are unchecked: a handler may call just those that fit its row's
// kind, for instance Checked2 on a Check2 row.
bool RowContext::Checked() const {
    return static_cast<class Check &>(control).Checked();
}
bool RowContext::Checked2() const {
    return static_cast<Check2 &>(control).Checked2();
}
void RowContext::SetChecked(bool on) const {
    static_cast<class Check &>(control).SetChecked(on);
}
void RowContext::SetChecked2(bool on) const {
    static_cast<Check2 &>(control).SetChecked2(on);
}
Check3 &RowContext::Row3() const {
    return static_cast<Check3 &>(control);
}
DropList &RowContext::List() const {
    return static_cast<DropList &>(control);
}

// Does nothing when the name has no row, the row has no show function or the control is not on the
// page. Two read-backs that show each other would recurse without end.
void RowContext::Show(const char *name) const {
    for (const SettingRow &r : rows)
        if (std::strcmp(r.name, name) == 0 && r.show)
            if (QWidget *c = window.Control<QWidget>(tab, name))
                r.show({window, *c, tab, rows});
}

double ReadQuantity(double (*parse)(const std::string &), const std::string &text) {
    // A typed number beyond a double raises; the handler then keeps the value in force.
    try {
        return parse(text);
    } catch (const std::exception &) {
        // NaN fails every ordered comparison, so callers must test for acceptance: x >= low && x
        // <= high refuses it, while x < low || x > high would let it through.
        return std::nan("");
    }
}

void RedrawViewsWhenStopped() {
    if (RunState == RunStateStopped)
        RedrawViews(-2);
}

void BuildRows(OptionsWindow &w, const char *tab, std::span<const SettingRow> rows) {
    // The tab must be one BuildFrame has made, because Page returns nullptr for other names.
    PictureBox *page = w.Page(tab);
    for (const SettingRow &r : rows) {
        // The handler finds its control by name again: a row's control lives as long as the page.
        auto run = [&w, tab, rows, &r](QWidget &c, int16_t &item) {
            if (r.click)
                r.click({w, c, tab, rows}, item);
        };
        switch (r.kind) {
        case RowKind::Button: {
            auto *b = new Button(page, r.name);
            b->SetStyle(1);
            b->SetToolTip(r.tip);
            b->Click = [b, run] {
                // The handler takes the item by reference, so a local is needed; what it writes
                // there is dropped.
                int16_t item = 0;
                run(*b, item);
            };
            break;
        }
        case RowKind::Check: {
            class Check *c = w.AddCheck(page, r.name, r.caption, r.tip);
            // The design state is set before Click is connected, so it cannot run the row's
            // handler.
            c->SetChecked(r.checked & 1);
            c->Click = [c, run] {
                int16_t item = 1;
                run(*c, item);
            };
            break;
        }
        case RowKind::Check2: {
            Check2 *c = w.AddCheck2(page, r.name, r.caption, r.tip, r.caption2, r.tip2);
            // checked is a bit mask here: 2 checks the second box alone, 3 checks both.
            c->SetChecked(r.checked & 1);
            c->SetChecked2(r.checked & 2);
            c->Click = [c, run] {
                int16_t item = 1;
                run(*c, item);
            };
            c->Click2 = [c, run] {
                int16_t item = 2;
                run(*c, item);
            };
            break;
        }
        case RowKind::Check3: {
            Check3 *c = w.AddCheck3(page, r.name, r.caption, r.tip);
            c->SetChecked(r.checked);
            c->SetActive(r.active);
            // The control's own item is passed through by reference, so a change made by the
            // handler gets back to the control.
            c->Click = [c, run](int16_t &item) { run(*c, item); };
            break;
        }
        case RowKind::List: {
            DropList *d = w.AddDropList(page, r.name, r.caption, r.tip);
            if (r.list)
                d->SetList(r.list);
            if (r.text)
                d->SetText(r.text);
            d->SetLocked(r.style & StyleLocked);
            d->SetNumeric(r.style & StyleNumeric);
            // Just one of the two events is connected, so a choice does not run the handler twice.
            // A style of 5 is StyleLocked plus StyleOnClick and takes the first branch.
            if (r.style & StyleOnClick)
                d->OnClick = [d, run](int16_t &item) { run(*d, item); };
            else
                d->Click = [d, run](int16_t &item) { run(*d, item); };
            break;
        }
        }
    }
}

// Does not look at whether the window is visible; a caller that wants to skip a hidden one must
// check SkipsUpdate first. Rows without a show function keep their present state.
void ShowRows(OptionsWindow &w, const char *tab, std::span<const SettingRow> rows) {
    for (const SettingRow &r : rows)
        if (r.show)
            if (QWidget *c = w.Control<QWidget>(tab, r.name))
                r.show({w, *c, tab, rows});
}

} // namespace tarvo
