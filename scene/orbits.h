// The large curves and halos of the globe view: the limb glow of the Earth and Mars, the orbits
// of the planets and the Moon, the spacecraft's predicted trajectory around its reference body
// with apsis and crash labels, and the two circles of the initial orbital plane. Scene
// coordinates (spacecraft at the origin); need a current GL context but the pure parts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct BodyRecord;
struct ViewData;

// The body's position relative to its central body at days since J2000 from its elements.
std::array<double, 3> OrbitPosition(const BodyRecord &body, double days);

// The faded alpha and the inner band depth of a glow seen from distance d of the centre
// (alpha < 0: no glow); limit is replaced as the drawer does.
struct GlowBands {
    int32_t alpha;
    double depth; // the inner band's depth below the surface
    double angle; // half-angle of the limb cone
};
GlowBands AtmosphereGlowBands(double a, double d, double &limit);

void DrawAtmosphereGlow(BodyRecord &body, const ViewData &view, double thickness, double &limit,
                        int32_t groundColour, int32_t airColour);
// Only for the selected planet when selectedPass, only for the others when not; never the Sun.
void DrawOrbit(BodyRecord &body, BodyRecord &central, bool selectedPass);
void DrawOrbitalPlane(double latitude, double longitude, double azimuth, double radius,
                      double radius2, int32_t step, int32_t colour, int32_t colour2);

// The prediction: vertices relative to the reference body, and its labels at vertex indices.
struct PredictionLabel {
    size_t vertex;
    std::string text;
    bool crash;
};
struct Prediction {
    std::vector<std::array<double, 3>> vertices;
    std::vector<PredictionLabel> labels;
};
Prediction PredictTrajectory(const BodyRecord &body, double baseStep, bool earthFixed);
// The same into out, whose storage is kept from call to call (the drawer runs it every frame).
void PredictTrajectory(const BodyRecord &body, double baseStep, bool earthFixed, Prediction &out);

// The strip as the screen needs it: a vertex is left out only when the drawn strip still
// passes within tolerance pixels of it. The ends, the label points and every vertex at or
// behind the eye plane stay. clip is projection x modelview, column-major
// as GL keeps it; the viewport is width x height pixels. Singles, relative to the body.
struct ScreenStrip {
    std::vector<float> xyz;
    std::vector<size_t> labelVertex; // per label of the prediction, its index in xyz / 3
};
void ThinForScreen(const Prediction &p, const std::array<double, 16> &clip, double width,
                   double height, double tolerance, ScreenStrip &out);

void DrawTrajectoryPrediction(BodyRecord &body, double baseStep, bool earthFixed);

} // namespace tarvo
