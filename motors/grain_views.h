// The two grain pictures of the burn editor at one burn depth: a cross-section of a segment and
// a cut along the motor through the chamber and every segment. Unburnt propellant, the burnt
// port, the grain's initial outline (grey) and its burning surfaces (red) in their own colours.
#pragma once

#include "motors/burn_drawing.h"

#include <cstdint>

namespace tarvo {

// A star's fins at regression r (m) on a cross-section of radius R pixels centred at (cx, cy),
// the propellant diameter D filling it; fin 0 points up, the others follow anticlockwise. With
// a fill the fins as filled rectangles, with fill -1 the burning outline of each fin. Without a
// picture nothing is drawn and the inner radius of the port comes back (pixels); with one, 0.
// A fin whose tip lies at the centre draws nothing and gives 0.
double DrawStarGrain(BurnCanvas *pic, int32_t finCount, double coreDiameter, double diameter,
                     double finDepth, double finWidth, double R, double r, double cx, double cy,
                     int32_t lineColour, int32_t fillColour);

// Both views of BurnMotor's grain burnt back by depth (m). graphBack, the background of the
// burn graph, chooses the propellant's colour. Pictures below 15 pixels stay cleared.
void DrawGrainViews(BurnCanvas &cross, BurnCanvas &along, double depth, int32_t graphBack);

} // namespace tarvo
