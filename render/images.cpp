#include "render/images.h"

#include <GL/gl.h>

namespace tarvo {

GLImage LogoImage, FlareImage, CrosshairImage, InfoImage, ListImage, CursorImage;

void LoadImages() {}

void DeleteImages() {
    for (GLImage *image :
         {&LogoImage, &FlareImage, &CrosshairImage, &InfoImage, &ListImage, &CursorImage}) {
        if (image->List != 0)
            glDeleteLists(static_cast<GLuint>(image->List), 1);
        image->List = 0;
    }
}

void DrawImage(const GLImage &image, int32_t x, int32_t y) {
    if (image.List == 0)
        return;
    glRasterPos2i(x + image.XOffset, y + image.YOffset);
    glCallList(static_cast<GLuint>(image.List));
}

} // namespace tarvo
