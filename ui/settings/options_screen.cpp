// The Screen tab: its page is empty until its controls are built; the update has nothing to show.
#include "ui/settings/options_window.h"

namespace tarvo {

void OptionsWindow::BuildScreenTab() {}

void OptionsWindow::UpdateScreen(bool force) {
    if (SkipsUpdate(force))
        return;
}

} // namespace tarvo
