// The Trajectory editor's Mission field: the mission time the scene uses to place the planets
// as they will stand at the end of the mission (MissionDuration), and its spin, which moves the
// leading number by a drag over the field's button or the arrow keys, without bounds.
#pragma once

#include <string>

namespace tarvo {

// MissionDuration from the text: ParsePeriod, or 216000 s (2.5 days) for an empty text; then,
// while stopped, every view is redrawn.
void SetMissionTime(const std::string &text);

// The text after a move of dy pixels (down positive) with the buttons and shift state given;
// only the left button alone moves it (else the text comes back unchanged). An empty text is
// "2.5d"; the number moves by dy tenths, hundredths with Ctrl, thousandths with Shift, shown
// with as many decimals, and keeps the first of the unit letters y, d, h, m (else s). A text of
// several fields ("1d 2h") first becomes its whole length in that unit ("1.2d" after one step).
std::string SpinMissionText(const std::string &text, int button, int shift, double dy);

} // namespace tarvo
