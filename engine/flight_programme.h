// The flight programme: the automatic pilot run at the start of the forces of every step. By
// FlightPhase it ignites engines and separates stages, flies the pitch programme of the ascent,
// points the payload with the three-axis attitude controller, brakes and lands on a body, and
// hands the vehicle to an external controller in the phases whose link flag is on.
//
// A stage without a length, a diameter or propellant has no lever arm or fuel fraction: the
// controllers then give no control force instead of dividing by zero, so no NaN reaches the
// state.
#pragma once

namespace tarvo {

// Runs the programme of the current FlightPhase (0 to 7; negative phases are the run loop's).
void FlightProgramme();

// The pieces, for the phases that hand over to each other within a step.
void PitchProgramme();
void PitchController();
// Turns the vehicle axis towards the unit direction (tx, ty, tz).
void AttitudeController(double tx, double ty, double tz);

// The commanded angle of the vehicle axis from the local vertical at an altitude above the Earth.
double CommandedPitchAngle(double altitude);

} // namespace tarvo
