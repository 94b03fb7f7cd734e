// The one window binder: a start-up row loads and unloads the window, the registry and the
// settings entry reach it while it exists, and its Panels menu check follows it.
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/placement.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(WindowBinder, TheStartupRowMakesTheWindowThatTheRegistryAndTheSettingsReach) {
    test::UiApp();
    UpdateScreenMetrics(); // the placement is kept on the screen the program measured
    ResetWindowModel();
    StartupWindow *row = FindStartupWindow("Calc");
    const StartupWindow saved = *row;
    int made = 0, unloaded = 0;
    ASSERT_TRUE(BindWindow({"Calc", "mnPanelsTrajectory",
                            [&] {
                                ++made;
                                return new PanelForm(nullptr);
                            },
                            [&](PanelForm &w) {
                                EXPECT_EQ(FindWindow("Calc"), &w); // still registered
                                ++unloaded;
                            }}));
    EXPECT_FALSE(BindWindow({"NoSuchWindow", "", [] { return new PanelForm(nullptr); }, {}}));

    // Before the load the entry holds what the settings give it.
    Window("Calc").ApplyPlacement("100,120,300,200");
    EXPECT_FALSE(Window("Calc").Visible());
    EXPECT_EQ(FindWindow("Calc"), nullptr);

    row->Load();
    PanelForm *w = BoundWindow("Calc");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(FindWindow("Calc"), w);
    EXPECT_EQ(w->NormalRect(), QRect(100, 120, 300, 200)); // the held placement applied

    EXPECT_TRUE(ActivateWindow("Calc"));
    EXPECT_TRUE(test::WaitFor([&] { return w->isVisible(); }));
    EXPECT_TRUE(Window("Calc").Visible());
    EXPECT_TRUE(Check("mnPanelsTrajectory").Checked());
    ActivateWindow("Calc");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Check("mnPanelsTrajectory").Checked());

    row->Unload();
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(BoundWindow("Calc"), nullptr);
    EXPECT_EQ(FindWindow("Calc"), nullptr);
    EXPECT_FALSE(Window("Calc").Visible());
    row->Unload(); // twice does nothing
    EXPECT_EQ(unloaded, 1);
    *row = saved;
    ResetWindowModel();
}

} // namespace
} // namespace tarvo
