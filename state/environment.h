// Outputs of the environment update: what the engine, the panels, the log and the renderer know
// about the vehicle's surroundings after each step. Each keeps its value until the update (or
// the writer named in its comment) writes it again. Scene-frame vectors, SI units, radians.
#pragma once

#include "common/display_settings.h"

#include <cstdint>

namespace tarvo {

extern double NadirX, NadirY, NadirZ; // unit vector from the vehicle to the near body's centre
extern double NearAltitude;           // over the near body (Earth, Moon, Mars); 0 outside
extern double GroundHeight;           // ground below the vehicle; 0 without terrain
// GeoidUndulation, the geoid height below the vehicle on the Earth, is declared with the display
// settings (common/display_settings.h) because the length formatter reads it.
extern double HeightAboveGround;            // NearAltitude - GroundHeight
extern double VerticalSpeed;                // radial speed relative to the near body
extern double AirflowX, AirflowY, AirflowZ; // unit vector of the velocity relative to the air
extern double Airspeed;
extern double FlightPlaneNormalX, FlightPlaneNormalY, FlightPlaneNormalZ;
extern double LiftDirectionX, LiftDirectionY, LiftDirectionZ;
extern double AirDensity;                                   // kg/m³, 0 outside an atmosphere
extern double AirPressure;                                  // Pa
extern double AirTemperature;                               // K
extern double AirHumidity;                                  // %, weather grid only
extern double CloudWater;                                   // kg/kg, weather grid only
extern double WindEast, WindNorth, WindVertical, WindSpeed; // m/s, weather grid only
extern double SpeedOfSound;
extern double DragCoefficient;    // for the present Mach number; also set by the stage parsing
extern double AxisZenithAngle;    // vehicle axis to local vertical; also the reset and run loop
extern double FlightZenithAngle;  // airflow velocity to local vertical
extern double AngleOfAttack;      // also the reset and the run loop
extern double VehicleTemperature; // K
extern double SolarWindPressure;  // Pa

// 0 outside every near zone; 1 in a near zone without air; 2 in air at or above 100 km; 3 in air
// below 100 km.
extern int32_t Proximity, PreviousProximity;
// BodyCode of the body to which positions, altitudes and panels refer.
extern int32_t ReferenceBody, PreviousReferenceBody;
// BodyCode of the first planet whose orbit lies at or beyond the vehicle's Sun distance; 17
// beyond Pluto.
extern int32_t OrbitZone, PreviousOrbitZone;
// 1 when the vehicle was put back on a surface; the run loop, the reset and the snapshot jump
// clear it.
extern uint8_t SurfaceContact;

} // namespace tarvo
