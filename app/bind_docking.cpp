#include "app/bind_areas.h"

#include "render/render_hooks.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"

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
    StartupHooks.OpenPanelsTogether = [](const std::vector<std::string> &windows,
                                         const std::function<void()> &open) {
        // A panel built at its first use is built before the panels are placed for showing,
        // so that it is placed with them; so is a sized one the settings gave no place, while
        // no panel is framed yet, so that the file keeps the place its design gives.
        BuildUnplacedPanels();
        for (const std::string &name : windows)
            BuildWindow(name);
        OpenPanelsTogether(windows, open);
    };
}

} // namespace tarvo
