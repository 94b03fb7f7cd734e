// Shared by the Earth scene tests: a body of the Earth's shape with the vehicle above a chosen
// point, the program-wide options put back after each test, and the labels and markers a drawer
// sends, read back through GL feedback with their window positions.
#pragma once

#include "scene_gl.h"

#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/selection.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <cmath>
#include <vector>

namespace tarvo::test {

constexpr double kDeg = 0.0174532925199433;

inline void SetShape(BodyRecord &b, double a, double polar) {
    b.EquatorialRadius = a;
    b.PolarRadius = polar;
    b.A2 = a * a;
    b.B2 = polar * polar;
    b.E2 = 1 - b.B2 / b.A2;
    b.E4 = b.E2 * b.E2;
    b.EP2 = b.E2 * b.A2 / b.B2;
    b.OneMinusE2 = 1 - b.E2;
    b.FocalTerm = (b.A2 - b.B2) * b.E2;
}

// The body untilted and unturned, placed so that the vehicle (the scene origin) stands `altitude`
// above the point (degrees).
inline void PlaceVehicleAbove(BodyRecord &b, double latitude, double longitude, double altitude) {
    b.TiltX = b.TiltY = b.RotationAngle = 0;
    b.TiltSin = 0;
    b.TiltCos = 1;
    double x = 0, y = 0, z = 0;
    GeodeticToCartesian2(b, latitude * kDeg, longitude * kDeg, altitude, x, y, z);
    b.X = -x, b.Y = -y, b.Z = -z;
    b.Altitude = altitude;
}

// The option words, the selection and the frame values the drawers read, put back afterwards.
struct SavedOptions {
    int32_t tools = RenderTools, ext = RenderToolsExt, labels = RenderToolsLabels, layers = Layers;
    ObjectRef selected = Selected, drawn = DrawnObject;
    double distance = FrameDistance, lift = LiftUnit, scale = TerrainScale;
    uint8_t mode = TerrainMode;
    int32_t quality = TerrainQuality, green = GreenDotMarker, red = RedDotMarker;
    int16_t picking = Picking;
    double stationAngle = StationAngle, satelliteDistance = SatelliteDistance,
           visibility = ObjectVisibility, frameScale = FrameScale, distanceKm = DistanceKm;
    int32_t frameBody = FrameBody;
    ~SavedOptions() {
        StationAngle = stationAngle, SatelliteDistance = satelliteDistance;
        ObjectVisibility = visibility, FrameScale = frameScale, DistanceKm = distanceKm;
        FrameBody = frameBody;
        RenderTools = tools, RenderToolsExt = ext, RenderToolsLabels = labels, Layers = layers;
        Selected = selected, DrawnObject = drawn;
        FrameDistance = distance, LiftUnit = lift, TerrainScale = scale;
        TerrainMode = mode;
        TerrainQuality = quality, GreenDotMarker = green, RedDotMarker = red;
        Picking = picking;
    }
};

// A label or marker at a window position: the marker's tag (0 a text without marker).
struct Mark {
    int tag;
    double x, y;
};
enum MarkerTag { kGreen = 1, kRed = 2 };

// Marker lists that tell themselves apart in feedback; installed as GreenDotMarker and
// RedDotMarker while the object lives. The main font stays unbuilt, so a text adds only the
// raster move of its own start.
class ProbeMarkers {
public:
    ProbeMarkers() {
        base_ = glGenLists(2);
        for (int tag : {kGreen, kRed}) {
            glNewList(base_ + GLuint(tag - 1), GL_COMPILE);
            static const GLubyte bits[4] = {};
            glPassThrough(float(tag));
            glBitmap(1, 1, 0, 0, 0, 0, bits);
            glEndList();
        }
        GreenDotMarker = int32_t(base_);
        RedDotMarker = int32_t(base_ + 1);
        font_ = MainGLFont.ListBase;
        MainGLFont.ListBase = 0;
    }
    ~ProbeMarkers() {
        glDeleteLists(base_, 2);
        MainGLFont.ListBase = font_;
    }

private:
    GLuint base_ = 0;
    int32_t font_ = 0;
};

// The marks `draw` sends under SetOrthoScene(half), in window pixels of the scene window: a
// marker is a pass-through tag followed by its raster position; a raster move with no tag before
// it is a text.
inline std::vector<Mark> CaptureMarks(double half, const std::function<void()> &draw) {
    SetOrthoScene(half);
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<Mark> out;
    int pending = 0;
    for (GLint i = 0; i < n;) {
        const auto token = GLint(buffer[size_t(i++)]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            pending = int(buffer[size_t(i++)]);
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            out.push_back({pending, buffer[size_t(i)], buffer[size_t(i + 1)]});
            pending = 0;
            i += 7;
        } else if (token == GL_POINT_TOKEN) {
            i += 7;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 14;
        } else if (token == GL_POLYGON_TOKEN) {
            i += 1 + 7 * GLint(buffer[size_t(i)]);
        } else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    return out;
}

// Window pixel of a scene point under SetOrthoScene(half).
inline std::array<double, 2> Pixel(double half, double x, double y) {
    return {(x / half + 1) * kWindowSize / 2, (y / half + 1) * kWindowSize / 2};
}

} // namespace tarvo::test
