// Capture devices: the machine's cameras and microphones as GStreamer's device monitor lists
// them, or the test devices, and the device object that a bind hands out.
//
// Test devices replace the machine's own while the environment variable VIDCAP_TEST_DEVICES is
// set (only tests set it). Its value is a list of entries separated by ";", each
//     kind,width,height,look,name
// where kind is "video" or "audio"; look is a colour "#RRGGBB" (a solid picture) or the nick of a
// videotestsrc pattern (video) or an audiotestsrc wave (audio); the name is the rest of the entry.
// While it is set, audio is rendered to a fake sink.
#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/slots.h"

namespace tarvo::vidcap {

struct FrameSize {
    int32_t width = 0, height = 0;
    bool operator==(const FrameSize &) const = default;
};

struct TestDevice {
    bool video = true;
    FrameSize size;
    std::string look;
    std::string name;
};

// The test devices, and whether they are in use.
bool TestDevicesActive();
std::vector<TestDevice> TestDevices();

// A device as the library hands it out: held in VideoCapture or AudioCapture, made into a source
// by the start call.
class CaptureDevice : public SlotObject {
public:
    CaptureDevice(GstDevice *device, bool video, std::string name); // takes a reference
    CaptureDevice(TestDevice test);
    ~CaptureDevice() override;
    CaptureDevice(const CaptureDevice &) = delete;
    CaptureDevice &operator=(const CaptureDevice &) = delete;

    bool IsVideo() const { return video_; }
    const std::string &Name() const { return name_; }
    // The V4L2 device node the device's properties name; "" for any other device.
    std::string ControlNode() const;
    // The distinct fixed raw frame sizes of the device's capabilities, in their order.
    std::vector<FrameSize> Capabilities() const;
    // Picks capability `index` for the next source made; false when out of range.
    bool SelectCapability(int32_t index);
    // A new source: a bin with one "src" pad (the device's element and a caps filter for the
    // picked capability). nullptr when the element cannot be made.
    GstElement *CreateSource() const;

private:
    GstDevice *device_ = nullptr;
    bool video_;
    std::string name_;
    TestDevice test_;
    int32_t selected_ = -1;
};

// A device name made safe for a CR LF separated list: control characters become blanks and the
// name is cut to 255 bytes at a character boundary. "" when nothing but blanks is left.
std::string SafeDeviceName(const char *name);

// The device enumeration behind DSGetVideoDevices and DSGetAudioDevices. An empty first byte of
// `names` lists the names into it (at most DSDeviceListSize bytes, whole lines of name + CR LF,
// always terminated); any other text binds the `ordinal`-th device whose name begins with it into
// *filter (a new CaptureDevice, or nullptr when it cannot be made; *filter is left as it was when
// fewer devices match). 1, or 0 when the class has no devices (names then untouched).
int32_t EnumerateDevices(bool video, char *names, void **filter, int32_t ordinal);
// Bind mode alone, for a non-empty name.
int32_t BindDevice(bool video, const char *name, void **filter, int32_t ordinal);

} // namespace tarvo::vidcap
