#include "app/bind_areas.h"

#include "render/render_hooks.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"

namespace tarvo {

void BindDocking(MainWindow &) {
    MainServices.ArrangePanels = ArrangePanels;
    MainServices.LayoutPanels = LayoutPanels;
    MainServices.ToggleViewerFullScreen = ToggleViewerFullScreen;
    RenderHooks.ArrangePanels = ArrangePanels;
    if (!RenderHooks.SnapPanels) // the Options window may have bound its own box
        RenderHooks.SnapPanels = [] { return Check("Options.SnapPanels").Checked(); };
    SettingsHooks.ArrangePanels = ArrangePanels;
    StartupHooks.LayoutPanels = LayoutPanels;
    StartupHooks.OpenPanelsTogether = OpenPanelsTogether;
}

} // namespace tarvo
