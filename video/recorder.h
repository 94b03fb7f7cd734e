// The AVI recorder: the capture mode's area, fixed at the start, one frame each time it is told
// to, into a file in the Videos folder.
//
// Commands of VideoRecord:
//   1 start while idle, stop while recording
//   2 start while idle, stop and start a new file while recording
//   3 stop while recording, nothing while idle
//   4, 5 nothing
//   6 the compressor dialog while idle, nothing while recording
//   7 one frame while recording
// name (used by starts only) is added to the file name, made fit for one: VideosFolder + preset
// + "." + local time stamp [+ "." + name] + ".avi", with ".2", ".3" ... before ".avi" when taken.
//
// A stop outside capture mode 3 first adds VideoFPS copies of the last frame (one second). A
// frame that cannot be written shows "Video recording failed" for 5000 ms and stops; a file that
// could not be made shows the same at its first frame.
#pragma once

#include "platform/screen/screen_grab.h"

#include <cstdint>
#include <string>

namespace tarvo {

// 0 idle, -1 recording.
extern int32_t VideoState;

void VideoRecord(int32_t command, const std::string &name);

// What the running (or last) recording holds, for the status and the tests.
struct RecordingInfo {
    std::string path;
    ScreenRect area;
    bool drawsPointer = false;
    int32_t framesWritten = 0;
};
const RecordingInfo &CurrentRecording();

} // namespace tarvo
