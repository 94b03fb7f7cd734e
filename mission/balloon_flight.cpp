#include "mission/balloon_flight.h"

#include "common/files.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/launch_time.h"
#include "engine/model_setters.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "startup/preset_hooks.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/terrain_grids.h"
#include "state/loaded_track.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/bodies.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"
#include "world/weather_sampling.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvo {

namespace {

constexpr double kYearSeconds = 31536000;
constexpr double kStep = 6;   // s per sub-step
constexpr int kSubSteps = 10; // per stored point (one a minute)
constexpr double kHalfPiApprox = 1.5707963267949;
constexpr double kPiApprox = 3.14159265358979;
constexpr double kTwoPiApprox = 6.28318530717959;
// The density where a sample gives none (above the grid's top without the table, a bad
// sample) and the grid has no top level to take it from: about the air at 100 km.
constexpr double kThinnestAir = 1e-6;

double Parsed(double (*parse)(const std::string &), const std::string &text) {
    return FiniteOr(Safe(parse, text), 0);
}

void TakeAir(TrackPoint &p, const TrackAir &a) {
    p.Density = a.Density;
    p.Pressure = a.Pressure;
    p.Temperature = a.Temperature;
    p.RelativeHumidity = a.RelativeHumidity;
    p.CloudWater = a.CloudWater;
    p.WindSpeedX = a.WindSpeedX;
    p.WindSpeedY = a.WindSpeedY;
    p.WindSpeedZ = a.WindSpeedZ;
}

// The air at the point, its density never 0, negative or NaN: a descent speed of sqrt(Kd / 0)
// would carry the balloon nowhere in finite steps. A failing sample keeps the point's last air.
void Sample(TrackPoint &p, double floorDensity) {
    TrackAir a;
    a.Density = p.Density;
    a.Pressure = p.Pressure;
    a.Temperature = p.Temperature;
    a.RelativeHumidity = p.RelativeHumidity;
    a.CloudWater = p.CloudWater;
    a.WindSpeedX = p.WindSpeedX;
    a.WindSpeedY = p.WindSpeedY;
    a.WindSpeedZ = p.WindSpeedZ;
    try {
        SampleAtmosphericModel(p.Latitude, p.Longitude, p.Altitude, a);
    } catch (const std::exception &) {
    }
    TakeAir(p, a);
    if (!(p.Density > 0))
        p.Density = floorDensity;
    if (!std::isfinite(p.WindSpeedX) || !std::isfinite(p.WindSpeedY) ||
        !std::isfinite(p.WindSpeedZ))
        p.WindSpeedX = p.WindSpeedY = p.WindSpeedZ = 0;
}

// The density of the grid's top level at the cell nearest the launch point, the floor of every
// sample.
double TopDensity(double lat, double lon) {
    const int n = GridRecordCount;
    if (n < 1 || Weather.Levels.size() <= size_t(n) ||
        Weather.Tmp.size() < (n + 1) * size_t(kGridCells))
        return kThinnestAir;
    const double deg = 180 / kPiApprox;
    const int row = std::clamp(static_cast<int>(std::lround(90 - lat * deg)), 0, kGridRows - 1);
    int column = static_cast<int>(std::lround(lon * deg)) % kGridColumns;
    if (column < 0)
        column += kGridColumns;
    const double t = Weather.Tmp[GridOffset(n, row, column)];
    const double rho = Weather.Levels[size_t(n)] * 100 / t / Earth.GasConstant;
    return rho > 0 && std::isfinite(rho) ? rho : kThinnestAir;
}

double GroundHeight(double lat, double lon) {
    if (!PlanetCollision)
        return 0;
    return TerrainMode == 2 ? TerrainHeight(lat, lon) : ModelSurfaceHeight(lat, lon);
}

// The launch point from the Setup fields; false when the date and time do not read.
bool SetupLaunchPoint(TrackPoint &p) {
    const auto &f = MissionFields;
    p.Time = FieldsLaunchTime();
    p.Latitude = FiniteOr(Safe(ParseAngle, f.Text("Lat"), false), 0);
    p.Longitude = FiniteOr(Safe(ParseAngle, f.Text("Lon"), false), 0);
    if (!Trim(f.Text("Alt")).empty()) {
        p.Altitude = Parsed(ParseLength, f.Text("Alt"));
    } else if (TerrainMode == 2) {
        p.Altitude = TerrainHeight(p.Latitude, p.Longitude);
    } else {
        p.Altitude = RoundToStep(ModelSurfaceHeight(p.Latitude, p.Longitude), 10);
        if (p.Altitude < 0)
            p.Altitude = 0;
    }
    return std::isfinite(p.Time);
}

// The companion file beside the preset, rewritten only when its text changed.
void WriteCompanion(const std::function<bool(std::string &)> &writer, const std::string &name,
                    const char *extension) {
    std::string text;
    if (!CallFrontend(writer, text))
        return;
    std::error_code error;
    std::string folder = PresetsFolder;
    if (!folder.empty()) {
        const std::string full = std::filesystem::absolute(folder, error).string();
        if (!error)
            folder = full;
    }
    WriteTextIfChanged(folder + name + extension, text);
}

} // namespace

double BalloonBurstAltitude(const std::string &text, double launchAltitude, bool &descent) {
    descent = false;
    double b = Parsed(ParseLength, text);
    if (b > 100000)
        return 100000;
    if (b > 0)
        return b;
    if (Trim(text).empty())
        return 32000;
    descent = true;
    return launchAltitude;
}

double BalloonAscentRate(const std::string &text) {
    double va;
    if (HasMassUnit(text)) {
        const double lift = std::max(FiniteOr(Safe(ParseMass, text, 1, false), 0), 0.001);
        va = std::sqrt(2 * lift * 9.80665 / (1.5 * 1.5 * 1.9242255003237465 / 4));
    } else {
        va = std::abs(Parsed(ParseLength, text));
    }
    if (va <= 0)
        va = 5;
    return std::clamp(va, 0.5, 50.0);
}

double BalloonDescentRate(const std::string &text) {
    double vd = std::abs(Parsed(ParseLength, text));
    if (vd <= 0)
        vd = 5;
    return std::clamp(vd, 0.5, 70.0);
}

double BalloonFloatEnd(const std::string &mission, double launchTime) {
    const double t = Parsed(ParsePeriod, mission);
    if (t <= 0)
        return 0;
    return launchTime + std::min(t, kYearSeconds);
}

void PredictBalloonFlight() {
    if (RunState != 0)
        return;
    // The weather model may have to be read first: the note says at once that work has begun,
    // and its stop button (or Calculate again) ends the prediction.
    if (!StartLongOperation(kBalloonWorkingNote))
        return;
    const bool watched = Note().Active;
    if (SimTime > 0)
        Run(RunReset);
    if (AtmosphereMode == 0) {
        SetAtmosphereModel(3, true, true);
        CallFrontend(EngineFrontend.OptionsUpdateSimulation);
        if (GridRecordCount == 0) {
            ShowStatus(kBalloonNoWeatherNote, 5000);
            return;
        }
    }
    const auto &f = MissionFields;
    if (f.Text("Date") != Weather.Date || f.Text("Time") != Weather.Time)
        LoadAtmosphericModel(true, false);
    if (GridRecordCount == 0) {
        // Nothing to sample: the old track and the fields stay.
        ShowStatus(kBalloonNoWeatherNote, 5000);
        return;
    }

    TrackPoint launch;
    const bool keepSetup = BalloonTrajectory && TrackShown < TrackLast && !(SimTime > 0);
    if (TrackCount > 0 && !LoadedTrack.empty() && !keepSetup) {
        const TrackPoint &old = LoadedTrack.front();
        launch.Latitude = old.Latitude;
        launch.Longitude = old.Longitude;
        launch.Altitude = old.Altitude;
        launch.Time = old.Time;
    } else if (!SetupLaunchPoint(launch)) {
        ShowStatus("Invalid launch date or time", 5000);
        return;
    }

    // The model's loading may have shown notes of its own over the working note.
    if (watched && !Note().Active)
        ShowStatus(kBalloonWorkingNote, 0, -1, 0, true);
    TrackCount = TrackLast = TrackIndex = TrackShown = 0;
    ReplayAltitude = 0;
    LoadedTrack.assign(100, TrackPoint());
    LoadedTrack[0] = launch;

    bool descentOnly = false;
    const double burst = BalloonBurstAltitude(f.Text("Burst"), launch.Altitude, descentOnly);
    int phase = descentOnly ? 1 : 0;
    const double va = BalloonAscentRate(f.Text("Ascent"));
    const double vd = BalloonDescentRate(f.Text("Descent"));
    const double kd = vd * vd * 1.225;
    const double floatEnd = BalloonFloatEnd(f.Text("Mission"), launch.Time);
    // A balloon the winds hold up (or down) would otherwise be followed for ever.
    const double lastTime = (floatEnd != 0 ? floatEnd : launch.Time) + kYearSeconds;
    const double radius = Earth.EquatorialRadius * 2 * kPiApprox / kTwoPiApprox;
    const double floorDensity = TopDensity(launch.Latitude, launch.Longitude);

    TrackPoint &first = LoadedTrack[0];
    Sample(first, floorDensity);
    first.VerticalSpeed = va + first.WindSpeedZ;
    first.HorizontalSpeed = std::hypot(first.WindSpeedX, first.WindSpeedY);

    int32_t highest = 0;
    bool aloft = false;
    for (;;) {
        ++TrackCount;
        if (phase == 2)
            break;
        if (static_cast<size_t>(TrackCount) >= LoadedTrack.size())
            LoadedTrack.resize(LoadedTrack.size() + 100);
        TrackPoint p = LoadedTrack[static_cast<size_t>(TrackCount) - 1];
        for (int k = 0; k < kSubSteps; ++k) {
            double c = std::cos(p.Latitude);
            if (c <= 1e-20)
                c = 1e-20;
            p.Latitude = std::clamp(p.Latitude + kStep * p.WindSpeedY / radius, -kHalfPiApprox,
                                    kHalfPiApprox);
            p.Longitude += kStep * p.WindSpeedX / radius / c;
            // At the pole one step can go round many times: a single turn back would leave the
            // longitude outside the grid for good.
            if (p.Longitude < -kPiApprox || p.Longitude >= kPiApprox)
                p.Longitude = std::remainder(p.Longitude, kTwoPiApprox);
            if (p.Longitude >= kPiApprox)
                p.Longitude -= kTwoPiApprox;
            if (!std::isfinite(p.Longitude))
                p.Longitude = 0;
            const double v = phase == 1 ? -std::sqrt(kd / p.Density) : va;
            p.VerticalSpeed = v + p.WindSpeedZ;
            p.HorizontalSpeed = std::hypot(p.WindSpeedX, p.WindSpeedY);
            p.Time += kStep;
            p.Altitude += (v + p.WindSpeedZ) * kStep;
            Sample(p, floorDensity);
        }
        if (phase == 0 && p.Altitude >= burst) {
            p.Altitude = burst;
            if (floatEnd == 0) {
                TrackLast = TrackCount;
                phase = 1;
            } else {
                p.VerticalSpeed = 0;
                if (p.Time >= floatEnd) {
                    TrackLast = TrackCount;
                    phase = 1;
                }
            }
        }
        // The ground ends the flight in either phase; "!(>)" also lands a position gone NaN.
        const double g = GroundHeight(p.Latitude, p.Longitude);
        if (!(p.Altitude > g)) {
            p.Altitude = g;
            if (phase == 0)
                TrackLast = highest; // it never burst: the highest point it reached
            phase = 2;
        }
        if (phase == 0 && p.Altitude > LoadedTrack[static_cast<size_t>(highest)].Altitude)
            highest = TrackCount;
        LoadedTrack[static_cast<size_t>(TrackCount)] = p;
        if (watched && TrackCount % 60 == 0 && !ContinueLongOperation()) {
            // Stopped: no half track is left to be replayed.
            TrackCount = TrackLast = 0;
            LoadedTrack.clear();
            ShowStatus(kBalloonStoppedNote, 2000);
            return;
        }
        if (phase != 2 && p.Time >= lastTime) {
            if (phase == 0)
                TrackLast = highest;
            aloft = true;
            ++TrackCount;
            break;
        }
    }
    LoadedTrack.resize(static_cast<size_t>(TrackCount));

    Placemarks.assign(3, Placemark());
    PlacemarkCount = 0;
    SetPlacemark(Placemarks[0], LoadedTrack.front(), "Launch", true);
    SetPlacemark(Placemarks[1], LoadedTrack[static_cast<size_t>(TrackLast)], "Burst", true);
    SetPlacemark(Placemarks[2], LoadedTrack.back(), "Impact", true);

    const std::string preset = f.Text("Preset");
    if (!TestSwitch && !preset.empty() && IsSafePresetName(preset)) {
        WriteCompanion(PresetHooks.WriteTrackKml, preset, ".kml");
        WriteCompanion(PresetHooks.WriteTrajectoryCsv, preset, ".csv");
    }

    if (BalloonTrajectory) {
        if (PresetHooks.SetTrackIndex)
            PresetHooks.SetTrackIndex(1);
        else
            TrackIndex = 1;
    }
    const TrackPoint k = LoadedTrack[BalloonTrajectory ? 0 : static_cast<size_t>(TrackLast)];
    SetLaunchTime(k.Time, false, false, false);
    double lat = k.Latitude, lon = k.Longitude, alt = k.Altitude;
    SetSetupPosition(lat, lon, alt, false, true, "0.000000");
    ReplayAltitude = k.Altitude;
    if (watched)
        ShowStatus("");
    ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
    if (aloft)
        ShowStatus(kBalloonAloftNote, 5000);
}

} // namespace tarvo
