// The check boxes: Check (box at the left, caption to its right), CheckR (box at the right
// edge, caption right-aligned against it) and Check2 (Check with a second box at the right edge
// and a second caption right-aligned against it), each box with its own value, tooltip and
// event.
//
// The value is the glyph itself ("a" checked, "" not). Only the user's path (a release of any
// button over any part, Space) and Press/UnPress raise Click; the setters, SetValue and Toggle
// never do. A double click acts as two clicks. Space, Press and UnPress act on box 1.
#pragma once

#include "ui/controls/glyph_boxes.h"

#include <functional>

namespace tarvo {

class Check : public BoxControl {
public:
    explicit Check(QWidget *parent, std::string_view name = "Check", int32_t index = -1);

    PictureBox *Btn;
    Label *Chk;
    Shape *Border;

    std::function<void()> Click;

    bool Checked() const;
    void SetChecked(bool checked);
    void SetPressed(bool pressed) { ShowPressed(1, pressed, true); }
    // True: the mouse-down handler (left button); false: the mouse-up handler.
    void Press(bool pressed) { pressed ? BoxDown(1) : BoxUp(1); }
    void UnPress() { BoxUp(1); }
    bool Value() const { return Checked(); }
    // As the Checked setter, then the whole layout.
    void SetValue(bool value);
    void Toggle() { SetChecked(!Checked()); }

    void Layout() override;

protected:
    Check(QWidget *parent, std::string_view typeName, std::string_view name, int32_t index);
    std::vector<DesignKey> DesignKeys() override;
    void BoxAction(int) override { Toggle(); }
    void BoxEvent(int) override;
    void SpaceDown(bool) override { BoxDown(1); }
    void SpaceUp() override { BoxUp(1); }
};

// Check with the box at the right edge; its caption setter lays it out again.
class CheckR : public Check {
public:
    explicit CheckR(QWidget *parent, std::string_view name = "CheckR", int32_t index = -1);
    void SetCaption(const std::string &caption);
    void Layout() override;
};

// The members ending in 2 do for box 2 what their namesakes do for box 1. The tooltips are
// the tag texts of the two glyph labels; the free space between the captions passes none.
// Neither caption setter lays out: a new Caption2 keeps its left edge until the next layout.
class Check2 : public Check {
public:
    explicit Check2(QWidget *parent, std::string_view name = "Check2", int32_t index = -1);

    Label *Lbl2;
    PictureBox *Btn2;
    Label *Chk2;
    Shape *Border2;

    std::function<void()> Click2;

    bool Checked2() const;
    void SetChecked2(bool checked);
    std::string Caption2() const;
    void SetCaption2(const std::string &caption);
    std::string ToolTip() const override { return tip1_; }
    void SetToolTip(const std::string &text) override { tip1_ = text; }
    std::string ToolTip2() const { return tip2_; }
    void SetToolTip2(const std::string &text) { tip2_ = text; }
    void SetPressed2(bool pressed) { ShowPressed(2, pressed, true); }
    void Press2(bool pressed) { pressed ? BoxDown(2) : BoxUp(2); }
    void UnPress2() { BoxUp(2); }
    bool Value2() const { return Checked2(); }
    void SetValue2(bool value);
    void Toggle2() { SetChecked2(!Checked2()); }

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;
    void BoxAction(int box) override { box == 2 ? Toggle2() : Toggle(); }
    void BoxEvent(int box) override;

private:
    std::string tip1_, tip2_;
};

} // namespace tarvo
