/*
 * Routes the graph panel's updates, repaints and scroll reset from the engine, the services, the
 * panel sizing and the setup code, and registers the window.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "engine/setup_hooks.h"
#include "panels/graph_painter.h"
#include "state/paths.h"
#include "ui/graph/graph_window.h"
#include "ui/main/main_window.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"

namespace tarvo {

void BindGraph(MainWindow &main) {
    // The engine's y is the fourth argument, after a fixed 0: (10, 1, 5) becomes (10, 1, 0, 5).
    EngineFrontend.UpdateGraphPanel = [](int32_t amount, int32_t mode, int32_t y) {
        UpdateGraphPanel(amount, mode, 0, y);
    };
    MainServices.RefreshGraphPanel = RepaintGraphPanel;
    PanelSizeHooks.UpdateGraphPanel = [](int32_t amount, int32_t mode) {
        UpdateGraphPanel(amount, mode);
    };
    SetupHooks.RefreshGraphWindow = RepaintGraphPanel;
    // This moves the offset without a repaint; RefreshGraphWindow is the separate entry for that.
    SetupHooks.ResetGraphScroll = [] { GraphOffset = 0; };
    BindWindow({"Graph", "mnPanelsGraph", [&main] { return new GraphWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
