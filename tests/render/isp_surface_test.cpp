// A real table on the 3D surface plot: the specific impulse of liquid oxygen and RP-1 over the
// mixture ratio and the chamber pressure, computed by the propellant engine (shifting
// equilibrium, expanded to 1 atm), drawn with the default style and the colour ramp; the frame is
// kept as screenshots/isp_surface.png in the build folder.
#include "frame_image.h"
#include "render_gl.h"

#include "computation/propellant/problem.h"
#include "computation/propellant/propellant_data.h"
#include "frame/aux_views.h"
#include "frame/plots.h"
#include "render/fonts.h"

#include <QImage>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvo {
namespace {

// Isp in seconds at O/F = column / 10 and Pc = row / 10 MPa; 0 when not solved.
double Isp(int32_t column, int32_t row) {
    CPProblem p{};
    p.ProblemType = 3;
    p.ExitKind = 2;
    p.ExitValue = 1;
    p.ChamberPressure = row / 10.0 * 1e6 / 101325;
    p.ComponentCount = 2;
    p.Components[0] = {column / 10.0, CodeCP("OXYGEN (LIQUID)"), 0};
    p.Components[1] = {1, CodeCP("RP-1"), 0};
    ExecuteCP(&p);
    return p.Status == CPSolved ? p.ExitPerformance[5] / 9.80665 : 0;
}

// The table as the table scaler would leave it: data area, extremes, ticks and home.
PlotData IspPlot() {
    PlotData p = PlotData{};
    p.ColumnLimit = p.RowLimit = 100;
    p.Values.assign(101, std::vector<double>(101, 0));
    p.FirstColumn = 16, p.LastColumn = 34, p.ColumnStep = 1;
    p.FirstRow = 20, p.LastRow = 100, p.RowStep = 10;
    p.MinValue = 1e9, p.MaxValue = 0;
    for (int32_t x = p.FirstColumn; x <= p.LastColumn; x += p.ColumnStep)
        for (int32_t y = p.FirstRow; y <= p.LastRow; y += p.RowStep) {
            const double v = Isp(x, y);
            p.Values[static_cast<size_t>(x)][static_cast<size_t>(y)] = v;
            if (v == 0)
                continue;
            p.MinValue = std::min(p.MinValue, v);
            if (v > p.MaxValue)
                p.MaxValue = v, p.PeakColumn = x, p.PeakRow = y;
        }
    p.ValueScale = 0.5; // heights in index units, so the surface is not a needle
    p.MinValue *= p.ValueScale, p.MaxValue *= p.ValueScale;
    p.ValueSpan = p.MaxValue - p.MinValue;
    p.ColumnSpan = p.LastColumn - p.FirstColumn, p.RowSpan = p.LastRow - p.FirstRow;
    p.TickStep = 5;
    p.FirstTick = std::ceil(p.MinValue / p.TickStep) * p.TickStep;
    p.HomeColumn = 25, p.HomeRow = 60, p.HomeHeight = (p.MinValue + p.MaxValue) / 2;
    p.HomeDistance = 150;
    p.CursorColumn = p.CursorRow = -1;
    p.TableName = "LOX-RP1.csv", p.ColumnTitle = "O/F", p.RowTitle = "Pc", p.ValueTitle = "Isp";
    return p;
}

TEST(IspSurface, LoxRp1OverMixtureAndPressure) {
    const std::string thermo = TARVO_PROGRAM_DIR "/Propellants/Thermo.dat";
    if (!std::filesystem::exists(thermo))
        GTEST_SKIP() << "no Thermo.dat (scripts/prepare-thermo)";
    ASSERT_GT(InitCP(TARVO_SOURCE_DIR "/data/Propellants/Propellant.dat", thermo.c_str()), 0);
    Graph3DPlots.assign(1, IspPlot());
    const PlotData &p = Graph3DPlots[0];
    // Published behaviour of the pair: the best sea-level Isp lies near O/F 2.2 to 2.7 and
    // grows with the chamber pressure, at about 280 to 320 s.
    EXPECT_GE(p.PeakColumn, 21);
    EXPECT_LE(p.PeakColumn, 28);
    EXPECT_EQ(p.PeakRow, 100);
    EXPECT_GT(p.MaxValue / p.ValueScale, 280);
    EXPECT_LT(p.MaxValue / p.ValueScale, 320);
    EXPECT_GT(p.At(25, 100), p.At(25, 20));

    test::MainViewGL gl(560, 420);
    ASSERT_TRUE(gl.ok());
    ViewData v = DefaultGraph3DView();
    v.GLContext = MainView.GLContext;
    v.DC = MainWindowSurface;
    v.OffsetX = p.HomeColumn, v.OffsetY = p.HomeRow, v.OffsetZ = p.HomeHeight;
    v.Distance = p.HomeDistance;
    v.Ortho = 0;
    ResizeView(v);
    SetGraph3DStyle(v, PlotStyles::ShowZAxis | PlotStyles::MaxValue | PlotStyles::ShowZScale, -1,
                    true, false);
    QImage frame;
    SetGraph3DColors(v, 0, 0); // the colour ramp, with its legend
    AuxFrameObserver = [&](const ViewData &view) {
        frame = test::BackBuffer(view.Width, view.Height);
    };
    DrawAuxView(v);
    AuxFrameObserver = nullptr;
    ASSERT_FALSE(frame.isNull());
    std::filesystem::create_directories(TARVO_PROGRAM_DIR "/screenshots");
    frame.save(TARVO_PROGRAM_DIR "/screenshots/isp_surface.png");

    // The legend's first swatch (white at alpha 191) in the top right corner, and the
    // information box in the top left: both differ from the background.
    const QRgb background = frame.pixel(frame.width() / 2, frame.height() - 2);
    const int32_t side = 3 * std::max(MainGLFont.LineHeight, 1) / 2;
    const QRgb swatch = frame.pixel(frame.width() - 10 - side / 2, 10 + side / 2);
    EXPECT_GT(qRed(swatch), 200);
    EXPECT_GT(qBlue(swatch), 200);
    EXPECT_NE(swatch, background);
    EXPECT_EQ(PlotInfoText(p).substr(0, 20), "Propellant:  LOX-RP1");
    Graph3DPlots.assign(1, PlotData{});
}

} // namespace
} // namespace tarvo
