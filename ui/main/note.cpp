/*
 * Builds and runs the popup note, a borderless window with a text, a warning icon and two label
 * buttons, and paints the check box and button skins pixel by pixel. A caller sets the text, reads
 * Metrics, works out a layout and passes it to Place, which positions and shows the window.
 * SetText has to come before Metrics because the label sizes itself to its text. Active decides
 * what the mouse does: an active note can be dragged, while a click on an inactive one closes it.
 * Keys pressed in the note are handed to the main window's key handlers.
 */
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
// With the top bit set the value names a Windows system colour by index, 13 for the highlight and
// 14 for its text, instead of giving a colour directly. The casts are needed because these
// constants don't fit a positive int32_t.
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D),
                  kHighlightText = static_cast<int32_t>(0x8000000E);

// Twips to whole pixels, rounded: at 15 twips per pixel, 375 becomes 25.
int Px(double twips, double tpp) {
    return static_cast<int>(std::lround(twips / tpp));
}

// Reads 0xRRGGBB: 0x5586A3 is red 0x55, green 0x86, blue 0xA3.
QColor Hex(uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The colour f of the way from a to b (0..1), rounded per channel.
QColor Mix(uint32_t a, uint32_t b, double f) {
    // Halfway from 0 to 255 is 127.5, which rounds to 128. The fraction isn't clamped, so a caller
    // has to keep it within 0 to 1 for the channels to stay in range.
    const QColor ca = Hex(a), cb = Hex(b);
    auto ch = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return QColor(ch(ca.red(), cb.red()), ch(ca.green(), cb.green()), ch(ca.blue(), cb.blue()));
}

// A check box skin, 15 x 15: three rings round a 9 x 9 well (pixels 3..11). The well's top row
// and left column run from edge to edgeEnd (edge 0: the inside gradient reaches the edge); its
// inside runs along the diagonal from topLeft through centre (7, 7) to bottomRight (10, 10);
// its last row and column run from lastStart to lastEnd (the bottom right corner).
struct CheckLook {
    uint32_t outer, frame, inner;
    uint32_t edge, edgeEnd;
    uint32_t topLeft, centre, bottomRight;
    uint32_t lastStart, lastEnd;
};

QImage CheckSkin(const CheckLook &k) {
    // The format has no alpha, so the skin is opaque right into its corners.
    QImage img(15, 15, QImage::Format_RGB888);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // The distance to the nearest side: (0, 5) is in ring 0, and 3 or more is the well.
            // The order of the branches matters below: the last row and column are tested before
            // the edge, so the pixels (11, 3) and (3, 11) belong to them. That is why the edge
            // runs over 3 to 10 and divides by 7, while the last row and column divide by 8.
            const int ring = std::min({x, y, 14 - x, 14 - y});
            QColor c;
            if (ring == 0)
                c = Hex(k.outer);
            else if (ring == 1)
                c = Hex(k.frame);
            else if (ring == 2)
                c = Hex(k.inner);
            else if (x == 11 || y == 11)
                c = Mix(k.lastStart, k.lastEnd, (std::min(x, y) - 3) / 8.0);
            else if (k.edge && (x == 3 || y == 3))
                c = Mix(k.edge, k.edgeEnd, (std::max(x, y) - 3) / 7.0);
            else {
                // The inside starts one pixel further in when there is an edge. With first = 4,
                // mid is 6 and end is 12: pixel (7, 7) has d = 6 and gets the centre colour, (10,
                // 10) has d = 12 and gets bottomRight. Without an edge mid is 8 and end is 14, and
                // the same two pixels still hit those colours.
                const int first = k.edge ? 4 : 3;
                const double d = (x - first) + (y - first), mid = 2 * (7 - first),
                             end = 2 * (10 - first);
                c = d <= mid ? Mix(k.topLeft, k.centre, d / mid)
                             : Mix(k.centre, k.bottomRight, (d - mid) / (end - mid));
            }
            img.setPixelColor(x, y, c);
        }
    return img;
}

// A button skin, 8 x 16: a 1-pixel frame with rounded corners (corner pixels of their own and
// the frame half blended into the pixel inside each corner), an optional inner ring (rows 1
// and 14, columns 1 and 6), and two fills: rows up to 8 and rows from 9. Each pair is the
// colour at the first and at the last row of its part; 0 for a ring means none.
struct ButtonLook {
    uint32_t corner;
    uint32_t frameTop, frameUpperEnd, frameLowerStart, frameBottom;
    uint32_t ringUpper, ringUpperEnd, ringLower, ringLowerEnd; // the side columns
    uint32_t ringTop, ringBottom;                              // rows 1 and 14
    uint32_t upper, upperEnd, lower, lowerEnd;
    int upperFirst, lowerLast; // the fills' rows: upperFirst..8 and 9..lowerLast
};

QImage ButtonSkin(const ButtonLook &k) {
    QImage img(8, 16, QImage::Format_RGB888);
    // A part that is one row high has no length to divide by, so it takes its first colour.
    auto ramp = [](uint32_t a, uint32_t b, int row, int first, int last) {
        return last > first ? Mix(a, b, double(row - first) / (last - first)) : Hex(a);
    };
    for (int y = 0; y < 16; ++y) {
        // The frame changes halves after row 7, but the fill changes after row 8; keep the two
        // splits apart when editing either.
        const QColor frame = y < 8 ? ramp(k.frameTop, k.frameUpperEnd, y, 0, 7)
                                   : ramp(k.frameLowerStart, k.frameBottom, y, 8, 15);
        const QColor fill = y <= 8 ? ramp(k.upper, k.upperEnd, y, k.upperFirst, 8)
                                   : ramp(k.lower, k.lowerEnd, y, 9, k.lowerLast);
        for (int x = 0; x < 8; ++x) {
            const bool edgeColumn = x == 0 || x == 7, edgeRow = y == 0 || y == 15;
            // The fill is only the starting value. Rows before upperFirst or after lowerLast lie
            // outside the ramp, where its fraction would leave 0 to 1, so the last branch gives
            // them the plain end colour. Rows 1 and 14 of the ring are tested before its side
            // columns and win where they meet.
            QColor c = fill;
            if (edgeColumn && edgeRow)
                c = Hex(k.corner);
            else if (edgeColumn || edgeRow)
                c = frame;
            else if (k.ringTop && y == 1)
                c = Hex(k.ringTop);
            else if (k.ringBottom && y == 14)
                c = Hex(k.ringBottom);
            else if (k.ringUpper && (x == 1 || x == 6))
                c = y < 8 ? ramp(k.ringUpper, k.ringUpperEnd, y, 1, 7)
                          : ramp(k.ringLower, k.ringLowerEnd, y, 8, 14);
            else if (y < k.upperFirst || y > k.lowerLast)
                c = y < 8 ? Hex(k.upper) : Hex(k.lowerEnd);
            // Runs after the colour is chosen, so it blends whichever part won. With a ring of
            // 0xFC and a frame of 0x76 the pixel becomes (252 + 118) / 2 = 185.
            if ((x == 1 || x == 6) && (y == 1 || y == 14)) { // rounding inside the corner
                const QColor f = frame;
                c = QColor((c.red() + f.red()) / 2, (c.green() + f.green()) / 2,
                           (c.blue() + f.blue()) / 2);
            }
            img.setPixelColor(x, y, c);
        }
    }
    return img;
}

} // namespace

QImage BuiltInWarningIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting with transparency.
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
    // The exclamation mark, centred on x = 8: a bar from 5 to 10.5 and a dot from 11.5 to 13.1.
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
    // A starting size; Place sets the real one from the layout.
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
    // The drawn icon goes in first, so a picture is already there when Warning.ico is loaded
    // further down.
    iWarning->SetPicture(BuiltInWarningIcon());
    iWarning->setGeometry(Px(105, tx), Px(75, ty), 16, 16);
    iWarning->hide();
    Minimize = new Label(c, "_");
    Quit = new Label(c, "x");
    // This button minimizes the main window, not the note, and does nothing when there is no main
    // window or it is already minimized.
    SetUpLabelButton(Minimize, "Minimize", [] {
        Form *m = MainForm();
        if (m && m->WindowState() != StateMinimized)
            m->SetWindowState(StateMinimized);
    });
    SetUpLabelButton(Quit, "Cancel", [this] { CloseNote(); });

    // Skins, from the look table of the custom controls.
    cUnPressed = CheckSkin({0xF0F0F0, 0x8E8F8F, 0xF4F4F4, 0xAEB3B9, 0xCACBCC, 0xCBCFD5, 0xE8E8E8,
                            0xF6F6F6, 0xCACBCC, 0xE9E9EA});
    cPressed = CheckSkin({0xF0F0F0, 0x5586A3, 0xDEF9FA, 0x79C6F9, 0x79C6F9, 0xB1DFFD, 0xC4EAFD,
                          0xE7F7FE, 0x8CD2F9, 0xCFECFD});
    // An edge of 0 here and in cPressedB drops the edge line, so the inside gradient starts at
    // pixel 3.
    cUnPressedB = CheckSkin({0x303030, 0x717070, 0x0B0B0B, 0, 0, 0x090909, 0x171717, 0x34302A,
                             0x44413E, 0x514C46});
    cPressedB = CheckSkin({0x303030, 0x9C9B9B, 0x202020, 0, 0, 0x1B1B1B, 0x3B3B3B, 0x625D56,
                           0x73706D, 0x807B75});
    bUnPressed = ButtonSkin({0xF3F3F3, 0x767676, 0x767676, 0x767676, 0x767676, 0xF9F9F9, 0xFCFCFC,
                             0xF3F3F3, 0xF4F4F4, 0xFCFCFC, 0xF2F2F2, 0xEAEAEA, 0xEAEAEA,
                             0xDDDDDD, 0xDDDDDD, 2, 13});
    // The zeros mean no ring, so the fill reaches the side frame and the lower part runs on to row
    // 14.
    bPressed = ButtonSkin({0xDEEDF6, 0x2C628B, 0x2C628B, 0x2C628B, 0x2C628B, 0, 0, 0, 0, 0, 0,
                           0xDDF0FA, 0xC4E5F6, 0x7FC2E5, 0x68B3DB, 2, 14});
    bFocus = ButtonSkin({0xF0F0F0, 0x3C7FB1, 0x3C7FB1, 0x3C7FB1, 0x3C7FB1, 0x45D7FC, 0x45D7FC,
                         0x45D7FC, 0x45D7FC, 0x45D7FC, 0x45D7FC, 0xE5F0F4, 0xEBEDEE, 0xD3D8DB,
                         0xC2D0D5, 2, 13});
    bUnPressedB = ButtonSkin({0x303030, 0x646463, 0x464645, 0x222220, 0x20201F, 0, 0, 0, 0, 0, 0,
                              0xC3C3C2, 0x8C8C8A, 0x353432, 0x353432, 1, 13});
    bPressedB = ButtonSkin({0x303030, 0x000000, 0x000000, 0x000000, 0x000000, 0, 0, 0, 0, 0, 0,
                            0x4A4A4A, 0x424242, 0x1A1A1A, 0x1A1A1A, 1, 14});
    bFocusB = ButtonSkin({0x303030, 0x646463, 0x464645, 0x222220, 0x20201F, 0xDCDCDC, 0xDCDCDC,
                          0xE4E4E4, 0xE4E4E4, 0xDCDCDC, 0xE4E4E4, 0xC3C3C2, 0x8C8C8A, 0x353432,
                          0x353432, 2, 13});

    LoadImagePicture(*iWarning, "Warning.ico");
    // The loaded picture may have another size, so the control is set back to 16 x 16 and
    // stretches what it holds.
    iWarning->resize(16, 16);
    iWarning->SetStretch(true);

    // CloseNote switches the timer off, so each start gives a single tick.
    Tm.Tick = [this] { CloseNote(); };
    // The key is cleared only after MainKeyDown has read it, so the note does nothing further with
    // a key the main window was given.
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
    // The handlers outlive this call, so they hold their own copy of the tag.
    const std::string t = tag;
    // The pressed colours are painted at once with repaint, so they show before the release is
    // handled.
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
    // The normal colours come back before the action, because the action can hide the note and the
    // button would otherwise return highlighted.
    label->mouse.MouseUp = [label, action](int, int, double, double) {
        label->SetBackColor(kLabelBack);
        label->SetForeColor(kWhite);
        action();
    };
}

// The full close: besides hiding, it stops the timer, so no late tick arrives, and clears Active.
void NoteWindow::CloseNote() {
    Tm.SetEnabled(false);
    Form::Hide();
    Active = false;
}

void NoteWindow::NoteMouseMove(int button, double x, double y) {
    // Clears a tip left by the two label buttons once the pointer is to the left of them.
    if (Minimize->isVisible() && x < Minimize->x() && MainServices.TipVisible &&
        MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
    if (!Active)
        return;
    // The first move with the button down only sets the anchor; later moves shift the window by
    // the distance from it. With the anchor at 20 and x at 26, the window moves 6 pixels, or 90
    // twips at 15 per pixel. The anchor stays put because the window travels with the pointer.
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
    // The drag ends at the first move without a button, not at the release.
    dragging_ = button != 0;
}

void NoteWindow::NoteMouseUp() {
    // An active note ignores the click and stays until its Quit button or the timer closes it.
    if (!Active)
        CloseNote();
}

void NoteWindow::SetText(const std::string &text) {
    Txt->SetCaption(text);
    SetCaption(text);
}

// Pixel sizes, the unit Place works in. A hidden icon or button still reports its size, so the
// caller has to check IconVisible before making room for the icon.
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
    // Asks whether the icon would show if the note did, so the answer is right while the note
    // itself is still hidden.
    return iWarning->isVisibleTo(const_cast<NoteWindow *>(this));
}
void NoteWindow::SetIconVisible(bool visible) {
    iWarning->setVisible(visible);
}
int32_t NoteWindow::BackColor() const {
    return back_;
}

void NoteWindow::SetBackColor(int32_t colour) {
    // The value is kept as given, so BackColor returns exactly what was set, a system colour
    // included, and not the converted colour. Both the window and its client widget get the
    // palette, since the client area lies on top of the window.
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
    // The text sits at a fixed top of 5 pixels, and the icon keeps its left position; the rest
    // comes from the layout.
    Txt->move(l.labelLeft, 5);
    iWarning->move(iWarning->x(), l.iconTop);
    Quit->move(l.quitLeft, l.quitTop);
    Minimize->move(l.minimizeLeft, l.minimizeTop);
    Border->setGeometry(0, 0, l.width, l.height);
    // Keeps the frame shape behind the text, icon and buttons, which it would otherwise cover.
    Border->lower();
    // Set before show, so the note doesn't first appear at its old place and size.
    setGeometry(l.left, l.top, l.width, l.height);
    SetTopmost(true);
    if (!isVisible())
        show();
    raise();
}

bool NoteWindow::Visible() const {
    return isVisible();
}
// Hides the window and nothing more: Active and the timer stay as they are, unlike in CloseNote.
void NoteWindow::Hide() {
    Form::Hide();
}
void NoteWindow::StopTimer() {
    Tm.SetEnabled(false);
}

// The interval, in milliseconds, is set before the timer is enabled. When it runs out the note
// closes itself.
void NoteWindow::StartTimer(int32_t ms) {
    Tm.SetInterval(ms);
    Tm.SetEnabled(true);
}

void NoteWindow::Repaint() {
    // Paints immediately instead of queueing an update, so a new text appears even while the event
    // loop isn't running.
    repaint();
}

} // namespace tarvo
