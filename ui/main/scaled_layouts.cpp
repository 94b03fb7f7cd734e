/*
 * Turns tables of designed rectangles into widget geometry for nine windows, each scaled from its
 * design size to the client's current size. ApplyLayout asks DesignOf for the design size and a
 * flat list of placements, finds each control by name and hands it to ScaleControl. It then moves
 * the selection frame, where the window has one, from geometry the widgets already have, so the
 * frame has to come last. Nothing is kept between calls: the name lookup is rebuilt for each
 * layout.
 */
#include "ui/main/scaled_layouts.h"
#include "ui/main/scaled_layouts_tables.h"

#include "common/value_helpers.h"

#include <QWidget>
#include <algorithm>
#include <map>
#include <unordered_map>

namespace tarvo {
namespace {

namespace lt = layout_tables;

// Default height of a control whose table entry gives none; with RowStep it leaves a gap of 5
// between rows.
constexpr int32_t RowHeight = 15;
constexpr int32_t RowStep = 20;

// value * current / design, rounded half up; the design value when it cannot be computed.
int32_t Scaled(int32_t value, int32_t current, int32_t design) {
    try {
        return RoundToLong(static_cast<double>(value) * current / design);
    } catch (...) {
        return value;
    }
}

// A negative first means a single control, stored with index -1. Otherwise every element from
// first to last gets the same rectangle, and a last below first adds nothing.
void Add(std::vector<DesignPlacement> &out, const char *container, const char *name, int32_t left,
         int32_t top, int32_t width, int32_t height, int16_t first, int16_t last,
         int32_t mode = KeepVisibility) {
    if (first < 0) {
        out.push_back({container, name, -1, left, top, width, height, mode});
        return;
    }
    for (int32_t i = first; i <= last; ++i)
        out.push_back({container, name, i, left, top, width, height, mode});
}

// Flattens the four table forms into placements. A zero left, width or height in a row, column or
// table entry, where the form has a default for it, means "use the default", so a column entry
// cannot ask for left 0 unless the column itself has it.
void AddGroups(std::vector<DesignPlacement> &out, std::span<const lt::Group> groups) {
    for (const lt::Group &g : groups) {
        for (const lt::Rect &r : g.rects)
            Add(out, g.container, r.name, r.left, r.top, r.width, r.height, r.first, r.last);
        for (const lt::Row &row : g.rows)
            for (const lt::Ctl &c : row.controls)
                Add(out, g.container, c.name, c.left, row.top, c.width,
                    c.height ? c.height : row.height, c.first, c.last);
        for (const lt::Column &col : g.columns) {
            int32_t top = col.top;
            for (const lt::Ctl &c : col.controls) {
                // The top advances by RowStep whatever the control's height: a column starting at
                // 5 puts its entries at 5, 25, 45, so an entry taller than 20 reaches into the
                // next one.
                Add(out, g.container, c.name, c.left ? c.left : col.left, top,
                    c.width ? c.width : col.width, c.height ? c.height : RowHeight, c.first,
                    c.last);
                top += RowStep;
            }
        }
        // The row's top is counted from index 0, not from the table's first index: top 5, step 20
        // and index 3 give 65. A column with its own range appears only in the rows inside it.
        for (const lt::IndexedRows &t : g.tables)
            for (int32_t i = t.first; i <= t.last; ++i)
                for (const lt::Ctl &c : t.columns)
                    if (c.first < 0 || (i >= c.first && i <= c.last))
                        out.push_back({g.container, c.name, i, c.left, t.top + t.step * i, c.width,
                                       c.height ? c.height : RowHeight, KeepVisibility});
    }
}

DesignLayout Stages(const LayoutView &s) {
    DesignLayout d;
    // ShowParameters overrides Num and lays out all five stages; otherwise the clamp keeps an
    // out-of-range Num from distorting the height and the row positions.
    const int32_t n = s.ShowParameters ? 5 : std::clamp<int32_t>(s.Num, 0, 5);
    d.width = s.ShowParameters ? 523 : 333;
    d.height = RowStep * (n + 3) + 3;
    AddGroups(d.controls, lt::StagesFixedGroups);
    // Row 0 is the heading, 1..5 the stages, 6 the hover stage and 7 the payload; the last two
    // move up by a row for every stage below five.
    for (int32_t i = 0; i <= 7; ++i) {
        // With n = 2 the hover row lands at 65 and the payload row at 85, inside a design height
        // of 103. Stage rows 3 to 5 keep their tops 65, 85 and 105 and so share space with them,
        // which works only because those rows are hidden.
        const int32_t top = i <= 5 ? 5 + 20 * i : 5 + 20 * (n + i - 5);
        const int32_t mode = (i > 5 || i <= n) ? ShowControl : HideControl;
        // The three variants differ in left and width but all end at 110, which keeps the column's
        // right edge aligned.
        const int32_t massLeft = i == 0 ? 5 : i == 7 ? 24 : 65;
        const int32_t massWidth = i == 0 ? 105 : i == 7 ? 86 : 45;
        d.controls.push_back({"", "Mass", i, massLeft, top, massWidth, RowHeight, mode});
        if (i >= 1 && i <= 6)
            for (const lt::Ctl &c : lt::StageRowControls)
                d.controls.push_back({"", c.name, i, c.left, top, c.width, RowHeight, mode});
    }
    // These controls share the top of the payload row, row 7 above.
    for (const lt::Ctl &c : lt::StagesBottomRow)
        Add(d.controls, "", c.name, c.left, 5 + 20 * (n + 2), c.width, RowHeight, -1, -1);
    return d;
}

// For windows whose control list does not depend on state. Where DesignOf picks between two
// widths, the flag must match the client's actual width: Setup with ShowOverview set but the
// client still narrow would be squeezed by about 193/523.
DesignLayout Fixed(int32_t width, int32_t height, std::span<const lt::Group> groups) {
    DesignLayout d;
    d.width = width;
    d.height = height;
    AddGroups(d.controls, groups);
    return d;
}

// The named controls under a window's client area, and under each picture box that holds
// controls of its own. Direct children win over deeper ones of the same name.
class Controls {
public:
    explicit Controls(QWidget &client) : client_(client) {}

    QWidget *Find(const std::string &container, const std::string &name, int32_t index) {
        const std::string key = index < 0 ? name : ElementName(name, index);
        auto &names = NamesIn(container);
        auto it = names.find(key);
        return it == names.end() ? nullptr : it->second;
    }

private:
    // Builds a container's name map on first use and caches it, so a lookup object must not
    // outlive a change to the widget tree. A container that is not found leaves an empty map, and
    // its controls are then skipped.
    std::unordered_map<std::string, QWidget *> &NamesIn(const std::string &container) {
        auto [it, added] = byContainer_.try_emplace(container);
        if (added) {
            // This Find may insert the client's own map while the new entry is still being filled;
            // std::map keeps the iterator valid through that.
            QWidget *root = container.empty() ? &client_ : Find("", container, -1);
            if (root) {
                // try_emplace keeps the first widget stored under a name, so this pass must run
                // before the recursive one for direct children to win.
                for (QWidget *w : root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    it->second.try_emplace(w->objectName().toStdString(), w);
                for (QWidget *w : root->findChildren<QWidget *>())
                    it->second.try_emplace(w->objectName().toStdString(), w);
            }
        }
        return it->second;
    }

    QWidget &client_;
    std::map<std::string, std::unordered_map<std::string, QWidget *>> byContainer_;
};

// A selection frame `Cursor` round the selected row, from the controls just placed (single
// precision, as the frame is moved directly): left = anchor left + leftOffset, top = the
// selected element's top − 2, width = right control's right edge − anchor left + widthExtra,
// height = the height control's height + 5.
struct Frame {
    const char *anchor;
    int32_t anchorIndex;
    float leftOffset;
    const char *selected; // array whose element Pos gives the top
    const char *right;
    int32_t rightIndex;
    float widthExtra;
    const char *tall;
    int32_t tallIndex;
};

constexpr Frame StagesFrame{"Stage", 1, -2, "Mass", "SelFuel", 1, 5, "Stage", 1};
constexpr Frame EditorFrame{"Active", 1, -2, "Active", "Component", 1, 6, "Component", 1};
constexpr Frame LinkFrame{"LinkPort", 0, -3, "LinkPort", "LinkPort", 0, 6, "LinkPort", 0};

// The offsets are pixels and are not scaled with the window. With StagesFrame the frame starts 2
// left of the anchor and ends 3 past the right control (-2 + 5); a row at top 65 puts it at 63. If
// one of the five widgets is missing, for instance because pos has no element, the frame stays
// where it was.
void PlaceFrame(Controls &controls, const Frame &f, int32_t pos) {
    QWidget *cursor = controls.Find("", "Cursor", -1);
    QWidget *anchor = controls.Find("", f.anchor, f.anchorIndex);
    QWidget *row = controls.Find("", f.selected, pos);
    QWidget *right = controls.Find("", f.right, f.rightIndex);
    QWidget *tall = controls.Find("", f.tall, f.tallIndex);
    if (!cursor || !anchor || !row || !right || !tall)
        return;
    const float left = static_cast<float>(anchor->x()) + f.leftOffset;
    const float top = static_cast<float>(row->y()) - 2.0f;
    const float width =
        static_cast<float>(right->x() + right->width() - anchor->x()) + f.widthExtra;
    const float height = static_cast<float>(tall->height()) + 5.0f;
    cursor->setGeometry(RoundToLong(left), RoundToLong(top), std::max(0, RoundToLong(width)),
                        std::max(0, RoundToLong(height)));
}

} // namespace

void ScaleControl(QWidget &control, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t currentWidth, int32_t currentHeight, int32_t designWidth,
                  int32_t designHeight, int32_t mode) {
    // Position and size are rounded separately, so edges that meet in the design can differ by a
    // pixel: left 65 and width 45 at 500/333 become 98 and 68, ending at 166, while the design
    // edge 110 scales to 165.
    const int32_t l = Scaled(left, currentWidth, designWidth);
    const int32_t t = Scaled(top, currentHeight, designHeight);
    const int32_t w = Scaled(width, currentWidth, designWidth);
    const int32_t h = Scaled(height, currentHeight, designHeight);
    control.setGeometry(l, t, std::max(0, w), std::max(0, h));
    if (mode < 1) {
        control.setVisible(mode != 0);
        control.setEnabled(mode != 0);
    }
}

std::string ElementName(std::string_view name, int32_t index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// Reads only the state fields, never the client, so a design can be examined without widgets. A
// value outside the enum gives size 0 and no controls.
DesignLayout DesignOf(LayoutKind kind, const LayoutView &state) {
    switch (kind) {
    case LayoutKind::Setup:
        return Fixed(state.ShowOverview ? 523 : 193, 143, lt::SetupGroups);
    case LayoutKind::Stages:
        return Stages(state);
    case LayoutKind::Preset:
        return Fixed(903, 423, lt::PresetGroups);
    case LayoutKind::Options:
        return Fixed(343, 518, lt::OptionsGroups);
    case LayoutKind::Editor:
        return Fixed(443, 263, lt::EditorGroups);
    case LayoutKind::Burn:
        return Fixed(state.ShowLog ? 653 : 493, 283, lt::BurnGroups);
    case LayoutKind::Link:
        return Fixed(383, 263, lt::LinkGroups);
    case LayoutKind::Axes:
        return Fixed(143, 263, lt::AxesGroups);
    case LayoutKind::Calc:
        return Fixed(123, 143, lt::CalcGroups);
    }
    return {};
}

void ApplyLayout(LayoutKind kind, const LayoutView &view) {
    if (!view.client)
        return;
    const DesignLayout design = DesignOf(kind, view);
    // Read once, so all controls share the same two factors, including those inside picture boxes.
    const int32_t width = view.client->width(), height = view.client->height();
    Controls controls(*view.client);
    for (const DesignPlacement &p : design.controls)
        if (QWidget *c = controls.Find(p.container, p.name, p.index))
            ScaleControl(*c, p.left, p.top, p.width, p.height, width, height, design.width,
                         design.height, p.mode);
    switch (kind) {
    case LayoutKind::Stages:
        // The frame is moved even when it is about to be hidden. It is visible only with
        // ShowParameters, when all five stage rows are shown, so it cannot surround a hidden
        // stage.
        PlaceFrame(controls, StagesFrame, view.Pos);
        if (QWidget *cursor = controls.Find("", "Cursor", -1))
            cursor->setVisible(view.ShowParameters);
        break;
    case LayoutKind::Editor:
        PlaceFrame(controls, EditorFrame, view.Pos);
        break;
    case LayoutKind::Link:
        PlaceFrame(controls, LinkFrame, view.Pos);
        break;
    default:
        break;
    }
}

// The entry points, one per kind. Fields of the view that a kind does not use are ignored, so a
// caller fills in the client and its own window's state.
void LayoutSetup(const LayoutView &view) {
    ApplyLayout(LayoutKind::Setup, view);
}
void LayoutStages(const LayoutView &view) {
    ApplyLayout(LayoutKind::Stages, view);
}
void LayoutPreset(const LayoutView &view) {
    ApplyLayout(LayoutKind::Preset, view);
}
void LayoutOptions(const LayoutView &view) {
    ApplyLayout(LayoutKind::Options, view);
}
void LayoutEditor(const LayoutView &view) {
    ApplyLayout(LayoutKind::Editor, view);
}
void LayoutBurn(const LayoutView &view) {
    ApplyLayout(LayoutKind::Burn, view);
}
void LayoutLink(const LayoutView &view) {
    ApplyLayout(LayoutKind::Link, view);
}
void LayoutAxes(const LayoutView &view) {
    ApplyLayout(LayoutKind::Axes, view);
}
void LayoutCalc(const LayoutView &view) {
    ApplyLayout(LayoutKind::Calc, view);
}

} // namespace tarvo
