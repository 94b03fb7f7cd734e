/*
 * Turns the C export list into calls on the capture library's C++ objects. Bodies that need
 * GStreamer run through one guard, which initialises it at first use and turns an exception thrown
 * inside into result 0. Objects come back from the caller as untyped pointers and are cast to
 * their class before use. A start that ends in 0 is followed by the same cleanup that the stop
 * export runs, so the caller need not stop a failed start.
 */
#include "capture/exports.h"

#include <gst/gst.h>

#include <cstring>
#include <mutex>

#include "capture/device_controls.h"
#include "capture/devices.h"
#include "capture/network_stream.h"
#include "capture/pipeline.h"
#include "capture/settings_dialog.h"
#include "capture/snapshot.h"
#include "capture/video_window.h"

namespace tarvo::vidcap {

namespace {

bool GStreamerReady() {
    static std::once_flag once;
    static bool ready = false;
    // Concurrent first calls wait here for the one initialisation. Its outcome stays in `ready`,
    // so a failed attempt is not repeated and later calls get the same answer.
    std::call_once(once, [] {
        GError *error = nullptr;
        ready = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
    });
    return ready;
}

// Runs an export's body: 0 when GStreamer is not there or anything fails inside.
template <class Body> int32_t Guarded(Body &&body) {
    try {
        return GStreamerReady() ? body() : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

} // namespace tarvo::vidcap

using namespace tarvo::vidcap;

int32_t DSGetVideoDevices(char *names, void **filter, int32_t ordinal) {
    return Guarded([&] { return EnumerateDevices(true, names, filter, ordinal); });
}

int32_t DSGetAudioDevices(char *names, void **filter, int32_t ordinal) {
    return Guarded([&] { return EnumerateDevices(false, names, filter, ordinal); });
}

int32_t DSGetError(DSState *state, char *buffer, int32_t length) {
    if (!state || !state->Message)
        return 0;
    // The length leaves out the terminator, so a caller that wants a terminated copy passes at
    // least one more. For the text "abc", length 3 copies three bytes without a terminator, and
    // length 5 adds two zero bytes.
    int32_t size = int32_t(std::strlen(state->Message));
    if (length <= 0 || !buffer)
        return size;
    std::strncpy(buffer, state->Message, size_t(length));
    return length;
}

int32_t DSShowSettings(void *filter, uintptr_t parent, const char *caption) {
    return Guarded([&] {
        if (!filter)
            return 1;
        auto *device = SlotAs<CaptureDevice>(filter);
        std::string node = device ? device->ControlNode() : std::string();
        std::vector<DeviceControl> controls = ReadDeviceControls(node);
        if (controls.empty())
            return 0;
        return ShowControlsDialog(parent, caption ? caption : "", node, controls) ? 1 : 0;
    });
}

int32_t DSGetVideoFormat(void *object, int32_t *index, int32_t *width, int32_t *height) {
    return Guarded([&] {
        auto *device = SlotAs<CaptureDevice>(object);
        if (!device || !device->IsVideo())
            return 0;
        std::vector<FrameSize> sizes = device->Capabilities();
        if (!index)
            return 1;
        // With three sizes, an index of -1 becomes 3, 0 to 2 select a size, and 3 returns 0 with
        // the outputs untouched. Negative values must be handled first, because the cast to size_t
        // below would turn them into huge ones.
        if (*index < 0) {
            *index = int32_t(sizes.size());
            return 1;
        }
        if (size_t(*index) >= sizes.size())
            return 0;
        if (width)
            *width = sizes[size_t(*index)].width;
        if (height)
            *height = sizes[size_t(*index)].height;
        return 1;
    });
}

int32_t DSSetVideoFormat(void *object, int32_t index) {
    return Guarded([&] {
        auto *device = SlotAs<CaptureDevice>(object);
        return device && device->SelectCapability(index) ? 1 : 0;
    });
}

int32_t DSResizeWindow(DSState *state, int32_t x, int32_t y, int32_t width, int32_t height) {
    return Guarded([&] {
        if (!state)
            return 0;
        auto *window = SlotAs<VideoWindow>(state->VideoWindow);
        if (!window)
            return 1;
        return window->Place({x, y, width, height}) ? 1 : 0;
    });
}

int32_t DSStartStream(DSState *state, const char *videoDevice, const char *audioDevice,
                      int32_t port, int32_t videoOrdinal, int32_t audioOrdinal, int32_t profile,
                      char *url, uintptr_t owner, int32_t *left, int32_t *top, int32_t *width,
                      int32_t *height) {
    if (!state)
        return 0;
    // The result is kept so that the cleanup runs outside the guard, also after an exception or a
    // failed initialisation. StopStream must therefore cope with a record that is filled partway
    // or not at all.
    int32_t result = Guarded([&] {
        return StartStream(*state, videoDevice, audioDevice, port, videoOrdinal, audioOrdinal,
                           profile, url, owner, left, top, width, height);
    });
    if (result == 0)
        StopStream(*state);
    return result;
}

int32_t DSStopStream(DSState *state) {
    if (state)
        StopStream(*state);
    return 0;
}

int32_t DSGetSnapshot(DSState *state, int32_t *size, uint8_t *buffer, void *header) {
    return Guarded([&] {
        if (!state)
            return 0;
        auto *grabber = SlotAs<FrameGrabber>(state->SampleGrabber);
        if (!grabber || !size)
            return 1;
        return grabber->Snapshot(size, buffer, static_cast<BitmapInfoHeader *>(header));
    });
}

int32_t DSSetStreamAccess(const char *address, const char *user, const char *password) {
    return Guarded([&] { return SetStreamAccess(address, user, password) ? 1 : 0; });
}
