#include "ui/main/docking.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "render/images.h"
#include "render/view_windows.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

int32_t ArrangeSkipCount = 0;

namespace {

using P = DockPanel;

constexpr const char *PanelNames[DockPanelCount] = {
    "Setup",   "Calc",    "Stages", "Editor",  "Burn",   "Model2",  "Graph3D", "Log",
    "Data",    "ToolBar", "Graph",  "View",    "Link",   "Map",     "Graph2",  "Axes",
    "Onboard", "Model",   "Preset", "Options", "Colors", "Notepad", "Browser", "Search",
};

// How a row finds its left edge.
enum class LeftRule {
    L,          // the frame's left
    RightEdge,  // R − width
    CEdge,      // C − width
    CPrimeEdge, // C' − width
    Beside,     // beside the first visible anchor, else L
    Toolbar,    // the toolbar's X
    LeftOf,     // (the anchor's left if it is visible, else R) − width
    SetupLeft,  // Setup's left
};
// How a row finds its top edge (Beside rows take it from PlaceBeside).
enum class TopRule {
    SetupStack, // B − height − (Stages' height if Stages is visible)
    Bottom,     // B − height
    Top,        // T
    TopFor,     // below the toolbar when the left reaches under it, else T
    Below,      // below the anchor if it is visible, else TopFor
    UnderSetup, // Setup's top + Setup's height
    Beside,
};

struct DockRow {
    P panel;
    LeftRule left;
    TopRule top;
    std::array<std::optional<P>, 3> anchors{}; // Beside: in order; LeftOf and Below: the first
};

const DockRow Rows[] = {
    {P::Setup, LeftRule::L, TopRule::SetupStack},
    {P::Calc, LeftRule::Beside, TopRule::Beside, {P::Setup}},
    {P::Stages, LeftRule::SetupLeft, TopRule::UnderSetup},
    {P::Editor, LeftRule::Beside, TopRule::Beside, {P::Stages, P::Setup}},
    {P::Burn, LeftRule::Beside, TopRule::Beside, {P::Editor, P::Stages, P::Setup}},
    {P::Model2, LeftRule::Beside, TopRule::Beside, {P::Stages, P::Setup}},
    {P::Graph3D, LeftRule::RightEdge, TopRule::Bottom},
    {P::Log, LeftRule::RightEdge, TopRule::Bottom},
    {P::Data, LeftRule::L, TopRule::Top},
    {P::ToolBar, LeftRule::Toolbar, TopRule::Top},
    {P::Graph, LeftRule::RightEdge, TopRule::TopFor},
    {P::View, LeftRule::RightEdge, TopRule::TopFor},
    {P::Link, LeftRule::RightEdge, TopRule::TopFor},
    {P::Map, LeftRule::RightEdge, TopRule::Below, {P::Link}},
    {P::Graph2, LeftRule::RightEdge, TopRule::Below, {P::Link}},
    {P::Axes, LeftRule::CEdge, TopRule::TopFor},
    {P::Onboard, LeftRule::CPrimeEdge, TopRule::TopFor},
    {P::Model, LeftRule::CPrimeEdge, TopRule::Below, {P::Onboard}},
    {P::Preset, LeftRule::RightEdge, TopRule::TopFor},
    {P::Options, LeftRule::RightEdge, TopRule::TopFor},
    {P::Colors, LeftRule::LeftOf, TopRule::TopFor, {P::Options}},
    {P::Notepad, LeftRule::RightEdge, TopRule::Bottom},
    {P::Browser, LeftRule::RightEdge, TopRule::Bottom},
    {P::Search, LeftRule::LeftOf, TopRule::Bottom, {P::Browser}},
};

// The order in which shown panels opened together claim their spots: the panels a first start
// shows (Data, the toolbar, the Setup and Stages stack, the Log), then the rows.
int RankOf(P panel) {
    constexpr P first[] = {P::Data, P::ToolBar, P::Setup, P::Stages, P::Log};
    for (size_t i = 0; i < std::size(first); ++i)
        if (first[i] == panel)
            return int(i);
    for (size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].panel == panel)
            return int(std::size(first) + i);
    return DockPanelCount + int(std::size(first));
}

bool Overlap(const PanelRect &a, const PanelRect &b, double tx, double ty) {
    // Touching edges and rounding to the pixel are no cover.
    return std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left) > tx / 2 &&
           std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top) > ty / 2;
}

double OverlapArea(const PanelRect &a, const PanelRect &b) {
    const double w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const double h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The running state of one docking pass: the panels as moved so far and the frame.
struct DockPass {
    const DockGeometry &g;
    std::array<PanelRect, DockPanelCount> p;
    double L, R, T, B, gap;
    double belowToolbar = 0, toolbarEnd = 0;
    std::array<std::optional<P>, DockPanelCount> anchorOf{}; // the panel a row placed it by
    std::array<bool, DockPanelCount> placed{};

    PanelRect &at(P panel) { return p[static_cast<int>(panel)]; }
    bool visible(P panel) { return at(panel).loaded && at(panel).visible; }

    double ToolbarX() {
        const PanelRect &tb = at(P::ToolBar);
        double m = g.mainWidth / 2;
        if (g.asymmetricRender != 0 && g.multiMonitor && g.clientWidth >= g.screenWidth) {
            const double half = g.screenWidth * g.twipsX / 2;
            m = g.asymmetricRender < 0 ? half : g.mainWidth - half;
        }
        double x = g.mainLeft + m - tb.width / 2;
        x = std::min(x, g.mainLeft + g.mainWidth - tb.width - gap);
        const double dataRight = visible(P::Data) ? at(P::Data).left + at(P::Data).width : 0;
        return std::max(x, dataRight + gap); // Data wins over the right limit
    }
    double TopFor(double left) { return left < toolbarEnd ? belowToolbar : T; }
    double C() { return visible(P::Link) ? at(P::Link).left : R; }
    double CPrime() { return C() - (visible(P::Axes) ? at(P::Axes).width : 0); }

    // A panel moved by the user stays undocked unless it was left against the frame or
    // against a docked panel (then it docks again).
    void Undock() {
        const double tolX = (10 + 2) * g.twipsX, tolY = (10 + 2) * g.twipsY;
        for (int i = 0; i < DockPanelCount; ++i) {
            PanelRect &r = p[i];
            if (!r.loaded) {
                r.undocked = false;
                continue;
            }
            if (!r.moved)
                continue;
            const double right = r.left + r.width, bottom = r.top + r.height;
            bool attached =
                r.left <= L + tolX || right >= R - tolX || r.top <= T + tolY || bottom >= B - tolY;
            for (int j = 0; j < DockPanelCount && !attached; ++j) {
                const PanelRect &q = p[j];
                if (j == i || !q.loaded || !q.visible || q.undocked || q.moved)
                    continue;
                const double qr = q.left + q.width, qb = q.top + q.height;
                const bool rowsMeet = r.top < qb && q.top < bottom;
                const bool columnsMeet = r.left < qr && q.left < right;
                attached = (rowsMeet && (std::fabs(r.left - qr) <= tolX ||
                                         std::fabs(right - q.left) <= tolX)) ||
                           (columnsMeet &&
                            (std::fabs(r.top - qb) <= tolY || std::fabs(bottom - q.top) <= tolY));
            }
            r.undocked = !attached;
        }
    }

    void Run(const DockRow &row) {
        PanelRect &r = at(row.panel);
        const bool fromSetup = row.left == LeftRule::SetupLeft;
        if (r.loaded && !r.undocked && (!fromSetup || at(P::Setup).loaded)) {
            Place(row, r);
            KeepInFrame(r);
            placed[static_cast<int>(row.panel)] = true;
        }
        if (row.panel == P::ToolBar) {
            const PanelRect &tb = at(P::ToolBar);
            belowToolbar = visible(P::ToolBar) ? tb.top + tb.height + gap : T;
            toolbarEnd = tb.left + tb.width + gap;
        }
    }

    // Wholly inside the frame, moved and never resized; one larger than the frame at its left
    // or top.
    void KeepInFrame(PanelRect &r) const {
        r.left = std::max(std::min(r.left, R - r.width), L);
        r.top = std::max(std::min(r.top, B - r.height), T);
    }

    void Place(const DockRow &row, PanelRect &r) {
        const int self = static_cast<int>(row.panel);
        if (row.left == LeftRule::Beside) {
            for (const auto &a : row.anchors)
                if (a && visible(*a)) {
                    const PanelRect &an = at(*a);
                    r.left = an.left + an.width;
                    r.top = an.top + an.height - r.height;
                    anchorOf[self] = *a;
                    return;
                }
            r.left = L;
            r.top = B - r.height;
            return;
        }
        switch (row.left) {
        case LeftRule::L:
            r.left = L;
            break;
        case LeftRule::RightEdge:
            r.left = R - r.width;
            break;
        case LeftRule::CEdge:
            r.left = C() - r.width;
            break;
        case LeftRule::CPrimeEdge:
            r.left = CPrime() - r.width;
            break;
        case LeftRule::Toolbar:
            r.left = ToolbarX();
            break;
        case LeftRule::LeftOf:
            r.left = (visible(*row.anchors[0]) ? at(*row.anchors[0]).left : R) - r.width;
            if (visible(*row.anchors[0]))
                anchorOf[self] = *row.anchors[0];
            break;
        case LeftRule::SetupLeft:
            r.left = at(P::Setup).left;
            anchorOf[self] = P::Setup;
            break;
        case LeftRule::Beside:
            break;
        }
        switch (row.top) {
        case TopRule::SetupStack:
            r.top = B - r.height - (visible(P::Stages) ? at(P::Stages).height : 0);
            break;
        case TopRule::Bottom:
            r.top = B - r.height;
            break;
        case TopRule::Top:
            r.top = T;
            break;
        case TopRule::TopFor:
            r.top = TopFor(r.left);
            break;
        case TopRule::Below:
            if (visible(*row.anchors[0])) {
                const PanelRect &an = at(*row.anchors[0]);
                r.top = an.top + an.height;
                anchorOf[self] = *row.anchors[0];
            } else {
                r.top = TopFor(r.left);
            }
            break;
        case TopRule::UnderSetup:
            r.top = at(P::Setup).top + at(P::Setup).height;
            break;
        case TopRule::Beside:
            break;
        }
    }

    // The shown panels, in the order they claim their spots, each keeping off those before it
    // and off the undocked ones; a panel placed by another follows where that one went.
    void Avoid() {
        std::vector<P> order;
        std::vector<PanelRect> taken;
        for (int i = 0; i < DockPanelCount; ++i) {
            const P panel = static_cast<P>(i);
            if (!visible(panel))
                continue;
            if (at(panel).undocked)
                taken.push_back(at(panel));
            else if (placed[i])
                order.push_back(panel);
        }
        std::stable_sort(order.begin(), order.end(), [this](P a, P b) {
            const int32_t oa = at(a).opened, ob = at(b).opened;
            return oa != ob ? oa < ob : RankOf(a) < RankOf(b);
        });
        std::array<std::array<double, 2>, DockPanelCount> shift{};
        for (P panel : order) {
            const int i = static_cast<int>(panel);
            PanelRect r = p[i];
            if (const auto a = anchorOf[i]) {
                r.left += shift[static_cast<int>(*a)][0];
                r.top += shift[static_cast<int>(*a)][1];
                KeepInFrame(r);
            }
            // The Setup and Stages stack looks for room as one.
            const P below = P::Stages;
            const bool stack = panel == P::Setup && visible(below) && !at(below).undocked &&
                               anchorOf[static_cast<int>(below)] == P::Setup;
            PanelRect claim = r;
            if (stack)
                claim.height = at(below).top + at(below).height - r.top;
            if (Covered(claim, taken) > 0) {
                const PanelRect spot = BestSpot(claim, taken);
                r.left = spot.left, r.top = spot.top;
            }
            shift[i] = {r.left - p[i].left, r.top - p[i].top};
            p[i] = r;
            taken.push_back(r);
        }
    }

    int Covered(const PanelRect &r, const std::vector<PanelRect> &taken) const {
        int n = 0;
        for (const PanelRect &t : taken)
            n += Overlap(r, t, g.twipsX, g.twipsY) ? 1 : 0;
        return n;
    }

    // Against the frame's edges and the taken panels' edges: the spot that covers the fewest
    // panels, then the least of them, then lies nearest to where the rows put it.
    PanelRect BestSpot(const PanelRect &r, const std::vector<PanelRect> &taken) const {
        std::vector<double> xs = {r.left, L, R - r.width};
        std::vector<double> ys = {r.top, T, B - r.height, belowToolbar};
        for (const PanelRect &t : taken) {
            xs.insert(xs.end(), {t.left + t.width, t.left - r.width});
            ys.insert(ys.end(), {t.top + t.height, t.top - r.height});
        }
        const double eps = 0.5;
        PanelRect best = r;
        int bestCount = Covered(r, taken);
        double bestArea = 0, bestDistance = 0;
        for (const PanelRect &t : taken)
            bestArea += OverlapArea(r, t);
        for (double x : xs) {
            if (x < L - eps || (x + r.width > R + eps && x != L))
                continue;
            for (double y : ys) {
                if (y < T - eps || (y + r.height > B + eps && y != T))
                    continue;
                PanelRect c = r;
                c.left = x, c.top = y;
                const int count = Covered(c, taken);
                double area = 0;
                for (const PanelRect &t : taken)
                    area += OverlapArea(c, t);
                const double distance = (x - r.left) * (x - r.left) + (y - r.top) * (y - r.top);
                if (count < bestCount || (count == bestCount && area < bestArea - eps) ||
                    (count == bestCount && std::fabs(area - bestArea) <= eps &&
                     distance < bestDistance)) {
                    best = c, bestCount = count, bestArea = area, bestDistance = distance;
                }
            }
        }
        return best;
    }
};

// A pass over g with its frame: the main window's client less the gap, on the screen.
DockPass PassOver(const DockGeometry &g) {
    const double tx = g.twipsX, ty = g.twipsY, gap = 10 * tx;
    DockPass pass{g, g.panels, 0, 0, 0, 0, gap};
    pass.L = std::max(g.clientX * tx + gap, g.virtualLeft * tx + gap);
    pass.R = std::min((g.clientX + g.clientWidth) * tx - gap, g.virtualRight * tx - gap);
    pass.T = std::max(g.clientY * ty + gap, g.virtualTop * ty + gap);
    pass.B = std::min((g.clientY + g.clientHeight) * ty - gap, g.virtualBottom * ty - gap);
    return pass;
}

} // namespace

const char *DockPanelName(DockPanel panel) {
    return PanelNames[static_cast<int>(panel)];
}

DockResult ComputeArrangement(const DockGeometry &g, int32_t &skipCount) {
    DockResult res;
    for (int i = 0; i < DockPanelCount; ++i)
        res.undocked[i] = g.panels[i].loaded && g.panels[i].undocked;
    if (g.optionsVisible)
        res.mainBorder = g.mainDialogFrame;
    if (!g.mainVisible)
        return res;
    const int32_t digit = g.mainFullScreen ? 2 : 1;
    if (g.maxiCaption != digit)
        res.maxi = digit;
    if (g.mainMinimized) {
        skipCount = g.debugMode ? -1 : -2;
        res.hideNote = true;
        return res;
    }
    res.raiseNote = g.noteActive;
    if (skipCount != 0) {
        ++skipCount;
        return res;
    }
    DockPass pass = PassOver(g);
    res.L = pass.L, res.R = pass.R, res.T = pass.T, res.B = pass.B;
    res.resizeView = true;
    res.logo = std::array<int32_t, 2>{g.clientWidth - g.logoWidth - 5, 5};
    if (g.snapPanels) {
        pass.Undock();
        for (const DockRow &row : Rows)
            pass.Run(row);
        pass.Avoid();
        for (const DockRow &row : Rows) {
            const PanelRect &r = pass.at(row.panel);
            if (pass.placed[static_cast<int>(row.panel)])
                res.moves.push_back({row.panel, r.left, r.top});
        }
        for (int i = 0; i < DockPanelCount; ++i)
            res.undocked[i] = pass.p[i].loaded && pass.p[i].undocked;
    }
    res.redraw = true;
    return res;
}

// ---- The adapter over the real windows.

namespace {

Form *ViewForm(const std::vector<ViewData> &views) {
    return views.empty() ? nullptr : static_cast<Form *>(views.front().Form);
}

Label *MaxiLabel() {
    Form *tb = DockedWindow(P::ToolBar);
    return tb ? tb->findChild<Label *>("Maxi") : nullptr;
}

// What the docking keeps on each window between calls: where it last left the window (its
// top left corner, twips), whether the window is undocked, and when it was opened.
constexpr const char *DockedAtProperty = "tarvoDockedAt";
constexpr const char *UndockedProperty = "tarvoUndocked";
constexpr const char *OpenedProperty = "tarvoOpened";
int32_t openings = 0;

PanelRect RectOf(Form *w) {
    if (!w)
        return {};
    PanelRect r{true,
                w->isVisible(),
                double(w->Left()),
                double(w->Top()),
                double(w->Width()),
                double(w->Height())};
    // A panel gets its place in the opening order when it is first seen shown.
    int32_t opened = w->property(OpenedProperty).toInt();
    if (!r.visible)
        opened = 0;
    else if (opened == 0)
        opened = ++openings;
    w->setProperty(OpenedProperty, opened);
    r.opened = opened;
    r.undocked = w->property(UndockedProperty).toBool();
    // Moved by another than the docking: by the user, or restored from the settings and not
    // docked since.
    const QVariant at = w->property(DockedAtProperty);
    if (at.isValid()) {
        const QPoint p = at.toPoint();
        r.moved = std::abs(p.x() - w->Left()) > 2 * TwipsPerPixelX() ||
                  std::abs(p.y() - w->Top()) > 2 * TwipsPerPixelY();
    } else {
        r.moved = PlacementRestored(*w);
    }
    return r;
}

} // namespace

Form *DockedWindow(DockPanel panel) {
    if (panel == P::View)
        return ViewForm(Views);
    if (panel == P::Graph3D)
        return ViewForm(Graph3Ds);
    // The model windows are views, not registry windows.
    if (panel == P::Model)
        return static_cast<Form *>(ModelView.Form);
    if (panel == P::Model2)
        return static_cast<Form *>(Model2View.Form);
    return FindWindow(DockPanelName(panel));
}

DockGeometry ReadDockGeometry() {
    UpdateScreenMetrics();
    DockGeometry g;
    g.twipsX = TwipsPerPixelX();
    g.twipsY = TwipsPerPixelY();
    g.screenWidth = ScreenWidth;
    g.virtualLeft = VirtualLeft, g.virtualTop = VirtualTop;
    g.virtualRight = VirtualRight, g.virtualBottom = VirtualBottom;
    g.multiMonitor = MultiMonitor;
    if (Form *main = MainForm()) {
        const QPoint origin = main->Client()->mapToGlobal(QPoint(0, 0));
        g.clientX = origin.x(), g.clientY = origin.y();
        g.clientWidth = main->ScaleWidth(), g.clientHeight = main->ScaleHeight();
        g.mainLeft = main->Left(), g.mainTop = main->Top();
        g.mainWidth = main->Width(), g.mainHeight = main->Height();
        g.mainVisible = main->isVisible();
        g.mainMinimized = main->WindowState() == StateMinimized;
        g.mainFullScreen = IsFullScreen(main);
        g.mainDialogFrame = main->HasBorder();
    }
    const Form *options = FindWindow("Options");
    g.optionsVisible = options && options->isVisible();
    if (Label *maxi = MaxiLabel())
        g.maxiCaption = std::atoi(maxi->Caption().c_str());
    g.snapPanels = Check("Options.SnapPanels").Checked();
    g.asymmetricRender = AsymmetricRender;
    g.noteActive = Note().Active;
    g.debugMode = DebugMode;
    g.logoWidth = LogoImage.Width;
    for (int i = 0; i < DockPanelCount; ++i)
        g.panels[i] = RectOf(DockedWindow(static_cast<P>(i)));
    return g;
}

namespace {

// While panels that open together are being shown, they are already where they go: no
// arrangement runs until the last is up.
bool holding = false;

// Moves the docked windows where the arrangement put them and keeps, on every window, where it
// was docked and whether it is undocked.
void ApplyMoves(const DockGeometry &g, const DockResult &r) {
    for (const DockMove &m : r.moves) {
        Form *w = DockedWindow(m.panel);
        const int left = int(std::lround(m.left)), top = int(std::lround(m.top));
        if (w && (w->Left() != left || w->Top() != top))
            w->Move(left, top);
    }
    if (g.snapPanels && !r.moves.empty())
        for (int i = 0; i < DockPanelCount; ++i)
            if (Form *w = DockedWindow(static_cast<P>(i))) {
                w->setProperty(UndockedProperty, r.undocked[i]);
                w->setProperty(DockedAtProperty, QPoint(w->Left(), w->Top()));
            }
}

std::optional<P> PanelNamed(const std::string &name) {
    for (int i = 0; i < DockPanelCount; ++i)
        if (name == PanelNames[i])
            return static_cast<P>(i);
    return std::nullopt;
}

} // namespace

void ArrangePanels() {
    if (!MainForm() || holding)
        return;
    const DockGeometry g = ReadDockGeometry();
    const DockResult r = ComputeArrangement(g, ArrangeSkipCount);
    if (r.mainBorder)
        Check("Main.Border").SetChecked(*r.mainBorder);
    if (r.maxi)
        if (Label *maxi = MaxiLabel())
            maxi->SetCaption(std::to_string(*r.maxi));
    if (r.hideNote)
        Note().Hide();
    if (r.raiseNote)
        if (PanelForm *note = FindWindow("Note")) {
            note->setAttribute(Qt::WA_ShowWithoutActivating);
            note->show();
            note->raise();
        }
    if (r.resizeView)
        ResizeView(MainView);
    if (r.logo) {
        LogoImage.XOffset = (*r.logo)[0];
        LogoImage.YOffset = (*r.logo)[1];
    }
    ApplyMoves(g, r);
    if (r.redraw)
        CallService(MainServices.RedrawViews, -2);
}

void ArrangePanelsSoon() {
    static bool pending = false;
    if (std::exchange(pending, true))
        return;
    QTimer::singleShot(0, qApp, [] {
        pending = false;
        ArrangePanels();
    });
}

void PlaceBeforeShowing(const std::vector<std::string> &windows) {
    if (!MainForm())
        return;
    DockGeometry g = ReadDockGeometry();
    if (!g.snapPanels)
        return;
    // Each hidden panel counts as shown, opened in the order given, as the arrangement of the
    // last show would see it.
    for (const std::string &name : windows) {
        const std::optional<P> panel = PanelNamed(name);
        Form *w = panel ? DockedWindow(*panel) : nullptr;
        if (!w || !g[*panel].loaded || g[*panel].visible)
            continue;
        PanelRect &r = g[*panel];
        r.visible = true;
        r.opened = ++openings;
        w->setProperty(OpenedProperty, r.opened);
    }
    int32_t skip = ArrangeSkipCount; // the side effects and the count are the next call's
    ApplyMoves(g, ComputeArrangement(g, skip));
}

void OpenPanelsTogether(const std::vector<std::string> &windows,
                        const std::function<void()> &open) {
    PlaceBeforeShowing(windows);
    {
        struct Hold {
            bool was = std::exchange(holding, true);
            ~Hold() { holding = was; }
        } hold;
        if (open)
            open();
    }
    ArrangePanels();
}

PanelRect SpotOffPanels(const DockGeometry &g, PanelRect r) {
    DockPass pass = PassOver(g);
    std::vector<PanelRect> taken;
    for (const PanelRect &panel : g.panels)
        if (panel.loaded && panel.visible)
            taken.push_back(panel);
    const PanelRect &tb = g[P::ToolBar];
    pass.belowToolbar = tb.loaded && tb.visible ? tb.top + tb.height + pass.gap : pass.T;
    return pass.Covered(r, taken) == 0 ? r : pass.BestSpot(r, taken);
}

namespace {
// Where the design puts the window, in outer pixels on the work area, as a settings place read
// back lands: a window built after others were framed takes a guessed frame above its design
// place, off the screen.
QPoint DesignPlace(const Form &window) {
    const QRect outer = window.NormalRect();
    return KeepOnWorkArea(outer, SmallestOuter(window), WorkAreaFor(outer)).topLeft();
}

class OffPanelsAtFirstShow : public QObject {
public:
    explicit OffPanelsAtFirstShow(Form &window)
        : QObject(&window), window_(window), design_(DesignPlace(window)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() != QEvent::Show || watched != &window_)
            return false;
        window_.removeEventFilter(this);
        // The settings keep every window's place, shown or not: one still at the place its
        // design gave it was never put anywhere by the user.
        const bool left = PlacementRestored(window_) && window_.NormalRect().topLeft() != design_;
        if (MainForm() && MainForm()->isVisible() && !left &&
            window_.WindowState() == StateNormal) {
            // The size it takes with its frame, which a window shown for the first time gets
            // only after this.
            const QSize framed = window_.FramedSize();
            const PanelRect r{true,
                              true,
                              double(window_.Left()),
                              double(window_.Top()),
                              framed.width() * TwipsPerPixelX(),
                              framed.height() * TwipsPerPixelY()};
            const PanelRect spot = SpotOffPanels(ReadDockGeometry(), r);
            if (spot.left != r.left || spot.top != r.top)
                window_.Move(int(std::lround(spot.left)), int(std::lround(spot.top)));
        }
        deleteLater();
        return false;
    }

private:
    Form &window_;
    QPoint design_; // outer pixels, as the settings keep it
};
} // namespace

void KeepOffPanelsWhenFirstShown(Form &window) {
    new OffPanelsAtFirstShow(window);
}

void PlaceBeside(Form &panel, const Form &anchor) {
    panel.Move(anchor.Left() + anchor.Width(), anchor.Top() + anchor.Height() - panel.Height());
}

// ---- Client-size setters.

double NewOuterExtent(double outer, int32_t client, int32_t value, bool add, double twips) {
    if (add)
        return outer + value * twips;
    if (value >= 0)
        return outer + (value - client) * twips;
    return outer;
}

namespace {

bool ResizeOuter(Form &form, std::optional<int32_t> w, std::optional<int32_t> h, bool add) {
    if (form.WindowState() != StateNormal)
        return false;
    // In client pixels, which is the outer rule less the frame: a window the window manager has
    // not framed yet takes the client asked for, not one off by the frame it was guessed to get.
    const int32_t cw = form.ScaleWidth(), ch = form.ScaleHeight();
    const auto extent = [add](int32_t client, std::optional<int32_t> v) {
        return !v ? client : add ? client + *v : *v >= 0 ? *v : client;
    };
    const int32_t nw = extent(cw, w), nh = extent(ch, h);
    if (nw == cw && nh == ch)
        return false;
    form.SetClientSize(w ? nw : -1, h ? nh : -1);
    return true;
}

} // namespace

bool ResizeClient(Form &form, int32_t w, int32_t h, bool add) {
    return ResizeOuter(form, w, h, add);
}
bool ResizeClientWidth(Form &form, int32_t w, bool add) {
    return ResizeOuter(form, w, std::nullopt, add);
}
bool ResizeClientHeight(Form &form, int32_t h, bool add) {
    return ResizeOuter(form, std::nullopt, h, add);
}

int32_t AspectClientWidth(int32_t clientWidth, bool mode, double fromCols, double toCols) {
    const double ratio = mode ? toCols / fromCols : fromCols / toCols;
    if (!std::isfinite(ratio) || ratio <= 0) // a zero column count: keep the width
        return clientWidth;
    return static_cast<int32_t>(std::floor((clientWidth - 3) * ratio + 0.5)) + 3;
}

bool ResizeByAspect(Form &form, bool mode, double fromCols, double toCols) {
    return ResizeClientWidth(form, AspectClientWidth(form.ScaleWidth(), mode, fromCols, toCols),
                             false);
}

// A panel's toggle ends in the arrangement, so it is defined here: the arrangement reads the
// window registry, and the registry does not read the arrangement back.
bool PanelForm::TogglePanel() {
    Form *main = MainForm();
    if (main && main->WindowState() == StateMinimized)
        return false;
    const bool show = !isVisible();
    if (show)
        Show();
    else
        Hide();
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
    return show;
}

} // namespace tarvo
