#include "ui/main/bind_areas.h"

#include "render/body_textures.h"
#include "render/models.h"
#include "render/render_state.h"
#include "startup/preset_hooks.h"

namespace tarvo {

void BindSky(MainWindow &) {
    // A reloaded star map is drawn from a new list the next frame.
    PresetHooks.DeleteStarList = [] { DeleteLists(StarsList); };
    if (!PresetHooks.OpenGLRunning)
        PresetHooks.OpenGLRunning = [] { return MainView.GLContext != nullptr; };
}

} // namespace tarvo
