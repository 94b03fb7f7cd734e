// Pictures turned into one AVI file beside the first, with the recorder's stream settings.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// Asks for the pictures ("Image files", starting in the Videos folder, the paths sorted) and
// converts them; nothing while another long operation holds the status note.
void ImagesToVideo();

// The conversion itself, in the order given: the frame size of the first picture, the others
// scaled to it; the file is the first path with the extension "avi" (".2.avi" ... when taken)
// at VideoFPS. A picture that cannot be read or has no size ends it, as does the stop on the
// note; the frames written stay. A failed write shows "Conversion failed" for 5000 ms. Gives
// the file written ("" when none was begun).
std::string ConvertImagesToVideo(const std::vector<std::string> &paths);

} // namespace tarvo
