/*
 * Shows the wind of the weather grid as fading lines and as text labels. CompileWindVectors
 * records a line for each grid point of the chosen levels, while DrawWindLabels draws its text
 * directly, for one level and only round the spacecraft's cell. Both read the grid through WindAt
 * and turn row r into latitude 90 - r. They walk columns -180 .. 179 but index the grid with 0 ..
 * 359, so negative columns get 360 added.
 */
#include "scene/wind.h"

#include "common/coordinate_format.h"
#include "common/quantity_format.h"
#include "common/vector_math.h"
#include "render/frame_record.h"
#include "render/gl_record.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "scene/atmosphere_layers.h"
#include "scene/body_frames.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/weather_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tarvo {
namespace {

constexpr double kRadians = 0.0174532925199433;

struct AirMotion {
    double h, u, v, w;
};

// Heights below zero are raised to 0, so no line or label starts under the zero level.
AirMotion WindAt(int32_t level, int32_t row, int32_t column) {
    const size_t i = GridOffset(level, row, column);
    return {std::max(0.0f, Weather.Hgt[i]), Weather.Ugrd[i], Weather.Vgrd[i],
            VerticalWind(level, row, column)};
}

// Replaces the top byte and keeps the three colour bytes, whatever alpha the named colour had.
int32_t WithAlpha(int32_t colour, uint32_t alpha) {
    return static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | alpha << 24);
}

} // namespace

double VerticalWind(int32_t level, int32_t row, int32_t column) {
    const size_t l = static_cast<size_t>(level);
    // A level without a slope entry yields 0, so its wind is drawn as purely horizontal.
    const double slope = l < Weather.LevelSlopes.size() ? Weather.LevelSlopes[l] : 0;
    return Weather.Vvel[GridOffset(level, row, column)] * slope;
}

int32_t WindVectorColour(double speed) {
    // Bands go by whole units: 9.9 floors to 9 and stays in the first, 10 starts the second.
    const int32_t n = static_cast<int32_t>(std::floor(speed));
    if (n < 10)
        return ColorAtmosphereWind5;
    if (n < 20)
        return ColorAtmosphereWind15;
    if (n < 40)
        return ColorAtmosphereWind25;
    if (n < 65)
        return ColorAtmosphereWind50;
    if (n < 90)
        return ColorAtmosphereWind75;
    if (n < 115)
        return ColorAtmosphereWind100;
    return ColorAtmosphereWind125;
}

// The half turn changes the bearing the air moves towards into the one it comes from. Where
// Atan2(5, 0) is a quarter turn, air moving due east gives 270 degrees, a west wind.
double WindDirection(double u, double v) {
    return Atan2(u, v) + std::numbers::pi;
}

int32_t WindLabelSpacing(double frameDistance) {
    if (frameDistance < 1500000)
        return 1;
    return frameDistance < 3000000 ? 2 : 5;
}

int32_t WindLabelReach(int32_t row, int32_t spacing) {
    if (row <= 0 || row >= 180)
        return 90;
    // Meridians close up towards the poles, so the reach in columns grows: row 30 at spacing 2
    // gives 10 / 0.5 = 20. The pole rows, where the sine vanishes, take the cap of 90 directly.
    const double reach = 5.0 * spacing / std::sin(row * kRadians);
    return std::min(static_cast<int32_t>(std::floor(reach + 0.5)), 90);
}

int32_t ColumnDistance(int32_t c, int32_t c0) {
    // The shorter way round the circle: columns 350 and 10 differ by 340, which makes 20.
    const int32_t d = std::abs(c - c0);
    return d > 180 ? 360 - d : d;
}

std::string WindLabel(double speed, double direction) {
    // RelativeSpeed holds the negation of the "Relative speed" option: 0 while it is checked.
    const std::string text =
        RelativeSpeed == 0 ? FormatMachOrSpeed(speed, "0") : FormatSpeed(speed, "0");
    return text + "\x08\x0D\x08" + FormatAngle(direction, "00.0º", false);
}

void CompileWindVectors(bool flat, int32_t first, int32_t step) {
    // With GravityScale 1, each unit of speed moves the line's end by a twentieth of a degree, so
    // 10 units make half a degree.
    const float k1 = static_cast<float>(kRadians / 20 * GravityScale);
    const float k2 = static_cast<float>(5566 * GravityScale);
    RecBegin(GL_LINES);
    // The last level is included, and step must be at least 1 for the walk to end.
    for (int32_t k = first; k <= GridRecordCount; k += step)
        for (int32_t r = 0; r <= 180; ++r) {
            // The sine of the row is the cosine of latitude; dividing by it keeps eastward lines
            // equally long on the globe. At latitude 60 it is 0.5 and doubles the longitude shift.
            // The poles use 1 to avoid dividing by zero.
            const double q = flat || r == 0 || r == 180 ? 1 : std::sin(r * kRadians);
            for (int32_t j = -180; j <= 179; ++j) {
                const AirMotion a = WindAt(k, r, j < 0 ? j + 360 : j);
                const int32_t colour =
                    WindVectorColour(std::sqrt(a.u * a.u + a.v * a.v + a.w * a.w));
                const double latitude = (90 - r) * kRadians, longitude = j * kRadians;
                RecColourLong(WithAlpha(colour, 255));
                LayerPoint(flat, latitude, longitude, a.h);
                // The same colour at alpha 0 makes the line fade out towards its end, which shows
                // the direction without an arrowhead.
                RecColourLong(WithAlpha(colour, 0));
                // Rising air points up: the end lies K2·w above the start.
                LayerPoint(flat, latitude + k1 * a.v, longitude + k1 * a.u / q, a.h + k2 * a.w);
            }
        }
    RecEnd();
}

void DrawWindLabels(bool flat, int32_t level, int32_t step) {
    constexpr int32_t both = LayerFlags::LayerWindVector | LayerFlags::LayerWindVectorLabels;
    // A step beyond GridRecordCount would leave a single level in a walk like that of
    // CompileWindVectors; with several levels the labels are left out. The negated comparison also
    // rejects a distance that is not a number.
    if ((AtmosphereStyle & both) != both || step <= GridRecordCount || !(FrameDistance < 6e6))
        return;
    if (!flat)
        glDisable(GL_DEPTH_TEST);
    // The flat view tests nothing: only the globe's labels go as a batch.
    std::optional<LabelBatch> batch;
    if (!flat)
        batch.emplace();
    const int32_t d = WindLabelSpacing(FrameDistance), reach = 5 * d;
    int32_t r0 = 0, c0 = 0;
    SpacecraftCell(r0, c0);
    for (int32_t r = 0; r <= 180; r += d) {
        const int32_t w = flat ? reach : WindLabelReach(r, d);
        for (int32_t j = -180; j <= 179; j += d) {
            const int32_t c = j < 0 ? j + 360 : j;
            if (!(ColumnDistance(c, c0) < w && std::abs(r - r0) < reach))
                continue;
            const AirMotion a = WindAt(level, r, c);
            const double latitude = (90 - r) * kRadians, longitude = j * kRadians;
            if (flat) {
                glRasterPos3f(static_cast<float>(longitude), static_cast<float>(latitude),
                              static_cast<float>(a.h));
            } else {
                double x = 0, y = 0, z = 0;
                BodyGeoRasterPos(Earth, latitude, longitude, a.h, x, y, z);
                if (!IsRasterVisible())
                    continue;
            }
            const double speed = std::sqrt(a.u * a.u + a.v * a.v + a.w * a.w);
            // The raster position is already set in either branch, so the text gets a zero
            // position.
            DrawText3D(WindLabel(speed, WindDirection(a.u, a.v)), 0, 0, 0, 7, -3, 0, 0);
        }
    }
    // The batch has to end while the depth test is still off, hence the explicit reset before it
    // is enabled again.
    batch.reset();
    if (!flat)
        glEnable(GL_DEPTH_TEST);
}

} // namespace tarvo
