// Values a user sees in the first minute of a flight, checked against values worked out here:
// the radial speed at a reset and one step later, a stage without thrust, the border events
// where the boundary data cuts a country, and the pitch controller at a long step.
#include "engine_test_support.h"

#include "engine/catalogue_refs.h"
#include "engine/event_catalogue.h"
#include "engine/flight_programme.h"

#include <cmath>

namespace tarvo {
namespace {

using test::EngineWorld;

double CentreDistance(const BodyRecord &b) {
    return std::sqrt(b.X * b.X + b.Y * b.Y + b.Z * b.Z);
}

using RadialSpeedTest = EngineWorld;

TEST_F(RadialSpeedTest, IsZeroAtAResetAndTheDistanceChangeOverTheFirstStep) {
    struct Case {
        std::string lat, lon, alt, speed; // empty: the default mission's
    };
    // The default site, a moved site, and a start in the air climbing at 50 m/s.
    const Case cases[] = {{"", "", "", ""}, {"30S", "120E", "", ""}, {"", "", "100km", "50v"}};
    for (const Case &c : cases) {
        MissionFields = DefaultMissionFields();
        if (!c.lat.empty())
            MissionFields.SetText("Lat", c.lat);
        if (!c.lon.empty())
            MissionFields.SetText("Lon", c.lon);
        if (!c.alt.empty())
            MissionFields.SetText("Alt", c.alt);
        if (!c.speed.empty())
            MissionFields.SetText("Speed", c.speed);
        FullReset();
        const double earth = CentreDistance(Earth), moon = CentreDistance(Moon);
        EXPECT_EQ(Earth.RadialSpeed, 0) << c.lon;
        EXPECT_EQ(Moon.RadialSpeed, 0) << c.lon;
        EXPECT_EQ(Sun.RadialSpeed, 0) << c.lon;
        ASSERT_TRUE(StepUntil([] { return SimTime > 0; }, 1));
        const double step = SimTime;
        EXPECT_NEAR(Earth.RadialSpeed, (CentreDistance(Earth) - earth) / step, 1e-6) << c.lon;
        EXPECT_NEAR(Moon.RadialSpeed, (CentreDistance(Moon) - moon) / step, 1e-3) << c.lon;
        RunState = 0;
    }
    // The climb shows from the first step on.
    EXPECT_NEAR(Earth.RadialSpeed, 50, 1);
}

class ThrustlessStageTest : public EngineWorld {
protected:
    int Count(const std::string &text) const {
        int n = 0;
        for (const std::string &line : EventLines())
            n += line.rfind(text, 0) == 0;
        return n;
    }
};

TEST_F(ThrustlessStageTest, OnThePadIsReportedOnceAndPausesWithoutEngineEvents) {
    MissionFields.SetRowText("Thrust", 1, "0");
    FullReset();
    ASSERT_EQ(StageThrustVacuum, 0);
    const double pad = CentreDistance(Earth);
    StepUntil([] { return RunState == 0; }, 5);
    EXPECT_EQ(RunState, 0); // the report paused the run
    EXPECT_EQ(Count("Stage 1 cannot lift off"), 1) << log_;
    // Played on, it stays on the pad without a second report or an engine event.
    EXPECT_TRUE(StepUntil([] { return false; }, SimTime + 10));
    EXPECT_EQ(Count("Stage 1 cannot lift off"), 1) << log_;
    EXPECT_EQ(Count("Stage 1 engines on"), 0) << log_;
    EXPECT_EQ(Count("Lift off"), 0) << log_;
    EXPECT_NEAR(CentreDistance(Earth), pad, 1e-3);
    RunState = 0;
    // A reset arms the report again.
    FullReset();
    StepUntil([] { return RunState == 0; }, 5);
    EXPECT_EQ(Count("Stage 1 cannot lift off"), 2) << log_;
    RunState = 0;
}

TEST_F(ThrustlessStageTest, AStageWithThrustHasOneEngineEventPerTransition) {
    FullReset();
    ASSERT_TRUE(StepUntil([] { return StageNumber >= 2 && Thrust > 0; }, 400));
    ASSERT_TRUE(StepUntil([] { return false; }, SimTime + 20));
    EXPECT_EQ(Count("Stage 1 engines on"), 1) << log_;
    EXPECT_EQ(Count("Stage 1 engines off"), 1) << log_;
    EXPECT_EQ(Count("Stage 2 engines on"), 1) << log_;
    EXPECT_EQ(Count("cannot lift off"), 0) << log_;
    RunState = 0;
}

class BorderTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        saved_ = {LandLimits,    LandLimitCount,    SeaLimits,
                  SeaLimitCount, PopulatedAreas,    PopulatedAreaCount,
                  AreaDetection, AirspaceDetection, StationCount};
        SeaLimits.clear();
        SeaLimitCount = 0;
        PopulatedAreas.clear();
        PopulatedAreaCount = 0;
        AirspaceDetection = 0;
        StationCount = 0;
        AreaDetection = 255;
        FullReset();
        log_.clear();
        LaunchAltitude = 1000;
    }
    void TearDown() override {
        LandLimits = saved_.land;
        LandLimitCount = saved_.landCount;
        SeaLimits = saved_.sea;
        SeaLimitCount = saved_.seaCount;
        PopulatedAreas = saved_.populated;
        PopulatedAreaCount = saved_.populatedCount;
        AreaDetection = saved_.area;
        AirspaceDetection = saved_.airspace;
        StationCount = saved_.stations;
        CurrentTerritory = 0;
        EngineWorld::TearDown();
    }
    // A rectangle from west to east longitude (radians), latitudes -0.1 .. 0.1, as a closed ring.
    static ZoneRecord Box(const std::string &name, float west, float east) {
        ZoneRecord z;
        z.Name = name;
        z.Points = {{-0.1f, west}, {0.1f, west}, {0.1f, east}, {-0.1f, east}, {-0.1f, west}};
        z.PointCount = int32_t(z.Points.size());
        z.CentreLatitude = 0;
        z.CentreLongitude = (west + east) / 2;
        z.HalfHeight = 0.1f;
        z.HalfWidth = (east - west) / 2;
        return z;
    }
    // The events of a flight through the longitudes at latitude 0.
    std::vector<std::string> Fly(const std::vector<double> &longitudes) {
        log_.clear();
        for (double lon : longitudes) {
            LaunchLatitude = 0;
            LaunchLongitude = lon;
            RunReplayAreaChecks();
        }
        return EventLines();
    }
    struct Saved {
        std::vector<ZoneRecord> land;
        int32_t landCount;
        std::vector<ZoneRecord> sea;
        int32_t seaCount;
        std::vector<ZoneRecord> populated;
        int32_t populatedCount;
        uint8_t area, airspace;
        int32_t stations;
    } saved_;
};

TEST_F(BorderTest, ACutInsideOneCountryIsNoCrossing) {
    const float pi = float(kPi);
    // The data's cuts: one country in pieces at the 0 and 180 degree meridians, and a neighbour.
    LandLimits = {Box("Westland", -0.1f, 0), Box("Westland", 0, 0.1f), Box("Eastland", 0.1f, 0.2f),
                  Box("Eastland", 3.0f, pi), Box("Eastland", -pi, -3.0f)};
    LandLimitCount = int32_t(LandLimits.size());
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Fly({-0.05, -0.01, 0.0, 0.01, 0.05}), Lines{"Enter Westland territory"});
    EXPECT_EQ(Fly({0.05, 0.15}), (Lines{"Exit Westland territory", "Enter Eastland territory"}));
    EXPECT_EQ(Fly({0.15, 3.1, 3.14159, kPi, -3.14159, -3.1, -3.05}), Lines{});
    EXPECT_EQ(Fly({-3.05, -2.9}), Lines{"Exit Eastland territory"});
    EXPECT_EQ(Fly({-3.05}), Lines{"Enter Eastland territory"});
}

class PitchStepTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        LaunchAltitude = -1;
        CurveStartAltitude = CurveEndAltitude = -1;
        FlightPhase = 1;
    }
    double AxisFromVertical() const {
        double x = Earth.X, y = Earth.Y, z = Earth.Z;
        MatrixTransformVector(Attitude, x, y, z, false);
        return Atan2(y, z);
    }
    struct Attitudes {
        std::array<double, 16> attitude, delta;
    };
    // The attitude after `count` programme calls at the step, from the reset's attitude.
    Attitudes Turn(double step, int count) {
        FullReset();
        LaunchAltitude = CurveStartAltitude = CurveEndAltitude = -1;
        CurveEndAngle = AxisFromVertical() + 0.3;
        TimeStep = step;
        for (int i = 0; i < count; ++i)
            PitchProgramme();
        Attitudes a;
        std::copy(std::begin(Attitude), std::end(Attitude), a.attitude.begin());
        std::copy(std::begin(AttitudeDelta), std::end(AttitudeDelta), a.delta.begin());
        return a;
    }
};

TEST_F(PitchStepTest, ALongStepTurnsAsItsShortStepsDo) {
    const double saved = TimeStep;
    // One 1 s step is ten 0.1 s steps; a 0.1 s step is not cut.
    const Attitudes whole = Turn(1, 3), pieces = Turn(0.1, 30);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(whole.attitude[size_t(i)], pieces.attitude[size_t(i)], 1e-12) << i;
        EXPECT_NEAR(whole.delta[size_t(i)], pieces.delta[size_t(i)], 1e-12) << i;
    }
    // At the long step the axis settles on the commanded angle instead of swinging away.
    Turn(1, 600);
    EXPECT_NEAR(AxisFromVertical(), CurveEndAngle, 0.01);
    TimeStep = saved;
}

} // namespace
} // namespace tarvo
