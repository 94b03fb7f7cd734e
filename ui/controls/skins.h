// The skins of the controls' boxes and buttons: the ten images of the status note window and
// the nine-piece stretch that renders one of them at the size of the box that shows it.
#pragma once

#include <QImage>
#include <functional>

namespace tarvo {

class PictureBox;

// Buttons and drop-list boxes 8 x 16, check boxes 15 x 15; "B" the "Black 3D" style.
enum class SkinImage {
    bUnPressed,
    bPressed,
    bFocus,
    bUnPressedB,
    bPressedB,
    bFocusB,
    cUnPressed,
    cPressed,
    cUnPressedB,
    cPressedB,
};

// Where the controls read the images: the registered "Note" window's, an empty image while it
// is not loaded. Tests replace it.
extern std::function<QImage(SkinImage)> SkinImageSource;
QImage ControlSkin(SkinImage image);

// Renders the image into the hidden skin box target at w x h pixels: the box moves to (0, 0)
// and takes that size; the corners are copied, the middle column and row (a div 2, b div 2)
// repeated over the extra width and height, and a smaller box keeps the image's outer parts.
// An image without a picture leaves the box as it was.
void StretchSkin(PictureBox &target, const QImage &image, int w, int h);

} // namespace tarvo
