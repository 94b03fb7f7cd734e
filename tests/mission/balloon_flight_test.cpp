// The balloon flight prediction on a weather grid of its own: a standard atmosphere in 1 km
// levels with a uniform wind towards the east, checked against an independent integration of
// the standard balloon model (a constant ascent to burst, a descent of vd sqrt(1.225 / rho)).
#include "../engine/engine_test_support.h"
#include "../ui/fake_note_host.h"

#include "common/files.h"
#include "common/quantity_parse.h"
#include "engine/launch_time.h"
#include "mission/balloon_flight.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/tracks.h"
#include "world/weather_grid.h"

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

constexpr double kG = 9.80665;

// The standard atmosphere to 32 km: temperature (K) and pressure (Pa).
void Standard(double h, double &t, double &p) {
    const double r = 287.053;
    if (h <= 11000) {
        t = 288.15 - 0.0065 * h;
        p = 101325 * std::pow(t / 288.15, kG / (r * 0.0065));
    } else if (h <= 20000) {
        t = 216.65;
        p = 22632.06 * std::exp(-kG * (h - 11000) / (r * t));
    } else {
        t = 216.65 + 0.001 * (h - 20000);
        p = 5474.889 * std::pow(t / 216.65, -kG / (r * 0.001));
    }
}

double StandardDensity(double h) {
    double t, p;
    Standard(h, t, p);
    return p / t / Earth.GasConstant;
}

void Fill(std::vector<float> &field, int level, double value) {
    std::fill_n(field.begin() + GridOffset(level, 0, 0), kGridCells, static_cast<float>(value));
}

class BalloonFlight : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        BindStatusNote(&note_, nullptr, &host_);
        savedTest_ = TestSwitch;
        TestSwitch = true;
        AtmosphereMode = 3;
        PlanetCollision = 255;
        BalloonTrajectory = 0;
        TrackCount = TrackLast = TrackIndex = TrackShown = 0;
        LoadedTrack.clear();
        MakeGrid(0, 10, 0);
        MissionFields.SetText("Burst", "25km");
        MissionFields.SetText("Ascent", "5m/s");
        MissionFields.SetText("Descent", "5m/s");
        MissionFields.SetText("Mission", "");
        launchTime_ = FieldsLaunchTime();
    }
    void TearDown() override {
        ClearAtmosphericModel();
        PresetHooks.WriteTrackKml = nullptr;
        PresetHooks.WriteTrajectoryCsv = nullptr;
        TestSwitch = savedTest_;
        TrackCount = TrackLast = TrackIndex = TrackShown = 0;
        LoadedTrack.clear();
        Placemarks.clear();
        PlacemarkCount = 0;
        BindStatusNote(nullptr, nullptr, nullptr);
        EngineWorld::TearDown();
    }
    // Levels every km from 1 to 30 km on the standard atmosphere, the surface at the given
    // height, a uniform wind east and a vertical wind w (m/s, up) at every level.
    void MakeGrid(double surface, double east, double w) {
        grid_ = {surface, east, w};
        std::vector<float> levels;
        for (int km = 1; km <= 30; ++km) {
            double t, p;
            Standard(km * 1000.0, t, p);
            levels.push_back(static_cast<float>(p / 100));
        }
        SizeWeatherGrid(levels);
        for (int l = 0; l <= 30; ++l) {
            double t, p;
            Standard(l * 1000.0, t, p);
            Fill(Weather.Hgt, l, l == 0 ? surface : l * 1000.0);
            Fill(Weather.Tmp, l, t);
            Fill(Weather.Ugrd, l, east);
            Fill(Weather.Vgrd, l, 0);
            // Vvel in Pa/s, negative upward: times the level's slope (m per Pa) it is w.
            Fill(Weather.Vvel, l, l == 0 ? 0 : w / Weather.LevelSlopes[size_t(l)]);
        }
        BuildLevelIndex();
        Weather.Date = MissionFields.Text("Date");
        Weather.Time = MissionFields.Text("Time");
    }
    // A prediction with the grid loaded for the Setup date and time, as the program's own model
    // would be: the reset after a prediction reloads it for the moved date and time, which
    // here finds no file and clears it.
    void Predict() {
        MakeGrid(grid_[0], grid_[1], grid_[2]);
        PredictBalloonFlight();
    }
    const TrackPoint &Point(int32_t i) const { return LoadedTrack[size_t(i)]; }
    // East drift (m) of a point from the launch point.
    double Drift(const TrackPoint &p) const {
        return (p.Longitude - Point(0).Longitude) * Earth.EquatorialRadius *
               std::cos(Point(0).Latitude);
    }

    test::FakeNote note_;
    test::FakeNoteHost host_;
    bool savedTest_ = false;
    double launchTime_ = 0;
    std::array<double, 3> grid_{};
};

TEST_F(BalloonFlight, FieldsReadAsRatesAltitudesAndFloatEnds) {
    const struct {
        const char *text;
        double ascent;
    } ascents[] = {{"", 5}, {"100kn", 50}, {"0.1", 0.5}, {"2kg", 6.02}, {"1g", 0.5}, {"-3", 3}};
    for (const auto &c : ascents)
        EXPECT_NEAR(BalloonAscentRate(c.text), c.ascent, 0.005) << c.text;
    const struct {
        const char *text;
        double descent;
    } descents[] = {{"-10", 10}, {"80", 70}, {"", 5}, {"0.2m/s", 0.5}};
    for (const auto &c : descents)
        EXPECT_DOUBLE_EQ(BalloonDescentRate(c.text), c.descent) << c.text;
    const struct {
        const char *text;
        double burst;
        bool descent;
    } bursts[] = {{"", 32000, false}, {"150km", 100000, false}, {"20km", 20000, false},
                  {"0", 700, true},   {"abc", 700, true},       {"-5km", 700, true}};
    for (const auto &c : bursts) {
        bool descent = !c.descent;
        EXPECT_DOUBLE_EQ(BalloonBurstAltitude(c.text, 700, descent), c.burst) << c.text;
        EXPECT_EQ(descent, c.descent) << c.text;
    }
    EXPECT_EQ(BalloonFloatEnd("", 1000), 0);
    EXPECT_EQ(BalloonFloatEnd("0", 1000), 0);
    EXPECT_EQ(BalloonFloatEnd("2h", 1000), 8200);
    EXPECT_EQ(BalloonFloatEnd("2y", 1000), 1000 + 31536000.0);
}

TEST_F(BalloonFlight, AgreesWithTheStandardBalloonModel) {
    PredictBalloonFlight();
    ASSERT_GT(TrackCount, 100);
    ASSERT_EQ(LoadedTrack.size(), size_t(TrackCount));

    // The model: 5 m/s up from the ground to 25 km, then down at 5 sqrt(1.225 / rho), drifting
    // 10 m/s east throughout; 1-second steps.
    const double burstTime = 25000 / 5.0;
    double h = 25000, t = burstTime;
    while (h > 0) {
        h -= 5 * std::sqrt(1.225 / StandardDensity(h));
        t += 1;
    }
    const TrackPoint &burst = Point(TrackLast), &impact = LoadedTrack.back();
    EXPECT_DOUBLE_EQ(burst.Altitude, 25000);
    EXPECT_NEAR(burst.Time - launchTime_, burstTime, 60);
    EXPECT_NEAR(Drift(burst), 10 * (burst.Time - launchTime_), 300);
    EXPECT_NEAR(impact.Time - launchTime_, t, 60 + 30);
    EXPECT_NEAR(Drift(impact), 10 * t, 600 + 300);
    EXPECT_NEAR(impact.Latitude, Point(0).Latitude, 1e-9);
    EXPECT_EQ(impact.Altitude, 0);
    // The stored speeds and air of a point on the way down.
    const TrackPoint &mid = Point((TrackLast + TrackCount) / 2);
    EXPECT_NEAR(mid.HorizontalSpeed, 10, 1e-3);
    EXPECT_NEAR(-mid.VerticalSpeed, 5 * std::sqrt(1.225 / StandardDensity(mid.Altitude)),
                0.05 * -mid.VerticalSpeed);

    ASSERT_EQ(PlacemarkCount, 3);
    ASSERT_EQ(Placemarks.size(), 3u);
    EXPECT_EQ(Placemarks[0].Name, "Launch");
    EXPECT_EQ(Placemarks[1].Name, "Burst");
    EXPECT_EQ(Placemarks[2].Name, "Impact");
    EXPECT_EQ(Placemarks[1].Time, burst.Time);
    EXPECT_EQ(Placemarks[2].Longitude, impact.Longitude);

    // "Balloon trajectory" off: the Setup window holds the burst point.
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_DOUBLE_EQ(ReplayAltitude, 25000);
    EXPECT_NEAR(FieldsLaunchTime(), burst.Time, 1);
    EXPECT_NEAR(ParseAngle(MissionFields.Text("Lon"), false), burst.Longitude, 1e-6);
}

TEST_F(BalloonFlight, ReplayOnStartsAtTheLaunchPointAndOffRepeatsTheFirstLaunch) {
    BalloonTrajectory = 255;
    Predict();
    EXPECT_EQ(TrackIndex, 1);
    EXPECT_EQ(MissionFields.Text("Time"), "12:09:00");
    EXPECT_DOUBLE_EQ(ReplayAltitude, 0);

    BalloonTrajectory = 0;
    Predict();
    const TrackPoint first = Point(0);
    ASSERT_NE(MissionFields.Text("Time"), "12:09:00"); // the Setup holds the burst point now
    Predict();
    EXPECT_EQ(Point(0).Time, first.Time);
    EXPECT_EQ(Point(0).Longitude, first.Longitude);
    EXPECT_EQ(Point(0).Altitude, first.Altitude);
}

TEST_F(BalloonFlight, GroundOfTheModelOrSeaLevelWithoutCollision) {
    MakeGrid(500, 10, 0);
    Predict();
    EXPECT_DOUBLE_EQ(Point(0).Altitude, 500); // empty Alt: the model's surface
    EXPECT_DOUBLE_EQ(LoadedTrack.back().Altitude, 500);
    PlanetCollision = 0;
    Predict();
    EXPECT_DOUBLE_EQ(LoadedTrack.back().Altitude, 0);
    EXPECT_GT(LoadedTrack.back().Time, Point(0).Time);
}

TEST_F(BalloonFlight, DescentFromTheLaunchPointForBurstZero) {
    MissionFields.SetText("Burst", "0");
    MissionFields.SetText("Alt", "3000m");
    Predict();
    EXPECT_EQ(TrackLast, 0);
    EXPECT_EQ(Placemarks[1].Altitude, 3000);
    EXPECT_LT(Point(1).Altitude, 3000);
    EXPECT_EQ(LoadedTrack.back().Altitude, 0);
}

TEST_F(BalloonFlight, DowndraftLandsTheRisingBalloon) {
    MakeGrid(0, 10, -8); // sinks 3 m/s faster than it climbs
    MissionFields.SetText("Alt", "2000m");
    Predict();
    ASSERT_GT(TrackCount, 2);
    EXPECT_LT(TrackCount, 30);
    EXPECT_EQ(LoadedTrack.back().Altitude, 0);
    EXPECT_EQ(TrackLast, 0);
}

TEST_F(BalloonFlight, BalloonHeldAloftStopsAfterAYearWithTheNote) {
    MakeGrid(0, 0, -5); // the downwind cancels the ascent
    MissionFields.SetText("Alt", "1000m");
    Predict();
    EXPECT_NEAR(LoadedTrack.back().Time - launchTime_, 31536000, 60);
    EXPECT_NEAR(LoadedTrack.back().Altitude, 1000, 50);
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.back(), kBalloonAloftNote);
}

TEST_F(BalloonFlight, DriftOverThePoleKeepsLatitudeAndLongitudeInRange) {
    MakeGrid(0, 10, 0);
    Fill(Weather.Vgrd, 0, 30);
    for (int l = 1; l <= 30; ++l)
        Fill(Weather.Vgrd, l, 30); // northward, into the pole
    MissionFields.SetText("Lat", "89.5N");
    MissionFields.SetText("Mission", "1d");
    PredictBalloonFlight();
    ASSERT_GT(TrackCount, 1000);
    bool pole = false;
    for (const TrackPoint &p : LoadedTrack) {
        ASSERT_LE(std::abs(p.Latitude), 1.5707963267949);
        ASSERT_TRUE(p.Longitude >= -3.14159265358979 && p.Longitude < 3.14159265358979)
            << p.Longitude;
        pole = pole || p.Latitude == 1.5707963267949;
    }
    EXPECT_TRUE(pole);
    EXPECT_EQ(LoadedTrack.back().Altitude, 0);
}

TEST_F(BalloonFlight, AirWithoutDensityAboveTheGridGivesAFiniteDescent) {
    // The table above the grid's top holds no air at all.
    for (size_t km = 31; km < Earth.AtmosphereTable.size(); ++km) {
        Earth.AtmosphereTable[km].Pressure = 0;
        Earth.AtmosphereTable[km].PressureStep = 0;
        Earth.AtmosphereTable[km].Density = 0;
        Earth.AtmosphereTable[km].DensityStep = 0;
    }
    Earth.AtmosphereTable[30].PressureStep = -Earth.AtmosphereTable[30].Pressure;
    MissionFields.SetText("Burst", "40km");
    Predict();
    ASSERT_LT(TrackCount, 1000);
    EXPECT_DOUBLE_EQ(Point(TrackLast).Altitude, 40000);
    EXPECT_EQ(LoadedTrack.back().Altitude, 0);
    for (const TrackPoint &p : LoadedTrack) {
        ASSERT_TRUE(std::isfinite(p.Altitude) && std::isfinite(p.Longitude));
        ASSERT_GT(p.Density, 0);
    }
}

TEST_F(BalloonFlight, CompanionFilesOnlyOutsideTestModeAndWhenChanged) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tarvo_balloon_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string savedFolder = PresetsFolder;
    PresetsFolder = folder.string() + "/";
    std::string kml = "<kml/>";
    PresetHooks.WriteTrackKml = [&](std::string &t) {
        t = kml;
        return true;
    };
    PresetHooks.WriteTrajectoryCsv = [](std::string &t) {
        t = "t,lat\n";
        return true;
    };
    MissionFields.SetText("Preset", "Flight");
    const auto kmlPath = folder / "Flight.kml", csvPath = folder / "Flight.csv";

    Predict(); // test mode
    EXPECT_FALSE(std::filesystem::exists(kmlPath));
    EXPECT_FALSE(std::filesystem::exists(csvPath));

    TestSwitch = false;
    Predict();
    EXPECT_EQ(ReadAllText(kmlPath.string()), "<kml/>");
    EXPECT_EQ(ReadAllText(csvPath.string()), "t,lat\n");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(kmlPath, old);
    std::filesystem::last_write_time(csvPath, old);
    Predict();
    EXPECT_EQ(std::filesystem::last_write_time(csvPath), old);
    EXPECT_EQ(std::filesystem::last_write_time(kmlPath), old);
    kml = "<kml>2</kml>";
    Predict();
    EXPECT_EQ(ReadAllText(kmlPath.string()), "<kml>2</kml>");
    EXPECT_EQ(std::filesystem::last_write_time(csvPath), old);

    // A name that is no file of the folder writes nothing anywhere.
    MissionFields.SetText("Preset", "../Outside");
    Predict();
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Outside.kml"));
    PresetHooks.WriteTrackKml = nullptr;
    PresetsFolder = savedFolder;
    std::filesystem::remove_all(folder);
}

TEST_F(BalloonFlight, NothingWithoutAModelOrWhileRunning) {
    Predict();
    const int32_t count = TrackCount;
    const double last = LoadedTrack.back().Time;
    MissionFields.SetText("Burst", "10km");
    RunState = -1;
    Predict();
    RunState = 0;
    EXPECT_EQ(TrackCount, count);
    ClearAtmosphericModel();
    AtmosphereMode = 1;
    Weather.Date = MissionFields.Text("Date");
    Weather.Time = MissionFields.Text("Time");
    const LaunchFields fields = MissionFields;
    note_.texts.clear();
    PredictBalloonFlight(); // a loaded model is needed to sample
    EXPECT_EQ(TrackCount, count);
    EXPECT_EQ(LoadedTrack.back().Time, last);
    // It says so at once and leaves the fields as they were.
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.back(), kBalloonNoWeatherNote);
    for (const char *name : SetupFieldNames)
        EXPECT_EQ(MissionFields.Text(name), fields.Text(name)) << name;
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The user's stop button, pressed at the n-th delivery of input.
struct StoppingHost : test::FakeNoteHost {
    test::FakeNote *note = nullptr;
    int deliveries = 0, stopAt = 0;
    void DeliverInput() override {
        if (++deliveries == stopAt)
            note->Active = false;
    }
};

TEST_F(BalloonFlight, SaysAtOnceThatItWorksAndItsStopButtonEndsIt) {
    MakeGrid(0, 0, -5); // held aloft: a year of points, long enough to be stopped
    MissionFields.SetText("Alt", "1000m");
    StoppingHost host;
    host.note = &note_;
    host.stopAt = 3;
    BindStatusNote(&note_, nullptr, &host);
    Predict();
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.front(), kBalloonWorkingNote);
    EXPECT_EQ(note_.texts.back(), kBalloonStoppedNote);
    EXPECT_EQ(TrackCount, 0);
    EXPECT_TRUE(LoadedTrack.empty());

    // Left to run, the working note goes at the end and the track is whole.
    host.stopAt = 0;
    note_.texts.clear();
    MakeGrid(0, 10, 0);
    Predict();
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.front(), kBalloonWorkingNote);
    EXPECT_FALSE(note_.visible);
    EXPECT_GT(TrackCount, 2);

    // Another long task holding the note: nothing starts.
    note_.Active = true;
    TrackCount = 0;
    Predict();
    EXPECT_EQ(TrackCount, 0);
    note_.Active = false;
}

} // namespace
} // namespace tarvo
