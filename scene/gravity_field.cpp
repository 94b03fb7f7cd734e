/*
 * Samples the combined gravity of a chosen set of bodies and draws it as a coloured zone, a sunken
 * grid, vectors, or disks around the bodies. GravityAt is the common source for the first three,
 * which sample it over a disc in the plane from PlaneAxes. The disks come instead from each body's
 * GM and surface gravity, and lie at the bodies. GravityMode decides which bodies count, the bits
 * of GravityField decide which displays are drawn, and GravityScale sets how strongly the sampled
 * ones show.
 */
#include "scene/gravity_field.h"

#include "render/frame_record.h"
#include "render/gl_record.h"
#include "scene/colour_ramp.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo {
namespace {

struct GravityBody {
    const BodyRecord *body;
    int mode; // the least GravityMode that includes it
};

// The order must keep mode from falling, because GravityAt stops at the first body above the
// current mode. Mode 1 takes the Earth, 2 adds the Moon, 3 the Sun and 4 the remaining planets; a
// mode below 1 takes none and gives a zero field.
const std::array<GravityBody, 11> kBodies = {{
    {&Earth, 1},
    {&Moon, 2},
    {&Sun, 3},
    {&Mercury, 4},
    {&Venus, 4},
    {&Mars, 4},
    {&Jupiter, 4},
    {&Saturn, 4},
    {&Uranus, 4},
    {&Neptune, 4},
    {&Pluto, 4},
}};

constexpr double kRadians = 0.0174532925199433;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y, k * a.z};
}

// The main plane of the frame: in-plane axes U, V and the downward direction D.
struct Plane {
    Vec u, v, d;
};

// D has length 1, and U and V are scaled to length 1 and stand at right angles to D. With no tilt
// they are (1, 0, 0), (0, 1, 0) and (0, 0, -1). A tilt of 30 degrees at node 0 keeps U and gives V
// = (0, 0.866, 0.5) and D = (0, 0.5, -0.866).
Plane PlaneAxes() {
    const double t = PlaneTilt * kRadians, n = PlaneNode * kRadians;
    const double a = -std::sin(n) * std::sin(t), b = std::cos(n) * std::sin(t), c = std::cos(t);
    const double lu = std::sqrt(c * c + a * a), lv = std::sqrt(c * c + b * b);
    return {{c / lu, 0, a / lu}, {0, c / lv, b / lv}, {a, b, -c}};
}

// Gives back the strength and fills `a` with the vector, which points away from the attracting
// bodies; see DrawVectors for the use of that direction.
double Gravity(const Vec &p, Vec &a) {
    double g = 0;
    GravityAt(p.x, p.y, p.z, a.x, a.y, a.z, g);
    return g;
}

// One body's share k·d, d the offset of the point from its centre and k = GM / r³, r no less
// than the equatorial radius. A body without size at the point itself adds nothing (0/0 would
// poison the sum).
void AddShare(const BodyRecord &body, double x, double y, double z, double &sx, double &sy,
              double &sz) {
    const double dx = x - body.X, dy = y - body.Y, dz = z - body.Z;
    // Holding r at the radius makes k constant inside the body, so the share shrinks evenly to
    // zero at the centre. Halfway down it is half the surface value, where 1/r² would grow without
    // limit.
    const double r = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), body.EquatorialRadius);
    const double k = r > 0 ? body.GM / (r * r * r) : 0;
    sx += k * dx;
    sy += k * dy;
    sz += k * dz;
}

#if defined(__SSE2__)
// The shares of two bodies side by side, each exactly as AddShare computes it, added in order.
void AddShares(const BodyRecord &a, const BodyRecord &b, double x, double y, double z, double &sx,
               double &sy, double &sz) {
    // _mm_set_pd takes the high half first, so body `a` is in the low half and `b` in the high
    // half. The other pairs here must keep the same order.
    const __m128d dx = _mm_sub_pd(_mm_set1_pd(x), _mm_set_pd(b.X, a.X));
    const __m128d dy = _mm_sub_pd(_mm_set1_pd(y), _mm_set_pd(b.Y, a.Y));
    const __m128d dz = _mm_sub_pd(_mm_set1_pd(z), _mm_set_pd(b.Z, a.Z));
    const __m128d d = _mm_sqrt_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz)));
    // max(radius, d) gives d when d is NaN, as std::max(d, radius) does.
    const __m128d r = _mm_max_pd(_mm_set_pd(b.EquatorialRadius, a.EquatorialRadius), d);
    // Where r is not above 0 the mask clears the quotient to 0, which replaces the test r > 0 in
    // AddShare and discards a division by zero.
    const __m128d k =
        _mm_and_pd(_mm_div_pd(_mm_set_pd(b.GM, a.GM), _mm_mul_pd(_mm_mul_pd(r, r), r)),
                   _mm_cmpgt_pd(r, _mm_setzero_pd()));
    const __m128d qx = _mm_mul_pd(k, dx), qy = _mm_mul_pd(k, dy), qz = _mm_mul_pd(k, dz);
    // Low half first, then high: `a` is added before `b`, as the one-body loop would do.
    // Floating-point sums depend on the order, so adding the two halves together first could
    // change the last digits.
    sx += _mm_cvtsd_f64(qx);
    sx += _mm_cvtsd_f64(_mm_unpackhi_pd(qx, qx));
    sy += _mm_cvtsd_f64(qy);
    sy += _mm_cvtsd_f64(_mm_unpackhi_pd(qy, qy));
    sz += _mm_cvtsd_f64(qz);
    sz += _mm_cvtsd_f64(_mm_unpackhi_pd(qz, qz));
}
#endif

bool Has(int32_t bit) {
    return (GravityField & bit) != 0;
}

ColorQuad ZoneColourOf(const ColorQuad (&q)[7], double scaledGravity) {
    // Also true for NaN. It keeps zero out of log10, which would give minus infinity.
    if (!(scaledGravity > 0))
        return q[0];
    // Powers of ten of the scaled gravity: -2 is 0.01 and 1 is 10. A value of 0.1 has the
    // logarithm -1 and falls on the second edge.
    static constexpr float edges[4] = {-2, -1, 0, 1};
    return RampColour<4>(q, edges, static_cast<float>(std::log10(scaledGravity)));
}

void ZoneSteps(ColorQuad (&q)[7]) {
    GradientSteps3(ColorGravityZone10mm, ColorGravityZone100mm, ColorGravityZone1m,
                   ColorGravityZone10m, q);
}

// The colours of one row of samples, each computed once: a strip's upper vertices are the
// next strip's lower ones.
struct ZoneRow {
    int32_t row = 0;
    std::vector<ColorQuad> colour;
    std::vector<char> known;
};

void DrawZone(double e, const Vec &c, const Plane &pl) {
    int32_t n = 50;
    // FieldDistance doubles both n and e, so the samples reach twice as far at the same spacing.
    // FieldDensity doubles n alone and halves the spacing. For e = 1000 the step is 20, still 20
    // with distance and 10 with density.
    if (Has(FieldFlags::FieldDistance))
        n = 100, e *= 2;
    if (Has(FieldFlags::FieldDensity))
        n *= 2;
    ColorQuad q[7];
    ZoneSteps(q);
    const double step = e / n;
    // Columns run from -n to n at most and are stored at j + n + 1. For n = 50 that is 1 to 101 in
    // a row of 103, with one spare place at either end.
    const size_t width = static_cast<size_t>(2 * n + 3);
    ZoneRow rows[2];
    for (ZoneRow &r : rows)
        r.colour.resize(width), r.known.assign(width, 0);
    auto point = [&](int32_t row, int32_t j) {
        return c + (j * step) * pl.u + (row * step) * pl.v;
    };
    auto colourAt = [&](ZoneRow &r, int32_t j) -> const ColorQuad & {
        const size_t k = static_cast<size_t>(j + n + 1);
        // Computed on first use, since neighbouring strips differ in width: a wider one needs
        // columns that the strip before it did not ask for.
        if (!r.known[k]) {
            Vec a;
            r.colour[k] = ZoneColourOf(q, Gravity(point(r.row, j), a) * GravityScale);
            r.known[k] = 1;
        }
        return r.colour[k];
    };
    rows[0].row = -n, rows[1].row = -n + 1;
    for (int32_t i = -n; i <= n; ++i) {
        // The two rows swap roles with each strip, so the upper row and its colours become the
        // lower row without copying. At i = -n the lower one is rows[0], at the next i it is
        // rows[1].
        ZoneRow &lower = rows[(i + n) % 2], &upper = rows[(i + n + 1) % 2];
        RecBegin(GL_QUAD_STRIP);
        const int32_t m = DiscColumns(i, n);
        // Lower and upper vertices alternate, as a quad strip needs. Both rows use the width of
        // row i, which gives the disc its stepped edge.
        for (int32_t j = -m; j <= m; ++j)
            for (ZoneRow *r : {&lower, &upper}) {
                const ColorQuad &colour = colourAt(*r, j);
                const Vec p = point(r->row, j);
                RecColour(colour.red, colour.green, colour.blue, colour.alpha);
                RecVertexF(static_cast<float>(p.x), static_cast<float>(p.y),
                           static_cast<float>(p.z));
            }
        RecEnd();
        // The lower row is done: it becomes the row above the next upper one.
        lower.row = i + 2;
        std::fill(lower.known.begin(), lower.known.end(), 0);
    }
}

// One sunk line of the grid: lineOffset along `across`, points along `along`.
void GridLine(const Vec &c, const Plane &pl, const Vec &along, const Vec &across, double e,
              int32_t n, int32_t m, int32_t line) {
    const int32_t points = static_cast<int32_t>(
        std::floor(std::sqrt((n + 0.5) * (n + 0.5) - double(line) * line) * m / n));
    RecBegin(GL_LINE_STRIP);
    for (int32_t k = -points; k <= points; ++k) {
        const Vec q = c + (k * e / m) * along + (line * e / n) * across;
        Vec a;
        // The sag is the scaled gravity times the extent, along D. A scaled gravity of 0.5 lowers
        // the point by half of e, so the shape stays the same when the view's extent changes.
        const Vec p = q + (Gravity(q, a) * GravityScale * e) * pl.d;
        RecVertex(p.x, p.y, p.z);
    }
    RecEnd();
}

void DrawGrid(double e, const Vec &c, const Plane &pl) {
    RecColourLong(ColorGravityGrid);
    // n counts the lines to one side and m the points per extent along a line. Keeping m at twice
    // n makes the curves smoother than the mesh itself.
    int32_t n = 25, m = 50;
    if (Has(FieldFlags::FieldDistance))
        n = 50, m = 100, e *= 2;
    if (Has(FieldFlags::FieldDensity))
        n *= 2, m *= 2;
    // The same routine draws both directions by swapping the two axes.
    for (int32_t i = -n; i <= n; ++i)
        GridLine(c, pl, pl.u, pl.v, e, n, m, i);
    for (int32_t j = -n; j <= n; ++j)
        GridLine(c, pl, pl.v, pl.u, e, n, m, j);
}

void DrawVectors(double e, const Vec &c, const Plane &pl) {
    int32_t n = 25;
    double k = 5;
    if (Has(FieldFlags::FieldDistance))
        n = 50, e *= 2;
    if (Has(FieldFlags::FieldDensity))
        n *= 2, k = 2;
    const double step = e / n;
    for (int32_t i = -n; i <= n; ++i) {
        RecBegin(GL_LINES);
        const int32_t m = DiscColumns(i, n);
        for (int32_t j = -m; j <= m; ++j) {
            const Vec p = c + (j * step) * pl.u + (i * step) * pl.v;
            Vec a;
            const double g = Gravity(p, a);
            RecColourLong(ColorGravityVectorPoint);
            RecVertex(p.x, p.y, p.z);
            RecColourLong(ColorGravityVectorTail);
            // The vector from GravityAt points away from the bodies, so the tail lies on the far
            // side of the sample and the line read from tail to point runs towards the attraction.
            const Vec tail = p + GravityVectorFactor(g, k, e) * a;
            RecVertex(tail.x, tail.y, tail.z);
        }
        RecEnd();
    }
}

void DrawDisks() {
    const bool ranges = RenderTools & ToolFlags::Ranges;
    auto disks = [](const BodyRecord &b, int32_t code, double inner) {
        // GM divided by the surface gravity is the squared distance at which the pull equals that
        // surface value; DrawGravityDisks scales its radii from it.
        DrawGravityDisks(b, inner, b.GM / SurfaceGravity(code), false);
    };
    double earth = Earth.EquatorialRadius;
    // Moves only the inner edge of the Earth's disks outwards; their outer radii still follow from
    // the gravity, unless the edge passes them.
    if (ranges && (RenderToolsExt & ToolFlagsExt::Ionosphere))
        earth += 500000;
    disks(Earth, CodeEarth, earth);
    // During a hover descent the disks of the body landed on start at the braking height.
    const bool descent = ranges && FlightPhase == 5;
    double moon = Moon.EquatorialRadius;
    if (descent && Moon.SurfSpeed > 0 && (RenderToolsExt & ToolFlagsExt::BrakingDistance))
        moon += AbsoluteBrakingDistance();
    disks(Moon, CodeMoon, moon);
    disks(Sun, CodeSun, Sun.EquatorialRadius);
    // The Earth, the Moon and the Sun get disks regardless of this switch; the other planets
    // depend on it.
    if (!(RenderTools & ToolFlags::Planets))
        return;
    const std::pair<const BodyRecord *, int32_t> planets[] = {
        {&Mercury, CodeMercury}, {&Venus, CodeVenus},   {&Mars, CodeMars},
        {&Jupiter, CodeJupiter}, {&Saturn, CodeSaturn}, {&Uranus, CodeUranus},
        {&Neptune, CodeNeptune}, {&Pluto, CodePluto}};
    for (const auto &[b, code] : planets) {
        double inner = b->EquatorialRadius;
        // Mars's disks follow the descent without the "Braking distance" box.
        if (code == CodeMars && descent && Mars.SurfSpeed > 0)
            inner += AbsoluteBrakingDistance();
        disks(*b, code, inner);
    }
}

} // namespace

double AbsoluteBrakingDistance() {
    // The sign is dropped and an infinite or undefined distance counts as 0, so the disk radii it
    // is added to stay finite.
    const double d = std::fabs(BrakeValue);
    return std::isfinite(d) ? d : 0;
}

void GravityAt(double x, double y, double z, double &ax, double &ay, double &az, double &g) {
    size_t n = 0;
    // Counts the leading bodies of the table that the mode includes. The loops below then add
    // exactly those, in table order.
    while (n < kBodies.size() && GravityMode >= kBodies[n].mode)
        ++n;
    // Summed in locals: the outputs may alias each other or the inputs.
    double sx = 0, sy = 0, sz = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Two bodies at a time: the field displays call this some 250,000 times a frame.
    for (; i + 1 < n; i += 2)
        AddShares(*kBodies[i].body, *kBodies[i + 1].body, x, y, z, sx, sy, sz);
#endif
    // Takes the body left over from the pairs: the Earth alone in mode 1, the Sun in mode 3, Pluto
    // in mode 4. Without SSE2 it takes the whole set.
    for (; i < n; ++i)
        AddShare(*kBodies[i].body, x, y, z, sx, sy, sz);
    ax = sx, ay = sy, az = sz;
    // The length of the summed vector, not the sum of the single strengths, so opposite pulls
    // cancel out between two bodies.
    g = std::sqrt(sx * sx + sy * sy + sz * sz);
}

int32_t DiscColumns(int32_t i, int32_t n) {
    // The half column of the circle of radius n + 0.5 keeps the outermost rows from shrinking to a
    // point: for n = 50, row 0 reaches 50 columns and row 50 still reaches 7. i must lie within -n
    // to n, or the root of a negative number is taken.
    return static_cast<int32_t>(std::floor(std::sqrt((n + 0.5) * (n + 0.5) - double(i) * i)));
}

ColorQuad ZoneColour(double scaledGravity) {
    // Builds the colour steps on each call, which suits single values. DrawZone builds them once
    // and calls ZoneColourOf for its many samples.
    ColorQuad q[7];
    ZoneSteps(q);
    return ZoneColourOf(q, scaledGravity);
}

double GravityVectorFactor(double g, double k, double e) {
    // Multiplied by a vector of length g, the first form gives a fixed length of 0.02 * k * e, a
    // tenth of e for k = 5. Weaker fields give a length in proportion to g. Both agree at a scaled
    // gravity of 0.02, so the lengths have no jump, and a zero field takes the second form and
    // avoids the division.
    return g * GravityScale > 0.02 ? 0.02 * k * e / g : GravityScale * k * e;
}

// In metres per second squared. A body whose disks are to be drawn needs a case of its own, since
// DrawDisks divides its GM by this value.
double SurfaceGravity(int32_t code) {
    switch (code) {
    case CodeEarth:
    case CodeEarthAlias:
        return 9.80665;
    case CodeMoon:
        return 1.622;
    case CodeSun:
        return 274;
    case CodeMercury:
        return 3.7;
    case CodeVenus:
        return 8.87;
    case CodeMars:
        return 3.711;
    case CodeJupiter:
        return 24.79;
    case CodeSaturn:
        return 10.44;
    case CodeUranus:
        return 8.69;
    case CodeNeptune:
        return 11.15;
    case CodePluto:
        return 0.658;
    default:
        return 0;
    }
}

void DrawGravityField(double e, double cx, double cy, double cz) {
    const Vec c{cx, cy, cz};
    const Plane pl = PlaneAxes();
    // The displays are independent and may be combined. Each receives its own copy of e, so the
    // doubling for FieldDistance in one does not carry over to the next.
    if (Has(FieldFlags::GravityZone))
        DrawZone(e, c, pl);
    if (Has(FieldFlags::GravityGrid))
        DrawGrid(e, c, pl);
    if (Has(FieldFlags::GravityVector))
        DrawVectors(e, c, pl);
    if (Has(FieldFlags::GravityDisk))
        DrawDisks();
}

void DrawGravityDisks(const BodyRecord &body, double surfaceRadius, double reach, bool facing) {
    if (!(reach > 0))
        return;
    // Gravity falls with the square of the distance, so it is down to 50, 10 and 1 percent at the
    // roots of 2, 10 and 100 times reach. If reach is the squared radius R, these are about 1.41
    // R, 3.16 R and 10 R. None may be smaller than surfaceRadius, which keeps the rings in order.
    const double r50 = std::max(std::sqrt(2 * reach), surfaceRadius);
    const double r10 = std::max(std::sqrt(10 * reach), surfaceRadius);
    const double r1 = std::max(std::sqrt(100 * reach), surfaceRadius);
    const struct {
        double inner, outer;
        int32_t innerColour, outerColour;
    } disks[] = {
        {surfaceRadius, r50, ColorGravityDiskInner100, ColorGravityDiskOuter50},
        {r50, r10, ColorGravityDiskInner50, ColorGravityDiskOuter10},
        {r10, r1, ColorGravityDiskInner10, ColorGravityDiskOuter1},
    };
    for (const auto &d : disks)
        if (surfaceRadius < d.outer)
            DrawGlowRing(body.X, body.Y, body.Z, d.inner, d.outer, 1, d.innerColour, d.outerColour,
                         facing);
}

} // namespace tarvo
