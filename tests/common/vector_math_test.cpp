#include "common/errors.h"
#include "common/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

Matrix4 Identity() {
    Matrix4 m;
    MatrixIdentity(m);
    return m;
}

void ExpectBlock(const Matrix4 &m, const double (&want)[9], double tol = 1e-15) {
    const int idx[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[idx[i]], want[i], tol) << "index " << idx[i];
}

TEST(AxisRotation, OnTheIdentityGivesTheListedBlocksPreAndPost) {
    const double a = 0.3, c = std::cos(a), s = std::sin(a);
    const double rx[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    const double ry[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    const double rz[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (bool pre : {true, false}) {
        Matrix4 m = Identity();
        MatrixRotateX(m, a, pre);
        ExpectBlock(m, rx);
        m = Identity();
        MatrixRotateY(m, a, pre);
        ExpectBlock(m, ry);
        m = Identity();
        MatrixRotateZ(m, a, pre);
        ExpectBlock(m, rz);
    }
}

TEST(AxisRotation, PreAndPostOrderDifferOnAGeneralMatrix) {
    // R m versus m R, checked through MatrixMultiply3 on the plain blocks.
    Matrix4 m = Identity();
    MatrixRotateZ(m, 0.7, true);
    MatrixRotateX(m, -0.4, true);
    Matrix4 r = Identity();
    MatrixRotateY(r, 1.1, true);

    Matrix4 pre = m, post = m;
    MatrixRotateY(pre, 1.1, true);
    MatrixRotateY(post, 1.1, false);
    Matrix4 rm = r, mr = m;
    Matrix4 m2 = m, r2 = r;
    MatrixMultiply3(rm, m2, false); // rm = r m
    MatrixMultiply3(mr, r2, false); // mr = m r
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
        EXPECT_NEAR(pre[i], rm[i], 1e-15);
        EXPECT_NEAR(post[i], mr[i], 1e-15);
    }
}

TEST(AxisRotation, ZeroAngleLeavesTheMatrixUntouched) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = i * 0.37 - 2;
    Matrix4 before = m;
    MatrixRotateX(m, 0, true);
    MatrixRotateY(m, 0, false);
    MatrixRotateZ(m, 0, true);
    EXPECT_EQ(m, before);
}

TEST(AxisRotation, RotateYByHalfPiPost) {
    Matrix4 m = Identity();
    MatrixRotateY(m, kHalfPi, false);
    EXPECT_NEAR(m[2], -1, 1e-15);
    EXPECT_NEAR(m[8], 1, 1e-15);
    EXPECT_NEAR(m[0], 0, 1e-14);
}

TEST(MatrixMultiply, DestinationMayBeEitherOperandAndKeepsItsFourthRowAndColumn) {
    Matrix4 a, b;
    for (int i = 0; i < 16; ++i) {
        a[i] = i + 1;
        b[i] = 20 - i;
    }
    const Matrix4 a0 = a, b0 = b;
    MatrixMultiply3(a, b, true);
    EXPECT_EQ(a, a0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double p = 0;
            for (int k = 0; k < 3; ++k)
                p += a0[4 * r + k] * b0[4 * k + c];
            EXPECT_DOUBLE_EQ(b[4 * r + c], p);
        }
    for (int i : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(b[i], b0[i]);

    Matrix4 a2 = a0, b2 = b0;
    MatrixMultiply3(a2, b2, false);
    EXPECT_EQ(b2, b0);
    EXPECT_EQ(a2[0], b[0]);
    EXPECT_EQ(a2[15], a0[15]);
}

// The flight's attitude is a product of thousands of these: each entry is the row sum taken in
// its order, (a0 b0 + a1 b1) + a2 b2, to the last bit, also with both operands one matrix.
TEST(MatrixMultiply, EntriesAreTheOrderedRowSumsToTheLastBitAlsoInPlace) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = std::sin(1.3 * i + 0.2) / 3;
    auto product = [](const Matrix4 &a, const Matrix4 &b, int r, int c) {
        return a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c];
    };
    for (bool intoB : {true, false}) {
        Matrix4 same = m;
        MatrixMultiply3(same, same, intoB);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(same[4 * r + c], product(m, m, r, c)) << intoB << " " << r << c;
        for (int i : {3, 7, 11, 12, 13, 14, 15})
            EXPECT_EQ(same[i], m[i]);
    }
}

TEST(MatrixTransform, PlainAndTransposedIgnoreTranslation) {
    Matrix4 m = Identity();
    MatrixRotateZ(m, kHalfPi, true); // turns +x to +y
    m[3] = 100;
    m[12] = 100;
    double x = 1, y = 0, z = 0;
    MatrixTransformVector(m, x, y, z, false);
    EXPECT_NEAR(x, 0, 1e-14);
    EXPECT_NEAR(y, 1, 1e-15);
    EXPECT_EQ(z, 0);
    MatrixTransformVector(m, x, y, z, true); // the inverse turns it back
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 0, 1e-14);
}

TEST(GlMatrix, TransposesOnlyTheRotationBlock) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = i;
    m[3] = 7;
    auto g = GlMatrixArray(m);
    const int want[16] = {0, 4, 8, 7, 1, 5, 9, 7, 2, 6, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g[i], i == 3 ? 7 : want[i]) << "index " << i;
}

TEST(MatrixToward, PointsTheMatrixAlongTheDirection) {
    Matrix4 m;
    MatrixToward(m, 0, 1, 0);
    Matrix4 rx = Identity();
    MatrixRotateX(rx, -kHalfPi + kPi, false);
    EXPECT_EQ(m, rx); // Z rotation by Atan2(0, 1) + pi = 0 is skipped

    // For any direction, the matrix's local -z ... is a rotation; check orthonormality and that
    // it maps +z (column 2 of the transposed block) onto the direction or its opposite.
    MatrixToward(m, 0.3, -0.5, 0.8);
    double n = std::sqrt(0.09 + 0.25 + 0.64);
    double x = 0, y = 0, z = 1;
    MatrixTransformVector(m, x, y, z, true);
    EXPECT_NEAR(std::fabs(x * 0.3 + y * -0.5 + z * 0.8) / n, 1, 1e-12);
}

TEST(Rotate2D, QuarterTurnAndZero) {
    double x = 1, y = 0;
    Rotate2D(kHalfPi, x, y);
    EXPECT_NEAR(x, 0, 1e-14);
    EXPECT_NEAR(y, 1, 1e-15);
    x = 0.1;
    y = 0.2;
    Rotate2D(0, x, y);
    EXPECT_EQ(x, 0.1);
    EXPECT_EQ(y, 0.2);
    Rotate2DSinCos(1, 0, x, y);
    EXPECT_DOUBLE_EQ(x, -0.2);
    EXPECT_DOUBLE_EQ(y, 0.1);
}

TEST(RotateAboutAxis, TurnsByMinusTheAngle) {
    double s, k, x = 9, y = 9, z = 9;
    RotateAboutAxis(kHalfPi, s, k, 0, 0, 1, x, y, z, 1, 0, 0);
    EXPECT_NEAR(x, 0, 1e-14);
    EXPECT_NEAR(y, -1, 1e-15);
    EXPECT_NEAR(z, 0, 1e-15);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_NEAR(k, 1, 1e-14);

    // A general axis: the result matches the transposed Rodrigues matrix applied to v.
    const double u[3] = {2.0 / 3, -1.0 / 3, 2.0 / 3}, v[3] = {0.4, 1.5, -0.7}, a = 0.9;
    RotateAboutAxis(a, s, k, u[0], u[1], u[2], x, y, z, v[0], v[1], v[2]);
    // Rodrigues with -a: v cos a + (v x u) sin a + u (u.v)(1 - cos a)
    double c = std::cos(a), d = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    double vxu[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2],
                     v[0] * u[1] - v[1] * u[0]};
    double want[3];
    for (int i = 0; i < 3; ++i)
        want[i] = v[i] * c + vxu[i] * std::sin(a) + u[i] * d * (1 - c);
    EXPECT_NEAR(x, want[0], 1e-14);
    EXPECT_NEAR(y, want[1], 1e-14);
    EXPECT_NEAR(z, want[2], 1e-14);

    x = y = z = 5;
    RotateAboutAxis(0, s, k, 0, 0, 1, x, y, z, 1, 2, 3);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(x, 5);
}

TEST(VectorLength, LengthNormaliseAndZero) {
    double x = 3, y = 0, z = 4;
    EXPECT_EQ(VectorLength(x, y, z, false), 5);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(VectorLength(x, y, z, true), 5);
    EXPECT_DOUBLE_EQ(x, 0.6);
    EXPECT_DOUBLE_EQ(z, 0.8);
    double ux, uy, uz;
    NormalizeVector(0, -2, 0, ux, uy, uz);
    EXPECT_EQ(uy, -1);
    x = y = z = 0;
    EXPECT_THROW(VectorLength(x, y, z, true), DivisionByZeroError);
    EXPECT_THROW(NormalizeVector(0, 0, 0, ux, uy, uz), DivisionByZeroError);
}

TEST(VectorAngle, OppositeSameRightAndZero) {
    double a[3] = {1, 0, 0}, b[3] = {-1, 0, 0};
    EXPECT_EQ(VectorAngle(a[0], a[1], a[2], b[0], b[1], b[2], false, false), kPi);
    double c[3] = {1, 0, 0};
    EXPECT_EQ(VectorAngle(a[0], a[1], a[2], c[0], c[1], c[2], false, false), 0);
    double d[3] = {0, 5, 0}, e[3] = {0, 0, 0.2};
    EXPECT_NEAR(VectorAngle(d[0], d[1], d[2], e[0], e[1], e[2], true, true), kHalfPi, 1e-13);
    EXPECT_EQ(d[1], 1); // normalised in place
    double zero[3] = {0, 0, 0}, f[3] = {0, 3, 0};
    EXPECT_EQ(VectorAngle(zero[0], zero[1], zero[2], f[0], f[1], f[2], true, true), 0);
    EXPECT_EQ(f[1], 3);
}

TEST(Interpolate, ClampsAndDegenerateRanges) {
    struct Case {
        double x, x0, x1, want;
    } cases[] = {
        {-1, 0, 10, 100}, {0, 0, 10, 100}, {2.5, 0, 10, 125}, {10, 0, 10, 200},
        {11, 0, 10, 200}, {7, 3, 3, 100},  {-5, 3, 3, 100},   {6, 5, 1, 200}, // x0 > x1
        {4, 5, 1, 100},
    };
    for (const auto &c : cases) {
        double y;
        Interpolate(c.x, c.x0, c.x1, y, 100, 200);
        EXPECT_DOUBLE_EQ(y, c.want) << c.x << " in " << c.x0 << ".." << c.x1;
    }
    double ax, ay, az;
    Interpolate3(0.25, 0, 1, ax, ay, az, 0, 4, 8, 4, 8, 0);
    EXPECT_DOUBLE_EQ(ax, 1);
    EXPECT_DOUBLE_EQ(ay, 5);
    EXPECT_DOUBLE_EQ(az, 6);
}

TEST(TriangleNormal, UnitTriangleAndAreaSums) {
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    float n[3];
    double area = 1, weighted = 0;
    TriangleNormal(n, a, b, c, true, area, weighted, 3);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[1], 0);
    EXPECT_EQ(n[2], 1);
    EXPECT_DOUBLE_EQ(area, 1.5);
    EXPECT_DOUBLE_EQ(weighted, 1.5);
    TriangleNormal(n, a, c, b, false, area, weighted, 3); // reversed winding, no sums
    EXPECT_EQ(n[2], -1);
    EXPECT_DOUBLE_EQ(area, 1.5);
    // (1 + 2^-12)^2 - 1 needs more than a single's precision before the result is stored
    const float e = 1 + 1.0f / 4096, p[3] = {0, e, 1}, q[3] = {0, 1, e};
    TriangleNormal(n, a, p, q, false, area, weighted, 3);
    EXPECT_EQ(n[0], static_cast<float>(1.0 / 2048 + 1.0 / 16777216));
}

TEST(InverseTrig, ClampedEndsAndTheDecimalPi) {
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_EQ(ArcCos(-1), 3.14159265358979);
    EXPECT_EQ(ArcCos(0), 1.5707963267949);
    EXPECT_EQ(ArcCos(-3), kPi);
    EXPECT_EQ(ArcSin(2), kHalfPi);
    EXPECT_EQ(ArcSin(-1), -kHalfPi);
    for (double x : {-0.9, -0.3, 0.2, 0.75}) {
        EXPECT_NEAR(ArcSin(x), std::asin(x), 1e-14);
        EXPECT_NEAR(ArcCos(x), std::acos(x), 1e-14);
    }
}

TEST(Arctangents, QuadrantRules) {
    struct Case {
        double a, b, atan2, atan2std;
    } cases[] = {
        {0, 1, -kPi, 0},
        {0, -1, 0, -kPi},
        {1, 0, -kHalfPi, kHalfPi},
        {-1, 0, kHalfPi, -kHalfPi},
        {0, 0, 0, 0},
        {-1, -1, std::atan(1.0), std::atan(1.0) - kPi}, // about -3 pi / 4
        {1, 1, std::atan(1.0) - kPi, std::atan(1.0)},
        {-1, 1, -std::atan(1.0) + kPi, -std::atan(1.0)},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(Atan2(c.a, c.b), c.atan2, 1e-15) << c.a << ", " << c.b;
        EXPECT_NEAR(Atan2Std(c.a, c.b), c.atan2std, 1e-15) << c.a << ", " << c.b;
    }
    // Atan2 is the angle of (-b, -a): compare with the library in the open quadrants.
    EXPECT_NEAR(Atan2(0.3, -0.8), std::atan2(-0.3, 0.8), 1e-15);
    EXPECT_NEAR(Atan2Std(0.3, -0.8), std::atan2(0.3, -0.8), 1e-14);
}

TEST(Elevation, FromPlusZToMinusZ) {
    EXPECT_EQ(Elevation(0, 0, 1), -kPi);
    EXPECT_EQ(Elevation(1, 0, 0), -kHalfPi);
    EXPECT_EQ(Elevation(0, 0, -1), 0);
    EXPECT_NEAR(Elevation(1, 0, 1), -3 * kPi / 4, 1e-14);
}

TEST(Hyperbolic, FormulasAndOverflow) {
    EXPECT_NEAR(Sinh(1.3), std::sinh(1.3), 1e-15);
    EXPECT_NEAR(ArcSinh(Sinh(0.6)), 0.6, 1e-15);
    EXPECT_EQ(Sinh(0), 0);
    EXPECT_THROW(Sinh(800), OverflowError);
}

} // namespace
} // namespace tarvo
