#include "app/bind_areas.h"

#include "links/link_hooks.h"
#include "links/terminal.h"
#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "ui/input_graph/input_graph_window.h"
#include "ui/main/main_window.h"
#include "ui/main/panel_sizes.h"

namespace tarvo {

void BindInputGraph(MainWindow &main) {
    InputGraphRedraw = [] { DrawInputGraph(0, 0); };
    // A cleared graph also drops the part line the link holds, so the next line starts afresh.
    InputGraphClearLinkText = [] {
        TerminalText.clear();
        TcpPendingText.clear();
    };
    // The colour selector and the font changes reach the graph only through this entry, so the
    // channel colours are taken from the scheme again before drawing.
    PanelSizeHooks.DrawInputGraph = [](int32_t amount, int32_t mode) {
        if (InputGraph.Exists())
            SetInputGraphColors(false);
        DrawInputGraph(amount, mode);
    };
    LinkHookTable &h = LinkHooks;
    h.Graph2Visible = [] { return Graph2() && Graph2()->isVisible(); };
    h.Graph2Activate = [] {
        if (Graph2())
            Graph2()->Activate({});
    };
    h.DrawInputGraph = [] { DrawInputGraphNow(0, 0); };
    h.ResetInputGraph = ResetInputGraph;
    h.AddInputGraphData = AddInputGraphData;
    h.SetInputGraphAutoScroll = [](bool on) { InputGraph.AutoScroll = on; };
    BindWindow({"Graph2", "mnPanelsGraph2", [&main] { return new InputGraphWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
