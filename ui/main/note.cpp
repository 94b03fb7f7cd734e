#include "ui/main/note.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "ui/main/key_map.h"
#include "ui/main/pictures.h"
#include "ui/main/services.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tarvo {
namespace {

constexpr int32_t kLabelBack = 0x404040, kWhite = 0xFFFFFF;
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D),
                  kHighlightText = static_cast<int32_t>(0x8000000E);

int Px(double twips, double tpp) {
    return static_cast<int>(std::lround(twips / tpp));
}

// A 3D piece of a button or check box: light top left, dark bottom right.
QImage Skin(int w, int h, QColor face, QColor light, QColor dark, bool check, bool checked) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(face);
    QPainter p(&img);
    p.setPen(light);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(dark);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    if (check && checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(dark, 2));
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6, 10.5), QPointF(11.5, 4)}));
    }
    return img;
}

} // namespace

QImage BuiltInWarningIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(8, 1);
    tri.lineTo(15, 14.5);
    tri.lineTo(1, 14.5);
    tri.closeSubpath();
    p.fillPath(tri, QColor(255, 204, 0));
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.drawPath(tri);
    p.fillRect(QRectF(7.2, 5, 1.6, 5.5), Qt::black);
    p.fillRect(QRectF(7.2, 11.5, 1.6, 1.6), Qt::black);
    return img;
}

NoteWindow::NoteWindow(Form *owner) : PanelForm(owner, true) {
    SetBorder(false);
    SetCaption("Popup message");
    setAutoFillBackground(true);
    SetBackColor(0);
    QWidget *c = Client();
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    resize(Px(3000, tx), Px(375, ty));

    Border = new Shape(c);
    Border->SetBorderColor(0xC0C0C0);
    Border->setGeometry(0, 0, Px(3000, tx), Px(375, ty));
    Txt = new Label(c, "Loading \xE2\x80\xA6");
    Txt->SetAutoSize(true);
    Txt->SetOpaque(false);
    Txt->SetForeColor(kWhite);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    Txt->SetLabelFont(f);
    Txt->move(Px(390, tx), Px(75, ty));
    iWarning = new Image(c);
    iWarning->SetPicture(BuiltInWarningIcon());
    iWarning->setGeometry(Px(105, tx), Px(75, ty), 16, 16);
    iWarning->hide();
    Minimize = new Label(c, "_");
    Quit = new Label(c, "x");
    SetUpLabelButton(Minimize, "Minimize", [] {
        Form *m = MainForm();
        if (m && m->WindowState() != StateMinimized)
            m->SetWindowState(StateMinimized);
    });
    SetUpLabelButton(Quit, "Cancel", [this] { CloseNote(); });

    // Skins.
    bUnPressed = Skin(8, 16, QColor(240, 240, 240), Qt::white, QColor(160, 160, 160), false, false);
    bPressed = Skin(8, 16, QColor(215, 215, 215), QColor(160, 160, 160), Qt::white, false, false);
    bFocus = Skin(8, 16, QColor(229, 241, 251), Qt::white, QColor(0, 120, 215), false, false);
    bUnPressedB = Skin(8, 16, QColor(48, 48, 48), QColor(96, 96, 96), Qt::black, false, false);
    bPressedB = Skin(8, 16, QColor(32, 32, 32), Qt::black, QColor(96, 96, 96), false, false);
    bFocusB =
        Skin(8, 16, QColor(40, 56, 80), QColor(96, 96, 96), QColor(0, 120, 215), false, false);
    cUnPressed = Skin(15, 15, Qt::white, QColor(160, 160, 160), QColor(96, 96, 96), true, false);
    cPressed = Skin(15, 15, Qt::white, QColor(160, 160, 160), QColor(32, 32, 32), true, true);
    cUnPressedB = Skin(15, 15, QColor(32, 32, 32), QColor(96, 96, 96), Qt::black, true, false);
    cPressedB =
        Skin(15, 15, QColor(32, 32, 32), QColor(96, 96, 96), QColor(220, 220, 220), true, true);

    LoadImagePicture(*iWarning, "Warning.ico");
    iWarning->resize(16, 16);
    iWarning->SetStretch(true);

    Tm.Tick = [this] { CloseNote(); };
    KeyDown = [](int &key, int &shift) {
        if (MainServices.TipVisible && MainServices.TipVisible())
            CallService(MainServices.TipUpdate, std::string());
        MainKeyDown(key, shift);
        key = 0;
    };
    KeyUp = [](int &key, int &shift) { MainKeyUp(key, shift); };
    mouse.MouseDown = [](int, int, double, double) {
        if (MainServices.TipVisible && MainServices.TipVisible())
            CallService(MainServices.TipUpdate, std::string());
    };
    mouse.MouseMove = [this](int button, int, double x, double y) { NoteMouseMove(button, x, y); };
    mouse.MouseUp = [this](int, int, double, double) { NoteMouseUp(); };
    Txt->mouse.MouseMove = [this](int button, int, double x, double y) {
        // Label events are in its own pixels; the window's are the label's plus its place.
        NoteMouseMove(button, x + Txt->x(), y + Txt->y());
    };
    Txt->mouse.MouseUp = [this](int, int, double, double) { NoteMouseUp(); };
}

void NoteWindow::SetUpLabelButton(Label *label, const char *tag,
                                  const std::function<void()> &action) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    label->resize(Px(270, tx), Px(255, ty));
    label->SetAlignment(AlignCenter);
    label->SetBackColor(kLabelBack);
    label->SetForeColor(kWhite);
    label->SetOpaque(true);
    label->setToolTip(QString());
    label->hide();
    const std::string t = tag;
    label->mouse.MouseDown = [label](int, int, double, double) {
        if (MainServices.TipVisible && MainServices.TipVisible())
            CallService(MainServices.TipUpdate, std::string());
        label->SetBackColor(kHighlight);
        label->SetForeColor(kHighlightText);
        label->repaint();
    };
    label->mouse.MouseMove = [t](int, int, double, double) {
        CallService(MainServices.TipUpdate, t);
    };
    label->mouse.MouseUp = [label, action](int, int, double, double) {
        label->SetBackColor(kLabelBack);
        label->SetForeColor(kWhite);
        action();
    };
}

void NoteWindow::CloseNote() {
    Tm.SetEnabled(false);
    Form::Hide();
    Active = false;
}

void NoteWindow::NoteMouseMove(int button, double x, double y) {
    if (Minimize->isVisible() && x < Minimize->x() && MainServices.TipVisible &&
        MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
    if (!Active)
        return;
    if (button == LeftButton) {
        if (dragging_) {
            const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
            Move(static_cast<int>(std::lround(Left() + (x - anchorX_) * tx)),
                 static_cast<int>(std::lround(Top() + (y - anchorY_) * ty)));
        } else {
            anchorX_ = static_cast<float>(x);
            anchorY_ = static_cast<float>(y);
        }
    }
    dragging_ = button != 0;
}

void NoteWindow::NoteMouseUp() {
    if (!Active)
        CloseNote();
}

void NoteWindow::SetText(const std::string &text) {
    Txt->SetCaption(text);
    SetCaption(text);
}

NoteMetrics NoteWindow::Metrics() const {
    NoteMetrics m;
    m.labelWidth = Txt->width();
    m.labelHeight = Txt->height();
    m.iconWidth = iWarning->width();
    m.iconHeight = iWarning->height();
    m.quitWidth = Quit->width();
    m.quitHeight = Quit->height();
    m.minimizeWidth = Minimize->width();
    return m;
}

bool NoteWindow::IconVisible() const {
    return iWarning->isVisibleTo(const_cast<NoteWindow *>(this));
}
void NoteWindow::SetIconVisible(bool visible) {
    iWarning->setVisible(visible);
}
int32_t NoteWindow::BackColor() const {
    return back_;
}

void NoteWindow::SetBackColor(int32_t colour) {
    back_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
    Client()->setAutoFillBackground(true);
    Client()->setPalette(p);
}

void NoteWindow::SetButtonsVisible(bool visible) {
    Minimize->setVisible(visible);
    Quit->setVisible(visible);
}

void NoteWindow::Place(const NoteLayout &l) {
    Txt->move(l.labelLeft, 5);
    iWarning->move(iWarning->x(), l.iconTop);
    Quit->move(l.quitLeft, l.quitTop);
    Minimize->move(l.minimizeLeft, l.minimizeTop);
    Border->setGeometry(0, 0, l.width, l.height);
    Border->lower();
    setGeometry(l.left, l.top, l.width, l.height);
    SetTopmost(true);
    if (!isVisible())
        show();
    raise();
}

bool NoteWindow::Visible() const {
    return isVisible();
}
void NoteWindow::Hide() {
    Form::Hide();
}
void NoteWindow::StopTimer() {
    Tm.SetEnabled(false);
}

void NoteWindow::StartTimer(int32_t ms) {
    Tm.SetInterval(ms);
    Tm.SetEnabled(true);
}

void NoteWindow::Repaint() {
    repaint();
}

} // namespace tarvo
