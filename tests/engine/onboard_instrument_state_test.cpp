// What the engine writes for the onboard camera's Deviation and Trace instruments: the history
// slot the drawers index by, and the attitude controller's deviation angles.
#include "engine_test_support.h"

#include "engine/flight_programme.h"

#include <cmath>
#include <vector>

namespace tarvo {
namespace {

using test::EngineWorld;

class OnboardInstrumentStateTest : public EngineWorld {};

TEST_F(OnboardInstrumentStateTest, HistorySlotIsZeroAfterAResetAndWrapsAfterOneHundred) {
    // Nonzero values are planted first, so the zeros after FullReset can only come from the reset.
    HistorySlot = 37;
    DeviationAngleX = 0.4;
    DeviationAngleY = -0.4;
    FullReset();
    EXPECT_EQ(HistorySlot, 0);
    EXPECT_EQ(DeviationAngleX, 0);
    EXPECT_EQ(DeviationAngleY, 0);

    TimeScale = 1;
    std::vector<int32_t> seen;
    // The slot is sampled once per frame, and the 205th sample toggles the run off from inside the
    // callback. That covers two full cycles of 101 slots and three passes more.
    onFrame_ = [&] {
        seen.push_back(HistorySlot);
        if (seen.size() == 205)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    ASSERT_EQ(seen.size(), 205u);
    // Pass 0 sees slot 1, pass 99 sees slot 100 and pass 100 sees slot 0, so the slots run from 0
    // to 100 inclusive.
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], int32_t((i + 1) % 101)) << "pass " << i;
}

TEST_F(OnboardInstrumentStateTest, DeviationAnglesAreMinusTheArcsinesInTheVehicleFrame) {
    FullReset();
    struct Case {
        const char *what;
        bool turned;       // vehicle x along world y, vehicle y along world -x
        double tx, ty, tz; // target direction in world axes
        double angleX, angleY;
    };
    const double s = std::sin(0.2), c = std::cos(0.2);
    // Targets are unit vectors: in the third case 0.01 + 0.04 + 0.95 = 1. In the turned cases a
    // target along world x has the component -s on the vehicle's y, which gives +0.2.
    const Case cases[] = {
        {"target off +x", false, s, 0, c, -0.2, 0},
        {"target off -y", false, 0, -s, c, 0, 0.2},
        {"both components", false, 0.1, -0.2, std::sqrt(0.95), -std::asin(0.1), std::asin(0.2)},
        {"on the axis", false, 0, 0, 1, 0, 0},
        {"world y is the vehicle's x", true, 0, s, c, -0.2, 0},
        {"world x is the vehicle's -y", true, s, 0, c, 0, 0.2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MatrixIdentity(Attitude);
        MatrixIdentity(AttitudeDelta);
        if (k.turned) {
            Attitude[0] = 0, Attitude[1] = 1;
            Attitude[4] = -1, Attitude[5] = 0;
        }
        // The heading must agree with the third axis of the matrix just set, or the controller
        // would start from two different directions.
        HeadingX = Attitude[8];
        HeadingY = Attitude[9];
        HeadingZ = Attitude[10];
        // No arcsine can yield 9, so an angle left unwritten fails the comparison.
        DeviationAngleX = DeviationAngleY = 9;
        AttitudeController(k.tx, k.ty, k.tz);
        EXPECT_NEAR(DeviationAngleX, k.angleX, 1e-12);
        EXPECT_NEAR(DeviationAngleY, k.angleY, 1e-12);
    }
}

} // namespace
} // namespace tarvo
