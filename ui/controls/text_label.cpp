/*
 * Shows one caption through a Label that fills the control's width, and reports clicks and
 * hovering from both the label and the surface around it. The caption and alignment live in the
 * label; Layout only places it.
 */
#include "ui/controls/text_label.h"

#include "platform/toolkit/controls.h"

namespace tarvo {

Text::Text(QWidget *parent, std::string_view name, int32_t index)
    : ControlFrame(parent, "Text", name, index) {
    Lbl = AddCaption("Lbl", "Text");
    // The layout gives the label the control's width, so that Alignment places the text in it.
    Lbl->SetAutoSize(false);
    Lbl->setGeometry(0, 1, 100, 13);
    MouseHandlers m;
    m.MouseDown = [](int, int, double, double) { HideShownTip(); };
    m.MouseMove = [this](int, int, double, double) { PassTip(HoverTip()); };
    m.MouseUp = [this](int, int, double, double) {
        if (Click)
            Click();
    };
    // The same handlers serve the frame's surface and the label, so a release beside the text line
    // clicks too.
    surface = Lbl->mouse = m;
    resize(100, 15);
}

std::string Text::Caption() const {
    return Lbl->Caption();
}

void Text::SetCaption(const std::string &caption) {
    Lbl->SetCaption(caption);
}

int32_t Text::Alignment() const {
    return Lbl->Alignment();
}

void Text::SetAlignment(int32_t alignment) {
    Lbl->SetAlignment(static_cast<int16_t>(alignment));
}

void Text::Layout() {
    const int t = LineHeight(), h = height(), w = width();
    Lbl->setGeometry(0, h / 2 - t / 2, w, t);
}

std::vector<ControlFrame::DesignKey> Text::DesignKeys() {
    using K = DesignKind;
    std::vector<DesignKey> keys = {
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        {"Alignment", K::Long, [this](const DesignValue &v) { SetAlignment(DesignLong(v)); }},
    };
    for (DesignKey &k : CommonKeys())
        keys.push_back(std::move(k));
    return keys;
}

} // namespace tarvo
