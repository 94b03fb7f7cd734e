/*
 * Sends immediate-mode drawing to GL while keeping a copy of the current primitive for
 * PrimitiveObserver. RecBegin empties the vertex list, the vertex calls append to it, and RecEnd
 * hands it over once GL has closed the primitive.
 */
#include "render/gl_record.h"

#include <GL/gl.h>

namespace tarvo {

std::function<void(uint32_t mode, const std::vector<RecordedVertex> &vertices)> PrimitiveObserver;

namespace {

uint32_t primitive = 0;
std::vector<RecordedVertex> vertices;
// Starts as opaque white, like GL's own current colour. Only RecColour and RecColourLong update
// it, even with no observer set; a direct glColor call leaves it unchanged.
float colour[4] = {1, 1, 1, 1};

} // namespace

void RecBegin(uint32_t mode) {
    primitive = mode;
    vertices.clear();
    glBegin(mode);
}

void RecEnd() {
    glEnd();
    if (PrimitiveObserver)
        PrimitiveObserver(primitive, vertices);
}

void RecColour(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
    colour[0] = r, colour[1] = g, colour[2] = b, colour[3] = a;
}

// The low byte is red: 0x800000FF gives red 255 and alpha 128, recorded as 1.0 and about 0.5.
void RecColourLong(int32_t c) {
    const auto u = static_cast<uint32_t>(c);
    const GLubyte bytes[4] = {static_cast<GLubyte>(u & 0xFF), static_cast<GLubyte>(u >> 8 & 0xFF),
                              static_cast<GLubyte>(u >> 16 & 0xFF),
                              static_cast<GLubyte>(u >> 24 & 0xFF)};
    glColor4ubv(bytes);
    for (int i = 0; i < 4; ++i)
        colour[i] = bytes[i] / 255.0f;
}

void RecordVertex(double x, double y, double z) {
    if (PrimitiveObserver)
        vertices.push_back({x, y, z, colour[0], colour[1], colour[2], colour[3]});
}

void RecVertex(double x, double y, double z) {
    glVertex3d(x, y, z);
    RecordVertex(x, y, z);
}

void RecVertexF(float x, float y, float z) {
    glVertex3f(x, y, z);
    RecordVertex(x, y, z);
}

} // namespace tarvo
