#include "app/bind_areas.h"

#include "propulsion/design/burn_update.h"
#include "startup/preset_hooks.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/propulsion/burn_editor.h"

namespace tarvo {

void BindBurn(MainWindow &main) {
    BindBurnHooks();
    MainServices.BurnUpdate = BurnUpdate;
    PresetHooks.BurnUpdate = [] { BurnUpdate(-2, 0, true, false); };
    BindWindow({"Burn", "mnPanelsBurn", [&main] { return new BurnEditor(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
