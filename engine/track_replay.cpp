#include "engine/track_replay.h"

#include "common/vector_math.h"
#include "engine/event_catalogue.h"
#include "engine/frontend.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "engine/snapshots.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvo {

namespace {

void ResetAllParts() {
    ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

bool Recording() {
    return CallFrontend(EngineFrontend.VideoState) == -1;
}

const TrackPoint &Point(int32_t index) {
    return LoadedTrack[static_cast<size_t>(index)];
}

// The launch site, and its date and time when the point has one, on a point of the track.
void PlaceSiteOn(int32_t index) {
    if (index < 0 || index >= TrackCount || static_cast<size_t>(index) >= LoadedTrack.size())
        return;
    const TrackPoint &p = Point(index);
    CallFrontend(EngineFrontend.SetSetupPosition, p.Latitude, p.Longitude, p.Altitude);
    if (p.Time != 0)
        SetLaunchTime(p.Time, false, false, false);
}

// The replay ends at the track's highest point; with the run going the simulation goes on live
// from there, else the replay counts as finished.
ReplayOutcome SkipToEnd() {
    TrackIndex = 0;
    ReplayAltitude = 0;
    TrackShown = TrackLast;
    PlaceSiteOn(TrackLast);
    ResetAllParts();
    if (RunState != 0)
        return ReplayOutcome::LiveRun;
    TrackIndex = TrackLast + 1;
    return ReplayOutcome::Done;
}

void StartAtFirstPoint() {
    ClearAreaWatchState();
    ClearSnapshots();
    TrackIndex = 1;
    ReplayAltitude = Point(0).Altitude;
    TrackShown = 0;
    ResetAllParts();
}

// Moves TrackIndex up to the first point at or above the level that rose by 10 m per unit of
// time scale; it stops after more than TimeScale / 30 points that repeat the altitude before
// them (counted over the whole advance, not per altitude).
void AdvanceLevel() {
    ReplayAltitude += 10 * TimeScale;
    const double limit = std::floor(TimeScale / 30);
    double repeats = 0, previous = 0;
    while (TrackIndex <= TrackLast && TrackIndex < TrackCount) {
        const double a = Point(TrackIndex).Altitude;
        if (a >= ReplayAltitude)
            break;
        if (a != previous) {
            previous = a;
        } else if (++repeats > limit) {
            break;
        }
        ++TrackIndex;
    }
}

ReplayOutcome ReplayLoop() {
    for (;;) {
        CallFrontend(EngineFrontend.DoEvents);
        if (CallFrontend(EngineFrontend.Closing))
            return ReplayOutcome::Exit;
        if (TrackIndex == 0)
            return SkipToEnd();
        if (TrackCount < 2) {
            ResetAllParts();
            return ReplayOutcome::LiveRun;
        }
        if (RunState != -1) {
            if (RunState == 4 || RunState == 5) {
                RunState = -1;
                StartAtFirstPoint();
                continue;
            }
            CallFrontend(EngineFrontend.RedrawViews, -2);
            RunState = 0;
            return ReplayOutcome::Exit;
        }
        if (Recording())
            CallFrontend(EngineFrontend.VideoRecord, 7, std::string());
        AdvanceLevel();
        if (TrackIndex > TrackLast)
            return SkipToEnd();
        if (Recording())
            FrameRate = VideoFPS;
        TrackShown = TrackIndex;
        ResetSimulation(0, 0, -1, -1, -1, -1, -1, -1, -1);
        RunReplayAreaChecks();
    }
}

ReplayOutcome ResetInPlace() {
    if (TrackCount < 2)
        return ReplayOutcome::NotTaken;
    const bool balloon = BalloonTrajectory != 0;
    const int32_t index = balloon ? 0 : TrackLast;
    TrackShown = index;
    if (balloon) {
        TrackIndex = 1;
        ReplayAltitude = Point(index).Altitude;
        ClearAreaWatchState();
        ClearSnapshots();
    } else {
        TrackIndex = 0;
    }
    PlaceSiteOn(index);
    return ReplayOutcome::Done;
}

} // namespace

ReplayOutcome TrackReplay(int32_t situation) {
    switch (situation) {
    case ReplayStartFromBeginning:
        if (TrackCount < 2 || TrackIndex > TrackLast)
            return ReplayOutcome::NotTaken;
        CallFrontend(EngineFrontend.ToolBarSetIcon, std::string("Play"), 2);
        StartAtFirstPoint();
        return ReplayLoop();
    case ReplayPlay:
        return ReplayLoop();
    case ReplayStepWhileRunning:
        TrackIndex = 0;
        return ReplayOutcome::Done;
    case ReplayStepWhileStopped:
        return SkipToEnd();
    case ReplayResetInPlace:
        return ResetInPlace();
    default:
        return ReplayOutcome::NotTaken;
    }
}

int32_t ReplayIndex() {
    return TrackIndex >= 1 && TrackIndex <= TrackLast ? TrackIndex : 0;
}

void ReplayPlace(double &latitude, double &longitude, double &altitude) {
    const int32_t i = ReplayIndex();
    if (i < 1 || i >= TrackCount || static_cast<size_t>(i) >= LoadedTrack.size())
        return;
    const TrackPoint &a = Point(i - 1), &b = Point(i);
    Interpolate3(ReplayAltitude, a.Altitude, b.Altitude, longitude, latitude, altitude,
                 a.Longitude, a.Latitude, a.Altitude, b.Longitude, b.Latitude, b.Altitude);
}

void CurrentTrackPoint(double &time, double &startTime, double &speed, double &verticalSpeed) {
    time = startTime = speed = verticalSpeed = 0;
    const int32_t count = std::min(TrackCount, static_cast<int32_t>(LoadedTrack.size()));
    if (count < 1)
        return;
    const TrackPoint &p = Point(std::clamp(TrackIndex, 0, count - 1));
    time = p.Time;
    startTime = Point(0).Time;
    speed = p.HorizontalSpeed;
    verticalSpeed = p.VerticalSpeed;
}

} // namespace tarvo
