// The setters of the environment-model choices (gravity, terrain, atmosphere). Each keeps the
// data its model needs loaded or frees it, keeps the working value when the data cannot be had
// (the Options window is then told to show the real state), and brings a stopped simulation up
// to date: at SimTime 0 a full reset, later an environment update, a redraw and a Data panel
// refresh; while running nothing is refreshed. A value equal to the current one does nothing.
#pragma once

#include <cstdint>

namespace tarvo {

// GravityModel 0 Disabled … 4 All planets; 4 computes all planets' ephemerides first.
void SetGravityModel(int32_t model, bool refresh);
// TerrainModel 0 Spherical, 1 Ellipsoidal, 2 Matrix. Matrix without terrain data keeps the old
// mode; leaving Matrix frees the grids and switches the "Terrain" display tool (0x4000) off.
void SetTerrainMode(int32_t mode, bool refresh);
// AtmosphericModel 0 Off, 1..3 the gridded model. Without a model file, ask offers the download;
// when still no model is loaded the mode falls back to 0. Off frees the grid unless the
// "Atmosphere" display tool (0x2000) still shows it.
void SetAtmosphereModel(int32_t model, bool ask, bool refresh);

} // namespace tarvo
