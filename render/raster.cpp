#include "render/raster.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarvo {

namespace {

// Rows per read: a test far from the others costs a band, not the whole viewport. A copy that
// has needed this many bands is for a dense family: the next read takes the whole viewport, as
// every read has a cost of its own besides its rows.
constexpr int kBandRows = 16;
constexpr int kBandsBeforeAll = 4;

struct DepthCopy {
    int open = 0; // nesting depth
    bool taken = false;
    GLint view[4] = {0, 0, 0, 0};
    std::vector<float> depth; // the viewport's rows, bottom first
    std::vector<uint8_t> band; // 1 where the band's rows are read
    int reads = 0;
};

DepthCopy &Copy() {
    static DepthCopy copy;
    return copy;
}

float ReadPixel(int x, int y) {
    GLfloat depth = 1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

// The band reads land packed in the copy only with the default pack layout (float rows need
// no padding up to an alignment of 4).
bool PackedReads() {
    GLint rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    return rowLength == 0 && skipRows == 0 && skipPixels == 0 && alignment <= 4;
}

bool Take(DepthCopy &c) {
    glGetIntegerv(GL_VIEWPORT, c.view);
    if (c.view[2] <= 0 || c.view[3] <= 0 || !PackedReads())
        return false;
    const size_t w = static_cast<size_t>(c.view[2]), h = static_cast<size_t>(c.view[3]);
    c.depth.resize(w * h);
    c.band.assign((h + kBandRows - 1) / kBandRows, 0);
    c.reads = 0;
    c.taken = true;
    return true;
}

} // namespace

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

float DepthAt(int x, int y) {
    DepthCopy &c = Copy();
    if (c.open == 0)
        return ReadPixel(x, y);
    if (glIsEnabled(GL_DEPTH_TEST)) {
        c.taken = false;
        return ReadPixel(x, y);
    }
    if (!c.taken && !Take(c))
        return ReadPixel(x, y);
    const int col = x - c.view[0], row = y - c.view[1];
    if (col < 0 || row < 0 || col >= c.view[2] || row >= c.view[3])
        return ReadPixel(x, y);
    const size_t w = static_cast<size_t>(c.view[2]);
    const size_t band = static_cast<size_t>(row / kBandRows);
    if (!c.band[band]) {
        const bool all = ++c.reads > kBandsBeforeAll;
        const int first = all ? 0 : static_cast<int>(band) * kBandRows;
        const int rows = all ? c.view[3] : std::min(kBandRows, c.view[3] - first);
        float *out = c.depth.data() + static_cast<size_t>(first) * w;
        // Pixels outside the window are left alone by the read, as by the single-pixel one.
        std::fill_n(out, static_cast<size_t>(rows) * w, 1.0f);
        glReadPixels(c.view[0], c.view[1] + first, c.view[2], rows, GL_DEPTH_COMPONENT, GL_FLOAT,
                     out);
        if (all)
            std::fill(c.band.begin(), c.band.end(), 1);
        else
            c.band[band] = 1;
    }
    return c.depth[static_cast<size_t>(row) * w + static_cast<size_t>(col)];
}

void OpenDepthCopy() {
    DepthCopy &c = Copy();
    ++c.open;
    c.taken = false;
}

void CloseDepthCopy() {
    DepthCopy &c = Copy();
    c.open = std::max(c.open - 1, 0);
    c.taken = false;
}

void ForgetDepthCopy() {
    Copy().taken = false;
}

} // namespace tarvo
