#include "scene/hidden_blocks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

using Vec = std::array<double, 3>;

Vec Sub(const Vec &a, const Vec &b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const Vec &a, const Vec &b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double Length(const Vec &a) {
    return std::sqrt(Dot(a, a));
}

// Relative margins: a face must turn away by about a milliradian, a point lie that far inside
// the shadow, before its block is skipped.
constexpr double kFacingMargin = 1e-3;
constexpr double kShadowMargin = 1e-3;
// And a block's ball must lie outside a plane of the view by this relative margin.
constexpr double kViewMargin = 1e-4;

// The cosine of the least angle between the eye's direction (cosine c to the axis) and any
// direction within the cone.
double NearestCosine(const BlockCone &cone, double c) {
    c = std::clamp(c, -1.0, 1.0);
    if (c >= cone.cosSpread)
        return 1;
    const double s = std::sqrt(1 - c * c);
    return c * cone.cosSpread + s * cone.sinSpread;
}

} // namespace

void ConeBuilder::Hold(const Vec &p) {
    for (size_t i = 0; i < 3; ++i) {
        low_[i] = held_ ? std::min(low_[i], p[i]) : p[i];
        high_[i] = held_ ? std::max(high_[i], p[i]) : p[i];
    }
    held_ = true;
}

void ConeBuilder::AddTriangle(const Vec &a, const Vec &b, const Vec &c) {
    // Degenerate ones too: the ball holds whatever is sent.
    for (const Vec *p : {&a, &b, &c})
        Hold(*p);
    if (Length(Sub(a, b)) < coincident_ || Length(Sub(b, c)) < coincident_ ||
        Length(Sub(c, a)) < coincident_)
        return;
    const Vec u = Sub(b, a), v = Sub(c, a);
    const Vec n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = Length(n);
    if (!(length > 0))
        return;
    const Vec unit = {n[0] / length, n[1] / length, n[2] / length};
    faces_ = true;
    directions_.push_back({unit, Dot(unit, a)});
}

void ConeBuilder::AddPoint(const Vec &p) {
    Hold(p);
    const double length = Length(p);
    if (!(length > 0))
        return;
    directions_.push_back({{p[0] / length, p[1] / length, p[2] / length}, length});
}

BlockCone ConeBuilder::Finish() const {
    BlockCone cone;
    if (directions_.empty())
        return cone;
    for (size_t i = 0; i < 3; ++i)
        cone.ballCentre[i] = (low_[i] + high_[i]) / 2;
    cone.ballRadius = Length(Sub(high_, low_)) / 2;
    Vec sum{0, 0, 0};
    for (const Direction &d : directions_)
        for (int i = 0; i < 3; ++i)
            sum[i] += d.unit[i];
    const double length = Length(sum);
    cone.empty = false;
    if (!(length > 1e-9 * static_cast<double>(directions_.size())))
        return cone; // spread over the whole sphere: never skipped
    cone.axis = {sum[0] / length, sum[1] / length, sum[2] / length};
    double cosSpread = 1, nearest = directions_[0].offset, farthest = nearest;
    for (const Direction &d : directions_) {
        cosSpread = std::min(cosSpread, Dot(d.unit, cone.axis));
        nearest = std::min(nearest, d.offset);
        farthest = std::max(farthest, d.offset);
    }
    cone.cosSpread = std::clamp(cosSpread, -1.0, 1.0);
    cone.sinSpread = std::sqrt(1 - cone.cosSpread * cone.cosSpread);
    cone.nearestPlane = faces_ ? nearest : 0;
    cone.farthest = faces_ ? 0 : farthest;
    return cone;
}

EyeInObject CurrentEye(bool needCulling) {
    EyeInObject eye;
    // Selection and feedback report what is sent, hidden or not.
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER)
        return eye;
    if (needCulling) {
        GLint cull = 0, front = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &cull);
        glGetIntegerv(GL_FRONT_FACE, &front);
        if (!glIsEnabled(GL_CULL_FACE) || cull != GL_BACK || front != GL_CCW)
            return eye;
    }
    GLdouble m[16], p[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // Column-major: p[i] is row i % 4, column i / 4. Only the two forms the views use, without
    // a mirror: x and y scaled by positive factors, the eye at the origin looking along -z.
    if (p[1] != 0 || p[4] != 0 || !(p[0] > 0) || !(p[5] > 0) || p[3] != 0 || p[7] != 0)
        return eye;
    const bool perspective = p[11] == -1 && p[15] == 0;
    const bool orthographic = p[11] == 0 && p[15] == 1;
    if (!(perspective || orthographic) || m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1)
        return eye;
    // The inverse of the modelview's linear part, by cofactors.
    const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
                 k = m[10];
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    if (!(det > 0))
        return eye;
    const double inv[3][3] = {
        {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
        {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    if (perspective) {
        // The object point that the modelview takes to the origin.
        const double t[3] = {m[12], m[13], m[14]};
        for (int i = 0; i < 3; ++i)
            eye.v[static_cast<size_t>(i)] =
                -(inv[i][0] * t[0] + inv[i][1] * t[1] + inv[i][2] * t[2]);
        eye.w = 1;
        // p[10] = -(f + n) / (f - n), p[14] = -2 f n / (f - n).
        eye.nearPlane = p[14] / (p[10] - 1);
        const double sx = (1 + std::abs(p[8])) / p[0], sy = (1 + std::abs(p[9])) / p[5];
        eye.frustumSlope = std::hypot(sx, sy);
    } else {
        // The object direction the modelview takes to +z, towards the viewer.
        const Vec z = {inv[0][2], inv[1][2], inv[2][2]};
        const double length = Length(z);
        if (!(length > 0))
            return eye;
        eye.v = {z[0] / length, z[1] / length, z[2] / length};
        eye.w = 0;
    }
    eye.valid = true;
    return eye;
}

bool HasGLExtension(const char *name) {
    const auto *list = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    const size_t n = std::strlen(name);
    if (!list || n == 0)
        return false;
    for (const char *p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}

ViewVolume ViewVolumeOf(const std::array<double, 16> &modelview,
                        const std::array<double, 16> &projection, int width, int height,
                        bool nearAndFar) {
    ViewVolume view;
    if (width <= 0 || height <= 0)
        return view;
    // The rows of projection x modelview (column-major): clip coordinate i = row i . (x, y, z, 1).
    std::array<std::array<double, 4>, 4> row{};
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c) {
            double sum = 0;
            for (size_t k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelview[c * 4 + k];
            row[r][c] = sum;
        }
    auto add = [&](size_t axis, double sign, double widen) {
        std::array<double, 4> &plane = view.planes[static_cast<size_t>(view.count++)];
        for (size_t c = 0; c < 4; ++c)
            plane[c] = row[3][c] * widen + sign * row[axis][c];
    };
    // -w (1 + 2 margin / size) <= x, y <= w (1 + 2 margin / size)
    const double wx = 1 + 2 * kViewMarginPixels / width;
    const double wy = 1 + 2 * kViewMarginPixels / height;
    add(0, 1, wx), add(0, -1, wx), add(1, 1, wy), add(1, -1, wy);
    if (nearAndFar)
        add(2, 1, 1), add(2, -1, 1);
    return view;
}

ViewVolume CurrentViewVolume() {
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER)
        return {};
    std::array<double, 16> m{}, p{};
    GLint viewport[4] = {0, 0, 0, 0};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, p.data());
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Without depth clamping (which only a context that knows it can have on) GL clips at the
    // near and far planes too.
    const bool clamps = HasGLExtension("GL_ARB_depth_clamp") || HasGLExtension("GL_NV_depth_clamp");
    return ViewVolumeOf(m, p, viewport[2], viewport[3], clamps && !glIsEnabled(GL_DEPTH_CLAMP));
}

bool OutsideView(const BlockCone &cone, const ViewVolume &view) {
    if (cone.empty || view.count == 0)
        return false;
    const Vec &c = cone.ballCentre;
    const double r = cone.ballRadius;
    for (int i = 0; i < view.count; ++i) {
        const std::array<double, 4> &q = view.planes[static_cast<size_t>(i)];
        const Vec n = {q[0], q[1], q[2]};
        const double at = Dot(n, c) + q[3], reach = r * Length(n);
        // GL works in single precision: the ball must be out by far more than its rounding.
        const double size = Length(n) * Length(c) + std::abs(q[3]) + reach;
        if (at + reach < -kViewMargin * size)
            return true;
    }
    return false;
}

bool FacesAway(const BlockCone &cone, const EyeInObject &eye) {
    if (!eye.valid || cone.empty || cone.cosSpread <= -1)
        return false;
    const double length = Length(eye.v);
    // Every face: v . n - w d < 0, with n within the cone and d at least its nearest plane.
    double highest = -eye.w * cone.nearestPlane;
    if (length > 0)
        highest += length * NearestCosine(cone, Dot(eye.v, cone.axis) / length);
    return highest < -kFacingMargin * (length + eye.w * cone.nearestPlane);
}

bool BehindSphere(const BlockCone &cone, const EyeInObject &eye, double radius) {
    // A chord between two points of a cone narrower than a hemisphere stays inside it.
    if (!eye.valid || eye.w != 1 || cone.empty || cone.cosSpread <= 0 || !(radius > 0))
        return false;
    const double length = Length(eye.v);
    if (!(length > radius))
        return false;
    // Seen from the eye, the sphere hides what lies beyond the tangent rays: on the sphere of
    // a point's distance, everything farther from the eye's direction than acos(r / eye) +
    // acos(r / distance).
    const double distance = std::max(cone.farthest, radius);
    const double visible = std::acos(radius / length) + std::acos(radius / distance);
    const double off = std::acos(std::clamp(Dot(eye.v, cone.axis) / length, -1.0, 1.0));
    const double spread = std::acos(cone.cosSpread);
    return off - spread > visible + kShadowMargin;
}

} // namespace tarvo
