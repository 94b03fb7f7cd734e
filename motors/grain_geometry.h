// The propellant grain of a solid motor and how it burns back.
//
// The grain fills a cylindrical chamber: SegmentCount equal segments of SegmentLength, each with
// a central core (port) of CoreLength open at its nozzle end, and for a star grain FinCount
// straight slots (fins) cut from the centre outwards, one every 2π/N. A fin is a rectangle of
// the fin width centred on its ray, reaching core radius + fin depth from the centre; where it
// is wider than its sector at the tip it is cut to the sector. Positions along a segment run
// from its head end (0, away from the nozzle) to its nozzle end (SegmentLength).
//
// Metres, m², m³. π is 3.14159265358979 throughout, as the motor's other rules take it. Nothing
// here allocates or fails: bad sizes give 0 areas and volumes, which the motor checks reject.
#pragma once

#include <cstdint>

namespace tarvo {

// The area of a circle of the diameter, π d² / 4.
double DiscArea(double diameter);
// The diameter of a circle of the area, √(4 A / π).
double DiscDiameter(double area);

// The port of a star cross-section clipped by the outer circle: its area (m²), or with
// perimeter its burning perimeter (m; the outer circle is case, not burning surface). Closed
// form, for finCount >= 1. A fin whose tip lies at or inside the centre (core radius + depth
// <= 0) gives 0 in both modes.
double StarGrainSection(int32_t finCount, double coreDiameter, double outerDiameter,
                        double finDepth, double finWidth, bool perimeter);

// One star fin in its half-sector (x along the fin's axis, y across it), for a core radius h,
// an outer radius e, a tip at l > 0 and a half-width: the half-width w as cut to the sector and
// the case, the end X and the start Z of the straight fin side, the half-chord Y of the tip still
// in propellant, the exposed core arc G (radians) and side length K. Without a core arc
// (CoreArc false) the side starts where it meets the next fin's, I = w / sin(π/N) from the centre.
struct StarFinShape {
    double w = 0, l = 0, X = 0, Y = 0, Z = 0, G = 0, K = 0, I = 0;
    bool CoreArc = true;
};
StarFinShape StarFin(int32_t finCount, double h, double e, double l, double halfWidth);

// The port area of a section: the star with fins, else the core circle.
double PortArea(int32_t finCount, double coreDiameter, double outerDiameter, double finDepth,
                double finWidth);

// One segment's shape and the grain's ends, as the motor's checks leave them (0 <= core
// diameter < diameter, 0 <= core length <= segment length, fins only for a star).
struct GrainShape {
    int32_t SegmentCount = 1;
    int16_t Exposed = 1; // ends that burn: 0 none, 1 the nozzle end, 2 both
    int32_t FinCount = 0;
    double SegmentLength = 0;
    double Diameter = 0;
    double CoreDiameter = 0;
    double CoreLength = 0;
    double FinDepth = 0;
    double FinWidth = 0;
};

// The burn-back state of every segment (they burn alike).
struct GrainState {
    double HeadEnd = 0;             // head-end face; solid between it and CoreBottom
    double CoreBottom = 0;          // bottom of the core; cored between it and NozzleEnd
    double NozzleEnd = 0;           // nozzle-end face
    double OuterDiameter = 0;       // bonded to the case, never burns
    double CurrentCoreDiameter = 0; // grows by 2Δ, at most OuterDiameter
    double CurrentFinWidth = 0;     // grows by 2Δ without limit
    double FinDepth = 0;            // constant: the tips advance with the core circle
    double Regression = 0;          // web burnt so far
};

// The state at ignition, repaired (no solid part reaches above the core bottom, no cored part
// below it).
GrainState NewGrainState(const GrainShape &shape);

// The propellant volume and the burning surface of the whole grain at ignition.
double InitialPropellantVolume(const GrainShape &shape, const GrainState &state);
double InitialBurnArea(const GrainShape &shape, const GrainState &state);

// Burns every surface back by delta: the core and fins widen, the core bottom and the exposed
// faces recede; then the two repairs.
void AdvanceGrain(GrainState &state, const GrainShape &shape, double delta);

// The propellant volume of the whole grain in this state; a core that has reached the case
// leaves no cored propellant. At or below propellantVolume × 1e-15 it is exactly 0 (burnt out).
double GrainVolume(const GrainState &state, const GrainShape &shape, double propellantVolume);

} // namespace tarvo
