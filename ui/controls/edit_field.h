// Edit: a caption at the left and a one-line text box filling the rest, for unit-suffixed
// values. With Numeric set, focusing selects only the leading number, so typing keeps the unit;
// Up and Down never reach the box and come as the events Up and Down; Enter (unlocked) and
// leaving the box commit with Accept. Text is its default member.
//
// Layout: the box starts 5 % of the width right of the caption's text (at 0 without a
// caption), its left edge rounded half up, and is at least 1 pixel wide.
#pragma once

#include "common/value_helpers.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/text_field.h"

#include <functional>

namespace tarvo {

class Label;
class TextBox;

class Edit : public ControlFrame, public TextControl, public FieldMembers {
public:
    explicit Edit(QWidget *parent, std::string_view name = "Edit", int32_t index = -1);

    Label *Txt;
    TextBox *EditBox; // the part named "Edit"

    // Events besides FieldEvents; the arguments by reference.
    std::function<void()> Accept;
    std::function<void(int16_t &keyCode, int16_t &shift)> KeyUp;
    std::function<void(int16_t &button, int16_t &shift, float &x, float &y)> MouseMove;

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    std::string Text() const override;
    void SetText(const std::string &text) override;
    // A masked entry shows a mark for each character, never the text (passwords).
    bool Masked() const;
    void SetMasked(bool on);
    void SetForeColor(int32_t colour) override;
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t colour);
    void SetFont(const QFont &font) override;
    void SetSymbolFont(const QFont &) {} // no glyph
    bool TrySetBackColor(int32_t colour) override {
        SetBackColor(colour);
        return true;
    }
    std::optional<int32_t> BackColorProperty() const override { return BackColor(); }
    bool TrySetSymbolFont(const QFont &) override { return true; }
    void Refresh() { update(); }

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;

private:
    void BoxKeyDown(int &keyCode, int &shift);

    int32_t backColor_ = static_cast<int32_t>(0x80000005);
    float captionGap_ = 5;
};

// The text box's left edge after a caption of captionWidth: 0 without a caption, else the
// gap's percent of the width past the caption, rounded half up.
int TextBoxLeft(int width, float gapPercent, bool hasCaption, int captionWidth);

} // namespace tarvo
