// The tool windows place themselves in pixels; the forms take twips.
#pragma once

#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"

#include <QRect>
#include <cmath>

namespace tarvo {

// The window's outer rectangle (frame included), pixels.
inline QRect OuterPixels(const Form &form) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    return QRect(int(std::lround(form.Left() / tx)), int(std::lround(form.Top() / ty)),
                 int(std::lround(form.Width() / tx)), int(std::lround(form.Height() / ty)));
}

// Moves and sizes the window's outer rectangle, pixels.
inline void MoveInPixels(Form &form, int left, int top, int width, int height) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    form.Move(int(std::lround(left * tx)), int(std::lround(top * ty)),
              int(std::lround(width * tx)), int(std::lround(height * ty)));
}

} // namespace tarvo
