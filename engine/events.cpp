/*
 * Carries out flight events and holds the flag bytes and latches that govern them. A raiser
 * formats the event text and calls AddEvent, which weighs the event's flag byte against the
 * caller's mask, then takes a snapshot, writes the Log panel lines and pauses or records. During a
 * track replay the times and speeds come from the current track point instead of the simulation
 * state, and no snapshot is taken. The flag setters and the pack and unpack functions work on the
 * same flag bytes that the raisers pass to AddEvent.
 */
#include "engine/events.h"

#include "common/calendar.h"
#include "common/display_settings.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "engine/frontend.h"
#include "engine/snapshots.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <cmath>

namespace tarvo {

std::array<uint8_t, kEventCount + 1> EventFlags = {};

// The starting values equal those of ResetEventLatches(false), so the latches are armed even
// before the first reset. SilentEnd and EventsAll are not touched by that reset.
uint8_t OnGround = 255;
uint8_t EngineEvent = 0;
uint8_t AscentEnded = 0;
uint8_t SoundSpeedArmed = 255;
uint8_t EarthOrbitArmed = 255;
uint8_t EarthEscapeArmed = 255;
uint8_t MoonOrbitArmed = 255;
uint8_t MoonEscapeArmed = 255;
uint8_t MarsOrbitArmed = 255;
uint8_t MarsEscapeArmed = 255;
uint8_t FirstApogee = 255;
uint8_t FirstPeriselene = 255;
uint8_t InAtmosphere = 255;
uint8_t InIonosphere = 255;
uint8_t EquidistantArmed = 255;
uint8_t L1Armed = 255;
uint8_t MoonDistanceArmed = 255;
uint8_t GroundContact = 0;
uint8_t SilentEnd = 0;
int32_t EventsAll = 0;
uint8_t LinkErrorArmed = 255;
uint8_t ThrustlessArmed = 255;

namespace {

// Indexed by EventKind number, so the order has to follow the enum. Too few entries would still
// compile and leave null pointers at the end, not empty texts.
constexpr const char *kCaptions[kEventCount + 1] = {
    "",
    "Lift off",
    "Stage engines on",
    "Stage engines off",
    "Hover engines on",
    "Hover engines off",
    "Last stage engines off",
    "Satellite deployed",
    "Moon transfer",
    "Stage abort",
    "Earth sound speed",
    "Earth orbital speed",
    "Earth escape speed",
    "Moon orbital speed",
    "Moon escape speed",
    "Mars orbital speed",
    "Mars escape speed",
    "Apogee",
    "Perigee",
    "Aposelene",
    "Periselene",
    "Planet apoapsis",
    "Planet periapsis",
    "Exit atmosphere",
    "Enter atmosphere",
    "Exit ionosphere",
    "Enter ionosphere",
    "Equidistant point",
    "L-1 Lagrange point",
    "Moon distance",
    "Planet distance",
    "Planet approach",
    "Planet proximity",
    "Planet faraway",
    "Braking altitude",
    "Station available",
    "Station unavailable",
    "Satellite proximity",
    "Satellite faraway",
    "Asteroid proximity",
    "Asteroid faraway",
    "Enter airspace",
    "Exit airspace",
    "Link error",
};

void RefreshEventsTab(bool update) {
    if (update)
        CallFrontend(EngineFrontend.OptionsUpdateEvents, false);
}

// Bit i of the word stands for event first + i. In group 2, which starts at 27, event 30 lands in
// bit 3. The larger group has 26 events, so the sign bit of the word stays clear.
int32_t Pack(int32_t first, int32_t count, uint8_t bit) {
    int32_t word = 0;
    for (int32_t i = 0; i < count; ++i)
        if (EventFlags[size_t(first + i)] & bit)
            word |= int32_t(1) << i;
    return word;
}

// The inverse of Pack. A zero in the word clears the action bit, so a word of 0 switches that
// action bit off for the whole group.
void Unpack(int32_t first, int32_t count, int32_t bits, uint8_t bit) {
    for (int32_t i = 0; i < count; ++i) {
        uint8_t &flags = EventFlags[size_t(first + i)];
        flags = (bits >> i) & 1 ? uint8_t(flags | bit) : uint8_t(flags & ~bit);
    }
}

} // namespace

const char *EventCaption(EventKind kind) {
    const int32_t n = int32_t(kind);
    return n >= 1 && n <= kEventCount ? kCaptions[n] : "";
}

void ResetEventLatches(bool launchAltitudeGiven) {
    // A flight that begins at a given altitude does not stand on the pad, which also keeps Ignite
    // from reporting a stage that cannot lift off.
    OnGround = launchAltitudeGiven ? 0 : 255;
    EngineEvent = 0;
    AscentEnded = 0;
    GroundContact = 0;
    for (uint8_t *latch : {&SoundSpeedArmed, &EarthOrbitArmed, &EarthEscapeArmed, &MoonOrbitArmed,
                           &MoonEscapeArmed, &MarsOrbitArmed, &MarsEscapeArmed, &FirstApogee,
                           &FirstPeriselene, &InAtmosphere, &InIonosphere, &EquidistantArmed,
                           &L1Armed, &MoonDistanceArmed, &LinkErrorArmed, &ThrustlessArmed})
        *latch = 255;
}

void SetEventFlag(uint8_t &flags, bool on, uint8_t bits, bool update) {
    flags = on ? uint8_t(flags | bits) : uint8_t(flags & ~bits);
    RefreshEventsTab(update);
}

// Pause and Rec are set independently, so both can be on. Only the second call passes update on,
// so the Events tab is refreshed once, after both bits are final.
void SetEventPause(uint8_t &flags, bool pause, bool rec, bool update) {
    SetEventFlag(flags, pause, EventPause, false);
    SetEventFlag(flags, rec, EventRec, update);
}

// The loop starts at 1 because element 0 belongs to no event. The refresh waits until every byte
// is written, to spare a frontend call per event.
void SetAllEvents(bool on, uint8_t bits, bool update) {
    for (int32_t i = 1; i <= kEventCount; ++i)
        SetEventFlag(EventFlags[size_t(i)], on, bits, false);
    RefreshEventsTab(update);
}

void SetAllEventsPause(bool pause, bool rec, bool update) {
    SetAllEvents(pause, EventPause, false);
    SetAllEvents(rec, EventRec, update);
}

// The bit suppresses the action: passing on = true here stops the snapshots, and SetAllEventsLog
// likewise stops the log lines.
void SetAllEventsSave(bool on, bool update) {
    SetAllEvents(on, EventSave, update);
}

void SetAllEventsLog(bool on, bool update) {
    SetAllEvents(on, EventLog, update);
}

int32_t PackEventFlags1(uint8_t bit) {
    return Pack(1, kEventGroup1Count, bit);
}

int32_t PackEventFlags2(uint8_t bit) {
    return Pack(kEventGroup1Count + 1, kEventCount - kEventGroup1Count, bit);
}

void UnpackEventFlags1(int32_t bits, uint8_t bit) {
    Unpack(1, kEventGroup1Count, bits, bit);
}

void UnpackEventFlags2(int32_t bits, uint8_t bit) {
    Unpack(kEventGroup1Count + 1, kEventCount - kEventGroup1Count, bits, bit);
}

namespace {

const std::string kCrLf = "\r\n";

bool ReplayRunning() {
    return CallFrontend(EngineFrontend.TrackIndex) >= 1;
}

// Name tables by body code (the Earth alias 8 reads as the Earth).
const char *BodyName(int32_t code) {
    switch (code) {
    case 5:
    case 8:
        return "Earth";
    case 6:
        return "Moon";
    case 7:
        return "Sun";
    case 9:
        return "Mercury";
    case 10:
        return "Venus";
    case 11:
        return "Mars";
    case 12:
        return "Jupiter";
    case 13:
        return "Saturn";
    case 14:
        return "Uranus";
    case 15:
        return "Neptune";
    case 16:
        return "Pluto";
    default:
        return "";
    }
}

struct ApsisNames {
    const char *Apo, *Peri;
};

// An unknown code yields two empty names, never null, so the callers can build a std::string from
// them.
ApsisNames ApsisNamesOf(int32_t code) {
    switch (code) {
    case 5:
    case 8:
        return {"Apogee", "Perigee"};
    case 6:
        return {"Aposelene", "Periselene"};
    case 7:
        return {"Aphelion", "Perihelion"};
    case 9:
        return {"Apohermion", "Perihermion"};
    case 10:
        return {"Apocytherion", "Pericytherion"};
    case 11:
        return {"Apoareion", "Periareion"};
    case 12:
        return {"Apozene", "Perizene"};
    case 13:
        return {"Apokrone", "Perikrone"};
    case 14:
        return {"Apouranion", "Periuranion"};
    case 15:
        return {"Apoposeidion", "Periposeidion"};
    case 16:
        return {"Apohadion", "Perihadion"};
    default:
        return {"", ""};
    }
}

std::string Length(double metres) {
    return FormatLength(metres, NumberFormat, false);
}

std::string Speed(double speed) {
    return FormatSpeed(speed, NumberFormat);
}

// A ground speed in kph, or in knots with English units.
std::string GroundSpeed(double speed) {
    // The divisors are the metres per second in one knot and in one kph: 100 m/s reads as 360 kph
    // or about 194 knots.
    if (EnglishUnits != 0)
        return FormatNumber(speed / 0.514444444444444, NumberFormat) + "kn";
    return FormatNumber(speed / 0.277777777777778, NumberFormat) + "kph";
}

// Builds both lines first and appends them in one call. A detail text given by the caller replaces
// the computed second line, in flight and in replay alike.
void EventLogLines(const std::string &text, const std::string &detail, bool replay) {
    std::string lines;
    if (!replay) {
        lines = FormatDuration(SimTime, true, false) + "  " + text + kCrLf;
    } else {
        double time = 0, start = 0, speed = 0, vertical = 0;
        CallFrontend(EngineFrontend.CurrentTrackPoint, time, start, speed, vertical);
        // A replay has no simulation clock to show, so the line carries the time of day and the
        // whole seconds since the track's start: 75.8 s after it reads 000075s.
        lines = FormatTimeOfDay(time, false) + " " +
                FormatNumber(std::floor(time - start), "000000") + "s  " + text + kCrLf;
    }
    if (!detail.empty()) {
        lines += "\t" + detail + kCrLf;
    } else if (!replay) {
        // Only the Earth and Mars allow the second speed to be shown as a Mach number or ground
        // speed; at other reference bodies it stays a plain speed.
        const bool air = ReferenceBody == CodeEarth || ReferenceBody == CodeMars;
        lines += EventDetailLine(BodyAltitude(0), BodySpeed(0, true), BodySpeed(0, false), air);
    } else {
        double time = 0, start = 0, speed = 0, vertical = 0;
        CallFrontend(EngineFrontend.CurrentTrackPoint, time, start, speed, vertical);
        lines += TrackDetailLine(LaunchAltitude, speed, vertical);
    }
    CallFrontend(EngineFrontend.AppendLogText, lines);
}

} // namespace

std::string EventRecordingName(double simTime, const std::string &text) {
    // A name made only of dots after the time (".." and the like) cannot climb out either: the
    // time digits always lead.
    return FormatNumber(std::floor(simTime * 1000), "00000000000") + "." + FileNamePart(text);
}

// Save and Log suppress their action only when set in both flags and mask, while Pause and Rec act
// when set in either. With the mask 6 (Save and Log) the user's flag byte decides everything:
// flags 3 gives no snapshot, log lines and a pause. A caller forces a pause by putting EventPause
// in the mask.
void AddEvent(const std::string &text, const std::string &detail, uint8_t flags, uint8_t mask,
              int32_t &counter) {
    const bool replay = ReplayRunning();
    if ((flags & mask & EventSave) == 0) {
        if (!replay) {
            // The name is set before TakeSnapshot so that it is current when the snapshot is
            // taken.
            EventName = FormatDurationClock(SimTime, false, true, false) + "  " + text;
            TakeSnapshot(false, true, false);
            // Stepping back lets the next event of the group reuse the snapshot place. After three
            // events the counter is 3 and CurrentSnapshot is one short, which the caller makes
            // good once. A negative counter leaves the index alone.
            if (counter >= 0) {
                ++counter;
                --CurrentSnapshot;
            }
        } else {
            double time = 0, start = 0, speed = 0, vertical = 0;
            CallFrontend(EngineFrontend.CurrentTrackPoint, time, start, speed, vertical);
            EventName = FormatHourMinute(time) + " " + text;
        }
    }
    if ((flags & mask & EventLog) == 0)
        EventLogLines(text, detail, replay);
    const uint8_t acts = flags | mask;
    // In this mode an event drives the video recorder and the run goes on; Rec wins when both bits
    // are set. In the other modes Rec alone has no effect here.
    if (VideoMode == 3) {
        if (acts & EventRec)
            CallFrontend(EngineFrontend.VideoRecord, 3, std::string());
        else if (acts & EventPause)
            CallFrontend(EngineFrontend.VideoRecord, 2, EventRecordingName(SimTime, text));
    } else if (acts & EventPause) {
        RunState = 0;
        // Steps already due are dropped too, so that none of them remains to be run after the
        // pause.
        StepsDue = 0;
    }
}

void AddEvent(const std::string &text, const std::string &detail, uint8_t flags, uint8_t mask) {
    int32_t single = -1;
    AddEvent(text, detail, flags, mask, single);
}

void AppendLog(const std::string &text) {
    CallFrontend(EngineFrontend.AppendLogText, text + kCrLf);
}

// DeltaVAtHover is the total at the start of the landing burn, so the difference is what was spent
// since: a total of 6000 with 4000 at that start gives Hover=2000. Without a landing burn the
// losses are listed instead, on two lines.
std::string DeltaVSummary() {
    if (DeltaVAtHover > 0)
        return "DeltaV=" + Speed(DeltaVTotal) + " Hover=" + Speed(DeltaVTotal - DeltaVAtHover);
    return "DeltaV=" + Speed(DeltaVTotal) + " Drag=" + Speed(DragLoss) + kCrLf +
           "\tGravity=" + Speed(GravityLoss) + " Lift=" + Speed(LiftGain);
}

std::string EventDetailLine(double altitude, double speed, double surfaceSpeed,
                            bool airSpeedWanted) {
    std::string line = "\t" + Length(altitude) + " " + Speed(speed);
    // A surface speed of zero or less is left out. Up to 100 km with air speed wanted, 343 m/s
    // counts as Mach 1: 686 gives Mach 2, while 200 is shown as a ground speed.
    if (surfaceSpeed > 0) {
        if (altitude > 100000 || !airSpeedWanted)
            line += " " + Speed(surfaceSpeed);
        else if (surfaceSpeed >= 343)
            line += " Mach " + FormatPrefixedLarge(surfaceSpeed / 343, NumberFormat);
        else
            line += " " + GroundSpeed(surfaceSpeed);
    }
    return line + kCrLf;
}

std::string TrackDetailLine(double altitude, double trackSpeed, double verticalSpeed) {
    return "\t" + Length(altitude) + " " + GroundSpeed(trackSpeed) + " " + Speed(verticalSpeed) +
           kCrLf;
}

// Only Pause is removed, so the event still leaves its snapshot and log lines. With Mars (11) as
// target an apsis at Venus (10) does not pause, but one at the Moon does.
uint8_t FlagsForBody(uint8_t flags, int32_t bodyCode) {
    const int32_t target = CallFrontend(EngineFrontend.MainViewTargetPlanet);
    if (target > 4 && target != bodyCode && bodyCode != CodeEarth && bodyCode != CodeEarthAlias &&
        bodyCode != CodeMoon)
        return uint8_t(flags & ~EventPause);
    return flags;
}

void RaiseApoapsisEvent(const BodyRecord &body, uint8_t flags) {
    // The mask 6 is Save plus Log, so the body's flag byte alone decides on snapshot, log lines
    // and pause. The empty detail asks for the computed second line.
    AddEvent(std::string(ApsisNamesOf(body.Code).Apo) + "  " + Length(body.Altitude), "",
             FlagsForBody(flags, body.Code), 6);
}

void RaisePeriapsisEvent(const BodyRecord &body, uint8_t flags) {
    AddEvent(std::string(ApsisNamesOf(body.Code).Peri) + "  " + Length(body.Altitude), "",
             FlagsForBody(flags, body.Code), 6);
}

void RaisePlanetDistanceEvent(const BodyRecord &planet, uint8_t flags) {
    const int32_t target = CallFrontend(EngineFrontend.MainViewTargetPlanet);
    // Unlike FlagsForBody this makes no exception for the Earth and the Moon: a target on another
    // body removes their pause as well.
    const uint8_t f = target > 4 && target != planet.Code ? uint8_t(flags & ~EventPause) : flags;
    AddEvent(std::string(BodyName(planet.Code)) + " distance  " + Speed(planet.RelSpeed), "", f, 6);
}

const char *BodyNameOf(int32_t code) {
    return BodyName(code);
}

} // namespace tarvo
