// The action behind each toolbar button: a run command posted to the main window, a call of
// another part through the main window's services and window registry, or one of the main
// window's submenus opened under the button.
#pragma once

#include <cstdint>

namespace tarvo {

class ToolBar;

// index 0..28 of the button table (others do nothing); shift the modifier set of the press,
// release or repeat (1 Shift, 2 Ctrl, 4 Alt). Each modifier test compares shift with one exact
// value: 2 Ctrl, 3 Shift+Ctrl, 4 Alt, 6 Ctrl+Alt; anything else takes the plain case.
void ClickToolbarButton(ToolBar &bar, int16_t index, int16_t shift);

// The builders of the main window's submenus behind buttons 16 to 21, by button index
// ("SetFollowMenu" ... "SetPanelsMenu"); nullptr for other buttons.
const char *ToolbarMenuBuilder(int16_t index);

} // namespace tarvo
