// The design rectangles of the zoomed tool windows, as constant tables in the shapes the
// windows are drawn in: full rectangles, rows of controls on one top, columns of controls 20
// units apart, and tables whose element i stands in row i. Design units; heights are 15 unless
// given.
#pragma once

#include <cstdint>
#include <span>

namespace tarvo::layout_tables {

// A control on a row or in a column: left 0 in a column is the column's left, width 0 the
// column's width, height 0 the row's height. first..last: the elements of a control array
// that share the rectangle (-1: a single control).
struct Ctl {
    const char *name;
    int32_t left = 0, width = 0, height = 0;
    int16_t first = -1, last = -1;
};

struct Rect {
    const char *name;
    int32_t left, top, width, height;
    int16_t first = -1, last = -1;
};

struct Row {
    int32_t top, height;
    std::span<const Ctl> controls;
};

struct Column {
    int32_t left, top, width;
    std::span<const Ctl> controls;
};

// Control arrays laid out as a table: element i of each column at top + step * i, i from
// first to last.
struct IndexedRows {
    int32_t top, step;
    int16_t first, last;
    std::span<const Ctl> columns;
};

// The controls of one container: "" the window's client area, else a picture box in it.
struct Group {
    const char *container;
    std::span<const Rect> rects;
    std::span<const Row> rows = {};
    std::span<const Column> columns = {};
    std::span<const IndexedRows> tables = {};
};

extern const std::span<const Group> SetupGroups;
extern const std::span<const Group> PresetGroups;
extern const std::span<const Group> OptionsGroups;
extern const std::span<const Group> EditorGroups;
extern const std::span<const Group> BurnGroups;
extern const std::span<const Group> LinkGroups;
extern const std::span<const Group> AxesGroups;
extern const std::span<const Group> CalcGroups;

// Stages: the fixed controls (heading row, separator, parameter column), the controls of the
// stage rows 1 to 6 (elements 1..6, on the row's top) and the bottom row (on the payload row's
// top); Mass(i) is placed by the layout itself.
extern const std::span<const Group> StagesFixedGroups;
extern const std::span<const Ctl> StageRowControls;
extern const std::span<const Ctl> StagesBottomRow;

} // namespace tarvo::layout_tables
