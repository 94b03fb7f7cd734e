// Clicks in the main view over the scene fixture (the Earth at the centre, the spacecraft
// somewhere in front of it): the pick render, the selection it leaves, and
// the Shift and Ctrl clicks.
#include "engine/catalogue_refs.h"
#include "frame/picking.h"
#include "frame/redraw.h"
#include "render/labels.h"
#include "render/selection.h"
#include "render_gl.h"
#include "scene_fixture.h"
#include "startup/names.h"
#include "state/simulation.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tarvo {
namespace {

// The Earth in the middle of a 320 x 240 main view, seen from 2.5e7 m.
class PickGL : public ::testing::Test {
protected:
    void SetUp() override {
        MAIN_VIEW_GL_OR_FAIL(gl_);
        InitNames();
        scene_.Load();
        MainView.Follow = CodeEarth;
        MainView.Distance = 2.5e7;
        MainView.Pitch = -90;
        ResizeView(MainView);
        // Without the launch site's labels, which take the place of the planet labels.
        RenderTools &= ~ToolFlags::Launch;
        RunState = 1; // no redraws of their own
        Selected = LastSelected = {};
        ClearMeasureRefs();
    }
    void TearDown() override {
        RunState = savedRun_;
        RenderTools = savedTools_;
        Selected = LastSelected = {};
        ClearMeasureRefs();
        Moons.clear();
        MoonCount = 0;
    }
    // A click at the centre of the view (the Earth's label point) or in a corner (nothing).
    void ClickCentre(int16_t shift = 0) {
        PickObject(static_cast<float>(MainView.Width / 2), static_cast<float>(MainView.Height / 2),
                   MainView, shift);
    }
    void ClickCorner(int16_t shift = 0) {
        PickObject(static_cast<float>(empty_[0]), static_cast<float>(empty_[1]), MainView, shift);
    }
    // Clicks 28 px apart cover the view (the catch square is 29 px wide): what they pick, and
    // a click point that picks nothing.
    std::vector<ObjectRef> Scan() {
        std::vector<ObjectRef> found;
        for (int y = 14; y < MainView.Height; y += 28)
            for (int x = 14; x < MainView.Width; x += 28) {
                PickObject(static_cast<float>(x), static_cast<float>(y), MainView, 0);
                if (Selected.Kind != 0)
                    found.push_back(Selected);
                else
                    empty_ = {x, y};
            }
        Selected = LastSelected = {};
        return found;
    }
    std::array<int, 2> empty_{-1, -1};

    test::MainViewGL gl_;
    test::SceneFixture scene_;
    int32_t savedRun_ = RunState;
    int32_t savedTools_ = RenderTools;
};

TEST_F(PickGL, ClickingSelectsTheNearestAndEmptySpaceClears) {
    const std::vector<ObjectRef> found = Scan();
    ASSERT_GE(empty_[0], 0);
    EXPECT_NE(std::find(found.begin(), found.end(), ObjectRef{ObjectSpacecraft, 0}), found.end());
    ClickCentre();
    EXPECT_EQ(Selected, (ObjectRef{ObjectPlanet, CodeEarth}));
    EXPECT_EQ(LastSelected, Selected);
    EXPECT_EQ(PickShift, 0);
    ClickCentre(); // the same object again keeps it
    EXPECT_EQ(Selected, (ObjectRef{ObjectPlanet, CodeEarth}));
    EXPECT_EQ(PreviousSelected, Selected);

    ClickCorner();
    EXPECT_EQ(Selected.Kind, 0);
    EXPECT_EQ(LastSelected, (ObjectRef{ObjectPlanet, CodeEarth})); // the Earth is always drawn

    // A moon whose family is not drawn is forgotten by a click on nothing.
    Moons.assign(1, SmallBodyRecord{});
    Moons[0].Name = "Io";
    MoonCount = 1;
    RenderTools &= ~ToolFlags::Moons;
    LastSelected = {ObjectMoon, 0};
    ClickCorner();
    EXPECT_EQ(Selected.Kind, 0);
    EXPECT_EQ(LastSelected.Kind, 0);
}

TEST_F(PickGL, CtrlAndShiftClicks) {
    Scan();
    ASSERT_GE(empty_[0], 0);
    // A Ctrl-click that the measurement does not take clears it.
    MeasureRefs = {ObjectRef{ObjectPlanet, CodeMars}, ObjectRef{ObjectSpacecraft, 0}, ObjectRef{}};
    ClickCorner(2);
    EXPECT_EQ(MeasureRefs[0].Kind, 0);
    EXPECT_EQ(PickShift, 0);
    // A plain click drops a measurement too.
    MeasureRefs[0] = {ObjectPlanet, CodeMars};
    ClickCorner(0);
    EXPECT_EQ(MeasureRefs[0].Kind, 0);

    MainView.RelativeTo = CodeSun;
    ClickCentre(1);
    EXPECT_EQ(MainView.RelativeTo, CodeEarth);
    ClickCorner(1);
    EXPECT_EQ(MainView.RelativeTo, 4);
}

TEST_F(PickGL, AViewWithoutContextOrOnboardIgnoresTheClick) {
    Selected = {ObjectPlanet, CodeMars};
    MainView.Follow = FollowOnboard;
    ClickCentre();
    EXPECT_EQ(Selected, (ObjectRef{ObjectPlanet, CodeMars}));
    MainView.Follow = CodeEarth;
}

} // namespace
} // namespace tarvo
