// The flight events: their kinds and action flag bytes, the event latches, the dispatcher that
// carries out an event's actions (Log panel lines, snapshot, pause, recording) and the texts
// the events share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

struct BodyRecord;

// The 43 events, numbered as their flag bytes. Group 1 is 1 to 26, group 2 is 27 to 43.
enum class EventKind : int32_t {
    LiftOff = 1,
    StageEnginesOn,
    StageEnginesOff,
    HoverEnginesOn,
    HoverEnginesOff,
    LastStageEnginesOff,
    SatelliteDeployed,
    MoonTransfer,
    StageAbort,
    EarthSoundSpeed,
    EarthOrbitalSpeed,
    EarthEscapeSpeed,
    MoonOrbitalSpeed,
    MoonEscapeSpeed,
    MarsOrbitalSpeed,
    MarsEscapeSpeed,
    Apogee,
    Perigee,
    Aposelene,
    Periselene,
    Apoapsis,
    Periapsis,
    ExitAtmosphere,
    EnterAtmosphere,
    ExitIonosphere,
    EnterIonosphere,
    EquidistantPoint, // 27
    L1LagrangePoint,
    MoonDistance,
    PlanetDistance,
    PlanetApproach,
    PlanetProximity,
    PlanetFaraway,
    BrakingAltitude,
    StationAvailable,
    StationUnAvailable,
    SatelliteProximity,
    SatelliteFaraway,
    AsteroidProximity,
    AsteroidFaraway,
    EnterAirspace,
    ExitAirspace,
    LinkError, // 43
};
constexpr int32_t kEventCount = 43;
constexpr int32_t kEventGroup1Count = 26;

// The caption of an event's row on the Options Events tab ("Lift off" ... "Link error").
const char *EventCaption(EventKind kind);

// EventAction: bits of a flag byte. Pause and Rec act when set; a set Save or Log bit suppresses
// the snapshot or the Log panel lines.
enum EventActions : uint8_t {
    EventPause = 1,
    EventSave = 2,
    EventLog = 4,
    EventRec = 8,
};

// One flag byte per event, index = EventKind number (element 0 unused). 0 at program start:
// snapshot and log lines for every event, no pause.
extern std::array<uint8_t, kEventCount + 1> EventFlags;
inline uint8_t &EventFlag(EventKind kind) {
    return EventFlags[size_t(kind)];
}

// What the Options Events tab's "All events" box shows (box 1: Pause bit 1 or Rec bit 8; boxes
// 2 and 3 checked while bits 2 and 4 are clear); the launch designs set it while they run.
extern int32_t EventsAll;

// Event latches, 255 set and 0 clear (values after a reset in ResetEventLatches).
extern uint8_t OnGround;    // standing on the ground before lift-off
extern uint8_t EngineEvent; // 1 engines started, 2 stopped; cleared by the engine events
extern uint8_t AscentEnded; // set when the ascent ends; cleared by the end-of-ascent events
extern uint8_t SoundSpeedArmed;
extern uint8_t EarthOrbitArmed;
extern uint8_t EarthEscapeArmed;
extern uint8_t MoonOrbitArmed;
extern uint8_t MoonEscapeArmed;
extern uint8_t MarsOrbitArmed;
extern uint8_t MarsEscapeArmed;
extern uint8_t FirstApogee;     // cleared at the first apogee of the run
extern uint8_t FirstPeriselene; // cleared at the first periselene
extern uint8_t InAtmosphere;    // below 100 km above the Earth
extern uint8_t InIonosphere;    // below 500 km above the Earth
extern uint8_t EquidistantArmed;
extern uint8_t L1Armed;
extern uint8_t MoonDistanceArmed;
// 1 touchdown, 2 lift-off; acted on and cleared at the end of the step.
extern uint8_t GroundContact;
// 255 while a trajectory calculator runs the simulation: the end of the flight raises no event.
extern uint8_t SilentEnd;
extern uint8_t LinkErrorArmed; // one "Link error" event per reset
// One report per reset of a stage that has no thrust when it should ignite.
extern uint8_t ThrustlessArmed;

// The reset's latch values: every latch armed (255) but EngineEvent, AscentEnded and
// GroundContact (0); OnGround 255, or 0 when the setup gives a launch altitude. SilentEnd is left
// to the trajectory calculators.
void ResetEventLatches(bool launchAltitudeGiven);

// ---- Setters of the flag bytes (the Options Events tab, the demo runner, the calculators).

// Sets (on) or clears the bits in one flag byte; with update the Events tab is refreshed.
void SetEventFlag(uint8_t &flags, bool on, uint8_t bits, bool update);
void SetEventPause(uint8_t &flags, bool pause, bool rec, bool update);
void SetAllEvents(bool on, uint8_t bits, bool update);
void SetAllEventsPause(bool pause, bool rec, bool update);
void SetAllEventsSave(bool on, bool update);
void SetAllEventsLog(bool on, bool update);

// The settings words: one action bit of every event of a group as bits 0 up (group 1: events 1
// to 26, group 2: events 27 to 43). Unpack sets or clears that bit in each flag byte of the group
// from the word; the other action bits stay.
int32_t PackEventFlags1(uint8_t bit);
int32_t PackEventFlags2(uint8_t bit);
void UnpackEventFlags1(int32_t bits, uint8_t bit);
void UnpackEventFlags2(int32_t bits, uint8_t bit);

// ---- The dispatcher and the event texts.

// Carries out an event: a snapshot unless (flags & mask & Save), two Log panel lines unless
// (flags & mask & Log), then a pause (or in the onboard capture mode a recording) by
// (flags | mask). counter -1 for a single event; a group of events of one check passes a counter
// from 0 so that they leave one snapshot (the caller adds 1 to CurrentSnapshot afterwards when
// the counter is above 0).
void AddEvent(const std::string &text, const std::string &detail, uint8_t flags, uint8_t mask,
              int32_t &counter);
void AddEvent(const std::string &text, const std::string &detail, uint8_t flags, uint8_t mask);

// Appends text and CR LF at the end of the Log panel.
void AppendLog(const std::string &text);

// "DeltaV=... Hover=..." or "DeltaV=... Drag=...", CR LF, TAB, "Gravity=... Lift=...".
std::string DeltaVSummary();
// The second Log panel line of an event: TAB, altitude, speed, surface or air speed, CR LF.
std::string EventDetailLine(double altitude, double speed, double surfaceSpeed,
                            bool airSpeedWanted);
std::string TrackDetailLine(double altitude, double trackSpeed, double verticalSpeed);

// The apsis and planet-distance events of a body.
void RaiseApoapsisEvent(const BodyRecord &body, uint8_t flags);
void RaisePeriapsisEvent(const BodyRecord &body, uint8_t flags);
void RaisePlanetDistanceEvent(const BodyRecord &planet, uint8_t flags);

// The flag byte without Pause when the main view has a target planet (code above 4) other than
// the body and the body is neither the Earth nor the Moon.
uint8_t FlagsForBody(uint8_t flags, int32_t bodyCode);

// The name of a main body by its code ("Earth" for 5 and 8, "" for an unknown code).
const char *BodyNameOf(int32_t code);

// The recording name of an event in the onboard capture mode: the milliseconds since launch as
// eleven digits, "." and the event text with every character that could leave the Videos folder
// or is reserved in a file name replaced by "_".
std::string EventRecordingName(double simTime, const std::string &text);

} // namespace tarvo
