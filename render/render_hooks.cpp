#include "render/render_hooks.h"

#include "engine/frontend.h"

namespace tarvo {

RenderHookTable RenderHooks;

int32_t LoadedTrackCount() {
    return RenderHooks.TrackCount ? RenderHooks.TrackCount() : 0;
}

int32_t LoadedTrackIndex() {
    return EngineFrontend.TrackIndex ? EngineFrontend.TrackIndex() : 0;
}

} // namespace tarvo
