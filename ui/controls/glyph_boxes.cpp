/*
 * Gives one control any number of glyph boxes that share a single pair of rendered looks.
 * RefreshPics stretches the skins into two hidden picture boxes, and ShowPressed then puts one of
 * them, or a flat colour when PanelsStyle is 2, on a box. After a change of PanelsStyle or of the
 * box size RefreshPics has to run again, or presses keep showing the old rendering. Mouse input
 * runs through BoxDown and BoxUp, which call the virtual BoxAction and BoxEvent for a subclass to
 * fill in.
 */
#include "ui/controls/glyph_boxes.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/glyphs.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <cmath>

namespace tarvo {
namespace {

PictureBox *SkinBox(QWidget *parent, const char *name) {
    auto *box = new PictureBox(parent);
    box->setObjectName(name);
    box->SetScaleMode(ScalePixels);
    box->setFocusPolicy(Qt::NoFocus);
    box->setGeometry(0, 0, 15, 15);
    // Stays hidden for good: it only holds an image for ShowPressed to hand out.
    box->hide();
    return box;
}

int GlyphHeight(const QFont &symbolFont) {
    // Rounded up so that a fractional cell is not cut: 12.2 gives 13.
    return static_cast<int>(std::ceil(SymbolCellSize(symbolFont)));
}

} // namespace

QFont DefaultSymbolFont() {
    QFont f("Marlett");
    f.setPointSizeF(9.75);
    return f;
}

BoxControl::BoxControl(QWidget *parent, std::string_view typeName, std::string_view name,
                       int32_t index, SkinImage pressedSkin, SkinImage pressedSkinB,
                       SkinImage releasedSkin, SkinImage releasedSkinB)
    : ControlFrame(parent, typeName, name, index), pressed_(pressedSkin), pressedB_(pressedSkinB),
      released_(releasedSkin), releasedB_(releasedSkinB), symbolFont_(DefaultSymbolFont()) {
    Lbl = AddCaption("Lbl", std::string(typeName));
    Pressed = SkinBox(this, "Pressed");
    UnPressed = SkinBox(this, "UnPressed");
}

std::string BoxControl::Caption() const {
    return Lbl->Caption();
}

void BoxControl::SetCaption(const std::string &caption) {
    Lbl->SetCaption(caption);
}

// The returned reference points into boxes_, so the next AddBox may invalidate it; copy the part
// pointers out instead of keeping it.
GlyphBox &BoxControl::AddBox(const std::string &suffix, const std::string &glyph) {
    GlyphBox b;
    b.Btn = new PictureBox(this);
    b.Btn->setObjectName(QString::fromStdString("Btn" + suffix));
    b.Btn->SetScaleMode(ScalePixels);
    b.Btn->setFocusPolicy(Qt::NoFocus);
    b.Btn->SetBackColor(LabelColor());
    b.Btn->setGeometry(0, 0, 15, 15);
    b.Chk = new Label(b.Btn, glyph);
    b.Chk->setObjectName(QString::fromStdString("Chk" + suffix));
    b.Chk->SetSymbolGlyphs(true);
    // Transparent, so that the box's skin or flat colour shows behind the glyph.
    b.Chk->SetOpaque(false);
    b.Chk->SetAlignment(AlignCenter);
    b.Chk->SetLabelFont(symbolFont_);
    b.Chk->SetForeColor(ColorPanelsIcons);
    b.Chk->setGeometry(0, 1, 15, GlyphHeight(symbolFont_));
    b.Border = new Shape(b.Btn);
    b.Border->setObjectName(QString::fromStdString("Border" + suffix));
    b.Border->SetBorderColor(FlatPressedColour);
    b.Border->SetBorderStyle(1);
    b.Border->SetBorderWidth(1);
    b.Border->SetFillStyle(FillTransparent);
    b.Border->setGeometry(0, 0, 15, 15);
    b.Border->hide();
    boxes_.push_back(b);
    return boxes_.back();
}

void BoxControl::SetForeColor(int32_t colour) {
    ControlFrame::SetForeColor(colour);
    // The glyphs take the panel icon colour whatever colour is passed; only the base class uses
    // the argument.
    for (GlyphBox &b : boxes_)
        b.Chk->SetForeColor(ColorPanelsIcons);
}

void BoxControl::SetLabelColor(int32_t colour) {
    ControlFrame::SetLabelColor(colour);
    for (GlyphBox &b : boxes_)
        b.Btn->SetBackColor(colour);
    // The loop has just painted over the grey of a flat pressed box as well; the refresh ends in
    // ShowLooks, which puts each recorded look back.
    RefreshPics();
}

void BoxControl::SetSymbolFont(const QFont &font) {
    symbolFont_ = font;
    for (GlyphBox &b : boxes_) {
        b.Chk->SetLabelFont(font);
        // Only the height changes here; PlaceBox centres the glyph again from it.
        b.Chk->resize(b.Chk->width(), GlyphHeight(font));
    }
}

void BoxControl::RefreshPics() {
    if (PanelsStyle == 2) {
        for (GlyphBox &b : boxes_) {
            if (!b.Btn->Picture().isNull())
                b.Btn->SetPicture(QImage());
            // isHidden tells the frame's own flag, so the test also holds while the control itself
            // is not on screen.
            if (b.Border->isHidden())
                b.Border->show();
        }
    } else {
        for (GlyphBox &b : boxes_)
            if (!b.Border->isHidden())
                b.Border->hide();
        const bool black = PanelsStyle == 1;
        // The first box sets the size for the one shared pair of skins, so the other boxes need
        // the same side; without boxes the size is 0.
        const int w = boxes_.empty() ? 0 : boxes_.front().Btn->width();
        const int h = boxes_.empty() ? 0 : boxes_.front().Btn->height();
        StretchSkin(*Pressed, ControlSkin(black ? pressedB_ : pressed_), w, h);
        StretchSkin(*UnPressed, ControlSkin(black ? releasedB_ : released_), w, h);
    }
    ShowLooks();
}

void BoxControl::ShowLooks() {
    for (int i = 1; i <= BoxCount(); ++i)
        ShowPressed(i, Box(i).pressed, true);
}

// Numbers outside 1 to BoxCount are ignored here, while Box would throw on them. With record false
// the look changes but the flag does not, so the next ShowLooks brings the recorded look back.
void BoxControl::ShowPressed(int box, bool pressed, bool record) {
    if (box < 1 || box > BoxCount())
        return;
    GlyphBox &b = Box(box);
    if (record)
        b.pressed = pressed;
    if (PanelsStyle == 2)
        b.Btn->SetBackColor(pressed ? FlatPressedColour : FlatReleasedColour());
    else
        b.Btn->SetPicture((pressed ? Pressed : UnPressed)->Image());
}

void BoxControl::BoxDown(int box) {
    HideShownTip();
    ShowPressed(box, true, true);
}

// The action runs while the box still looks pressed. The event comes last, after the released look
// is set, and nothing here touches the control after it.
void BoxControl::BoxUp(int box) {
    BoxAction(box);
    ShowPressed(box, false, true);
    BoxEvent(box);
}

// Qt delivers the second press of a double click as a double-click event, so the pressed look has
// to be set here too.
void BoxControl::BoxDoubleClick(int box) {
    ShowPressed(box, true, true);
}

// The handlers capture the box number, not a reference to the box, so they stay valid when boxes_
// grows.
MouseHandlers BoxControl::BoxMouse(int box, std::function<std::string()> tip) {
    MouseHandlers h;
    h.MouseDown = [this, box](int, int, double, double) { BoxDown(box); };
    h.MouseUp = [this, box](int, int, double, double) { BoxUp(box); };
    h.DblClick = [this, box] { BoxDoubleClick(box); };
    if (tip)
        h.MouseMove = [this, tip](int, int, double, double) { PassTip(HoverTip(tip())); };
    return h;
}

void BoxControl::PlaceBox(GlyphBox &box, int left, int s) {
    box.Btn->setGeometry(left, 0, s, s);
    const int g = box.Chk->height();
    // Both halves are integer divisions: side 15 and glyph height 13 give 7 - 6 = 1. A glyph
    // taller than the box gets a negative top and loses both edges.
    box.Chk->setGeometry(0, s / 2 - g / 2, s, g);
    box.Border->setGeometry(0, 0, s, s);
}

} // namespace tarvo
