/*
 * Draws a relief patch whose detail falls off away from the cell under the vehicle. DrawTerrain
 * picks the body's TerrainKind, and DrawTerrainPatch sets the GL state and enters the body's
 * frame. TerrainCentreCell and TerrainCells then choose the cells and their sample steps, and
 * DrawCell turns each cell into vertices and quad strips. Heights come from EarthTerrainSample or
 * GridTerrainSample, as kind.earth says. Scratch arrays and the index cache are static and shared
 * by successive cells, so drawing must stay on one thread.
 */
#include "scene/terrain.h"

#include "render/frame_record.h"
#include "render/gl_state.h"
#include "scene/body_drawing.h"
#include "scene/body_frames.h"
#include "scene/places.h"
#include "startup/terrain_grids.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

// The sample count must be divisible by each step TerrainStep can return for the kind (1, 2, 4,
// 15, 60 for 120; 1, 2, 4, 8 for 16), because DrawCell places S / q + 1 points along a side.
const TerrainKind EarthTerrain{120, 0, 10000, 500000, true};
const TerrainKind MoonTerrain{16, 30000, 5000, 150000, false};
const TerrainKind MarsTerrain{16, 20000, 7000, 150000, false};

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr int32_t kTileSide = 120;
constexpr int32_t kGeoidColumns = 8640;
constexpr int32_t kGridColumns = 5760, kGridRows = 2880;

// One turn is enough: the centre column lies in -180 .. 179 and a half width is at most 180, so
// inputs stay within -360 .. 359. Column 185 becomes -175.
int32_t WrapColumn(int32_t L) {
    if (L >= 180)
        return L - 360;
    if (L < -180)
        return L + 360;
    return L;
}

// Tile number of longitude cell `cell` (0 .. 359 eastward from -180) and latitude row `row`
// (0 .. 179 northward from -90); 0 outside the index.
int32_t TileNumber(int32_t cell, int32_t row) {
    if (cell < 0 || cell >= 360 || row < 0 || row >= 180)
        return 0;
    const size_t at = size_t(row) * 360 + size_t(cell);
    return at < Earth.TileIndex.size() ? Earth.TileIndex[at] : 0;
}

// Tiles lie one after another, each 120 rows of 120 heights, x eastward and y northward. Both must
// stay below 120, or the offset slips into the next row or tile without a bounds failure.
double TileHeight(int32_t x, int32_t y, int32_t tile) {
    const size_t at = (size_t(tile) * kTileSide + size_t(y)) * kTileSide + size_t(x);
    return at < Earth.Heights.size() ? Earth.Heights[at] : 0;
}

// Geoid height (m) of geoid column gx and row gy; the row past the south-pole grid is the pole
// row kept apart.
double GeoidSample(int32_t gx, int32_t gy) {
    const size_t at = size_t(gy) * kGeoidColumns + size_t(gx);
    // Stored geoid values carry an offset of 128, so a stored 128 means 0 m and 100 means -28 m.
    if (at < Earth.Geoid.size())
        return double(Earth.Geoid[at]) - 128;
    const size_t pole = size_t(gx);
    if (size_t(gy) * kGeoidColumns == Earth.Geoid.size() && pole < GeoidPoleRow.size())
        return double(GeoidPoleRow[pole]) - 128;
    return 0;
}

} // namespace

int32_t TerrainPatchRadius(double dist, const TerrainKind &kind) {
    // For the Earth a distance of 230000 gives 230000 / 2 / 10000 = 11.5, rounded to 12 cells;
    // however far the camera goes, the radius does not pass 23.
    const int32_t r =
        static_cast<int32_t>(std::floor(dist / (dist / 230000 + 1) / kind.radiusDivisor + 0.5));
    return std::max(r, 1);
}

std::vector<TerrainRow> TerrainRows(int32_t centreRow, int32_t radius) {
    // Rows that overshoot a pole come down on its far side, so the rows they fold onto are drawn
    // all round. Centre 85 with radius 10 reaches 95: fold = 180 - 95 = 85, and rows 85 .. 89 get
    // half width 180.
    int32_t lo = centreRow - radius, hi = centreRow + radius, fold = 0;
    if (lo <= -90) {
        fold = -180 - lo;
        lo = -90;
    }
    if (hi >= 90) {
        fold = 180 - hi;
        hi = 89;
    }
    std::vector<TerrainRow> rows;
    for (int32_t phi = lo; phi <= hi; ++phi) {
        int32_t c = 180;
        if (!((fold > 0 && phi >= fold) || (fold < 0 && phi <= fold))) {
            // Columns narrow towards the poles, so more of them are needed to cover the same
            // ground. At phi = 60 the cosine is 0.5 and k about 0.354, so a radius of 10 gives 28
            // columns each side.
            const double k = std::pow(std::abs(std::cos(phi * kDegree)), 1.5);
            if (k > 0)
                c = static_cast<int32_t>(std::clamp(std::nearbyint(radius / k), 0.0, 180.0));
        }
        rows.push_back({phi, c});
    }
    return rows;
}

int32_t TerrainStep(const TerrainKind &kind, int32_t quality, int32_t d, double dist) {
    if (quality != 0 && quality != 1)
        quality = 2;
    if (kind.earth) {
        // Indexed by quality, then by d capped at 5. Quality 1 at d = 3 gives step 15, which is
        // 120 / 15 + 1 = 9 points a side.
        static constexpr int32_t kSteps[3][6] = {
            {1, 4, 15, 60, 60, 60}, {1, 2, 4, 15, 60, 60}, {1, 1, 2, 4, 15, 60}};
        if (quality == 0 && d == 0 && dist > kind.nearStep)
            return 2;
        return kSteps[quality][std::min(d, 5)];
    }
    // Upper bounds of d for steps 1, 2 and 4; beyond the last, step 8.
    static constexpr int32_t kBounds[3][3] = {{2, 3, 4}, {2, 5, 9}, {4, 9, 14}};
    // Quality 1 has bounds 2, 5, 9: a cell at d = 4 is past the first and within the second, so
    // its step is 2.
    const int32_t *b = kBounds[quality];
    if (d <= b[0])
        return quality == 0 && dist > kind.nearStep ? 2 : 1;
    if (d <= b[1])
        return 2;
    if (d <= b[2])
        return 4;
    return 8;
}

std::vector<TerrainCell> TerrainCells(const TerrainKind &kind, int32_t Lc, int32_t phic,
                                      double dist, int32_t quality) {
    std::vector<TerrainCell> cells;
    for (const TerrainRow &row : TerrainRows(phic, TerrainPatchRadius(dist, kind)))
        for (int32_t Li = Lc - row.halfWidth; Li <= Lc + row.halfWidth; ++Li) {
            // The detail follows the offset before the wrap, so both sides of 180 match.
            const int32_t d = std::max(std::abs(Li - Lc), std::abs(row.phi - phic));
            cells.push_back({row.phi, WrapColumn(Li), TerrainStep(kind, quality, d, dist)});
        }
    return cells;
}

void TerrainCentreCell(const BodyRecord &body, int32_t &column, int32_t &row) {
    double latitude = 0, longitude = 0, altitude = 0;
    CartesianToGeodetic(body, latitude, longitude, altitude, 0, 0, 0, true);
    // Columns run against longitude: 10.5 degrees east floors to 10 and gives column -11, the cell
    // spanning longitudes 10 .. 11. The wrap catches longitude 180, which gives -181 and becomes
    // 179.
    column = WrapColumn(-static_cast<int32_t>(std::floor(longitude / kDegree)) - 1);
    // Latitude 90 itself gives row 90, one past the last cell row; TerrainRows cuts the patch at
    // 89.
    row = std::clamp(static_cast<int32_t>(std::floor(latitude / kDegree)), -90, 90);
}

double EarthTerrainSample(int32_t phi, int32_t L, int32_t u, int32_t v) {
    const int32_t S = kTileSide;
    // The geoid has 24 columns per degree, so five height samples share one geoid value. The east
    // edge of column -180 gives 359 * 24 + 24 = 8640, which wraps to column 0.
    int32_t gx = (179 - L) * 24 + (S - u) / 5;
    if (gx >= kGeoidColumns)
        gx -= kGeoidColumns;
    const double g = GeoidSample(gx, (phi + 90) * 24 + v / 5);
    const int32_t row = phi + 90;
    const int32_t tile = TileNumber(179 - L, row);
    if (tile == 0)
        return g * TerrainScale;
    // A tile holds samples 0 .. 119 from its west and south edges. Vertices on the east edge (u =
    // 0) or north edge (v = 120) therefore read sample 0 of the adjoining tile, so two neighbours
    // that both have tiles meet at the same height. East of the last cell comes cell 0.
    const int32_t eastCell = L == -180 ? 0 : 180 - L;
    // x counts eastward and u westward: in column -11, u = 30 reads x = 90, and both mean
    // longitude 10.75.
    int32_t neighbour = tile, x = 0, y = v;
    if (v < S) {
        if (u > 0)
            x = S - u;
        else
            neighbour = TileNumber(eastCell, row);
    } else {
        const int32_t above = phi >= 89 ? 179 : phi + 91;
        y = 0;
        if (u > 0) {
            neighbour = TileNumber(179 - L, above);
            x = S - u;
        } else {
            neighbour = TileNumber(eastCell, above);
        }
    }
    if (neighbour == 0)
        return g * TerrainScale;
    return (TileHeight(x, y, neighbour) + g) * TerrainScale;
}

double GridTerrainSample(const BodyRecord &body, int32_t phi, int32_t L, int32_t u, int32_t v) {
    // Column 0 lies at longitude -180, 16 samples per degree: L = -11 with u = 4 gives 16 * 191 -
    // 4 = 3052, longitude 10.75. The east edge of column -180 would be 5760, one past the end, so
    // it takes column 0.
    const int32_t gx = L == -180 && u == 0 ? 0 : 16 * (180 - L) - u;
    // The north edge of row 89 would be grid row 2880, one past the last, so it repeats row 2879.
    const int32_t gy = v == 16 && phi == 89 ? kGridRows - 1 : 16 * (phi + 90) + v;
    if (gx < 0 || gx >= kGridColumns || gy < 0 || gy >= kGridRows)
        return 0;
    const size_t at = size_t(gy) * kGridColumns + size_t(gx);
    return at < body.Heights.size() ? body.Heights[at] * TerrainScale : 0;
}

namespace {

// What every cell of one call shares.
struct Patch {
    BodyRecord &body;
    const TerrainKind &kind;
    bool textured;
    int32_t tileWidth, tileHeight;
    double a, e2;
    int32_t lastTile = -1;
};

// The quad strips of a cell of n x n samples as indices into its sample grid (row-major): strip
// iv runs (iv, 0), (iv + 1, 0), (iv, 1), (iv + 1, 1) ... Kept per n.
const std::vector<GLuint> &StripIndices(int32_t n) {
    // The largest n is 121, the Earth's 120 samples at step 1; a kind with more samples would
    // index past this cache.
    static std::vector<std::vector<GLuint>> cache(size_t(EarthTerrain.samples) + 2);
    std::vector<GLuint> &idx = cache[size_t(n)];
    if (idx.empty())
        for (int32_t iv = 0; iv + 1 < n; ++iv)
            for (int32_t iu = 0; iu < n; ++iu) {
                idx.push_back(GLuint(iv * n + iu));
                idx.push_back(GLuint((iv + 1) * n + iu));
            }
    return idx;
}

// The cell's samples are computed once each into arrays (a vertex is shared by two strips) and
// sent strip by strip from them; nothing is kept between frames.
void DrawCell(Patch &p, int32_t phi, int32_t L, int32_t q) {
    const BodyRecord &b = p.body;
    const int32_t S = p.kind.samples;
    double west = 0, south = 0;
    if (p.textured) {
        const int32_t column = (L + 180) * b.TileColumns / 360;
        const int32_t row = (phi + 90) * b.TileRows / 180;
        // Tiles are stored column by column, from the south row up. The bind is skipped while
        // consecutive cells stay on one tile.
        const int32_t tile = column * b.TileRows + row;
        if (tile != p.lastTile) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(b.Tiles[size_t(tile)]));
            p.lastTile = tile;
        }
        // West and south edges of the tile in degrees, from which texture coordinates are
        // measured. With 8 tile columns the width is 45: L = -11 gives 45 * (169 / 45) - 180 =
        // -45, so the cell's first column sits at 34 / 45 of the tile.
        west = p.tileWidth * ((L + 180) / p.tileWidth) - 180;
        south = p.tileHeight * ((phi + 90) / p.tileHeight) - 90;
    }
    const int32_t n = S / q + 1;
    const size_t m = size_t(n);
    static std::vector<double> sinA, cosA;
    static std::vector<float> position, normal, texture;
    sinA.resize(m), cosA.resize(m);
    position.resize(3 * m * m), normal.resize(3 * m * m), texture.resize(2 * m * m);
    for (int32_t k = 0; k < n; ++k) {
        const double alpha = (L + double(k * q) / S) * kDegree;
        sinA[size_t(k)] = std::sin(alpha), cosA[size_t(k)] = std::cos(alpha);
    }
    for (int32_t iv = 0; iv < n; ++iv) {
        const int32_t v = iv * q;
        const double lat = (phi + double(v) / S) * kDegree;
        const double sp = std::sin(lat), cp = std::cos(lat);
        // N is the ellipsoid's radius of curvature in the prime vertical, and (1 - e2) * N its
        // counterpart along the axis. With TerrainMode 0 both are the equatorial radius, so the
        // heights stand on a sphere.
        const double N = TerrainMode != 0 ? p.a / std::sqrt(1 - p.e2 * sp * sp) : p.a;
        const double zBase = TerrainMode != 0 ? (1 - p.e2) * N : p.a;
        const float t = float((phi + double(v) / S - south) / p.tileHeight);
        for (int32_t iu = 0; iu < n; ++iu) {
            const int32_t u = iu * q;
            const double h = p.kind.earth ? EarthTerrainSample(phi, L, u, v)
                                          : GridTerrainSample(b, phi, L, u, v);
            const double z = (zBase + h) * sp, rho = (N + h) * cp;
            const double x = sinA[size_t(iu)] * rho, y = cosA[size_t(iu)] * rho;
            const size_t at = size_t(iv) * m + size_t(iu);
            float *pv = &position[3 * at], *nv = &normal[3 * at];
            pv[0] = float(x), pv[1] = float(y), pv[2] = float(z);
            // The normal is the position over the equatorial radius: nearly unit length and
            // pointing away from the body's centre, so slopes in the relief do not tilt it.
            nv[0] = float(x / p.a), nv[1] = float(y / p.a), nv[2] = float(z / p.a);
            texture[2 * at] = float((L + double(u) / S - west) / p.tileWidth);
            texture[2 * at + 1] = t;
        }
    }
    // OpenGL keeps only the addresses, and a resize for a finer cell may move the arrays, so the
    // pointers are set again for each cell.
    glVertexPointer(3, GL_FLOAT, 0, position.data());
    glNormalPointer(GL_FLOAT, 0, normal.data());
    if (p.textured)
        glTexCoordPointer(2, GL_FLOAT, 0, texture.data());
    const std::vector<GLuint> &idx = StripIndices(n);
    // Each of the n - 1 strips takes 2 * n indices, so strip iv starts at 2 * iv * n.
    for (int32_t iv = 0; iv + 1 < n; ++iv)
        glDrawElements(GL_QUAD_STRIP, 2 * n, GL_UNSIGNED_INT, idx.data() + size_t(iv) * 2 * m);
}

} // namespace

void DrawTerrainPatch(BodyRecord &body, const TerrainKind &kind, int32_t colour) {
    if (body.EquatorialRadius <= 0)
        return;
    glPushMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    ApplyBodyFrame(body);

    int32_t Lc = 0, phic = 0;
    TerrainCentreCell(body, Lc, phic);
    const double dist = body.Altitude + FrameDistance + kind.distanceOffset;
    // Without a polar radius the body counts as a sphere: b = a makes e2 zero.
    const double a = body.EquatorialRadius, b = body.PolarRadius > 0 ? body.PolarRadius : a;
    const bool textured = body.TileColumns > 0 && body.TileRows > 0 &&
                          body.Tiles.size() >= size_t(body.TileColumns) * size_t(body.TileRows);
    if (!textured)
        glBindTexture(GL_TEXTURE_2D, 0);
    SetColour(textured ? -1 : colour);
    // One is added for an untextured body so that a count of 0 cannot divide by zero below; the
    // tile sizes still divide in DrawCell, though the coordinates go unused.
    const int32_t columns = textured ? body.TileColumns : body.TileColumns + 1;
    const int32_t rows = textured ? body.TileRows : body.TileRows + 1;
    Patch p{body,
            kind,
            textured,
            std::max(360 / columns, 1),
            std::max(180 / rows, 1),
            a,
            1 - b * b / (a * a)};

    // DrawCell leaves array pointers into its static buffers; the push and pop give the caller
    // back its own arrays and enables.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (textured)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (const TerrainCell &cell : TerrainCells(kind, Lc, phic, dist, TerrainQuality))
        DrawCell(p, cell.phi, cell.column, cell.step);
    glPopClientAttrib();

    // Lighting and texturing are left off and blending on, whatever they were on entry.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glPopMatrix();
}

void DrawEarthTerrain(int32_t colour) {
    DrawTerrainPatch(Earth, EarthTerrain, colour);
}
void DrawMoonTerrain(int32_t colour) {
    DrawTerrainPatch(Moon, MoonTerrain, colour);
}
void DrawMarsTerrain(int32_t colour) {
    DrawTerrainPatch(Mars, MarsTerrain, colour);
}

void DrawTerrain(BodyRecord &body, int32_t colour) {
    ForgetSphereInDepth(body); // the relief stands in for the sphere this frame
    // Bodies are told apart by address, so a copy of one of these records matches nothing and
    // draws nothing.
    if (&body == &Earth)
        DrawEarthTerrain(colour);
    else if (&body == &Moon)
        DrawMoonTerrain(colour);
    else if (&body == &Mars)
        DrawMarsTerrain(colour);
}

} // namespace tarvo
