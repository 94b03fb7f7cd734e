// The replay of the loaded track (state/tracks.h): instead of simulating, the run follows the
// track up from its first point, one altitude level per frame, with the vehicle standing on the
// track, the views, panels and area events following it; at its highest point (TrackLast) the
// simulation runs on live from there.
//
// The run loop hands the replay the run commands that concern it (TrackReplaySituations of
// engine/frontend.h) and acts on the answer; while the replay loop runs, pending input is
// delivered once per frame and nested commands only change RunState (or set TrackIndex to 0 for
// a single step), which the loop reads at its next frame.
#pragma once

#include <cstdint>

namespace tarvo {

// What the run loop does after the replay has handled a situation.
enum class ReplayOutcome {
    NotTaken, // not the replay's: the run loop goes on as without a track
    Done,     // handled; nothing more to do
    Exit,     // the replay loop ended: the run loop's exit sequence
    LiveRun,  // the simulation was reset on the track's end: the run loop's start sequence
};

// ReplayStartFromBeginning: with two or more points and TrackIndex <= TrackLast, the Play
// button, the replay from the first point and its loop; else NotTaken.
// ReplayPlay: continues a paused replay's loop.
// ReplayStepWhileRunning: TrackIndex 0, which the running loop takes as a skip to the end.
// ReplayStepWhileStopped: skips a paused replay to the end of the track (the run stays stopped).
// ReplayResetInPlace: with two or more points puts the launch site on the first point (balloon
// trajectories, which primes the replay) or on the highest point (no replay); the caller resets.
ReplayOutcome TrackReplay(int32_t situation);

// The replay position while a replay is under way or paused (1 to TrackLast), else 0.
int32_t ReplayIndex();

// While a replay is under way (0 < TrackIndex <= TrackLast): the launch place between the track
// points TrackIndex - 1 and TrackIndex at the level ReplayAltitude (radians, metres), by the
// points' altitudes. Nothing otherwise.
void ReplayPlace(double &latitude, double &longitude, double &altitude);

// The replayed point (TrackIndex within the track): its time, the time of the track's first
// point (J2000 s), its horizontal and vertical speed (m/s); zeros without a track.
void CurrentTrackPoint(double &time, double &startTime, double &speed, double &verticalSpeed);

} // namespace tarvo
