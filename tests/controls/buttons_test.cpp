// The push button: its event orders, the toggles' glyphs, the faces in the three panel styles
// with the default look, pictures and LoadButtonPicture; and the drags of a style 5 button and
// of a drop list's glyph under Xvfb with the real pointer.
#include "common/errors.h"
#include "controls_support.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/push_button.h"
#include "ui/main/pictures.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tarvo {
namespace {

using test::Click;
using test::DoubleClick;

// Puts buttons on a Form and turns their callbacks into text that a test can compare. Make()
// builds a button whose callbacks append a word to log or an entry to moves, so one string
// comparison checks both which events came and their order. The buttons from Make() share that log
// within a test, so a test clears it before a step it wants to see alone. Input comes as synthetic
// mouse and key events, as direct calls on a label's mouse object or, in the two drags, from the
// real pointer.
class Buttons : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        host_ = std::make_unique<Form>(nullptr);
        host_->setGeometry(200, 200, 300, 200);
    }
    void TearDown() override {
        // The reverse order of SetUp. The buttons are made with new and go with the form, as Qt
        // deletes children with their parent. Their callbacks hold this fixture, so they have to
        // go while log and moves still exist.
        host_.reset();
        ControlsTest::TearDown();
    }
    // A button of the style with every event logged.
    Button &Make(int32_t style, QRect at = {10, 10, 60, 23}) {
        auto *b = new Button(host_->Client());
        b->setGeometry(at);
        b->ApplyDesign({{"Style", style}});
        b->Click = [this] { log += "Click "; };
        b->Release = [this] { log += "Release "; };
        b->DblClick = [this] { log += "DblClick "; };
        b->MouseDown = [this](int16_t &, int16_t &) { log += "MouseDown "; };
        b->MouseUp = [this](int16_t &, int16_t &) { log += "MouseUp "; };
        // Moves go to their own list and not into log, so however many moves the pointer makes,
        // the order of the other events can still be compared as one string.
        b->MouseMove = [this](int16_t &button, int16_t &, float &dx, float &dy) {
            moves.push_back({button, dx, dy});
        };
        return *b;
    }
    // What MouseMove was given: the button and the distance since the last point. The distance is
    // in steps, not pixels: in the tests below 30 pixels come out as 2.
    struct MoveEvent {
        int button;
        float dx, dy;
    };
    std::unique_ptr<Form> host_;
    // Each word ends in a blank, so the expected strings need one at their end too.
    std::string log;
    std::vector<MoveEvent> moves;
};

TEST_F(Buttons, ClicksAndDoubleClicksRaiseTheirEventsInOrder) {
    Button &b = Make(0);
    // Aimed at the label, not the button: a press on the part in front has to reach the button's
    // own events.
    Click(*b.Lbl);
    EXPECT_EQ(log, "MouseDown MouseUp Release Click ");
    EXPECT_FALSE(b.IsPressed());
    EXPECT_FALSE(b.State()); // style 0 keeps State
    log.clear();
    DoubleClick(b);
    // The second press of a double click raises DblClick in place of MouseDown, but its release is
    // a full one, so Click comes twice.
    EXPECT_EQ(log, "MouseDown MouseUp Release Click DblClick MouseUp Release Click ");
    log.clear();
    Click(b, Qt::RightButton);
    EXPECT_EQ(log, "MouseDown MouseUp Release Click ");
    // A mouse-up naming no button: MouseUp and Release, and the face stays pressed.
    log.clear();
    // The press names the left button and the release names 0, a pair that Click(), with its
    // single button argument, can't express.
    b.Lbl->mouse.MouseDown(LeftButton, 0, 0, 0);
    b.Lbl->mouse.MouseUp(0, 0, 0, 0);
    EXPECT_EQ(log, "MouseDown MouseUp Release ");
    EXPECT_TRUE(b.IsPressed());
    // Space: Press(True) at the first press, the repeats only keep the look, UnPress.
    log.clear();
    // The button is still pressed from the step before, and the first Space press raises MouseDown
    // all the same. The two calls with true are auto-repeats and add nothing to the log; the last,
    // plain release ends the press with one Click.
    test::SendKey(b, QEvent::KeyPress, Qt::Key_Space);
    test::SendKey(b, QEvent::KeyPress, Qt::Key_Space, true);
    test::SendKey(b, QEvent::KeyRelease, Qt::Key_Space, true);
    test::SendKey(b, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(log, "MouseDown MouseUp Release Click ");
}

TEST_F(Buttons, TheTogglesShowTheirGlyphs) {
    Button &arrows = Make(3);
    // Raises no event: the log compared after the click further down holds that click's words
    // alone.
    arrows.SetState(true);
    arrows.Layout();
    EXPECT_EQ(arrows.Lbl->Caption(), "3"); // a double left arrow
    EXPECT_EQ(arrows.Lbl2->Caption(), "3");
    EXPECT_FALSE(arrows.Lbl2->isHidden());
    EXPECT_EQ(arrows.Lbl2->x() - arrows.Lbl->x(), 4); // a 10-point glyph font
    // The click flips State from true to false and both labels change from "3" to "4" with no
    // Layout() in between.
    Click(arrows);
    EXPECT_EQ(log, "MouseDown MouseUp Release Click ");
    EXPECT_FALSE(arrows.State());
    EXPECT_EQ(arrows.Lbl->Caption(), "4");
    EXPECT_EQ(arrows.Lbl2->Caption(), "4");

    QFont big("Tahoma");
    big.setPointSizeF(12);
    Button &large = Make(3);
    large.SetFont(big);
    large.SetStyle(3); // the glyph font follows: floor(12 + 2.5) = 14 points
    large.Layout();
    EXPECT_EQ(large.Lbl->font().pointSizeF(), 14);
    // The distance between the two glyphs follows the glyph font: 4 pixels at 10 points, 5 at 14.
    EXPECT_EQ(large.Lbl2->x() - large.Lbl->x(), 5);

    Button &updown = Make(4);
    // Style 4 shows its glyph on Lbl as soon as the state is set: "5" for true, "6" for false.
    updown.SetState(true);
    EXPECT_EQ(updown.Lbl->Caption(), "5");
    updown.Toggle();
    EXPECT_EQ(updown.Lbl->Caption(), "6");

    // The box is 60 x 15, and the face, border and glyph label are expected to be 15 wide: the
    // side of the square is the control's height, and the rest of the width lies outside it.
    Button &box = Make(2, {10, 60, 60, 15});
    box.SetState(false);
    EXPECT_EQ(box.Lbl->Caption(), "");
    Click(box);
    EXPECT_EQ(box.Lbl->Caption(), "a");
    EXPECT_EQ(box.Face().size(), QSize(15, 15)); // a square at its left
    EXPECT_EQ(box.Border->geometry(), QRect(0, 0, 15, 15));
    EXPECT_EQ(box.Lbl->width(), 15);

    // Style values out of range: below 0 acts as 1, above 5 as 5.
    Button &odd = Make(-3);
    // The value reads back as it was written; the limits apply only to how the button acts. Here
    // it acts as style 1 and shows symbol glyphs.
    EXPECT_EQ(odd.Style(), -3);
    EXPECT_TRUE(odd.Lbl->SymbolGlyphs());
    Button &drag = Make(9);
    // Toggle() and the click below flip State twice, so it ends at false, where it began.
    drag.Toggle();
    // The log still holds the clicks on arrows and box.
    log.clear();
    Click(drag);
    EXPECT_FALSE(drag.State()); // toggles, with no visible effect
    EXPECT_EQ(log, "MouseDown MouseUp Release Click ");
}

TEST_F(Buttons, TheFaceShowsPressedReleasedAndDefaultInEachStyle) {
    Button &b = Make(0, {10, 10, 60, 23});
    b.SetBackColor(0x00FFFF);
    // Image() is cut to the face's 60 x 23 before comparing, since QImage's equality also needs
    // equal sizes.
    const QImage released = b.UnPressed->Image().copy(0, 0, 60, 23);
    EXPECT_EQ(b.Face(), released);
    b.SetDefault(true);
    EXPECT_EQ(b.Face(), b.Focus->Image().copy(0, 0, 60, 23));
    // Pressed goes before default: with both set the pressed picture shows, and the release brings
    // back Focus, not UnPressed.
    b.SetPressed(true);
    EXPECT_EQ(b.Face(), b.Pressed->Image().copy(0, 0, 60, 23));
    b.SetPressed(false);
    EXPECT_EQ(b.Face(), b.Focus->Image().copy(0, 0, 60, 23));
    // The 8 x 16 skins stretched: corners kept, the middle column repeated.
    EXPECT_EQ(b.Focus->Image().pixel(0, 0) & 0xFFFFFF, Note().bFocus.pixel(0, 0) & 0xFFFFFF);
    // The skin is 8 columns wide, so column 30 of the 60-pixel face has to equal the skin's column
    // 4. The mask drops the alpha byte and leaves red, green and blue to compare.
    EXPECT_EQ(b.Focus->Image().pixel(30, 1) & 0xFFFFFF, Note().bFocus.pixel(4, 1) & 0xFFFFFF);

    PanelsStyle = 2;
    // The same colour as before: the call is here to let the button take up the new PanelsStyle.
    b.SetBackColor(0x00FFFF);
    // Style 2 has no face picture. The border and a plain FaceColour() take its place, and default
    // and pressed share one colour, FlatPressedColour.
    EXPECT_TRUE(b.Face().isNull());
    EXPECT_FALSE(b.Border->isHidden());
    EXPECT_EQ(b.FaceColour(), FlatPressedColour); // default
    b.SetDefault(false);
    EXPECT_EQ(b.FaceColour(), 0x00FFFF);
    b.SetPressed(true);
    EXPECT_EQ(b.FaceColour(), FlatPressedColour);

    PanelsStyle = 1;
    b.SetBackColor(0x303030);
    // The button is still pressed from the block above, so the skin to compare with is the pressed
    // one of style 1.
    EXPECT_EQ(b.Face().pixel(0, 0) & 0xFFFFFF, Note().bPressedB.pixel(0, 0) & 0xFFFFFF);
}

TEST_F(Buttons, PicturesShowByStateAndLoadButtonPictureFillsTheImage) {
    QImage red(16, 16, QImage::Format_RGB32), blue(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    Button &one = Make(2);
    one.SetImage(red);
    one.Layout();
    EXPECT_FALSE(one.Pic->isHidden());
    EXPECT_TRUE(one.Lbl->isHidden());
    // A 16 x 16 picture centred in the 23-pixel square: 23 / 2 is 11, less half the picture, 8,
    // gives 3 both ways.
    EXPECT_EQ(one.Pic->pos(), QPoint(23 / 2 - 8, 11 - 8));
    one.Toggle();
    EXPECT_FALSE(one.Pic->isHidden()); // Image only: no change until the next layout
    one.Layout();
    EXPECT_TRUE(one.Pic->isHidden());
    EXPECT_FALSE(one.Lbl->isHidden());

    Button &two = Make(2);
    two.SetImage(red);
    // With a second picture the toggle swaps the two at once; unlike the button with one picture,
    // it needs no Layout() for that.
    two.SetImage2(blue);
    two.Layout();
    EXPECT_FALSE(two.Pic->isHidden());
    two.Toggle();
    EXPECT_TRUE(two.Pic->isHidden());
    EXPECT_FALSE(two.Pic2->isHidden());

    QTemporaryDir dir;
    // Qt can write ICO only where its plug-in for the format is present. Otherwise save() returns
    // false and the same file name gets PNG data.
    ASSERT_TRUE(red.save(dir.filePath("Calc.ico"), "ICO") ||
                red.save(dir.filePath("Calc.ico"), "PNG"));
    Button &calc = Make(0);
    // The directory and the name are passed separately, and dir.path() has no slash at its end, so
    // one is added.
    EXPECT_TRUE(LoadButtonPicture(calc, "Calc.ico", dir.path().toStdString() + "/"));
    EXPECT_FALSE(calc.Image().isNull());
    EXPECT_EQ(calc.Image().pixelColor(8, 8), QColor(Qt::red));
    // A load that fails returns false and leaves the earlier picture in place, as the pixel below
    // shows.
    EXPECT_FALSE(LoadButtonPicture(calc, "Missing.ico", dir.path().toStdString() + "/"));
    EXPECT_EQ(calc.Image().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(Buttons, DesignOrderShowsALoadedTogglesStoredCaption) {
    auto *b = new Button(host_->Client());
    // The list names Style first, but State is applied before it. Had State come at style 3, true
    // would have put "3" in the caption, as in the toggles test; so the stored "4" stays.
    b->ApplyDesign({{"Style", 3}, {"Caption", std::string("4")}, {"State", true}});
    EXPECT_TRUE(b->State());
    EXPECT_EQ(b->Caption(), "4"); // State came while the style was 0
    // LabelColor is not a key that a button knows, and an unknown key throws.
    EXPECT_THROW(b->ApplyDesign({{"LabelColor", 0}}), InvalidArgumentError);
    b->ApplyDesign({{"Image", QImage(4, 4, QImage::Format_RGB32)}});
    EXPECT_FALSE(b->Image().isNull());
}

TEST_F(Buttons, AMoveWithoutAButtonReportsItsDistanceAndDoesNotWarp) {
    Button &b = Make(5);
    const QPoint before = PointerPos();
    // Goes straight to the label's mouse object with button 0, so the real pointer plays no part
    // and PointerPos() can show that the code didn't move it.
    auto move = [&](double x, double y) { b.Lbl->mouse.MouseMove(0, 0, x, y); };
    move(10, 10);
    move(40, 25);
    ASSERT_EQ(moves.size(), 2u);
    // From (10, 10) to (40, 25) is 30 and 15 pixels. At 15 pixels to a step that gives 2 and 1.
    // The first move is reported too, which is why two entries are expected.
    EXPECT_FLOAT_EQ(moves[1].dx, 2);
    EXPECT_FLOAT_EQ(moves[1].dy, 1);
    EXPECT_EQ(PointerPos(), before);
}

TEST_F(Buttons, DraggingAStyle5ButtonUpReportsMinusTwoWithThePointerHiddenAndStill) {
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool and openbox";
    Button &b = Make(5, {20, 20, 23, 23});
    b.SetCaption("v");
    host_->Show();
    test::WaitFramed(*host_);
    // Taken after the window has its frame, as the window manager may shift the contents when it
    // adds one, and a position read earlier would miss the button.
    const QPoint press = b.mapToGlobal(QPoint(11, 11));
    test::Xdotool({"mousemove", QString::number(press.x()), QString::number(press.y())});
    test::Xdotool({"mousedown", "1"});
    EXPECT_TRUE(test::WaitFor([&] { return log == "MouseDown "; }));
    EXPECT_EQ(b.cursor().shape(), Qt::BlankCursor);
    // Drops what the pointer reported on its way to the button, so the sum below covers the drag
    // alone.
    moves.clear();
    // Each move taken and the pointer put back before the next one, as a hand's moves are
    // seconds apart to the program; moves that came together would be one.
    for (int i = 0; i < 3; ++i) {
        const size_t before = moves.size();
        test::Xdotool({"mousemove_relative", "--", "0", "-10"});
        // Both conditions are needed: the move has been reported, and the pointer is back at the
        // press point, from which the next relative move starts.
        EXPECT_TRUE(test::WaitFor([&] { return moves.size() > before && PointerPos() == press; }))
            << "move " << i;
    }
    test::Sync();
    float sum = 0;
    for (const MoveEvent &m : moves)
        sum += m.dy;
    // Three moves of 10 pixels up make 30, or 2 steps at 15 pixels each, negative for up. Only the
    // sum is compared, so it doesn't matter how the distance is shared among the reports.
    EXPECT_FLOAT_EQ(sum, -2) << moves.size() << " moves";
    EXPECT_EQ(PointerPos(), press); // still
    EXPECT_EQ(b.cursor().shape(), Qt::BlankCursor);
    test::Xdotool({"mouseup", "1"});
    EXPECT_TRUE(test::WaitFor([&] { return log == "MouseDown MouseUp Release Click "; }));
    EXPECT_EQ(PointerPos(), press);
    EXPECT_NE(b.cursor().shape(), Qt::BlankCursor);
}

TEST_F(Buttons, DraggingADropListsGlyphAdjustsAndOpensTheMenuAtTheRelease) {
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool and openbox";
    auto *list = new DropList(host_->Client());
    list->setGeometry(20, 60, 200, 15);
    list->ApplyDesign({{"Style", 2}, {"List", std::string("Now|Launch")}});
    std::vector<float> dy;
    list->MouseMove = [&](int16_t &, int16_t &, float &, float &y) { dy.push_back(y); };
    int menus = 0;
    // The stub below refers to a local of this test, so the saved runner has to be put back before
    // the test ends. Use EXPECT and not ASSERT up to that point: a failed ASSERT returns at once
    // and would leave the stub in place.
    const auto saved = DropMenuRunner;
    // Counts the calls and returns no action, as if the menu was closed without a choice; no real
    // menu opens to wait for input.
    DropMenuRunner = [&](Menu &, QPoint, bool) -> QAction * {
        ++menus;
        return nullptr;
    };
    host_->Show();
    test::WaitFramed(*host_);
    const QPoint press = list->Chk->mapToGlobal(QPoint(7, 6));
    test::Xdotool({"mousemove", QString::number(press.x()), QString::number(press.y())});
    test::Xdotool({"mousedown", "1"});
    // The result isn't used: after a timeout the EXPECT that follows fails and prints the shape it
    // found.
    test::WaitFor([&] { return list->Chk->cursor().shape() == Qt::BlankCursor; });
    EXPECT_EQ(list->Chk->cursor().shape(), Qt::BlankCursor);
    dy.clear();
    test::Xdotool({"mousemove_relative", "--", "0", "30"});
    const auto sum = [&] {
        float s = 0;
        for (float y : dy)
            s += y;
        return s;
    };
    test::WaitFor([&] { return sum() >= 2; });
    test::Sync();
    // One move of 30 pixels down gives 2 steps, positive for down; the sum is right whether it
    // came as one report or several.
    EXPECT_FLOAT_EQ(sum(), 2);
    EXPECT_EQ(PointerPos(), press);
    // The menu must not open while the button is held, only at the release below.
    EXPECT_EQ(menus, 0);
    test::Xdotool({"mouseup", "1"});
    EXPECT_TRUE(test::WaitFor([&] { return menus == 1; }));
    EXPECT_EQ(PointerPos(), press);
    EXPECT_NE(list->Chk->cursor().shape(), Qt::BlankCursor);
    DropMenuRunner = saved;
}

} // namespace
} // namespace tarvo
