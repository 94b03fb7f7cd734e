// One poll of the tracking ends: the Track timer's tick (once a second) reads each open end's
// source, and every new position goes into the end's point list and KML track file, gives the
// station's view of the tracked object, and moves the mission onto the tracked flight.
//
// A receiver poll reads lines until a GGA sentence, but at most kReceiverPollLines lines and
// kReceiverPollSeconds in all, so a receiver that streams no GGA never holds the program; what
// was read by then counts, also when a line timed out. An audio poll ends when the modem has no
// new completed line.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct TrackingEnd;

constexpr int32_t kReceiverPollLines = 20;
constexpr double kReceiverPollSeconds = 1;
constexpr double kReceiverLineSeconds = 0.5;

// PollTracking of the Station end, then of the Tracking end, each while it is open.
void PollTrackingEnds();
void PollTracking(TrackingEnd &end);

// The random numbers of the test mode's sample movements (0 ≤ r < 1); tests fix them.
extern std::function<double()> TrackingRandom;

} // namespace tarvo
