// The event dispatcher's truth table, the flag bytes and their settings words, the station
// group snapshot, the recording names and the event texts; and event flags acting in a run.
#include "engine_test_support.h"

#include "engine/event_catalogue.h"
#include "world/geodesy.h"

#include "common/quantity_format.h"
#include "common/timespan_format.h"

#include <algorithm>
#include <string>

namespace tarvo {
namespace {

using test::EngineWorld;

// Checks how one event becomes a log line, a snapshot, a pause or a video recording. Most cases
// call the dispatcher or its helper functions directly after a full reset, then read the results
// from the global simulation state and from what the fake frontend recorded. The last two cases
// drive the real run loop instead, so that a flag set on the lift-off acts during a flight. All of
// this state is global, so a case must set what it depends on, and must put back what the base
// fixture does not restore.
class EventsTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        log_.clear();
        // The run is marked as going with steps pending, because a pause shows only as both values
        // dropping to 0.
        RunState = -1;
        StepsDue = 5;
    }
};

TEST_F(EventsTest, AddEventTruthTable) {
    struct Case {
        uint8_t flags, mask;
        int32_t captureMode;
        bool snapshot, log, pause;
        int32_t recording; // VideoRecord command, 0 none
    };
    // Flags and mask combine differently for each bit. Save (2) suppresses the snapshot only when
    // both hold it: {2, 0} still takes one and {2, 2} does not. Pause (1) acts when either holds
    // it, so {1, 0} and {0, 1} both pause.
    const Case cases[] = {
        // The usual mask 6: Save and Log set suppress, Pause pauses.
        {0, 6, 0, true, true, false, 0},
        {1, 6, 0, true, true, true, 0},
        {2, 6, 0, false, true, false, 0},
        {4, 6, 0, true, false, false, 0},
        {6, 6, 0, false, false, false, 0},
        {7, 6, 0, false, false, true, 0},
        {8, 6, 0, true, true, false, 0},
        // Onboard capture: Pause starts a recording instead, Rec stops it; never a pause.
        {1, 6, 3, true, true, false, 2},
        {9, 6, 3, true, true, false, 3},
        {0, 6, 3, true, true, false, 0},
        // The last stage's cut-off: StageEnginesOff byte as flags, LastStageEnginesOff as mask.
        {1, 0, 0, true, true, true, 0},
        {0, 1, 0, true, true, true, 0},
        {2, 0, 0, true, true, false, 0},
        {2, 2, 0, false, true, false, 0},
        // A manual snapshot's own lines: flags 2, mask 6.
        {2, 6, 0, false, true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.flags) << " / " << int(c.mask) << " / mode " << c.captureMode);
        VideoMode = c.captureMode;
        log_.clear();
        recordings_.clear();
        // A pausing case leaves both of these at 0, which would make the next case look paused
        // too.
        RunState = -1;
        StepsDue = 5;
        const int32_t before = SnapshotCount;
        SimTime = 65;
        AddEvent("Lift off", "", c.flags, c.mask);
        EXPECT_EQ(SnapshotCount > before, c.snapshot);
        EXPECT_EQ(!log_.empty(), c.log);
        EXPECT_EQ(RunState == 0 && StepsDue == 0, c.pause);
        if (c.recording == 0) {
            EXPECT_TRUE(recordings_.empty());
        } else {
            ASSERT_EQ(recordings_.size(), 1u);
            EXPECT_EQ(recordings_[0].command, c.recording);
            if (c.recording == 2) {
                // The name starts with the simulated time in milliseconds, padded to 11 digits: 65
                // s gives 00000065000.
                EXPECT_EQ(recordings_[0].name, "00000065000.Lift off");
            }
        }
    }
    VideoMode = 0;
    SimTime = 0;
}

TEST_F(EventsTest, LogLinesAndSnapshotName) {
    SimTime = 65;
    AddEvent("Lift off", "DeltaV=1m/s", 0, 6);
    EXPECT_EQ(EventName, "1:05  Lift off");
    EXPECT_EQ(Snapshots[size_t(SnapshotCount - 1)].Name, "1:05  Lift off");
    // The layout is the time, two spaces and the name, then a tab before the detail. EventLines in
    // the base fixture relies on it to tell events from details.
    EXPECT_EQ(log_, FormatDuration(65, true, false) + "  Lift off\r\n\tDeltaV=1m/s\r\n");
    // Without a detail the second line holds the altitude and speeds; at rest only two values.
    log_.clear();
    // Zero surface speed selects the short form of the detail line, with two values and so a
    // single space between them.
    Earth.SurfSpeed = 0;
    // 6 & ~4 leaves 2, the Save bit: no snapshot is taken, but the log line is still written.
    AddEvent("Stop", "", 6 & ~4, 6);
    const std::string detail = log_.substr(log_.find("\r\n") + 2);
    EXPECT_EQ(detail, EventDetailLine(BodyAltitude(0), BodySpeed(0, true), 0, true));
    EXPECT_EQ(std::count(detail.begin(), detail.end(), ' '), 1);
    SimTime = 0;
}

TEST_F(EventsTest, RecordingNamesStayInsideTheVideosFolder) {
    const std::string name = EventRecordingName(65, "../../etc/x\\y:z*?\"<>|  available");
    EXPECT_EQ(name.rfind("00000065000.", 0), 0u);
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_EQ(name.find(':'), std::string::npos);
    // Position 12 skips the 11 digits and the dot. Each forbidden character becomes one
    // underscore, so the run of six stands for * ? " < > and |. Dots and spaces stay, but without
    // separators the dots cannot climb out of a folder.
    EXPECT_EQ(name.substr(12), ".._.._etc_x_y_z______  available");
    // 0.0015 s is 1.5 ms and is written as 1: the fraction is dropped, not rounded up.
    EXPECT_EQ(EventRecordingName(0.0015, "Lift off"), "00000000001.Lift off");
}

TEST_F(EventsTest, SettingsWordsPackOneActionBitPerEvent) {
    EventFlags = {};
    EventFlag(EventKind::LiftOff) = EventSave | EventPause;
    EventFlag(EventKind::EnterIonosphere) = EventSave;
    EventFlag(EventKind::EquidistantPoint) = EventLog;
    EventFlag(EventKind::LinkError) = EventLog | EventRec;
    // Each event owns one bit of the word. Lift-off has bit 0 and the ionosphere entry bit 25
    // (33554432), and both hold Save, so the word is their sum.
    EXPECT_EQ(PackEventFlags1(EventSave), 1 + 33554432);
    EXPECT_EQ(PackEventFlags1(EventPause), 1);
    EXPECT_EQ(PackEventFlags1(EventLog), 0);
    EXPECT_EQ(PackEventFlags2(EventLog), 1 + 65536);
    EXPECT_EQ(PackEventFlags2(EventRec), 65536);
    // Unpack sets and clears one action bit in every event of the group, the others stay.
    UnpackEventFlags1(2, EventSave);
    // The word 2 has only bit 1 set, which belongs to the stage engines-on event. That event gains
    // Save, while lift-off and the ionosphere entry lose it; the Pause bit of lift-off is
    // untouched.
    EXPECT_EQ(EventFlag(EventKind::LiftOff), EventPause);
    EXPECT_EQ(EventFlag(EventKind::StageEnginesOn), EventSave);
    EXPECT_EQ(EventFlag(EventKind::EnterIonosphere), 0);
    UnpackEventFlags2(0, EventLog);
    EXPECT_EQ(EventFlag(EventKind::LinkError), EventRec);
    EXPECT_EQ(EventFlag(EventKind::EquidistantPoint), 0);
    // The setters.
    int refreshes = 0;
    // Changing all events at once must refresh the options window once, not once per event.
    EngineFrontend.OptionsUpdateEvents = [&](bool) { ++refreshes; };
    SetAllEventsPause(true, true, true);
    EXPECT_EQ(refreshes, 1);
    // Event flags are indexed from 1. The value 9 is Pause (1) and Rec (8) together.
    for (int i = 1; i <= kEventCount; ++i)
        EXPECT_EQ(EventFlags[size_t(i)] & 9, 9);
    // Clearing with 7 removes Pause, Save and Log, so only Rec remains from the call before.
    SetAllEvents(false, 7, false);
    EXPECT_EQ(EventFlag(EventKind::LiftOff), EventRec);
    EXPECT_STREQ(EventCaption(EventKind::L1LagrangePoint), "L-1 Lagrange point");
    EventFlags = {};
}

TEST_F(EventsTest, StationsChangingInOneCheckLeaveOneSnapshot) {
    // The stations lie 0.005 rad north and south of the launch site, roughly 32 km each, so both
    // are in view from 100 km above it.
    Stations = {PlaceRecord{LaunchLatitude + 0.005, LaunchLongitude, 0, 0, 1, "Alpha"},
                PlaceRecord{LaunchLatitude - 0.005, LaunchLongitude, 0, 0, 1, "Beta"}};
    StationCount = 2;
    // Nothing is marked as seen yet, so both stations count as new in the same check.
    StationSeen.assign(2, 0);
    StationVisibility = 255;
    OnGround = 0;
    PositionAtAltitude(Earth, 100e3);
    UpdateEnvironment();
    const int32_t before = SnapshotCount;
    RunAreaChecks();
    EXPECT_EQ(StationsInView, 2);
    // Two events but one snapshot: the second station must reuse the first one's snapshot, while
    // the log keeps a line for each.
    EXPECT_EQ(SnapshotCount, before + 1);
    // Checked from the last station to the first: named after Alpha.
    EXPECT_NE(Snapshots[size_t(SnapshotCount - 1)].Name.find("Alpha available"), std::string::npos);
    EXPECT_NE(log_.find("Beta available"), std::string::npos);
    EXPECT_NE(log_.find("Alpha available"), std::string::npos);
    EXPECT_EQ(CurrentSnapshot, SnapshotCount);
    // The nearer one is the payload's ground target; a second check raises nothing.
    EXPECT_LT(MissionTarget, 0);
    log_.clear();
    RunAreaChecks();
    EXPECT_EQ(log_, "");
    // The base fixture does not restore the station globals, so they are emptied here for the
    // tests that follow.
    Stations.clear();
    StationCount = 0;
    StationSeen.clear();
    StationVisibility = 0;
}

TEST_F(EventsTest, DeltaVSummaryForms) {
    DeltaVTotal = 1000;
    DragLoss = 10;
    GravityLoss = 20;
    LiftGain = 5;
    DeltaVAtHover = 0;
    EXPECT_EQ(DeltaVSummary(), "DeltaV=" + FormatSpeed(1000, NumberFormat) +
                                   " Drag=" + FormatSpeed(10, NumberFormat) +
                                   "\r\n\tGravity=" + FormatSpeed(20, NumberFormat) +
                                   " Lift=" + FormatSpeed(5, NumberFormat));
    // A non-zero hover value switches to the short form, which leaves out the losses and shows the
    // difference: 1000 - 400 = 600.
    DeltaVAtHover = 400;
    EXPECT_EQ(DeltaVSummary(), "DeltaV=" + FormatSpeed(1000, NumberFormat) +
                                   " Hover=" + FormatSpeed(600, NumberFormat));
}

TEST_F(EventsTest, ApsisOfAnotherPlanetNeverPausesWhenTheViewTargetsOne) {
    EngineFrontend.MainViewTargetPlanet = [] { return int32_t(CodeJupiter); };
    // Mars is neither the viewed planet nor Earth or the Moon, so it loses Pause but keeps Log.
    // The checks below cover the bodies that keep their Pause.
    EXPECT_EQ(FlagsForBody(EventPause | EventLog, CodeMars), EventLog);
    EXPECT_EQ(FlagsForBody(EventPause, CodeJupiter), EventPause);
    EXPECT_EQ(FlagsForBody(EventPause, CodeMoon), EventPause);
    EXPECT_EQ(FlagsForBody(EventPause, CodeEarth), EventPause);
}

// ---- Flags acting in a run.

class EventFlagsInARun : public EngineWorld {};

TEST_F(EventFlagsInARun, PauseStopsAfterTheStepOfTheEvent) {
    FullReset();
    EventFlag(EventKind::LiftOff) = EventPause;
    TimeScale = 1000;
    // Returns only once the run has stopped; nothing in this test stops it but the event's own
    // pause.
    tarvo::Run(RunPlayPause);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(frames_, 1);
    // Stopped in the step of the lift-off, with its snapshot and lines.
    EXPECT_NE(log_.find("Lift off"), std::string::npos);
    EXPECT_NE(EventName.find("Lift off"), std::string::npos);
    EXPECT_LT(SimTime, 5);
    EXPECT_EQ(OnGround, 0);
}

TEST_F(EventFlagsInARun, SaveAndLogBitsSuppressAndOnboardCaptureRecords) {
    FullReset();
    EventFlag(EventKind::LiftOff) = EventSave | EventLog | EventPause;
    VideoMode = 3;
    // With capture mode 3 the Pause bit starts a recording and the run goes on, so the test must
    // end it. The command that started the run, given again from inside a frame, stops it.
    onFrame_ = [this] {
        if (OnGround == 0)
            tarvo::Run(RunPlayPause);
    };
    TimeScale = 10;
    tarvo::Run(RunPlayPause);
    VideoMode = 0;
    EXPECT_EQ(log_.find("Lift off"), std::string::npos);
    for (int32_t i = 0; i < SnapshotCount; ++i)
        EXPECT_EQ(Snapshots[size_t(i)].Name.find("Lift off"), std::string::npos);
    ASSERT_FALSE(recordings_.empty());
    EXPECT_EQ(recordings_[0].command, 2);
    // The digits before the dot depend on the moment of lift-off, so only the part after them is
    // checked.
    EXPECT_NE(recordings_[0].name.find(".Lift off"), std::string::npos);
    EXPECT_GT(frames_, 0);
}

} // namespace
} // namespace tarvo
