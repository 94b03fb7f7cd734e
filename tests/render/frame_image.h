// The back buffer of the current context as an image (top row first), and a main view frame.
#pragma once

#include "frame/redraw.h"
#include "state/views.h"

#include <QImage>

#include <GL/gl.h>

namespace tarvo::test {

inline QImage BackBuffer(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image.mirrored();
}

inline QImage MainViewFrame() {
    RenderView(MainView);
    return BackBuffer(MainView.Width, MainView.Height);
}

} // namespace tarvo::test
