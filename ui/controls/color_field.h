// Color: one row of the colour selector's list. From the left a swatch (Fore) showing the low 24
// bits of Color, an optional font sample "A" (Fnt) and a caption (Lbl); a header row has no
// swatch and a grey rule (LinR) from its caption to the right edge. The selected row shows a
// light-grey bar (Cursor) behind its parts and a black caption.
//
// A release raises ClickColor over the swatch, ClickFont over the sample and Click elsewhere;
// the right button raises only ClickMenu, wherever it is. Color is its default member.
#pragma once

#include "ui/controls/control_frame.h"

#include <functional>

namespace tarvo {

class Label;
class LineControl;
class Shape;

class Color : public ControlFrame {
public:
    explicit Color(QWidget *parent, std::string_view name = "Color", int32_t index = -1);

    // Style bits kept.
    static constexpr int32_t FontSample = 1;
    static constexpr int32_t Header = 8;

    Label *Fore, *Fnt, *Lbl;
    Shape *Cursor;
    LineControl *LinR, *LinL;

    // What "Reset color" offers; changes nothing on the row and is not stored.
    int32_t DefaultColor = 0xFFFFFF;
    // The entry's key ("" for a header), as the selector keeps it on the row.
    std::string Tag;

    std::function<void()> Click, ClickColor, ClickFont, ClickMenu;

    std::string Caption() const;
    void SetCaption(const std::string &caption);
    // The sample's tip: "Font used for the " and the row's tip with a lower-case first letter.
    void SetToolTip(const std::string &text) override;
    std::string FontToolTip() const { return fontTip_; }
    // What a rest of the pointer shows for tip: the whole name first when the row cuts it off.
    std::string RowTip(const std::string &tip) const;
    int32_t ColorValue() const { return colour_; }
    void SetColor(int32_t colour);
    int32_t Style() const;
    void SetStyle(int32_t style);
    void SetForeColor(int32_t colour) override;
    void SetLabelColor(int32_t colour) override;
    void SetFont(const QFont &font) override;
    bool TrySetSymbolFont(const QFont &) override { return true; } // no glyphs
    // 1 keeps the selection, 0 deselects, anything else selects; then recolours the caption.
    void Active(int32_t value);
    bool Selected() const;

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;

private:
    // The events by part: the right button gives ClickMenu, any other the part's own event.
    void Released(int button, const std::function<void()> &own);

    int32_t colour_ = 0xFFFFFF;
    std::string fontTip_ = "Font used for the ";
};

} // namespace tarvo
