// The bounds that let the sphere and grid drawers leave blocks out, checked against every face
// and point of random patches seen from random eyes: a block is left out only when each of its
// faces turns away (each of its points lies in the sphere's shadow, or outside the view), and
// the far side is left out.
#include "scene/hidden_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tarvo {
namespace {

using Vec = std::array<double, 3>;

Vec OnSphere(double radius, double latitude, double longitude) {
    return {radius * std::cos(latitude) * std::cos(longitude),
            radius * std::cos(latitude) * std::sin(longitude), radius * std::sin(latitude)};
}
Vec Minus(const Vec &a, const Vec &b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const Vec &a, const Vec &b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec Cross(const Vec &u, const Vec &v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// A patch of the sphere in quads of `step` radians, as the sphere drawer winds them
// (counter-clockwise seen from outside), each as its four possible triangles.
struct Patch {
    std::vector<std::array<Vec, 3>> triangles;
    std::vector<Vec> points;
};
Patch MakePatch(double radius, double south, double west, double size, double step) {
    Patch p;
    for (double f = south; f < south + size - 1e-12; f += step)
        for (double l = west; l < west + size - 1e-12; l += step) {
            const double f1 = std::min(f + step, std::numbers::pi / 2);
            const Vec a = OnSphere(radius, f, l), b = OnSphere(radius, f, l + step),
                      c = OnSphere(radius, f1, l + step), d = OnSphere(radius, f1, l);
            p.triangles.push_back({a, b, c});
            p.triangles.push_back({a, c, d});
            p.triangles.push_back({a, b, d});
            p.triangles.push_back({b, c, d});
            for (const Vec &v : {a, b, c, d})
                p.points.push_back(v);
        }
    return p;
}

bool Coincident(const std::array<Vec, 3> &t) {
    for (int i = 0; i < 3; ++i) {
        const Vec d = Minus(t[i], t[(i + 1) % 3]);
        if (Dot(d, d) < 1e-6)
            return true;
    }
    return false;
}

// The ray from the eye to the point passes through the sphere of the radius before it.
bool InShadow(const Vec &eye, const Vec &point, double radius) {
    const Vec d = Minus(point, eye);
    const double t = std::clamp(-Dot(eye, d) / Dot(d, d), 0.0, 1.0);
    const Vec nearest = {eye[0] + t * d[0], eye[1] + t * d[1], eye[2] + t * d[2]};
    return Dot(nearest, nearest) < radius * radius && t < 1;
}

TEST(HiddenBlocks, LeftOutOnlyWhenNothingOfItShows) {
    constexpr double kRadius = 6.4e6, kPi = std::numbers::pi;
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    int faces = 0, shadows = 0, farSide = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const double size = (2 + 28 * unit(random)) * kPi / 180;
        const double south = -kPi / 2 + (kPi - size) * unit(random);
        const double west = 2 * kPi * unit(random);
        const Patch patch = MakePatch(kRadius, south, west, size, size / 5);
        ConeBuilder faceCone(1e-3), pointCone(0);
        for (const auto &t : patch.triangles)
            faceCone.AddTriangle(t[0], t[1], t[2]);
        for (const Vec &v : patch.points)
            pointCone.AddPoint(v);
        const BlockCone facesBound = faceCone.Finish(), pointsBound = pointCone.Finish();
        // The patch's centre, to put some eyes straight over the far side.
        const Vec centre = OnSphere(1, south + size / 2, west + size / 2);
        for (int e = 0; e < 20; ++e) {
            const bool orthographic = e % 5 == 4;
            const double distance =
                kRadius * (e % 4 == 0 ? 1.0 + 0.05 * unit(random) : 0.8 + 50 * unit(random));
            Vec direction = {unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5};
            if (e % 3 == 0)
                direction = {-centre[0], -centre[1], -centre[2]};
            const double length = std::sqrt(Dot(direction, direction));
            EyeInObject eye;
            eye.valid = true;
            eye.w = orthographic ? 0 : 1;
            const double scale = orthographic ? 1 / length : distance / length;
            eye.v = {direction[0] * scale, direction[1] * scale, direction[2] * scale};
            if (FacesAway(facesBound, eye)) {
                ++faces;
                for (const auto &t : patch.triangles) {
                    if (Coincident(t))
                        continue; // no fragments, whichever way it turns
                    const Vec n = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
                    const Vec toEye = orthographic ? eye.v : Minus(eye.v, t[0]);
                    ASSERT_LT(Dot(toEye, n), 0) << "trial " << trial << " eye " << e;
                }
                farSide += Dot(eye.v, centre) < 0;
            }
            if (!orthographic && BehindSphere(pointsBound, eye, 0.99 * kRadius)) {
                ++shadows;
                for (const Vec &v : patch.points)
                    ASSERT_TRUE(InShadow(eye.v, v, 0.99 * kRadius))
                        << "trial " << trial << " eye " << e;
            }
        }
    }
    // Blocks are left out, the far side's among them.
    EXPECT_GT(faces, 400);
    EXPECT_GT(farSide, 200);
    EXPECT_GT(shadows, 200);
}

// A camera at `eye` looking at `target` (z up unless looking along z), column-major.
std::array<double, 16> LookAtMatrix(const Vec &eye, const Vec &target) {
    Vec f = Minus(target, eye);
    const double fl = std::sqrt(Dot(f, f));
    f = {f[0] / fl, f[1] / fl, f[2] / fl};
    const Vec up = std::abs(f[2]) > 0.99 ? Vec{0, 1, 0} : Vec{0, 0, 1};
    Vec s = Cross(f, up);
    const double sl = std::sqrt(Dot(s, s));
    s = {s[0] / sl, s[1] / sl, s[2] / sl};
    const Vec u = Cross(s, f);
    return {s[0], u[0], -f[0], 0, s[1],         u[1],         -f[1],       0,
            s[2], u[2], -f[2], 0, -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
}

// A block is left out of the view only when all its points lie beyond one plane of GL's clip
// volume with the sides moved out by the margin: GL clips each of its triangles (and its wide
// lines) away whole.
TEST(HiddenBlocks, OutsideTheViewOnlyWhenClippedAway) {
    constexpr double kRadius = 6.4e6, kPi = std::numbers::pi;
    constexpr int kWidth = 640, kHeight = 360;
    std::mt19937 random(20261220);
    std::uniform_real_distribution<double> unit(0, 1);
    int outside = 0, behind = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const double size = (2 + 28 * unit(random)) * kPi / 180;
        const Patch patch = MakePatch(kRadius, -kPi / 2 + (kPi - size) * unit(random),
                                      2 * kPi * unit(random), size, size / 5);
        ConeBuilder builder(1e-3);
        for (const auto &t : patch.triangles)
            builder.AddTriangle(t[0], t[1], t[2]);
        const BlockCone bound = builder.Finish();
        for (int e = 0; e < 20; ++e) {
            const bool orthographic = e % 5 == 4;
            const double distance = kRadius * (1.02 + 10 * unit(random));
            const Vec eye = OnSphere(distance, kPi * (unit(random) - 0.5), 2 * kPi * unit(random));
            // At the body, or anywhere around the eye.
            const Vec target = e % 2 == 0
                                   ? OnSphere(kRadius * unit(random), kPi * (unit(random) - 0.5),
                                              2 * kPi * unit(random))
                                   : Vec{eye[0] + kRadius * (unit(random) - 0.5),
                                         eye[1] + kRadius * (unit(random) - 0.5),
                                         eye[2] + kRadius * (unit(random) - 0.5)};
            const std::array<double, 16> modelview = LookAtMatrix(eye, target);
            // 45 degrees high, or 3 radii across; near and far around the patch.
            const double n = distance / 100, f = distance * 3, aspect = double(kWidth) / kHeight;
            std::array<double, 16> projection{};
            if (orthographic) {
                const double h = 1.5 * kRadius;
                projection = {
                    1 / (h * aspect),   0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -2 / (f - n), 0, 0, 0,
                    -(f + n) / (f - n), 1};
            } else {
                const double t = 1 / std::tan(kPi / 8);
                projection = {
                    t / aspect,           0, 0, 0, 0, t, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0,
                    -2 * f * n / (f - n), 0};
            }
            const ViewVolume view = ViewVolumeOf(modelview, projection, kWidth, kHeight, true);
            ASSERT_EQ(view.count, 6);
            if (!OutsideView(bound, view))
                continue;
            ++outside;
            // The clip coordinates of each vertex, against each plane of the widened volume.
            const double wx = 1 + 2 * kViewMarginPixels / kWidth;
            const double wy = 1 + 2 * kViewMarginPixels / kHeight;
            std::array<bool, 6> allOut;
            allOut.fill(true);
            for (const Vec &v : patch.points) {
                double clip[4];
                for (size_t r = 0; r < 4; ++r) {
                    clip[r] = projection[12 + r];
                    for (size_t c = 0; c < 3; ++c) {
                        double m = modelview[12 + c];
                        for (size_t k = 0; k < 3; ++k)
                            m += modelview[k * 4 + c] * v[k];
                        clip[r] += projection[c * 4 + r] * m;
                    }
                }
                const double in[6] = {clip[3] * wx + clip[0], clip[3] * wx - clip[0],
                                      clip[3] * wy + clip[1], clip[3] * wy - clip[1],
                                      clip[3] + clip[2],      clip[3] - clip[2]};
                for (size_t i = 0; i < 6; ++i)
                    allOut[i] = allOut[i] && in[i] < 0;
            }
            ASSERT_TRUE(std::find(allOut.begin(), allOut.end(), true) != allOut.end())
                << "trial " << trial << " eye " << e;
            behind += !orthographic && allOut[4];
        }
    }
    // Blocks are left out, those behind the camera among them.
    EXPECT_GT(outside, 1500) << outside;
    EXPECT_GT(behind, 300) << behind;
}

// Without a usable eye, or for a block whose faces look every way, nothing is left out.
TEST(HiddenBlocks, NothingLeftOutWithoutABound) {
    EyeInObject eye;
    eye.v = {0, 0, -1e8};
    eye.w = 1;
    ConeBuilder around(0);
    for (const Vec &v : {Vec{1, 0, 0}, Vec{-1, 0, 0}, Vec{0, 1, 0}, Vec{0, -1, 0}})
        around.AddPoint(v);
    ConeBuilder cap(0);
    cap.AddPoint({0, 0, 1e6});
    EXPECT_FALSE(BehindSphere(cap.Finish(), eye, 5e5)); // no valid eye
    eye.valid = true;
    EXPECT_TRUE(BehindSphere(cap.Finish(), eye, 5e5));
    EXPECT_FALSE(BehindSphere(around.Finish(), eye, 5e5));
    EXPECT_FALSE(FacesAway(ConeBuilder(0).Finish(), eye)); // an empty block
    // A degenerate triangle (two vertices at one point) makes no fragments and no bound.
    ConeBuilder sliver(1e-3);
    sliver.AddTriangle({0, 0, 1e6}, {0, 0, 1e6}, {1e5, 0, 1e6});
    EXPECT_TRUE(sliver.Finish().empty);
    // Without planes (outside GL_RENDER mode) nothing is outside the view.
    EXPECT_FALSE(OutsideView(cap.Finish(), ViewVolume{}));
}

} // namespace
} // namespace tarvo
