// The gallery form on a real X server: every control in the three panel styles, released and
// pressed, as screenshots (kept when a case fails, or written to $TARVO_GALLERY_DIR), with the
// boxes read back against the skins; a box held down across a style switch; and the real
// pointer: a press dragged off the control and released there still toggles it.
#include "../ui/shot_folder.h"
#include "controls_support.h"
#include "gallery.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

namespace tarvo {
namespace {

class GalleryForm : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SetFontMeasure(nullptr); // the real fonts on the screen
        savedIcons_ = ColorPanelsIcons;
    }
    void TearDown() override {
        ColorPanelsIcons = savedIcons_;
        ControlsTest::TearDown();
    }
    // Keeps the form up for $TARVO_GALLERY_HOLD seconds (to look at it from outside).
    static void Hold() {
        const int seconds = qEnvironmentVariableIntValue("TARVO_GALLERY_HOLD");
        if (seconds > 0)
            test::WaitFor([] { return false; }, seconds * 1000);
    }
    void Shot(QWidget &w, const QString &name) {
        const QImage img = w.grab().toImage();
        shots_.Save(img, name);
        const QString dir = qEnvironmentVariable("TARVO_GALLERY_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            img.save(dir + "/" + name);
        }
    }
    test::ShotFolder shots_;
    int32_t savedIcons_ = 0;
};

// The 15 x 15 pixels of a box as the form shows them.
QImage BoxPixels(const QImage &form, QWidget &client, PictureBox &box) {
    const QPoint at = box.mapTo(&client, QPoint(0, 0));
    return form.copy(QRect(at, box.size())).convertToFormat(QImage::Format_RGB32);
}

QImage Flat(int32_t inside) {
    QImage img(15, 15, QImage::Format_RGB32);
    img.fill(ToQColor(inside));
    for (int i = 0; i < 15; ++i)
        for (QPoint p : {QPoint(i, 0), QPoint(i, 14), QPoint(0, i), QPoint(14, i)})
            img.setPixel(p, 0xFFC0C0C0);
    return img;
}

TEST_F(GalleryForm, ShowsEveryControlInTheThreeStylesReleasedAndPressed) {
    test::WindowManager();
    test::Gallery g;
    g.form.move(40, 40);
    g.form.Show();
    test::WaitFramed(g.form);
    QWidget &client = *g.form.Client();
    const NoteWindow &n = Note();
    const QImage skins[3][2] = {
        {n.cUnPressed, n.cPressed}, {n.cUnPressedB, n.cPressedB}, {Flat(0xF0F0F0), Flat(0xC0C0C0)}};
    const char *names[3] = {"white-3d", "black-3d", "basic-2d"};
    for (int style = 0; style < 3; ++style) {
        g.SetStyle(style);
        for (int pressed = 0; pressed < 2; ++pressed) {
            g.PressAll(pressed != 0);
            test::Sync();
            Hold();
            Shot(client, QString("%1-%2.png").arg(names[style], pressed ? "pressed" : "released"));
            const QImage form = client.grab().toImage();
            const QImage want = skins[style][pressed].convertToFormat(QImage::Format_RGB32);
            // The unchecked boxes show the skin alone, at its own size.
            EXPECT_EQ(BoxPixels(form, client, *g.check->Btn), want) << names[style] << pressed;
            EXPECT_EQ(BoxPixels(form, client, *g.check3[0]->Btn1), want) << names[style] << pressed;
            // A checked box: the glyph over the same skin, its corners untouched.
            const QImage mark = BoxPixels(form, client, *g.checked->Btn);
            EXPECT_NE(mark, want);
            EXPECT_EQ(mark.pixel(0, 0), want.pixel(0, 0));
            EXPECT_EQ(mark.pixel(14, 14), want.pixel(14, 14));
        }
        g.PressAll(false);
    }
    g.form.Hide();
}

TEST_F(GalleryForm, ABoxHeldDownStaysPressedAcrossAStyleSwitch) {
    test::Gallery g;
    g.SetStyle(0);
    g.check->SetPressed(true);
    g.check3[1]->SetPressed(2, true);
    for (int style : {2, 1, 0}) {
        g.SetStyle(style);
        if (style == 2)
            EXPECT_EQ(g.check->Btn->BackColor(), FlatPressedColour);
        else
            EXPECT_EQ(g.check->Btn->Picture(), g.check->Pressed->Image()) << style;
        // Check3 keeps no flag: shown released.
        if (style == 2)
            EXPECT_EQ(g.check3[1]->Btn2->BackColor(), 0xF0F0F0);
        else
            EXPECT_EQ(g.check3[1]->Btn2->Picture(), g.check3[1]->UnPressed->Image()) << style;
    }
}

// xdotool's pointer, through the X server as a user's.
void Pointer(const QStringList &args) {
    test::Xdotool(args);
}

TEST_F(GalleryForm, APressDraggedOffTheControlAndReleasedThereStillToggles) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || !test::WindowManager())
        GTEST_SKIP() << "needs xdotool and openbox";
    test::Gallery g;
    g.SetStyle(0);
    int clicks = 0;
    g.check->Click = [&] { ++clicks; };
    g.form.move(60, 60);
    g.form.Show();
    test::WaitFramed(g.form);
    const QPoint box = g.check->Btn->mapToGlobal(QPoint(7, 7));
    Pointer({"mousemove", QString::number(box.x()), QString::number(box.y())});
    Pointer({"mousedown", "1"});
    EXPECT_TRUE(
        test::WaitFor([&] { return g.check->Btn->Picture() == g.check->Pressed->Image(); }));
    Pointer({"mousemove", QString::number(box.x() + 400), QString::number(box.y() + 300)});
    Pointer({"mouseup", "1"});
    EXPECT_TRUE(test::WaitFor([&] { return clicks == 1; }));
    EXPECT_TRUE(g.check->Checked());
    EXPECT_EQ(g.check->Btn->Picture(), g.check->UnPressed->Image());

    // A right click on the caption toggles back; a double click toggles twice.
    const QPoint caption = g.check->Lbl->mapToGlobal(QPoint(3, 5));
    Pointer({"mousemove", QString::number(caption.x()), QString::number(caption.y())});
    Pointer({"click", "3"});
    EXPECT_TRUE(test::WaitFor([&] { return clicks == 2; }));
    EXPECT_FALSE(g.check->Checked());
    Pointer({"click", "--repeat", "2", "--delay", "40", "1"});
    EXPECT_TRUE(test::WaitFor([&] { return clicks == 4; }));
    EXPECT_FALSE(g.check->Checked());
    g.form.Hide();
}

} // namespace
} // namespace tarvo
