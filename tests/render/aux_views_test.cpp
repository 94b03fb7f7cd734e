// The Model, Model2 and Graph3D frames on the main test surface: which model each window
// shows, the rover readout, the plot's line runs and projections, the colour ramp, the surface
// colour maps, the cursor moves and picks, and a plot with too little data.
#include "recorded_primitives.h"
#include "render_gl.h"

#include "frame/aux_views.h"
#include "frame/plots.h"
#include "platform/toolkit/form.h"
#include "render/models.h"
#include "startup/named_colours.h"
#include "state/simulation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

using test::MainViewGL;

// A view of the kind drawn on the main surface and context.
ViewData OnMainSurface(ViewData v) {
    v.GLContext = MainView.GLContext;
    v.DC = MainView.DC ? MainView.DC : MainWindowSurface;
    ResizeView(v);
    return v;
}

// The pixel of the last auxiliary frame, read from its back buffer before the swap.
struct FramePixel {
    FramePixel(int x, int y) {
        AuxFrameObserver = [this, x, y](const ViewData &) {
            uint8_t px[4] = {};
            glReadBuffer(GL_BACK);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            rgb = {px[0], px[1], px[2]};
        };
    }
    ~FramePixel() { AuxFrameObserver = nullptr; }
    std::array<uint8_t, 3> rgb{1, 2, 3};
};

// A cube of flat colour round the Model2 camera's centre.
GLuint ColourCube(float r, float g, float b) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-60.0, 60.0}) {
            double c[4][3];
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const double corners[4][2] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = side;
                c[i][u] = corners[i][0];
                c[i][w] = corners[i][1];
                glVertex3dv(c[i]);
            }
        }
    glEnd();
    glEndList();
    return list;
}

TEST(AuxViews, RoverAnglesAndReadout) {
    struct Case {
        double ax, ay, az, pitch, roll;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, "Pitch: 00.0º  Roll: 00.0º"},
        {0, 1, 1, 45, 0, "Pitch: 45.0º  Roll: 00.0º"},
        {1, 1, 0, 0, 45, "Pitch: 00.0º  Roll: 45.0º"},
        {0, -1, 0, 180, 180, "Pitch: 180.0º  Roll: 180.0º"},
    };
    for (const Case &c : cases) {
        double pitch = 0, roll = 0;
        RoverAngles(c.ax, c.ay, c.az, pitch, roll);
        EXPECT_NEAR(pitch, c.pitch, 1e-12);
        EXPECT_NEAR(roll, c.roll, 1e-12);
        EXPECT_EQ(RoverReadout(pitch, roll), c.text);
    }
}

TEST(AuxViews, Model2ShowsTheModelOfTheStagePosition) {
    MainViewGL gl;
    ASSERT_TRUE(gl.ok());
    const int32_t savedHover = HoverModelList, savedSatellite = SatelliteModelList,
                  savedStages = StageModelLists;
    const GLuint red = ColourCube(1, 0, 0), green = ColourCube(0, 1, 0);
    const GLuint stages = glGenLists(8);
    for (GLuint i = 0; i < 8; ++i) {
        glNewList(stages + i, GL_COMPILE);
        glCallList(ColourCube(0, 0, 1));
        glEndList();
    }
    HoverModelList = static_cast<int32_t>(red);
    SatelliteModelList = static_cast<int32_t>(green);
    StageModelLists = static_cast<int32_t>(stages);
    Model2View = OnMainSurface(DefaultModel2View());
    struct Case {
        int32_t pos;
        std::array<uint8_t, 3> colour;
    };
    for (const Case &c : {Case{6, {255, 0, 0}}, Case{7, {0, 255, 0}}, Case{1, {0, 0, 255}}}) {
        StagePosSource = [&] { return c.pos; };
        FramePixel pixel(Model2View.Width / 2 + 40, Model2View.Height / 2 + 30);
        DrawModelWindows();
        EXPECT_EQ(pixel.rgb, c.colour) << c.pos;
    }
    StagePosSource = nullptr;
    HoverModelList = savedHover, SatelliteModelList = savedSatellite, StageModelLists = savedStages;
    Model2View = DefaultModel2View();
}

TEST(AuxViews, ModelTurnsWithTheRoverAttitude) {
    MainViewGL gl;
    ASSERT_TRUE(gl.ok());
    const int32_t savedRover = RoverModelList;
    // A red square right of the model's origin, facing the camera on +z.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3d(0.5, -1, 0);
    glVertex3d(3, -1, 0);
    glVertex3d(3, 1, 0);
    glVertex3d(0.5, 1, 0);
    glEnd();
    glEndList();
    RoverModelList = static_cast<int32_t>(list);
    ViewData v = DefaultModelView();
    v.Yaw = v.Pitch = 0;
    ModelView = OnMainSurface(v);
    const int cx = ModelView.Width / 2, cy = ModelView.Height / 2, d = ModelView.Side / 8;
    struct Case {
        double ax, ay, az;
        int x, y; // a pixel (GL window coordinates) that must be red
    };
    // Unrotated the square lies right of the centre; rolled by 90° it lies below it (the
    // pixels stay off the model axes, which turn with it).
    for (const Case &c :
         {Case{0, 1, 0, cx + 2 * d, cy + d / 2}, Case{1, 0, 0, cx + d / 2, cy - 2 * d}}) {
        RoverAttitudeSource = [&](double &ax, double &ay, double &az) {
            ax = c.ax, ay = c.ay, az = c.az;
            return true;
        };
        FramePixel pixel(c.x, c.y);
        DrawModelWindows();
        EXPECT_EQ(pixel.rgb, (std::array<uint8_t, 3>{255, 0, 0})) << c.ax;
    }
    RoverAttitudeSource = nullptr;
    RoverModelList = savedRover;
    ModelView = DefaultModelView();
}

// A load of the model set redraws the open Model and Model2 windows through their windows'
// paint handler (which in the program draws the window's frame, as here), running or not, and
// leaves the main context current; a closed window is not drawn, nor is anything for a load
// without redraw.
TEST(AuxViews, ModelWindowsAreDrawnAgainAfterTheModelsLoad) {
    struct Restore {
        ~Restore() {
            AuxFrameObserver = nullptr;
            RunState = runState;
            ModelView = DefaultModelView();
            Model2View = DefaultModel2View();
        }
        int32_t runState = RunState;
    } restore;
    MainViewGL gl;
    MAIN_VIEW_GL_OR_FAIL(gl);
    std::vector<int32_t> drawn;
    AuxFrameObserver = [&](const ViewData &v) { drawn.push_back(v.Mode); };
    int left = 0;
    for (ViewData *v : {&ModelView, &Model2View}) {
        CreateViewForm(*v);
        ViewSurface(*v)->Uncovered = [v] { DrawAuxView(*v); };
        // Side by side: closing one uncovers nothing of the other.
        static_cast<Form *>(v->Form)->move(left, 0);
        left += 500;
        ToggleView(*v, false, false);
        ASSERT_NE(v->GLContext, nullptr);
    }
    // The windows' first frames, when they are shown.
    auto has = [&](int32_t mode) { return std::count(drawn.begin(), drawn.end(), mode) != 0; };
    test::WaitFor([&] { return has(ViewModel) && has(ViewModel2); });
    ASSERT_TRUE(has(ViewModel) && has(ViewModel2));
    // A busy machine may bring a shown window's later exposes after its first frame: they are
    // drawn before the cases count (no new frame for 300 ms).
    {
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        size_t seen = drawn.size();
        while (quiet.elapsed() < 300 && total.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (drawn.size() != seen)
                seen = drawn.size(), quiet.restart();
        }
    }
    struct Case {
        const char *what;
        int32_t runState;
        bool redraw, model2Open;
        std::vector<int32_t> drawn;
    };
    const Case cases[] = {
        {"stopped", 0, true, true, {ViewModel, ViewModel2}},
        {"running", 1, true, true, {ViewModel, ViewModel2}},
        {"no redraw", 0, false, true, {}},
        {"Model2 closed", 0, true, false, {ViewModel}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.model2Open && Model2View.GLContext)
            ToggleView(Model2View, false, false);
        RunState = c.runState;
        drawn.clear();
        LoadModels(c.redraw, false);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(glXGetCurrentContext(), static_cast<GLXContext>(MainView.GLContext));
    }
}

// A 3 x 1 plot: one row holding 5, 0, 7.
PlotData RunPlot(int32_t style) {
    PlotData p = PlotData{};
    p.PlotStyle = style;
    p.Values = {{5}, {0}, {7}};
    p.FirstColumn = 0, p.LastColumn = 2, p.ColumnSpan = 2;
    p.ColumnStep = p.RowStep = 1;
    p.MinValue = 0, p.MaxValue = 7, p.ValueSpan = 7;
    p.FirstTick = 1, p.TickStep = 1;
    return p;
}

using test::Recorder;

TEST(Graph3DPlots, RunsOfValuesAndTheirProjections) {
    {
        Recorder r;
        DrawPlotLines(RunPlot(PlotStyles::XGraphLines));
        // Along x the 0 splits the row into two runs of one point each; along y the two end
        // columns are single points too.
        int alongRow = 0;
        for (const auto &p : r.primitives)
            if (p.first == GL_LINE_STRIP && p.second.size() == 1 && p.second[0].y == 0)
                ++alongRow;
        EXPECT_EQ(alongRow, 4);
        EXPECT_EQ(r.Count(GL_LINES, 2), 0);
    }
    {
        Recorder r;
        DrawPlotLines(RunPlot(PlotStyles::XProjection));
        EXPECT_EQ(r.Count(GL_LINES, 2), 4);      // a post at each end of both runs
        EXPECT_EQ(r.Count(GL_LINE_STRIP, 5), 1); // the floor outline
    }
    {
        // A row 5, 6, 0, 7: one run of two points and one of one.
        PlotData p = RunPlot(PlotStyles::XGraphLines);
        p.Values = {{5}, {6}, {0}, {7}};
        p.LastColumn = 3, p.ColumnSpan = 3;
        Recorder r;
        DrawPlotLines(p);
        EXPECT_EQ(r.Count(GL_LINE_STRIP, 2), 1);
    }
}

TEST(Graph3DPlots, ColourRampBands) {
    PlotData p = RunPlot(0);
    p.FirstTick = 0, p.TickStep = 10, p.MaxValue = 55; // MaxValue lies in band 5 (50..60)
    struct Case {
        double v;
        std::array<float, 3> rgb;
    };
    const Case cases[] = {
        {50, {0.25f, 0.25f, 1}},
        {55, {0.625f, 0.625f, 1}},
        {60, {1, 1, 1}},
        {95, {1, 1, 1}},
        {-5, {0.88f, 0.88f, 0.88f}},
        {-60, {0.88f, 0.88f, 0.88f}},
        {0, {0.88f, 0.88f, 0.88f}},
        {40, {1, 0.25f, 1}},
        {10, {0.5f, 0.88f, 0.5f}},
    };
    for (const Case &c : cases) {
        float rgb[3];
        PlotRampColour(p, c.v, 1, rgb);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgb[i], c.rgb[static_cast<size_t>(i)], 1e-5) << c.v << " " << i;
    }
    float dim[3];
    PlotRampColour(p, 60, 0.7, dim);
    EXPECT_NEAR(dim[0], 0.7f, 1e-6);
}

TEST(Graph3DPlots, CursorMovesStayInTheDataOnValues) {
    PlotData p = RunPlot(0);
    ViewData v = DefaultGraph3DView(); // no context: nothing is drawn
    p.CursorColumn = 2, p.CursorRow = 0, p.CursorValue = 7;
    MovePlotCursor(p, v, 1, 0, true);
    EXPECT_EQ(p.CursorColumn, 2);
    MovePlotCursor(p, v, -1, 0, true); // onto the 0
    EXPECT_EQ(p.CursorColumn, 2);
    EXPECT_EQ(p.CursorValue, 7);
    MovePlotCursor(p, v, 0, 0, false);
    EXPECT_EQ(p.CursorColumn, 0);
    EXPECT_EQ(p.CursorValue, 5);
    MovePlotCursor(p, v, -4, 3, false); // clamped to column 0, row 0: the cursor itself
    EXPECT_EQ(p.CursorColumn, 0);
}

// A 21 x 11 paraboloid plot in window 0.
PlotData Bowl() {
    PlotData p = PlotData{};
    p.Values.assign(21, std::vector<double>(11, 0));
    for (int x = 0; x <= 20; ++x)
        for (int y = 0; y <= 10; ++y)
            p.Values[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                100 - 0.2 * ((x - 10) * (x - 10) + (y - 5) * (y - 5));
    p.FirstColumn = 0, p.LastColumn = 20, p.FirstRow = 0, p.LastRow = 10;
    p.ColumnSpan = 20, p.RowSpan = 10;
    p.ColumnStep = p.RowStep = 1;
    p.MinValue = 70, p.MaxValue = 100, p.ValueSpan = 30;
    p.PeakColumn = 10, p.PeakRow = 5;
    p.FirstTick = 75, p.TickStep = 5;
    p.HomeColumn = 10, p.HomeRow = 5, p.HomeHeight = 85, p.HomeDistance = 60;
    p.CursorColumn = p.CursorRow = -1;
    p.TableName = "Bowl.csv", p.ColumnTitle = "X", p.RowTitle = "Y", p.ValueTitle = "Z";
    return p;
}

ViewData BowlView() {
    ViewData v = DefaultGraph3DView();
    v.OffsetX = 10, v.OffsetY = 5, v.OffsetZ = 85, v.Distance = 60;
    v.Yaw = 0, v.Pitch = 90; // looking straight down
    v.Ortho = 0;
    return OnMainSurface(v);
}

TEST(Graph3DPlots, SurfaceMapColoursAndCopies) {
    MainViewGL gl;
    ASSERT_TRUE(gl.ok());
    const int32_t savedWhite = ColorGraph3DFaceWhite;
    ColorGraph3DFaceWhite = static_cast<int32_t>(0xFFFF00FFu); // magenta
    ViewData v = BowlView();
    Graph3DPlots.assign(1, Bowl());
    Graph3DPlots[0].PlotStyle = PlotStyles::SolidGraph;
    FramePixel pixel(v.Width / 2 + 3, v.Height / 2 + 3);
    SetGraph3DColors(v, 7, -1);
    EXPECT_EQ(SurfaceMap(Graph3DPlots[0].PlotStyle), 7);
    EXPECT_EQ(LineMap(Graph3DPlots[0].PlotStyle), 0);
    EXPECT_NE(Graph3DPlots[0].Lists, 0);
    EXPECT_EQ(pixel.rgb, (std::array<uint8_t, 3>{255, 0, 255}));

    PlotData copy;
    copy.Lists = static_cast<int32_t>(glGenLists(2));
    CopyPlot(Graph3DPlots[0], copy);
    EXPECT_EQ(copy.Lists, 0);
    EXPECT_EQ(copy.PlotStyle, Graph3DPlots[0].PlotStyle);
    ResetPlotLists();
    EXPECT_EQ(Graph3DPlots[0].Lists, 0);
    ColorGraph3DFaceWhite = savedWhite;
    Graph3DPlots.assign(1, PlotData{});
}

TEST(Graph3DPlots, TooLittleDataOrNoContextDrawsNothing) {
    MainViewGL gl;
    ASSERT_TRUE(gl.ok());
    ViewData v = BowlView();
    Graph3DPlots.assign(1, Bowl());
    PlotData &p = Graph3DPlots[0];
    {
        ViewData closed = v;
        closed.GLContext = nullptr;
        Recorder r;
        DrawAuxView(closed);
        EXPECT_TRUE(r.primitives.empty());
        EXPECT_EQ(p.Lists, 0);
    }
    DrawAuxView(v);
    EXPECT_NE(p.Lists, 0);
    p.FirstColumn = p.LastColumn = 3;
    p.FirstRow = p.LastRow = 3;
    Recorder r;
    DrawAuxView(v);
    EXPECT_EQ(p.Lists, 0);
    EXPECT_TRUE(r.primitives.empty());
    Graph3DPlots.assign(1, PlotData{});
}

TEST(Graph3DPlots, PickNearAPointSetsTheCursorFarClearsIt) {
    MainViewGL gl;
    ASSERT_TRUE(gl.ok());
    ViewData v = BowlView();
    Graph3DPlots.assign(1, Bowl());
    Graph3DPlots[0].PlotStyle = PlotStyles::BasicStyle;
    // Where point (14, 7) lands in the window (y down).
    DrawAuxView(v);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -v.Distance);
    glRotated(v.Pitch - 90, 1, 0, 0);
    glRotated(v.Yaw, 0, 0, 1);
    glTranslated(-v.OffsetX, -v.OffsetY, -v.OffsetZ);
    const auto w = test::ProjectPoint(14, 7, Graph3DPlots[0].At(14, 7));
    PickPlotPoint(static_cast<int32_t>(std::lround(w[0])),
                  v.Height - 1 - static_cast<int32_t>(std::lround(w[1])), v);
    EXPECT_EQ(Graph3DPlots[0].CursorColumn, 14);
    EXPECT_EQ(Graph3DPlots[0].CursorRow, 7);
    EXPECT_DOUBLE_EQ(Graph3DPlots[0].CursorValue, Graph3DPlots[0].At(14, 7));

    PickPlotPoint(1, 1, v); // the corner: no point within 15 px
    EXPECT_EQ(Graph3DPlots[0].CursorColumn, -1);
    EXPECT_EQ(Graph3DPlots[0].CursorValue, 0);
    Graph3DPlots.assign(1, PlotData{});
}

TEST(Graph3DPlots, InformationText) {
    PlotData p = Bowl();
    p.ValueScale = 2;
    p.MinValue = 140, p.MaxValue = 200;
    EXPECT_EQ(PlotInfoText(p), "Propellant:  Bowl\x08\x0D\x08Z:  70.00 to 100.00\x08\x0D\x08"
                               "at:  Y=0.5, X=1\x08\x0D\x08X:  0 to 2\x08\x0D\x08Y:  0 to 1");
    p.CursorColumn = 3, p.CursorRow = 4, p.CursorValue = 9;
    p.RowSpan = 0;
    EXPECT_EQ(PlotInfoText(p), "Propellant:  Bowl\x08\x0D\x08Z:  70.00 to 100.00\x08\x0D\x08"
                               "at:  X=0.3\x08\x0D\x08X:  0 to 2");
}

} // namespace
} // namespace tarvo
