/*
 * Defines the shared track and replay state, initially empty, and the two link ends.
 */
#include "state/tracks.h"

namespace tarvo {

std::vector<TrackPoint> LoadedTrack;
int32_t TrackCount = 0;
int32_t TrackLast = 0;
std::vector<Placemark> Placemarks;
int32_t PlacemarkCount = 0;
int32_t TrackIndex = 0;
double ReplayAltitude = 0;
// Each Role equals its array index; static initialisers in other source files may run before this
// one.
std::array<TrackingEndState, 2> TrackingEndStates = [] {
    std::array<TrackingEndState, 2> ends{};
    ends[0].Role = 0;
    ends[0].Name = "Tracking";
    ends[1].Role = 1;
    ends[1].Name = "Station";
    return ends;
}();
int32_t TrackShown = 0;

} // namespace tarvo
