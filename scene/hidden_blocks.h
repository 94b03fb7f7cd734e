// Pieces of a body's sphere (its faces, its grid lines) that the eye cannot see this frame, so
// that their display lists need not be called at all.
//
// A block is bounded by a cone from the body's centre: every face normal (faces) or every point
// (lines) of the block lies within `spread` of `axis`. All in the body's own frame (the
// modelview after ApplyBodyFrame), metres. The tests leave a margin, so that a block is only
// skipped when GL itself would draw nothing of it.
#pragma once

#include <array>
#include <vector>

namespace tarvo {

struct BlockCone {
    std::array<double, 3> axis{0, 0, 1}; // unit
    double cosSpread = -1, sinSpread = 0;
    double nearestPlane = 0; // faces: least distance of a face plane from the centre
    double farthest = 0;     // lines: greatest distance of a point from the centre
    // A ball that holds every point of the block (the vertices of its faces, or its points).
    std::array<double, 3> ballCentre{0, 0, 0};
    double ballRadius = 0;
    bool empty = true;
};

// Collects a block's bound from its faces (triangles in GL's winding, counter-clockwise seen
// from the front) or from its points. A triangle with two vertices closer than `coincident`
// is degenerate in GL's own arithmetic and makes no fragments; it is left out.
class ConeBuilder {
public:
    explicit ConeBuilder(double coincident) : coincident_(coincident) {}
    // Empty again, for another block; the room taken so far is kept.
    void Restart() {
        faces_ = held_ = false;
        directions_.clear();
    }
    void AddTriangle(const std::array<double, 3> &a, const std::array<double, 3> &b,
                     const std::array<double, 3> &c);
    void AddPoint(const std::array<double, 3> &p);
    BlockCone Finish() const;

private:
    struct Direction {
        std::array<double, 3> unit;
        double offset; // plane offset (faces) or distance (points)
    };
    void Hold(const std::array<double, 3> &p);
    double coincident_;
    bool faces_ = false;
    std::vector<Direction> directions_;
    bool held_ = false;
    std::array<double, 3> low_{}, high_{}; // the box of every point added
};

// The eye as GL sees it under the current projection and modelview, in the modelview's object
// frame: a point (w 1, perspective) or the unit direction towards the viewer (w 0,
// orthographic). Not valid under any other projection, a mirroring modelview, outside
// GL_RENDER mode, or (needCulling) unless back faces are culled with counter-clockwise fronts.
struct EyeInObject {
    std::array<double, 3> v{0, 0, 0};
    double w = 0;
    bool valid = false;
    double nearPlane = 0;    // perspective: eye-space distance of the near plane
    double frustumSlope = 0; // perspective: greatest tangent of a frustum ray off the axis
};
EyeInObject CurrentEye(bool needCulling);

// The current context lists the extension.
bool HasGLExtension(const char *name);

// GL's clip volume as planes in the modelview's object frame: a point lies inside a plane p
// when p . (x, y, z, 1) >= 0. The four sides are moved out by kViewMarginPixels of the
// viewport (wide lines and points reach past them); the near and far planes are left out
// where depth clamping may be on.
constexpr double kViewMarginPixels = 8;
struct ViewVolume {
    std::array<std::array<double, 4>, 6> planes{};
    int count = 0;
};
// From column-major matrices and the viewport's size in pixels.
ViewVolume ViewVolumeOf(const std::array<double, 16> &modelview,
                        const std::array<double, 16> &projection, int width, int height,
                        bool nearAndFar);
// Under the current matrices and viewport; no planes outside GL_RENDER mode.
ViewVolume CurrentViewVolume();

// Every point of the block's ball lies outside one plane of the volume: GL clips all of the
// block away.
bool OutsideView(const BlockCone &cone, const ViewVolume &view);

// Every face of the block turns its back to the eye.
bool FacesAway(const BlockCone &cone, const EyeInObject &eye);
// Every point of the block lies in the shadow of the sphere of `radius` around the centre, seen
// from the eye (perspective only): the ray to it passes through the sphere first.
bool BehindSphere(const BlockCone &cone, const EyeInObject &eye, double radius);

} // namespace tarvo
