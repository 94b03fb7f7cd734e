// The percent columns that hold their shares at 100 % (the Stages masses, the propellant
// editor's amounts): after row p changed, its share and those of the other rows that take
// part, visited from p + 1 to the last row and then from the first to p - 1.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct ShareSweep {
    double total = 0;  // p's share and the others'
    int32_t first = 0; // the first other row visited that takes part, 0 none
};

ShareSweep SweepShares(int32_t p, int32_t rows, const std::function<bool(int32_t)> &takesPart,
                       const std::function<double(int32_t)> &share);

} // namespace tarvo
