// Two lanes of one instruction must give every bit the scalar operation gives, whatever the
// values: the engine's flights stay the same to the last bit only so.
#include "world/lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvo {
namespace {

uint64_t Bits(double x) {
    return std::bit_cast<uint64_t>(x);
}

TEST(Lanes, EachLaneGivesTheScalarResultToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Distances, squares and quotients as a step meets them, and the values that must not
    // turn into anything else in a pair: zeros of both signs, subnormals, infinities, NaN,
    // the negative a root gets from a rounding below zero.
    const double values[] = {1.495978707e11, 6378137.0,   3.986004418e14, 0.05,   1.0 / 3, 0.0,
                             -0.0,           tiny,        -tiny,          1e-310, inf,     -inf,
                             -1e-300,        std::nan("")};
    for (double a : values)
        for (double b : values) {
            const lanes::Two x = lanes::Make(a, b), y = lanes::Make(b, a);
            ASSERT_EQ(Bits(lanes::First(x)), Bits(a));
            ASSERT_EQ(Bits(lanes::Second(x)), Bits(b));
            const lanes::Two sum = x + y, difference = x - y, product = x * y, quotient = x / y;
            const lanes::Two root = lanes::Sqrt(x), square = lanes::Square(x, y, x);
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            EXPECT_EQ(Bits(lanes::First(sum)), Bits(a + b));
            EXPECT_EQ(Bits(lanes::Second(difference)), Bits(b - a));
            EXPECT_EQ(Bits(lanes::First(product)), Bits(a * b));
            EXPECT_EQ(Bits(lanes::First(quotient)), Bits(a / b));
            EXPECT_EQ(Bits(lanes::Second(quotient)), Bits(b / a));
            EXPECT_EQ(Bits(lanes::First(root)), Bits(std::sqrt(a)));
            EXPECT_EQ(Bits(lanes::Second(root)), Bits(std::sqrt(b)));
            EXPECT_EQ(Bits(lanes::Second(square)), Bits(b * b + a * a + b * b));
            EXPECT_EQ(Bits(lanes::Second(lanes::Both(a) / x)), Bits(a / b));
        }
}

} // namespace
} // namespace tarvo
