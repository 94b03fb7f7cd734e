/*
 * Defines the program-wide flight environment values and their state before the first update: the
 * measurements start at 0, the zone and body numbers at fixed defaults.
 */
#include "state/environment.h"

namespace tarvo {

double NadirX = 0, NadirY = 0, NadirZ = 0;
double NearAltitude = 0;
// FreeTerrain sets this back to 0 along with the grids.
double GroundHeight = 0;
double HeightAboveGround = 0;
double VerticalSpeed = 0;
double AirflowX = 0, AirflowY = 0, AirflowZ = 0;
double Airspeed = 0;
double FlightPlaneNormalX = 0, FlightPlaneNormalY = 0, FlightPlaneNormalZ = 0;
double LiftDirectionX = 0, LiftDirectionY = 0, LiftDirectionZ = 0;
double AirDensity = 0;
double AirPressure = 0;
double AirTemperature = 0;
double AirHumidity = 0;
double CloudWater = 0;
double WindEast = 0, WindNorth = 0, WindVertical = 0, WindSpeed = 0;
double SpeedOfSound = 0;
double DragCoefficient = 0;
double AxisZenithAngle = 0;
double FlightZenithAngle = 0;
double AngleOfAttack = 0;
double VehicleTemperature = 0;
double SolarWindPressure = 0;

// Each current value starts equal to its previous one, so a comparison made before the first
// update finds no change.
int32_t Proximity = 3, PreviousProximity = 3;
int32_t ReferenceBody = 5, PreviousReferenceBody = 5;
int32_t OrbitZone = 5, PreviousOrbitZone = 5;
uint8_t SurfaceContact = 0;

} // namespace tarvo
