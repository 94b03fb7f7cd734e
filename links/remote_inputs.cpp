/*
 * Defines the shared drive inputs, starting with no key held.
 */
#include "links/remote_inputs.h"

namespace tarvo {

uint8_t DriveKeys[256] = {};
float DriveDeltaX = 0;
float DriveDeltaY = 0;

} // namespace tarvo
