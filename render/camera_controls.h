// Camera operations of the views' menus, keys and mouse.
#pragma once

#include "render/render_state.h"

#include <cstdint>

namespace tarvo {

// Sets the view's follow mode (FollowModes or a BodyCode).
void SetFollow(ViewData &view, int32_t mode);

} // namespace tarvo
