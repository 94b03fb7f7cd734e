// The demo scenes and model setters, and the engine's questions of the views.
#include "app/bind_areas.h"

#include "ui/main/main_window.h"

namespace tarvo {

void BindDemosAndViews(MainWindow &main) {
    (void)main;
}

} // namespace tarvo
