#include "app/bind_areas.h"

#include "render/body_textures.h"
#include "render/models.h"
#include "startup/preset_hooks.h"
#include "state/views.h"

namespace tarvo {

void BindSky(MainWindow &) {
    // A reloaded star map is drawn from a new list the next frame.
    PresetHooks.DeleteStarList = [] { DeleteLists(StarsList); };
    if (!PresetHooks.OpenGLRunning)
        PresetHooks.OpenGLRunning = [] { return MainView.GLContext != nullptr; };
}

} // namespace tarvo
