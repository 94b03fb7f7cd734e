#include "common/share_sweep.h"

namespace tarvo {

ShareSweep SweepShares(int32_t p, int32_t rows, const std::function<bool(int32_t)> &takesPart,
                       const std::function<double(int32_t)> &share) {
    ShareSweep s;
    s.total = share(p);
    for (int32_t k = 1; k < rows; ++k) {
        const int32_t r = (p - 1 + k) % rows + 1; // p + 1 .. rows, then 1 .. p - 1
        if (!takesPart(r))
            continue;
        s.total += share(r);
        if (s.first == 0)
            s.first = r;
    }
    return s;
}

} // namespace tarvo
