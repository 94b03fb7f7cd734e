/*
 * Connects the 3D graph tables and the settings to the graph windows and their plots. A graph's
 * view record and its plot sit in two lists under the same slot number, so the hooks that index
 * them check the slot first. Showing, drawing and scaling then work on the record or plot handed
 * in.
 */
#include "app/bind_areas.h"

#include "frame/aux_views.h"
#include "frame/plots.h"
#include "panels/graph3d_table.h"
#include "platform/toolkit/form.h"
#include "render/body_textures.h"
#include "render/view_windows.h"
#include "startup/settings_file.h"
#include "state/settings.h"
#include "state/views.h"
#include "ui/graph3d/graph3d_window.h"
#include "ui/main/placement.h"

namespace tarvo {

namespace {

// A view without a window gives null, so callers test the result before using it.
Form *FormOf(const ViewData &view) {
    return static_cast<Form *>(view.Form);
}

// The slot must exist in both lists: with four views and three plots, slot 3 is refused.
bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(Graph3Ds.size()) &&
           slot < static_cast<int32_t>(Graph3DPlots.size());
}

} // namespace

void BindGraph3DTables(MainWindow &) {
    // The style setter rescales without a redraw of its own; it redraws after.
    ScaleGraph3DHook = [](PlotData &plot, ViewData &view) {
        ScaleGraph3D(view, plot, false, true, true, true);
    };
    Graph3DHooks.DropLists = [](PlotData &plot) { DeleteLists(plot.Lists, 2); };
    // A visible window is resized before it is drawn, so the plot is drawn for its present size; a
    // hidden or absent one goes through ToggleView instead.
    Graph3DHooks.ShowPlot = [](ViewData &view) {
        const Form *form = FormOf(view);
        if (form && form->isVisible()) {
            ResizeView(view);
            DrawAuxView(view);
        } else {
            ToggleView(view, true, false);
        }
    };
    Graph3DHooks.DrawPlot = [](ViewData &view) { DrawAuxView(view); };
    Graph3DHooks.Rotating = [](const ViewData &view) {
        const Graph3DWindow *w = Graph3DWindowOf(view);
        return w && w->Sync.Enabled();
    };

    SettingsHooks.LoadGraph3DTable = [](int32_t slot, const std::string &name) {
        if (ValidSlot(slot))
            LoadGraph3DTable(Graph3Ds[static_cast<size_t>(slot)],
                             Graph3DPlots[static_cast<size_t>(slot)], name, false, false, false,
                             true);
    };
    SettingsHooks.LoadGraph3DWindow = LoadGraph3DWindow;
    // The return type is spelled out because the returns mix a literal and a string. An empty text
    // covers a bad slot, no window and a hidden window alike, so the caller cannot tell these
    // apart.
    SettingsHooks.Graph3DWindowPlacement = [](int32_t slot) -> std::string {
        if (!ValidSlot(slot))
            return "";
        const Form *f = FormOf(Graph3Ds[static_cast<size_t>(slot)]);
        return f && f->isVisible() ? PlacementToText(*f) : "";
    };
    SettingsHooks.CloseGraph3Ds = CloseGraph3Ds;
}

} // namespace tarvo
