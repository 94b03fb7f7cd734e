// Check3: up to three check boxes behind one caption, right-aligned at the control's right
// edge, 2 pixels apart. Checked bit 0 checks box 1, bits 1 and 2 clear boxes 2 and 3 (set:
// empty), bit 3 shows the cross in box 1 (over bit 0). Active bits 0..2 hide boxes 1..3 (a
// hidden box keeps its place), bit 4 lets box 1 take the cross while the capture mode is 3.
//
// No pressed flag is kept: every skin refresh shows the three boxes released. Only releases
// raise Click; Space only flashes box 1.
#pragma once

#include "ui/controls/glyph_boxes.h"

#include <cstdint>
#include <functional>

namespace tarvo {

class Check3 : public BoxControl {
public:
    explicit Check3(QWidget *parent, std::string_view name = "Check3", int32_t index = -1);

    PictureBox *Btn1, *Btn2, *Btn3;
    Label *Chk1, *Chk2, *Chk3;
    Shape *Border1, *Border2, *Border3;

    // Item: the box toggled, 1..3, by reference.
    std::function<void(int16_t &item)> Click;

    int32_t Checked() const { return checked_; }
    void SetChecked(int32_t value);
    int32_t Active() const { return active_; }
    void SetActive(int32_t value);
    // Box 1..3 shown pressed or released; nothing is recorded, another number does nothing.
    void SetPressed(int box, bool pressed) { ShowPressed(box, pressed, false); }

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;
    void ShowLooks() override;
    void BoxDown(int box) override;
    void BoxUp(int box) override;
    void BoxDoubleClick(int box) override { SetPressed(box, true); }
    void SpaceDown(bool) override { SetPressed(1, true); }
    void SpaceUp() override { SetPressed(1, false); }

private:
    void ShowGlyphs();

    int32_t checked_ = 0, active_ = 0;
    bool cross_ = false;
};

} // namespace tarvo
