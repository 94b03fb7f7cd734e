// The colour selector's row: its parts' places at the designed height and below it, the two kept
// style bits, the swatch's colour, the sample's tooltip, the selection and the events by part
// and button.
#include "controls_support.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/shapes.h"
#include "ui/controls/color_field.h"

namespace tarvo {
namespace {

using test::Click;

// Builds one colour row of 200 x 17 on a Form and logs its four events as words, so a test can
// tell from one string which part answered. The row is made with new and goes with the form, so
// the plain pointer is valid until TearDown resets host_. Tests set style, colour, tip or size and
// then read the parts' geometry and colours.
class ColorRow : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        host_ = std::make_unique<Form>(nullptr);
        host_->setGeometry(200, 200, 300, 100);
        row = new Color(host_->Client(), "Value", 1);
        row->setGeometry(1, 1, 200, 17);
        row->Click = [this] { log += "Click "; };
        row->ClickColor = [this] { log += "ClickColor "; };
        row->ClickFont = [this] { log += "ClickFont "; };
        row->ClickMenu = [this] { log += "ClickMenu "; };
    }
    void TearDown() override {
        host_.reset();
        ControlsTest::TearDown();
    }

    std::unique_ptr<Form> host_;
    Color *row = nullptr;
    std::string log;
};

TEST_F(ColorRow, PartsSitWhereTheDesignedHeightPutsThem) {
    row->SetCaption("Panels text");
    // The swatch is a square 4 less than the row's height: 17 - 4 = 13.
    EXPECT_EQ(row->Fore->geometry(), QRect(4, 2, 13, 13));
    EXPECT_EQ(row->Lbl->x(), 26);
    // The sample comes in after the swatch, at 17 + 4 = 21, and pushes the caption right by its 15
    // pixels and a gap of 4, from 26 to 45.
    row->SetStyle(1);
    EXPECT_EQ(row->Fnt->geometry(), QRect(21, 1, 15, 15));
    EXPECT_EQ(row->Lbl->x(), 45);
    EXPECT_EQ(row->Cursor->geometry(), QRect(0, 0, 200, 17));

    row->SetStyle(8); // a header: no swatch, the rule from the caption to the edge
    EXPECT_TRUE(row->Fore->isHidden());
    EXPECT_FALSE(row->LinR->isHidden());
    EXPECT_EQ(row->Lbl->x(), 9);
    EXPECT_EQ(row->LinR->Y1(), 9);
    // The rule starts 6 pixels after the caption and ends 6 before the row's right edge, at 194.
    EXPECT_EQ(row->LinR->X1(), row->Lbl->x() + row->Lbl->width() + 6);
    EXPECT_EQ(row->LinR->X2(), 200 - 6);
    // Without a limit the start would lie right of the end, so it is held at X2.
    row->SetCaption(std::string(60, 'W')); // past the right edge: the rule shrinks to nothing
    EXPECT_EQ(row->LinR->X1(), row->LinR->X2());
    EXPECT_TRUE(row->LinL->isHidden());
}

TEST_F(ColorRow, StyleKeepsOnlyTheSampleAndHeaderBits) {
    row->SetStyle(9);
    EXPECT_EQ(row->Style(), 9);
    // A header has no swatch, so the sample moves to the swatch's place at 4.
    EXPECT_EQ(row->Fnt->x(), 4);
    EXPECT_FALSE(row->LinR->isHidden());
    // 40 is 32 + 8: the 32 is dropped and the header bit stays.
    row->SetStyle(40);
    EXPECT_EQ(row->Style(), 8);
    row->ApplyDesign({{"Style", 1}, {"Caption", std::string("A")}});
    EXPECT_EQ(row->Style(), 1);
}

TEST_F(ColorRow, TheSwatchDropsTheAlphaByteAndColorReadsBackWhole) {
    EXPECT_EQ(row->ColorValue(), 0xFFFFFF);
    EXPECT_EQ(row->DefaultColor, 0xFFFFFF);
    // The top byte is 0x80, which makes the value negative as a signed number. The getter must
    // give back all four bytes, while the swatch gets only the lower three.
    const int32_t blue = static_cast<int32_t>(0x80FF0000u);
    row->SetColor(blue);
    EXPECT_EQ(row->ColorValue(), blue);
    EXPECT_EQ(row->Fore->BackColor(), 0xFF0000);
    EXPECT_EQ(row->DefaultColor, 0xFFFFFF); // the default is the selector's to set
}

TEST_F(ColorRow, TheSampleTipFollowsTheRowTipWithALowerCaseFirstLetter) {
    struct Case {
        const char *tip, *sample;
    };
    // The row's own tip keeps its capital letter. An empty tip has no first letter to change and
    // leaves just the opening words with their blank.
    for (const Case &c : {Case{"Text of the panels", "Font used for the text of the panels"},
                          Case{"", "Font used for the "}}) {
        row->SetToolTip(c.tip);
        EXPECT_EQ(row->ToolTip(), c.tip);
        EXPECT_EQ(row->FontToolTip(), c.sample);
    }
}

TEST_F(ColorRow, ActiveSelectsKeepsOrDeselectsAndTheSelectedCaptionStaysBlack) {
    row->SetForeColor(0x00FF00);
    EXPECT_EQ(row->Lbl->ForeColor(), 0x00FF00);
    // -1 selects the row, 1 leaves it as it is and 0 deselects it.
    row->Active(-1);
    EXPECT_TRUE(row->Selected());
    EXPECT_EQ(row->Lbl->ForeColor(), 0);
    row->Active(1);
    EXPECT_TRUE(row->Selected());
    // While the row is selected, the new colour reaches the sample at once but not the caption. It
    // is kept for later: Active(0) brings out this colour, not the earlier 0x00FF00.
    row->SetForeColor(0x0000FF);
    EXPECT_EQ(row->Lbl->ForeColor(), 0);
    EXPECT_EQ(row->Fnt->ForeColor(), 0x0000FF);
    row->Active(0);
    EXPECT_FALSE(row->Selected());
    EXPECT_EQ(row->Lbl->ForeColor(), 0x0000FF);
}

TEST_F(ColorRow, EachPartRaisesItsEventAndTheRightButtonOnlyTheMenu) {
    // Style 1 brings in the sample, which some of the cases click.
    row->SetStyle(1);
    struct Case {
        QWidget *part;
        Qt::MouseButton button;
        const char *event;
    };
    const Case cases[] = {
        {row->Lbl, Qt::LeftButton, "Click "},       {row, Qt::LeftButton, "Click "},
        {row->Fore, Qt::LeftButton, "ClickColor "}, {row->Fore, Qt::MiddleButton, "ClickColor "},
        {row->Fnt, Qt::LeftButton, "ClickFont "},   {row->Lbl, Qt::RightButton, "ClickMenu "},
        {row->Fore, Qt::RightButton, "ClickMenu "}, {row->Fnt, Qt::RightButton, "ClickMenu "},
        {row, Qt::RightButton, "ClickMenu "},
    };
    for (const Case &c : cases) {
        log.clear();
        Click(*c.part, c.button);
        // The part's name and the button tell which case failed, as the cases share this one line.
        EXPECT_EQ(log, c.event) << c.part->objectName().toStdString() << " " << c.button;
    }
}

TEST_F(ColorRow, AHeightBelowThreeIsLaidOutAsThree) {
    row->resize(200, 2);
    row->Layout(); // a hidden row gets its resize event only when shown
    EXPECT_EQ(row->Fnt->x(), 3 + 4); // c = s + 4 with s = 3
    // The swatch is the height less 4, which would be -1 for 3; its width stops at 0. The cursor
    // frame below still takes the real height of 2.
    EXPECT_EQ(row->Fore->width(), 0);
    EXPECT_EQ(row->Cursor->height(), 2);
}

} // namespace
} // namespace tarvo
