// A command line typed in the Link window, sent to the device as bytes and nothing else: no
// shell, no file name, no expansion.
#pragma once

#include <string>

namespace tarvo {

// Nothing for "". In Rover mode the rover link sends it (LinkHooks.SendRoverCommand);
// otherwise the link becomes Terminal unless it is Terminal or Graph, the terminal connection
// opens when neither row 0's serial port nor its TCP socket is open, the text is logged (each
// CR LF part a line) with LogOutput on, and it is written to the serial port or sent in one
// piece over TCP; a failure logs "COM write error" or "TCP write error".
void SendLinkCommand(const std::string &text);

} // namespace tarvo
