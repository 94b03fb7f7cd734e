// The camera operations on view records: zoom and field-of-view steps and clamps, the follow,
// look-at and relative-to cycles, the angle presets, the asymmetry rounding, pans, the flat
// view, and the auxiliary windows' presets.
#include "frame/camera_controls.h"
#include "frame/plots.h"
#include "render/render_hooks.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// Running, so that the operations change the records without drawing.
class CameraOps : public testing::Test {
protected:
    // Each test works on v, a local copy of the default main view, so changes to v leave the
    // global MainView alone. Scale 1 and Side 600 are fixed here because the pan factor and the
    // flat distance depend on them.
    void SetUp() override {
        saved = RunState;
        RunState = RunStateRunning;
        RenderHooks = RenderHookTable{};
        InvertZoom = false;
        InvertMovement = InvertRotation = 0;
        v = DefaultMainView();
        v.Scale = 1;
        v.Side = 600;
    }
    // The operations also write globals, such as the asymmetry and MainView's auto-zoom flag, so
    // these go back to their defaults before the next test.
    void TearDown() override {
        RunState = saved;
        InvertZoom = false;
        InvertMovement = InvertRotation = 0;
        AsymmetricRender = 0;
        SetDefaultViews();
    }
    int32_t saved = 0;
    ViewData v;
};

TEST_F(CameraOps, ZoomStepsAndClamps) {
    struct Case {
        bool invert;
        int op; // 0 ZoomIn, 1 ZoomOut, 2 absolute
        bool fine;
        double from, amount, expected;
    };
    const Case cases[] = {
        {false, 0, false, 3e6, 0, 1875000}, {false, 1, true, 3e6, 0, 3600000},
        {true, 0, false, 3e6, 0, 4800000},  {true, 1, true, 3e6, 0, 2500000},
        {false, 2, false, 3e6, 10, 1000},   {false, 2, false, 3e6, 1e25, 1e20},
        {false, 0, false, 1200, 0, 1000},
    };
    // A normal step is a factor of 1.6 and a fine one 1.2: 3e6 / 1.6 = 1875000 and 3e6 * 1.2 =
    // 3600000. InvertZoom swaps dividing and multiplying. The distance is held between 1000 and
    // 1e20, so 1200 / 1.6 = 750 ends at 1000.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.from << " " << c.invert);
        InvertZoom = c.invert;
        v.Distance = c.from;
        // The flag is set on MainView, not on v: a zoom of another record must still switch off
        // the main view's auto-zoom.
        MainView.AutoZoom = 255;
        if (c.op == 0)
            ZoomIn(v, c.fine, false);
        else if (c.op == 1)
            ZoomOut(v, c.fine, false);
        else
            ZoomView(v, c.amount, false, false);
        EXPECT_DOUBLE_EQ(v.Distance, c.expected);
        EXPECT_EQ(MainView.AutoZoom, 0);
    }
}

TEST_F(CameraOps, FieldOfViewClampsAndFreesTheCamera) {
    struct Case {
        double from, degrees;
        bool relative, invert;
        double expected;
    };
    // The range is one arcsecond (1/3600 degree) to 160 degrees. The relative step 45 - 50 = -5 is
    // raised to the lower end, and with InvertZoom a relative +5 is subtracted, giving 40.
    for (const Case &c : {Case{45, -50, true, false, 1.0 / 3600}, Case{45, 200, false, false, 160},
                          Case{45, 5, true, true, 40}, Case{45, 0, false, false, 1.0 / 3600}}) {
        InvertZoom = c.invert;
        v.FieldOfView = c.from;
        // Set before every case, so that the check below sees the call itself clear it.
        v.Free = 255;
        SetFieldOfView(v, c.degrees, false, c.relative);
        EXPECT_DOUBLE_EQ(v.FieldOfView, c.expected) << c.degrees;
        EXPECT_EQ(v.Free, 0);
    }
}

TEST_F(CameraOps, FollowCycleAndFreeCamera) {
    v.Follow = 6; // Moon
    // A value of -1 asks for the next mode; from a body it leads back to Simul.
    SetFollow(v, -1);
    EXPECT_EQ(v.Follow, FollowSimul);
    EXPECT_EQ(v.Free, 0);

    // When the camera is free, -1 does not advance the cycle: it only attaches the camera again
    // and keeps the mode.
    for (int32_t follow : {int32_t{FollowSimul}, int32_t{FollowTactic}, int32_t{FollowShip}, 5}) {
        v.Follow = follow;
        v.Free = 255;
        SetFollow(v, -1);
        EXPECT_EQ(v.Free, 0) << follow;
        EXPECT_EQ(v.Follow, follow);
    }

    // Free from Simul lands on Ship, detached; Tactic sets its angles; a planet raises the
    // distance to ten radii.
    v.Follow = FollowSimul;
    SetFollow(v, 0);
    EXPECT_EQ(v.Follow, FollowShip);
    EXPECT_EQ(v.Free, 255);
    SetFollow(v, FollowTactic);
    EXPECT_EQ(v.Free, 0);
    EXPECT_EQ(v.Pitch, -135);
    // The max keeps the expectation right even where ten radii come to less than the 1000 the view
    // starts from.
    const double radius = BodyByCode(6).EquatorialRadius;
    v.Distance = 1000;
    SetFollow(v, 6);
    EXPECT_DOUBLE_EQ(v.Distance, std::max(1000.0, 10 * radius));
}

TEST_F(CameraOps, LookAtAndRelativeToCycles) {
    struct Case {
        int32_t from, value, expected;
    };
    // With -1 the cycle runs 7, 0, 4, 5. An explicit value is not stored as given: 2 ends as 4.
    for (const Case &c : {Case{7, -1, 0}, Case{0, -1, 4}, Case{4, -1, 5}, Case{5, 2, 4}}) {
        v.LookAt = c.from;
        SetLookAt(v, c.value);
        EXPECT_EQ(v.LookAt, c.expected) << c.from;
    }
    // Here the cycle leads from 4 to 5 to 6, and from 7 or 8 back to 0. Unlike the look-at
    // setting, an explicit 6 is stored unchanged.
    for (const Case &c :
         {Case{8, -1, 0}, Case{4, -1, 5}, Case{5, -1, 6}, Case{7, -1, 0}, Case{0, 6, 6}}) {
        v.RelativeTo = c.from;
        SetRelativeTo(v, c.value);
        EXPECT_EQ(v.RelativeTo, c.expected) << c.from;
    }
}

TEST_F(CameraOps, ResetViewAnglesSteps) {
    struct Case {
        int32_t follow;
        bool flat;
        double yaw, pitch, yaw2, pitch2;
    };
    // Within a mode each row starts from the result of the row before. Simul first clears the yaw
    // and keeps the pitch, then levels the pitch, then looks straight down. Tactic goes from -135
    // to -90 to -180, and the flat view alternates between (0, -90) and (45, -150).
    const Case cases[] = {
        {FollowSimul, false, 10, -30, 0, -30},  {FollowSimul, false, 0, -30, 0, 0},
        {FollowSimul, false, 0, 0, 0, -90},     {FollowTactic, false, 0, -135, 0, -90},
        {FollowTactic, false, 0, -90, 0, -180}, {FollowShip, true, 0, -90, 45, -150},
        {FollowShip, true, 45, -150, 0, -90},
    };
    for (const Case &c : cases) {
        v.Follow = c.follow;
        v.Flat = c.flat ? 255 : 0;
        // The roll starts at 5 so that its reset shows in every row, including those where the yaw
        // stays 0.
        v.Yaw = c.yaw, v.Pitch = c.pitch, v.Roll = 5;
        ResetViewAngles(v);
        EXPECT_EQ(v.Yaw, c.yaw2) << c.follow << " " << c.yaw << " " << c.pitch;
        EXPECT_EQ(v.Pitch, c.pitch2) << c.follow << " " << c.yaw << " " << c.pitch;
        EXPECT_EQ(v.Roll, 0);
    }
}

TEST_F(CameraOps, AsymmetryKeepsHundredthsRoundingHalvesUp) {
    int layouts = 0;
    RenderHooks.LayoutPanels = [&] { ++layouts; };
    struct Case {
        double value;
        bool add;
        double expected;
    };
    // The order of the cases matters, because the added 0.05 builds on the -0.12 left by the
    // second one and gives -0.07. Halves go up, not away from zero: -12.5 hundredths become -12
    // and 0.5 becomes 1.
    for (const Case &c : {Case{0.123, false, 0.12}, Case{-0.125, false, -0.12},
                          Case{0.05, true, -0.07}, Case{0.005, false, 0.01}}) {
        StepAsymmetry(c.value, c.add);
        EXPECT_NEAR(AsymmetricRender, c.expected, 1e-12) << c.value;
    }
    // Every step lays the panels out once, whether it sets or adds.
    EXPECT_EQ(layouts, 4);
}

TEST_F(CameraOps, PansScaleRelativeDeltasOnly) {
    v.Follow = FollowSimul;
    double dx = 10, dy = 20, dz = 30;
    // The deltas are passed by reference, so they must be variables. An absolute pan adds them
    // unscaled.
    PanView(v, dx, dy, dz, false, false);
    EXPECT_EQ(v.OffsetX, 10);
    EXPECT_EQ(v.OffsetY, 20);
    EXPECT_EQ(v.OffsetZ, 30);

    // Relative: k = Scale·Distance/Side/1.2, y and z negated; the x flip of InvertMovement.
    v.Distance = 720000; // k = 1000
    // Here k = 1 * 720000 / 600 / 1.2 = 1000. The caller's deltas come back scaled, as 1000 and
    // -2000, but without the inversion: dx stays positive while OffsetX goes down to 10 - 1000 =
    // -990.
    InvertMovement = 1;
    dx = 1, dy = 2, dz = 3;
    PanView(v, dx, dy, dz, false, true);
    EXPECT_DOUBLE_EQ(dx, 1000);
    EXPECT_DOUBLE_EQ(dy, -2000);
    EXPECT_DOUBLE_EQ(v.OffsetX, 10 - 1000);
    EXPECT_DOUBLE_EQ(v.OffsetY, 20 - 2000);
    EXPECT_DOUBLE_EQ(v.OffsetZ, 30 - 3000);

    // InvertMovement is still 1 here, yet OffsetX goes up by 5, so the model pan does not take
    // that flip. With k = 1 only the negated y and z remain to be seen.
    ViewData m = DefaultModelView();
    m.Side = 100;
    m.Distance = 120; // k = 1
    dx = 5, dy = 6, dz = 7;
    PanModelView(m, dx, dy, dz, false, false);
    EXPECT_EQ(m.OffsetX, 5);
    EXPECT_EQ(m.OffsetY, -6);
    EXPECT_EQ(m.OffsetZ, -7);
}

TEST_F(CameraOps, FlatViewInAndOut) {
    v.Follow = FollowSimul;
    v.Scale = 2;
    v.OffsetX = 7;
    // Going flat detaches the camera, clears the offsets and divides the fixed distance by the
    // scale: 49000000 / 2 = 24500000.
    ToggleFlat(v);
    EXPECT_EQ(v.Flat, 255);
    EXPECT_EQ(v.Free, 255);
    EXPECT_EQ(v.Ortho, 255);
    EXPECT_EQ(v.Pitch, -90);
    EXPECT_EQ(v.Yaw, 0);
    EXPECT_EQ(v.OffsetX, 0);
    EXPECT_DOUBLE_EQ(v.Distance, 49000000 / 2.0);
    EXPECT_EQ(v.Follow, FollowShip);

    // Leaving the flat view does not restore the Simul mode it was entered from; it attaches to
    // Tactic.
    ToggleFlat(v);
    EXPECT_EQ(v.Flat, 0);
    EXPECT_EQ(v.Follow, FollowTactic);
    EXPECT_EQ(v.Free, 0);
    EXPECT_EQ(v.Ortho, 0);

    // An onboard view only flips the flag.
    v.Follow = FollowOnboard;
    ToggleFlat(v);
    EXPECT_EQ(v.Flat, 255);
    EXPECT_EQ(v.Follow, FollowOnboard);
}

TEST_F(CameraOps, AuxiliaryPresetCycles) {
    ViewData m = DefaultModelView();
    const double model[][2] = {{-90, 0}, {0, 0}, {0, 90}, {-30, 15}};
    // The calls act on one record, so the rows must stay in the order of the cycle.
    for (const auto &step : model) {
        PresetView(m);
        EXPECT_EQ(m.Yaw, step[0]);
        EXPECT_EQ(m.Pitch, step[1]);
        EXPECT_EQ(m.Distance, 10);
    }
    ViewData m2 = DefaultModel2View();
    const double model2[][3] = {{-90, 0, 20}, {0, 0, 20}, {-90, 90, 0}, {-135, 0, 20}};
    // The third step looks from straight above and is the only one with a zero OffsetY.
    for (const auto &step : model2) {
        PresetView(m2);
        EXPECT_EQ(m2.Yaw, step[0]);
        EXPECT_EQ(m2.Pitch, step[1]);
        EXPECT_EQ(m2.OffsetY, step[2]);
    }

    // Graph3D: away from home the camera goes home keeping its angles; at home it steps.
    ViewData g = DefaultGraph3DView();
    PlotData &plot = PlotOf(g);
    // PlotOf returns a reference to the plot that PresetView reads. A home distance of 0 counts as
    // not set, and the first call fills in 250.
    plot.HomeColumn = 50, plot.HomeRow = 60, plot.HomeHeight = 7, plot.HomeDistance = 0;
    g.Yaw = 10, g.Pitch = 20;
    PresetView(g);
    EXPECT_EQ(plot.HomeDistance, 250);
    EXPECT_EQ(g.OffsetX, 50);
    EXPECT_EQ(g.Distance, 250);
    EXPECT_EQ(g.Yaw, 10);
    PresetView(g);
    EXPECT_EQ(g.Yaw, 45);
    EXPECT_EQ(g.Pitch, 45);
    PresetView(g);
    EXPECT_EQ(g.Yaw, 0);
    EXPECT_EQ(g.Pitch, 0);
    // Assigning the list invalidates the reference plot, so this must come after its last use.
    Graph3DPlots.assign(1, PlotData{});

    ViewData z = DefaultModelView();
    // The model zoom has its own limits, 0.001 to 1000000, so a request for 0 still leaves a
    // positive distance.
    ZoomModelView(z, 1e9, false);
    EXPECT_EQ(z.Distance, 1000000);
    ZoomModelView(z, 0, false);
    EXPECT_EQ(z.Distance, 0.001);
}

} // namespace
} // namespace tarvo
