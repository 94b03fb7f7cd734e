// A colour ramp over ascending edges: at or below the first edge the first colour, at or above
// the last the last colour, between two edges the straight blend of their colours. The colours
// come as GradientSteps* lays them out: colour 1, step 1, colour 2, ..., colour n (a step is
// the next colour minus this one). Single precision, as the drawers hand it to GL.
#pragma once

#include "startup/colour_values.h"

#include <cstddef>

namespace tarvo {

template <size_t N>
ColorQuad RampColour(const ColorQuad (&steps)[2 * N - 1], const float (&edges)[N], float v) {
    if (!(v > edges[0]))
        return steps[0];
    for (size_t i = 0; i + 1 < N; ++i)
        if (v < edges[i + 1]) {
            const float t = (v - edges[i]) / (edges[i + 1] - edges[i]);
            const ColorQuad &c = steps[2 * i], &d = steps[2 * i + 1];
            return {c.red + t * d.red, c.green + t * d.green, c.blue + t * d.blue,
                    c.alpha + t * d.alpha};
        }
    return steps[2 * N - 2];
}

} // namespace tarvo
