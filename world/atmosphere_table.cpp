#include "world/atmosphere_table.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "state/settings.h"
#include "world/hooks.h"
#include "world/weather_hook.h"

#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// The number of the next comma field; a number beyond the range of a double reads 0, as a
// field without a number does.
double TableNumber(std::string &line) {
    try {
        return LeadingNumber(NextField(line));
    } catch (const Error &) {
        return 0;
    }
}

} // namespace

void ParseAtmosphereTable(AtmosphereRows &table, double &gasConstant, double &gamma,
                          std::string_view text) {
    table.assign(100, AtmosphereRow{});
    size_t n = 0;
    int32_t pos = 1;
    std::string header = NextLine(text, pos);
    if (!header.empty()) {
        NextField(header);
        gasConstant = TableNumber(header);
        gamma = TableNumber(header);
        while (pos > 0) {
            std::string line = NextLine(text, pos);
            if (line.empty())
                break;
            if (n >= table.size())
                table.resize(table.size() + 100);
            NextField(line);
            AtmosphereRow &row = table[n++];
            row.Density = TableNumber(line);
            row.Temperature = TableNumber(line);
            row.Pressure = row.Density * gasConstant * row.Temperature;
        }
    }
    table.resize(n == 0 ? 1 : n);
    for (size_t j = 0; j + 1 < table.size(); ++j) {
        table[j].DensityStep = table[j + 1].Density - table[j].Density;
        table[j].PressureStep = table[j + 1].Pressure - table[j].Pressure;
        table[j].TemperatureStep = table[j + 1].Temperature - table[j].Temperature;
    }
}

namespace {

// The profile of the built-in table (38 N, 0 E, 2000-01-01 12:00). Between these rows the
// density is interpolated in its logarithm and the temperature linearly; the temperature
// stays at its minimum from 96 to 97 km.
struct Knot {
    int km;
    double value;
};
constexpr Knot kDensity[] = {
    {0, 1.229E+00},   {1, 1.104E+00},   {10, 4.177E-01},  {17, 1.460E-01},  {20, 8.915E-02},
    {30, 1.748E-02},  {40, 3.752E-03},  {46, 1.663E-03},  {50, 1.015E-03},  {60, 2.869E-04},
    {70, 7.099E-05},  {80, 1.675E-05},  {90, 3.560E-06},  {96, 1.263E-06},  {100, 6.086E-07},
    {150, 1.792E-09}, {200, 2.126E-10}, {250, 4.743E-11}, {300, 1.365E-11}, {350, 4.502E-12},
    {400, 1.607E-12}, {450, 6.080E-13}, {500, 2.436E-13},
};
constexpr Knot kTemperature[] = {
    {0, 288.4},   {1, 284.8},   {10, 223.0},  {17, 208.9},  {20, 210.6},  {30, 225.0},
    {40, 254.2},  {46, 264.6},  {50, 259.7},  {60, 237.9},  {70, 226.2},  {80, 212.6},
    {90, 189.8},  {96, 183.3},  {97, 183.3},  {100, 185.5}, {150, 605.0}, {200, 771.4},
    {250, 821.0}, {300, 836.0}, {350, 840.6}, {400, 842.0}, {450, 842.5}, {500, 842.7},
};

template <size_t N> double ProfileAt(const Knot (&knots)[N], int km, bool logarithmic) {
    size_t k = 0;
    while (k + 2 < N && knots[k + 1].km <= km)
        ++k;
    const Knot &a = knots[k], &b = knots[k + 1];
    if (km == a.km)
        return a.value;
    if (km == b.km)
        return b.value;
    double t = double(km - a.km) / double(b.km - a.km);
    return logarithmic ? a.value * std::pow(b.value / a.value, t)
                       : a.value + t * (b.value - a.value);
}

void AppendNumber(std::string &out, double value, std::chars_format format, int precision) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    out.append(buffer, result.ptr);
}

} // namespace

std::string DefaultAtmosphereText() {
    std::string text = "001.0,286.9,1.4,Earth,38N,0E,2000-01-01,12:00:00\r\n";
    text.reserve(501 * 24 + text.size());
    for (int km = 0; km <= 500; ++km) {
        double density = ProfileAt(kDensity, km, true);
        double temperature = ProfileAt(kTemperature, km, false);
        // "000.0": three integer digits and one decimal.
        if (km < 100)
            text += km < 10 ? "00" : "0";
        AppendNumber(text, km, std::chars_format::fixed, 1);
        text += ',';
        size_t mark = text.size();
        AppendNumber(text, density, std::chars_format::scientific, 3);
        size_t e = text.find('e', mark);
        if (e != std::string::npos)
            text[e] = 'E';
        text += ',';
        AppendNumber(text, temperature, std::chars_format::fixed, 1);
        text += "\r\n";
    }
    return text;
}

bool AtmosphereGasUsable(double gasConstant, double gamma) {
    return gasConstant > 0 && gamma > 1 && std::isfinite(gasConstant) && std::isfinite(gamma);
}

void AtmosphereAt(const AtmosphereRows &table, double altitude, double &density, double &pressure,
                  double &temperature) {
    double h = altitude / 1000;
    if (table.empty() || std::isnan(h)) {
        density = pressure = temperature = 0;
        return;
    }
    const double last = double(table.size() - 1);
    if (h > last) {
        density = pressure = 0;
        temperature = table.back().Temperature;
        return;
    }
    double whole = std::floor(h);
    double f = h - whole;
    size_t i = 0;
    if (whole >= 0)
        i = size_t(whole);
    else
        f = h;
    const AtmosphereRow &row = table[i];
    density = row.Density + f * row.DensityStep;
    pressure = row.Pressure + f * row.PressureStep;
    temperature = row.Temperature + f * row.TemperatureStep;
}

namespace {

void ShowLoaderStatus(const std::string &text) {
    if (WorldHooks.ShowStatus)
        WorldHooks.ShowStatus(text);
}

} // namespace

void DefaultAtmosphere() {
    ParseAtmosphereTable(Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma,
                         DefaultAtmosphereText());
}

void LoadAtmosphere() {
    ShowLoaderStatus("Loading atmosphere \xE2\x80\xA6");
    ParseAtmosphereTable(Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma,
                         ReadAllText(PlanetsFolder + "Earth.Air.ini"));
    ParseAtmosphereTable(Mars.AtmosphereTable, Mars.GasConstant, Mars.Gamma,
                         ReadAllText(PlanetsFolder + "Mars.Air.ini"));
    // A gas with R <= 0 or gamma <= 1 has no speed of sound: such a table is refused.
    if (Earth.AtmosphereTable.size() < 2 || !AtmosphereGasUsable(Earth.GasConstant, Earth.Gamma))
        DefaultAtmosphere();
    if (!AtmosphereGasUsable(Mars.GasConstant, Mars.Gamma)) {
        Mars.AtmosphereTable.assign(1, AtmosphereRow{});
        Mars.GasConstant = 0;
        Mars.Gamma = 0;
    }
    ShowLoaderStatus("");
    if (WeatherModelLink.LoadIfInUse)
        WeatherModelLink.LoadIfInUse();
}

} // namespace tarvo
