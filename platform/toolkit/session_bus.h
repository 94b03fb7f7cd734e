// The session bus connected on a thread of its own as the program starts: the accessibility
// bridge waits for the connection at the first window (without a bus, after an attempt to
// launch one).
#pragma once

namespace tarvo {

// Only once the application object exists; nothing the second time. A caller on another thread
// that asks for the bus meanwhile waits for this connection (Qt makes one per process).
void StartSessionBusConnect();

} // namespace tarvo
