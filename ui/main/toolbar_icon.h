// One toolbar button's picture: up to three icons (the button's own, its alternative such as
// Pause or Stop, and the menu arrow) over a skin or a flat frame that shows the button's state.
// The toolbar sets every field and asks for a repaint; the control takes no pointer input, which
// reaches the transparent label the toolbar lays over it.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

// IconState: 0 normal, 1 focus (hovered), -1 pressed (in customize mode: chosen), 2 activated.
constexpr int32_t IconNormal = 0, IconFocus = 1, IconPressed = -1, IconActivated = 2;

// An icon: shared with the toolbar's built-in store, owned by this control alone when loaded
// from a file, and shared by every button for the menu arrow (released once, with the last).
using IconHandle = std::shared_ptr<const QImage>;

class IconEx : public QWidget {
public:
    explicit IconEx(QWidget *parent = nullptr);

    int32_t PaintIcon = 1; // icons to draw: 1 Icon1, 2 Icon2, 4 Icon3
    int32_t State = IconNormal;
    bool Repeat = false;          // read by the toolbar only
    const QImage *iFocus = nullptr; // skins of exactly the control's size, or none
    const QImage *iPressed = nullptr;
    const QImage *iActivated = nullptr;
    IconHandle Icon1, Icon2, Icon3;
    int32_t Left1 = 0, Top1 = 0, Left2 = 0, Top2 = 0, Left3 = 0, Top3 = 0;
    std::string Tag; // the tool tip

    void SetIcon(int32_t icon);
    void SetState(int32_t state);

    // The drawing of one paint at the given panel style (0, 1 skins; 2 flat frames).
    void PaintTo(QPainter &p, int32_t panelsStyle) const;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace tarvo
