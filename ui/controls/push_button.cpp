/*
 * Paints a push button's face and turns the mouse and the space bar into one sequence of press and
 * release. The surface, labels and pictures share one set of handlers, and the keyboard goes
 * through the same Down and Up, so looks and events agree whichever way a press arrives.
 * RefreshPics renders the skins at the face's size, RefreshState chooses among them by pressed_
 * and default_, and paintEvent only draws the stored choice. Layout calls RefreshPics first, then
 * decides by state_ whether a picture or the labels show.
 */
#include "ui/controls/push_button.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "ui/controls/glyph_boxes.h"
#include "ui/controls/skins.h"

#include <QPainter>
#include <cmath>

namespace tarvo {
namespace {

Label *FaceLabel(QWidget *parent, const char *name, const std::string &caption) {
    auto *l = new Label(parent, caption);
    l->setObjectName(name);
    l->SetOpaque(false);
    l->SetAlignment(AlignCenter);
    l->SetAutoSize(true);
    return l;
}

PictureBox *HiddenSkin(QWidget *parent, const char *name) {
    auto *b = new PictureBox(parent);
    b->setObjectName(name);
    b->SetScaleMode(ScalePixels);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int Rounded(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

Button::Button(QWidget *parent, std::string_view name, int32_t index)
    : ControlFrame(parent, "Button", name, index) {
    SetTakesSpace(true);
    Pic = new tarvo::Image(this);
    Pic->setObjectName("Pic");
    Pic->hide();
    Pic2 = new tarvo::Image(this);
    Pic2->setObjectName("Pic2");
    Pic2->hide();
    Lbl = FaceLabel(this, "Lbl", "Button");
    Lbl2 = FaceLabel(this, "Lbl2", "\xC2\xBB"); // character 187
    Lbl2->hide();
    Border = new Shape(this);
    Border->setObjectName("Border");
    Border->SetBorderColor(FlatPressedColour);
    Border->SetFillStyle(FillTransparent);
    Border->hide();
    Pressed = HiddenSkin(this, "Pressed");
    UnPressed = HiddenSkin(this, "UnPressed");
    Focus = HiddenSkin(this, "Focus");
    Lbl->SetForeColor(ForeColor());
    Lbl2->SetForeColor(ForeColor());

    MouseHandlers m;
    m.MouseDown = [this](int button, int shift, double, double) { Down(button, shift); };
    m.MouseMove = [this](int button, int shift, double x, double y) { Move(button, shift, x, y); };
    m.MouseUp = [this](int button, int shift, double, double) { Up(button, shift); };
    m.DblClick = [this] { DoubleClick(); };
    // The labels and pictures lie over the face and would otherwise take the mouse for themselves;
    // with the same handlers a press on them counts as one on the button.
    surface = Lbl->mouse = Lbl2->mouse = Pic->mouse = Pic2->mouse = m;
    resize(75, 23);
}

// Limits the style for use while style_ keeps the value as set: -3 acts as 1 and 9 as 5, but
// Style() still returns -3 or 9.
int Button::EffectiveStyle() const {
    return style_ < 0 ? 1 : std::min(style_, 5);
}

// Style 2 has a square face as wide as the button is high: a button of 75 by 23 gets a face of 23
// by 23.
int Button::FaceWidth() const {
    return EffectiveStyle() == 2 ? height() : width();
}

void Button::SetState(bool state) {
    // Recorded before the switch, so that styles 0, 1 and 5, which leave it early and keep their
    // caption, still have a State.
    state_ = state;
    const char *glyph = nullptr;
    switch (EffectiveStyle()) {
    case 2:
        glyph = state ? "a" : "";
        break;
    case 3:
        glyph = state ? "3" : "4";
        break;
    case 4:
        glyph = state ? "5" : "6";
        break;
    default:
        return;
    }
    // A first picture takes precedence over the glyph. The pictures are swapped here only when
    // both are set; otherwise Layout decides what shows.
    if (Pic->Picture().isNull()) {
        Lbl->SetCaption(glyph);
        Lbl2->SetCaption(Lbl->Caption());
    } else if (!Pic2->Picture().isNull()) {
        Pic->setVisible(!state);
        Pic2->setVisible(state);
    }
}

std::string Button::Caption() const {
    return Lbl->Caption();
}

void Button::SetCaption(const std::string &caption) {
    Lbl->SetCaption(caption);
    Lbl2->SetCaption(caption);
}

void Button::SetStyle(int32_t style) {
    style_ = style;
    const bool glyphs = EffectiveStyle() != 0;
    if (glyphs) {
        QFont f("Marlett");
        // Glyphs are drawn larger than the text font, in whole points: 8.25 gives 10.75, cut to
        // 10.
        f.setPointSizeF(std::floor(font().pointSizeF() + 2.5));
        Lbl->SetLabelFont(f);
    } else {
        Lbl->SetLabelFont(font());
    }
    Lbl->SetSymbolGlyphs(glyphs);
    Lbl2->SetSymbolGlyphs(glyphs);
    Lbl2->SetLabelFont(Lbl->font());
}

const QImage &Button::Image() const {
    return Pic->Picture();
}

void Button::SetImage(const QImage &picture) {
    Pic->SetPicture(picture);
}

const QImage &Button::Image2() const {
    return Pic2->Picture();
}

void Button::SetImage2(const QImage &picture) {
    Pic2->SetPicture(picture);
}

void Button::SetForeColor(int32_t colour) {
    ControlFrame::SetForeColor(colour);
    // The style at the time of this call decides between the given colour and the icon colour.
    // SetStyle does not repeat the choice, so set the style first.
    Lbl->SetForeColor(EffectiveStyle() == 0 ? colour : ColorPanelsIcons);
    Lbl2->SetForeColor(Lbl->ForeColor());
}

void Button::SetBackColor(int32_t colour) {
    // Stored before RefreshPics, because RefreshState takes the face colour from it.
    savedBack_ = colour;
    ControlFrame::SetLabelColor(colour);
    Lbl->SetBackColor(colour);
    Lbl2->SetBackColor(colour);
    RefreshPics();
}

void Button::SetFont(const QFont &font) {
    ControlFrame::SetFont(font);
    // A glyph style needs its symbol font, which a text font would replace with ordinary letters;
    // SetSymbolFont has the opposite test.
    if (EffectiveStyle() == 0) {
        Lbl->SetLabelFont(font);
        Lbl2->SetLabelFont(font);
    }
}

void Button::SetSymbolFont(const QFont &font) {
    if (EffectiveStyle() == 0)
        return;
    Lbl->SetLabelFont(font);
    Lbl2->SetLabelFont(font);
}

void Button::RefreshPics() {
    if (PanelsStyle == 2) {
        // Emptied so that Face() reports no skin in the flat style.
        face_ = QImage();
        Border->show();
    } else {
        Border->hide();
        const bool black = PanelsStyle == 1;
        const int w = FaceWidth(), h = height();
        StretchSkin(*Pressed, ControlSkin(black ? SkinImage::bPressedB : SkinImage::bPressed), w,
                    h);
        StretchSkin(*UnPressed, ControlSkin(black ? SkinImage::bUnPressedB : SkinImage::bUnPressed),
                    w, h);
        StretchSkin(*Focus, ControlSkin(black ? SkinImage::bFocusB : SkinImage::bFocus), w, h);
    }
    RefreshState();
}

void Button::RefreshState() {
    if (PanelsStyle == 2) {
        // Pressed and default share one grey in the flat style, so the face of a default button
        // does not change colour when pressed.
        faceColour_ = pressed_ || default_ ? FlatPressedColour : savedBack_;
    } else {
        // Pressed wins over default, so a default button still shows its press and returns to the
        // Focus skin on release.
        const PictureBox *skin = pressed_ ? Pressed : default_ ? Focus : UnPressed;
        // Takes a copy of its own, so a later rendering into the skin box does not alter the face
        // until this runs again.
        face_ = skin->Image().copy(0, 0, skin->width(), skin->height());
        faceColour_ = savedBack_;
    }
    update();
}

void Button::Press(bool pressed) {
    // Passes a named button, since Up stops before the toggle and Click when the button is 0.
    if (pressed)
        Down(LeftButton, 0);
    else
        Up(LeftButton, 0);
}

void Button::UnPress() {
    Up(LeftButton, 0);
}

// Changes the look only; events come from Down and Up.
void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshState();
}

void Button::SetDefault(bool isDefault) {
    default_ = isDefault;
    RefreshState();
}

// Sending repeats through Press would raise MouseDown again and again while the key is held and,
// from style 5, restart the drag each time.
void Button::SpaceDown(bool repeat) {
    if (repeat)
        SetPressed(true); // the keyboard's repeat only keeps the pressed look
    else
        Press(true);
}

void Button::Down(int button, int shift) {
    HideShownTip();
    SetPressed(true);
    int16_t b = static_cast<int16_t>(button), s = static_cast<int16_t>(shift);
    if (MouseDown)
        MouseDown(b, s);
    // Begins after the MouseDown handler, which thus runs with the pointer not yet hidden by this
    // press; a style set in the handler already counts here.
    if (EffectiveStyle() >= 5)
        drag_.Begin(*this);
}

void Button::Move(int button, int shift, double x, double y) {
    PassTip(ToolTip());
    // Called in every style, because GlyphDrag also reports plain moves; only Begin, from style 5,
    // makes it hold the pointer.
    drag_.Move(button, shift, x, y, MouseMove);
}

void Button::Up(int button, int shift) {
    // Ends the drag before any handler runs, so the pointer is back by the time one of them opens
    // a window.
    if (EffectiveStyle() >= 5)
        drag_.End(*this);
    // MouseUp gets b by reference and b is tested afterwards, so a handler that sets it to 0
    // prevents both the toggle and Click.
    int16_t b = static_cast<int16_t>(button), s = static_cast<int16_t>(shift);
    if (MouseUp)
        MouseUp(b, s);
    if (Release)
        Release();
    if (b == 0)
        return; // no button: the face stays pressed
    // Toggles before Click, so its handler sees the new State: an unchecked style 2 button already
    // reads true there.
    if (EffectiveStyle() >= 2)
        Toggle();
    SetPressed(false);
    if (Click)
        Click();
}

// Neither raises MouseDown nor starts a drag; the toggle is left to the release that follows.
void Button::DoubleClick() {
    SetPressed(true);
    if (DblClick)
        DblClick();
}

void Button::Layout() {
    // The skins are rendered for a fixed size, so they must be renewed before anything is placed
    // on a resized face.
    RefreshPics();
    const int h = height(), w = FaceWidth();
    Border->setGeometry(0, 0, w, h);
    // Each state needs its own picture. With only Image set, a State of true leaves both flags
    // false and the labels show instead.
    const bool pic = !Pic->Picture().isNull() && !state_;
    const bool pic2 = !Pic2->Picture().isNull() && state_;
    Pic->setVisible(pic);
    Pic2->setVisible(pic2);
    const bool label = !pic && !pic2;
    Lbl->setVisible(label);
    Lbl2->setVisible(label && EffectiveStyle() == 3);
    const int m = h / 2;
    if (!label) {
        // Moves both pictures, the hidden one too, so a later swap in SetState needs no layout. On
        // a face of 75 by 23 a picture of 16 by 16 lands at 37 - 8 = 29 and 11 - 8 = 3.
        for (tarvo::Image *p : {Pic, Pic2})
            p->move(w / 2 - Rounded(p->width()) / 2, m - Rounded(p->height()) / 2);
    } else if (EffectiveStyle() == 3) {
        // The two arrows overlap, shifted around the middle: up to 11 points they start at -1 and
        // 3, above that at -1 and 4.
        Lbl->setGeometry(-1, m - Rounded(Lbl->height()) / 2, w, Lbl->height());
        const int offset = Lbl->font().pointSizeF() <= 11 ? 4 : 5;
        Lbl2->setGeometry(Lbl->x() + offset, Lbl->y(), Lbl->width(), Lbl->height());
    } else {
        Lbl->setGeometry(0, m - Rounded(Lbl->height()) / 2, w, Lbl->height());
    }
}

void Button::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // Fills the whole widget first, because the face of a style 2 button leaves the area to its
    // right uncovered.
    p.fillRect(rect(), ToQColor(savedBack_));
    if (PanelsStyle == 2)
        p.fillRect(0, 0, FaceWidth(), height(), ToQColor(faceColour_));
    else if (!face_.isNull())
        p.drawImage(0, 0, face_);
}

std::vector<ControlFrame::DesignKey> Button::DesignKeys() {
    using K = DesignKind;
    std::vector<DesignKey> keys = {
        {"State", K::Bool, [this](const DesignValue &v) { SetState(DesignBool(v)); }},
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        {"Style", K::Long, [this](const DesignValue &v) { SetStyle(DesignLong(v)); }},
        {"Image", K::Picture, [this](const DesignValue &v) { SetImage(DesignPicture(v)); }},
        {"Image2", K::Picture, [this](const DesignValue &v) { SetImage2(DesignPicture(v)); }},
    };
    // BackColor is handed to CommonKeys as an extra entry and comes back within its list, to be
    // moved behind the button's own keys.
    for (DesignKey &k : CommonKeys(false, {{"BackColor", K::Long, [this](const DesignValue &v) {
                                                SetBackColor(DesignLong(v));
                                            }}}))
        keys.push_back(std::move(k));
    return keys;
}

} // namespace tarvo
