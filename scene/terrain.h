// Terrain relief of the Earth, the Moon and Mars: a patch of one-degree cells round the point
// under the vehicle, drawn in place of the body's sphere when the camera is close.
//
// Cells: row phi (whole degrees, the cell spans phi .. phi + 1 of latitude) and column L in the
// azimuth alpha = -longitude (the cell spans longitudes -L - 1 .. -L), L in -180 .. 179. Inside a
// cell, u counts samples westward from the cell's east edge (along alpha) and v northward from
// its south edge, S samples per degree. Heights are metres times TerrainScale: the Earth's from
// its height tiles (120 x 120 per cell, by the tile index) plus the geoid, the Moon's and Mars's
// from their 1/16-degree grids. Missing data (empty grids, indices outside them) reads as 0.
//
// The patch is drawn in immediate mode every frame inside the body's frame, lit by GL_LIGHT0,
// textured with the body's tile grid when it has one, else in the colour argument. Needs a
// current GL context.
#pragma once

#include "world/bodies.h"

#include <cstdint>
#include <vector>

namespace tarvo {

// What tells the three bodies' patches apart.
struct TerrainKind {
    int32_t samples;       // S, samples per degree
    double distanceOffset; // D, m added to the camera distance
    double radiusDivisor;  // K
    double nearStep;       // m of camera distance above which the centre cell halves at quality 0
    bool earth;            // heights from the tiles and geoid, else from the body's grid
};
extern const TerrainKind EarthTerrain, MoonTerrain, MarsTerrain;

// Patch radius in cells for the camera distance (with D added): grows with the distance
// towards 230000 / K, at least 1.
int32_t TerrainPatchRadius(double dist, const TerrainKind &kind);

struct TerrainRow {
    int32_t phi;       // latitude row, degrees
    int32_t halfWidth; // c: columns drawn each side of the centre column (180 all round)
};
// The rows of the patch round the centre row, with the cap round a pole folded over it.
std::vector<TerrainRow> TerrainRows(int32_t centreRow, int32_t radius);

// The sample step of a cell d cells from the centre cell (the larger of the column and row
// offsets, the column offset taken before the wrap at 180), by TerrainQuality (other values
// than 0 and 1 act as 2).
int32_t TerrainStep(const TerrainKind &kind, int32_t quality, int32_t d, double dist);

struct TerrainCell {
    int32_t phi, column; // row and column L (wrapped into -180 .. 179)
    int32_t step;        // q, samples per strip side
};
// The cells of the patch round the centre cell for the camera distance (with D), row by row,
// each row west to east in alpha from Lc - c to Lc + c.
std::vector<TerrainCell> TerrainCells(const TerrainKind &kind, int32_t centreColumn,
                                      int32_t centreRow, double dist, int32_t quality);

// The centre cell under the vehicle: column Lc and row phic.
void TerrainCentreCell(const BodyRecord &body, int32_t &column, int32_t &row);

// Height (m, times TerrainScale) of the vertex at sample row v and sample column u of the cell
// (phi, L): the Earth's tile height plus geoid, or the grid height of the Moon and Mars.
double EarthTerrainSample(int32_t phi, int32_t column, int32_t u, int32_t v);
double GridTerrainSample(const BodyRecord &body, int32_t phi, int32_t column, int32_t u, int32_t v);

// The patch of the body round the vehicle.
void DrawTerrainPatch(BodyRecord &body, const TerrainKind &kind, int32_t colour);
void DrawEarthTerrain(int32_t colour);
void DrawMoonTerrain(int32_t colour);
void DrawMarsTerrain(int32_t colour);
// The drawer of the body (Earth, Moon or Mars); other bodies draw nothing.
void DrawTerrain(BodyRecord &body, int32_t colour);

} // namespace tarvo
