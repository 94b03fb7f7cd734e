// The two ends of the tracking link: the tracked object (row 0) and the ground station (row 1),
// each with its own position source, its point list and its KML track file. The Track timer
// polls them once a second (tracking_poll.h); what a new position does to the mission is there.
#pragma once

#include "state/tracks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

enum TrackingSource : int32_t {
    SourceNone = 0, // the end is closed
    SourceReceiver, // NMEA receiver on a serial port
    SourceAudio,    // the same behind the audio modem
    SourceAprs,
    SourceServer,
    SourceSelect, // the object selected in the scene
    SourceFixed,  // the launch site
};

struct TrackingEnd {
    double Latitude = 0, Longitude = 0; // radians
    double Altitude = 0;                // m
    double FixTime = 0;                 // J2000 s (UTC) of the last fix
    double FirstFixTime = 0;            // the first fix tracking sync used; 0 until then
    double Course = 0;                  // radians
    double Bearing = 0, Elevation = 0, Distance = 0; // to the Tracking end (Station end only)
    double LastPoll = 0; // Clock of the last web or Fixed poll; 0 forces the next
    int32_t ComPort = -1;
    int32_t Source = SourceNone;
    int32_t Row = 0;
    bool HasFix = false;
    int32_t SelectedKind = 0, SelectedIndex = 0;
    std::vector<TrackPoint> Points;
    int32_t LastPoint = 0;
    int32_t Colour = 0;
    std::string KmlColour; // eight hex digits, alpha first
    std::string KmlPath;   // "" when no file may be written
    std::string LogTag;    // "Track", "Stat"
    std::string Name;      // "Tracking", "Station"
};

extern TrackingEnd TrackEnd, StationEnd;

// The source a row's LinkPort text names, without regard to case: "None" and "Network"
// SourceNone, the source words theirs, anything else SourceReceiver (a serial port).
int32_t TrackingSourceOf(const std::string &linkPort);
// PresetsFolder + preset + "." + name + ".kml"; "" for a preset name that cannot stand for a
// file of the Presets folder.
std::string TrackKmlPath(const std::string &preset, const std::string &name);
// The path with "." + the file's modification stamp (YYYYMMDDhhmmss) before ".kml" (or at the
// end); "" when the file has no stamp.
std::string StampedPath(const std::string &path);
// Moves an existing file to its StampedPath, never over another file (a second file of the same
// second gets "-2" … "-99" after the stamp). True when nothing is left at the path.
bool MoveAsideWithStamp(const std::string &path);

void StartTracking();
void StopTracking();
void ClearTracking();
bool OpenTrackingSource(TrackingEnd &end, int32_t row, const std::string &preset,
                        const std::string &name, const std::string &logTag,
                        const std::string &kmlColour, int32_t colour);
void CloseTrackingSource(TrackingEnd &end);
// The Link window's "Refresh time" items: TrackRefresh = seconds, and each open end's interval
// starts anew now.
void SetTrackRefresh(double seconds);

// Copies the ends into the start values the settings keep (TrackingEnds) and the drawers'
// TrackingEndStates.
void PublishTrackingEnds();

// Fills the link modes' tracking entries (start, stop, clear).
void BindTracking();

} // namespace tarvo
