/*
 * Checks the two star lists read from the Planets folder: the star map, kept as unit directions
 * with magnitudes, and the star tracker, kept as positions with distance, mass, radius and
 * luminosity. Each test writes a list, calls the loader and compares the global array with
 * trigonometry done in the test. The two loaders differ on "#" lines and on what a missing file
 * leaves behind.
 */
#include "startup/stars.h"

#include "tests/startup/presets_fixture.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test {
namespace {

class StarsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The tracker list gives masses and radii in solar units, so the Sun is set to known
        // figures before a load multiplies by them.
        Sun.BodyMass = 1.9891e30;
        Sun.EquatorialRadius = 6.96e8;
    }
    void Planets(const std::string &file, const std::string &text) {
        Write(root / "Planets" / file, text);
    }
};

// Columns are magnitude, declination and right ascension in degrees. Declination 90 points to the
// pole whatever the ascension, hence (0, 0, 1) for the first star. The blank line ends the list,
// so 5,5,5 is not read.
TEST_F(StarsTest, StarMapDirectionsAndMagnitudes) {
    // A "#" line is no comment here: it reads as magnitude, declination and ascension 0.
    Planets("Stars.ini", "1,90,123\r\n-1.46,-16.716,101.287\r\n# note\r\n2,0,90\r\n\r\n5,5,5\r\n");
    LoadStars(false);
    ASSERT_EQ(StarCount, 4);
    ASSERT_EQ(Stars.size(), 4u);
    EXPECT_NEAR(Stars[0].X, 0, 1e-7);
    EXPECT_NEAR(Stars[0].Y, 0, 1e-7);
    EXPECT_NEAR(Stars[0].Z, 1, 1e-7);
    EXPECT_FLOAT_EQ(Stars[1].Magnitude, -1.46f);
    const double d = -16.716 * M_PI / 180, a = 101.287 * M_PI / 180;
    EXPECT_NEAR(Stars[1].X, std::cos(d) * std::cos(a), 1e-6);
    EXPECT_NEAR(Stars[1].Y, std::cos(d) * std::sin(a), 1e-6);
    EXPECT_NEAR(Stars[1].Z, std::sin(d), 1e-6);
    EXPECT_FLOAT_EQ(Stars[2].X, 1);
    EXPECT_FLOAT_EQ(Stars[2].Magnitude, 0);
    EXPECT_NEAR(Stars[3].Y, 1, 1e-7);
}

// The drawn star list may be deleted only while OpenGL runs. Two reloads delete it once, and the
// views are redrawn once over both.
TEST_F(StarsTest, StarMapReloadWithoutOpenGLDeletesNoList) {
    int deleted = 0, redrawn = 0;
    PresetHooks.DeleteStarList = [&] { ++deleted; };
    PresetHooks.RedrawViews = [&](int32_t) { ++redrawn; };
    Planets("Stars.ini", "1,2,3\r\n");
    LoadStars(true);
    EXPECT_EQ(StarCount, 1);
    EXPECT_EQ(deleted, 0);
    PresetHooks.OpenGLRunning = [] { return true; };
    LoadStars(true);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(redrawn, 1);

    std::filesystem::remove(root / "Planets" / "Stars.ini");
    LoadStars(false);
    EXPECT_EQ(StarCount, 0);
    // A missing map file empties the array, whereas the tracker keeps one blank record.
    EXPECT_TRUE(Stars.empty());
}

// The "#" line is skipped here, and the name is the rest of the line with its commas.
TEST_F(StarsTest, TrackerStarsInSolarUnitsAndTheEclipticFrame) {
    Planets("StarTracker.ini", "# RA, Dec, mag, ly, masses, radii, luminosities, name\r\n"
                               "6h,0,0.5,10,2,3,4,Test star, the second, of three\r\n"
                               "6h 45m 8.9s,-16º42'58\",-1.46,8.6,2.063,1.711,25.4,Sirius\r\n");
    LoadStarTracker(false);
    ASSERT_EQ(TrackerStarCount, 2);
    const StarTrackerRecord &s = TrackerStars[0];
    EXPECT_EQ(s.Name, "Test star, the second, of three");
    EXPECT_NEAR(s.RightAscension, M_PI / 2, 1e-12);
    const double r = 10 * LightYear;
    EXPECT_DOUBLE_EQ(s.Distance, r);
    EXPECT_NEAR(s.X, 0, r * 1e-12);
    // At 6h and declination 0 the star lies on the equatorial Y axis. Turning about X by the
    // obliquity, some 23.4 degrees, gives about 0.917 of the distance in Y and -0.398 in Z.
    EXPECT_NEAR(s.Y, r * std::cos(EclipticObliquity), r * 1e-12);
    EXPECT_NEAR(s.Z, -r * std::sin(EclipticObliquity), r * 1e-12);
    EXPECT_FLOAT_EQ(s.Mass, static_cast<float>(2 * 1.9891e30));
    EXPECT_FLOAT_EQ(s.Radius, static_cast<float>(3 * 6.96e8));
    EXPECT_FLOAT_EQ(s.Luminosity, static_cast<float>(4 * 3.846e26));
    EXPECT_EQ(s.Color, StarTrackerColor);

    const StarTrackerRecord &sirius = TrackerStars[1];
    EXPECT_NEAR(sirius.RightAscension, (6 + 45 / 60.0 + 8.9 / 3600) * 15 * M_PI / 180, 1e-9);
    // The minus sign covers minutes and seconds too: -16º42'58" is about -16.716 degrees, not -16
    // plus a fraction.
    EXPECT_NEAR(sirius.Declination, -(16 + 42 / 60.0 + 58 / 3600.0) * M_PI / 180, 1e-9);
    EXPECT_FLOAT_EQ(sirius.Magnitude, -1.46f);
    // The ecliptic position keeps the distance.
    EXPECT_NEAR(std::hypot(sirius.X, sirius.Y, sirius.Z), 8.6 * LightYear, 8.6 * LightYear * 1e-12);
}

// 18h is 270 degrees, which is stored as -90.
TEST_F(StarsTest, RightAscensionBeyondHalfATurnWrapsAndNoFileLeavesOneBlank) {
    Planets("StarTracker.ini", "18h,10,1,1,1,1,1,West\r\n");
    LoadStarTracker(false);
    ASSERT_EQ(TrackerStarCount, 1);
    EXPECT_NEAR(TrackerStars[0].RightAscension, -M_PI / 2, 1e-12);

    std::filesystem::remove(root / "Planets" / "StarTracker.ini");
    LoadStarTracker(false);
    EXPECT_EQ(TrackerStarCount, 0);
    EXPECT_EQ(TrackerStars.size(), 1u);
}

// The catalogue that scripts/make-star-catalogue writes into the program folder.
TEST_F(StarsTest, ShippedCatalogueStartsWithSirius) {
    const std::filesystem::path shipped =
        std::filesystem::path(TARVO_PROGRAM_DIR) / "Planets" / "Stars.ini";
    // The catalogue is a generated file, so a tree without it skips this test and does not fail.
    if (!std::filesystem::exists(shipped))
        GTEST_SKIP() << "no star catalogue made in " << shipped;
    std::filesystem::copy_file(shipped, root / "Planets" / "Stars.ini");
    LoadStars(false);
    ASSERT_GT(StarCount, 5000);
    EXPECT_FLOAT_EQ(Stars[0].Magnitude, -1.46f);
    const double d = -16.7161 * M_PI / 180, a = 6.7525 * 15 * M_PI / 180;
    EXPECT_NEAR(Stars[0].X, std::cos(d) * std::cos(a), 1e-5);
    EXPECT_NEAR(Stars[0].Z, std::sin(d), 1e-5);
    // Map stars are pure directions, so the length must be 1 to within float precision.
    for (int32_t i = 0; i < StarCount; ++i)
        ASSERT_NEAR(std::hypot(Stars[i].X, Stars[i].Y, Stars[i].Z), 1, 1e-5) << i;
}

} // namespace
} // namespace tarvo::test
