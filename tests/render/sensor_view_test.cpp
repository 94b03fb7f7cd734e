// A View window set to the onboard camera of a loaded sensor: the follow mode's own path takes
// the sensor's field of view, fits the window's picture to the sensor's pixels, projects for
// that size and names the window after the sensor and the mission target.
#include "render_gl.h"
#include "scene_fixture.h"

#include "platform/toolkit/form.h"
#include "render/frame_record.h"
#include "startup/names.h"
#include "startup/sensors.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <string>
#include <vector>

namespace tarvo {
namespace {

class SensorView : public testing::Test {
protected:
    void SetUp() override {
        MAIN_VIEW_GL_OR_FAIL(gl_);
        scene_.Load(); // the frames drawn on the way
        InitNames();
        Sensors = {SensorRecord{"TOSHIBA TCM8230MD", 1.0 / 6, 57.4, 330, 246, ""}};
        SensorCount = 1;
        CurrentSensor = 0;
        MissionTarget = 0;
        CreateViewForm(Views[0]);
    }
    void TearDown() override {
        Sensors = savedSensors_;
        SensorCount = savedCount_;
        CurrentSensor = savedCurrent_;
        MissionTarget = savedTarget_;
        LastMissionTarget = savedLastTarget_;
    }
    // Opens the first View window on the onboard camera, as the "Onboard sensor" item does.
    ViewData &OpenOnboard() {
        ToggleView(Views[0], false, true);
        return Views[0];
    }
    static std::string Caption(const ViewData &v) { return static_cast<Form *>(v.Form)->Caption(); }
    static bool Showing(const ViewData &v, int width, int height) {
        const GlSurface *s = ViewSurface(v);
        return s && s->width() == width && s->height() == height;
    }

    test::MainViewGL gl_{200, 150};
    test::SceneFixture scene_;
    const std::vector<SensorRecord> savedSensors_ = Sensors;
    const int32_t savedCount_ = SensorCount, savedCurrent_ = CurrentSensor;
    const int32_t savedTarget_ = MissionTarget, savedLastTarget_ = LastMissionTarget;
};

TEST_F(SensorView, OnboardWindowTakesTheSensorsFieldSizeAndName) {
    ViewData &v = OpenOnboard();
    ASSERT_NE(v.GLContext, nullptr);
    EXPECT_EQ(v.Follow, FollowOnboard);
    EXPECT_DOUBLE_EQ(v.FieldOfView, 57.4);
    EXPECT_EQ(Caption(v), "TOSHIBA TCM8230MD");
    // The window grows to show the sensor's picture pixel for pixel; its projection follows.
    const ProjectionSetup p = ComputeProjection(330, 246, 57.4, v.Distance, false, true, 0);
    test::WaitFor([&] { return Showing(v, 330, 246) && v.Width == p.Width; });
    ASSERT_TRUE(Showing(v, 330, 246));
    EXPECT_EQ(v.Width, p.Width);
    EXPECT_EQ(v.Height, p.Height);
    EXPECT_EQ(v.Projection, p.Projection);
    // Leaving the onboard camera gives the window its own caption back.
    RequestFollow(v, FollowSimul);
    EXPECT_EQ(Caption(v), "View");
}

TEST_F(SensorView, CaptionNamesTheMissionTarget) {
    ViewData &v = OpenOnboard();
    ASSERT_NE(v.GLContext, nullptr);
    struct Case {
        int32_t target;
        const char *caption;
    };
    const Case cases[] = {
        {0, "TOSHIBA TCM8230MD"},
        {2, "TOSHIBA TCM8230MD - Earth"},
        {CodeMars, "TOSHIBA TCM8230MD - Mars"},
        {CodeMoon, "TOSHIBA TCM8230MD - Moon"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        MissionTarget = c.target;
        ResizeView(v);
        EXPECT_EQ(Caption(v), c.caption);
        MissionTarget = 0;
        SetViewCaption();
        EXPECT_EQ(Caption(v), "TOSHIBA TCM8230MD");
    }
}

// Without a sensor, or with one whose field of view was not readable, the onboard camera keeps
// the default field; without one the window is not fitted nor renamed.
TEST_F(SensorView, NoSensorOrNoFieldGivesTheDefaultField) {
    struct Case {
        const char *what;
        int32_t count;
        double fieldOfView;
        const char *caption;
    };
    const Case cases[] = {
        {"no sensor loaded", 0, 57.4, "View"},
        {"a sensor without a field", 1, 0, "TOSHIBA TCM8230MD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SensorCount = c.count;
        Sensors[0].FieldOfView = c.fieldOfView;
        ViewData &v = OpenOnboard();
        ASSERT_NE(v.GLContext, nullptr);
        EXPECT_EQ(v.Follow, FollowOnboard);
        EXPECT_DOUBLE_EQ(v.FieldOfView, 45);
        EXPECT_EQ(Caption(v), c.caption);
        ToggleView(v, false, false); // closes it
        ASSERT_EQ(v.GLContext, nullptr);
    }
}

} // namespace
} // namespace tarvo
