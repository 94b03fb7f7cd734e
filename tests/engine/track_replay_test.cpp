// The replay of a loaded track: the vehicle on the track at each point's time, pausing and
// continuing, the hand-over to a live run at the track's end, the reset that primes a replay,
// the snapshot steps, the points of repeated altitude per frame and the airspace events along
// the way.
#include "engine_test_support.h"

#include "engine/catalogue_refs.h"
#include "engine/track_replay.h"
#include "state/tracks.h"
#include "world/geodesy.h"

#include <cmath>

namespace tarvo {
namespace {

using test::EngineWorld;

constexpr double kDeg = 0.0174532925199433;

class TrackReplayTest : public EngineWorld {
protected:
    struct Place {
        double latitude, longitude, altitude;
    };
    std::vector<Place> sitePlaced;
    std::vector<int32_t> playIcons;

    void SetUp() override {
        EngineWorld::SetUp();
        // As start-up binds them.
        EngineFrontend.TrackCount = [] { return TrackCount; };
        EngineFrontend.TrackIndex = ReplayIndex;
        EngineFrontend.CurrentTrackPoint = CurrentTrackPoint;
        SetupHooks.TrackPlace = ReplayPlace;
        EngineFrontend.SetSetupPosition = [this](double lat, double lon, double alt) {
            sitePlaced.push_back({lat, lon, alt});
        };
        EngineFrontend.ToolBarSetIcon = [this](const std::string &button, int32_t state) {
            if (button == "Play")
                playIcons.push_back(state);
        };
        BalloonTrajectory = 255;
        TimeScale = 50; // the level rises 500 m per frame
        // Eight points rising 1000 m a minute from 1000 m, north-east over the Alps.
        LoadedTrack.clear();
        for (int i = 0; i < 8; ++i) {
            TrackPoint p;
            p.Latitude = (45 + 0.1 * i) * kDeg;
            p.Longitude = (7 + 0.1 * i) * kDeg;
            p.Altitude = 1000 + 1000 * i;
            p.Time = 762912000 + 60 * i;
            p.HorizontalSpeed = 5 + i;
            p.VerticalSpeed = 1000.0 / 60;
            LoadedTrack.push_back(p);
        }
        TrackCount = 8;
        TrackLast = 7;
        TrackIndex = 0;
        ReplayAltitude = 0;
        TrackShown = 0;
    }
    void TearDown() override {
        LoadedTrack.clear();
        TrackCount = TrackLast = TrackIndex = TrackShown = 0;
        ReplayAltitude = 0;
        Airspaces.clear();
        AirspaceCount = 0;
        AirspaceDetection = 0;
        EngineWorld::TearDown();
    }

    // Where the vehicle stands now.
    static Place Vehicle() {
        Place p{};
        CartesianToGeodetic(Earth, p.latitude, p.longitude, p.altitude, 0, 0, 0, true);
        return p;
    }
};

TEST_F(TrackReplayTest, TheVehicleFollowsTheTrackAndRunsOnLiveFromItsTop) {
    struct Frame {
        int32_t index;
        double level;
        Place vehicle;
        double launchTime;
    };
    std::vector<Frame> frames;
    onFrame_ = [&] {
        if (TrackIndex == 0 && SimTime > 0) { // the live run has begun
            tarvo::Run(RunPlayPause);
            return;
        }
        if (TrackIndex > 0)
            frames.push_back({TrackIndex, ReplayAltitude, Vehicle(), LaunchTime});
    };
    tarvo::Run(RunPlayPause); // from time 0: the replay from the first point

    // The first frame delivers input before the first level; then 500 m per frame.
    ASSERT_GE(frames.size(), 14u);
    int onPoints = 0;
    for (size_t f = 1; f < frames.size(); ++f) {
        const Frame &fr = frames[f];
        EXPECT_EQ(fr.level, 1000 + 500.0 * f);
        const TrackPoint &b = LoadedTrack[size_t(fr.index)];
        EXPECT_GE(b.Altitude, fr.level - 500);
        if (fr.level != b.Altitude)
            continue;
        ++onPoints;
        SCOPED_TRACE(fr.index);
        // On the point at its time (the vehicle's position within a metre).
        EXPECT_NEAR(fr.vehicle.latitude, b.Latitude, 1 / 6.4e6);
        EXPECT_NEAR(fr.vehicle.longitude, b.Longitude, 1 / 6.4e6);
        EXPECT_NEAR(fr.vehicle.altitude, b.Altitude, 1);
        EXPECT_EQ(fr.launchTime, b.Time);
    }
    EXPECT_EQ(onPoints, 7);
    // Past the top the site went to the highest point and the simulation ran live.
    ASSERT_FALSE(sitePlaced.empty());
    EXPECT_EQ(sitePlaced.back().latitude, LoadedTrack[7].Latitude);
    EXPECT_EQ(sitePlaced.back().altitude, 8000);
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_EQ(TrackShown, 7);
    EXPECT_GT(SimTime, 0);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(playIcons.front(), 2);
    EXPECT_EQ(playIcons.back(), 1);
}

TEST_F(TrackReplayTest, PauseContinueAndSkipToTheEnd) {
    int frame = 0;
    onFrame_ = [&] {
        if (++frame == 4)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(TrackIndex, 2); // paused at 2500 m
    EXPECT_EQ(ReplayAltitude, 2500);
    EXPECT_EQ(ReplayIndex(), 2);
    EXPECT_EQ(playIcons.back(), 1);

    // Play continues where it stood.
    frame = 0;
    tarvo::Run(RunPlayPause);
    EXPECT_EQ(ReplayAltitude, 4000);
    EXPECT_EQ(TrackIndex, 3);
    EXPECT_EQ(SimTime, 0);

    // A single step while paused skips to the end: the run stays stopped, the replay is done.
    sitePlaced.clear();
    tarvo::Run(RunSingleStep);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(TrackIndex, TrackLast + 1);
    EXPECT_EQ(ReplayIndex(), 0);
    EXPECT_EQ(TrackShown, 7);
    ASSERT_EQ(sitePlaced.size(), 1u);
    EXPECT_EQ(sitePlaced[0].longitude, LoadedTrack[7].Longitude);
    EXPECT_EQ(LaunchTime, LoadedTrack[7].Time);
}

TEST_F(TrackReplayTest, ASingleStepDuringTheReplayHandsOverToALiveRun) {
    int frame = 0;
    onFrame_ = [&] {
        ++frame;
        if (frame == 3)
            tarvo::Run(RunSingleStep);
        else if (frame > 3 && SimTime > 0)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunResetAndRun);
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_GT(SimTime, 0);
    EXPECT_EQ(sitePlaced.back().altitude, 8000);
}

TEST_F(TrackReplayTest, ResetPrimesTheReplayOrPutsTheSiteOnTheTop) {
    SnapshotCount = 3;
    tarvo::Run(RunReset);
    EXPECT_EQ(TrackIndex, 1);
    EXPECT_EQ(ReplayAltitude, 1000);
    EXPECT_EQ(TrackShown, 0);
    EXPECT_EQ(SnapshotCount, 0);
    ASSERT_EQ(sitePlaced.size(), 1u);
    EXPECT_EQ(sitePlaced[0].altitude, 1000);
    EXPECT_EQ(LaunchTime, LoadedTrack[0].Time); // stopped: the first point's time

    BalloonTrajectory = 0;
    tarvo::Run(RunReset);
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_EQ(TrackShown, 7);
    EXPECT_EQ(sitePlaced.back().altitude, 8000);

    // A track of one point is no replay.
    BalloonTrajectory = 255;
    TrackCount = 1;
    LoadedTrack.resize(1);
    TrackLast = 0;
    sitePlaced.clear();
    tarvo::Run(RunReset);
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_TRUE(sitePlaced.empty());
}

TEST_F(TrackReplayTest, SnapshotStepsRestartOrEndTheReplay) {
    tarvo::Run(RunReset); // primed at point 1
    TrackIndex = 4;
    GotoSnapshot(-1, true, false);
    EXPECT_EQ(TrackIndex, 1);
    EXPECT_EQ(ReplayAltitude, 1000);
    GotoSnapshot(1, true, false);
    EXPECT_EQ(TrackIndex, TrackLast + 1);
    // Absolute requests do nothing during a replay.
    tarvo::Run(RunReset);
    GotoSnapshot(0, false, false);
    EXPECT_EQ(TrackIndex, 1);
}

TEST_F(TrackReplayTest, AtMostOnePointOfRepeatedAltitudePerFrameAtTimeScale10) {
    for (int i = 1; i < 6; ++i)
        LoadedTrack[size_t(i)].Altitude = 1000;
    TimeScale = 10;
    std::vector<int32_t> indexes;
    onFrame_ = [&] {
        indexes.push_back(TrackIndex);
        if (indexes.size() == 6)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    EXPECT_EQ(indexes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ReplayAltitude, 1500);
}

TEST_F(TrackReplayTest, AreaEventsFireWhereTheTrackCrossesABorder) {
    // A zone between 45.27º and 45.57º N: the track enters it and leaves it again.
    ZoneRecord zone;
    zone.Name = "Zone";
    zone.Floor = 0;
    zone.Ceiling = 30000;
    zone.CentreLatitude = float(45.42 * kDeg);
    zone.CentreLongitude = float(7.4 * kDeg);
    zone.HalfHeight = float(0.15 * kDeg);
    zone.HalfWidth = float(1 * kDeg);
    for (auto [lat, lon] : {std::pair{45.27, 6.4}, {45.57, 6.4}, {45.57, 8.4}, {45.27, 8.4},
                            {45.27, 6.4}})
        zone.Points.push_back({float(lat * kDeg), float(lon * kDeg)});
    zone.PointCount = 5;
    Airspaces = {zone};
    AirspaceCount = 1;
    AirspaceDetection = 255;
    onFrame_ = [&] {
        if (TrackIndex == 0 && SimTime > 0)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    const std::vector<std::string> lines = EventLines();
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Enter Zone"), 1) << log_;
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Exit Zone"), 1) << log_;
    // The replay's log lines carry the point's time of day and its seconds from the track's
    // start: the zone is entered on the way to the point at 45.3º (12:03 UTC), left on the way
    // to the one at 45.6º.
    EXPECT_NE(log_.find("12:03:00 000180s  Enter Zone"), std::string::npos) << log_;
    EXPECT_NE(log_.find("12:06:00 000360s  Exit Zone"), std::string::npos) << log_;
}

} // namespace
} // namespace tarvo
