// The star map (Planets/Stars.ini), the background star field as unit directions and
// magnitudes, and the star tracker (Planets/StarTracker.ini), the named stars that can be
// selected, placed at their distance in the ecliptic frame.
//
// Stars.ini: one star a line, "magnitude,declination,right ascension" in degrees, to the first
// empty line. StarTracker.ini: to the first empty line, "#" lines skipped; right ascension as a
// time text ("6h 45m 8.9s"), declination as an angle text, magnitude, distance in light-years,
// mass, radius and luminosity in solar units, then the name (the rest of the line, commas
// included). Unreadable numbers read as 0; a missing file gives an empty list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct StarRecord {
    float X = 0; // cos(dec) cos(ra), equatorial frame, X towards ra 0
    float Y = 0; // cos(dec) sin(ra)
    float Z = 0; // sin(dec), towards the celestial north pole
    float Magnitude = 0;
};

struct StarTrackerRecord {
    double Declination = 0;     // radians
    double RightAscension = 0;  // radians, -pi .. pi
    double Distance = 0;        // m
    double X = 0, Y = 0, Z = 0; // m, ecliptic frame (UpdateStarTracker)
    float Magnitude = 0;
    float Mass = 0;       // kg
    float Radius = 0;     // m
    float Luminosity = 0; // W
    int32_t Color = 0;    // always StarTrackerColor
    std::string Name;
};

// Bytes R 255, G 255, B 224, A 255 in memory.
constexpr int32_t StarTrackerColor = static_cast<int32_t>(0xFFE0FFFFu);
constexpr double LightYear = 9.4607304725808e15;          // m
constexpr double SolarLuminosity = 3.846e26;              // W
constexpr double EclipticObliquity = 0.40906487023692006; // rad

// Empty (no element) when there is no star.
extern std::vector<StarRecord> Stars;
extern int32_t StarCount;
// One blank element when there is no star.
extern std::vector<StarTrackerRecord> TrackerStars;
extern int32_t TrackerStarCount;

// With redraw and OpenGL running the star field's display list is dropped (rebuilt on the next
// frame), and the views are redrawn while stopped.
void LoadStars(bool redraw);
void LoadStarTracker(bool redraw);
// X, Y, Z of every tracker star from its right ascension, declination and distance.
void UpdateStarTracker();

} // namespace tarvo
