#include "common/vector_math.h"

#include "common/errors.h"
#include "common/integers.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// Rows (pre) or columns (not pre) p and q of the rotation block become
// c*p - s*q and s*p + c*q (rows) or c*p + s*q and -s*p + c*q (columns). The rows and columns
// are fixed for each axis, so that each turn is straight-line code.
template <int p, int q> void MixRows(Matrix4 &m, double angle) {
    double s = std::sin(angle), c = std::cos(angle);
    for (int k = 0; k < 3; ++k) {
        double a = m[4 * p + k], b = m[4 * q + k];
        m[4 * p + k] = c * a - s * b;
        m[4 * q + k] = s * a + c * b;
    }
}

template <int p, int q> void MixColumns(Matrix4 &m, double angle) {
    double s = std::sin(angle), c = std::cos(angle);
    for (int r = 0; r < 3; ++r) {
        double a = m[4 * r + p], b = m[4 * r + q];
        m[4 * r + p] = c * a + s * b;
        m[4 * r + q] = -s * a + c * b;
    }
}

template <int p, int q> void Rotate(Matrix4 &m, double angle, bool pre) {
    if (angle == 0)
        return;
    if (pre)
        MixRows<p, q>(m, angle);
    else
        MixColumns<p, q>(m, angle);
}

// Two doubles of a row worked on by one instruction; each lane is the scalar operation, so the
// products are the same to the last bit.
typedef double Pair __attribute__((vector_size(16)));

Pair PairAt(const Matrix4 &m, int i) {
    Pair v;
    std::memcpy(&v, &m[size_t(i)], sizeof v);
    return v;
}

double Divide(double value, double by) {
    if (by == 0)
        throw DivisionByZeroError();
    return value / by;
}

// Divides the vector by its length in place; false (vector untouched) for a zero vector.
bool NormaliseUnlessZero(double &x, double &y, double &z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return false;
    x /= length;
    y /= length;
    z /= length;
    return true;
}

} // namespace

void MatrixIdentity(Matrix4 &m) {
    m.fill(0);
    m[0] = m[5] = m[10] = m[15] = 1;
}

void MatrixRotateX(Matrix4 &m, double angle, bool pre) { Rotate<1, 2>(m, angle, pre); }
// Ry has -s above the diagonal in row 0, so rows/columns 0 and 2 mix like X's 1 and 2.
void MatrixRotateY(Matrix4 &m, double angle, bool pre) { Rotate<0, 2>(m, angle, pre); }
void MatrixRotateZ(Matrix4 &m, double angle, bool pre) { Rotate<0, 1>(m, angle, pre); }

void MatrixMultiply3(Matrix4 &a, Matrix4 &b, bool intoB) {
    // Columns 0 and 1 of each row as a pair, column 2 alone; every product is read before any
    // is written (a and b may be one matrix).
    const Pair b0 = PairAt(b, 0), b1 = PairAt(b, 4), b2 = PairAt(b, 8);
    const double b0z = b[2], b1z = b[6], b2z = b[10];
    Pair p[3];
    double pz[3];
    for (int r = 0; r < 3; ++r) {
        const double x = a[size_t(4 * r)], y = a[size_t(4 * r + 1)], z = a[size_t(4 * r + 2)];
        const Pair px = {x, x}, py = {y, y}, pzz = {z, z};
        p[r] = px * b0 + py * b1 + pzz * b2;
        pz[r] = x * b0z + y * b1z + z * b2z;
    }
    Matrix4 &to = intoB ? b : a;
    for (int r = 0; r < 3; ++r) {
        std::memcpy(&to[size_t(4 * r)], &p[r], sizeof p[r]);
        to[size_t(4 * r + 2)] = pz[r];
    }
}

void MatrixTransformVector(const Matrix4 &m, double &x, double &y, double &z, bool transposed) {
    double nx, ny, nz;
    if (transposed) {
        nx = m[0] * x + m[4] * y + m[8] * z;
        ny = m[1] * x + m[5] * y + m[9] * z;
        nz = m[2] * x + m[6] * y + m[10] * z;
    } else {
        nx = m[0] * x + m[1] * y + m[2] * z;
        ny = m[4] * x + m[5] * y + m[6] * z;
        nz = m[8] * x + m[9] * y + m[10] * z;
    }
    x = nx;
    y = ny;
    z = nz;
}

std::array<double, 16> GlMatrixArray(const Matrix4 &m) {
    std::array<double, 16> g = m;
    std::swap(g[1], g[4]);
    std::swap(g[2], g[8]);
    std::swap(g[6], g[9]);
    return g;
}

void GlMultMatrix(const Matrix4 &m) {
    std::array<double, 16> g = GlMatrixArray(m);
    glMultMatrixd(g.data());
}

void MatrixToward(Matrix4 &m, double x, double y, double z) {
    MatrixIdentity(m);
    MatrixRotateX(m, Elevation(x, y, z) + kPi, false);
    MatrixRotateZ(m, Atan2(x, y) + kPi, false);
}

void Rotate2D(double angle, double &x, double &y) {
    if (angle == 0)
        return;
    Rotate2DSinCos(std::sin(angle), std::cos(angle), x, y);
}

void Rotate2DSinCos(double sine, double cosine, double &x, double &y) {
    double nx = cosine * x - sine * y;
    double ny = sine * x + cosine * y;
    x = nx;
    y = ny;
}

void RotateAboutAxis(double angle, double &sine, double &oneMinusCos, double ux, double uy,
                     double uz, double &xOut, double &yOut, double &zOut, double x, double y,
                     double z) {
    if (angle == 0) {
        sine = 0;
        oneMinusCos = 0;
        return;
    }
    double s = std::sin(angle), k = 1 - std::cos(angle);
    sine = s;
    oneMinusCos = k;
    xOut = (k * ux * uy + uz * s) * y + (k * (ux * ux - 1) + 1) * x + (k * ux * uz - uy * s) * z;
    yOut = (k * ux * uy - uz * s) * x + (k * (uy * uy - 1) + 1) * y + (k * uy * uz + ux * s) * z;
    zOut = (k * uy * uz - ux * s) * y + (k * ux * uz + uy * s) * x + (k * (uz * uz - 1) + 1) * z;
}

double VectorLength(double &x, double &y, double &z, bool normalise) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (normalise) {
        x = Divide(x, length);
        y = Divide(y, length);
        z = Divide(z, length);
    }
    return length;
}

void NormalizeVector(double x, double y, double z, double &ux, double &uy, double &uz) {
    double length = std::sqrt(x * x + y * y + z * z);
    ux = Divide(x, length);
    uy = Divide(y, length);
    uz = Divide(z, length);
}

double VectorAngle(double &x1, double &y1, double &z1, double &x2, double &y2, double &z2,
                   bool normalise1, bool normalise2) {
    if (normalise1 && !NormaliseUnlessZero(x1, y1, z1))
        return 0;
    if (normalise2 && !NormaliseUnlessZero(x2, y2, z2))
        return 0;
    double d = ((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2) + (z1 - z2) * (z1 - z2)) / 4;
    if (d <= 0)
        return 0;
    if (d >= 1)
        return kPi;
    return 2 * std::atan(std::sqrt(d) / std::sqrt(1 - d));
}

void Interpolate(double x, double x0, double x1, double &y, double y0, double y1) {
    if (!(x > x0) || x0 == x1) {
        y = y0;
    } else if (x >= x1) {
        y = y1;
    } else {
        double t = (x - x0) / (x1 - x0);
        y = (1 - t) * y0 + t * y1;
    }
}

void Interpolate3(double x, double x0, double x1, double &ax, double &ay, double &az, double a0x,
                  double a0y, double a0z, double a1x, double a1y, double a1z) {
    Interpolate(x, x0, x1, ax, a0x, a1x);
    Interpolate(x, x0, x1, ay, a0y, a1y);
    Interpolate(x, x0, x1, az, a0z, a1z);
}

void TriangleNormal(float n[3], const float a[3], const float b[3], const float c[3], bool addArea,
                    double &areaSum, double &weightedSum, double weight) {
    float e1[3], e2[3];
    for (int i = 0; i < 3; ++i) {
        e1[i] = b[i] - a[i];
        e2[i] = c[i] - a[i];
    }
    // The edges are singles; the products are taken in double and only the result is rounded.
    const double x1 = e1[0], y1 = e1[1], z1 = e1[2], x2 = e2[0], y2 = e2[1], z2 = e2[2];
    n[0] = static_cast<float>(y1 * z2 - z1 * y2);
    n[1] = static_cast<float>(z1 * x2 - z2 * x1);
    n[2] = static_cast<float>(y2 * x1 - y1 * x2);
    if (addArea) {
        double nx = n[0], ny = n[1], nz = n[2];
        double area = std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
        areaSum += area;
        weightedSum += area * weight;
    }
}

double ArcSin(double x) {
    if (x >= 1)
        return kHalfPi;
    if (x <= -1)
        return -kHalfPi;
    return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCos(double x) {
    if (x > 0)
        return x >= 1 ? 0 : std::atan(std::sqrt(1 - x * x) / x);
    if (x == 0)
        return kHalfPi;
    return x <= -1 ? kPi : std::atan(std::sqrt(1 - x * x) / x) + kPi;
}

double Atan2(double a, double b) {
    if (b == 0)
        return a < 0 ? kHalfPi : (a == 0 ? 0 : -kHalfPi);
    if (b < 0)
        return std::atan(a / b);
    return a < 0 ? std::atan(a / b) + kPi : std::atan(a / b) - kPi;
}

double Elevation(double x, double y, double z) {
    if (z == 0)
        return -kHalfPi;
    double r = std::atan(std::sqrt(x * x + y * y) / z);
    return z < 0 ? r : r - kPi;
}

double Atan2Std(double a, double b) {
    if (b == 0)
        return a > 0 ? kHalfPi : (a == 0 ? 0 : -kHalfPi);
    if (b > 0)
        return std::atan(a / b);
    return a <= 0 ? std::atan(a / b) - kPi : std::atan(a / b) + kPi;
}

double Sinh(double x) { return CheckFinite((std::exp(x) - std::exp(-x)) / 2); }

double ArcSinh(double x) { return std::log(std::sqrt(x * x + 1) + x); }

} // namespace tarvo
