// The colour selector: its start-up row, settings entry and Panels menu check, and the colour
// walk's rows and palette step, which reach it only while it is loaded.
#include "app/bind_areas.h"

#include "startup/settings_keys.h"
#include "ui/main/main_window.h"
#include "ui/main/windows.h"
#include "ui/settings/colour_selector.h"

namespace tarvo {

void BindColors(MainWindow &main) {
    BindColourWalk();
    // Hidden at a start unless the settings show it, so built at its first use: it then takes
    // the palette and the rows of the colour table as the settings left them, and the fonts
    // and colours of the others.
    BindWindow({.name = "Colors",
                .menuItem = "mnPanelsColors",
                .make =
                    [&main] {
                        auto *w = new ColorsWindow(&main);
                        w->SetPalette(-1);
                        ColorsUpdate(0);
                        return w;
                    },
                .unload = [](PanelForm &w) { w.UnloadForm(); },
                .deferred = true,
                // The rows took the design font: they are laid out again in the panels font.
                .handOver = [](PanelForm &) { ColorsUpdate(0); }});
}

} // namespace tarvo
