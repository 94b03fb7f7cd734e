/*
 * Works out the client size each panel needs from the measures of its own font, and applies it.
 * RunSizer handles one panel: Data and Stages go to their own procedures, and the others take the
 * size from DesignClient, which looks it up through SizerClient, and pass it to the resize calls.
 * SnapToCells goes the other way and rounds a size the window already has to whole cells. DataMode
 * is shared state: SizeDataPanel stores it, while DesignClient only reads it.
 */
#include "ui/main/panel_sizes.h"

#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/form.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/docking.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/stage_rows.h"
#include "ui/main/windows.h"

#include "platform/toolkit/application.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace tarvo {

PanelSizeHookTable PanelSizeHooks;

std::vector<HookEntry> HookEntries(const PanelSizeHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(UpdateGraphPanel),
        TARVO_HOOK(DrawInputGraph),
    };
    // clang-format on
}

namespace {

// Indexed by the value of Sizer, so the names must stay in the order of the enum. A name left out
// would leave a null pointer at the end, which SizerOf would then compare with.
constexpr const char *SizerPanels[SizerCount] = {
    "Data",   "Log",     "Graph",  "Setup", "Stages", "Editor", "Link", "Options", "Colors",
    "Preset", "Notepad", "Search", "Axes",  "Calc",   "Burn",   "Map",  "Graph2",  "InputBox",
};

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int32_t HalfUp(double x) {
    return static_cast<int32_t>(std::floor(x + 0.5));
}
int32_t Even(double x) {
    return static_cast<int32_t>(std::nearbyint(x));
}

// A panel measured as a number of text widths by a number of line heights (halves to even).
struct MeasuredRow {
    Sizer sizer;
    double widthCount;
    // Selects which of the font's widths the row multiplies, so one formula in SizerClient serves
    // the whole table.
    const double FontMeasures::*text;
    double widthAdd;
    double lines;
    double heightAdd;
};
// With "C" 7 pixels wide and lines of 15, Log gets 39 × 7 = 273 by 25.5 × 15 = 382.5, rounded to
// 382.
const MeasuredRow Measured[] = {
    {Sizer::Log, 39, &FontMeasures::widthC, 0, 25.5, 0},
    {Sizer::Graph, 1, &FontMeasures::widthTabs, 360, 12, 8},
    {Sizer::Notepad, 80, &FontMeasures::widthC, 0, 34, 0},
    {Sizer::Graph2, 1, &FontMeasures::widthTabs, 360, 12, 8},
    {Sizer::InputBox, 45, &FontMeasures::widthO, 0, 9, 0},
};

// A panel sized in text cells; toggled columns when its toggle button is on.
struct CellRow {
    Sizer sizer;
    double cols, toggledCols, rows;
};
// A panel with no toggle button repeats its columns, so the toggle flag makes no difference to it.
const CellRow Cells[] = {
    {Sizer::Setup, 9.5, 26, 7},      {Sizer::Editor, 22, 22, 13},  {Sizer::Link, 19, 19, 13},
    {Sizer::Options, 17, 17, 25.75}, {Sizer::Colors, 9, 9, 25.75}, {Sizer::Preset, 45, 45, 21},
    {Sizer::Axes, 7, 7, 13},         {Sizer::Calc, 6, 6, 7},       {Sizer::Burn, 24.5, 32.5, 14},
};

// The toggle buttons of the panels whose width depends on one.
const char *ToggleOf(Sizer s) {
    if (s == Sizer::Setup)
        return "Setup.ShowOverview";
    if (s == Sizer::Burn)
        return "Burn.ShowLog";
    return nullptr;
}

// The height is always set here, which lets callers dereference it without a test.
ClientSize CellClient(const FontMeasures &m, double cols, double rows) {
    const TextCell c = CellOf(m);
    return {CellsToPixels(cols, c.width), CellsToPixels(rows, c.height)};
}

bool MainVisible() {
    return MainForm() && MainForm()->isVisible();
}

// Runs after the resize so that the graphs are drawn at the new size. Calling an unbound
// std::function throws, hence the test of each hook.
void AfterSizing(Sizer s) {
    if (!MainVisible())
        return;
    if (s == Sizer::Graph && PanelSizeHooks.UpdateGraphPanel)
        PanelSizeHooks.UpdateGraphPanel(0, 1);
    if (s == Sizer::Graph2 && PanelSizeHooks.DrawInputGraph)
        PanelSizeHooks.DrawInputGraph(0, 0);
}

} // namespace

const char *SizerPanel(Sizer sizer) {
    return SizerPanels[static_cast<int>(sizer)];
}

FontMeasures MeasuresOf(const QWidget &window) {
    const FontMeasure &fm = CurrentFontMeasure();
    const QFont font = window.font();
    return {font.pointSizeF(), fm.TextWidth(font, "O"), fm.TextWidth(font, "C"),
            fm.TextWidth(font, "\t\t\t"), fm.LineHeight(font)};
}

// With "O" 7 wide and lines of 15, a 9-point font gives cells of 19 by 22. The result stays
// fractional for larger fonts; rounding is left to CellsToPixels.
TextCell CellOf(const FontMeasures &m) {
    if (m.points <= 9)
        return {m.widthO + 12, m.lineHeight + 7};
    return {m.widthO * 7 / 3, m.lineHeight * 22 / 15};
}

// The pad is added before rounding: 9.5 cells of 19 give 180.5 + 3 = 183.5, so 184.
int32_t CellsToPixels(double count, double cell) {
    return HalfUp(count * cell + 3);
}

// A client 190 wide with 9.5 columns has cells of 187 / 9.5 = 19.7, rounded to 20, and becomes
// 193. From 193 the cell is again 20, so a second snap changes nothing. Neither count may be zero.
ClientSize SnappedClient(int32_t clientWidth, int32_t clientHeight, double cols, double rows) {
    const int32_t cellWidth = HalfUp((clientWidth - 3) / cols);
    const int32_t cellHeight = HalfUp((clientHeight - 3) / rows);
    return {CellsToPixels(cols, cellWidth), CellsToPixels(rows, cellHeight)};
}

// The flag belongs to the caller and must outlast the call, since the nested resize handler tests
// the same one.
bool SnapToCells(Form &form, bool &resizing, double cols, double rows,
                 const std::function<void()> &layout) {
    if (resizing || Starting)
        return false;
    const ClientSize c = SnappedClient(form.ScaleWidth(), form.ScaleHeight(), cols, rows);
    resizing = true;
    // A window still waiting for its frame reads a client off by the frame; it snaps once the
    // frame is known (its resize comes then), or a restored size would grow at every start.
    if (!form.PlacementPending() &&
        (c.width != form.ScaleWidth() || *c.height != form.ScaleHeight()))
        ResizeClient(form, c.width, *c.height, false);
    if (layout)
        layout();
    // Cleared before the panels are arranged, so a resize caused by the arranging is handled in
    // full.
    resizing = false;
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
    return true;
}

void SizeForm(Form &form, double cols, double rows) {
    const ClientSize c = CellClient(MeasuresOf(form), cols, rows);
    ResizeClient(form, c.width, *c.height, false);
}

int32_t FormWidthFor(const QWidget &form, double cols) {
    return CellsToPixels(cols, CellOf(MeasuresOf(form)).width);
}

// The first table row for the sizer wins. The toggle matters only to the cell table, and link only
// to Map.
std::optional<ClientSize> SizerClient(Sizer sizer, const FontMeasures &m, bool toggle,
                                      const FontMeasures *link) {
    for (const MeasuredRow &r : Measured)
        if (r.sizer == sizer)
            return ClientSize{Even(r.widthCount * (m.*r.text) + r.widthAdd),
                              Even(r.lines * m.lineHeight + r.heightAdd)};
    for (const CellRow &r : Cells)
        if (r.sizer == sizer)
            return CellClient(m, toggle ? r.toggledCols : r.cols, r.rows);
    if (sizer == Sizer::Search)
        return ClientSize{Even(18 * m.widthO), std::nullopt};
    // Uses the Link panel's cell, not the Map's own: with cells 19 wide the width is 19 × 19 + 3 =
    // 364, and the height 0.9 × 364 = 327.6, so 328.
    if (sizer == Sizer::Map && link) {
        const int32_t w = CellsToPixels(19, CellOf(*link).width);
        return ClientSize{w, Even(0.9 * w)};
    }
    return std::nullopt;
}

int32_t NextDataMode(int32_t mode, int32_t current) {
    int64_t m = current;
    if (mode > 0) {
        m = mode;
    } else if (mode < 0) {
        // Counted in 64 bits because the smallest int32_t minus 1 would overflow. From mode 1 the
        // step gives 0 and wraps to 3.
        m = int64_t(current) - 1;
        if (m < 1)
            m = 3;
    }
    // A stored mode out of range would size the panel to nothing.
    return static_cast<int32_t>(std::clamp<int64_t>(m, 1, 3));
}

// Mode 2 with 10 rows, "O" 7 wide and lines of 15 gives 179 by 154. A mode outside 1 to 3 would
// leave just the 4-pixel margins, so callers pass it through NextDataMode first.
ClientSize DataClient(int32_t mode, int32_t rows, const FontMeasures &m) {
    double c = 0, r = 0;
    switch (mode) {
    case 1:
        c = 15, r = 3;
        break;
    case 2:
        c = 25, r = rows;
        break;
    case 3:
        c = 14, r = 54;
        break;
    default:
        break;
    }
    return {Even(c * m.widthO + 4), Even(r * m.lineHeight + 4)};
}

// std::popcount takes unsigned types only, hence the casts; a set sign bit counts as one row.
int32_t DataRowCount() {
    return std::popcount(static_cast<uint32_t>(DataTools)) +
           std::popcount(static_cast<uint32_t>(DataToolsExt));
}

// The new mode is stored even when the panel is not built, so a later sizing uses it. The views
// are redrawn only while the run is stopped.
void SizeDataPanel(int32_t mode) {
    DataMode = NextDataMode(mode, DataMode);
    if (PanelForm *data = FindWindow("Data")) {
        const ClientSize c = DataClient(DataMode, DataRowCount(), MeasuresOf(*data));
        ResizeClient(*data, c.width, *c.height, false);
    }
    if (MainVisible() && RunState == RunStateStopped) {
        CallService(MainServices.RedrawViews, -2);
        CallService(MainServices.RefreshDataPanel);
    }
}

namespace {

std::optional<Sizer> SizerOf(const std::string &panel) {
    for (int i = 0; i < SizerCount; ++i)
        if (panel == SizerPanels[i])
            return static_cast<Sizer>(i);
    return std::nullopt;
}

// The cells the Stages panel's rows take: 26 × 8 with the parameters, else 16.5 × (Num + 3).
std::optional<ClientSize> StagesClient(const QWidget &stages) {
    const StagesPanelModel *rows = StagesPanel();
    if (!rows)
        return std::nullopt;
    // Num is held to 0 to 5: three stages take 6 rows, seven take 8, as many as with the
    // parameters shown.
    const bool wide = rows->ShowParameters();
    return CellClient(MeasuresOf(stages), wide ? 26 : 16.5,
                      (wide ? 5 : std::clamp(rows->Num(), 0, 5)) + 3);
}

} // namespace

std::optional<ClientSize> DesignClient(const std::string &panel) {
    const std::optional<Sizer> sizer = SizerOf(panel);
    const PanelForm *w = FindWindow(panel);
    if (!sizer || !w)
        return std::nullopt;
    // Passing 0 brings a stored mode into range without stepping or storing it.
    if (*sizer == Sizer::Data)
        return DataClient(NextDataMode(0, DataMode), DataRowCount(), MeasuresOf(*w));
    if (*sizer == Sizer::Stages)
        return StagesClient(*w);
    // Held here until the return, because SizerClient receives a pointer to it.
    std::optional<FontMeasures> link;
    if (*sizer == Sizer::Map) {
        const PanelForm *l = FindWindow("Link");
        if (!l)
            return std::nullopt;
        link = MeasuresOf(*l);
    }
    const char *toggle = ToggleOf(*sizer);
    return SizerClient(*sizer, MeasuresOf(*w), toggle && Check(toggle).Checked(),
                       link ? &*link : nullptr);
}

QSize SmallestClient(const Form &window) {
    // Below this nothing of a window's contents shows, whatever the window.
    const QSize floor(64, 24);
    const std::optional<ClientSize> c = DesignClient(WindowName(&window));
    if (!c)
        return floor;
    // The snap to whole-pixel cells may take a few pixels off the sizer's fractional cells.
    const auto less = [](int32_t v) { return v - (v - 3) / 20; };
    return QSize(std::max(floor.width(), less(c->width)),
                 std::max(floor.height(), less(c->height.value_or(floor.height()))));
}

void RunSizer(Sizer sizer) {
    if (sizer == Sizer::Data)
        return SizeDataPanel(0);
    if (sizer == Sizer::Stages)
        return SetStageCount(0, false);
    PanelForm *panel = FindWindow(SizerPanel(sizer));
    if (!panel)
        return;
    const auto c = DesignClient(SizerPanel(sizer));
    if (!c)
        return;
    // Without a height, as for Search, only the width changes and the height the user gave stays.
    if (c->height)
        ResizeClient(*panel, c->width, *c->height, false);
    else
        ResizeClientWidth(*panel, c->width, false);
    AfterSizing(sizer);
}

void SizeAllPanels() {
    for (int i = 0; i < SizerCount; ++i)
        RunSizer(static_cast<Sizer>(i));
}

void LayoutPanels() {
    // At start-up (the first layout): a panel the settings gave no usable place was sized when
    // it was built, before the settings chose its font and rows, so it takes the size they ask
    // for now. Later layouts keep what the user sized.
    static bool started = false;
    // The flag is set by the first call whatever panels exist then, so a panel built later is not
    // sized here.
    if (!std::exchange(started, true))
        for (int i = 0; i < SizerCount; ++i)
            if (const PanelForm *w = FindWindow(SizerPanel(static_cast<Sizer>(i)));
                w && !PlacementRestored(*w))
                RunSizer(static_cast<Sizer>(i));
    for (const char *name : {"Setup", "Stages", "Editor", "Link", "Options", "Axes", "Calc",
                             "Colors", "Burn", "Search"})
        if (PanelForm *w = FindWindow(name); w && w->Resize)
            w->Resize();
}

} // namespace tarvo
