// The presets shipped in data/Presets: each file is exactly what SavePreset writes for its
// mission, and each, loaded back with LoadPreset, flies headless to the outcome its name
// promises. With TARVO_WRITE_PRESETS=1 in the environment the files are written anew instead.
#include "../engine/engine_test_support.h"

#include "engine/events.h"
#include "engine/launch_fields.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "state/paths.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// A sounding rocket: the LEO launcher's first stage alone, fired straight up.
LaunchFields SoundingRocket() {
    LaunchFields f;
    LoadDemoMission(f, "LEO");
    f.SetText("Preset", "SOF Sounding rocket");
    f.SetText("StartAngle", "90º");
    f.SetText("EndAngle", "90º");
    f.SetStageChecked(2, false);
    f.StagesShown = 1;
    f.Overview = "A single-stage sounding rocket fired straight up from Tenerife: it climbs to "
                 "about 1,100 km and falls back into the sea.";
    return f;
}

// The Moon launcher with a lighter payload and no lander: fast enough to leave the Earth.
LaunchFields EarthEscape() {
    LaunchFields f;
    LoadDemoMission(f, "Moon");
    f.SetText("Preset", "DS Earth escape");
    f.SetStageChecked(HoverRow, false);
    f.SetRowText("Mass", PayloadRow, "100g");
    f.Overview = "The Moon launcher without its lander and with a 100 g payload: faster than the "
                 "escape speed, it leaves the Earth for an orbit about the Sun.";
    return f;
}

LaunchFields BuiltIn(const char *kind) {
    LaunchFields f;
    LoadDemoMission(f, kind);
    return f;
}

// The built-in Moon vehicle on the path the Trajectory editor's Moon design finds for it at its
// own time step: launch time, pitch programme, total mass, stage delay and parking time.
LaunchFields MoonLanding() {
    LaunchFields f = BuiltIn("Moon");
    f.SetText("Time", "12:05:18");
    f.SetText("StartAngle", "19.365º");
    f.SetText("EndAngle", "0º");
    f.SetText("StartAlt", "25km");
    f.SetText("EndAlt", "150km");
    f.SetText("Brake", "");
    f.SetText("EarthPark", "86.933m");
    f.SetRowText("Mass", 0, "1.477Mg");
    f.SetRowText("Delay", 2, "35.45s");
    f.Overview = "This mission puts a ball-like pico-rover on the Moon: 87 minutes in a parking "
                 "orbit of 150 km, a transfer of two and a half days and a direct landing. The "
                 "landing point is not controlled.";
    return f;
}

enum class Outcome { Orbit, Geostationary, MoonLanding, Apogee, Escape };

struct Shipped {
    const char *name;
    LaunchFields (*mission)();
    Outcome outcome;
};

const Shipped kShipped[] = {
    {"LEO", [] { return BuiltIn("LEO"); }, Outcome::Orbit},
    {"LEO to geostationary orbit",
     [] {
         // The built-in GEO mission under a name of the Low Earth orbit group, its viewer mode.
         LaunchFields f = BuiltIn("GEO");
         f.SetText("Preset", "LEO to geostationary orbit");
         return f;
     },
     Outcome::Geostationary},
    {"Moon", MoonLanding, Outcome::MoonLanding},
    {"SOF Sounding rocket", SoundingRocket, Outcome::Apogee},
    {"DS Earth escape", EarthEscape, Outcome::Escape},
};

fs::path ShippedFolder() {
    return fs::path(TARVO_SOURCE_DIR) / "data" / "Presets";
}

std::string Bytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShippedPresets : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        folder_ = fs::temp_directory_path() / ("tarvo_presets_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        savedFolder_ = PresetsFolder;
        PresetsFolder = folder_.string() + "/";
    }
    void TearDown() override {
        PresetsFolder = savedFolder_;
        fs::remove_all(folder_);
        EngineWorld::TearDown();
    }
    fs::path folder_;
    std::string savedFolder_;
};

TEST_F(ShippedPresets, EveryGroupOfThePresetMenuHoldsOne) {
    // The menu groups the files by their name's first word.
    for (const std::string group : {"SOF", "LEO", "Moon", "DS"}) {
        bool found = false;
        for (const Shipped &p : kShipped)
            found = found || std::string(p.name).substr(0, std::string(p.name).find(' ')) == group;
        EXPECT_TRUE(found) << group;
    }
}

TEST_F(ShippedPresets, EachFileIsWhatSavePresetWritesForItsMission) {
    const bool write = std::getenv("TARVO_WRITE_PRESETS") != nullptr;
    for (const Shipped &p : kShipped) {
        MissionFields = p.mission();
        SavePreset(p.name);
        const std::string made = Bytes(folder_ / (std::string(p.name) + ".ini"));
        ASSERT_NE(made.find("[Preset]"), std::string::npos) << p.name;
        const fs::path shipped = ShippedFolder() / (std::string(p.name) + ".ini");
        if (write)
            fs::copy_file(folder_ / (std::string(p.name) + ".ini"), shipped,
                          fs::copy_options::overwrite_existing);
        EXPECT_EQ(Bytes(shipped), made) << p.name;
    }
}

TEST_F(ShippedPresets, EachLoadsFromItsFileAndFliesToItsOutcome) {
    for (const Shipped &p : kShipped) {
        SCOPED_TRACE(p.name);
        fs::copy_file(ShippedFolder() / (std::string(p.name) + ".ini"),
                      folder_ / (std::string(p.name) + ".ini"),
                      fs::copy_options::overwrite_existing);
        MissionFields = LaunchFields{};
        std::string name = p.name;
        LoadPreset(name, false, false, false);
        ASSERT_EQ(MissionFields.Text("Preset"), p.name);
        EmptyStages = 255;
        log_.clear();
        FullReset();
        double highest = 0;
        switch (p.outcome) {
        case Outcome::Orbit: {
            ASSERT_TRUE(StepUntil([] { return CurrentStage == 0; }, 3000)) << log_;
            ASSERT_EQ(CurrentStage, 0) << log_;
            EXPECT_GT(test::EarthOrbit().periapsis - Earth.EquatorialRadius, 150e3) << log_;
            break;
        }
        case Outcome::Geostationary: {
            // The third stage fires at the top of the transfer orbit, hours later, and lifts
            // the orbit's lowest point to the geostationary altitude.
            ASSERT_TRUE(StepUntil([] { return CurrentStage == 0; }, 30000)) << log_;
            ASSERT_EQ(CurrentStage, 0) << log_;
            EXPECT_NEAR(test::EarthOrbit().periapsis - Earth.EquatorialRadius, 35786e3, 2000e3)
                << log_;
            break;
        }
        case Outcome::MoonLanding: {
            // Flown as the program flies it, with the adaptive step: down on the Moon within
            // three days.
            AdaptiveStep = 255;
            StepUntil([] { return FlightPhase < 0; }, 3 * 86400); // false: the flight ended
            EXPECT_LT(FlightPhase, 0) << log_;
            EXPECT_EQ(ReferenceBody, CodeMoon) << log_;
            EXPECT_LT(Moon.Altitude, 1000) << log_;
            break;
        }
        case Outcome::Escape: {
            // Until every engine has burnt out, then the orbit about the Earth.
            ASSERT_TRUE(StepUntil(
                [&] { return log_.find("Stage 2 engines off") != std::string::npos; }, 3000));
            ASSERT_NE(log_.find("Stage 2 engines off"), std::string::npos) << log_;
            ASSERT_TRUE(StepUntil([] { return false; }, SimTime + 600));
            const test::EarthOrbitNow o = test::EarthOrbit();
            EXPECT_LT(o.a, 0) << "a " << o.a << "\n" << log_;
            EXPECT_GT(o.periapsis, 0) << log_;
            break;
        }
        case Outcome::Apogee: {
            ASSERT_TRUE(StepUntil(
                [&] {
                    highest = std::max(highest, Earth.Altitude);
                    return highest > 1000 && Earth.Altitude < 1000;
                },
                3000));
            // Far above the 100 km line, and back down: a sub-orbital flight.
            EXPECT_GT(highest, 100e3) << log_;
            EXPECT_LT(Earth.Altitude, 1000) << log_;
            break;
        }
        }
        RunState = 0;
    }
}

} // namespace
} // namespace tarvo
