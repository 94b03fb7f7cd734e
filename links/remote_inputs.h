// The drive input that the Remote control window collects on its drive box and the Rover link's
// poller reads on each Rover timer tick. The window writes them; the poller reads them and takes
// each mouse step once (it sets the step back to 0 after reading it).
#pragma once

#include <cstdint>

namespace tarvo {

// By virtual-key code: 255 while the key is held on the drive box, 0 once released.
extern uint8_t DriveKeys[256];
// The last mouse step on the drive box while the mouse drives, in pixels; X grows to the right
// and Y upward. Each step replaces the previous one.
extern float DriveDeltaX;
extern float DriveDeltaY;

} // namespace tarvo
