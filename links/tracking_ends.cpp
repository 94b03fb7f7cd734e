/*
 * Opens, closes and clears the two tracking ends and settles which KML file each one writes.
 * Starting first closes and empties both ends, then opens the source that each link row names, and
 * only then lets the timer poll them. A Source other than SourceNone marks an end as open, so it
 * is set only after the port or the audio input has started. Start, stop and clear each pass their
 * result on through PublishTrackingEnds.
 */
#include "links/tracking_ends.h"

#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "engine/launch_fields.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_serial.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "startup/presets.h"
#include "startup/startup.h"

#include <algorithm>
#include <cctype>

namespace tarvo {

TrackingEnd TrackEnd, StationEnd;

int32_t TrackingSourceOf(const std::string &linkPort) {
    std::string word = linkPort;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "none" || word == "network")
        return SourceNone;
    if (word == "audio")
        return SourceAudio;
    if (word == "aprs")
        return SourceAprs;
    if (word == "server")
        return SourceServer;
    if (word == "select")
        return SourceSelect;
    if (word == "fixed")
        return SourceFixed;
    return SourceReceiver;
}

std::string TrackKmlPath(const std::string &preset, const std::string &name) {
    if (!IsSafePresetName(preset))
        return "";
    return PresetsFolder + preset + "." + name + ".kml";
}

std::string StampedPath(const std::string &path) {
    const std::string stamp = FileDateStamp(path);
    if (stamp.empty())
        return "";
    // The stamp goes before the extension, whose four characters are cut off: "a.kml" with stamp
    // 20300102030405 becomes "a.20300102030405.kml".
    return EndsWithNoCase(path, ".kml") ? path.substr(0, path.size() - 4) + "." + stamp + ".kml"
                                        : path + "." + stamp;
}

bool MoveAsideWithStamp(const std::string &path) {
    if (!FileExists(path))
        return true;
    const std::string aside = StampedPath(path);
    if (aside.empty())
        return false;
    if (RenameFile(path, aside, false))
        return true;
    // Two files of the same second: the later one gets a number after its stamp.
    const bool kml = EndsWithNoCase(aside, ".kml") && EndsWithNoCase(path, ".kml");
    // The extension comes off again so that the number follows the stamp, as in
    // "a.20300102030405-2.kml". A rename that fails for another reason also runs through all the
    // numbers and ends in false.
    const std::string base = kml ? aside.substr(0, aside.size() - 4) : aside;
    for (int n = 2; n < 100; ++n)
        if (RenameFile(path, base + "-" + std::to_string(n) + (kml ? ".kml" : ""), false))
            return true;
    return false;
}

namespace {

// Tells the ends apart by address, so it also holds for an end that was never opened, but a copy
// of StationEnd would count as row 0.
int32_t RowOf(const TrackingEnd &end) { return &end == &StationEnd ? 1 : 0; }

void Publish(const TrackingEnd &end, TrackingEndState &state) {
    state.Latitude = end.Latitude;
    state.Longitude = end.Longitude;
    state.Altitude = end.Altitude;
    state.FirstFixTime = end.FirstFixTime;
    state.Heading = end.Course;
    state.Azimuth = end.Bearing;
    state.Elevation = end.Elevation;
    state.Range = end.Distance;
    state.SourceKind = end.Source;
    state.Role = RowOf(end);
    state.HasFix = end.HasFix;
    state.Name = end.Name;
    // Only the used slots: the drawers take every point they are given.
    const size_t used = end.Points.empty() ? 0 : std::min(end.Points.size(), size_t(end.LastPoint) + 1);
    // With LastPoint 4 in a list of 100 slots, five points are copied and LastIndex is 4; an
    // emptied list gives no points and LastIndex -1.
    state.Points.assign(end.Points.begin(), end.Points.begin() + static_cast<long>(used));
    state.LastIndex = static_cast<int32_t>(used) - 1;
}

} // namespace

void PublishTrackingEnds() {
    const TrackingEnd *ends[2] = {&TrackEnd, &StationEnd};
    for (size_t i = 0; i < 2; ++i) {
        TrackingEnds[i].PortHandle = ends[i]->ComPort;
        TrackingEnds[i].SourceKind = ends[i]->Source;
        TrackingEnds[i].PositionReceived = ends[i]->HasFix ? -1 : 0;
        Publish(*ends[i], TrackingEndStates[i]);
    }
}

// Source, ComPort and LastPoll stay as they are, so an open end goes on polling after a clear and
// AddPoint builds its list anew.
void ClearTracking() {
    for (TrackingEnd *end : {&TrackEnd, &StationEnd}) {
        end->Points.clear();
        end->LastPoint = 0;
        end->HasFix = false;
        end->SelectedKind = end->SelectedIndex = 0;
        end->FixTime = end->FirstFixTime = 0;
        end->Latitude = end->Longitude = end->Altitude = 0;
    }
    PublishTrackingEnds();
}

bool OpenTrackingSource(TrackingEnd &end, int32_t row, const std::string &preset,
                        const std::string &name, const std::string &logTag,
                        const std::string &kmlColour, int32_t colour) {
    // These three are reset before anything can fail, so a false return leaves the end closed. An
    // old port handle is overwritten, not closed: call CloseTrackingSource first.
    end.LastPoll = 0;
    end.Source = SourceNone;
    end.ComPort = -1;
    const int32_t source = TrackingSourceOf(LinkRows.at(static_cast<size_t>(row)).LinkPort);
    if (source == SourceNone)
        return false;
    if (source == SourceAudio) {
        if (!CallLinkHook(LinkHooks.StartAudioInput))
            return false;
    } else if (source == SourceReceiver) {
        const int32_t handle = OpenComPort(row, true);
        if (handle == -1)
            return false;
        end.ComPort = handle;
    }
    end.Source = source;
    // The zeroed slot 0 is how AddPoint recognises that no position has been stored yet.
    end.Points.assign(100, TrackPoint{});
    end.LastPoint = 0;
    end.Name = name;
    end.KmlColour = kmlColour;
    end.Colour = colour;
    end.Row = row;
    end.LogTag = logTag;
    end.KmlPath = TrackKmlPath(preset, name);
    // Every start of tracking begins a new file and keeps the old one under its stamp; when the
    // old one cannot be moved aside nothing is written over it.
    if (!end.KmlPath.empty() && TrackLog && !TestSwitch && !MoveAsideWithStamp(end.KmlPath))
        end.KmlPath.clear();
    return true;
}

// A second call does nothing more, since Source is SourceNone by then. Points, fix and file path
// are kept, so the track outlives the stop.
void CloseTrackingSource(TrackingEnd &end) {
    if (end.Source == SourceReceiver) {
        CloseSerial(end.ComPort);
        LinkLog("COM port closed");
    } else if (end.Source == SourceAudio) {
        CallLinkHook(LinkHooks.StopAudioInput);
    }
    end.LastPoll = 0;
    end.Source = SourceNone;
    end.ComPort = -1;
}

void SetTrackRefresh(double seconds) {
    TrackRefresh = seconds;
    for (TrackingEnd *end : {&TrackEnd, &StationEnd})
        if (end->Source != SourceNone)
            end->LastPoll = Clock();
}

void StopTracking() {
    // The timer goes off before the ports close and comes on last in StartTracking, so that no
    // tick meets a half-open end.
    CallLinkHook(LinkHooks.TrackTimer.SetEnabled, false);
    CloseTrackingSource(TrackEnd);
    CloseTrackingSource(StationEnd);
    PublishTrackingEnds();
}

void StartTracking() {
    StopTracking();
    ClearTracking();
    const std::string preset = MissionFields.Text("Preset");
    OpenTrackingSource(TrackEnd, 0, preset, "Tracking", "Track", ColorPathTrackKML, ColorPathTrack);
    // With TrackSync the Station end stays closed, and the tracked object alone moves the mission.
    if (!TrackSync)
        OpenTrackingSource(StationEnd, 1, preset, "Station", "Stat", ColorPathStationKML,
                           ColorPathStation);
    LogInput = LogInput2 = FullDataLog = true;
    PublishTrackingEnds();
    CallLinkHook(LinkHooks.TrackTimer.SetEnabled, true);
}

void BindTracking() {
    LinkHooks.StartTracking = StartTracking;
    LinkHooks.StopTracking = StopTracking;
    LinkHooks.ClearTracking = ClearTracking;
}

} // namespace tarvo
