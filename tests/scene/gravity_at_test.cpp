// Gravity at a point: which bodies each gravity setting sums, the point mass outside and the
// uniform sphere inside a body, and the direction away from the bodies.
#include "scene/gravity_field.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// Three bodies on the x axis far apart with round numbers; the others without mass.
class GravityAtPoint : public testing::Test {
protected:
    void SetUp() override {
        for (BodyRecord *b : all)
            saved.push_back(*b), *b = BodyRecord{};
        savedMode = GravityMode;
        Earth.GM = 4e14, Earth.EquatorialRadius = 6e6;
        Moon.GM = 5e12, Moon.EquatorialRadius = 1.7e6, Moon.X = 4e8;
        Sun.GM = 1.3e20, Sun.EquatorialRadius = 7e8, Sun.X = -1.5e11;
        Mars.GM = 4e13, Mars.EquatorialRadius = 3.4e6, Mars.Y = 8e10;
    }
    void TearDown() override {
        for (size_t i = 0; i < all.size(); ++i)
            *all[i] = saved[i];
        GravityMode = savedMode;
    }
    std::vector<BodyRecord *> all = {&Sun,    &Mercury, &Venus,   &Earth, &Mars, &Jupiter,
                                     &Saturn, &Uranus,  &Neptune, &Pluto, &Moon};
    std::vector<BodyRecord> saved;
    uint8_t savedMode = 0;
};

double G(double x, double y, double z) {
    double ax, ay, az, g;
    GravityAt(x, y, z, ax, ay, az, g);
    return g;
}

TEST_F(GravityAtPoint, EarthAloneOutsideAndInside) {
    GravityMode = 0;
    EXPECT_EQ(G(7e6, 0, 0), 0);
    EXPECT_EQ(G(0, 0, 0), 0);
    GravityMode = 1;
    const double R = 6e6, surface = 4e14 / (R * R);
    struct Case {
        double r, expected;
    };
    for (const Case &c :
         {Case{R, surface}, Case{R / 2, surface / 2}, Case{2 * R, surface / 4}, Case{0, 0}}) {
        EXPECT_NEAR(G(0, c.r, 0), c.expected, 1e-12 * surface) << c.r;
    }
    double ax, ay, az, g;
    GravityAt(0, 0, -2 * R, ax, ay, az, g);
    EXPECT_LT(az, 0); // away from the Earth
    EXPECT_EQ(ax, 0);
}

TEST_F(GravityAtPoint, ModesAddTheMoonTheSunThenThePlanets) {
    const double x = 1e7, y = 2e7, z = 0;
    auto share = [&](const BodyRecord &b) {
        const double dx = x - b.X, dy = y - b.Y, dz = z - b.Z;
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        return std::array<double, 3>{b.GM * dx / (r * r * r), b.GM * dy / (r * r * r),
                                     b.GM * dz / (r * r * r)};
    };
    std::array<double, 3> sum{};
    const BodyRecord *added[] = {&Earth, &Moon, &Sun, &Mars};
    for (int mode = 1; mode <= 4; ++mode) {
        GravityMode = static_cast<uint8_t>(mode);
        const auto s = share(*added[mode - 1]);
        for (int i = 0; i < 3; ++i)
            sum[static_cast<size_t>(i)] += s[static_cast<size_t>(i)];
        double ax, ay, az, g;
        GravityAt(x, y, z, ax, ay, az, g);
        EXPECT_NEAR(ax, sum[0], 1e-9 * std::abs(sum[0])) << mode;
        EXPECT_NEAR(ay, sum[1], 1e-9 * std::abs(sum[1])) << mode;
        EXPECT_NEAR(g, std::hypot(sum[0], sum[1], sum[2]), 1e-9 * g) << mode;
    }
    // At the origin lie the Earth's centre and the seven planets without size or mass: they add
    // nothing, and the Moon, the Sun and Mars still count.
    double ax, ay, az, g;
    GravityAt(0, 0, 0, ax, ay, az, g);
    const double moon = 5e12 / (4e8 * 4e8), sun = 1.3e20 / (1.5e11 * 1.5e11);
    EXPECT_NEAR(ax, sun - moon, 1e-12 * sun);
    EXPECT_NEAR(ay, -4e13 / (8e10 * 8e10), 1e-12 * sun);
    EXPECT_EQ(az, 0);
}

} // namespace
} // namespace tarvo
