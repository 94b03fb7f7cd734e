/*
 * Compares times, stresses, densities and material lines with their exact expected text, in metric
 * units first and then, after EnglishUnits is switched on, in psi and lb/ft³.
 */
#include "motors/burn_formats.h"

#include "burn_test_support.h"
#include "common/errors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

using FormatTest = test::BurnTest;

TEST_F(FormatTest, TimesKeepSevenDigitsFromASecondAndMillisecondsBelow) {
    // The number of decimals shrinks as the whole part grows: 12.345678 keeps five and 1234.5678
    // keeps three. Zero stays in seconds.
    const struct {
        double t;
        const char *text;
    } cases[] = {{10000, "10000.00s"},     {1234.5678, "1234.568s"}, {123.45678, "123.4568s"},
                 {12.345678, "12.34568s"}, {1.5, "1.500000s"},       {0.5, "500.000ms"},
                 {0.0125, "12.500ms"},     {2.5e-5, "25.000us"},     {0, "0.000s"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatTime(c.t), c.text) << c.t;
    EXPECT_THROW(FormatTime(NAN), OverflowError);
}

TEST_F(FormatTest, StressesAndDensitiesFollowTheUnits) {
    EXPECT_EQ(FormatStress(300), "300MPa");
    EXPECT_EQ(FormatDensity(2.7), "2.7g/cm³");
    EXPECT_EQ(FormatMaterial(600, 7.8), "600MPa - 7.8g/cm³");
    EnglishUnits = -1;
    EXPECT_EQ(FormatStress(300), "40,000psi"); // 43,511 psi to the nearest 10,000
    // 1000 MPa is about 145,038 psi, which rounds up to 150,000.
    EXPECT_EQ(FormatStress(1000), "150,000psi");
    EXPECT_EQ(FormatDensity(2.7), "169lb/ft³");
    EXPECT_EQ(FormatMaterial(600, 7.8), "90,000psi - 487lb/ft³");
}

} // namespace
} // namespace tarvo
