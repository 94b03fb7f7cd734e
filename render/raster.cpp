#include "render/raster.h"

#include <GL/gl.h>

namespace tarvo {

void GetRasterOffset(std::array<float, 4> &position, bool read) {
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid) {
        position = {};
        return;
    }
    if (!read)
        return;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
    // The window position of the far point straight ahead of the eye is the view centre.
    glPushMatrix();
    glPushAttrib(GL_CURRENT_BIT);
    glLoadIdentity();
    glRasterPos3f(0, 0, -1e38f);
    GLfloat centre[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, centre);
    glPopAttrib();
    glPopMatrix();
    position[0] -= centre[0];
    position[1] = centre[1] - position[1];
}

} // namespace tarvo
