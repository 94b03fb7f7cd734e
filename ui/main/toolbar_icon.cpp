/*
 * Holds a button's icon mask and state and paints them in two layers, a state background and then
 * the icons on top. The setters store a value and schedule a repaint; a field written directly
 * shows only at the next paint.
 */
#include "ui/main/toolbar_icon.h"

#include "platform/toolkit/colour.h"
#include "state/settings.h"

#include <QPainter>

namespace tarvo {

IconEx::IconEx(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconEx::SetIcon(int32_t icon) {
    PaintIcon = icon;
    update();
}

void IconEx::SetState(int32_t state) {
    State = state;
    update();
}

void IconEx::PaintTo(QPainter &p, int32_t panelsStyle) const {
    const int w = width(), h = height();
    if (panelsStyle == 2) {
        if (State != IconNormal) {
            // A one-pixel outline covers one pixel more than the size given, hence w - 1 and h -
            // 1. Focus gets this frame alone.
            p.setPen(ToQColor(0xC0C0C0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, w - 1, h - 1);
            if (State == IconPressed)
                p.fillRect(1, 1, w - 2, h - 2, ToQColor(0xC0C0C0));
            else if (State == IconActivated)
                p.fillRect(1, 1, w - 2, h - 2, ToQColor(0xC0A080));
        }
    } else {
        // A state without its skin falls through to nullptr, and the icons are drawn on no
        // background.
        const QImage *skin = State == IconFocus && iFocus       ? iFocus
                             : State == IconPressed && iPressed ? iPressed
                             : State == IconActivated && iActivated ? iActivated
                                                                    : nullptr;
        if (skin)
            p.drawImage(0, 0, *skin);
    }
    const struct {
        int32_t bit;
        const IconHandle &icon;
        int32_t left, top;
    } icons[] = {{1, Icon1, Left1, Top1}, {2, Icon2, Left2, Top2}, {4, Icon3, Left3, Top3}};
    // Mask 5 draws Icon1, then Icon3 over it.
    for (const auto &i : icons)
        if ((PaintIcon & i.bit) && i.icon)
            p.drawImage(i.left, i.top, *i.icon);
}

void IconEx::paintEvent(QPaintEvent *) {
    QPainter p(this);
    PaintTo(p, PanelsStyle);
}

} // namespace tarvo
