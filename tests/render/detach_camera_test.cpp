// Detaching the camera keeps the picture: for each follow mode, and for a change of the body a
// free camera is held relative to, the frame before and the frame after agree within one pixel.
#include "frame_image.h"
#include "render_gl.h"
#include "scene_fixture.h"

#include "frame/camera_controls.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "render/selection.h"
#include "startup/link_settings.h"
#include "state/environment.h"

#include <QImage>

#include <GL/gl.h>

#include <cstdlib>

namespace tarvo {
namespace {

using test::MainViewFrame;

// Pixels of a that no pixel of b within one pixel matches (each channel within 24).
int Unmatched(const QImage &a, const QImage &b) {
    int n = 0;
    // The outermost pixels are left out so that the 3 x 3 search around a pixel stays inside b,
    // which must be at least as large as a.
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QRgb q = b.pixel(x + dx, y + dy);
                    // The limit is inclusive and holds for red, green and blue separately: 100
                    // against 124 matches, 100 against 125 does not. Alpha is not compared.
                    found = std::abs(qRed(p) - qRed(q)) <= 24 &&
                            std::abs(qGreen(p) - qGreen(q)) <= 24 &&
                            std::abs(qBlue(p) - qBlue(q)) <= 24;
                }
            n += !found;
        }
    return n;
}

// The gl member is declared before the scene, so the context is made first and destroyed last.
// SetUp puts the global options and selection into a known state, since the tests here compare
// whole pictures and leftovers from another test would show in them.
class CameraDetach : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            GTEST_SKIP() << "needs an X display with GL (xcb platform)";
        scene.Load();
        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        LinkMode = 0;
        Selected = LastSelected = {};
        ResizeView(MainView);
    }
    // The selection is global and outlives the fixture, so it is cleared for the tests that
    // follow.
    void TearDown() override { Selected = LastSelected = {}; }

    test::MainViewGL gl{240, 180};
    test::SceneFixture scene;
};

TEST_F(CameraDetach, EveryFollowModeKeepsItsPicture) {
    struct Case {
        int32_t follow, relativeTo;
        double distance, yaw, pitch;
    };
    // The columns are follow mode, reference body, distance, yaw and pitch. Mode 6 and FollowShip
    // appear both with reference 0 and with another body, so detaching is tried from more than one
    // reference.
    const Case cases[] = {
        {FollowSimul, 0, 3e6, 0, -20},
        {FollowTactic, 0, 2e6, 30, -135},
        {FollowShip, 0, 3e7, 20, -30},
        {5, 0, 3e7, 0, -30},
        {6, 0, 2e7, 40, -10},
        {6, 5, 2e7, 40, -10},
        {FollowObject, 0, 2e7, 10, -20},
        {FollowShip, 6, 3e7, 20, -30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "follow " << c.follow << " relative " << c.relativeTo);
        MainView.Follow = c.follow;
        MainView.RelativeTo = c.relativeTo;
        MainView.Distance = c.distance;
        MainView.Yaw = c.yaw, MainView.Pitch = c.pitch, MainView.Roll = 0;
        // The previous case ended with a detached camera, so the free flag and the offsets must be
        // cleared or the next follow mode would not start from its own view.
        MainView.Free = 0;
        MainView.OffsetX = MainView.OffsetY = MainView.OffsetZ = 0;
        // FollowObject takes its object from the last selection; the other modes get an empty one
        // so that nothing carries over from an earlier case.
        LastSelected = c.follow == FollowObject ? ObjectRef{ObjectPlanet, 6} : ObjectRef{};
        const QImage before = MainViewFrame();
        DetachCamera(MainView);
        // Without this check a DetachCamera that did nothing would pass, because two frames of an
        // unchanged camera match trivially.
        EXPECT_EQ(MainView.Free, 255);
        const QImage after = MainViewFrame();
        // Half a percent of the pixels may differ: 216 for a picture of 240 x 180.
        EXPECT_LT(Unmatched(before, after), before.width() * before.height() / 200);
    }
}

// Paths, orbits and plane lines are drawn relative to the frame's body, so they change with the
// reference; the bodies show where the camera stands.
struct BodiesOnly {
    BodiesOnly() {
        // The whole table is copied before six of its drawers become empty functions, so the
        // destructor can put everything back at the end of the scope, even after an early return.
        saved = GlobeDrawerTable;
        GlobeDrawerTable.DrawPaths = [](int32_t, const BodyRecord &) {};
        GlobeDrawerTable.DrawOrbit = [](BodyRecord &, BodyRecord &, bool) {};
        GlobeDrawerTable.DrawOrbitalPlane = [](double, double, double, double, double, int32_t,
                                               int32_t, int32_t) {};
        GlobeDrawerTable.DrawPlaneCircle = [](double, double, double, double, int32_t, int32_t) {};
        GlobeDrawerTable.DrawPlaneProjection = [](double, double, double, double, double, double,
                                                  int32_t) {};
        GlobeDrawerTable.DrawTrajectoryPrediction = [](BodyRecord &, double, bool) {};
    }
    ~BodiesOnly() { GlobeDrawerTable = saved; }
    GlobeDrawers saved;
};

TEST_F(CameraDetach, FreeCameraKeepsItsPlaceWhenTheReferenceChanges) {
    // Must live until the second frame is drawn: both pictures have to leave out the same lines
    // for the comparison to mean anything.
    BodiesOnly bodies;
    MainView.Follow = FollowShip;
    MainView.Distance = 3e7;
    MainView.Yaw = 20, MainView.Pitch = -30;
    MainView.RelativeTo = 5;
    // The camera is detached while held relative to body 5, so the first picture already shows a
    // free camera and the change to body 6 is the one difference between the two frames.
    DetachCamera(MainView);
    const QImage before = MainViewFrame();
    SetRelativeTo(MainView, 6);
    // Confirms that the reference really moved; if it had stayed at 5, the pictures would agree
    // without proving anything.
    EXPECT_EQ(MainView.RelativeTo, 6);
    const QImage after = MainViewFrame();
    EXPECT_LT(Unmatched(before, after), before.width() * before.height() / 200);
}

} // namespace
} // namespace tarvo
