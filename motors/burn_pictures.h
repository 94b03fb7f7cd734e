// The four pictures of the burn editor as Burn.Update draws them: the graph, the grain views at
// the depth the graph hands over, the summary; or, after a failed run, the message alone.
#pragma once

#include "motors/burn_drawing.h"

#include <cstdint>
#include <string>

namespace tarvo {

struct BurnPictures {
    BurnCanvas *Pic = nullptr;  // the graph
    BurnCanvas *PicH = nullptr; // the cross-section
    BurnCanvas *PicV = nullptr; // the longitudinal section
    BurnCanvas *PicD = nullptr; // the summary panel
};

// The graph with its cursor update (DrawBurnGraph), then, when it could be drawn, the grain
// views; the summary in every case. Each step that fails is left out.
void DrawBurnPictures(const BurnPictures &p, int32_t mode, int32_t pos, bool relative);

// All four cleared and the message on the graph at its right edge (margin 3), centred in
// height, black in a box with a red border (RGB 255, 64, 64), a pale red fill (RGB 255, 224,
// 224) and the warning icon at its left.
void DrawBurnFailure(const BurnPictures &p, const std::string &message);

} // namespace tarvo
