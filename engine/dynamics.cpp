#include "engine/dynamics.h"

#include "common/vector_math.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/stages.h"
#include "propulsion/engines.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/geodesy.h"
#include "world/lanes.h"

#include <cmath>
#include <limits>

namespace tarvo {

namespace {

constexpr double kStandardGravity = 9.80665;
constexpr double kSeaLevelDensity = 1.225;

bool On(uint8_t flag) {
    return flag != 0;
}

// The engine stops: the next element may fire after its delay.
void StopEngine() {
    Thrust = 0;
    IgnitionTime = SimTime + NextStageDelay;
    EngineEvent = 2;
}

double SeaLevelToVacuumRatio() {
    return StageSeaLevelIsp > 0 ? StageVacuumIsp / StageSeaLevelIsp : 1;
}

// Thrust of the engine this step. False when the engine stopped before giving any impulse.
bool EngineThrust() {
    if (ThrustCurveIndex < 0) {
        if (AirDensity > 0)
            Thrust = On(IspSeaLevel)
                         ? StageThrustVacuum - AirDensity * StageThrustDelta / kSeaLevelDensity
                         : StageThrustVacuum;
        return true;
    }
    const double t = SimTime - IgnitionTime + TimeStep / 2;
    const int32_t last = StageCurvePointCount - 1;
    while (ThrustCurveIndex < last && t >= StageCurvePoints[size_t(ThrustCurveIndex + 1)].Time)
        ++ThrustCurveIndex;
    if (ThrustCurveIndex >= last) {
        Mass = StageEmptyMass;
        StopEngine();
        return false;
    }
    const ThrustPoint &p0 = StageCurvePoints[size_t(ThrustCurveIndex)];
    const ThrustPoint &p1 = StageCurvePoints[size_t(ThrustCurveIndex + 1)];
    const double span = p1.Time - p0.Time;
    const double f = span > 0 ? (t - p0.Time) / span : 1;
    Thrust = f * p1.Thrust + (1 - f) * p0.Thrust;
    if (!(Thrust > 0)) {
        Mass = StageEmptyMass;
        StopEngine();
        return false;
    }
    StageMassFlow = StageSeaLevelIsp > 0 ? Thrust / kStandardGravity / StageSeaLevelIsp : 0;
    const double r = SeaLevelToVacuumRatio();
    if (On(IspSeaLevel) && AirDensity > 0)
        Thrust = ((r - 1) * (1 - AirDensity / kSeaLevelDensity) + 1) * Thrust;
    else
        Thrust = r * Thrust;
    return true;
}

// Thrust limit and mass flow; returns the thrust acceleration and the force that acted.
double ThrustAcceleration(double &force) {
    if (ThrustLimitAccel != 0 && Mass > 0 && Thrust * Throttle / Mass > ThrustLimitAccel)
        Throttle = ThrustLimitAccel * Mass / Thrust;
    const double m0 = Mass;
    const double dm = StageMassFlow * Throttle * TimeStep;
    Mass = m0 - dm;
    force = Thrust * Throttle;
    if (!(Mass > StageEmptyMass)) {
        // Only the part burnt until the propellant ran out counts.
        Mass = StageEmptyMass;
        force = dm > 0 ? Thrust * Throttle * (m0 - StageEmptyMass) / dm : 0;
        StopEngine();
    }
    if (Mass < 0)
        Mass = 0;
    const double meanMass2 = m0 + Mass;
    return meanMass2 > 0 ? 2 * force / meanMass2 : 0;
}

// The vehicle back on its launch point, at rest on the turning ground.
void HoldOnGround() {
    double x, y, z, rho;
    GeodeticToCartesian(Earth, LaunchLatitude, LaunchLongitude, GroundHeight, x, y, z, rho, true,
                        false, false);
    double wx = 0, wy = 0, wz = Earth.RotationRate;
    TiltToScene(Earth, wx, wy, wz);
    const double rx = -Earth.X, ry = -Earth.Y, rz = -Earth.Z;
    ShipVelocityX = Earth.VX + wy * rz - wz * ry;
    ShipVelocityY = Earth.VY + wz * rx - wx * rz;
    ShipVelocityZ = Earth.VZ + wx * ry - wy * rx;
    ShipAccelX = ShipAccelY = ShipAccelZ = 0;
}

// The bodies in the order their pulls add up: the Earth, the Moon, the Sun, the planets.
BodyRecord *const kPullers[11] = {&Earth,   &Moon,   &Sun,    &Mercury, &Venus, &Mars,
                                  &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};

void AddPull(const BodyRecord &b, double k) {
    if (!(b.Distance > 0))
        return;
    ShipAccelX += k * b.X;
    ShipAccelY += k * b.Y;
    ShipAccelZ += k * b.Z;
}

// The pulls of the first n pullers on the vehicle, in their order; the quotients of each two
// are taken together.
void AddPulls(int n) {
    for (int i = 0; i < n; i += 2) {
        const BodyRecord &a = *kPullers[i];
        const BodyRecord &b = *kPullers[i + 1 < n ? i + 1 : i];
        const lanes::Two k =
            lanes::Make(a.Gravity, b.Gravity) / lanes::Make(a.Distance, b.Distance);
        AddPull(a, lanes::First(k));
        if (i + 1 < n)
            AddPull(b, lanes::Second(k));
    }
}

// The angle SetAxisZenith set and its cosine.
double gAxisAngle = std::numeric_limits<double>::quiet_NaN(), gAxisCosine = 0;

double AxisZenithCosine() {
    return AxisZenithAngle == gAxisAngle ? gAxisCosine : std::cos(AxisZenithAngle);
}

void Gravity() {
    if (GravityMode == 0)
        return;
    if (GravityMode == 1) {
        AddPulls(1);
        // The Earth feels the Moon in the integration whatever the model; the vehicle gets the
        // same push so that relative to the Earth it flies the two-body problem.
        const double d = Moon.SunDistance;
        if (d > 0) {
            const double k = Moon.GM / (d * d * d);
            ShipAccelX += k * Moon.SunX;
            ShipAccelY += k * Moon.SunY;
            ShipAccelZ += k * Moon.SunZ;
        }
        return;
    }
    AddPulls(GravityMode == 2 ? 2 : GravityMode == 3 ? 3 : 11);
}

void AirForces() {
    const double drag = 1 - 0.02 * TimeStep;
    DragAcceleration = Mass > 0 && drag > 0 ? 0.5 * DragCoefficient * ReferenceArea * AirDensity *
                                                  Airspeed * Airspeed / Mass / drag
                                            : 0;
    if (ParachuteArea != 0 && FirstApogee != 255 && Earth.Altitude < BrakeValue &&
        Earth.Altitude < 100000 && ReferenceArea > 0) {
        const double area = ParachuteArea < 0 ? -ParachuteArea * ReferenceArea : ParachuteArea;
        if (area > ReferenceArea)
            DragAcceleration = DragAcceleration * area / ReferenceArea;
    }
    if (On(AtmosphereDrag)) {
        ShipAccelX -= DragAcceleration * AirflowX;
        ShipAccelY -= DragAcceleration * AirflowY;
        ShipAccelZ -= DragAcceleration * AirflowZ;
    }
    DragLoss += DragAcceleration * TimeStep;
    if (FlightPhase > 3) {
        if (LiftLimitValue == 0 || StageLiftDragRatio <= 0 || DragAcceleration <= 0) {
            AxisZenithAngle = FlightZenithAngle;
            AngleOfAttack = 0;
            if (HeadingMode == 0) {
                HeadingMode = 1;
                HeadingX = AirflowX;
                HeadingY = AirflowY;
                HeadingZ = AirflowZ;
            }
        } else {
            if (LiftLimitValue >= 0) {
                AngleOfAttack = ArcSin(LiftLimitValue / StageLiftDragRatio / DragAcceleration) / 2;
                if (AngleOfAttack > 0.785398163397448)
                    AngleOfAttack = 0.785398163397448;
            } else {
                AngleOfAttack = -LiftLimitValue;
                if (AngleOfAttack > 1.5707963267949)
                    AngleOfAttack = 1.5707963267949;
            }
            SettleAngle(FlightZenithAngle);
            AxisZenithAngle = FlightZenithAngle - AngleOfAttack;
            if (HeadingMode == 0) {
                HeadingMode = 1;
                double s, c;
                RotateAboutAxis(AngleOfAttack, s, c, FlightPlaneNormalX, FlightPlaneNormalY,
                                FlightPlaneNormalZ, HeadingX, HeadingY, HeadingZ, AirflowX,
                                AirflowY, AirflowZ);
                if (AngleOfAttack == 0) {
                    HeadingX = AirflowX;
                    HeadingY = AirflowY;
                    HeadingZ = AirflowZ;
                }
            }
        }
    }
    LiftAcceleration = DragAcceleration * StageLiftDragRatio * DoubleAttackSine();
    if (On(AtmosphereLift)) {
        ShipAccelX += LiftAcceleration * LiftDirectionX;
        ShipAccelY += LiftAcceleration * LiftDirectionY;
        ShipAccelZ += LiftAcceleration * LiftDirectionZ;
    }
    LiftGain += LiftAcceleration * TimeStep;
}

void SpaceForces() {
    if (On(SolarWind) && Sun.Distance > 0) {
        CompleteEnvironment(); // the switch may have come on since the update
        const double s = SolarWindPressure * SurfaceArea / Sun.Distance;
        ShipAccelX -= s * Sun.X;
        ShipAccelY -= s * Sun.Y;
        ShipAccelZ -= s * Sun.Z;
    }
    DragAcceleration = 0;
    LiftAcceleration = 0;
}

void KeepInertial() {
    if (!InertialNeeded)
        return;
    InertialAccelX = ShipAccelX;
    InertialAccelY = ShipAccelY;
    InertialAccelZ = ShipAccelZ;
    InertialAcceleration =
        std::sqrt(ShipAccelX * ShipAccelX + ShipAccelY * ShipAccelY + ShipAccelZ * ShipAccelZ);
}

// End of the forces: the acceleration's length and, on the ground, the felt gravity.
void FinishAcceleration() {
    ShipAcceleration =
        std::sqrt(ShipAccelX * ShipAccelX + ShipAccelY * ShipAccelY + ShipAccelZ * ShipAccelZ);
    if (InertialNeeded && On(OnGround) && Earth.Distance > 0) {
        InertialAcceleration = Earth.Gravity;
        const double k = Earth.Gravity / Earth.Distance;
        InertialAccelX = -k * Earth.X;
        InertialAccelY = -k * Earth.Y;
        InertialAccelZ = -k * Earth.Z;
    }
}

void SunPull(BodyRecord &b, double x, double y, double z, double d) {
    if (!(d > 0))
        return;
    const double k = Sun.GM / (d * d * d) * TimeStep;
    b.VX -= k * x;
    b.VY -= k * y;
    b.VZ -= k * z;
}

void MoveWithShip(BodyRecord &b) {
    b.X += (b.VX - ShipVelocityX) * TimeStep;
    b.Y += (b.VY - ShipVelocityY) * TimeStep;
    b.Z += (b.VZ - ShipVelocityZ) * TimeStep;
    b.RotationAngle += b.RotationRate * TimeStep;
}

// The Sun's pull on a body over the step, k the Sun's GM over the cube of its distance d.
void SunPullBy(BodyRecord &b, double x, double y, double z, double d, double k) {
    if (!(d > 0))
        return;
    k *= TimeStep;
    b.VX -= k * x;
    b.VY -= k * y;
    b.VZ -= k * z;
}

double Cube(double d) {
    return d * d * d;
}

// Two planets one step round the Sun, their quotients taken together.
void PropagatePlanets(BodyRecord &a, BodyRecord &b) {
    const lanes::Two k =
        lanes::Both(Sun.GM) / lanes::Make(Cube(a.SunDistance), Cube(b.SunDistance));
    SunPullBy(a, a.SunX, a.SunY, a.SunZ, a.SunDistance, lanes::First(k));
    SunPullBy(b, b.SunX, b.SunY, b.SunZ, b.SunDistance, lanes::Second(k));
    MoveWithShip(a);
    MoveWithShip(b);
}

} // namespace

void ComputeForces() {
    ShipAccelX = ShipAccelY = ShipAccelZ = 0;
    double a = 0, force = 0;
    if (Thrust != 0 && EngineThrust())
        a = ThrustAcceleration(force);
    // A vehicle that has not lifted off stays on the ground until its engines lift it, also
    // while its first stage waits for ignition (Thrust 0).
    if (On(OnGround) && On(PlanetCollision)) {
        if (!(a > Earth.Gravity)) {
            HoldOnGround();
            FinishAcceleration();
            return;
        }
        if (HeightAboveGround > 0.001) {
            OnGround = 0;
            GroundContact = 2;
        }
    }
    if (a != 0) {
        ShipAccelX = a * HeadingX;
        ShipAccelY = a * HeadingY;
        ShipAccelZ = a * HeadingZ;
        DeltaVTotal += a * TimeStep;
        TotalImpulse += force * TimeStep;
        SettleAngle(AxisZenithAngle);
        GravityLoss +=
            (Earth.Gravity - Earth.CentripetalAcceleration) * AxisZenithCosine() * TimeStep;
    }
    if (AirDensity > 0)
        AirForces();
    else
        SpaceForces();
    KeepInertial();
    Gravity();
    FinishAcceleration();
}

void SetAxisZenith(double y, double z) {
    AxisZenithAngle = Atan2(y, z);
    // Whichever side the angle is put on, its cosine is -z / r.
    if (z != 0) {
        gAxisAngle = AxisZenithAngle;
        gAxisCosine = -z / std::sqrt(y * y + z * z);
    }
}

void PropagateBody(BodyRecord &body) {
    SunPull(body, body.SunX, body.SunY, body.SunZ, body.SunDistance);
    MoveWithShip(body);
}

void PropagateReleasedObject(ReleasedObject &o) {
    const double r = std::sqrt(o.X * o.X + o.Y * o.Y + o.Z * o.Z);
    if (r - Earth.EquatorialRadius > 0) {
        const double g = Earth.GM / (r * r * r) * TimeStep;
        o.VelocityX -= g * o.X;
        o.VelocityY -= g * o.Y;
        o.VelocityZ -= g * o.Z;
        o.X += o.VelocityX * TimeStep;
        o.Y += o.VelocityY * TimeStep;
        o.Z += o.VelocityZ * TimeStep;
        return;
    }
    // On the ground: turn with the Earth about its axis.
    const double tilt = Earth.TiltX, turn = Earth.RotationRate * TimeStep;
    Rotate2D(-tilt, o.Y, o.Z);
    Rotate2D(turn, o.X, o.Y);
    Rotate2D(tilt, o.Y, o.Z);
    Rotate2D(-tilt, o.VelocityY, o.VelocityZ);
    Rotate2D(turn, o.VelocityX, o.VelocityY);
    Rotate2D(tilt, o.VelocityY, o.VelocityZ);
}

void IntegrateStep() {
    const double dt = TimeStep;
    ShipVelocityX += ShipAccelX * dt;
    ShipVelocityY += ShipAccelY * dt;
    ShipVelocityZ += ShipAccelZ * dt;
    // The Earth and the Moon pull each other whatever the gravity model; with the Sun its pull
    // on the Earth is taken in the same pair, on the Moon in one with Mercury's.
    const double d = Moon.SunDistance;
    double k = 0, earthSun = 0;
    if (GravityMode >= 3) {
        const lanes::Two q =
            lanes::Make(dt, Sun.GM) / lanes::Make(Cube(d), Cube(Earth.SunDistance));
        k = lanes::First(q);
        earthSun = lanes::Second(q);
    } else if (d > 0) {
        k = dt / Cube(d);
    }
    if (d > 0) {
        Earth.VX += Moon.GM * k * Moon.SunX;
        Earth.VY += Moon.GM * k * Moon.SunY;
        Earth.VZ += Moon.GM * k * Moon.SunZ;
        Moon.VX -= Earth.GM * k * Moon.SunX;
        Moon.VY -= Earth.GM * k * Moon.SunY;
        Moon.VZ -= Earth.GM * k * Moon.SunZ;
    }
    if (GravityMode >= 3) {
        SunPullBy(Earth, Earth.SunX, Earth.SunY, Earth.SunZ, Earth.SunDistance, earthSun);
        const double moonSun = Cube(Moon.MoonSunDistance);
        if (GravityMode >= 4) {
            const lanes::Two q =
                lanes::Both(Sun.GM) / lanes::Make(moonSun, Cube(Mercury.SunDistance));
            SunPullBy(Moon, Moon.MoonSunX, Moon.MoonSunY, Moon.MoonSunZ, Moon.MoonSunDistance,
                      lanes::First(q));
            SunPullBy(Mercury, Mercury.SunX, Mercury.SunY, Mercury.SunZ, Mercury.SunDistance,
                      lanes::Second(q));
            MoveWithShip(Mercury);
            PropagatePlanets(Venus, Mars);
            PropagatePlanets(Jupiter, Saturn);
            PropagatePlanets(Uranus, Neptune);
            PropagateBody(Pluto);
        } else {
            SunPullBy(Moon, Moon.MoonSunX, Moon.MoonSunY, Moon.MoonSunZ, Moon.MoonSunDistance,
                      Sun.GM / moonSun);
        }
    }
    Sun.X -= ShipVelocityX * dt;
    Sun.Y -= ShipVelocityY * dt;
    Sun.Z -= ShipVelocityZ * dt;
    Sun.RotationAngle += Sun.RotationRate * dt;
    MoveWithShip(Earth);
    MoveWithShip(Moon);
    if (On(EmptyStages)) {
        const int32_t first = AskFrontend(EngineFrontend.TrackCount) != 0 ? 0 : 1;
        for (int32_t i = first; i <= ReleasedObjectCount && size_t(i) < ReleasedObjects.size(); ++i)
            PropagateReleasedObject(ReleasedObjects[size_t(i)]);
    }
}

} // namespace tarvo
