// A solve that starts from a solved state lets the trace gases rest while the mixture settles:
// the gases that the new temperature and pressure bring back, and the condensed phases that
// appear, must come out as a cold solve at the same point finds them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "computation/propellant/equilibrium.h"
#include "computation/propellant/problem.h"
#include "computation/propellant/thermo_functions.h"
#include "propellant_support.h"

namespace tarvo {
namespace {

std::unique_ptr<EquilibriumState> Mixture(const std::vector<std::pair<const char *, double>> &mix,
                                          double T, double P) {
    auto s = std::make_unique<EquilibriumState>();
    for (auto &[name, mass] : mix) {
        const int index = CodeCP(name);
        EXPECT_GE(index, 0) << name;
        s->composition[s->compositionCount++] = {static_cast<int16_t>(index),
                                                 mass / IngredientMolarMass(index)};
    }
    s->properties[PropTemperature] = T;
    s->properties[PropPressure] = P;
    return s;
}

TEST(TraceGases, StationFromItsNeighbourMatchesAColdSolve) {
    test::LoadShippedData();
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, double>> mix;
        double hotT, hotP, T, P;
    } cases[] = {
        {"fuel-rich kerosene cooled: methane returns",
         {{"OXYGEN (LIQUID)", 55}, {"RP-1", 45}},
         3200,
         70,
         1100,
         1},
        {"hydrogen flame cooled to water",
         {{"OXYGEN (LIQUID)", 85}, {"HYDROGEN (CRYOGENIC)", 15}},
         3500,
         100,
         800,
         0.5},
        {"cool gas heated: radicals return",
         {{"OXYGEN (LIQUID)", 72}, {"RP-1", 28}},
         1500,
         10,
         3600,
         10},
        {"aluminised grain expanded: the condensed oxide stays",
         {{"AMMONIUM PERCHLORATE (AP)", 70}, {"ALUMINUM (PURE CRYSTALINE)", 30}},
         3400,
         30,
         2200,
         0.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto station = Mixture(c.mix, c.hotT, c.hotP);
        ASSERT_EQ(Equilibrium(*station, ProblemTP), 0);
        station->properties[PropTemperature] = c.T;
        station->properties[PropPressure] = c.P;
        ASSERT_EQ(Equilibrium(*station, ProblemTP), 0);
        auto cold = Mixture(c.mix, c.T, c.P);
        ASSERT_EQ(Equilibrium(*cold, ProblemTP), 0);

        ASSERT_EQ(station->gasCount, cold->gasCount);
        for (int j = 0; j < cold->gasCount; ++j)
            EXPECT_NEAR(station->gasMoles[j].n / station->sum_n, cold->gasMoles[j].n / cold->sum_n,
                        2e-6)
                << thermo_list[cold->gas[j]].name;
        ASSERT_EQ(station->activeCount, cold->activeCount);
        for (int k = 0; k < cold->activeCount; ++k)
            EXPECT_NEAR(station->condensedMoles[k], cold->condensedMoles[k],
                        1e-5 * cold->condensedMoles[k]);
        EXPECT_NEAR(station->properties[PropEntropy], cold->properties[PropEntropy],
                    1e-6 * std::fabs(cold->properties[PropEntropy]));
        EXPECT_LT(ElementBalanceError(*station), 1e-6);
    }
}

} // namespace
} // namespace tarvo
