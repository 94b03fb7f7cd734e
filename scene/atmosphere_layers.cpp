/*
 * Draws Earth's weather grid as see-through coloured sheets, one per shown level, on the globe or
 * the flat map. DrawLayers picks the levels from AtmosphereLayer, compiles the sheets into a
 * display list when none is kept, and replays it. Globe and flat map keep separate lists. A list's
 * content is fixed when compiled, so a changed style or density shows only once the list's id is
 * back at 0. The colour functions weaken alpha as more levels overlap.
 */
#include "scene/atmosphere_layers.h"

#include "render/body_textures.h"
#include "render/gl_record.h"
#include "scene/body_frames.h"
#include "scene/colour_ramp.h"
#include "scene/wind.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/weather_grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

int32_t LastCurrentLayer = 0;

namespace {

constexpr double kRadians = 0.0174532925199433;

size_t Cell(int32_t level, int32_t row, int32_t column) {
    return GridOffset(level, row, column);
}

// A step of 5 thins the stack: 26 levels show as 1, 6, 11, 16, 21 and 26.
int32_t DensityStep() {
    return (GravityField & FieldFlags::FieldDensity) ? 1 : 5;
}

// Alpha factors and divisors by how many levels are shown: one (s > L), "Low" (s >= 5) or more.
template <class T> T ByStep(int32_t step, T one, T low, T many) {
    // A step past the last level means the loop in Sheets runs once, so a lone sheet gets the
    // strong factor.
    if (step > GridRecordCount)
        return one;
    return step >= 5 ? low : many;
}

using CellColour = ColorQuad (*)(int32_t level, int32_t row, int32_t column, int32_t step);

void Sheet(bool flat, int32_t level, int32_t step, CellColour colour) {
    for (int32_t r = 0; r < 180; ++r) {
        RecBegin(GL_QUAD_STRIP);
        for (int32_t j = -180; j <= 180; ++j) {
            // Only the grid lookup wraps: j = -1 reads column 359 while its vertex stays at -1
            // degree, so the flat map runs unbroken from -180 to 180. Both ends read column 180,
            // which closes the globe's seam.
            const int32_t c = j < 0 ? j + 360 : j;
            for (int32_t row : {r, r + 1}) {
                const ColorQuad q = colour(level, row, c, step);
                RecColour(q.red, q.green, q.blue, q.alpha);
                LayerPoint(flat, (90 - row) * kRadians, j * kRadians,
                           std::max(0.0f, Weather.Hgt[Cell(level, row, c)]));
            }
        }
        RecEnd();
    }
}

void Sheets(bool flat, int32_t first, int32_t step, CellColour colour) {
    for (int32_t k = first; k <= GridRecordCount; k += step)
        Sheet(flat, k, step, colour);
}

int32_t &ListOf(bool flat) {
    return flat ? Earth.LayerFlatList : Earth.LayerList;
}

// The levels by AtmosphereLayer; false when "Current" has nothing to show.
bool ChooseLevels(bool flat, int32_t &first, int32_t &step) {
    const int32_t levels = GridRecordCount;
    const int32_t layer = AtmosphereLayer;
    if (layer == -3) {
        first = 1, step = DensityStep();
    } else if (layer == -2) {
        if (!(BodySpeed(CodeEarth, false) > 0)) {
            DeleteLists(ListOf(flat));
            return false;
        }
        int32_t row = 0, column = 0;
        SpacecraftCell(row, column);
        double latitude = 0, longitude = 0, altitude = 0;
        BodyXYZToGeo(CodeEarth, latitude, longitude, altitude, 0, 0, 0, true);
        // Rounds to the nearest altitude step: with a step of 500, altitude 1300 gives index 3.
        // Altitudes beyond the table take its end entries.
        const int32_t index =
            std::clamp(static_cast<int32_t>(std::floor(altitude / Weather.AltitudeStep + 0.5)), 0,
                       Weather.AltitudeSteps);
        const size_t at = StepOffset(index, row, column);
        const int32_t level = at < Weather.LevelIndex.size() ? Weather.LevelIndex[at] : 1;
        // The compiled list holds a single level, so it is stale once the lookup gives another
        // one.
        if (level != LastCurrentLayer) {
            LastCurrentLayer = level;
            DeleteLists(ListOf(flat));
        }
        first = level, step = levels + 1;
    } else if (layer >= 0 && layer <= levels) {
        first = layer, step = levels + 1;
    } else {
        // Writing -1 back matters because Compile tests for exactly that value: a choice of level
        // 30 out of 26 then behaves as the default.
        AtmosphereLayer = -1;
        first = 1, step = DensityStep();
    }
    return true;
}

void Compile(bool flat, int32_t &first, int32_t &step) {
    const bool byDefault = AtmosphereLayer == -1;
    const int32_t style = AtmosphereStyle;
    // The quantities share first and step by reference. Under the default each one sets them
    // afresh, because temperature narrows them to level 1 alone and the next quantity must widen
    // them again.
    auto quantity = [&](bool firstOnly, CellColour colour) {
        if (byDefault)
            first = 1, step = firstOnly ? GridRecordCount + 1 : DensityStep();
        Sheets(flat, first, step, colour);
    };
    if (style & LayerFlags::LayerTemp)
        quantity(true, TemperatureColour);
    if (style & LayerFlags::LayerHumidity)
        quantity(false, HumidityColour);
    // With humidity on, HumidityColour already tints by cloud water, so clouds get no sheets of
    // their own.
    if ((style & LayerFlags::LayerClouds) && !(style & LayerFlags::LayerHumidity))
        quantity(false, CloudWaterColour);
    if (style & LayerFlags::LayerWind)
        quantity(false, WindSpeedColour);
    if (style & LayerFlags::LayerWindVector) {
        if (byDefault)
            first = 1, step = DensityStep();
        CompileWindVectors(flat, first, step);
    }
}

void DrawLayers(bool flat) {
    if (AtmosphereStyle == 0 || GridRecordCount <= 0)
        return;
    glPushMatrix();
    if (!flat)
        ApplyBodyFrame(Earth);
    int32_t first = 1, step = 1;
    if (!ChooseLevels(flat, first, step)) {
        glPopMatrix();
        return;
    }
    int32_t &list = ListOf(flat);
    if (list == 0) {
        list = static_cast<int32_t>(glGenLists(1));
        glNewList(static_cast<GLuint>(list), GL_COMPILE);
        Compile(flat, first, step);
        glEndList();
    }
    glCallList(static_cast<GLuint>(list));
    DrawWindLabels(flat, first, step);
    glPopMatrix();
}

} // namespace

ColorQuad TemperatureColour(int32_t level, int32_t row, int32_t column, int32_t step) {
    ColorQuad q[11];
    GradientSteps5(ColorAtmosphereTempN50, ColorAtmosphereTempN30, ColorAtmosphereTempN15,
                   ColorAtmosphereTempP0, ColorAtmosphereTempP15, ColorAtmosphereTempP30, q);
    const int32_t levels = std::max(GridRecordCount, 1);
    float f = 1;
    if (step <= GridRecordCount) {
        // Squaring fades higher-numbered levels fast: of 26, level 1 keeps 1 and level 14 gets
        // 0.25, or 0.05 when the step is below 5.
        const float share = static_cast<float>(levels + 1 - level) / static_cast<float>(levels);
        f = share * share;
        if (step < 5)
            f /= 5;
    }
    static constexpr float edges[6] = {-50, -30, -15, 0, 15, 30};
    // Kelvin to Celsius, then 5 degrees down the ramp: 293.15 K is 20 degrees and is looked up at
    // 15.
    const float t = Weather.Tmp[Cell(level, row, column)] - 273.15f - 5;
    ColorQuad c = RampColour<6>(q, edges, t);
    c.alpha *= f;
    return c;
}

ColorQuad HumidityColour(int32_t level, int32_t row, int32_t column, int32_t step) {
    const float d = ByStep(step, 50.0f, 150.0f, 500.0f);
    // Humidity 80 gives 30 / 50 = 0.6 on a lone sheet, 0.2 at step 5 and 0.06 at step 1.
    const float a = std::min((Weather.Rh[Cell(level, row, column)] - 50) / d, 0.9f);
    float g = 1;
    if (AtmosphereStyle & LayerFlags::LayerClouds) {
        const float w = Weather.Clwmr[Cell(level, row, column)];
        // Less green turns white towards magenta: cloud water 0.0002 gives 1 - 0.4 = 0.6. Level 0
        // uses its value unscaled.
        g = level > 0 ? 1 - 2000 * w : 1 - w;
    }
    return {1, g, 1, a};
}

ColorQuad CloudWaterColour(int32_t level, int32_t row, int32_t column, int32_t step) {
    const float m = ByStep(step, 5000.0f, 2000.0f, 500.0f);
    const float w = Weather.Clwmr[Cell(level, row, column)];
    return {1, 1, 1, std::min(level > 0 ? m * w : w, 0.9f)};
}

ColorQuad WindSpeedColour(int32_t level, int32_t row, int32_t column, int32_t step) {
    ColorQuad q[13];
    GradientSteps7(ColorAtmosphereWind5, ColorAtmosphereWind15, ColorAtmosphereWind25,
                   ColorAtmosphereWind50, ColorAtmosphereWind75, ColorAtmosphereWind100,
                   ColorAtmosphereWind125, q);
    const float u = Weather.Ugrd[Cell(level, row, column)];
    const float v = Weather.Vgrd[Cell(level, row, column)];
    static constexpr float edges[7] = {5, 15, 25, 50, 75, 100, 125};
    // Components of 30 and 40 give a speed of 50, the fourth edge.
    ColorQuad c = RampColour<7>(q, edges, std::sqrt(u * u + v * v));
    c.alpha *= ByStep(step, 1.0f, 0.4f, 0.1f);
    return c;
}

void SpacecraftCell(int32_t &row, int32_t &column) {
    double latitude = 0, longitude = 0, altitude = 0;
    BodyXYZToGeo(CodeEarth, latitude, longitude, altitude, 0, 0, 0, true);
    // Nearest whole degree, with negative longitudes moved into 0 to 359: -75.3 rounds to -75 and
    // becomes column 285.
    column = static_cast<int32_t>(std::floor(longitude / kRadians + 0.5));
    if (column < 0)
        column += 360;
    column = std::clamp(column, 0, 359);
    row = static_cast<int32_t>(std::nearbyint(90 - std::floor(latitude / kRadians + 0.5)));
    row = std::clamp(row, 0, 180);
}

void LayerPoint(bool flat, double latitude, double longitude, double height) {
    // The flat map uses the angles, still in radians, directly as x and y; the globe needs a point
    // in the body frame that DrawLayers applied.
    if (flat) {
        RecVertexF(static_cast<float>(longitude), static_cast<float>(latitude),
                   static_cast<float>(height));
        return;
    }
    double x = 0, y = 0, z = 0;
    BodyGeoVertex(Earth, latitude, longitude, height, x, y, z);
    RecordVertex(x, y, z);
}

void DrawAtmosphereLayers() {
    DrawLayers(false);
}
void DrawAtmosphereLayersFlat() {
    DrawLayers(true);
}

} // namespace tarvo
