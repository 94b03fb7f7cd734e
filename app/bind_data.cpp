/*
 * Gives the engine, the main window's services, the renderer, the settings and the setup code one
 * shared way to refresh the data panel, so a request from one of them runs the same function as a
 * request from another. It also registers the window itself.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "engine/setup_hooks.h"
#include "panels/data_painter.h"
#include "panels/data_tips.h"
#include "panels/data_values.h"
#include "render/render_hooks.h"
#include "scene/instruments.h"
#include "startup/settings_file.h"
#include "state/views.h"
#include "ui/main/main_window.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/panels/data_window.h"

namespace tarvo {

void BindData(MainWindow &main) {
    DataMagneticElements = [](WMMQuery *q) { return MagneticElements(q); };
    EngineFrontend.RefreshDataPanel = RefreshDataPanel;
    // Read at each call, so the engine gets the present value and not the one at binding.
    EngineFrontend.DataTools = [] { return DataTools; };
    MainServices.RefreshDataPanel = RefreshDataPanel;
    RenderHooks.RefreshDataPanel = RefreshDataPanel;
    // The renderer's refresh and repaint entries lead to the same function.
    RenderHooks.RepaintDataPanel = RefreshDataPanel;
    RenderHooks.ResizeDataPanel = [] { SizeDataPanel(0); };
    SettingsHooks.RefreshDataPanel = RefreshDataPanel;
    SettingsHooks.BuildRowDescriptions = BuildRowDescriptions;
    SetupHooks.RefreshDataWindow = RefreshDataPanel;
    BindWindow({"Data", "mnPanelsData", [&main] { return new DataWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
