/*
 * Saves the current mode's screen area as a picture file and reports the outcome in the status
 * note. SaveScreenshot grabs the area, copies it into a frame, draws the pointer on top and writes
 * the file. It returns the path, or an empty string after Fail has shown the reason.
 */
#include "video/screenshot.h"

#include "common/files.h"
#include "platform/image/picture.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "video/capture_mode.h"
#include "video/frame_format.h"

namespace tarvo {
namespace {

void Fail(const std::string &why) {
    ShowStatus("Screenshot failed: " + why, 5000, 0, -1);
}

} // namespace

std::string SaveScreenshot() {
    // Named before the grab, so the stamp is the time of the request.
    const std::string base = VideoBaseNameNow();
    const ScreenRect area = ScreenshotArea(VideoMode);
    ScreenGrabber grab;
    if (!grab.Open(area.width, area.height)) {
        Fail(grab.Error());
        return "";
    }
    if (!grab.Grab(area.left, area.top)) {
        Fail("the screen could not be read");
        return "";
    }
    VideoFrame frame;
    MakeFrame(frame, area.width, area.height);
    CopyScreenToFrame(grab, frame);
    grab.Close();
    PointerPicture pointer;
    int32_t x = 0, y = 0;
    // A pointer that cannot be read is no failure: the picture is saved without it.
    if (CaptureMouse && ReadPointerPicture(pointer) && pointer.Showing() &&
        ReadPointerPosition(x, y))
        DrawPointer(frame, pointer, x - area.left - pointer.hotX, y - area.top - pointer.hotY);
    // BMP is tried only when the PNG could not be written, under its own free name.
    for (const char *format : {"png", "bmp"}) {
        const std::string path = FreeFileName(base, format);
        if (SavePictureBgr(path, frame.bits.data(), frame.Width(), frame.Height(), frame.Stride(),
                           true, format[0] == 'p' ? "PNG" : "BMP")) {
            ShowStatus("Screenshot saved: " + path, 3000);
            return path;
        }
    }
    Fail(FreeFileName(base, "png") + " could not be written");
    return "";
}

} // namespace tarvo
