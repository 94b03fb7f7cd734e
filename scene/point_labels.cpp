/*
 * Puts texts and markers at points of the globe or flat view, and finds offsets for texts that
 * would otherwise cover each other. The globe function sets the raster position first, because its
 * visibility decides whether anything is drawn. LabelStack works apart from the drawing functions,
 * in window pixels: it projects the point, measures the text's box, lifts it until it is clear and
 * returns an offset, which the caller must hand on to the drawing. Order matters, since a box
 * gives way only to those placed or reserved before it.
 */
#include "scene/point_labels.h"

#include "render/fonts.h"
#include "render/labels.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// The line from the point down to the surface of a body it is near (within one diameter of
// its centre).
void AltitudeLine(const BodyRecord &body, double x, double y, double z) {
    const double vx = x - body.X, vy = y - body.Y, vz = z - body.Z;
    const double d = std::sqrt(vx * vx + vy * vy + vz * vz);
    // Written as a negation so that a NaN distance returns too; a distance of 0 would divide by
    // zero below.
    if (!(d < body.Diameter) || d == 0)
        return;
    const bool depth = !Tool(ToolFlags::HiddenLines);
    if (depth)
        glEnable(GL_DEPTH_TEST);
    double h = d - body.EquatorialRadius;
    if (TerrainMode != 0) {
        // Turned back by the body's tilt about x into its equatorial axes.
        const double c = std::cos(body.TiltX), s = std::sin(body.TiltX);
        double lat = 0, lon = 0;
        CartesianToGeodetic(body, lat, lon, h, vx, vy * c + vz * s, -vy * s + vz * c, false);
    }
    // The offset is the vector from the centre times -h / d: with d 7000 and h 700 the line runs a
    // tenth of the way to the centre, and stays radial even where h is the geodetic height.
    DrawLine(x, y, z, -vx * h / d, -vy * h / d, -vz * h / d, ColorAltitudeProjection, true);
    if (depth)
        glDisable(GL_DEPTH_TEST);
}

} // namespace

LabelOffset LinesUp(int32_t lines) {
    LabelOffset o;
    o.dy -= lines * MainGLFont.LineHeight;
    return o;
}

LabelStack::Box LabelStack::BoxOf(const std::string &text, double wx, double wy,
                                  LabelOffset offset) {
    // The framed text: 2 pixels before the characters, 1 after, one line high per line, the
    // first line centred dy pixels below the point.
    const double h = MainGLFont.LineHeight;
    const auto lines = static_cast<double>(1 + std::count(text.begin(), text.end(), '\r'));
    // dy counts downwards but wy upwards, hence the minus: wy 100, dy -3 and h 14 centre the first
    // line on 103, so the top is 110 and a single line ends at 96.
    const double left = wx + offset.dx, top = wy - offset.dy + h / 2;
    return {left, left + TextWidthGL(text, MainGLFont) + 3, top - lines * h, top};
}

bool LabelStack::Free(const Box &box) const {
    // Boxes that only touch leave both texts readable.
    return std::none_of(placed_.begin(), placed_.end(), [&](const Box &b) {
        // A right edge at 50 clears a left edge at 49 but not one at 48.
        return box.left < b.right - 1 && b.left < box.right - 1 && box.bottom < b.top - 1 &&
               b.bottom < box.top - 1;
    });
}

void LabelStack::Reserve(const std::string &text, double wx, double wy, LabelOffset offset) {
    if (!text.empty())
        placed_.push_back(BoxOf(text, wx, wy, offset));
}

LabelOffset LabelStack::Place(const std::string &text, double x, double y, double z) {
    double wx = 0, wy = 0;
    if (text.empty() || !window_.At(x, y, z, wx, wy))
        return {};
    // A crowd of hundreds is not laid out further than this.
    constexpr int32_t kMostLines = 64;
    for (int32_t up = 0;; ++up) {
        const LabelOffset offset = LinesUp(up);
        const Box box = BoxOf(text, wx, wy, offset);
        // The last try is taken even when it overlaps, which ends the loop; its box is kept like
        // the others.
        if (up == kMostLines || Free(box)) {
            placed_.push_back(box);
            return offset;
        }
    }
}

void DrawPointLabel(const std::string &text, double x, double y, double z, int32_t markerList,
                    bool project, LabelOffset offset) {
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (!IsRasterVisible())
        return;
    if (project && Tool(ToolFlags::Vectors) &&
        (RenderToolsExt & ToolFlagsExt::GroundProjection) != 0) {
        AltitudeLine(Earth, x, y, z);
        AltitudeLine(Moon, x, y, z);
        glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    DrawText3D(text, x, y, z, offset.dx, offset.dy, markerList == 0 ? GreenDotMarker : markerList,
               0);
}

void DrawPointLabelFlat(const std::string &text, double x, double y, double z, int32_t markerList,
                        bool groundLine, LabelOffset offset) {
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(Earth, lat, lon, alt, x, y, z, true);
    if (groundLine && (RenderToolsExt & ToolFlagsExt::GroundProjection) != 0)
        DrawLine(lon, lat, 0, 0, 0, alt, ColorAltitudeProjection, true);
    const int32_t marker = markerList < 0 ? GreenDotMarker : markerList;
    if (!text.empty()) {
        DrawText3D(text, lon, lat, alt, offset.dx, offset.dy, marker, -1);
    } else {
        glRasterPos3d(lon, lat, alt);
        if (marker != 0)
            glCallList(static_cast<GLuint>(marker));
    }
}

} // namespace tarvo
