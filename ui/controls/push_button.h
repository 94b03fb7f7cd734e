// Button: the push button with a skinned face showing a text, a glyph or one of two pictures.
// Styles: 0 text; 1 a glyph; 2 a check box ("a" while State) on a square face at the left; 3 a
// double arrow ("3" while State, else "4", drawn twice); 4 "5" / "6"; 5 a glyph with drag to
// adjust (the pointer hidden and kept at the press point, each move reported as pixels divided
// by the twips per pixel). Styles from 2 toggle State at every click; a negative style acts as
// 1, one above 5 as 5. SetDefault gives the released face the default look. State is its
// default member.
//
// A mouse-up raises MouseUp and Release, then stops when it names no button (the face stays
// pressed); otherwise toggles (styles from 2), shows the released look and raises Click. A
// double click shows the pressed look and raises DblClick.
#pragma once

#include "ui/controls/control_frame.h"
#include "ui/controls/drop_list.h"
#include "ui/main/pictures.h"

#include <functional>

namespace tarvo {

class Image;
class Label;
class PictureBox;
class Shape;

class Button : public ControlFrame, public PictureTarget {
public:
    explicit Button(QWidget *parent, std::string_view name = "Button", int32_t index = -1);

    Label *Lbl, *Lbl2;
    tarvo::Image *Pic, *Pic2;
    Shape *Border;
    PictureBox *Pressed, *UnPressed, *Focus;

    // Events; the arguments by reference.
    std::function<void()> Click, Release, DblClick;
    std::function<void(int16_t &button, int16_t &shift)> MouseDown, MouseUp;
    GlyphDrag::MoveEvent MouseMove;

    bool State() const { return state_; }
    void SetState(bool state);
    std::string Caption() const;
    void SetCaption(const std::string &caption); // no layout
    int32_t Style() const { return style_; }
    void SetStyle(int32_t style);
    const QImage &Image() const;
    void SetImage(const QImage &picture); // no layout
    const QImage &Image2() const;
    void SetImage2(const QImage &picture);
    void SetForeColor(int32_t colour) override;
    int32_t BackColor() const { return savedBack_; }
    void SetBackColor(int32_t colour);
    void SetFont(const QFont &font) override;
    void SetSymbolFont(const QFont &font);
    bool TrySetBackColor(int32_t colour) override {
        SetBackColor(colour);
        return true;
    }
    std::optional<int32_t> BackColorProperty() const override { return BackColor(); }
    bool TrySetSymbolFont(const QFont &font) override {
        SetSymbolFont(font);
        return true;
    }
    void RefreshPics();
    void RefreshState();
    void Press(bool pressed);
    void UnPress();
    void SetPressed(bool pressed);
    void SetDefault(bool isDefault);
    void Toggle() { SetState(!state_); }
    bool IsPressed() const { return pressed_; }
    bool IsDefault() const { return default_; }
    // The face's current look: a skin (panel styles 0 and 1), or none and the flat colour the
    // face (not the rest of a style 2 button) is filled with.
    const QImage &Face() const { return face_; }
    int32_t FaceColour() const { return faceColour_; }

    void SetLoadedPicture(const QImage &picture) override { SetImage(picture); }

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;
    void paintEvent(QPaintEvent *) override;
    void SpaceDown(bool repeat) override;
    void SpaceUp() override { UnPress(); }

private:
    int EffectiveStyle() const;
    int FaceWidth() const;
    void Down(int button, int shift);
    void Move(int button, int shift, double x, double y);
    void Up(int button, int shift);
    void DoubleClick();

    bool state_ = false, pressed_ = false, default_ = false;
    int32_t style_ = 0;
    int32_t savedBack_ = static_cast<int32_t>(0x80000005);
    int32_t faceColour_ = static_cast<int32_t>(0x80000005);
    QImage face_;
    GlyphDrag drag_;
};

} // namespace tarvo
