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

#include <QLabel>
#include <cmath>

namespace tarvo {

int32_t ArrangeSkipCount = 0;

namespace {

using P = DockPanel;

constexpr const char *PanelNames[DockPanelCount] = {
    "Setup", "Calc",  "Stages", "Editor",  "Burn",  "Model2", "Graph3D", "Log",
    "Data",  "ToolBar", "Graph", "View",   "Link",  "Map",    "Graph2",  "Axes",
    "Onboard", "Model", "Preset", "Options", "Colors", "Notepad", "Browser", "Search",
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

// The running state of one docking pass: the panels as moved so far and the frame.
struct DockPass {
    const DockGeometry &g;
    std::array<PanelRect, DockPanelCount> p;
    double L, R, T, B, gap;
    double belowToolbar = 0, toolbarEnd = 0;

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

    void Run(const DockRow &row, std::vector<DockMove> &moves) {
        PanelRect &r = at(row.panel);
        const bool fromSetup = row.left == LeftRule::SetupLeft;
        if (r.loaded && (!fromSetup || at(P::Setup).loaded)) {
            Place(row, r);
            moves.push_back({row.panel, r.left, r.top});
        }
        if (row.panel == P::ToolBar) {
            const PanelRect &tb = at(P::ToolBar);
            belowToolbar = visible(P::ToolBar) ? tb.top + tb.height + gap : T;
            toolbarEnd = tb.left + tb.width + gap;
        }
    }

    void Place(const DockRow &row, PanelRect &r) {
        if (row.left == LeftRule::Beside) {
            for (const auto &a : row.anchors)
                if (a && visible(*a)) {
                    const PanelRect &an = at(*a);
                    r.left = an.left + an.width;
                    r.top = an.top + an.height - r.height;
                    return;
                }
            r.left = L;
            r.top = B - r.height;
            return;
        }
        switch (row.left) {
        case LeftRule::L: r.left = L; break;
        case LeftRule::RightEdge: r.left = R - r.width; break;
        case LeftRule::CEdge: r.left = C() - r.width; break;
        case LeftRule::CPrimeEdge: r.left = CPrime() - r.width; break;
        case LeftRule::Toolbar: r.left = ToolbarX(); break;
        case LeftRule::LeftOf:
            r.left = (visible(*row.anchors[0]) ? at(*row.anchors[0]).left : R) - r.width;
            break;
        case LeftRule::SetupLeft: r.left = at(P::Setup).left; break;
        case LeftRule::Beside: break;
        }
        switch (row.top) {
        case TopRule::SetupStack:
            r.top = B - r.height - (visible(P::Stages) ? at(P::Stages).height : 0);
            break;
        case TopRule::Bottom: r.top = B - r.height; break;
        case TopRule::Top: r.top = T; break;
        case TopRule::TopFor: r.top = TopFor(r.left); break;
        case TopRule::Below:
            if (visible(*row.anchors[0])) {
                const PanelRect &an = at(*row.anchors[0]);
                r.top = an.top + an.height;
            } else {
                r.top = TopFor(r.left);
            }
            break;
        case TopRule::UnderSetup: r.top = at(P::Setup).top + at(P::Setup).height; break;
        case TopRule::Beside: break;
        }
    }
};

} // namespace

const char *DockPanelName(DockPanel panel) { return PanelNames[static_cast<int>(panel)]; }

DockResult ComputeArrangement(const DockGeometry &g, int32_t &skipCount) {
    DockResult res;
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
    const double tx = g.twipsX, ty = g.twipsY, gap = 10 * tx;
    DockPass pass{g, g.panels, 0, 0, 0, 0, gap};
    pass.L = std::max(g.clientX * tx + gap, g.virtualLeft * tx + gap);
    pass.R = std::min((g.clientX + g.clientWidth) * tx - gap, g.virtualRight * tx - gap);
    pass.T = std::max(g.clientY * ty + gap, g.virtualTop * ty + gap);
    pass.B = std::min((g.clientY + g.clientHeight) * ty - gap, g.virtualBottom * ty - gap);
    res.L = pass.L, res.R = pass.R, res.T = pass.T, res.B = pass.B;
    res.resizeView = true;
    res.logo = std::array<int32_t, 2>{g.clientWidth - g.logoWidth - 5, 5};
    if (g.snapPanels)
        for (const DockRow &row : Rows)
            pass.Run(row, res.moves);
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

PanelRect RectOf(const Form *w) {
    if (!w)
        return {};
    return {true, w->isVisible(), double(w->Left()), double(w->Top()), double(w->Width()),
            double(w->Height())};
}

} // namespace

Form *DockedWindow(DockPanel panel) {
    if (panel == P::View)
        return ViewForm(Views);
    if (panel == P::Graph3D)
        return ViewForm(Graph3Ds);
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

void ArrangePanels() {
    if (!MainForm())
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
    for (const DockMove &m : r.moves) {
        Form *w = DockedWindow(m.panel);
        const int left = int(std::lround(m.left)), top = int(std::lround(m.top));
        if (w && (w->Left() != left || w->Top() != top))
            w->Move(left, top);
    }
    if (r.redraw)
        CallService(MainServices.RedrawViews, -2);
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
    const double ow = form.Width(), oh = form.Height();
    const double nw = w ? NewOuterExtent(ow, form.ScaleWidth(), *w, add, TwipsPerPixelX()) : ow;
    const double nh = h ? NewOuterExtent(oh, form.ScaleHeight(), *h, add, TwipsPerPixelY()) : oh;
    if (nw == ow && nh == oh)
        return false;
    form.Move(form.Left(), form.Top(), int(std::lround(nw)), int(std::lround(nh)));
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
