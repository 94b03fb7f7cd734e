#include "world/weather_sampling.h"

#include "common/errors.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"
#include "world/weather_grid.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

constexpr double kRadiansPerDegree = 0.0174532925199433;

// Int(x): the largest whole number not above x; non-finite input reads 0 so that no index
// leaves the grid.
int FloorInt(double x) {
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::clamp(std::floor(x), -1e9, 1e9));
}

int WrapColumn(int c) {
    c %= kGridColumns;
    return c < 0 ? c + kGridColumns : c;
}

int ClampRow(int r) {
    return std::clamp(r, 0, kGridRows - 1);
}

int ClampStep(int s) {
    return std::clamp(s, 0, static_cast<int>(Weather.AltitudeSteps));
}

void NearestCell(double latitude, double longitude, int &row, int &column) {
    column = WrapColumn(FloorInt(longitude / kRadiansPerDegree + 0.5));
    row = ClampRow(90 - FloorInt(latitude / kRadiansPerDegree + 0.5));
}

float At(const std::vector<float> &field, int level, int row, int column) {
    return field[GridOffset(level, row, column)];
}

int LowerLevel(int step, int row, int column) {
    return Weather.LevelIndex[StepOffset(step, row, column)];
}

// The lower level of the pair around the altitude step, without interpolation.
void SampleLevel(int e, int r, int c, WeatherAtVehicle &out) {
    out.Pressure = Weather.Levels[e] * 100.0;
    out.Temperature = At(Weather.Tmp, e, r, c);
    out.Humidity = At(Weather.Rh, e, r, c);
    out.CloudWater = At(Weather.Clwmr, e, r, c);
    out.WindEast = At(Weather.Ugrd, e, r, c);
    out.WindNorth = At(Weather.Vgrd, e, r, c);
    out.WindVertical = static_cast<double>(Weather.LevelSlopes[e]) * At(Weather.Vvel, e, r, c);
}

void Accumulate(double &target, double weight, double term, bool first) {
    if (first)
        target = weight * term;
    else
        target += weight * term;
}

// Bilinear over the four columns around the position, at altitude step s.
void SampleHigh(double latitude, double longitude, double h, int s, const AirTable &table,
                WeatherAtVehicle &out) {
    const double x = longitude / kRadiansPerDegree;
    int c0 = FloorInt(x);
    const double fx = std::isfinite(x) ? x - c0 : 0.0;
    c0 = WrapColumn(c0);
    const int c1 = WrapColumn(c0 + 1);
    const double y = latitude / kRadiansPerDegree;
    const int b = FloorInt(y);
    const double fy = std::isfinite(y) ? y - b : 0.0;
    const int r0 = ClampRow(90 - b);
    const int r1 = ClampRow(90 - b - 1);
    SampleWeatherGrid(c0, r0, (1 - fy) * (1 - fx), true, h, s, table, out);
    SampleWeatherGrid(c1, r0, (1 - fy) * fx, false, h, s, table, out);
    SampleWeatherGrid(c0, r1, fy * (1 - fx), false, h, s, table, out);
    SampleWeatherGrid(c1, r1, fy * fx, false, h, s, table, out);
}

} // namespace

void RowAirTable::Lookup(double km, double &pressure, double &temperature) const {
    if (rows_.empty() || !(km <= static_cast<double>(rows_.size() - 1)))
        throw Error(9, "Subscript out of range");
    double density;
    AtmosphereAt(rows_, km * 1000, density, pressure, temperature);
}

double RowAirTable::PressureAt(double km) const {
    double p, t;
    Lookup(km, p, t);
    return p;
}

double RowAirTable::TemperatureAt(double km) const {
    double p, t;
    Lookup(km, p, t);
    return t;
}

void SampleWeatherGrid(int32_t column, int32_t row, double weight, bool first, double h, int32_t s,
                       const AirTable &table, WeatherAtVehicle &out) {
    const int c = column, r = row;
    const int n = GridRecordCount;
    const int e = LowerLevel(s, r, c);
    const int u = e + 1;
    const double hu = At(Weather.Hgt, u, r, c);
    double wu, wl, pressure, temperature;
    if (u >= n && h > hu) {
        // Above the top level: the table's profile, scaled to meet the model at its top.
        const double kp = table.PressureAt(hu / 1000) / Weather.Levels[u] / 100;
        const double kt = table.TemperatureAt(hu / 1000) / At(Weather.Tmp, u, r, c);
        pressure = table.PressureAt(h / 1000) / kp;
        temperature = table.TemperatureAt(h / 1000) / kt;
        wl = 0;
        wu = h >= Weather.FadeTop ? 0.0 : 1.0 - (h - hu) / (Weather.FadeTop - hu);
    } else {
        const double he = At(Weather.Hgt, e, r, c);
        // Two levels at one height leave the line undefined: take the lower level.
        wu = hu != he ? (h - he) / (hu - he) : 0.0;
        wl = 1 - wu;
        pressure = (Weather.Levels[e] * wl + Weather.Levels[u] * wu) * 100;
        temperature = At(Weather.Tmp, u, r, c) * wu + At(Weather.Tmp, e, r, c) * wl;
    }
    auto mix = [&](const std::vector<float> &f) {
        return At(f, u, r, c) * wu + At(f, e, r, c) * wl;
    };
    Accumulate(out.Pressure, weight, pressure, first);
    Accumulate(out.Temperature, weight, temperature, first);
    Accumulate(out.Humidity, weight, mix(Weather.Rh), first);
    Accumulate(out.CloudWater, weight, mix(Weather.Clwmr), first);
    Accumulate(out.WindEast, weight, mix(Weather.Ugrd), first);
    Accumulate(out.WindNorth, weight, mix(Weather.Vgrd), first);
    Accumulate(out.WindVertical, weight,
               static_cast<double>(Weather.LevelSlopes[u]) * At(Weather.Vvel, u, r, c) * wu +
                   static_cast<double>(Weather.LevelSlopes[e]) * At(Weather.Vvel, e, r, c) * wl,
               first);
}

bool SampleWeatherAtVehicle(int mode, double latitude, double longitude, double altitude,
                            const AirTable &table, WeatherAtVehicle &out) {
    const double h = altitude;
    int r, c;
    if (mode == 1) {
        NearestCell(latitude, longitude, r, c);
        const int s = std::max(0, FloorInt(h / Weather.AltitudeStep + 0.5));
        if (s > Weather.AltitudeSteps)
            return false;
        SampleLevel(LowerLevel(s, r, c), r, c, out);
        return true;
    }
    const int s = ClampStep(FloorInt(h / Weather.AltitudeStep));
    if (mode == 2) {
        NearestCell(latitude, longitude, r, c);
        SampleWeatherGrid(c, r, 1.0, true, h, s, table, out);
    } else {
        SampleHigh(latitude, longitude, h, s, table, out);
    }
    return true;
}

void SampleAtmosphericModel(int mode, double latitude, double longitude, double altitude,
                            const AirTable &table, double gasConstant, TrackAir &point) {
    if (mode == 0 || GridRecordCount <= 0)
        return;
    const double h = altitude;
    WeatherAtVehicle air;
    int r, c;
    if (mode == 1) {
        NearestCell(latitude, longitude, r, c);
        SampleLevel(LowerLevel(ClampStep(FloorInt(h / Weather.AltitudeStep + 0.5)), r, c), r, c,
                    air);
    } else if (mode == 2) {
        NearestCell(latitude, longitude, r, c);
        SampleWeatherGrid(c, r, 1.0, true, h, ClampStep(FloorInt(h / Weather.AltitudeStep)), table,
                          air);
    } else {
        SampleHigh(latitude, longitude, h, ClampStep(FloorInt(h / Weather.AltitudeStep)), table,
                   air);
    }
    point.Pressure = air.Pressure;
    point.Temperature = air.Temperature;
    point.RelativeHumidity = air.Humidity;
    point.CloudWater = air.CloudWater;
    point.WindSpeedX = air.WindEast;
    point.WindSpeedY = air.WindNorth;
    point.WindSpeedZ = air.WindVertical;
    if (air.Temperature == 0 || gasConstant == 0)
        throw DivisionByZeroError();
    point.Density = air.Pressure / air.Temperature / gasConstant;
}

void SampleAtmosphericModel(double latitude, double longitude, double altitude, TrackAir &point) {
    SampleAtmosphericModel(AtmosphereMode, latitude, longitude, altitude,
                           RowAirTable(Earth.AtmosphereTable), Earth.GasConstant, point);
}

double ModelSurfaceHeight(double latitude, double longitude) {
    if (GridRecordCount <= 0)
        return 0;
    int r, c;
    NearestCell(latitude, longitude, r, c);
    return At(Weather.Hgt, 0, r, c);
}

} // namespace tarvo
