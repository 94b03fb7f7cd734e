// The boxes of the check family and the drop list: a square picture box with a symbol glyph
// over a skin that follows PanelsStyle, and the pair of hidden skin boxes the control renders
// its pressed and released looks into.
//
// Styles 0 "White 3D" and 1 "Black 3D" show the rendered skins as the box's picture; style 2
// "Basic 2D" shows no picture but a 1-pixel light grey frame, and a pressed box turns light
// grey. Pressing and releasing only swap the picture (or, flat, one background colour); the
// skins are rendered by RefreshPics.
#pragma once

#include "ui/controls/control_frame.h"
#include "ui/controls/skins.h"

#include <QFont>
#include <string>
#include <vector>

namespace tarvo {

class Label;
class PictureBox;
class Shape;

constexpr int32_t FlatPressedColour = 0xC0C0C0;

// The symbol font the glyph labels carry: its size sets the glyph cell.
QFont DefaultSymbolFont();

struct GlyphBox {
    PictureBox *Btn = nullptr; // the box; holds Chk and Border
    Label *Chk = nullptr;      // the glyph
    Shape *Border = nullptr;   // the flat style's frame
    bool pressed = false;      // the recorded pressed flag
};

// A control with glyph boxes. Box numbers count from 1.
class BoxControl : public ControlFrame {
public:
    BoxControl(QWidget *parent, std::string_view typeName, std::string_view name, int32_t index,
               SkinImage pressedSkin, SkinImage pressedSkinB, SkinImage releasedSkin,
               SkinImage releasedSkinB);

    Label *Lbl;                      // the caption (the type name until set)
    PictureBox *Pressed, *UnPressed; // the hidden skins

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    void SetForeColor(int32_t colour) override;
    void SetLabelColor(int32_t colour) override;
    void SetSymbolFont(const QFont &font);
    bool TrySetSymbolFont(const QFont &font) override {
        SetSymbolFont(font);
        return true;
    }

    // Renders both skins for the current style at the first box's size, then shows each box's
    // look (ShowLooks).
    void RefreshPics();

    int BoxCount() const { return static_cast<int>(boxes_.size()); }
    GlyphBox &Box(int box) { return boxes_.at(box - 1); }

protected:
    // Adds a box; suffix names its parts ("" Btn, "2" Btn2 ...), glyph its designed caption.
    GlyphBox &AddBox(const std::string &suffix, const std::string &glyph);

    // Shows the box pressed or released; record keeps the flag.
    void ShowPressed(int box, bool pressed, bool record);
    // What RefreshPics shows last: each box's recorded flag.
    virtual void ShowLooks();
    // The background of a released box in "Basic 2D".
    virtual int32_t FlatReleasedColour() const { return LabelColor(); }

    // The check family's handlers of a box: a press hides a shown tip and shows the box
    // pressed; a release runs the box's action, shows it released and raises its event; a
    // double click shows it pressed. Button and pointer position play no part.
    virtual void BoxDown(int box);
    virtual void BoxUp(int box);
    virtual void BoxDoubleClick(int box);
    virtual void BoxAction(int box) { (void)box; }
    virtual void BoxEvent(int box) { (void)box; }
    // The handlers of box that a part hands its mouse to; tip gives the text a move passes
    // (none: no call).
    MouseHandlers BoxMouse(int box, std::function<std::string()> tip);

    // Places a box of side s at left (its glyph centred, its frame over it).
    void PlaceBox(GlyphBox &box, int left, int s);

private:
    std::vector<GlyphBox> boxes_;
    SkinImage pressed_, pressedB_, released_, releasedB_;
    QFont symbolFont_;
};

} // namespace tarvo
