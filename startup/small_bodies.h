// Asteroids and comets around the Sun and the moons of the planets Mercury to Pluto, on Kepler
// orbits. The arrays live with the engine's catalogue references; AsteroidDensity decides how much
// of each catalogue is kept.
#pragma once

#include "engine/catalogue_refs.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Asteroid orbit class 1..12 from the semi-major axis (m) and the eccentricity.
int16_t AsteroidClass(double a, double e);
// Comet type from the stored name: the letter before the first space (P 1, C 2, X 3, D 4, A 5).
int16_t CometType(const std::string &name);

void LoadAsteroids(bool showStatus, bool redraw);
void LoadComets(bool redraw);
void LoadMoons(bool redraw);
// Downloads the asteroid and comet files named in Info.ini, then reloads what arrived whole.
void DownloadAsteroidsAndComets();

} // namespace tarvo
