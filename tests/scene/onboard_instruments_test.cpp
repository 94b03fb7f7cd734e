// The Deviation and Trace instruments of the onboard camera, read back through GL feedback.
#include "frame/redraw.h"
#include "render/images.h"
#include "render/view_windows.h"
#include "scene/onboard_overlays.h"
#include "scene_gl.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tarvo {
namespace {

class OnboardInstrumentsGL : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::SceneWindow::Get().Use());
        view_.Width = view_.Height = test::kWindowSize;
        // Pixels about the window centre, y up, as the capture reads them back.
        view_.PixelScale = {2.0f / test::kWindowSize, 0, 0, 0, 0, 2.0f / test::kWindowSize, 0, 0,
                            0, 0, -1, 0, 0, 0, 0, 1};
        TraceHistoryX.fill(7);
        TraceHistoryY.fill(5);
        TraceHistoryValid.fill(255);
        HistorySlot = 20;
        TargetOffset = {40, -20, 0.5f, 1};
    }
    void TearDown() override {
        RenderToolsExt = savedExt_;
        HistorySlot = 0;
        TargetOffset = {};
        TraceHistoryValid.fill(0);
    }
    std::vector<test::Primitive> Draw(int32_t tools) {
        RenderToolsExt = (savedExt_ & ~(ToolFlagsExt::Deviation | ToolFlagsExt::Trace)) | tools;
        return test::Capture(test::kWindowSize / 2.0, [&] { DrawDeviation(view_); });
    }
    static bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }
    ViewData view_;
    int32_t savedExt_ = RenderToolsExt;
};

TEST_F(OnboardInstrumentsGL, TraceCrossIsNeverMirroredAndGapsFollowTheFramesOutOfView) {
    for (const int32_t tools : {ToolFlagsExt::Trace, ToolFlagsExt::Trace | ToolFlagsExt::Deviation}) {
        SCOPED_TRACE(tools);
        // Out of view 10 to 14 frames ago.
        TraceHistoryValid.fill(255);
        for (int i = 10; i <= 14; ++i)
            TraceHistoryValid[static_cast<size_t>(20 - i)] = 0;
        const auto prims = Draw(tools);
        bool cursor = false;
        std::set<int> rows; // the frames back that the x strip passes through
        const int q = test::kWindowSize / 2 + 1;
        for (const test::Primitive &p : prims) {
            if (p.kind != test::Primitive::Line)
                continue;
            if (Near(p.v[0].x, 40) && Near(p.v[1].x, 40))
                cursor = true;
            if (Near(p.v[0].x, 7) && Near(p.v[1].x, 7))
                for (const auto &v : p.v)
                    for (int i = 0; i <= 100; ++i)
                        if (Near(v.y, q * i / 100))
                            rows.insert(i);
        }
        EXPECT_TRUE(cursor) << "the target cross at +40 px";
        // The newest point is this frame's offset (+40), the older ones the stored 7 px; the
        // oldest, at q = half the height + 1, lies just outside the window.
        std::set<int> expected;
        for (int i = 1; i < 100; ++i)
            if (i < 10 || i > 14)
                expected.insert(i);
        EXPECT_EQ(rows, expected);
        // The current frame was stored as in view.
        EXPECT_EQ(TraceHistoryValid[20], 255);
        EXPECT_EQ(TraceHistoryX[20], 40);
    }
}

TEST_F(OnboardInstrumentsGL, DeviationIsMirroredAndScaledByTheCrosshair) {
    const GLImage savedCrosshair = CrosshairImage;
    CrosshairImage.Width = 30; // a = 15, c = 20
    DeviationHistoryX.fill(0);
    DeviationHistoryY.fill(0);
    DeviationAngleX = 0.5;
    DeviationAngleY = -1;
    const auto prims = Draw(ToolFlagsExt::Deviation);
    DeviationAngleX = DeviationAngleY = 0;
    CrosshairImage = savedCrosshair;
    EXPECT_EQ(DeviationHistoryX[20], 0.5f);
    // The newest samples at (-a x, c + 1) and (c + 1, -a y), then turned by the mirror; the
    // oldest, at 0 rad, at c + k 100 + 1 = 121 on the axes.
    auto has = [&](double x, double y) {
        for (const test::Primitive &p : prims)
            for (const auto &v : p.v)
                if (p.kind == test::Primitive::Line && Near(v.x, x) && Near(v.y, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(has(7.5, -21));
    EXPECT_TRUE(has(-21, -15));
    EXPECT_TRUE(has(0, -121));
    EXPECT_TRUE(has(-121, 0));
    EXPECT_FALSE(has(-7.5, 21)); // unmirrored
    EXPECT_TRUE(Draw(0).empty());
}

} // namespace
} // namespace tarvo
