#include "ui/settings/font_holders.h"

#include "startup/colour_values.h"
#include "ui/main/placement.h"
#include "ui/settings/look_walk.h"
#include "ui/settings/user_fonts.h"

#include <QWidget>

namespace tarvo {

void HolderFontControl::SetFont(const std::string &name, float size, bool bold, bool italic) {
    // A size the settings file got wrong keeps the face's own size (the GL font's glyph pages
    // grow with it).
    if (!(size > 0 && size <= 200))
        size = 0;
    if (StyleTarget *h = holder_())
        tarvo::SetFont(h, name, size, bold, italic, -1);
}

void HolderFontControl::SetTextColor(int32_t colour) {
    SetFore(holder_(), SysColor(colour));
}

std::string HolderFontControl::Text() const {
    StyleTarget *h = holder_();
    if (!h)
        return std::string();
    return FontToText(FontOfTarget(h, dynamic_cast<QWidget *>(h)), ForeOf(h, 0));
}

int32_t HolderFontControl::TextColour(int32_t fallback) const {
    return ForeOf(holder_(), fallback);
}

SetupStandIn::SetupStandIn(Form *owner) : PanelForm(owner) {
    setObjectName("Setup");
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
}

} // namespace tarvo
