/*
 * Builds check boxes from the parts AddBox makes and keeps the value in the glyph label's caption,
 * with no separate flag. BoxMouse ties labels, buttons and free space to a box number; BoxAction
 * then toggles that box's glyph and BoxEvent raises its callback. The Checked setters change the
 * glyph alone, while SetValue and SetValue2 also run Layout, which places the parts from the
 * control's current size.
 */
#include "ui/controls/check_boxes.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"

namespace tarvo {
namespace {

constexpr const char *CheckMark = "a";

using K = DesignKind;

} // namespace

// Check --------------------------------------------------------------------------------------

Check::Check(QWidget *parent, std::string_view name, int32_t index)
    : Check(parent, "Check", name, index) {}

// Derived classes pass their own type name through here. Btn, Chk and Border are shortcuts to the
// parts of box 1.
Check::Check(QWidget *parent, std::string_view typeName, std::string_view name, int32_t index)
    : BoxControl(parent, typeName, name, index, SkinImage::cPressed, SkinImage::cPressedB,
                 SkinImage::cUnPressed, SkinImage::cUnPressedB) {
    SetTakesSpace(true);
    Lbl->move(20, 1);
    GlyphBox &b = AddBox("", ""); // "Checked" defaults to False
    Btn = b.Btn;
    Chk = b.Chk;
    Border = b.Border;
    const MouseHandlers box = BoxMouse(1, [this] { return ToolTip(); });
    // The free space, the caption and both box parts share one set of handlers, so a click on any
    // of them acts on box 1.
    surface = Lbl->mouse = Btn->mouse = Chk->mouse = box;
    resize(100, 15);
}

bool Check::Checked() const {
    // Any non-empty caption counts as checked, not just the mark the setter writes.
    return !Chk->Caption().empty();
}

void Check::SetChecked(bool checked) {
    Chk->SetCaption(checked ? CheckMark : "");
}

void Check::SetValue(bool value) {
    SetChecked(value);
    Layout();
}

void Check::BoxEvent(int) {
    if (Click)
        Click();
}

void Check::Layout() {
    const int s = height();
    PlaceBox(Box(1), 0, s);
    // Centred by whole-number halves: a height of 15 and a line height of 13 give 7 - 6 = 1.
    Lbl->move(s + BlankWidth(), s / 2 - LineHeight() / 2);
    RefreshPics();
}

std::vector<ControlFrame::DesignKey> Check::DesignKeys() {
    std::vector<DesignKey> keys = {
        {"Checked", K::Bool, [this](const DesignValue &v) { SetChecked(DesignBool(v)); }},
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
    };
    for (DesignKey &k : CommonKeys())
        keys.push_back(std::move(k));
    return keys;
}

// CheckR -------------------------------------------------------------------------------------

CheckR::CheckR(QWidget *parent, std::string_view name, int32_t index)
    : Check(parent, "CheckR", name, index) {}

// The label's left edge depends on its width, so a new caption has to be placed again to stay
// against the box.
void CheckR::SetCaption(const std::string &caption) {
    Check::SetCaption(caption);
    Layout();
}

void CheckR::Layout() {
    const int s = height(), left = width() - s;
    PlaceBox(Box(1), left, s);
    // At width 100 and height 15 the box starts at 85; a 40-pixel caption and a blank of 4 put the
    // label at 41.
    Lbl->move(left - BlankWidth() - Lbl->width(), s / 2 - LineHeight() / 2);
    RefreshPics();
}

// Check2 -------------------------------------------------------------------------------------

Check2::Check2(QWidget *parent, std::string_view name, int32_t index)
    : Check(parent, "Check2", name, index) {
    // The base constructor has already made box 1, so the box added here is number 2.
    Lbl2 = AddCaption("Lbl2", "");
    GlyphBox &b = AddBox("2", "");
    Btn2 = b.Btn;
    Chk2 = b.Chk;
    Border2 = b.Border;
    const MouseHandlers box1 = BoxMouse(1, [this] { return tip1_; });
    const MouseHandlers box2 = BoxMouse(2, [this] { return tip2_; });
    surface = BoxMouse(1, nullptr); // the free space passes no tooltip
    // Replaces the handlers set by the base constructor, so that each half passes its own tooltip
    // and reports its own box.
    Lbl->mouse = Btn->mouse = Chk->mouse = box1;
    Lbl2->mouse = Btn2->mouse = Chk2->mouse = box2;
    resize(200, 15);
}

bool Check2::Checked2() const {
    return !Chk2->Caption().empty();
}

void Check2::SetChecked2(bool checked) {
    Chk2->SetCaption(checked ? CheckMark : "");
}

std::string Check2::Caption2() const {
    return Lbl2->Caption();
}

void Check2::SetCaption2(const std::string &caption) {
    Lbl2->SetCaption(caption);
}

void Check2::SetValue2(bool value) {
    SetChecked2(value);
    Layout();
}

void Check2::BoxEvent(int box) {
    // Any number other than 2 is taken as box 1.
    const std::function<void()> &event = box == 2 ? Click2 : Click;
    if (event)
        event();
}

void Check2::Layout() {
    const int s = height(), right = width() - s;
    // Box 2 is placed first because Check::Layout ends with the picture refresh, which should find
    // the parts in their final places.
    PlaceBox(Box(2), right, s);
    Lbl2->move(right - BlankWidth() - Lbl2->width(), s / 2 - LineHeight() / 2);
    Check::Layout();
}

std::vector<ControlFrame::DesignKey> Check2::DesignKeys() {
    std::vector<DesignKey> keys = {
        {"Checked", K::Bool, [this](const DesignValue &v) { SetChecked(DesignBool(v)); }},
        {"Checked2", K::Bool, [this](const DesignValue &v) { SetChecked2(DesignBool(v)); }},
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        {"Caption2", K::Text, [this](const DesignValue &v) { SetCaption2(DesignText(v)); }},
        {"ToolTip", K::Text, [this](const DesignValue &v) { SetToolTip(DesignText(v)); }},
        {"ToolTip2", K::Text, [this](const DesignValue &v) { SetToolTip2(DesignText(v)); }},
    };
    std::vector<DesignKey> common = CommonKeys();
    // Depends on CommonKeys listing "ToolTip" first; with another order a different key would be
    // dropped and "ToolTip" would appear twice.
    for (size_t i = 1; i < common.size(); ++i) // "ToolTip" is above
        keys.push_back(std::move(common[i]));
    return keys;
}

} // namespace tarvo
