/*
 * Finds the thrust points that belong to a propellant, engine or curve name and scales them into
 * picture coordinates. PreviewPoints does the look-up and may change the Curve field; PreviewOf is
 * pure arithmetic on the points it is given.
 */
#include "motors/thrust_preview.h"

#include "motors/editor_fields.h"
#include "propulsion/propellant_table.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

// Points (0, 0), (1, 10), (3, 0) in a 62 x 43 picture: impulse 15, mean 5, sx 20, h 41, sy 4. The
// mean line runs from (1, 21) to (61, 21) and the peak lies at y 1.
ThrustPreview PreviewOf(const std::vector<ThrustPoint> &points, double width, double height) {
    ThrustPreview p;
    const size_t n = points.size();
    if (n < 2)
        return p;
    float peak = static_cast<float>(points[0].Thrust), impulse = 0;
    for (size_t k = 1; k < n; ++k) {
        const auto f = static_cast<float>(points[k].Thrust);
        const auto f0 = static_cast<float>(points[k - 1].Thrust);
        peak = std::max(peak, f);
        // Trapezoid rule: each interval adds its mean thrust times its length.
        impulse += (f + f0) / 2 * static_cast<float>(points[k].Time - points[k - 1].Time);
    }
    // The last time, not the span from the first point, since x is measured from time 0.
    const auto duration = static_cast<float>(points[n - 1].Time);
    // The scales divide by both.
    if (!(duration > 0) || !(peak > 0))
        return p;
    const float mean = impulse / duration;
    const float sx = static_cast<float>(width - 2) / duration;
    const auto h = static_cast<float>(height - 2);
    // y grows downwards; h - 1 leaves the peak one pixel below the top edge.
    const float sy = (h - 1) / peak;
    p.meanFrom = {1, h - sy * mean};
    p.meanTo = {sx * duration + 1, h - sy * mean};
    p.line.push_back({1, h});
    for (const ThrustPoint &t : points)
        p.line.push_back({sx * static_cast<float>(t.Time) + 1,
                          h - sy * static_cast<float>(t.Thrust)});
    const auto finite = [](const PreviewPoint &q) {
        return std::isfinite(q.x) && std::isfinite(q.y);
    };
    // All or nothing: one coordinate that overflowed the single precision drops the whole preview.
    p.drawn = finite(p.meanFrom) && finite(p.meanTo) &&
              std::all_of(p.line.begin(), p.line.end(), finite);
    if (!p.drawn)
        p.line.clear();
    return p;
}

std::vector<ThrustPoint> PreviewPoints(PropellantEditorModel &fields, const std::string &name) {
    if (!name.empty()) {
        PropellantRecord propellant;
        fields.SetText("Curve", GetPropellant(propellant, name) ? propellant.CurveName : name);
    }
    const std::string curve = fields.Text("Curve");
    if (curve.empty())
        return {};
    EngineRecord record;
    // The engine comes first, so a name shared by an engine and a thrust curve shows the engine.
    if (!GetEngine(record, curve) && !GetThrustCurve(record, curve, 1, 1))
        return {};
    // A negative PointCount counts as 0, and one larger than the stored points is cut to their
    // number.
    const size_t n = std::min(record.Points.size(), static_cast<size_t>(std::max(0, record.PointCount)));
    return {record.Points.begin(), record.Points.begin() + static_cast<std::ptrdiff_t>(n)};
}

} // namespace tarvo
