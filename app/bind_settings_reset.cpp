// Resetting and reloading the settings, and what a preset sets beyond its fields.
#include "app/bind_areas.h"

#include "ui/main/main_window.h"

namespace tarvo {

void BindSettingsReset(MainWindow &main) {
    (void)main;
}

} // namespace tarvo
