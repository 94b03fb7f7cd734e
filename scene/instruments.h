// The measuring instruments around the spacecraft and the camera target in the globe view: the
// altimeter, the range circles, the compass with its background grid, the magnetic field
// vector at the spacecraft, and the flat compass. Each takes the view's reference body. The
// compass lists (render/models.h) are built on first use. Need a current GL context.
#pragma once

#include "computation/wmm_query.h"

#include <cstdint>
#include <functional>

namespace tarvo {

struct BodyRecord;

// The field at a query (the computation library's WMMGetElements; tests put a stand-in).
// Answers 1 when the outputs were filled.
extern std::function<int32_t(WMMQuery *query)> MagneticElements;

// A round scale for a length x in display units: L display units long with marks every
// fraction s of it (at s L, 2 s L ... L); never shorter than 200.
struct NiceScale {
    int64_t length;
    double fraction;
};
NiceScale MakeNiceScale(double x);
// 0.3048 with EnglishUnits, else 1.
double DisplayUnitFactor();
// The range circle colour at the fraction k of the scale: ColorDistancesLine with its alpha
// byte or-ed with that of (1 - k / 2) x 0x7F000000.
int32_t RangeCircleColour(double k);

void DrawAltimeter(BodyRecord &body);
void DrawAltimeterCircles(BodyRecord &body);
void DrawCompass(BodyRecord &body);
void DrawCompassFlat();
void DrawMagneticVector();

} // namespace tarvo
