/*
 * Builds the start-up splash and fades it out. The constructor places the picture, frame and two
 * labels at positions given in twips; Load then takes the loaded picture's size as the measure for
 * the frame, the status line and the window. From then on SetText changes the status line, and
 * enabling Tm starts FadeTick, which reads its progress from Clock rather than counting ticks, so
 * late ticks do not lengthen the fade.
 */
#include "ui/main/intro.h"

#include "common/value_helpers.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/startup.h"
#include "ui/main/app_shell.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace tarvo {
namespace {

// With 15 twips per pixel, 4800 x 2400 twips give 320 x 160, the size of the built-in picture.
int Px(double twips, double tpp) {
    return static_cast<int>(std::lround(twips / tpp));
}

// The clock starts at the first call, so only differences between two readings mean something.
double SteadySeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.nsecsElapsed() * 1e-9;
}

} // namespace

QImage BuiltInSplashPicture() {
    QImage img(320, 160, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, QColor(0, 0, 16));
    g.setColorAt(1, QColor(0, 24, 64));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 90, 170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(250, 210), 140, 140);
    return img;
}

IntroWindow::IntroWindow(Form *owner) : PanelForm(owner, true) {
    SetBorder(false);
    SetTopmost(true);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    resize(Px(4800, tx), Px(2400, ty));
    QWidget *c = Client();
    Pic = new Image(c);
    Pic->SetPicture(BuiltInSplashPicture());
    Pic->move(0, 0);
    Border = new Shape(c);
    Border->SetBorderColor(0xC0C0C0);
    Border->setGeometry(0, 0, Px(4800, tx), Px(2400, ty));
    Title = new Label(c, AppTitle());
    QFont tf("Arial");
    tf.setPointSize(24);
    Title->SetLabelFont(tf);
    Title->SetOpaque(false);
    Title->SetForeColor(0xFFFFFF);
    Title->SetAutoSize(true);
    Title->move(Px(300, tx), Px(300, ty));
    Title->hide();
    Txt = new Label(c, "Loading \xE2\x80\xA6");
    Txt->SetLabelFont(SystemFont());
    Txt->SetOpaque(false);
    Txt->SetForeColor(0xFFFFFF);
    Txt->SetAutoSize(true);
    Txt->move(Px(225, tx), Px(2025, ty));
    Txt->hide();
    Clock = SteadySeconds;
    Tm.Tick = [this] { FadeTick(); };
}

void IntroWindow::Load(const std::string &file, bool labels) {
    LoadImagePicture(*Pic, file + ".jpg");
    CloseSplash(false); // the splash quits on its own; start-up does not wait for it
    const QSize size = Pic->Picture().size();
    Pic->resize(size);
    Border->setGeometry(Border->x(), Border->y(), size.width(), size.height());
    // Keeps the gap below the text close to its left margin: x 15, picture height 160 and label
    // height 13 give y = 160 - 15 - 13 + 3 = 135.
    Txt->move(Txt->x(), size.height() - Txt->x() - Txt->height() + 3);
    Title->setVisible(labels);
    Txt->setVisible(labels);
    Title->raise();
    Txt->raise();
    int dw = DesktopWidth, dh = DesktopHeight;
    if (dw <= 0 || dh <= 0) {
        // QRect::right() and bottom() are the last pixel inside, hence the + 1.
        const QRect m = ScreenOf(nullptr).monitor;
        dw = m.right() + 1;
        dh = m.bottom() + 1;
    }
    setGeometry((dw - size.width()) / 2, (dh - size.height()) / 2, size.width(), size.height());
    if (CommandSwitch("quiet") || ModifierKeys() != 0)
        return;
    show();
    // Paints at once, without waiting for the event loop.
    repaint();
}

void IntroWindow::FadeTick() {
    // An interval other than 50 marks the first tick of a fade. The last tick puts 200 back, so
    // enabling Tm again starts a new fade.
    if (Tm.Interval() != 50) {
        Tm.SetInterval(50);
        alpha_ = tarvo::SetOpacity(*this, 1, -1);
        layered_ = true;
        fadeStart_ = Clock();
        return;
    }
    const double t = Clock() - fadeStart_;
    if (t > 0.5) {
        Tm.SetInterval(200);
        Tm.SetEnabled(false);
        Form::Hide();
        alpha_ = tarvo::SetOpacity(*this, 0, 0);
        layered_ = false;
        return;
    }
    // Falls linearly from 1 to 0: at t = 0.25 the opacity is 0.5.
    alpha_ = tarvo::SetOpacity(*this, (0.5 - t) / 0.5, 1);
}

bool IntroWindow::Visible() const {
    return isVisible();
}

void IntroWindow::SetText(const std::string &text) {
    Txt->SetCaption(text);
    Txt->repaint();
}

} // namespace tarvo
