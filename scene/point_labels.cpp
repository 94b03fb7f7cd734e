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

#include <cmath>

namespace tarvo {

namespace {


// The line from the point down to the surface of a body it is near (within one diameter of
// its centre).
void AltitudeLine(const BodyRecord &body, double x, double y, double z) {
    const double vx = x - body.X, vy = y - body.Y, vz = z - body.Z;
    const double d = std::sqrt(vx * vx + vy * vy + vz * vz);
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
    DrawLine(x, y, z, -vx * h / d, -vy * h / d, -vz * h / d, ColorAltitudeProjection, true);
    if (depth)
        glDisable(GL_DEPTH_TEST);
}

} // namespace

void DrawPointLabel(const std::string &text, double x, double y, double z, int32_t markerList,
                    bool project) {
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (!IsRasterVisible())
        return;
    if (project && Tool(ToolFlags::Vectors) &&
        (RenderToolsExt & ToolFlagsExt::GroundProjection) != 0) {
        AltitudeLine(Earth, x, y, z);
        AltitudeLine(Moon, x, y, z);
        glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    DrawText3D(text, x, y, z, 7, -3, markerList == 0 ? GreenDotMarker : markerList, 0);
}

void DrawPointLabelFlat(const std::string &text, double x, double y, double z, int32_t markerList,
                        bool groundLine) {
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(Earth, lat, lon, alt, x, y, z, true);
    if (groundLine && (RenderToolsExt & ToolFlagsExt::GroundProjection) != 0)
        DrawLine(lon, lat, 0, 0, 0, alt, ColorAltitudeProjection, true);
    const int32_t marker = markerList < 0 ? GreenDotMarker : markerList;
    if (!text.empty()) {
        DrawText3D(text, lon, lat, alt, 7, -3, marker, -1);
    } else {
        glRasterPos3d(lon, lat, alt);
        if (marker != 0)
            glCallList(static_cast<GLuint>(marker));
    }
}

} // namespace tarvo
