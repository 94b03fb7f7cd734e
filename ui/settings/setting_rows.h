// The rows of the Screen and Options tabs: each control with its kind, captions, tooltips and
// design state, the handler of its events and its read-back. The tab builds its controls from
// the rows and its update runs the read-backs in row order; a list's read-back is its write-back
// (the Reformat handler the window calls itself).
#pragma once

#include <cstdint>
#include <span>
#include <string>

class QWidget;

namespace tarvo {

class Check2;
class Check3;
class DropList;
class OptionsWindow;
struct SettingRow;

enum class RowKind : uint8_t { Button, Check, Check2, Check3, List };
// Drop list styles: Locked takes only menu choices; Numeric keeps the unit when typing; OnClick
// handles the menu choice before it is applied (the item by reference) instead of Click.
enum RowStyle : uint8_t { StyleLocked = 1, StyleNumeric = 2, StyleOnClick = 4 };

// What a handler or a read-back gets: its control and the other rows of its tab.
struct RowContext {
    OptionsWindow &window;
    QWidget &control;
    const char *tab;
    std::span<const SettingRow> rows;

    bool Checked() const; // a Check or the first box of a Check2
    bool Checked2() const;
    void SetChecked(bool on) const;
    void SetChecked2(bool on) const;
    Check3 &Row3() const;
    DropList &List() const;
    // Runs the read-back of another row of the same tab.
    void Show(const char *name) const;
};

// Handlers: Check (item 1), Check2 (item 1 or 2, the box), Check3 (item 1..3), List (the item,
// -1 for typed text that names no item; by reference for StyleOnClick), Button (item 0).
using RowClick = void (*)(const RowContext &row, int16_t &item);
using RowShow = void (*)(const RowContext &row);

struct SettingRow {
    const char *name;
    RowKind kind;
    const char *caption = "", *tip = "";
    const char *list = nullptr, *text = nullptr; // a list's items and design text
    const char *caption2 = nullptr, *tip2 = nullptr;
    int32_t checked = 0; // design: Check 1; Check2 1 box 1, 2 box 2; Check3 its Checked
    int32_t active = 0;  // Check3 Active
    uint8_t style = 0;   // RowStyle bits of a list
    RowClick click = nullptr;
    RowShow show = nullptr; // nullptr: not written by the update
};

std::span<const SettingRow> ScreenRows();
std::span<const SettingRow> OptionsPageRows();

// Builds the rows' controls on the tab's page and connects their events.
void BuildRows(OptionsWindow &window, const char *tab, std::span<const SettingRow> rows);
// The read-backs of every row, in row order.
void ShowRows(OptionsWindow &window, const char *tab, std::span<const SettingRow> rows);

// A text read by a parser that may raise: NaN when it does, so that a range check refuses it.
double ReadQuantity(double (*parse)(const std::string &), const std::string &text);
// Redraws every view with a GL context while the run is stopped.
void RedrawViewsWhenStopped();

} // namespace tarvo
