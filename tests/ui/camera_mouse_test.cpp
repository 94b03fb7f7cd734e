// The mouse on a 3D window: the drag table, the click rules and the pointer during drags.
#include "camera_recorder.h"
#include "render/selection.h"
#include "startup/startup.h"
#include "ui/main/camera_mouse.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

namespace tarvo {
namespace {

using test::Recorded;
using Calls = std::vector<std::string>;

// Feeds presses, moves and releases straight into a CameraMouse and compares the camera calls it
// makes, which the recorder keeps as lines of text. MouseDown notes the button, MouseMove turns a
// change of position into a drag or a hover hint, and MouseUp makes a click only if no drag took
// place. Buttons, drag flag, selection and pointer position are globals shared with the handler,
// so SetUp resets most of them and each sequence has to release what it pressed. Only the pointer
// test uses a shown window and the real cursor.
class CameraMouseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::UiApp(); }
    void SetUp() override {
        test::BindCameraRecorder();
        // The lambda reads the member on every call, so a test can switch the tip's state at any
        // point. TearDown drops the table because this entry captured the fixture.
        MainServices.TipVisible = [this] { return tipVisible; };
        Recorded().clear();
        MouseButtons = 0;
        Dragging = false;
        Selected = {};
        DebugMode = false;
        mouse.RightClick = [] { test::Record("RightClick"); };
    }
    void TearDown() override {
        MainServices = {};
        Selected = {};
        DebugMode = false;
    }

    // Presses the buttons one by one at (100, 100), then moves by (dx, dy) with them held.
    Calls Drag(int buttons, int shift, double dx, double dy) {
        // The buttons go down in the order left, right, middle, whatever the order in the mask.
        for (int b : {LeftButton, RightButton, MiddleButton})
            if (buttons & b)
                mouse.MouseDown(b, shift, 100, 100);
        // Clearing here leaves only what the move itself records.
        Recorded().clear();
        mouse.MouseMove(buttons, shift, 100 + dx, 100 + dy);
        return Recorded();
    }

    void ReleaseAll(int buttons) {
        for (int b : {LeftButton, RightButton, MiddleButton})
            if (buttons & b)
                mouse.MouseUp(b, 0, 100, 100);
    }

    QWidget surface;
    // Declared after surface because it is constructed from it, and members are initialised in
    // order of declaration.
    CameraMouse mouse{surface, [] { return &MainView; }};
    bool tipVisible = false;
};

constexpr int L = LeftButton, R = RightButton, M = MiddleButton;
constexpr int Sh = 1, C = 2, A = 4;

TEST_F(CameraMouseTest, DragTableGivesTheFirstMatchingRowsCall) {
    // Every row moves by (10, 4), so the factors can be read off. A right drag turns by half the
    // distance, 5 and 2, and with Ctrl by a hundredth of that. The middle button zooms by 4 *
    // -0.01, and the field of view changes by 4 * 0.1. With all three buttons down the zoom wins
    // over the left and right rotation, and a left drag with Shift moves the vertical part to the
    // third value.
    struct Case {
        int buttons, shift;
        Calls expected;
    } cases[] = {
        {L | R, 0, {"RotateView MainView 0 0 5 1"}},
        {L | R, Sh, {"RotateView MainView 0 0 0.05 1"}},
        {L | R, A, {"RotateView MainView 0 0 0.05 1"}},
        {L | R | M, 0, {"ZoomView MainView -0.04 1 1"}},
        {M, 0, {"ZoomView MainView -0.04 1 1"}},
        {R | M, C, {"SetFieldOfView MainView 0.4 0 1"}},
        {L | M, Sh, {"SetFieldOfView MainView 0.4 0 1"}},
        {R, 0, {"RotateView MainView 5 2 0 1"}},
        {R, C, {"RotateView MainView 0.05 0.02 0 1"}},
        {L, 0, {"PanView MainView -10 -4 0 1 1"}},
        {L, Sh, {"PanView MainView -10 0 -4 1 1"}},
        {L, C, {"ShowPointerPosition MainView 10 4"}},
        {L, Sh | C, {"ShowPointerPosition MainView 10 4"}},
        {L, C | A, {"ShowPointerPosition MainView 10 4"}},
        {L, A, {}},
        {L, Sh | A, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "buttons " << c.buttons << " shift " << c.shift);
        EXPECT_EQ(Drag(c.buttons, c.shift, 10, 4), c.expected);
        ReleaseAll(c.buttons);
        // A button still counted as held would change which row the next case matches.
        EXPECT_EQ(MouseButtons, 0);
    }
}

TEST_F(CameraMouseTest, ClicksPickMenuOrFollowButNeverAfterADragOrADoubleClick) {
    // A move without a change neither drags nor acts.
    mouse.MouseDown(L, 0, 30, 40);
    mouse.MouseMove(L, 0, 30, 40);
    EXPECT_FALSE(Dragging);
    // The modifier mask of the release, here 2, is handed on as the last value of the pick.
    mouse.MouseUp(L, 2, 30, 40);
    EXPECT_EQ(Recorded(), (Calls{"PickObject MainView 30 40 2"}));

    Recorded().clear();
    mouse.MouseDown(R, 0, 30, 40);
    mouse.MouseUp(R, 0, 30, 40);
    EXPECT_EQ(Recorded(), (Calls{"RightClick"}));

    Recorded().clear();
    Drag(R, 0, 3, 0);
    // Drops the rotation recorded by the drag, so that only the release is judged.
    Recorded().clear();
    mouse.MouseUp(R, 0, 103, 100);
    EXPECT_EQ(Recorded(), Calls{}) << "the release that ends a drag is no click";
    EXPECT_FALSE(Dragging);

    // A second button pressed and released without a move is a click of that button.
    Recorded().clear();
    mouse.MouseDown(L, 0, 10, 10);
    mouse.MouseDown(M, 0, 10, 10);
    mouse.MouseUp(M, 0, 10, 10);
    // The middle click counts although the left button is still down; the left one is released
    // afterwards so that it does not carry over.
    EXPECT_EQ(Recorded(), (Calls{"SetFollow MainView -1"}));
    mouse.MouseUp(L, 0, 10, 10);

    // The toolkit gives down, up, double click, up.
    for (bool selected : {false, true}) {
        // With planet 5 selected the double click follows number 17; with nothing selected it
        // resets the view angles.
        Selected = selected ? ObjectRef{ObjectPlanet, 5} : ObjectRef{};
        mouse.MouseDown(L, 0, 10, 10);
        mouse.MouseUp(L, 0, 10, 10);
        Recorded().clear();
        mouse.DblClick();
        // This is the second release of the double click. It must not add a pick, so exactly one
        // call is expected.
        mouse.MouseUp(L, 0, 10, 10);
        EXPECT_EQ(Recorded(), (Calls{selected ? "SetFollow MainView 17"
                                              : "ResetViewAngles MainView"}));
    }

    Recorded().clear();
    DebugMode = true;
    mouse.MouseDown(M, 0, 10, 10);
    mouse.MouseUp(M, 0, 10, 10);
    EXPECT_EQ(Recorded(), Calls{}) << "no follow step in debug mode";
}

TEST_F(CameraMouseTest, HoverHintsOverTheIconsGrownByFivePixels) {
    mouse.HoverHints = true;
    // The rectangle is left, top, width and height. Grown by five, this icon reaches from x = 95
    // to 121 and the list icon from 115 to 141, so 95 hits, 94 misses and 118 lies in both.
    MainServices.InfoIconRect = [] { return std::array<int32_t, 4>{100, 10, 16, 16}; };
    MainServices.ListIconRect = [] { return std::array<int32_t, 4>{120, 10, 16, 16}; };
    struct Case {
        bool selected, visible;
        double x, y;
        Calls expected;
    } cases[] = {
        {true, false, 95, 5, {"Tip 'Show web information'"}},
        {true, false, 94, 5, {}},
        {true, true, 94, 5, {"Tip ''"}},
        {true, false, 118, 20, {"Tip 'Show web information'"}}, // Info wins where both reach
        {true, false, 140.4, 30.4, {"Tip 'Show search panel'"}},
        {false, true, 105, 15, {"Tip ''"}},
        {false, false, 105, 15, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        Selected = c.selected ? ObjectRef{ObjectPlanet, 5} : ObjectRef{};
        tipVisible = c.visible;
        // Some rows repeat the position of the row before, and a move to the same place is
        // ignored, so the last position is reset to make each row a real move.
        MouseX = MouseY = 0;
        Recorded().clear();
        mouse.MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(Recorded(), c.expected);
    }
    Recorded().clear();
    mouse.MouseMove(0, 0, 140.4, 30.4);
    EXPECT_EQ(Recorded(), Calls{}) << "a move without a change leaves the tip";

    // A View window has no hints: a visible tip stays through a click and a hover.
    mouse.HoverHints = false;
    tipVisible = true;
    Recorded().clear();
    mouse.MouseMove(0, 0, 105, 15);
    mouse.MouseDown(L, 0, 105, 15);
    mouse.MouseUp(L, 0, 105, 15);
    EXPECT_EQ(Recorded(), (Calls{"PickObject MainView 105 15 0"}));
}

TEST_F(CameraMouseTest, PointerIsHiddenDuringARightDragAndComesBackWhereItBegan) {
    surface.resize(300, 300);
    surface.show();
    test::WaitExposed(surface);
    const QPoint start = surface.mapToGlobal(QPoint(50, 60));
    QCursor::setPos(start);
    // Moving the cursor may take effect later, so the test waits for it. It is fatal because the
    // later checks compare with this start point.
    ASSERT_TRUE(test::WaitFor([&] { return QCursor::pos() == start; }));

    mouse.MouseDown(R, 0, 50, 60);
    mouse.MouseMove(R, 0, 90, 60);
    EXPECT_EQ(surface.cursor().shape(), Qt::BlankCursor);
    // MouseMove only tells the handler of a move; the real pointer is moved here, so that its
    // return to the start on release can be seen.
    QCursor::setPos(surface.mapToGlobal(QPoint(90, 60)));
    mouse.MouseUp(R, 0, 90, 60);
    EXPECT_TRUE(test::WaitFor([&] { return QCursor::pos() == start; }));
    EXPECT_EQ(CursorPos, start);
    EXPECT_NE(surface.cursor().shape(), Qt::BlankCursor);

    // A left drag keeps the pointer visible and where it is.
    mouse.MouseDown(L, 0, 50, 60);
    mouse.MouseMove(L, 0, 70, 60);
    EXPECT_NE(surface.cursor().shape(), Qt::BlankCursor);
    const QPoint moved = surface.mapToGlobal(QPoint(70, 60));
    // The pointer now lies away from where the left drag began, so a jump back on release would
    // show.
    QCursor::setPos(moved);
    mouse.MouseUp(L, 0, 70, 60);
    EXPECT_TRUE(test::WaitFor([&] { return QCursor::pos() == moved; }));
}

} // namespace
} // namespace tarvo
