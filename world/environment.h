// The environment update: after every simulation step, everything the engine, the panels and
// the renderer need to know about the vehicle's surroundings.
//
// Frame: the vehicle-centred inertial frame with ecliptic axes; every body position is its
// centre relative to the vehicle. Metres, metres per second, radians, kelvin. The outputs are
// the variables of state/environment.h and the per-step fields of the body records.
#pragma once

#include "world/bodies.h"

#include <cmath>

namespace tarvo {

// Rewrites every body's relative quantities and every environment output, in this order:
// previous values; the Earth; the Moon; with the Earth-Moon-Sun gravity model the Sun vectors
// and the Sun's distance; with the All-planets model the Sun's relative state, Mars, the other
// seven planets and the orbit zone; radiation, shadow and temperature; the reference body and
// the surface contact; with AdaptiveStep on, the time step (x or / 10).
//
// Returns normally in every case and leaves every output finite: a zero TimeStep or distance
// gives a radial speed, gravity or centripetal term of 0; below 1e-6 m/s relative to the air the
// airflow, the flight zenith angle and the angle of attack are 0 and the flight plane keeps its
// last value; a zero SurfaceArea drops the electrical-power term; a zero speed of sound keeps
// DragCoefficient. Allocates nothing.
void UpdateEnvironment();

// The update as the simulation step runs it. The vehicle's temperature (and, with the solar wind
// off, its pressure) is only shown, logged and recorded, so unless the planet shadow or the solar
// wind is on it is left to be worked out when something reads it: VehicleTemperature keeps the
// value shown before until CompleteEnvironment, which the engine calls before every frontend
// entry and before it records or logs the value. Every reader gets what UpdateEnvironment would
// have left.
void StepEnvironment();

// Works out what the last StepEnvironment left; nothing when nothing is left.
void CompleteEnvironment();

// The step also leaves AxisZenithAngle, FlightZenithAngle and AngleOfAttack to be worked out:
// the next step's forces read them only in some phases. Each then holds a mark of its own (a
// NaN nothing else writes), and also the axis angle where it took the flight angle's mark;
// this puts the value in one of the three (nothing where it holds a value). The step's own
// readers settle the angle they read; CompleteEnvironment settles all three. A value written
// over a mark stands.
void SettleMarkedAngle(double &angle);
inline void SettleAngle(double &angle) {
    // Every step asks: only a NaN can be a mark, which is told without a call.
    if (std::isnan(angle))
        SettleMarkedAngle(angle);
}

// The sine of twice AngleOfAttack, which the lift takes: where the step's update left the angle
// (worked out since or not), from the sines and cosines of the two angles it is made of,
// without working either out (within a few units of the last place of 1 of the sine of the
// worked-out angle); so a flight is the same whether anything read the angle or not.
double DoubleAttackSine();

// The relative block for one planet without a surface model (Mercury, Venus, Jupiter, Saturn,
// Uranus, Neptune, Pluto): Sun vector, distance, altitude, relative velocity, radial and
// tangential speed, gravity; inside the near zone Proximity = 1 and, with a terrain model other
// than Spherical, the geodetic altitude.
void UpdateBodyRelative(BodyRecord &body);

// Height of the ground (m) below latitude and longitude (radians, over the rotating body) from
// the Earth's tile store, tile index and geoid grid, with the vertical scale; geoid receives the
// geoid height. A grid that is missing or not of its full size reads as 0.
void EarthGroundAt(const BodyRecord &earth, double latitude, double longitude, double scale,
                   double &ground, double &geoid);

// Height of the ground (m) from a 5760 x 2880 height grid of 1/16 degree (the Moon, Mars); 0
// when the grid is missing or not of its full size.
double GridGroundAt(const BodyRecord &body, double latitude, double longitude, double scale);

} // namespace tarvo
