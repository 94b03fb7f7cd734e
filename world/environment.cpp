#include "world/environment.h"

#include "common/vector_math.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/geodesy.h"
#include "world/lanes.h"
#include "world/weather_hook.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
// Below this speed relative to the air the vehicle is at rest: no airflow direction.
constexpr double kAtRestSpeed = 1e-6;
constexpr double kAirTop = 500000;                // m: air is computed only below this altitude
constexpr double kUpperAir = 100000;              // m: Proximity 3 below, 2 above
constexpr double kEarthDistance = 1.495978707e11; // Sun distance when the Sun is not simulated

bool On(uint8_t flag) {
    return flag != 0;
}

double Length(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// ---- Pieces of the update.

// The results of the relative block for one body.
void SetRelative(BodyRecord &b, double distance, double altitude, double rvx, double rvy,
                 double rvz, double speed, double radial, double tangential2, double centripetal,
                 double gravity) {
    b.Distance = distance;
    b.Altitude = altitude;
    b.RelVX = rvx;
    b.RelVY = rvy;
    b.RelVZ = rvz;
    b.RelSpeed = speed;
    b.RadialSpeed = radial;
    b.TangentialSpeed2 = tangential2;
    b.CentripetalAcceleration = distance > 0 ? centripetal : 0;
    b.Gravity = distance > 0 ? gravity : 0;
}

// Steps 1 to 6 of the relative blocks of n bodies, two at a time (the last pair's two may be the
// same body). Each stage runs over all the pairs before the next, so that the roots and
// quotients of different pairs overlap instead of each waiting for the one before.
template <int N> void RelativeBlocks(BodyRecord *const *bodies) {
    using namespace lanes;
    constexpr int kPairs = (N + 1) / 2;
    BodyRecord *a[kPairs], *b[kPairs];
    for (int p = 0; p < kPairs; ++p) {
        a[p] = bodies[2 * p];
        b[p] = bodies[2 * p + 1 < N ? 2 * p + 1 : 2 * p];
    }
    Two rvx[kPairs], rvy[kPairs], rvz[kPairs], distance[kPairs], speed[kPairs];
    for (int p = 0; p < kPairs; ++p) {
        rvx[p] = Both(ShipVelocityX) - Make(a[p]->VX, b[p]->VX);
        rvy[p] = Both(ShipVelocityY) - Make(a[p]->VY, b[p]->VY);
        rvz[p] = Both(ShipVelocityZ) - Make(a[p]->VZ, b[p]->VZ);
        distance[p] = Sqrt(Square(Make(a[p]->X, b[p]->X), Make(a[p]->Y, b[p]->Y),
                                  Make(a[p]->Z, b[p]->Z)));
        speed[p] = Sqrt(Square(rvx[p], rvy[p], rvz[p]));
    }
    Two radial[kPairs], gravity[kPairs];
    for (int p = 0; p < kPairs; ++p) {
        radial[p] = TimeStep != 0 ? (distance[p] - Make(a[p]->PreviousDistance,
                                                        b[p]->PreviousDistance)) /
                                        Both(TimeStep)
                                  : Both(0);
        gravity[p] = Make(a[p]->GM, b[p]->GM) / distance[p];
    }
    for (int p = 0; p < kPairs; ++p) {
        const Two tangential2 = speed[p] * speed[p] - radial[p] * radial[p];
        const Two centripetal = tangential2 / distance[p];
        const Two g = gravity[p] / distance[p];
        const Two altitude =
            distance[p] - Make(a[p]->EquatorialRadius, b[p]->EquatorialRadius);
        SetRelative(*a[p], First(distance[p]), First(altitude), First(rvx[p]), First(rvy[p]),
                    First(rvz[p]), First(speed[p]), First(radial[p]), First(tangential2),
                    First(centripetal), First(g));
        SetRelative(*b[p], Second(distance[p]), Second(altitude), Second(rvx[p]),
                    Second(rvy[p]), Second(rvz[p]), Second(speed[p]), Second(radial[p]),
                    Second(tangential2), Second(centripetal), Second(g));
    }
}

bool Inside(const BodyRecord &b) {
    return b.Distance < b.Diameter;
}

// The half chord of a + b for two unit vectors a and -b: q = |a + b|^2 / 4.
double HalfChord(double sx, double sy, double sz) {
    return (sx * sx + sy * sy + sz * sz) / 4;
}

// The angle between the two vectors from their half chord q.
double HalfChordAngleOf(double q) {
    if (!(q > 0))
        return 0;
    if (q >= 1)
        return kPi;
    const lanes::Two r = lanes::Sqrt(lanes::Make(q, 1 - q));
    return 2 * std::atan(lanes::First(r) / lanes::Second(r));
}

double HalfChordAngle(double sx, double sy, double sz) {
    return HalfChordAngleOf(HalfChord(sx, sy, sz));
}

// The zenith angle of the airflow from the sine sn of its angle to the flight plane's normal
// (the cross product's length), beyond the right angle when the vehicle descends.
double ZenithOf(double sn, bool down) {
    const double angle = sn >= 1 ? kHalfPi : std::atan(sn / std::sqrt(1 - sn * sn));
    return down ? kPi - angle : angle;
}

// ---- The angles worked out when read.
//
// The axis and flight zenith angles and the angle of attack are read by the next step's forces
// only in some phases (the axis angle not while a programme sets it, the attack not while the
// forces set it) and else only shown: the step's update leaves each as a mark of its own (a NaN
// that nothing else writes) with what it is worked out from, and SettleAngle puts in the value.
// The forces may copy the flight angle's mark into the axis angle, which settles there too; any
// other value written over a mark stands.

constexpr uint64_t kAxisMark = 0x7ff8'7a61'7869'7301, kFlightMark = 0x7ff8'7a66'6c69'6702,
                   kAttackMark = 0x7ff8'7a61'7474'6b03;

double Mark(uint64_t bits) {
    return std::bit_cast<double>(bits);
}

bool Holds(const double &v, uint64_t mark) {
    return std::bit_cast<uint64_t>(v) == mark;
}

struct LeftAngles {
    double axisQ = 0;                  // the axis angle's half chord
    double flightSn = 0;               // the flight angle's sine
    bool flightDown = false;           // and its side
    double attackSn = 0;               // the attack's flight angle
    bool attackDown = false;
    bool attackAxisLeft = false;       // the attack's axis angle: its half chord, or its value
    double attackAxis = 0;
    // The attack worked out from these, once it was: the lift takes the sine of twice it from
    // them too, whether something read the angle first or not.
    bool attackWorked = false;
    double attack = 0;
};
LeftAngles gLeft;

double AngleOfMark(uint64_t mark) {
    if (mark == kAxisMark)
        return HalfChordAngleOf(gLeft.axisQ);
    if (mark == kFlightMark)
        return ZenithOf(gLeft.flightSn, gLeft.flightDown);
    return ZenithOf(gLeft.attackSn, gLeft.attackDown) -
           (gLeft.attackAxisLeft ? HalfChordAngleOf(gLeft.attackAxis) : gLeft.attackAxis);
}

// The axis angle from the half chord q, left to be worked out. No other of the three takes the
// axis angle's mark.
void LeaveAxisAngle(double q) {
    gLeft.axisQ = q;
    AxisZenithAngle = Mark(kAxisMark);
}

// The flight angle and the attack (the flight angle minus the axis angle as it stands now),
// left to be worked out. Only the axis angle takes the flight angle's mark, and that one is
// settled first.
void LeaveFlightAngles(double sn, bool down) {
    if (Holds(AxisZenithAngle, kFlightMark))
        AxisZenithAngle = AngleOfMark(kFlightMark);
    gLeft.flightSn = gLeft.attackSn = sn;
    gLeft.flightDown = gLeft.attackDown = down;
    gLeft.attackAxisLeft = Holds(AxisZenithAngle, kAxisMark);
    gLeft.attackAxis = gLeft.attackAxisLeft ? gLeft.axisQ : AxisZenithAngle;
    gLeft.attackWorked = false;
    FlightZenithAngle = Mark(kFlightMark);
    AngleOfAttack = Mark(kAttackMark);
}

void SettleAllAngles() {
    SettleAngle(AxisZenithAngle);
    SettleAngle(FlightZenithAngle);
    SettleAngle(AngleOfAttack);
}

// Step 7: the angle between the vehicle axis and the upward vertical of body b.
void AxisZenithFrom(const BodyRecord &b) {
    if (!(b.Distance > 0))
        return;
    LeaveAxisAngle(HalfChord(b.X / b.Distance + HeadingX, b.Y / b.Distance + HeadingY,
                             b.Z / b.Distance + HeadingZ));
}

// The Sun vectors of two bodies (perhaps the same) from the body from.
void SunVectorPair(BodyRecord &a, BodyRecord &b, const BodyRecord &from) {
    using namespace lanes;
    const Two sx = Make(a.X, b.X) - Both(from.X);
    const Two sy = Make(a.Y, b.Y) - Both(from.Y);
    const Two sz = Make(a.Z, b.Z) - Both(from.Z);
    const Two distance = Sqrt(Square(sx, sy, sz));
    a.SunX = First(sx);
    a.SunY = First(sy);
    a.SunZ = First(sz);
    a.SunDistance = First(distance);
    b.SunX = Second(sx);
    b.SunY = Second(sy);
    b.SunZ = Second(sz);
    b.SunDistance = Second(distance);
}

void SunVectors(BodyRecord *const *bodies, int n, const BodyRecord &from) {
    for (int i = 0; i < n; i += 2)
        SunVectorPair(*bodies[i], *bodies[i + 1 < n ? i + 1 : i], from);
}

// The Moon's Sun vector (Moon minus Earth) and, with the Earth-Moon-Sun model, the Earth's and
// the Moon's vectors from the Sun and the Sun's distance.
void EarthMoonSunVectors() {
    if (GravityMode < 3) {
        Moon.SunX = Moon.X - Earth.X;
        Moon.SunY = Moon.Y - Earth.Y;
        Moon.SunZ = Moon.Z - Earth.Z;
        Moon.SunDistance = Length(Moon.SunX, Moon.SunY, Moon.SunZ);
        return;
    }
    using namespace lanes;
    // Lanes: the Moon from the Earth and the Earth from the Sun; the Moon from the Sun and the
    // Sun from the vehicle.
    const Two ax = Make(Moon.X - Earth.X, Earth.X - Sun.X);
    const Two ay = Make(Moon.Y - Earth.Y, Earth.Y - Sun.Y);
    const Two az = Make(Moon.Z - Earth.Z, Earth.Z - Sun.Z);
    const Two bx = Make(Moon.X - Sun.X, Sun.X);
    const Two by = Make(Moon.Y - Sun.Y, Sun.Y);
    const Two bz = Make(Moon.Z - Sun.Z, Sun.Z);
    const Two da = Sqrt(Square(ax, ay, az)), db = Sqrt(Square(bx, by, bz));
    Moon.SunX = First(ax);
    Moon.SunY = First(ay);
    Moon.SunZ = First(az);
    Moon.SunDistance = First(da);
    Earth.SunX = Second(ax);
    Earth.SunY = Second(ay);
    Earth.SunZ = Second(az);
    Earth.SunDistance = Second(da);
    Moon.MoonSunX = First(bx);
    Moon.MoonSunY = First(by);
    Moon.MoonSunZ = First(bz);
    Moon.MoonSunDistance = First(db);
    Sun.Distance = Second(db);
}

// Int(x) of a finite x, clamped into lo..hi.
int32_t WholeClamped(double x, int32_t lo, int32_t hi) {
    if (!(x >= lo))
        return lo;
    if (x >= hi)
        return hi;
    return int32_t(std::floor(x));
}

// Column of a longitude on a grid of cells per degree, wrapped once into 0..columns - 1.
int32_t GridColumn(double longitude, int32_t perDegree) {
    const int32_t columns = 360 * perDegree;
    const double c = std::floor((longitude / kDegree + 180) * perDegree + 0.5);
    if (!(c > -columns && c < 2.0 * columns))
        return 0;
    int32_t column = int32_t(c);
    if (column < 0)
        column += columns;
    if (column >= columns)
        column -= columns;
    return column;
}

int32_t GridRow(double latitude, int32_t perDegree) {
    return WholeClamped(std::floor((latitude / kDegree + 90) * perDegree + 0.5), 0,
                        180 * perDegree - 1);
}

// The weather-grid air and, with Wind on, the wind added to the surface velocity. Returns false
// when the table must give the air.
bool WeatherAir(const BodyRecord &b, double &svx, double &svy, double &svz) {
    if (AtmosphereMode == 0 || !WeatherModelLink.SampleAtVehicle)
        return false;
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(b, lat, lon, alt, 0, 0, 0, true);
    WeatherAtVehicle air;
    const WeatherSampleResult result =
        WeatherModelLink.SampleAtVehicle(AtmosphereMode, lat, lon, alt, air);
    if (result == WeatherSampleResult::NoGrid)
        return false;
    if (result == WeatherSampleResult::TableNoWind) {
        WindEast = WindNorth = WindVertical = WindSpeed = 0;
        return false;
    }
    AirPressure = air.Pressure;
    AirTemperature = air.Temperature;
    AirHumidity = air.Humidity;
    CloudWater = air.CloudWater;
    WindEast = air.WindEast;
    WindNorth = air.WindNorth;
    WindVertical = air.WindVertical;
    AirDensity =
        AirTemperature > 0 && b.GasConstant > 0 ? AirPressure / AirTemperature / b.GasConstant : 0;
    WindSpeed = std::sqrt(WindEast * WindEast + WindNorth * WindNorth);
    if (On(Wind)) {
        double x = WindEast, y = -WindVertical, z = -WindNorth;
        Rotate2D(lat, y, z);
        Rotate2D(b.RotationAngle + lon, x, y);
        Rotate2D(b.TiltX, y, z);
        svx += x;
        svy += y;
        svz += z;
    }
    return true;
}

// Step 7 of the air: the drag coefficient at the present Mach number.
void DragByMach(bool mars) {
    const int32_t points =
        DragCurvePoints < int32_t(DragCurve.size()) ? DragCurvePoints : int32_t(DragCurve.size());
    if (points <= 0) {
        if (mars)
            DragCoefficient = 0.5;
        return;
    }
    if (points == 1) {
        DragCoefficient = DragCurve[0];
        return;
    }
    if (!(SpeedOfSound > 0) || !(DragCurveMachStep > 0))
        return;
    const double m = Airspeed / SpeedOfSound / DragCurveMachStep;
    if (m < points - 1) {
        const int32_t i = m > 0 ? int32_t(m) : 0;
        const double f = m - i;
        DragCoefficient = (1 - f) * DragCurve[i] + f * DragCurve[i + 1];
    } else {
        DragCoefficient = DragCurve[points - 1];
    }
}

enum class Surface { Earth, Moon, Mars };

// Airspeed and the airflow direction from the velocity relative to the air and its length; at
// rest no direction.
void SetAirflow(double vx, double vy, double vz, double speed) {
    Airspeed = speed;
    if (Airspeed >= kAtRestSpeed) {
        AirflowX = vx / Airspeed;
        AirflowY = vy / Airspeed;
        AirflowZ = vz / Airspeed;
    } else {
        AirflowX = AirflowY = AirflowZ = 0;
    }
}

// The near-zone branch of the Earth, the Moon or Mars.
void NearBody(BodyRecord &b, Surface kind) {
    // 1. Position over the rotating body.
    double lat = 0, lon = 0;
    if (TerrainMode != 0)
        CartesianToGeodetic(b, lat, lon, b.Altitude, 0, 0, 0, true);
    // 2. Ground.
    if (kind == Surface::Earth) {
        if (TerrainMode == 2) {
            EarthGroundAt(b, lat, lon, TerrainScale, GroundHeight, GeoidUndulation);
        } else {
            GroundHeight = 0;
            GeoidUndulation = 0;
        }
    } else if (TerrainMode == 2) {
        GroundHeight = GridGroundAt(b, lat, lon, TerrainScale);
    }
    // 3. Velocity relative to the turning surface (the air at rest).
    const double w = b.RotationRate, s = b.TiltSin, k = b.TiltCos;
    double svx, svy, svz;
    if (kind == Surface::Earth) {
        svx = b.RelVX - w * (s * b.Z + k * b.Y);
        svy = b.RelVY + w * k * b.X;
        svz = b.RelVZ + w * s * b.X;
    } else {
        svx = b.RelVX - w * k * b.Y;
        svy = b.RelVY - w * (s * b.Z - k * b.X);
        svz = b.RelVZ + w * s * b.Y;
    }
    b.SurfVX = svx;
    b.SurfVY = svy;
    b.SurfVZ = svz;
    b.SurfSpeed = Length(svx, svy, svz);
    // 4. Near-body outputs: the airflow and the nadir, whose quotients are taken in pairs; the
    // axis zenith angle is taken from the nadir.
    Airspeed = b.SurfSpeed;
    {
        using namespace lanes;
        const Two ux = Make(svx, b.X) / Make(Airspeed, b.Distance);
        const Two uy = Make(svy, b.Y) / Make(Airspeed, b.Distance);
        const Two uz = Make(svz, b.Z) / Make(Airspeed, b.Distance);
        if (Airspeed >= kAtRestSpeed) {
            AirflowX = First(ux);
            AirflowY = First(uy);
            AirflowZ = First(uz);
        } else {
            AirflowX = AirflowY = AirflowZ = 0;
        }
        if (b.Distance > 0) {
            NadirX = Second(ux);
            NadirY = Second(uy);
            NadirZ = Second(uz);
            LeaveAxisAngle(HalfChord(NadirX + HeadingX, NadirY + HeadingY, NadirZ + HeadingZ));
        }
    }
    NearAltitude = b.Altitude;
    VerticalSpeed = b.RadialSpeed;
    HeightAboveGround = b.Altitude - GroundHeight;
    if (kind == Surface::Moon) {
        Proximity = 1;
        return;
    }
    // 5. Air.
    if (!(b.Altitude < kAirTop)) {
        AirDensity = 0;
        VehicleTemperature = 0;
        Proximity = 1;
        return;
    }
    if (kind == Surface::Earth && WeatherAir(b, svx, svy, svz))
        SetAirflow(svx, svy, svz, Length(svx, svy, svz));
    else
        AtmosphereAt(b.AtmosphereTable, b.Altitude, AirDensity, AirPressure, AirTemperature);
    // 6. Speed of sound; 7. drag coefficient.
    const double sound2 = b.GasConstant * AirTemperature * b.Gamma;
    SpeedOfSound = sound2 > 0 ? std::sqrt(sound2) : 0;
    DragByMach(kind == Surface::Mars);
    // 8 to 11. Flight plane, flight zenith angle, lift direction, angle of attack.
    if (Airspeed >= kAtRestSpeed) {
        double nx = AirflowY * NadirZ - AirflowZ * NadirY;
        double ny = AirflowZ * NadirX - AirflowX * NadirZ;
        double nz = AirflowX * NadirY - AirflowY * NadirX;
        const double sn = Length(nx, ny, nz);
        if (sn > 0) {
            const lanes::Two nxy = lanes::Make(nx, ny) / lanes::Both(sn);
            nx = lanes::First(nxy);
            ny = lanes::Second(nxy);
            nz /= sn;
        }
        FlightPlaneNormalX = nx;
        FlightPlaneNormalY = ny;
        FlightPlaneNormalZ = nz;
        LeaveFlightAngles(sn, VerticalSpeed < 0);
        LiftDirectionX = AirflowY * nz - AirflowZ * ny;
        LiftDirectionY = AirflowZ * nx - AirflowX * nz;
        LiftDirectionZ = AirflowX * ny - AirflowY * nx;
        if (kind == Surface::Mars && FlightPhase == 2)
            AngleOfAttack =
                On(LandingManeuverOption)
                    ? HalfChordAngle(HeadingX - AirflowX, HeadingY - AirflowY, HeadingZ - AirflowZ)
                    : kPi;
    } else {
        FlightZenithAngle = 0;
        AngleOfAttack = 0;
    }
    // 12. Drag heating, the start of the heat-flux sum; 13. proximity.
    VehicleTemperature = DragCoefficient * AirDensity * Airspeed * Airspeed * Airspeed;
    Proximity = b.Altitude < kUpperAir ? 3 : 2;
}

// A body with a surface model and air (the Earth, Mars) outside or inside its near zone.
void SurfaceBody(BodyRecord &b, Surface kind, double zenithReach) {
    if (!Inside(b)) {
        if (FlightPhase <= 3 && b.Altitude < zenithReach)
            AxisZenithFrom(b);
        b.SurfSpeed = 0;
        return;
    }
    NearBody(b, kind);
}

int32_t OrbitZoneOf(double d) {
    if (d <= Mars.SunDistance && d > Earth.SunDistance)
        return 11;
    if (d <= Mars.SunDistance && d > Venus.SunDistance)
        return 5;
    if (d <= Mars.SunDistance && d > Mercury.SunDistance)
        return 10;
    if (d <= Mercury.SunDistance)
        return 9;
    if (d > Mars.SunDistance && d <= Jupiter.SunDistance)
        return 12;
    if (d > Jupiter.SunDistance && d <= Saturn.SunDistance)
        return 13;
    if (d > Saturn.SunDistance && d <= Uranus.SunDistance)
        return 14;
    if (d > Uranus.SunDistance && d <= Neptune.SunDistance)
        return 15;
    if (d > Neptune.SunDistance && d <= Pluto.SunDistance)
        return 16;
    return 17;
}

// What the vehicle's temperature is worked out from: the update's values as they were when it
// ran, so that working it out later gives the same value.
struct RadiationInputs {
    uint8_t gravity = 0;
    bool shadow = false;
    double heating = 0; // drag heating in the air, else 0
    double density = 0, airTemperature = 0;
    double surfaceArea = 0, power = 0, emissivity = 0;
    double sunDistance = 0; // the Sun's, from the vehicle
    // The Earth, the Moon and, with the All-planets model, the planets in their order: the
    // vehicle's distance and the body's from the Sun.
    int count = 0;
    double distance[10] = {}, bodySunDistance[10] = {};
};

const BodyRecord *const kLitBodies[10] = {&Earth,   &Moon,   &Mercury, &Venus,   &Mars,
                                          &Jupiter, &Saturn, &Uranus,  &Neptune, &Pluto};

void TakeRadiationInputs(RadiationInputs &in) {
    in.gravity = GravityMode;
    in.shadow = On(PlanetShadow);
    in.heating = VehicleTemperature;
    in.density = AirDensity;
    in.airTemperature = AirTemperature;
    in.surfaceArea = SurfaceArea;
    in.power = ElectricalPower;
    in.emissivity = Emissivity;
    in.sunDistance = Sun.Distance;
    if (GravityMode >= 4) {
        in.count = 10;
        for (int i = 0; i < in.count; ++i) {
            in.distance[i] = kLitBodies[i]->Distance;
            in.bodySunDistance[i] = kLitBodies[i]->SunDistance;
        }
        in.bodySunDistance[1] = Moon.MoonSunDistance;
    } else if (GravityMode == 3) {
        in.count = 2;
        in.distance[0] = Earth.Distance;
        in.distance[1] = Moon.Distance;
        in.bodySunDistance[0] = Earth.SunDistance;
        in.bodySunDistance[1] = Moon.MoonSunDistance;
    } else {
        in.count = 0;
        in.distance[0] = Earth.Distance;
        in.distance[1] = Moon.Distance;
    }
}

void SetWindPressure(double d, double density) {
    if (d > 0)
        SolarWindPressure = density == 0 ? 5.6e13 / (d * d) : 0;
}

// The shadow of body b over the Sun, seen along the unit vector (vx, vy, vz) to the Sun; the
// body lies nearer the Sun than the vehicle, at (sunX, sunY, sunZ) from it.
bool Shades(const BodyRecord &b, double sunX, double sunY, double sunZ, double sunDistance,
            double vx, double vy, double vz) {
    const double alpha = std::atan(b.EquatorialRadius / sunDistance);
    double ux = sunX / sunDistance, uy = sunY / sunDistance, uz = sunZ / sunDistance;
    const double beta = VectorAngle(ux, uy, uz, vx, vy, vz, false, false);
    return alpha > beta;
}

// Whether a body shades the Sun; only with the planet shadow on, and then straight from the
// bodies, as the update has left them.
bool AnyShade(const RadiationInputs &in) {
    const double d = in.sunDistance;
    if (!in.shadow || !(d > 0))
        return false;
    const double vx = -Sun.X / d, vy = -Sun.Y / d, vz = -Sun.Z / d;
    for (int i = 0; i < in.count; ++i) {
        const BodyRecord &b = *kLitBodies[i];
        const double sd = in.bodySunDistance[i];
        const bool moon = i == 1;
        if (d >= sd && sd > 0 &&
            Shades(b, moon ? Moon.MoonSunX : b.SunX, moon ? Moon.MoonSunY : b.SunY,
                   moon ? Moon.MoonSunZ : b.SunZ, sd, vx, vy, vz))
            return true;
    }
    return false;
}

// Radiation, shadow, solar wind and the vehicle's temperature.
void Radiation(const RadiationInputs &in) {
    double flux = in.heating;
    double electrical = 0;
    if (in.gravity >= 3) {
        const double d = in.sunDistance;
        // Each body's light (its own heat when it lies nearer the Sun than the vehicle, else
        // its day side), then the Sun's light and the electrical power per area: their
        // quotients go through the divider in pairs, the sum keeps the bodies' order.
        const int n = in.count;
        auto light = [&](int i) {
            if (i == n)
                return Sun.DayIntensity;
            if (i > n)
                return in.power;
            return d >= in.bodySunDistance[i] ? kLitBodies[i]->ThermalIntensity
                                              : kLitBodies[i]->DayIntensity;
        };
        auto square = [&](int i) {
            if (i == n)
                return d * d;
            if (i > n)
                return in.surfaceArea;
            return in.distance[i] * in.distance[i];
        };
        double q[12];
        for (int i = 0; i < n + 2; i += 2) {
            const lanes::Two t =
                lanes::Make(light(i), light(i + 1)) / lanes::Make(square(i), square(i + 1));
            q[i] = lanes::First(t);
            q[i + 1] = lanes::Second(t);
        }
        for (int i = 0; i < n; ++i)
            if (square(i) > 0)
                flux += q[i];
        if (!AnyShade(in)) {
            if (d > 0)
                flux += q[n];
            SetWindPressure(d, in.density);
        }
        if (in.surfaceArea > 0)
            electrical = q[n + 1];
    } else {
        flux = Sun.DayIntensity / (kEarthDistance * kEarthDistance) + flux;
        if (in.distance[0] > 0)
            flux += Earth.DayIntensity / (in.distance[0] * in.distance[0]);
        if (in.distance[1] > 0)
            flux += Moon.DayIntensity / (in.distance[1] * in.distance[1]);
        SetWindPressure(in.sunDistance, in.density);
        if (in.surfaceArea > 0)
            electrical = in.power / in.surfaceArea;
    }
    const double balance =
        (flux / 4 + 3.12659812624336e-6 + electrical) * in.emissivity / 5.6703e-8;
    if (in.density > 1) { // dense air: the vehicle takes the air's temperature
        VehicleTemperature = in.airTemperature;
        return;
    }
    // The fourth root as two square roots: a power costs several times as much, and the two
    // differ at most in the last bit of a value that is only shown and logged.
    const double t = balance > 0 ? std::sqrt(std::sqrt(balance)) : 0;
    VehicleTemperature = t;
    if (in.density > 0)
        VehicleTemperature = (1 - in.density) * t + in.density * in.airTemperature;
}

// The inputs of the last update's temperature; pending while a step's update left it to be
// worked out.
RadiationInputs gRadiation;
bool gRadiationPending = false;

void Contact(BodyRecord &b) {
    if (GroundHeight - 0.001 > b.Altitude && On(PlanetCollision)) {
        SurfaceContact = 1;
        PositionAtAltitude(b, GroundHeight);
    }
}

void ChooseReferenceBody() {
    if (Earth.Altitude < 1e9) {
        ReferenceBody = CodeEarth;
        Contact(Earth);
        if (Moon.Altitude < 5e7) {
            ReferenceBody = CodeMoon;
            Contact(Moon);
        }
        return;
    }
    if (GravityMode <= 3) {
        ReferenceBody = CodeSun;
        Contact(Sun);
        return;
    }
    const struct {
        BodyRecord *body;
        double reach;
        int32_t code;
    } order[] = {
        {&Mercury, 1e9, CodeMercury},    {&Venus, 1e9, CodeVenus},      {&Mars, 1e9, CodeMars},
        {&Jupiter, 1.5e10, CodeJupiter}, {&Saturn, 1.2e10, CodeSaturn}, {&Uranus, 5e9, CodeUranus},
        {&Neptune, 5e9, CodeNeptune},    {&Pluto, 1e9, CodePluto},
    };
    for (const auto &o : order)
        if (o.body->Altitude < o.reach) {
            ReferenceBody = o.code;
            Contact(*o.body);
            return;
        }
    ReferenceBody = CodeSun;
    Contact(Sun);
}

void AdaptTimeStep() {
    if (ReferenceBody != PreviousReferenceBody) {
        if (ReferenceBody == CodeSun)
            TimeStep *= 10;
        else if (PreviousReferenceBody == CodeSun)
            TimeStep /= 10;
    }
    if (Proximity != PreviousProximity) {
        if (Proximity == 0)
            TimeStep *= 10;
        else if (PreviousProximity == 0)
            TimeStep /= 10;
    }
}

} // namespace

void EarthGroundAt(const BodyRecord &earth, double latitude, double longitude, double scale,
                   double &ground, double &geoid) {
    const int32_t c = GridColumn(longitude, 120);
    const int32_t r = GridRow(latitude, 120);
    geoid = 0;
    if (earth.Geoid.size() == size_t(8640) * 4320)
        geoid = (double(earth.Geoid[size_t(r / 5) * 8640 + size_t(c / 5)]) - 128) * scale;
    ground = geoid;
    if (earth.TileIndex.size() != size_t(360) * 180)
        return;
    const int32_t tile = earth.TileIndex[size_t(r / 120) * 360 + size_t(c / 120)];
    const size_t at = (size_t(tile) * 120 + size_t(r % 120)) * 120 + size_t(c % 120);
    if (tile > 0 && at < earth.Heights.size())
        ground = earth.Heights[at] * scale + geoid;
}

double GridGroundAt(const BodyRecord &body, double latitude, double longitude, double scale) {
    if (body.Heights.size() != size_t(5760) * 2880)
        return 0;
    const int32_t c = GridColumn(longitude, 16);
    const int32_t r = GridRow(latitude, 16);
    return body.Heights[size_t(r) * 5760 + size_t(c)] * scale;
}

namespace {

// Inside the near zone of a planet without a surface model.
void PlanetNearZone(BodyRecord &body) {
    if (!Inside(body))
        return;
    Proximity = 1;
    if (TerrainMode != 0) {
        double lat, lon;
        CartesianToGeodetic(body, lat, lon, body.Altitude, 0, 0, 0, true);
    }
}

} // namespace

void UpdateBodyRelative(BodyRecord &body) {
    BodyRecord *const one[1] = {&body};
    SunVectors(one, 1, Sun);
    RelativeBlocks<1>(one);
    PlanetNearZone(body);
}

namespace {

// The update; with later the vehicle's temperature is left to CompleteEnvironment where the
// planet shadow and the solar wind are off (the shadow reads the bodies as they are now, the
// wind pressure feeds the next step's forces).
void Update(bool later) {
    const double shown = VehicleTemperature;
    // 1. Previous values.
    PreviousOrbitZone = OrbitZone;
    PreviousProximity = Proximity;
    PreviousReferenceBody = ReferenceBody;
    // 2. The Earth; its relative block and the Moon's, and the Sun vectors, are taken together
    // (neither body's near-zone branch reads them).
    BodyRecord *const nearBodies[2] = {&Earth, &Moon};
    RelativeBlocks<2>(nearBodies);
    EarthMoonSunVectors();
    if (!Inside(Earth)) {
        if (FlightPhase <= 3 && Earth.Altitude < 1e9)
            AxisZenithFrom(Earth);
        Earth.SurfSpeed = 0;
        Airspeed = 0;
        AirDensity = 0;
        NearAltitude = 0;
        GroundHeight = 0;
        GeoidUndulation = 0;
        VehicleTemperature = 0;
        Proximity = 0;
    } else {
        NearBody(Earth, Surface::Earth);
    }
    // 3. The Moon; its Sun vector holds Moon minus Earth.
    if (!Inside(Moon)) {
        if (FlightPhase <= 3 && Moon.Altitude < 5e7)
            AxisZenithFrom(Moon);
        Moon.SurfSpeed = 0;
    } else {
        NearBody(Moon, Surface::Moon);
    }
    // 4. The Sun.
    if (GravityMode >= 3) {
        Sun.Altitude = Sun.Distance - Sun.EquatorialRadius;
        Sun.Gravity = Sun.Distance > 0 ? Sun.GM / Sun.Distance / Sun.Distance : 0;
    }
    // 5. The planets; their blocks are taken together before Mars's near-zone branch, which
    // reads none of the others.
    if (GravityMode >= 4) {
        if (Inside(Sun)) {
            Proximity = 1;
            if (TerrainMode != 0) {
                double lat, lon;
                CartesianToGeodetic(Sun, lat, lon, Sun.Altitude, 0, 0, 0, true);
            }
        }
        Sun.RelVX = ShipVelocityX;
        Sun.RelVY = ShipVelocityY;
        Sun.RelVZ = ShipVelocityZ;
        Sun.RelSpeed = Length(Sun.RelVX, Sun.RelVY, Sun.RelVZ);
        Sun.RadialSpeed = TimeStep != 0 ? (Sun.Distance - Sun.PreviousDistance) / TimeStep : 0;
        Sun.TangentialSpeed2 = Sun.RelSpeed * Sun.RelSpeed - Sun.RadialSpeed * Sun.RadialSpeed;
        Sun.CentripetalAcceleration = Sun.Distance > 0 ? Sun.TangentialSpeed2 / Sun.Distance : 0;
        BodyRecord *const planets[8] = {&Mars,   &Mercury, &Venus,   &Jupiter,
                                        &Saturn, &Uranus,  &Neptune, &Pluto};
        SunVectors(planets, 8, Sun);
        RelativeBlocks<8>(planets);
        SurfaceBody(Mars, Surface::Mars, 1e9);
        for (int i = 1; i < 8; ++i)
            PlanetNearZone(*planets[i]);
        OrbitZone = OrbitZoneOf(Sun.Distance);
    }
    // 6. Radiation, shadow, solar wind and temperature.
    TakeRadiationInputs(gRadiation);
    gRadiationPending = later && !gRadiation.shadow && !On(SolarWind);
    if (gRadiationPending)
        VehicleTemperature = shown;
    else
        Radiation(gRadiation);
    // 7. Reference body and surface contact.
    ChooseReferenceBody();
    // 8. Adaptive step.
    if (On(AdaptiveStep))
        AdaptTimeStep();
}

} // namespace

void UpdateEnvironment() {
    Update(false);
    SettleAllAngles();
}

void StepEnvironment() {
    Update(true);
}

double DoubleAttackSine() {
    if (!Holds(AngleOfAttack, kAttackMark) &&
        !(gLeft.attackWorked &&
          std::bit_cast<uint64_t>(AngleOfAttack) == std::bit_cast<uint64_t>(gLeft.attack))) {
        // Outside the ascent the forces set the angle 0, whose sine is itself.
        const double twice = 2 * AngleOfAttack;
        return twice == 0 ? twice : std::sin(twice);
    }
    // The sine and cosine of the flight angle from its sine, of the axis angle from the half
    // chord (those of the half angle are the two roots), and the attack's from theirs.
    const double sn = gLeft.attackSn;
    double sinF = 1, cosF = 0;
    if (!(sn >= 1)) {
        sinF = sn;
        cosF = std::sqrt(1 - sn * sn);
    }
    if (gLeft.attackDown)
        cosF = -cosF;
    double sinA = 0, cosA = 1;
    if (gLeft.attackAxisLeft) {
        const double q = gLeft.attackAxis;
        if (q >= 1) {
            cosA = -1;
        } else if (q > 0) {
            sinA = 2 * std::sqrt(q) * std::sqrt(1 - q);
            cosA = 1 - 2 * q;
        }
    } else {
        sinA = std::sin(gLeft.attackAxis);
        cosA = std::cos(gLeft.attackAxis);
    }
    const double s = sinF * cosA - cosF * sinA, c = cosF * cosA + sinF * sinA;
    return 2 * s * c;
}

void SettleMarkedAngle(double &angle) {
    const uint64_t bits = std::bit_cast<uint64_t>(angle);
    if (bits != kAxisMark && bits != kFlightMark && bits != kAttackMark)
        return;
    angle = AngleOfMark(bits);
    if (bits == kAttackMark) {
        gLeft.attackWorked = true;
        gLeft.attack = angle;
    }
}

void CompleteEnvironment() {
    SettleAllAngles();
    if (!gRadiationPending)
        return;
    gRadiationPending = false;
    Radiation(gRadiation);
}

} // namespace tarvo
