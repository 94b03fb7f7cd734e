/*
 * Takes one position from an open end's source and carries it into the track, the station's view
 * and the mission. Poll chooses the reader by end.Source; a reader either writes position and
 * FixTime into the end or makes the poll stop there. The later steps work on those same fields in
 * a fixed order: geometry, point list, scene, mission. The Station end is polled before the
 * Tracking end, so the bearing to the tracked object uses the station's newest fix. Both ends are
 * published after each poll, even one that failed.
 */
#include "links/tracking_poll.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/nmea.h"
#include "links/track_kml.h"
#include "links/tracking_ends.h"
#include "links/web_positions.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/ranges.h"

#include <unistd.h>

#include <cmath>
#include <numbers>
#include <random>

namespace tarvo {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

double DefaultRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}

bool IsTrackEnd(const TrackingEnd &end) { return &end == &TrackEnd; }
bool LogSwitch(const TrackingEnd &end) { return end.Row == 0 ? LogInput : LogInput2; }

enum class LineRead { Line, NoData, Failed, TimedOut };

// One line of the receiver's serial port: at most 128 bytes up to and including LF. NoData when
// the poll's own deadline came first (nothing logged: the reading so far counts).
LineRead ReadSerialLine(TrackingEnd &end, std::string &line, double pollDeadline) {
    line.clear();
    // The line's time runs from here, not from its last byte, so a trickle of bytes does not
    // extend it. Both deadlines are checked only while no byte is waiting; a steady stream ends at
    // LF or at 128 bytes, and the rest of an overlong line comes with the next call.
    const double begun = Clock();
    while (line.size() < 128) {
        char c = 0;
        const int32_t n = SerialRead(end.ComPort, &c, 1);
        if (n < 0) {
            LinkLog(end.LogTag + ":COM read error");
            return LineRead::Failed;
        }
        if (n == 0) {
            // The poll's deadline is tested before the line's, so a poll that simply runs out is
            // not logged as a timeout.
            if (Clock() > pollDeadline)
                return LineRead::NoData;
            if (Clock() - begun > kReceiverLineSeconds) {
                LinkLog(end.LogTag + ":COM read timeout");
                return LineRead::TimedOut;
            }
            ::usleep(1000);
            continue;
        }
        line += c;
        if (c == '\n')
            break;
    }
    return LineRead::Line;
}

// The receiver's sentences up to a GGA. False when the poll ends without a time.
bool ReadReceiver(TrackingEnd &end) {
    // -1 stands for "not received"; 0 cannot, because it is midnight.
    double timeOfDay = -1, date = -1;
    // The sentences work on a copy that starts from the end's last values: what no sentence sets
    // keeps its former value, and a poll that ends without a time leaves the end untouched.
    NmeaFix fix;
    fix.Latitude = end.Latitude;
    fix.Longitude = end.Longitude;
    fix.Altitude = end.Altitude;
    fix.Course = end.Course;
    const NmeaLogging logging{end.LogTag, LogSwitch(end), FullDataLog};
    const LinkLogBatch batch; // the poll's sentences go to the log file in one write
    const std::string_view block = NmeaTestBlock;
    size_t blockAt = 0;
    const double begun = Clock();
    for (int lines = 0; lines < kReceiverPollLines && Clock() - begun <= kReceiverPollSeconds;
         ++lines) {
        std::string line;
        if (TestMode) {
            if (blockAt >= block.size())
                break;
            // Cuts the sample block after each LF; a last line without LF runs to the end of the
            // block.
            const size_t lf = block.find('\n', blockAt);
            const size_t next = lf == std::string_view::npos ? block.size() : lf + 1;
            line = block.substr(blockAt, next - blockAt);
            blockAt = next;
        } else if (end.Source == SourceAudio) {
            const bool got = CallLinkHook(LinkHooks.ReadAudioLine, line);
            if (end.Source == SourceNone)
                return false; // closed while the modem delivered input
            if (!got)
                break;
        } else {
            const LineRead r = ReadSerialLine(end, line, begun + kReceiverPollSeconds);
            // A read error discards the whole poll, including sentences already read, while a
            // timeout or a passed deadline keeps them.
            if (r == LineRead::Failed)
                return false;
            if (r != LineRead::Line)
                break; // what was read so far counts
        }
        if (ReadNmeaSentence(fix, line, timeOfDay, date, logging))
            break;
    }
    if (timeOfDay < 0)
        return false;
    end.Latitude = fix.Latitude;
    end.Longitude = fix.Longitude;
    end.Altitude = fix.Altitude;
    end.Course = fix.Course;
    // Without a date the time is counted from today: 3600 becomes TodayJ2000() + 3600.
    end.FixTime = timeOfDay + (date >= 0 ? date : TodayJ2000());
    if (TestMode) {
        // The sample block stands still: make it move.
        if (IsTrackEnd(end))
            end.Longitude += 0.0174532925199433;
        // The shift grows with the number of points: at LastPoint 10 and a random 0.5 it is 1.5 /
        // 10000 * 10 = 0.0015 rad, and the altitude below rises by 10500 m.
        end.Latitude += (TrackingRandom() + 1) / 10000 * end.LastPoint;
        end.Longitude += (TrackingRandom() + 1) / 10000 * end.LastPoint;
        if (IsTrackEnd(end))
            end.Altitude += (TrackingRandom() + end.LastPoint) * 1000;
        end.FixTime = NowJ2000(false);
    }
    return true;
}

// The scene's selected object when it suits the end. False without an object.
bool ReadSelected(TrackingEnd &end) {
    int32_t kind = 0, index = 0;
    CallFrontend(EngineFrontend.SelectedObject, kind, index);
    bool suits = false;
    // Each end accepts its own kinds: 6 for the Tracking end, 7 for the Station end, or 8 when the
    // object's body code is 5.
    if (IsTrackEnd(end)) {
        suits = kind == 6;
    } else if (kind == 7) {
        suits = true;
    } else if (kind == 8) {
        int32_t code = 0;
        suits = CallLinkHook(LinkHooks.ObjectBody, kind, index, code) && code == 5;
    }
    // The last suitable object is remembered, so the end keeps following it when the user selects
    // something unsuitable or nothing. ClearTracking forgets it.
    if (suits) {
        end.SelectedKind = kind;
        end.SelectedIndex = index;
    }
    if (end.SelectedKind == 0)
        return false;
    end.FixTime = NowJ2000(false);
    return CallLinkHook(LinkHooks.ObjectOverEarth, end.SelectedKind, end.SelectedIndex,
                        end.Latitude, end.Longitude, end.Altitude);
}

// A true answer also uses up the interval, even if the query then fails, so a source that does not
// answer is asked again after TrackRefresh and not at the next tick. Call it only when a poll will
// follow.
bool IntervalDue(TrackingEnd &end) {
    const double now = Clock();
    if (end.LastPoll != 0 && now - end.LastPoll < TrackRefresh)
        return false;
    end.LastPoll = now;
    return true;
}

// The web sources in test mode: a made-up flight near the Setup site.
void TestWebPosition(TrackingEnd &end) {
    // FixTime is 0 only until the first position after a clear, so the flight starts at the site
    // once and later polls move on from where it is. The Station end stays on the site.
    if (end.FixTime == 0) {
        end.Latitude = ParseAngle(MissionFields.Text("Lat"), false);
        end.Longitude = ParseAngle(MissionFields.Text("Lon"), false);
        end.Altitude = ParseLength(MissionFields.Text("Alt"));
        if (IsTrackEnd(end)) {
            end.Latitude += 0.1 * kDegree;
            end.Longitude += 0.2 * kDegree;
            end.Altitude += 10000;
        }
    }
    if (IsTrackEnd(end)) {
        // A random 0.5 moves the object 0.005° south, 0.01° east and 100 m up per poll.
        end.Latitude -= (TrackingRandom() + 0.5) * 0.005 * kDegree;
        end.Longitude += (TrackingRandom() + 0.5) * 0.01 * kDegree;
        end.Altitude += TrackingRandom() * 200;
    }
    end.Course = 0;
    end.FixTime = NowJ2000(false);
}

std::string Degrees6(double angle) { return FormatNumber(angle / kDegree, "0.000000"); }

void StationGeometry(TrackingEnd &end, const std::string &source) {
    // The result is stored in StationEnd although the Tracking end is being polled. A new station
    // position alone therefore changes no bearing until the tracked object reports again.
    if (!IsTrackEnd(end) || !StationEnd.HasFix)
        return;
    RangeBearingElevation(Earth, StationEnd.Bearing, StationEnd.Elevation, StationEnd.Distance,
                          StationEnd.Latitude, StationEnd.Longitude, StationEnd.Altitude,
                          end.Latitude, end.Longitude, end.Altitude);
    if (LogSwitch(end) && FullDataLog) {
        // Only the logged bearing is made relative: bearing 90° with course 30° logs 60°, while
        // StationEnd.Bearing keeps 90°.
        const double bearing = StationEnd.Bearing - (RelativeAngles ? StationEnd.Course : 0);
        LinkLog(end.LogTag + ": " + source + " " + FormatAngle(bearing, "000.0º", true) + " " +
                FormatAngle(StationEnd.Elevation, "00.0º", false) + " " +
                FormatDistance(StationEnd.Distance, "0.0"));
    }
}

// The point list and, for a moved position, the KML line.
void AddPoint(TrackingEnd &end) {
    if (end.Points.empty())
        end.Points.assign(100, TrackPoint{});
    // The resize below can move the list and leave this reference dangling, so everything needed
    // from p is read before it, and the slot is fetched again afterwards.
    const TrackPoint &p = end.Points[static_cast<size_t>(end.LastPoint)];
    const bool moved = end.Latitude != p.Latitude || end.Longitude != p.Longitude ||
                       end.Altitude != p.Altitude;
    // A used first slot: its colour, or its time when the path colour is black.
    if (moved && (end.LastPoint > 0 || p.Colour != 0 || p.Time != 0)) {
        // The first position stays in slot 0; later moves go one slot on. At LastPoint 99 the
        // index becomes 100 and the list grows to 200 slots.
        ++end.LastPoint;
        if (static_cast<size_t>(end.LastPoint) >= end.Points.size())
            end.Points.resize(end.Points.size() + 100);
    }
    TrackPoint &slot = end.Points[static_cast<size_t>(end.LastPoint)];
    // A position equal to the last one only renews that slot's time; it adds neither a point nor a
    // KML line.
    slot.Time = end.FixTime;
    if (end.LastPoint == 0)
        slot.Colour = end.Colour;
    if (!moved)
        return;
    slot.Latitude = end.Latitude;
    slot.Longitude = end.Longitude;
    slot.Altitude = end.Altitude;
    // KML wants longitude before latitude, both in degrees, then the altitude in metres.
    if (TrackLog && !TestSwitch)
        WriteTrackKml(end, Degrees6(end.Longitude) + "," + Degrees6(end.Latitude) + "," +
                               FormatNumber(end.Altitude, "0.0") + "\r\n");
}

void SceneFollows() {
    CallLinkHook(LinkHooks.SetTools, ToolFlags::StageInfo | ToolFlags::Launch | ToolFlags::Ranges | ToolFlags::Vectors, 0);
    CallLinkHook(LinkHooks.SetToolsExt, ToolFlagsExt::AltitudeReference, 0);
    // A flat view is left alone, and a view that already follows this way is not set again.
    if (!MainView.Flat && (MainView.Follow != FollowTactic || MainView.Free))
        CallLinkHook(LinkHooks.SetFollow, MainView, FollowTactic);
}

// Runs the simulation up to the tracked object, or moves the launch onto the position.
void MoveMission(TrackingEnd &end) {
    // In sync mode the launch altitude is the trigger: below it the object still moves the launch
    // site, from it on the simulation runs after the object.
    if (TrackSync && LaunchAltitude > 0 && end.Altitude >= LaunchAltitude) {
        // Mission time zero is the first fix at or above the launch altitude. It stays until
        // ClearTracking, even if the object sinks below that altitude in between.
        if (end.FirstFixTime == 0)
            end.FirstFixTime = end.FixTime;
        ResetSimulation(-1, -1, -1, -1, 0, 0, 0, 0, 0);
        const double catchUp = std::min(end.FixTime - end.FirstFixTime, 600.0);
        // The time since that fix, at most 600 s, in whole steps rounded to the nearest: 30 s with
        // a TimeStep of 0.5 gives 60. At the first fix it is 0, so there is nothing to run and the
        // views are only refreshed.
        TimeScale = std::floor(catchUp / TimeStep + 0.5);
        if (TimeScale < 1) {
            CallFrontend(EngineFrontend.RedrawViews, -2);
            CallFrontend(EngineFrontend.RefreshDataPanel);
        } else {
            RunState = RunStateStopped;
            Run(0);
        }
        RunState = RunStateStopped;
        return;
    }
    const bool track = IsTrackEnd(end);
    // Just one end may move the launch: the tracked object with TrackSync, the station without it.
    // The reset below runs for either end.
    if ((TrackSync && track) || (!TrackSync && !track)) {
        LaunchFields &f = MissionFields;
        f.SetText("Lat", FormatLatitude(end.Latitude, "0.0000", Degrees));
        f.SetText("Lon", FormatLongitude(end.Longitude, "0.0000", Degrees));
        f.SetText("Date", FormatDateISO(end.FixTime));
        f.SetText("Time", FormatTimeOfDay(end.FixTime, false));
        if (!track) {
            f.SetText("Alt", FormatLength(end.Altitude, "0.0", false));
            f.SetText("Angle", "90º");
        }
    }
    RunState = RunStateStopped;
    ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

void Poll(TrackingEnd &end) {
    std::string source;
    switch (end.Source) {
    case SourceReceiver:
    case SourceAudio:
        if (!ReadReceiver(end))
            return;
        break;
    case SourceSelect:
        source = "Select";
        if (!ReadSelected(end))
            return;
        break;
    case SourceFixed:
        // The launch site can only stand for the station. A Tracking end set to Fixed stays open
        // but never gives a position.
        if (IsTrackEnd(end) || !IntervalDue(end))
            return;
        source = "Fixed";
        end.FixTime = NowJ2000(false);
        end.Latitude = LaunchLatitude;
        end.Longitude = LaunchLongitude;
        end.Altitude = LaunchAltitude;
        break;
    case SourceAprs:
    case SourceServer:
        source = end.Source == SourceAprs ? "APRS" : "Server";
        if (TestMode) {
            TestWebPosition(end);
        } else {
            if (!IntervalDue(end))
                return;
            // The kind is noted before the query, because input handled meanwhile may change
            // end.Source and the result would then belong to a source no longer in use.
            const int32_t kind = end.Source;
            const bool read = kind == SourceAprs ? QueryAprs(end) : QueryTrackingServer(end);
            if (end.Source != kind)
                return; // closed or reopened while the query delivered input
            if (!read) {
                LinkLog(end.LogTag + ": " + source + " read error");
                return;
            }
        }
        break;
    default:
        return;
    }
    // Receiver and audio polls leave the source name empty, since their sentences are logged as
    // they are read.
    if (!source.empty() && LogSwitch(end)) {
        LinkLog(end.LogTag + ": " + source + " " + FormatDateTimeLong(end.FixTime, true, true));
        LinkLog(end.LogTag + ": " + source + " " + FormatLatitude(end.Latitude, "0.000000", Degrees) +
                " " + FormatLongitude(end.Longitude, "0.000000", Degrees) + " " +
                FormatLength(end.Altitude, "0.00", false));
    }
    // Three exact zeros count as no position, so the end gets no fix, no point and no mission move
    // from them.
    if (end.Latitude == 0 && end.Longitude == 0 && end.Altitude == 0)
        return;
    end.HasFix = true;
    StationGeometry(end, source);
    AddPoint(end);
    SceneFollows();
    MoveMission(end);
}

} // namespace

std::function<double()> TrackingRandom = DefaultRandom;

void PollTracking(TrackingEnd &end) {
    // A failing step ends this end's poll; the next tick tries again.
    SkipOnError([&] { Poll(end); });
    PublishTrackingEnds();
}

void PollTrackingEnds() {
    if (StationEnd.Source != SourceNone)
        PollTracking(StationEnd);
    // Source is tested only now, after the station's poll, because that poll may have closed the
    // Tracking end.
    if (TrackEnd.Source != SourceNone)
        PollTracking(TrackEnd);
}

} // namespace tarvo
