// Panel sizes in text cells of each panel's own font, so that a larger panels font makes every
// panel larger. All sizes here are client pixels; the sizers end in ResizeClient, so a
// minimised or maximised panel keeps its size. Text is measured with CurrentFontMeasure().
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QSize>

class QWidget;

namespace tarvo {

class Form;

// The measures of one panel's font: its size in points, the widths of "O", "C" and three tab
// characters, and the line height (pixels).
struct FontMeasures {
    double points = 0, widthO = 0, widthC = 0, widthTabs = 0, lineHeight = 0;
};
FontMeasures MeasuresOf(const QWidget &window);

// At 9 points or less "O" + 12 by the line height + 7; above, "O" × 7 / 3 by line × 22 / 15.
struct TextCell {
    double width = 0, height = 0;
};
TextCell CellOf(const FontMeasures &m);
// count cells of that size plus the 3-pixel pad, rounded half up.
int32_t CellsToPixels(double count, double cell);

// Sets the client to cols by rows text cells of the window's font.
void SizeForm(Form &form, double cols, double rows);
// The client width of cols text cells of the window's font; nothing is resized.
int32_t FormWidthFor(const QWidget &form, double cols);

// The sizers, in the order the panels font applier runs them.
enum class Sizer {
    Data,
    Log,
    Graph,
    Setup,
    Stages,
    Editor,
    Link,
    Options,
    Colors,
    Preset,
    Notepad,
    Search,
    Axes,
    Calc,
    Burn,
    Map,
    Graph2,
    InputBox,
};
constexpr int SizerCount = 18;
const char *SizerPanel(Sizer sizer); // the window it sizes ("Data", "Log" …)

// The client a sizer asks for, from the panel's measures (Map: link holds the Link panel's);
// toggle is the Setup panel's ShowOverview or the Burn panel's ShowLog state. No height means
// the height is kept. Not for Data and Stages, which have their own rules (nullopt).
struct ClientSize {
    int32_t width = 0;
    std::optional<int32_t> height;
    bool operator==(const ClientSize &) const = default;
};
std::optional<ClientSize> SizerClient(Sizer sizer, const FontMeasures &m, bool toggle = false,
                                      const FontMeasures *link = nullptr);

// The grid snap of the resizable mission windows: the client becomes cols by rows whole cells
// plus the 3-pixel margin, each cell side the client's (side - 3) / count rounded half up, and
// the whole rounded half up again (9.5 columns). A client already on the grid stays.
ClientSize SnappedClient(int32_t clientWidth, int32_t clientHeight, double cols, double rows);
// A window's resize handler: nothing while resizing is set (the resize this snap causes) or
// while the program starts. Otherwise sets resizing, snaps the client (ResizeClient; not while
// the window's placement waits for its frame), runs
// layout (the window's scaled layout), clears resizing and, with "Snap panels to border" on,
// arranges the panels. False when it did nothing.
bool SnapToCells(Form &form, bool &resizing, double cols, double rows,
                 const std::function<void()> &layout);

// The Data panel: the mode in use after a call with mode (> 0 sets it, 0 keeps DataMode, < 0
// steps 3, 2, 1, 3 …); a mode outside 1 to 3 is taken to the nearest of them.
int32_t NextDataMode(int32_t mode, int32_t current);
// The Data panel's client for a mode and the number of data rows shown.
ClientSize DataClient(int32_t mode, int32_t rows, const FontMeasures &m);
// The set bits of DataTools and DataToolsExt.
int32_t DataRowCount();

// The client a panel's sizer gives it now, without resizing (the Data and Stages rules
// included); nullopt for a window with no sizer.
std::optional<ClientSize> DesignClient(const std::string &panel);
// The smallest client (pixels) at which the window can be used: its design client for a sized
// panel (less the 5 % that whole-pixel cells may take off), as its texts need the cells of its
// font; a small floor for any other window.
QSize SmallestClient(const Form &window);

// Runs one sizer on its panel (a panel not loaded is skipped).
void RunSizer(Sizer sizer);
void SizeDataPanel(int32_t mode);
// Every sizer in order.
void SizeAllPanels();

// Runs the resize handlers of Setup, Stages, Editor, Link, Options, Axes, Calc, Colors, Burn
// and Search in this order, skipping windows not built.
void LayoutPanels();

// Refreshes of the graph panels after their sizers, bound by those panels' windows.
struct PanelSizeHookTable {
    std::function<void(int32_t amount, int32_t mode)> UpdateGraphPanel;
    std::function<void(int32_t amount, int32_t mode)> DrawInputGraph;
};
extern PanelSizeHookTable PanelSizeHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const PanelSizeHookTable &t);

} // namespace tarvo
