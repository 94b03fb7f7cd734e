/*
 * Writes the given follow mode into one view without checking it.
 */
#include "render/camera_controls.h"

namespace tarvo {

void SetFollow(ViewData &view, int32_t mode) {
    view.Follow = mode;
}

} // namespace tarvo
