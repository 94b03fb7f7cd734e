// Forms and the desktop services on a real X server (Xvfb with a 96 dpi screen).
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "../platform/qt_app.h"
#include "../ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

namespace tarvo {
namespace {

using test::WaitExposed;

// Runs forms against a live X server and compares what they report with what is on the screen. The
// first test paints controls in known colours and reads them from a grab of the form and from the
// screen itself; the second moves the pointer and checks the screen's scale and size. The last
// starts openbox as a child process, so window changes arrive some time after they are asked for,
// and waits for each before comparing rectangles.
TEST(XcbForm, ControlsRenderAndScreenPixelsRead) {
    test::App();
    Form form;
    form.setGeometry(100, 100, 300, 200);
    auto *pic = new PictureBox(form.Client());
    pic->setGeometry(0, 0, 120, 80);
    pic->SetScaleMode(ScaleTwips);
    pic->SetBackColor(RGB(255, 255, 255));
    pic->Line(150, 150, 1500, 750, RGB(0, 0, 255), LineShape::FilledBox); // pixels 10..100, 10..50
    auto *label = new Label(form.Client(), "Tarvo");
    label->setGeometry(150, 10, 100, 30);
    label->SetBackColor(RGB(255, 255, 0));
    auto *shape = new Shape(form.Client());
    shape->setGeometry(150, 60, 40, 40);
    shape->SetFillStyle(FillSolid);
    shape->SetFillColor(RGB(0, 255, 0));
    form.Show();
    WaitExposed(form);

    const QImage shot = form.grab().toImage();
    EXPECT_EQ(FromQColor(shot.pixelColor(10, 10)), RGB(0, 0, 255));
    EXPECT_EQ(FromQColor(shot.pixelColor(100, 50)), RGB(0, 0, 255));
    // One pixel past the box: 1500 twips / 15 = 100 is its last column, so 101 shows the
    // background.
    EXPECT_EQ(FromQColor(shot.pixelColor(101, 50)), RGB(255, 255, 255));
    EXPECT_EQ(FromQColor(shot.pixelColor(245, 35)), RGB(255, 255, 0));
    EXPECT_EQ(FromQColor(shot.pixelColor(170, 80)), RGB(0, 255, 0));

    // The same pixel read from the screen.
    const QPoint onScreen = form.Client()->mapToGlobal(QPoint(50, 30));
    EXPECT_EQ(ScreenPixel(onScreen), RGB(0, 0, 255));
    EXPECT_EQ(WindowAt(onScreen), &form);
    EXPECT_EQ(ControlAt(onScreen), pic);
}

TEST(XcbForm, PointerWarpsAndTwipsAreFifteen) {
    test::App();
    SetPointerPos(QPoint(321, 234));
    DoEvents();
    EXPECT_EQ(PointerPos(), QPoint(321, 234));
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15);
    const ScreenMetrics m = ScreenOf(nullptr);
    EXPECT_EQ(m.monitor, QRect(0, 0, 1280, 1024));
}

using test::WaitFor;

// The normal rectangle is the outer frame that Move takes, so a placement read and written
// back leaves the window where it was, also while it is maximised.
TEST(XcbForm, NormalRectIsTheFrameThatMoveTakes) {
    test::App();
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty())
        GTEST_SKIP() << "no window manager to frame the window";
    QProcess wm;
    wm.start(openbox, {});
    ASSERT_TRUE(wm.waitForStarted());
    {
        // The inner block destroys the form while the window manager is still running.
        Form f;
        // In twips: 1500 / 15 = 100 for left and top, and 4500 by 3000 is 300 by 200 pixels.
        f.Move(1500, 1500, 4500, 3000);
        f.Show();
        WaitExposed(f);
        // Until the window manager adds its frame, the outer and inner rectangles are equal.
        if (!WaitFor([&] { return f.frameGeometry() != f.geometry(); })) {
            wm.kill();
            wm.waitForFinished();
            GTEST_SKIP() << "the window manager gave no frame";
        }
        WaitFor([&] { return f.frameGeometry().topLeft() == QPoint(100, 100); });
        const QRect frame = f.frameGeometry();
        EXPECT_EQ(f.NormalRect(), frame);
        f.SetWindowState(StateMaximized);
        // Waits for the state and the rectangle, as one may change before the other.
        WaitFor([&] { return f.WindowState() == StateMaximized && f.frameGeometry() != frame; });
        EXPECT_EQ(f.NormalRect(), frame);
        f.SetWindowState(StateNormal);
        WaitFor([&] { return f.frameGeometry() == frame; });
        const QRect n = f.NormalRect();
        // NormalRect is in pixels and Move takes twips, hence the factor 15.
        f.Move(n.x() * 15, n.y() * 15, n.width() * 15, n.height() * 15);
        test::WaitSettled(f);
        EXPECT_EQ(f.frameGeometry(), frame);
    }
    wm.kill();
    wm.waitForFinished();
}

} // namespace
} // namespace tarvo
