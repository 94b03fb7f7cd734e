// Body frames: the spin reduction, the GL frame against the world's own scene conversion, the
// reverse transform, the code lookup, and geodetic vertices against GeographicLib's CartConvert.
#include "scene_gl.h"

#include "scene/body_frames.h"
#include "state/simulation.h"
#include "world/geodesy.h"

#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// Puts the global TerrainMode back when the test's scope ends, including the early return of a
// failed ASSERT. It reads the mode when constructed, so it has to be declared before the test
// assigns a new one.
struct TerrainGuard {
    uint8_t saved = TerrainMode;
    ~TerrainGuard() { TerrainMode = saved; }
};

// The squared eccentricity and the polar radius both follow from the flattening f: sqrt(1 - f * (2
// - f)) is 1 - f, so the polar radius comes to about 6356752.3 m. Position, spin and tilt keep the
// record's defaults.
BodyRecord Wgs84() {
    BodyRecord b;
    const double f = 1 / 298.257223563;
    b.EquatorialRadius = 6378137;
    b.E2 = f * (2 - f);
    b.OneMinusE2 = 1 - b.E2;
    b.PolarRadius = b.EquatorialRadius * std::sqrt(b.OneMinusE2);
    return b;
}

// One sine and cosine pair serves both axes, so at most one tilt may be non-zero; if both were,
// the pair would belong to tiltX. With neither, the pair is 0 and 1.
void SetTilt(BodyRecord &b, double tiltX, double tiltY) {
    b.TiltX = tiltX;
    b.TiltY = tiltY;
    const double t = tiltX != 0 ? tiltX : tiltY;
    b.TiltSin = std::sin(t);
    b.TiltCos = std::cos(t);
}

// Body-fixed point through the current modelview.
std::array<double, 3> Transform(const std::array<double, 16> &m, double x, double y, double z) {
    // The matrix is column-major as GL returns it: elements 12 to 14 are the translation. The
    // bottom row is left out, which holds for rotations and translations but not for a projection.
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

TEST(BodyFrames, SpinReducedInDoubleKeepingItsSign) {
    struct Case {
        // The remainder takes the sign of the angle and is not wrapped into 0..2 pi or to the
        // nearest turn: three turns and 0.25 backwards give -0.25, while 2 pi - 0.5 stays as it
        // is.
        double angle, reduced;
    } cases[] = {{100 * 2 * kPiD + 0.5, 0.5},
                 {-0.5, -0.5},
                 {-(3 * 2 * kPiD + 0.25), -0.25},
                 {2 * kPiD - 0.5, 2 * kPiD - 0.5},
                 {0, 0}};
    for (const Case &c : cases)
        EXPECT_NEAR(ReducedRotation(c.angle), c.reduced, 1e-11) << c.angle;
}

TEST(BodyFrames, ManyTurnsRotateAsTheRemainder) {
    SCENE_GL_OR_SKIP();
    BodyRecord b;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    b.RotationAngle = 100 * 2 * kPiD + 0.5;
    ApplyBodyFrame(b);
    const auto m = test::Modelview();
    // The first column is where the body's x axis goes, so a positive spin turns x towards y. The
    // tolerance needs the turns removed before any narrowing to float: 100 turns and 0.5 rad are
    // about 36028.6 degrees, where neighbouring floats are 0.004 degrees (7e-5 rad) apart.
    EXPECT_NEAR(m[0], std::cos(0.5), 2e-7);
    EXPECT_NEAR(m[1], std::sin(0.5), 2e-7);
    EXPECT_NEAR(m[4], -std::sin(0.5), 2e-7);
}

// The GL frame puts a body-fixed point where the world's conversion puts it in the scene, for
// a body tilted about x and one tilted about y.
TEST(BodyFrames, FrameAgreesWithTheWorldConversion) {
    SCENE_GL_OR_SKIP();
    TerrainGuard guard;
    TerrainMode = 1;
    struct Case {
        double tiltX, tiltY;
    } cases[] = {{0.409, 0}, {0, 1.706}, {0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tiltX + c.tiltY);
        BodyRecord b = Wgs84();
        b.X = 1.5e7;
        b.Y = -2.5e6;
        b.Z = 4e6;
        b.RotationAngle = 1234.56;
        SetTilt(b, c.tiltX, c.tiltY);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ApplyBodyFrame(b);
        const auto m = test::Modelview();
        for (double lat : {-0.7, 0.2, 1.3}) {
            for (double lon : {-2.9, 0.0, 1.1}) {
                double x, y, z, sx, sy, sz, rho;
                // The first conversion gives the body-fixed point that the modelview then carries
                // into the scene; the second reaches the scene by itself, with spin, tilt and
                // position applied. The 20 m tolerance leaves room for single precision, whose
                // step at 2e7 m is 2 m.
                GeodeticToCartesian2(b, lat, lon, 1000, x, y, z);
                GeodeticToCartesian(b, lat, lon, 1000, sx, sy, sz, rho, false, true, true);
                const auto p = Transform(m, x, y, z);
                EXPECT_NEAR(p[0], sx, 20);
                EXPECT_NEAR(p[1], sy, 20);
                EXPECT_NEAR(p[2], sz, 20);
            }
        }
    }
}

TEST(BodyFrames, ReverseThenForwardLeavesTheModelview) {
    SCENE_GL_OR_SKIP();
    struct Case {
        double tiltX, tiltY;
    } cases[] = {{0.409, 0}, {0, -0.5}};
    for (const Case &c : cases) {
        BodyRecord b;
        b.X = 3e5;
        b.Y = -7e5;
        b.Z = 1.2e6;
        b.RotationAngle = -40.3;
        SetTilt(b, c.tiltX, c.tiltY);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Starting from a matrix other than identity shows that both calls multiply onto what is
        // already there. The inverse comes first, so the product is M * inverse(F) * F, which must
        // be M again.
        glRotatef(30, 0.3f, 0.4f, 0.5f);
        glTranslatef(10, 20, 30);
        const auto before = test::Modelview();
        ApplyBodyRotation(b, true, true);
        ApplyBodyFrame(b);
        const auto after = test::Modelview();
        // Elements 12 to 14 come from positions of up to 1.2e6 cancelling out, so they carry far
        // more rounding than the rotation elements, which never exceed 1.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(after[i], before[i], i >= 12 ? 0.1 : 1e-6) << i;
    }
}

// Without translate neither direction moves the origin; with it the reverse ends with the
// negated position.
TEST(BodyFrames, TranslateFlag) {
    SCENE_GL_OR_SKIP();
    // Spin and tilt are left at their defaults, so the translation column shows the position or
    // its negative directly; a rotation would mix its components in the inverse case.
    BodyRecord b;
    b.X = 100;
    b.Y = 200;
    b.Z = 300;
    struct Case {
        bool translate, inverse;
        double x, y, z;
    } cases[] = {{true, false, 100, 200, 300},
                 {false, false, 0, 0, 0},
                 {true, true, -100, -200, -300},
                 {false, true, 0, 0, 0}};
    for (const Case &c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ApplyBodyRotation(b, c.translate, c.inverse);
        const auto m = test::Modelview();
        EXPECT_NEAR(m[12], c.x, 1e-4);
        EXPECT_NEAR(m[13], c.y, 1e-4);
        EXPECT_NEAR(m[14], c.z, 1e-4);
    }
}

// 5 and 8 are the Earth, 6 the Moon, 9..16 the planets, anything else the Sun, in the transform
// and in both conversions.
TEST(BodyFrames, CodesSelectTheirBodies) {
    SCENE_GL_OR_SKIP();
    TerrainGuard guard;
    TerrainMode = 0;
    BodyRecord *bodies[] = {&Sun,     &Earth,  &Moon,   &Mercury, &Venus, &Mars,
                            &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};
    const BodyRecord saved[] = {Sun,     Earth,  Moon,   Mercury, Venus, Mars,
                                Jupiter, Saturn, Uranus, Neptune, Pluto};
    // Each body gets its own non-zero X, so the translation alone tells which one was picked:
    // Mars, at index 5, stands at 6000. These are the shared globals, hence the copies above and
    // the restoring loop at the end, which is reached because the checks between are EXPECTs.
    for (int i = 0; i < 11; ++i) {
        *bodies[i] = BodyRecord{};
        bodies[i]->X = 1000.0 * (i + 1);
        bodies[i]->EquatorialRadius = 10;
    }
    struct Case {
        int32_t code;
        const BodyRecord *body;
    } cases[] = {{5, &Earth},  {8, &Earth}, {6, &Moon}, {9, &Mercury}, {11, &Mars},
                 {16, &Pluto}, {7, &Sun},   {0, &Sun},  {17, &Sun},    {-1, &Sun}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ApplyBodyRotationByCode(c.code, true, false);
        EXPECT_NEAR(test::Modelview()[12], c.body->X, 1e-3);
        double x, y, z, rho, lat, lon, alt;
        // Latitude 0, longitude 0 lies on the body's +y axis, so y is the radius, 10.
        BodyGeoToXYZ(c.code, 0, 0, 0, x, y, z, rho, false, true, true);
        EXPECT_NEAR(x, c.body->X, 1e-9);
        EXPECT_NEAR(y, 10, 1e-9);
        // A point 20 above the centre on the polar axis is 20 - 10 = 10 above the sphere.
        // Longitude has no meaning at a pole and is not checked.
        BodyXYZToGeo(c.code, lat, lon, alt, c.body->X, 0, 20, true);
        EXPECT_NEAR(alt, 10, 1e-9);
        EXPECT_NEAR(lat, kPiD / 2, 1e-12);
    }
    for (int i = 0; i < 11; ++i)
        *bodies[i] = saved[i];
}

struct CartRow {
    double lat, lon, h, x, y, z;
};

// The heading line is skipped and a row lacking any of its six numbers is dropped. A file that
// cannot be opened gives no rows, which the caller's minimum of ten catches.
std::vector<CartRow> ReadCartConvert() {
    std::string path = TARVO_SOURCE_DIR;
    path += "/tests/scene/data/body_vertex_cartconvert.csv";
    std::ifstream in(path);
    std::vector<CartRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream s(line);
        CartRow r;
        char comma;
        s >> r.lat >> comma >> r.lon >> comma >> r.h >> comma >> r.x >> comma >> r.y >> comma >>
            r.z;
        // Tests for a failed read, not for the end of the line, so a row ending right after its
        // last digit counts.
        if (s)
            rows.push_back(r);
    }
    return rows;
}

// The out arguments match CartConvert to a millimetre, and what reaches GL (vertex and raster
// position) is the same point in single precision.
TEST(BodyFrames, GeodeticVertexMatchesCartConvert) {
    SCENE_GL_OR_SKIP();
    TerrainGuard guard;
    TerrainMode = 1;
    const BodyRecord b = Wgs84();
    const auto rows = ReadCartConvert();
    ASSERT_GE(rows.size(), 10u);
    // Half the width of the captured volume. It must exceed every coordinate in the table, since
    // GL clips points outside and the feedback would then hold no primitive. It also scales the
    // tolerance: 1e-6 * half is 50 m.
    const double half = 5e7;
    for (const CartRow &r : rows) {
        SCOPED_TRACE(testing::Message() << r.lat << " " << r.lon << " " << r.h);
        const double lat = r.lat * kPiD / 180, lon = r.lon * kPiD / 180;
        double x, y, z;
        const auto prims = test::Capture(half, [&] {
            glBegin(GL_POINTS);
            BodyGeoVertex(b, lat, lon, r.h, x, y, z);
            glEnd();
        });
        EXPECT_NEAR(x, r.x, 1e-3);
        EXPECT_NEAR(y, r.y, 1e-3);
        EXPECT_NEAR(z, r.z, 1e-3);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_NEAR(prims[0].v[0].x, r.x, 1e-6 * half);
        EXPECT_NEAR(prims[0].v[0].y, r.y, 1e-6 * half);
        EXPECT_NEAR(prims[0].v[0].z, r.z, 1e-6 * half);

        double rx, ry, rz;
        // Called after the capture because GL does not allow setting the raster position between
        // glBegin and glEnd.
        BodyGeoRasterPos(b, lat, lon, r.h, rx, ry, rz);
        EXPECT_EQ(rx, x);
        GLfloat raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        // Turns window pixels back into metres: pixel 0 is -half, the middle of the window 0 and
        // kWindowSize +half. Only x and y can be recovered this way.
        EXPECT_NEAR((2.0 * raster[0] / test::kWindowSize - 1) * half, r.x, 1e-6 * half);
        EXPECT_NEAR((2.0 * raster[1] / test::kWindowSize - 1) * half, r.y, 1e-6 * half);
    }
}

// On the sphere: the poles at a + h; the sphere emitter ignores the ellipsoid; with TerrainMode
// 0 both emitters agree.
TEST(BodyFrames, SphereAndEllipsoidShapes) {
    SCENE_GL_OR_SKIP();
    TerrainGuard guard;
    const BodyRecord b = Wgs84();
    double x, y, z, sx, sy, sz;
    // The emitters send vertices, so they run inside glBegin and glEnd; only their out arguments
    // are checked. At the pole the two shapes differ by about 21385 m, the gap between the radii.
    glBegin(GL_POINTS);
    TerrainMode = 1;
    BodyGeoVertex(b, kPiD / 2, 0.3, 50, x, y, z);
    BodyGeoVertexSphere(b, kPiD / 2, 0.3, 50, sx, sy, sz);
    EXPECT_NEAR(z, b.PolarRadius + 50, 1e-6);
    EXPECT_NEAR(sz, b.EquatorialRadius + 50, 1e-6);
    EXPECT_NEAR(std::hypot(x, y), 0, 1e-6);
    TerrainMode = 0;
    BodyGeoVertex(b, -0.4, kPiD / 2, 50, x, y, z);
    BodyGeoVertexSphere(b, -0.4, kPiD / 2, 50, sx, sy, sz);
    glEnd();
    EXPECT_DOUBLE_EQ(x, sx);
    EXPECT_DOUBLE_EQ(y, sy);
    EXPECT_DOUBLE_EQ(z, sz);
    EXPECT_LT(x, 0); // 90 degrees east lies on -x
    EXPECT_NEAR(y, 0, 1e-6);
}

} // namespace
} // namespace tarvo
