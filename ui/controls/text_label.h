// Text: one line of text in the control set's colours and font, with a tooltip and a Click on
// every release of any button (a double click gives two). No box, glyph, skin or keys. Caption
// is its default member.
#pragma once

#include "ui/controls/control_frame.h"

#include <functional>

namespace tarvo {

class Text : public ControlFrame {
public:
    explicit Text(QWidget *parent, std::string_view name = "Text", int32_t index = -1);

    Label *Lbl;

    std::function<void()> Click;

    std::string Caption() const;
    void SetCaption(const std::string &caption); // the layout is not run again
    int32_t Alignment() const;
    void SetAlignment(int32_t alignment); // 0 left, 1 right, 2 centred (taken as 16 bits)
    // Font: the layout is not run again.

    // The caption one line high, centred vertically, across the whole width.
    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;
};

} // namespace tarvo
