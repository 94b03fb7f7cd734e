// The colour selector: its start-up row, settings entry and Panels menu check, and the colour
// walk's rows and palette step, which reach it only while it is loaded.
#include "app/bind_areas.h"

#include "ui/main/main_window.h"
#include "ui/settings/colour_selector.h"

namespace tarvo {

void BindColors(MainWindow &main) {
    BindColourWalk();
    BindWindow({"Colors", "mnPanelsColors", [&main] { return new ColorsWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
