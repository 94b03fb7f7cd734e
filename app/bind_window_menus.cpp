// The windows' popup menus, the main view's hover icons and the window sets' raise.
#include "app/bind_areas.h"

#include "ui/main/main_window.h"

namespace tarvo {

void BindWindowMenus(MainWindow &main) {
    (void)main;
}

} // namespace tarvo
