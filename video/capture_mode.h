// The capture mode (VideoMode: 0 "Full screen", 1 "Main window", 2 "View panel", 3 "Onboard")
// and what follows from it: the screen area that screenshots and recordings copy, the displays
// that show the mode, and the names of the files in the Videos folder.
#pragma once

#include "platform/screen/screen_grab.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Stores a mode of 0..3 (any other keeps the stored one) and brings the displays in line: the
// Record button active in mode 3, the Sensors render tool off in mode 3 and on otherwise, the
// Events tab's captions; with refresh the Options window's Screen tab too.
void SetCaptureMode(int32_t mode, bool refresh);

// "Rec Save Log" in mode 3, else "Pause Save Log".
std::string EventLabelsCaption();

// The View window counts as open when the first record of Views holds a GL context.
bool ViewWindowOpen();

// A screenshot's area: mode 0 (and below) the primary monitor; 1 (and above 3) the Main
// window's client area; 2 and 3 the View window's client area when it is open, else the Main
// window's.
ScreenRect ScreenshotArea(int32_t mode);
// A recording's area: modes 1..3 the View window's client area when it is open and the mode is
// 2 or 3, else the Main window's whole window; any other mode the virtual screen.
ScreenRect RecordingArea(int32_t mode);

// folder + the preset text made fit for a file name + "." + stamp; the extension comes later.
std::string VideoBaseName(const std::string &folder, const std::string &preset,
                          const std::string &stamp);
// The base name of a screenshot or recording made now: the Videos folder, the Setup window's
// preset and the local time stamp.
std::string VideoBaseNameNow();

} // namespace tarvo
