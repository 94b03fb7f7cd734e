// The check family and the text label: layouts with the fixed measure, the looks in the three
// panel styles, the design order, and one table of mouse and key events injected into the
// parts with the value and the events they give.
#include "common/errors.h"
#include "controls_support.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/named_colours.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/text_label.h"

#include <QHelpEvent>
#include <QToolTip>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::Click;
using test::DoubleClick;
using test::SendKey;
using test::SendMouse;

// Gives the tests a plain 400 x 200 widget to put controls on. The controls are mostly locals of a
// test or members of a Harness, with the host as their parent. They are destroyed first and so
// leave the host's list of children; Qt would otherwise delete them a second time along with it.
// The tests set geometry and design, call setters or send events to single parts, and then read
// the parts' places, pictures and captions.
class CheckBoxes : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 200);
    }
    void TearDown() override {
        // The host goes before the base class's teardown, in the reverse order of SetUp.
        host_.reset();
        ControlsTest::TearDown();
    }
    QWidget *Host() { return host_.get(); }
    std::string events;

private:
    std::unique_ptr<QWidget> host_;
};

// QImage's == takes images of different formats as different, so both are converted to RGB32
// first; that leaves the colours to compare, without alpha.
bool Same(const QImage &a, const QImage &b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// One character for each box, in box order. An empty caption becomes "_", so the string keeps its
// three places and shows which box is blank.
QString Glyphs(Check3 &c) {
    auto g = [](Label *l) {
        return l->Caption().empty() ? QString("_") : QString::fromStdString(l->Caption());
    };
    return g(c.Chk1) + g(c.Chk2) + g(c.Chk3);
}

TEST_F(CheckBoxes, ACheck15HighHasItsBoxGlyphAndCaptionAtTopOne) {
    Check c(Host(), "Opt");
    c.setGeometry(10, 10, 100, 15);
    c.ApplyDesign({{"Caption", std::string("Check")}});
    // The box is a square whose side is the control's height.
    EXPECT_EQ(c.Btn->geometry(), QRect(0, 0, 15, 15));
    EXPECT_EQ(c.Border->geometry(), QRect(0, 0, 15, 15));
    EXPECT_EQ(c.Chk->geometry(), QRect(0, 1, 15, 13));
    // The fixed measure gives 7 pixels a character: one blank is 7 and the five letters of "Check"
    // are 35.
    EXPECT_EQ(c.Lbl->geometry(), QRect(15 + 7, 1, 35, 13)); // one blank right of the box
    // A 20-pixel control: box 20 x 20, glyph and caption centred (10 - 6).
    c.resize(100, 20);
    // Needed after the resize: the control was never shown, and Qt holds back the resize event of
    // a hidden widget until it is.
    c.Layout();
    EXPECT_EQ(c.Btn->geometry(), QRect(0, 0, 20, 20));
    // The top of the glyph and the caption is half the height less 6: 20 / 2 - 6 is 4, and at the
    // height of 15 above, 7 - 6 is 1.
    EXPECT_EQ(c.Chk->geometry(), QRect(0, 4, 20, 13));
    EXPECT_EQ(c.Lbl->pos(), QPoint(27, 4));
    EXPECT_EQ(c.UnPressed->size(), QSize(20, 20));
}

TEST_F(CheckBoxes, ALongerCheckRCaptionKeepsItsRightEndOneBlankLeftOfTheBox) {
    CheckR c(Host());
    c.setGeometry(0, 0, 150, 15);
    c.ApplyDesign({{"Caption", std::string("Short")}});
    EXPECT_EQ(c.Btn->geometry(), QRect(135, 0, 15, 15));
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge: the
    // box starts at 135, less one blank of 7.
    EXPECT_EQ(c.Lbl->geometry().right() + 1, 135 - 7);
    c.SetCaption("A much longer caption");
    EXPECT_EQ(c.Lbl->geometry().right() + 1, 135 - 7);
    // The 21 characters take 147 pixels, so the left edge lands at -19. The right end stays in
    // place and the caption runs out of the control on the left.
    EXPECT_EQ(c.Lbl->x(), 128 - 21 * 7);
}

TEST_F(CheckBoxes, Check2PlacesItsSecondCaptionAgainstBoxTwoOnlyAtTheLayout) {
    Check2 c(Host());
    c.setGeometry(0, 0, 200, 15);
    c.ApplyDesign({{"Caption", std::string("Cities")}, {"Caption2", std::string("Labels")}});
    EXPECT_EQ(c.Btn2->geometry(), QRect(185, 0, 15, 15));
    // Six letters are 42 wide, so the caption starts at 185 - 7 - 42 = 136 and ends one blank left
    // of the box.
    EXPECT_EQ(c.Lbl2->geometry(), QRect(185 - 7 - 42, 1, 42, 13));
    c.SetCaption2("Names");
    // The five letters of "Names" need 35, but the left edge stays at 136 until Layout() moves it
    // to 143. CheckR, in contrast, moves its caption in the setter.
    EXPECT_EQ(c.Lbl2->x(), 185 - 7 - 42); // keeps its left edge
    c.Layout();
    EXPECT_EQ(c.Lbl2->x(), 185 - 7 - 35);
}

TEST_F(CheckBoxes, Check3RightAlignsItsBoxesAndShowsTheBitsAsGlyphs) {
    Check3 c(Host());
    c.setGeometry(0, 0, 200, 15);
    c.ApplyDesign({});
    // Three boxes of 15 with gaps of 2, counted from the right edge: 185, then 168, then 151.
    EXPECT_EQ(c.Btn1->x(), 200 - 45 - 4);
    EXPECT_EQ(c.Btn2->x(), 200 - 30 - 2);
    EXPECT_EQ(c.Btn3->x(), 185);
    EXPECT_EQ(c.Lbl->pos(), QPoint(0, 0));
    // Box 1 shows "a" for bit 1, and "r" for bit 8 whether bit 1 is set or not, so 8 and 9 look
    // the same. Bits 2 and 4 work the other way round on boxes 2 and 3: a clear bit shows "a", a
    // set one blanks the box. So 0 gives "_aa" and 6 gives "___".
    struct Case {
        int32_t checked;
        const char *glyphs;
    } cases[] = {{0, "_aa"}, {1, "aaa"},  {6, "___"}, {9, "raa"},
                 {7, "a__"}, {15, "r__"}, {8, "raa"}};
    for (const Case &k : cases) {
        c.SetChecked(k.checked);
        EXPECT_EQ(Glyphs(c).toStdString(), k.glyphs) << k.checked;
    }
    c.SetChecked(0);
    c.SetActive(3); // boxes 1 and 2 hidden, box 3 keeps its place
    EXPECT_TRUE(c.Btn1->isHidden());
    EXPECT_TRUE(c.Btn2->isHidden());
    EXPECT_FALSE(c.Btn3->isHidden());
    EXPECT_EQ(c.Btn3->x(), 185);
}

TEST_F(CheckBoxes, AText100By15StandsAtTopOneAndRightAlignedEndsAtTheRightEdge) {
    Text t(Host());
    t.setGeometry(0, 0, 100, 15);
    t.ApplyDesign({{"Caption", std::string("Pause")}, {"Alignment", 1}});
    EXPECT_EQ(t.Lbl->geometry(), QRect(0, 1, 100, 13));
    EXPECT_EQ(t.Alignment(), 1);
    // Black on white, so that one grey threshold can tell the letters from the background.
    t.SetForeColor(0);
    t.SetLabelColor(0xFFFFFF);
    const QImage img = t.grab().toImage();
    // Both start outside what a pixel can give, so if no dark pixel is found, right stays at -1
    // and the check against 96 fails.
    int right = -1, left = 100;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                right = std::max(right, x);
                left = std::min(left, x);
            }
    // The last dark column has to be among the last four of the 100, and the first one in the
    // right half. The label is as wide as the control, so only the painted pixels can show the
    // alignment.
    EXPECT_GE(right, 96);
    EXPECT_GT(left, 50);
    // Caption and font wait for the next layout.
    t.SetCaption("");
    t.resize(100, 21);
    EXPECT_EQ(t.Lbl->geometry(), QRect(0, 1, 100, 13));
    t.Layout();
    // 21 / 2 - 6 is 4, by the same rule as for a check's caption; the label keeps the full width
    // even with an empty caption.
    EXPECT_EQ(t.Lbl->geometry(), QRect(0, 4, 100, 13));
}

TEST_F(CheckBoxes, TheSkinFollowsTheStyleAndAHeldBoxStaysPressedAcrossASwitch) {
    Check c(Host());
    c.setGeometry(0, 0, 100, 15);
    c.ApplyDesign({});
    EXPECT_TRUE(Same(c.Btn->Picture(), Note().cUnPressed)); // 15 x 15: the image unchanged
    // Not released until style 1 further down, so the two style switches in between happen with
    // the box held.
    c.SetPressed(true);
    EXPECT_TRUE(Same(c.Btn->Picture(), Note().cPressed));
    EXPECT_TRUE(c.Border->isHidden());

    PanelsStyle = 2; // arrives as a LabelColor
    // Writes back the colour it already has: the setter is what makes the control look at
    // PanelsStyle again.
    c.SetLabelColor(c.LabelColor());
    // The flat style has no skin. The box is filled with a colour and the border is shown, where
    // styles 0 and 1 show a picture and hide the border.
    EXPECT_TRUE(c.Btn->Picture().isNull());
    EXPECT_FALSE(c.Border->isHidden());
    EXPECT_EQ(c.Btn->BackColor(), FlatPressedColour);
    EXPECT_EQ(c.Border->BorderColor(), 0xC0C0C0);

    PanelsStyle = 1;
    c.SetLabelColor(c.LabelColor());
    EXPECT_TRUE(c.Border->isHidden());
    EXPECT_TRUE(Same(c.Btn->Picture(), Note().cPressedB));
    // The release picks from the skins of the current style, so it gives the second unpressed
    // image and not the one from the start of the test.
    c.SetPressed(false);
    EXPECT_TRUE(Same(c.Btn->Picture(), Note().cUnPressedB));

    PanelsStyle = 2;
    // The box was released above, so now the new colour has to reach both it and the caption's
    // background.
    c.SetLabelColor(0x00FF00);
    EXPECT_EQ(c.Btn->BackColor(), 0x00FF00); // released flat: the control's background
    EXPECT_EQ(c.Lbl->BackColor(), 0x00FF00);
}

TEST_F(CheckBoxes, Check3ShowsAllBoxesReleasedAtEveryRefresh) {
    Check3 c(Host());
    c.setGeometry(0, 0, 200, 15);
    c.ApplyDesign({});
    c.SetPressed(2, true);
    EXPECT_EQ(c.Btn2->Picture(), c.Pressed->Image());
    // A box number out of range is ignored and doesn't throw.
    c.SetPressed(4, true); // no such box
    // Box 2 was never released, yet it shows as released after this. The row's boxes don't keep a
    // held look through a refresh, unlike the single Check in the test above.
    c.RefreshPics();
    EXPECT_EQ(c.Btn2->Picture(), c.UnPressed->Image());
}

TEST_F(CheckBoxes, ForeColorColoursTheCaptionAndTheGlyphTakesThePanelsIconColour) {
    const int32_t saved = ColorPanelsIcons;
    // Set before the control is made, so the glyphs can take it from the start. The old value is
    // put back at the end because it is shared with the other tests; keep to EXPECT here, as a
    // failed ASSERT would return before that.
    ColorPanelsIcons = 0x0000FF;
    Check2 c(Host());
    // One call colours both captions and leaves both glyphs alone.
    c.SetForeColor(0x00FF00);
    EXPECT_EQ(c.Lbl->ForeColor(), 0x00FF00);
    EXPECT_EQ(c.Lbl2->ForeColor(), 0x00FF00);
    EXPECT_EQ(c.Chk->ForeColor(), 0x0000FF);
    EXPECT_EQ(c.Chk2->ForeColor(), 0x0000FF);
    ColorPanelsIcons = saved;
}

TEST_F(CheckBoxes, DesignKeysGoThroughTheSettersInTheControlsOrder) {
    Check c(Host(), "Mass", 3);
    // A control made with an index has it in its object name, in brackets; without a name the type
    // name stands in.
    EXPECT_EQ(c.objectName(), "Mass(3)");
    EXPECT_EQ(Check(Host()).objectName(), "Check");
    EXPECT_EQ(c.Caption(), "Check"); // the type name
    EXPECT_EQ(CheckR(Host()).Caption(), "CheckR");
    // The literal has its top bit set and doesn't fit a signed 32-bit value, so it is cast to the
    // type that the getter's value is compared as.
    EXPECT_EQ(c.ForeColor(), static_cast<int32_t>(0x80000012));
    EXPECT_EQ(c.LabelColor(), static_cast<int32_t>(0x8000000F));
    QFont f("Tahoma");
    f.setPointSizeF(12);
    c.setGeometry(0, 0, 100, 15);
    // Checked is given as -1, not as a bool: a number that isn't zero counts as true.
    c.ApplyDesign({{"Font", f},
                   {"ToolTip", std::string("Cities of the world")},
                   {"Checked", -1},
                   {"LabelColor", 0xFFFFFF}});
    EXPECT_TRUE(c.Checked());
    EXPECT_EQ(c.ToolTip(), "Cities of the world");
    EXPECT_EQ(c.Font().pointSizeF(), 12);
    // The font has to reach the caption's label as well as the control's own property.
    EXPECT_EQ(c.Lbl->font().pointSizeF(), 12);
    EXPECT_EQ(c.LabelColor(), 0xFFFFFF);
    EXPECT_EQ(c.Caption(), "Check"); // left out: the default

    // The first key is a good one and would clear Checked. That it stays true shows that the whole
    // list is checked before a setter runs, both for an unknown key and, below, for a value of the
    // wrong type.
    EXPECT_THROW(c.ApplyDesign({{"Checked", false}, {"Colour", 0}}), InvalidArgumentError);
    EXPECT_THROW(c.ApplyDesign({{"Checked", false}, {"Caption", 5}}), InvalidArgumentError);
    EXPECT_TRUE(c.Checked()); // nothing applied

    // Check3's Checked goes before Active; Text's Caption before Alignment.
    Check3 row(Host());
    // Active stands first in the list although Checked is applied first, so the order of the list
    // has no effect. Both values must read back whole: writing Active doesn't change the 9.
    row.ApplyDesign({{"Active", 16}, {"Checked", 9}});
    EXPECT_EQ(row.Checked(), 9);
    EXPECT_EQ(row.Active(), 16);
    // A Text has no value, so Checked is an unknown key for it.
    EXPECT_THROW(Text(Host()).ApplyDesign({{"Checked", true}}), InvalidArgumentError);
}

TEST_F(CheckBoxes, QtsOwnTooltipsNeverShow) {
    Check c(Host());
    c.SetToolTip("Cities of the world");
    // The tip is kept in the control's own property and QWidget's stays empty, so Qt has no text
    // of its own to show.
    EXPECT_TRUE(c.toolTip().isEmpty());
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), c.mapToGlobal(QPoint(2, 2)));
    // sendEvent() returns true when the receiver took the event; the control swallows the request.
    EXPECT_TRUE(QApplication::sendEvent(&c, &e));
    EXPECT_FALSE(QToolTip::isVisible());
}

// ---- The event table --------------------------------------------------------------------------

// One of each control on a host, their events written into one log.
struct Harness {
    // Places the four controls in rows 20 pixels apart and gives each an empty design, so their
    // parts are laid out with default values. The callbacks are set last and write to the one log.
    // Being members, the controls go with the Harness, before the host.
    explicit Harness(QWidget *host) : check(host), check2(host), check3(host), text(host) {
        check.setGeometry(0, 0, 100, 15);
        check2.setGeometry(0, 20, 200, 15);
        check3.setGeometry(0, 40, 200, 15);
        text.setGeometry(0, 60, 100, 15);
        for (ControlFrame *c :
             std::initializer_list<ControlFrame *>{&check, &check2, &check3, &text})
            c->ApplyDesign({});
        check.Click = [this] { log += "Click "; };
        check2.Click = [this] { log += "Click "; };
        check2.Click2 = [this] { log += "Click2 "; };
        // The row has a single event for its three boxes, so the box number goes into the log.
        check3.Click = [this](int16_t &item) { log += "Click(" + std::to_string(item) + ") "; };
        text.Click = [this] { log += "Click "; };
    }
    Check check;
    Check2 check2;
    Check3 check3;
    Text text;
    std::string log;
};

// Plays a held Space key as Qt reports it: one press, then pairs of release and press marked as
// repeats, then the real release. The look is noted just before that release, so "pressed " stands
// in front of the "Click " it raises. Without a log to write to, the look isn't checked.
void SpaceWithAutoRepeat(QWidget &w, std::string *pressedLog, Check &c) {
    SendKey(w, QEvent::KeyPress, Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        SendKey(w, QEvent::KeyRelease, Qt::Key_Space, true);
        SendKey(w, QEvent::KeyPress, Qt::Key_Space, true);
    }
    if (pressedLog)
        *pressedLog += c.Btn->Picture() == c.Pressed->Image() ? "pressed " : "released ";
    SendKey(w, QEvent::KeyRelease, Qt::Key_Space);
}

TEST_F(CheckBoxes, MouseAndKeysGiveTheValueAndTheEvents) {
    // One row of the table: act sends the input, value then reads the control, and expected is
    // that value followed by the log. A case adds its input as a function because it needs the
    // Harness made for it.
    struct Case {
        const char *what;
        std::function<void(Harness &)> act;
        std::function<std::string(Harness &)> value;
        const char *expected; // the value, then the log
    };
    auto checked = [](Harness &h) { return std::string(h.check.Checked() ? "1 " : "0 "); };
    // Two digits, box 1 and then box 2, so "01 " means that only the second is checked.
    auto both = [](Harness &h) {
        return std::string(h.check2.Checked() ? "1" : "0") + (h.check2.Checked2() ? "1 " : "0 ");
    };
    auto row = [](Harness &h) { return std::to_string(h.check3.Checked()) + " "; };
    auto none = [](Harness &) { return std::string(); };
    const Case cases[] = {
        {"left click on the caption", [](Harness &h) { Click(*h.check.Lbl); }, checked, "1 Click "},
        {"right click on the box", [](Harness &h) { Click(*h.check.Btn, Qt::RightButton); },
         checked, "1 Click "},
        {"middle click on the glyph", [](Harness &h) { Click(*h.check.Chk, Qt::MiddleButton); },
         checked, "1 Click "},
        {"click on the surface", [](Harness &h) { Click(h.check); }, checked, "1 Click "},
        {"double click: two toggles", [](Harness &h) { DoubleClick(*h.check.Chk); }, checked,
         "0 Click Click "},
        {"a release alone still toggles",
         [](Harness &h) { SendMouse(*h.check.Lbl, QEvent::MouseButtonRelease, Qt::LeftButton); },
         checked, "1 Click "},
        {"Space with auto-repeat: pressed, then one toggle at the release",
         [](Harness &h) { SpaceWithAutoRepeat(h.check, &h.log, h.check); }, checked,
         "1 pressed Click "},
        {"Press(True), Press(False)",
         [](Harness &h) {
             // Only the Press(false) toggles and raises Click, so the pair gives a single one.
             h.check.Press(true);
             h.check.Press(false);
         },
         checked, "1 Click "},
        {"UnPress", [](Harness &h) { h.check.UnPress(); }, checked, "1 Click "},
        {"setters raise nothing",
         [](Harness &h) {
             // Ends at 1 because Toggle() follows the false; the log stays empty for a changed
             // value as well as for an unchanged one.
             h.check.SetChecked(true);
             h.check.SetChecked(true);
             h.check.SetValue(false);
             h.check.Toggle();
         },
         checked, "1 "},
        {"Check2: the second caption", [](Harness &h) { Click(*h.check2.Lbl2); }, both,
         "01 Click2 "},
        {"Check2: the second box's glyph", [](Harness &h) { Click(*h.check2.Chk2); }, both,
         "01 Click2 "},
        {"Check2: the free space", [](Harness &h) { Click(h.check2); }, both, "10 Click "},
        {"Check2: the first caption", [](Harness &h) { Click(*h.check2.Lbl); }, both, "10 Click "},
        {"Check2: Space toggles box 1 only",
         [](Harness &h) {
             SendKey(h.check2, QEvent::KeyPress, Qt::Key_Space);
             SendKey(h.check2, QEvent::KeyRelease, Qt::Key_Space);
         },
         both, "10 Click "},
        {"Check2: Press2, UnPress2, setters",
         [](Harness &h) {
             // The press and UnPress2() check box 2 and raise one Click2. Toggle2() then clears it
             // and SetValue(true) checks box 1, both without an event, which gives "10 Click2 ".
             h.check2.Press2(true);
             h.check2.UnPress2();
             h.check2.Toggle2();
             h.check2.SetValue(true);
         },
         both, "10 Click2 "},
        {"Check3: box 2 and box 3",
         [](Harness &h) {
             // Box 2 adds 2 and box 3 adds 4, which makes 6.
             Click(*h.check3.Btn2);
             Click(*h.check3.Chk3);
         },
         row, "6 Click(2) Click(3) "},
        {"Check3: caption and surface act on box 1",
         [](Harness &h) {
             // Three toggles of bit 1 from 0 give 1, 0 and 1; the right button counts like the
             // left.
             Click(*h.check3.Lbl);
             Click(h.check3);
             Click(h.check3, Qt::RightButton);
         },
         row, "1 Click(1) Click(1) Click(1) "},
        {"Check3: capture mode 0, a release on 9",
         [](Harness &h) {
             // 9 is 8 + 1. In mode 0 the click clears both bits, and the result is 0, not 8.
             h.check3.SetChecked(9);
             Click(*h.check3.Btn1);
         },
         row, "0 Click(1) "},
        {"Check3: capture mode 0, a release on 8",
         [](Harness &h) {
             // With bit 1 clear the click sets it and drops the 8, so the result is 1, not 9.
             h.check3.SetChecked(8);
             Click(*h.check3.Chk1);
         },
         row, "1 Click(1) "},
        {"Check3: capture mode 3 and Active 16 cycle box 1",
         [](Harness &h) {
             // Set in the case itself, after the loop has put it back to 0. Together with Active
             // 16 the box goes 0, 1, 9, 0 and 1 again. The value is logged after each click, and
             // the leading 1 is the final one.
             VideoMode = 3;
             h.check3.SetActive(16);
             for (int i = 0; i < 4; ++i) {
                 Click(*h.check3.Btn1);
                 h.log += std::to_string(h.check3.Checked()) + " ";
             }
         },
         row, "1 Click(1) 1 Click(1) 9 Click(1) 0 Click(1) 1 "},
        {"Check3: capture mode 3 without the cross flag",
         [](Harness &h) {
             // Mode 3 without Active 16 leaves the plain toggle: two clicks go from 0 to 1 and
             // back to 0, never through 9.
             VideoMode = 3;
             Click(*h.check3.Btn1);
             Click(*h.check3.Btn1);
         },
         row, "0 Click(1) Click(1) "},
        {"Check3: Active 3, the caption toggles the hidden box 1",
         [](Harness &h) {
             // Hiding the box doesn't take its bit away: the caption still acts on box 1 and
             // reports it.
             h.check3.SetActive(3);
             Click(*h.check3.Lbl);
         },
         row, "1 Click(1) "},
        {"Check3: a double click toggles twice", [](Harness &h) { DoubleClick(*h.check3.Btn3); },
         row, "0 Click(3) Click(3) "},
        {"Check3: Space only flashes box 1",
         [](Harness &h) {
             // The key changes only the picture of box 1: the value stays 0 and no Click is
             // raised. The two looks are noted as words, so a wrong picture shows up as a missing
             // word.
             SendKey(h.check3, QEvent::KeyPress, Qt::Key_Space);
             h.log += h.check3.Btn1->Picture() == h.check3.Pressed->Image() ? "pressed " : "";
             SendKey(h.check3, QEvent::KeyRelease, Qt::Key_Space);
             h.log += h.check3.Btn1->Picture() == h.check3.UnPressed->Image() ? "released " : "";
         },
         row, "0 pressed released "},
        {"Check3: writing Checked and Active",
         [](Harness &h) {
             // 5 is 4 + 1, and neither setter raises an event or changes what the other wrote.
             h.check3.SetChecked(5);
             h.check3.SetActive(16);
         },
         row, "5 "},
        {"Text: right and middle clicks",
         [](Harness &h) {
             Click(*h.text.Lbl, Qt::RightButton);
             Click(h.text, Qt::MiddleButton);
         },
         none, "Click Click "},
        {"Text: a double click", [](Harness &h) { DoubleClick(*h.text.Lbl); }, none,
         "Click Click "},
        {"Text: an empty caption still clicks",
         [](Harness &h) {
             // With no text to hit, the click lands on the control's surface and still counts.
             h.text.SetCaption("");
             Click(h.text);
         },
         none, "Click "},
        {"Text: Space does nothing",
         [](Harness &h) {
             // A Text has no box to press, so the key raises no Click.
             SendKey(h.text, QEvent::KeyPress, Qt::Key_Space);
             SendKey(h.text, QEvent::KeyRelease, Qt::Key_Space);
         },
         none, ""},
    };
    for (const Case &c : cases) {
        // Some cases change VideoMode, so it is reset for each one. The new Harness gives each
        // case unchecked controls and an empty log.
        VideoMode = 0;
        Harness h(Host());
        c.act(h);
        // The value goes before the log, also where act wrote to the log itself.
        EXPECT_EQ(c.value(h) + h.log, c.expected) << c.what;
    }
}

TEST_F(CheckBoxes, TheMouseOverAnyPartPassesTheControlsTipAndAPressHidesAShownOne) {
    ToolTipDelay = 1;
    Harness h(Host());
    h.check.SetToolTip("Cities of the world");
    h.check2.SetToolTip("Cities");
    // The second box and its caption have a tip of their own; the first box's parts use the
    // control's.
    h.check2.SetToolTip2("Labels of the cities");
    auto move = [](QWidget &w) { SendMouse(w, QEvent::MouseMove, Qt::NoButton); };
    // The last row leaves the second tip of check2 behind, and the two checks after the loop count
    // on finding that text unchanged.
    struct Case {
        QWidget *part;
        const char *tip;
    } cases[] = {
        {h.check.Lbl, "Cities of the world"},    {h.check.Chk, "Cities of the world"},
        {&h.check, "Cities of the world"},       {h.check2.Lbl, "Cities"},
        {h.check2.Btn2, "Labels of the cities"}, {h.check2.Lbl2, "Labels of the cities"},
    };
    for (const Case &c : cases) {
        move(*c.part);
        EXPECT_EQ(Tip().TipText(), c.tip);
    }
    move(h.check2); // the free space passes nothing
    EXPECT_EQ(Tip().TipText(), "Labels of the cities");
    // The tip has its text but isn't on the screen yet, so the press has nothing to hide and the
    // text stays.
    SendMouse(*h.check.Lbl, QEvent::MouseButtonPress, Qt::LeftButton); // hides only a shown one
    EXPECT_EQ(Tip().TipText(), "Labels of the cities");
}

} // namespace
} // namespace tarvo
