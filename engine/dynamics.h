// The physics of one time step: thrust and mass flow, the hold on the ground and the lift-off,
// drag, parachute, lift, solar pressure, gravity, the DeltaV sums, and the semi-implicit Euler
// integration of the vehicle, the Earth and the Moon, the planets and the released objects.
//
// Frame: vehicle-centred, inertial, ecliptic axes; body positions relative to the vehicle, body
// and vehicle velocities inertial. The distances, gravities and air values used here are those
// of the previous environment update, so no square root is taken per body and nothing is
// allocated. A zero mass, distance or Isp leaves the term it would divide out (no NaN reaches the
// state).
#pragma once

namespace tarvo {

struct BodyRecord;
struct ReleasedObject;

// Step item 6: the forces and accelerations of the step, into ShipAccel, ShipAcceleration, the
// drag and lift accelerations, the felt acceleration (with InertialNeeded), the DeltaV sums,
// Thrust, Throttle, Mass and the engine stop (EngineEvent 2, IgnitionTime). A vehicle standing
// on the ground (OnGround with PlanetCollision) whose thrust does not beat gravity is held on the
// launch point, at rest on the turning ground; one that rises 0.001 m lifts off (GroundContact
// 2).
void ComputeForces();

// Step item 7: velocities, then the Earth-Moon pull, the Sun's pull (models 3 and 4), the planets
// (model 4), the positions and rotations, and the released objects (EmptyStages).
void IntegrateStep();

// AxisZenithAngle = Atan2(y, z) of the vehicle's vertical (y, z) in its own frame, as the
// pitch programme takes it; the gravity loss then has the angle's cosine from y and z without
// a cosine of the angle (within a unit or two of the last place).
void SetAxisZenith(double y, double z);

// One planet one step round the Sun (Mercury to Pluto with the All-planets model).
void PropagateBody(BodyRecord &body);

// One released object one step under the Earth's gravity; on or below the surface it turns with
// the Earth.
void PropagateReleasedObject(ReleasedObject &object);

} // namespace tarvo
