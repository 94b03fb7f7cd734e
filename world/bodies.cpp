#include "world/bodies.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "common/text.h"
#include "common/vector_math.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/hooks.h"

#include <cmath>

namespace tarvo {

BodyRecord Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Moon;
WorldHookTable WorldHooks;

std::vector<HookEntry> HookEntries(const WorldHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ShowStatus),
        TARVO_HOOK(ResetBodyLists),
        TARVO_HOOK(ResetSimulation),
        TARVO_HOOK(PresetName),
    };
    // clang-format on
}

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr double kGravitationalConstant = 6.67428e-11;
constexpr double kAstronomicalUnit = 149597870700.0;
constexpr double kSunIntensity = 3.846e26 / 4 / kPi; // the Sun's luminosity per steradian

struct BuiltIn {
    const char *fileName;
    BodyData data;
};

// Diameters in m, mass in kg, temperature in K, tilts in degrees, rotation time in days; then the
// elements in degrees (per day) and the body's length unit (per day).
const BuiltIn kBuiltIns[] = {
    {"Sun", {1391000000, 1390987481, 0,    0, 1.98841582939283e+30,
             5778,       0,          7.25, 0, 25.05,
             0,          0,          0,    0, 0,
             0,          0,          0,    0, 0,
             0,          0}},
    {"Earth",
     {12756274,
      12713504.62849,
      0,
      0,
      5.97218639014246e+24,
      288.15,
      0.35,
      -23.496932,
      0,
      1,
      5e-05,
      -3.56985e-07,
      348.73936,
      -0.00013863,
      102.94719,
      9.11309e-06,
      1.00000011,
      -1.36893e-12,
      100.46435,
      0.985609101,
      0.01671022,
      -1.04148e-09}},
    {"Earth.Moon",
     {3476280,
      3471940,
      0,
      0,
      7.34577797155648e+22,
      220,
      0.12,
      0,
      1.5424,
      27.554549884024304,
      5.1454,
      0,
      125.1228,
      -0.0529538083,
      318.0634,
      0.1643573223,
      60.2666,
      0,
      115.3654,
      13.0649929509,
      0.0549,
      0}},
    {"Mercury",
     {4879400,
      0,
      0,
      0,
      3.30103022348478e+23,
      340,
      0.14,
      0,
      0.0351666666666667,
      58.646225,
      7.00487,
      -1.78797e-07,
      48.33167,
      -3.3942e-06,
      77.45645,
      4.36208e-06,
      0.38709893,
      1.80698e-11,
      252.25084,
      4.092338796,
      0.20563069,
      6.91855e-10}},
    {"Venus",
     {12103600,
      0,
      0,
      0,
      4.86732651312201e+24,
      373,
      0.84,
      -177.3,
      0,
      -243.0187,
      3.39471,
      -2.17507e-08,
      76.68069,
      -7.5815e-06,
      131.53298,
      -8.27439e-07,
      0.72333199,
      2.51882e-11,
      181.97973,
      1.602130474,
      0.00677323,
      -1.35195e-09}},
    {"Mars", {6792400,    6752400,      0,          0,           6.41687193225337e+23,
              227,        0.15,         0,          25.19,       1.02595675,
              1.85061,    -1.93703e-07, 49.57854,   -7.7587e-06, 336.04084,
              1.187e-05,  1.52366231,   -1.977e-09, 355.45332,   0.524033035,
              0.09341233, -3.25859e-09}},
    {"Jupiter", {142984000,   133708000,    122500000,   226000000,   1.89813034514584e+27,
                 165,         0.52,         0,           -3.13,       0.41354,
                 1.3053,      -3.15613e-08, 100.55615,   9.25675e-06, 14.75385,
                 6.38779e-06, 5.20336301,   1.66289e-08, 34.40438,    0.083086762,
                 0.04839266,  -3.52635e-09}},
    {"Saturn", {120536000,    108728000,   74500000,     140220000, 5.6831878494759e+26,
                134,          0.47,        -26.73,       0,         0.44401,
                2.48446,      4.64674e-08, 113.71504,    -1.21e-05, 92.43194,
                -1.48216e-05, 9.53707032,  -8.25544e-08, 49.94432,  0.033470629,
                0.0541506,    -1.00649e-08}},
    {"Uranus", {51118000,   49946000,     41837000,    51179000,    8.68099480393391e+25,
                76,         0.51,         0,           -97.77,      -0.71833,
                0.76986,    -1.58947e-08, 74.22988,    1.27873e-05, 170.96424,
                9.9822e-06, 19.19126393,  4.16222e-08, 313.23218,   0.011731294,
                0.04716771, -5.24298e-09}},
    {"Neptune",
     {49528000,
      48682000,
      53150000,
      62947000,
      1.02430958844999e+26,
      72,
      0.41,
      0,
      28.32,
      0.67125,
      1.76917,
      -2.76827e-08,
      131.72169,
      -1.1503e-06,
      44.97135,
      -6.42201e-06,
      30.06896348,
      -3.42768e-08,
      304.88003,
      0.0059810572,
      0.00858587,
      6.88296e-10}},
    {"Pluto",
     {2306000,
      0,
      0,
      0,
      1.45700967894664e+22,
      44,
      0.44,
      0,
      -119.591,
      -6.38718,
      17.14175,
      8.41889e-08,
      110.30347,
      -2.839e-07,
      224.06676,
      -1.00578e-06,
      39.48168677,
      -2.10574e-08,
      238.92881,
      0.003972926,
      0.24880766,
      1.77002e-09}},
};

void ReadBodyKeys(const std::string &text, BodyData &v) {
    auto read = [&text](const char *key, double &target, double scale = 1, double offset = 0) {
        SkipOnError([&] { target = GetDoubleFrom(text, key, true) * scale + offset; });
    };
    read("EquatorialRadius", v.EquatorialDiameter, 2);
    read("PolarRadius", v.PolarDiameter, 2);
    read("InnerRing", v.InnerRing);
    read("OuterRing", v.OuterRing);
    read("Mass", v.Mass);
    read("SurfaceTemperature", v.SurfaceTemperature, 1, 273.15);
    read("SurfaceAlbedo", v.Albedo);
    read("AxialTiltX", v.TiltX);
    read("AxialTiltY", v.TiltY);
    read("RotationTime", v.RotationTime);
    read("OrbitalInclination", v.Inclination);
    read("OrbitalInclinationV", v.InclinationRate);
    read("LongitudeOfAscendingNode", v.Node);
    read("LongitudeOfAscendingNodeV", v.NodeRate);
    read("LongitudeOfPeriapsis", v.Periapsis);
    read("LongitudeOfPeriapsisV", v.PeriapsisRate);
    read("SemiMajorAxis", v.SemiMajorAxis);
    read("SemiMajorAxisV", v.SemiMajorAxisRate);
    read("MeanAnomalyAtEpoch", v.MeanLongitude);
    read("MeanAnomalyAtEpochV", v.MeanLongitudeRate);
    read("OrbitalEccentricity", v.Eccentricity);
    read("OrbitalEccentricityV", v.EccentricityRate);
}

} // namespace

const BodyData *BuiltInBody(const std::string &fileName) {
    for (const auto &b : kBuiltIns)
        if (fileName == b.fileName)
            return &b.data;
    return nullptr;
}

void LoadBody(const std::string &fileName, BodyRecord &body, int32_t code, int32_t kind,
              double lengthUnit, BodyData &values) {
    std::string text = ReadAllText(PlanetsFolder + fileName + ".ini");
    if (!text.empty()) {
        const BodyData before = values;
        ReadBodyKeys(text, values);
        // A body without size or spin has no defined shape or rotation: keep the built-in values.
        if (!(values.EquatorialDiameter > 0))
            values.EquatorialDiameter = before.EquatorialDiameter;
        if (values.RotationTime == 0)
            values.RotationTime = before.RotationTime;
    }
    BodyRecord &b = body;
    b.Code = code;
    b.Kind = kind;
    b.Diameter = values.EquatorialDiameter;
    b.EquatorialRadius = b.Diameter / 2;
    b.PolarRadius = values.PolarDiameter > 0 ? values.PolarDiameter / 2 : b.EquatorialRadius;
    b.A2 = b.EquatorialRadius * b.EquatorialRadius;
    b.B2 = b.PolarRadius * b.PolarRadius;
    b.E2 = 1 - b.B2 / b.A2;
    b.E4 = b.E2 * b.E2;
    b.EP2 = b.E2 * b.A2 / b.B2;
    b.OneMinusE2 = 1 - b.E2;
    b.FocalTerm = (b.A2 - b.B2) * b.E2;
    b.InnerRing = values.InnerRing;
    b.OuterRing = values.OuterRing;
    b.BodyMass = values.Mass;
    b.GM = b.BodyMass * kGravitationalConstant;

    b.DayIntensity = kSunIntensity;
    b.SurfaceTemperature = values.SurfaceTemperature;
    const double t2 = b.SurfaceTemperature * b.SurfaceTemperature;
    b.ThermalIntensity = b.EquatorialRadius * b.EquatorialRadius * 5.6703e-8 * t2 * t2 * 0.9;
    if (kind != KindStar) {
        double d = kind == KindMoon ? Earth.SemiMajorAxis : values.SemiMajorAxis * lengthUnit;
        // A body at the Sun's centre would receive infinite light; it reflects none.
        double reflected = d != 0 ? kSunIntensity / (d * d) * b.A2 * values.Albedo : 0;
        b.DayIntensity = reflected + b.ThermalIntensity;
    }

    b.TiltX = values.TiltX * kDegree;
    b.TiltY = values.TiltY * kDegree;
    b.RotationAngle = 0;
    b.RotationRate = 360 / values.RotationTime / 86400 * kDegree;
    if (values.TiltX != 0) {
        b.TiltCos = std::cos(b.TiltX);
        b.TiltSin = std::sin(b.TiltX);
    }
    if (values.TiltY != 0) {
        b.TiltCos = std::cos(b.TiltY);
        b.TiltSin = std::sin(b.TiltY);
    }

    b.Inclination = values.Inclination * kDegree;
    b.InclinationRate = values.InclinationRate * kDegree;
    b.Node = values.Node * kDegree;
    b.NodeRate = values.NodeRate * kDegree;
    b.Periapsis = values.Periapsis * kDegree;
    b.PeriapsisRate = values.PeriapsisRate * kDegree;
    b.MeanLongitude = values.MeanLongitude * kDegree;
    b.MeanLongitudeRate = values.MeanLongitudeRate * kDegree;
    b.SemiMajorAxis = values.SemiMajorAxis * lengthUnit;
    b.SemiMajorAxisRate = values.SemiMajorAxisRate * lengthUnit;
    b.Eccentricity = values.Eccentricity;
    b.EccentricityRate = values.EccentricityRate;
}

void LoadPlanets(int16_t reset) {
    if (WorldHooks.ShowStatus)
        WorldHooks.ShowStatus("Loading planets \xE2\x80\xA6");
    struct Entry {
        const char *fileName;
        BodyRecord *body;
        int32_t code, kind;
    };
    const Entry order[] = {
        {"Sun", &Sun, CodeSun, KindStar},
        {"Earth", &Earth, CodeEarth, KindRockyPlanet},
        {"Earth.Moon", &Moon, CodeMoon, KindMoon},
        {"Mercury", &Mercury, CodeMercury, KindRockyPlanet},
        {"Venus", &Venus, CodeVenus, KindRockyPlanet},
        {"Mars", &Mars, CodeMars, KindRockyPlanet},
        {"Jupiter", &Jupiter, CodeJupiter, KindGasGiant},
        {"Saturn", &Saturn, CodeSaturn, KindGasGiant},
        {"Uranus", &Uranus, CodeUranus, KindGasGiant},
        {"Neptune", &Neptune, CodeNeptune, KindGasGiant},
        {"Pluto", &Pluto, CodePluto, KindDwarfPlanet},
    };
    for (const Entry &e : order) {
        BodyData values = *BuiltInBody(e.fileName);
        // The Moon's distances are in Earth radii, as just loaded.
        double unit = e.kind == KindMoon ? Earth.EquatorialRadius : kAstronomicalUnit;
        LoadBody(e.fileName, *e.body, e.code, e.kind, unit, values);
    }
    if (WorldHooks.ShowStatus)
        WorldHooks.ShowStatus("");
    if (reset != 0) {
        if (WorldHooks.ResetBodyLists)
            WorldHooks.ResetBodyLists();
        if (WorldHooks.ResetSimulation)
            WorldHooks.ResetSimulation({-1, -1, -1, -1, -1, -1, -1, 0, 0});
    }
}

int32_t BodyId(const std::string &name) {
    const std::string n = LCase(name);
    static const struct {
        const char *name;
        int32_t code;
    } kNames[] = {{"moon", 6},    {"mercury", 9}, {"venus", 10},   {"mars", 11},  {"jupiter", 12},
                  {"saturn", 13}, {"uranus", 14}, {"neptune", 15}, {"pluto", 16}, {"sun", 7}};
    for (const auto &k : kNames)
        if (n == k.name)
            return k.code;
    return CodeEarth;
}

BodyRecord *BodyOfCode(int32_t code) {
    static BodyRecord *const kByCode[] = {&Earth, &Moon,    &Sun,    nullptr, &Mercury, &Venus,
                                          &Mars,  &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};
    return code >= CodeEarth && code <= CodePluto ? kByCode[code - CodeEarth] : nullptr;
}

BodyRecord &BodyByCode(int32_t code) {
    if (code == CodeEarthAlias)
        return Earth;
    BodyRecord *b = BodyOfCode(code);
    return b ? *b : Sun;
}

void SetStateVector(BodyRecord &body, double x, double y, double z, double vx, double vy,
                    double vz) {
    body.X = x;
    body.Y = y;
    body.Z = z;
    body.VX = vx;
    body.VY = vy;
    body.VZ = vz;
}

void SubtractStateVector(BodyRecord &body, double dx, double dy, double dz, double dvx, double dvy,
                         double dvz) {
    body.X -= dx;
    body.Y -= dy;
    body.Z -= dz;
    body.VX -= dvx;
    body.VY -= dvy;
    body.VZ -= dvz;
}

void ShiftBodyPosition(BodyRecord &body, double dx, double dy, double dz) {
    body.X += dx;
    body.Y += dy;
    body.Z += dz;
    body.Distance = std::sqrt(body.X * body.X + body.Y * body.Y + body.Z * body.Z);
    body.Altitude = body.Distance - body.EquatorialRadius;
}

void ShiftAllBodies(double dx, double dy, double dz) {
    for (BodyRecord *b : {&Earth, &Moon, &Sun, &Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus,
                          &Neptune, &Pluto})
        ShiftBodyPosition(*b, dx, dy, dz);
}

namespace {
bool IsMainCode(int32_t code) {
    return code >= 5 && code <= 16;
}
} // namespace

void BodyInfo(int32_t code, double &radius, double &apoapsis, double &periapsis, double &meanMotion,
              double &temperature, double &surfaceGravity) {
    if (!IsMainCode(code)) {
        radius = apoapsis = periapsis = meanMotion = temperature = surfaceGravity = 0;
        return;
    }
    const BodyRecord &b = BodyByCode(code);
    radius = b.EquatorialRadius;
    temperature = b.SurfaceTemperature;
    surfaceGravity = b.GM / (b.EquatorialRadius * b.EquatorialRadius);
    if (code == CodeSun)
        return;
    apoapsis = (1 + b.Eccentricity) * b.SemiMajorAxis;
    periapsis = (1 - b.Eccentricity) * b.SemiMajorAxis;
    double centralGM = code == CodeMoon ? Earth.GM : Sun.GM;
    meanMotion = std::sqrt(centralGM / (b.SemiMajorAxis * b.SemiMajorAxis * b.SemiMajorAxis));
}

void CurrentBodyState(double &altitude, double &distance, double &x, double &y, double &z) {
    const BodyRecord &b = BodyByCode(ReferenceBody);
    altitude = b.Altitude;
    distance = b.Distance;
    x = b.X;
    y = b.Y;
    z = b.Z;
}

double BodyGM(int32_t code) {
    return BodyByCode(code).GM;
}

double BodyRadius(int32_t code) {
    return BodyByCode(code).EquatorialRadius;
}

double BodyAltitude(int32_t code) {
    return BodyByCode(code == 0 ? ReferenceBody : code).Altitude;
}

double BodySpeed(int32_t code, bool inertial) {
    if (code == 0)
        code = ReferenceBody;
    if (code == CodeSun || !IsMainCode(code)) {
        double vx = ShipVelocityX, vy = ShipVelocityY, vz = ShipVelocityZ;
        return VectorLength(vx, vy, vz, false);
    }
    const BodyRecord &b = BodyByCode(code);
    bool hasSurface = &b == &Earth || &b == &Moon || &b == &Mars;
    return hasSurface && !inertial ? b.SurfSpeed : b.RelSpeed;
}

void BodyStateCopy(int32_t code, double &x, double &y, double &z) {
    const BodyRecord &b = BodyByCode(code);
    x = b.X;
    y = b.Y;
    z = b.Z;
}

} // namespace tarvo
