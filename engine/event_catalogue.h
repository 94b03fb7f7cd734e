// The event catalogue: the conditions that raise each of the 43 flight events during a step,
// the latches that keep them from repeating, their texts, and the end of the flight. The blocks
// run at the places of the step order (engine/run_loop.h); every event goes through AddEvent.
#pragma once

namespace tarvo {

// A. The detection block: station availability, airspaces, territories and waters, populated
// areas, satellites, asteroids, comets and moons (whole seconds, or every step with
// HiDefDetection). Empty catalogues raise nothing.
void RunAreaChecks();
// The same checks during a track replay, at the replayed point (LaunchLatitude, LaunchLongitude,
// LaunchAltitude): stations, airspaces, territories and populated areas.
void RunReplayAreaChecks();

// Step item 10 with Statistics on: the altitude, speed and acceleration extremes, then the
// apsis, atmosphere, speed, distance, planet and reference-body events (C).
void UpdateStatistics();
void FlightStatisticsEvents();

// D. Engines on and off (EngineEvent), E. the end of the ascent (AscentEnded).
void EngineEvents();
void AscentEndEvents();

// F. Lift-off and touchdown. A touchdown ends the flight (landed below 5 m/s relative to the
// surface, else crashed), raises its event unless SilentEnd, cuts the snapshots ahead of the
// present and stops the run. False when the run stops.
bool GroundContactCheck();

// The watch state of the per-place checks sized to the catalogues and cleared (the reset and
// the replay start).
void ClearAreaWatchState();

} // namespace tarvo
