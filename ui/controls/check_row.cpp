/*
 * Keeps the state of three boxes in one bit mask, checked_, and derives the glyphs from it in
 * ShowGlyphs. A release reaches BoxUp, which changes the mask, redraws, shows the box released and
 * raises Click last, so the handler already reads the new state. SetChecked takes the same path to
 * the glyphs but raises nothing.
 */
#include "ui/controls/check_row.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "state/settings.h"

namespace tarvo {

Check3::Check3(QWidget *parent, std::string_view name, int32_t index)
    : BoxControl(parent, "Check3", name, index, SkinImage::cPressed, SkinImage::cPressedB,
                 SkinImage::cUnPressed, SkinImage::cUnPressedB) {
    SetTakesSpace(true);
    Lbl->move(0, 0);
    PictureBox **btn[] = {&Btn1, &Btn2, &Btn3};
    Label **chk[] = {&Chk1, &Chk2, &Chk3};
    Shape **border[] = {&Border1, &Border2, &Border3};
    for (int i = 0; i < 3; ++i) {
        // The starting glyphs match a mask of 0: box 1 empty, boxes 2 and 3 checked. SetChecked(0)
        // returns early on a new control, so they have to be right here.
        GlyphBox &b = AddBox(std::to_string(i + 1), i == 0 ? "" : "a");
        *btn[i] = b.Btn;
        *chk[i] = b.Chk;
        *border[i] = b.Border;
        const MouseHandlers m = BoxMouse(i + 1, [this] { return ToolTip(); });
        b.Btn->mouse = b.Chk->mouse = m;
        // The caption and the free space act on box 1.
        if (i == 0)
            surface = Lbl->mouse = m;
    }
    resize(200, 15);
}

void Check3::ShowGlyphs() {
    Chk1->SetCaption(checked_ & 8 ? "r" : checked_ & 1 ? "a" : "");
    Chk2->SetCaption(checked_ & 2 ? "" : "a");
    Chk3->SetCaption(checked_ & 4 ? "" : "a");
}

void Check3::SetChecked(int32_t value) {
    if (value == checked_)
        return;
    checked_ = value;
    ShowGlyphs();
}

void Check3::SetActive(int32_t value) {
    if (value == active_)
        return;
    active_ = value;
    for (int i = 1; i <= 3; ++i)
        Box(i).Btn->setVisible(!(value & (1 << (i - 1))));
    // Bit 4 merely permits the cross; one already shown stays until box 1 is released again.
    cross_ = (value & 16) != 0;
}

void Check3::ShowLooks() {
    for (int i = 1; i <= 3; ++i)
        SetPressed(i, false);
}

void Check3::BoxDown(int box) {
    HideShownTip();
    SetPressed(box, true);
}

void Check3::BoxUp(int box) {
    int32_t c = checked_;
    if (box == 1) {
        // The mask's low digit runs 0, 1, 9, 0. Without the cross, bit 0 flips and bit 3 is
        // dropped, so a leftover 9 becomes 0. Bits 1 and 2 keep their values either way.
        if (VideoMode == 3 && cross_) // empty -> check -> cross -> empty
            c = c & 8 ? c & ~9 : c & 1 ? c | 9 : c | 1;
        else
            c = (c ^ 1) & ~8;
    } else {
        c ^= box == 2 ? 2 : 4;
    }
    checked_ = c;
    ShowGlyphs();
    SetPressed(box, false);
    // Click takes a reference and so needs a variable; what the handler writes into it is not read
    // back.
    int16_t item = static_cast<int16_t>(box);
    if (Click)
        Click(item);
}

void Check3::Layout() {
    const int w = width(), s = height();
    // At width 200 and height 15 the boxes start at 151, 168 and 185, each 15 wide with 2 pixels
    // between.
    PlaceBox(Box(1), w - 3 * s - 4, s);
    PlaceBox(Box(2), w - 2 * s - 2, s);
    PlaceBox(Box(3), w - s, s);
    RefreshPics();
}

std::vector<ControlFrame::DesignKey> Check3::DesignKeys() {
    using K = DesignKind;
    std::vector<DesignKey> keys = {
        {"Checked", K::Long, [this](const DesignValue &v) { SetChecked(DesignLong(v)); }},
        {"Active", K::Long, [this](const DesignValue &v) { SetActive(DesignLong(v)); }},
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
    };
    for (DesignKey &k : CommonKeys())
        keys.push_back(std::move(k));
    return keys;
}

} // namespace tarvo
