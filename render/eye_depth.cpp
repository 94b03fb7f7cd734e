#include "render/eye_depth.h"

#include <GL/gl.h>

namespace tarvo {

float EyeDepth(double x, double y, double z) {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Row 2 of the column-major matrix applied to (x, y, z, 1).
    return static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
}

float GetRasterDistance(double x, double y, double z) {
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return EyeDepth(x, y, z);
}

} // namespace tarvo
