// Screenshots of the capture mode's area, saved in the Videos folder.
#pragma once

#include <string>

namespace tarvo {

// Copies the area of ScreenshotArea(VideoMode), draws the pointer into it when CaptureMouse is
// on and the pointer shows, and saves it as VideoBaseNameNow() + ".png" (".bmp" when the PNG
// cannot be written), with ".2", ".3" ... before the extension when that name is taken. The
// status note names the file written; a copy or save that fails is told there and leaves no
// file. Gives the path written, "" on failure.
std::string SaveScreenshot();

} // namespace tarvo
