/*
 * Sets the common GL state for drawing and supplies helpers for clearing, billboards, pixel
 * overlays and colours. They act on the current context, and the overlay pair depends on
 * FramePixelMatrix having been filled for the view being drawn.
 */
#include "render/gl_state.h"

#include "platform/toolkit/colour.h"
#include "render/frame_record.h"
#include "state/views.h"

#include <GL/gl.h>

namespace tarvo {

void ApplyFrameGlState() {
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLineStipple(1, 0xF0F0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    if (RenderTools & ToolFlags::SmoothLines) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_LINE_SMOOTH);
    }
}


void ClearView(int32_t colour) {
    // Resolved before the bytes are split: 0x80000005 asks for system colour 5.
    if (colour < 0)
        colour = GetSysColor(colour & 0x7FFFFFFF);
    glClearColor((colour & 0xFF) / 255.0f, (colour >> 8 & 0xFF) / 255.0f,
                 (colour >> 16 & 0xFF) / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Multiplies the negated translation by the transposed rotation, which inverts the matrix only if
// it holds no scaling. With no rotation and a translation of (0, 0, -10), the eye is at (0, 0, 10)
// before the offset is subtracted.
void GetEyePosition(double &x, double &y, double &z, double x0, double y0, double z0) {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double tx = -m[12], ty = -m[13], tz = -m[14];
    x = m[0] * tx + m[1] * ty + m[2] * tz - x0;
    y = m[4] * tx + m[5] * ty + m[6] * tz - y0;
    z = m[8] * tx + m[9] * ty + m[10] * tz - z0;
}

// Overwrites the current matrix, keeping its translation but losing scale as well as rotation, so
// a caller that needs the old one must push it first.
void BeginBillboard() {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    m[0] = m[5] = m[10] = 1;
    m[1] = m[2] = m[4] = m[6] = m[8] = m[9] = 0;
    glLoadMatrixd(m);
}

void BeginOverlay2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(FramePixelMatrix.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void EndOverlay2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Reads the integer's bytes in memory order, so red comes first only on a little-endian machine.
void SetColour(int32_t colour) {
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
}

} // namespace tarvo
