/*
 * Turns a drag in pixels into a shift of the launch site, with a step and a number of decimals
 * that both follow from the view's zoom.
 */
#include "mission/pointer_position.h"

#include "common/vector_math.h"
#include "engine/launch_time.h"
#include "state/views.h"

#include <algorithm>

namespace tarvo {

namespace {
constexpr double DegreesToRadians = 0.0174532925199433;
}

double PointerScale(const ViewData &v) {
    double s = 0;
    if (v.Distance > 0 && v.Scale > 0 && v.Side > 0)
        s = v.Side * 132000.0 / v.Distance / v.Scale;
    // Lifts the 0 of an unusable view to 1, so the result can be divided by. Side 800, Distance
    // 13200 and Scale 1 give 8000 pixels per degree.
    return std::clamp(s, 1.0, 1e6);
}

std::string PointerPattern(double s) {
    const std::pair<double, const char *> rows[] = {{100000, "0.000000"}, {10000, "0.00000"},
                                                    {1000, "0.0000"},     {100, "0.000"},
                                                    {10, "0.00"}};
    // The thresholds fall from row to row, so the first match is the finest pattern allowed; 8000
    // gives "0.0000".
    for (const auto &[from, pattern] : rows)
        if (s >= from)
            return pattern;
    return "0.0";
}

void ShowPointerPosition(const ViewData &view, double dx, double dy) {
    if (view.GLContext && view.Follow == FollowTactic) {
        Rotate2D(view.Yaw * DegreesToRadians, dx, dy);
        if (!view.Free)
            dx = -dx, dy = -dy;
    }
    const double s = PointerScale(view);
    // Up is a negative dy, hence the minus: 80 pixels up at 8000 per degree is 0.01 degrees north,
    // passed on in radians.
    double lat = -dy / s * DegreesToRadians, lon = dx / s * DegreesToRadians, alt = 0;
    SetSetupPosition(lat, lon, alt, true, true, PointerPattern(s));
}

} // namespace tarvo
