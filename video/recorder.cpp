/*
 * Records the screen into an AVI file, driven by numbered commands. VideoRecord compares the
 * command with VideoState and calls Start, Frame, Stop or the compressor choice. They share one
 * RecorderState: Start fixes the area, the rate and the pointer picture, Frame reuses them, and
 * Stop closes the file and lets go of the grabber and frame. Stop is also called from Frame when a
 * write fails.
 */
#include "video/recorder.h"

#include "common/files.h"
#include "engine/frontend.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "video/avi_writer.h"
#include "video/capture_mode.h"
#include "video/frame_format.h"
#include "video/video_hooks.h"

namespace tarvo {

int32_t VideoState = 0;

namespace {

// Everything is made at the start, so that a frame allocates nothing of ours.
struct RecorderState {
    ScreenRect area;
    ScreenGrabber grab;
    VideoFrame frame;
    AviWriter writer;
    PointerPicture pointer; // taken at the start
    bool drawPointer = false;
    int32_t fps = 30;
    RecordingInfo info;
};

RecorderState &Recorder() {
    static RecorderState r;
    return r;
}

void Start(const std::string &name) {
    RecorderState &r = Recorder();
    r.area = RecordingArea(VideoMode);
    MakeFrame(r.frame, r.area.width, r.area.height);
    // A failed grab leaves the frame black; a failed file shows at the first frame.
    r.grab.Open(r.frame.Width(), r.frame.Height());
    r.drawPointer = CaptureMouse && ReadPointerPicture(r.pointer) && r.pointer.Showing();
    // Set anew at each start from KeyFrames: 12 when it is not 0, else 8.
    AviOptions.Flags = 8 | (AviOptions.KeyFrames != 0 ? 4 : 0);
    std::string base = VideoBaseNameNow();
    if (!name.empty())
        base += "." + FileNamePart(name);
    // At least 1, and kept for the whole recording, so a later change of VideoFPS does not affect
    // the second added by Stop.
    r.fps = std::max(VideoFPS, 1);
    r.info = {FreeFileName(base, "avi"), r.area, r.drawPointer, 0};
    std::string error, note;
    r.writer.Open(r.info.path, r.frame.Width(), r.frame.Height(), r.fps, AviOptions, error, note);
    if (!note.empty())
        ShowStatus(note, 5000);
    CallFrontend(EngineFrontend.ToolBarSetIcon, std::string("Record"), 2);
    VideoState = -1;
}

void Stop() {
    RecorderState &r = Recorder();
    VideoState = 0;
    // VideoMode is read now, so a mode changed during the recording decides whether the copies are
    // added. They need the writer and the frame, which are closed and emptied further down; the
    // first failed write ends the loop.
    if (VideoMode != 3)
        for (int32_t i = 0; i < r.fps && r.writer.Write(r.frame); ++i)
            ++r.info.framesWritten;
    if (!Closing)
        CallFrontend(EngineFrontend.ToolBarSetIcon, std::string("Record"), 1);
    // The area and info stay as they are, so CurrentRecording can still describe the finished
    // file.
    r.writer.Close();
    r.grab.Close();
    ReleaseFrame(r.frame);
    r.pointer = {};
    r.drawPointer = false;
}

void Frame() {
    RecorderState &r = Recorder();
    // When the grab fails the frame keeps its previous picture and is written again, so the
    // command still yields a frame.
    if (r.grab.Grab(r.area.left, r.area.top))
        CopyScreenToFrame(r.grab, r.frame);
    int32_t x = 0, y = 0;
    if (r.drawPointer && ReadPointerPosition(x, y))
        DrawPointer(r.frame, r.pointer, x - r.area.left - r.pointer.hotX,
                    y - r.area.top - r.pointer.hotY);
    if (!r.writer.Write(r.frame)) {
        ShowStatus("Video recording failed", 5000, 0, -1);
        Stop();
        return;
    }
    ++r.info.framesWritten;
}

void ChooseCompressor() {
    // The dialog works on a copy, so a refused choice changes nothing, and of an accepted one just
    // these three settings are taken over.
    AviCompressOptions chosen = AviOptions;
    if (VideoHooks.ChooseCompressor && VideoHooks.ChooseCompressor(chosen)) {
        AviOptions.Codec = chosen.Codec;
        AviOptions.Quality = chosen.Quality;
        AviOptions.KeyFrames = chosen.KeyFrames;
    }
}

} // namespace

void VideoRecord(int32_t command, const std::string &name) {
    const bool recording = VideoState == -1;
    switch (command) {
    case 1:
        recording ? Stop() : Start(name);
        break;
    case 2:
        if (recording)
            Stop();
        Start(name);
        break;
    case 3:
        if (recording)
            Stop();
        break;
    case 6:
        if (!recording)
            ChooseCompressor();
        break;
    case 7:
        if (recording)
            Frame();
        break;
    default:
        break;
    }
}

const RecordingInfo &CurrentRecording() {
    return Recorder().info;
}

} // namespace tarvo
