// The weather model and the downloads of the atmosphere and the satellites.
#include "app/bind_areas.h"

#include "ui/main/main_window.h"

namespace tarvo {

void BindWeather(MainWindow &main) {
    (void)main;
}

} // namespace tarvo
