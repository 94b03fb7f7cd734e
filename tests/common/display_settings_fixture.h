// Puts the program-wide display settings back after each test that changes them.
#pragma once

#include "common/display_settings.h"
#include "restore.h"

#include <gtest/gtest.h>

namespace tarvo {

class DisplaySettingsTest : public ::testing::Test {
protected:
    static void Use(bool english) { EnglishUnits = english ? -1 : 0; }

private:
    test::Restore keep_{EnglishUnits, MagneticMoment, AtmospherePressures, AbsoluteTemp,
                        GeoidUndulation, GeoidAltitude, Degrees, LogHighDef, NumberFormat};
};

} // namespace tarvo
