// The magnetic field display with stand-ins for the magnetic model: the start heights, the
// traced lines of a dipole, where a line or a plane strip ends, the line colours, the vector
// grid and its distance limit.
#include "../render/recorded_primitives.h"
#include "scene_gl.h"

#include "render/body_textures.h"
#include "scene/instruments.h"
#include "scene/magnetic_field.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <cmath>
#include <map>
#include <numbers>

namespace tarvo {
namespace {

using test::Recorder;

constexpr double kRe = 6378.137; // km
constexpr double kDeg = std::numbers::pi / 180;

// A centred dipole: north and down components of B0 (Re/r)³ (cos λ, 2 sin λ).
int32_t Dipole(WMMQuery *q) {
    const double ratio = std::pow(kRe / (kRe + q->Height), 3);
    q->X = 30000 * ratio * std::cos(q->Latitude * kDeg);
    q->Y = 0;
    q->Z = 60000 * ratio * std::sin(q->Latitude * kDeg);
    q->F = std::hypot(q->X, q->Z);
    return 1;
}

// West of longitude 0 the field runs due north; from 0 east it also points down steeply.
int32_t Split(WMMQuery *q) {
    q->Y = 0;
    q->X = q->Longitude < 0 ? 1000 : 600;
    q->Z = q->Longitude < 0 ? 0 : 800;
    q->F = 1000;
    return 1;
}

class MagneticDisplay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::SceneWindow::Get().Use());
        savedEarth = Earth;
        Earth = BodyRecord{};
        Earth.EquatorialRadius = Earth.PolarRadius = kRe * 1000;
        savedField = GravityField;
        savedElements = MagneticElements;
        MagneticElements = Dipole;
    }
    void TearDown() override {
        DeleteLists(Earth.FieldList);
        Earth = savedEarth;
        GravityField = savedField;
        MagneticElements = savedElements;
    }
    // Draws with a fresh field list.
    void Draw(int32_t flags, Recorder &) {
        GravityField = flags;
        DeleteLists(Earth.FieldList);
        DrawMagneticField();
    }
    BodyRecord savedEarth;
    int32_t savedField = 0;
    std::function<int32_t(WMMQuery *)> savedElements;
};

double Radius(const RecordedVertex &v) {
    return std::hypot(v.x, v.y, v.z) / 1000;
}
double Latitude(const RecordedVertex &v) {
    return std::asin(v.z / 1000 / Radius(v)) / kDeg;
}
double Longitude(const RecordedVertex &v) {
    return std::atan2(-v.x, v.y) / kDeg;
}

TEST_F(MagneticDisplay, StartHeightsAndTheYear) {
    const std::vector<double> expected = {667, 1556, 2741, 4321, 6428, 9237, 12983, 17977};
    EXPECT_EQ(MagneticStartHeights(), expected);
    const double simTime = SimTime, launch = LaunchTime;
    SimTime = 86400 * 365.256366, LaunchTime = 86400 * 365.256366 * 24;
    EXPECT_DOUBLE_EQ(MagneticDecimalYear(), 2025);
    SimTime = simTime, LaunchTime = launch;
}

TEST_F(MagneticDisplay, DefaultLinesFollowTheDipole) {
    Recorder r;
    Draw(33, r);
    const auto strips = r.Of(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 96u);
    std::map<long, int> starts;
    for (const auto *s : strips) {
        ASSERT_LE(s->second.size(), 101u);
        const RecordedVertex &first = s->second.front();
        const long lambda = std::lround(Longitude(first));
        ++starts[lambda == 180 ? -180 : lambda];
        const double L = Radius(first); // r = L cos²λ through the equator
        for (size_t i = 0; i < s->second.size(); ++i) {
            const RecordedVertex &v = s->second[i];
            const double phi = Latitude(v);
            // The colour runs with the latitude: (0.75, 0.25) at 90 S to (0.25, 0.75) at 90 N.
            ASSERT_NEAR(v.r, 0.5 - phi / 180, 1e-3);
            ASSERT_NEAR(v.g, 0.5 + phi / 180, 1e-3);
            const double onLine = L * std::pow(std::cos(phi * kDeg), 2);
            ASSERT_NEAR(Radius(v), onLine, 0.03 * L) << "point " << i << " of L " << L;
        }
        // A line stops after its first point below the surface (or at 101 points).
        if (s->second.size() < 101) {
            EXPECT_LT(Radius(s->second.back()), kRe);
            EXPECT_GE(Radius(s->second[s->second.size() - 2]), kRe);
        }
    }
    const std::map<long, int> expected = {{-180, 16}, {-120, 16}, {-60, 16},
                                          {0, 16},    {60, 16},   {120, 16}};
    EXPECT_EQ(starts, expected);
}

TEST_F(MagneticDisplay, PlaneStripLastsWhileEitherLineIsValid) {
    MagneticElements = Split;
    Recorder r;
    Draw(FieldFlags::MagneticPlanes | FieldFlags::FieldDensity, r);
    const auto strips = r.Of(GL_QUAD_STRIP);
    ASSERT_EQ(strips.size(), 72u * 8 * 2);
    // Longitudes -5 and 0 from 667 km: going south the western line leaves the globe past
    // 90° S after 31 steps while the eastern one climbs on until past 90° S after 51 steps;
    // going north the eastern line dives under the surface after 3 steps.
    const size_t at = (35 * 8 + 0) * 2;
    EXPECT_EQ(strips[at]->second.size(), 2u * 52);
    EXPECT_EQ(strips[at + 1]->second.size(), 2u * 32);
}

TEST_F(MagneticDisplay, VectorsOnlyWithin2e8m) {
    GravityField = FieldFlags::MagneticVectors;
    {
        Earth.Distance = 2e8;
        Recorder r;
        DrawMagneticField();
        EXPECT_TRUE(r.primitives.empty());
    }
    Earth.Distance = 1e7;
    Recorder r;
    DrawMagneticField();
    // Low density: latitudes -85 ... 85 by 5; 72 longitudes below 50°, 36 below 70°, 18 above.
    int expected = 0;
    for (int phi = -85; phi <= 85; phi += 5)
        expected += std::abs(phi) < 50 ? 72 : std::abs(phi) < 70 ? 36 : 18;
    EXPECT_EQ(r.Count(GL_LINES, 2), expected);

    GravityField = FieldFlags::MagneticVectors | FieldFlags::FieldDensity;
    struct Case {
        double latitude;
        int32_t step;
    };
    for (const Case &c :
         {Case{48, 2}, Case{-48, 2}, Case{50, 5}, Case{69, 5}, Case{70, 10}, Case{-88, 10}})
        EXPECT_EQ(VectorLongitudeStep(c.latitude), c.step) << c.latitude;
    GravityField = FieldFlags::MagneticVectors;
    EXPECT_EQ(VectorLongitudeStep(70), 20);
}

TEST_F(MagneticDisplay, ListKeptUntilDropped) {
    GravityField = FieldFlags::MagneticLines;
    DrawMagneticField();
    const int32_t list = Earth.FieldList;
    EXPECT_NE(list, 0);
    Recorder r;
    DrawMagneticField(); // replayed, not traced again
    EXPECT_EQ(Earth.FieldList, list);
    EXPECT_TRUE(r.primitives.empty());
    GravityField = 0;
    DrawMagneticField();
    EXPECT_EQ(Earth.FieldList, list);
}

} // namespace
} // namespace tarvo
