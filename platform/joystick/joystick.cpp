/*
 * Reads Linux joystick devices without blocking and folds their queued events into one position
 * per device. A device is opened at its first read and stays open, because the kernel reports
 * changes only and the last position has to be kept between reads; a failed read closes it, and
 * the next one tries to open it again. ReadJoystick goes to the source given to SetJoystickSource,
 * or to the shared DeviceJoysticks when there is none.
 */
#include "platform/joystick/joystick.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace tarvo {

namespace {

// Events taken in per read: a flooding device cannot hold the one thread for long, and what
// is left stays in the kernel's own bounded queue.
constexpr int kMaxEventsPerRead = 256;

uint32_t *Field(JoystickPosition &p, uint8_t field) {
    switch (field) {
    case 1: return &p.X;
    case 2: return &p.Y;
    case 3: return &p.Z;
    case 4: return &p.R;
    case 5: return &p.U;
    case 6: return &p.V;
    default: return nullptr;
    }
}

// The position field (1 X … 6 V, 0 none) of an absolute axis code of the input layer.
uint8_t FieldOfAbsAxis(uint8_t code) {
    switch (code) {
    case ABS_X: return 1;
    case ABS_Y: return 2;
    case ABS_Z:
    case ABS_THROTTLE: return 3;
    case ABS_RZ:
    case ABS_RUDDER: return 4;
    case ABS_RX: return 5;
    case ABS_RY: return 6;
    default: return 0;
    }
}

// Not owned: a source set here has to live until another, or null, replaces it.
JoystickSource *g_source = nullptr;

} // namespace

DeviceJoysticks::DeviceJoysticks(std::string folder) : folder_(std::move(folder)) {}

DeviceJoysticks::~DeviceJoysticks() { CloseAll(); }

void DeviceJoysticks::CloseAll() {
    for (Device &d : devices_)
        Close(d);
}

void DeviceJoysticks::Close(Device &device) {
    if (device.fd >= 0)
        ::close(device.fd);
    // Clears the position and axis map too, so that a stick plugged in later starts afresh.
    device = Device{};
}

bool DeviceJoysticks::Open(int32_t id, Device &device) {
    const std::string path = folder_ + "/js" + std::to_string(id);
    // Without O_NONBLOCK, Read would hang once the queue is empty.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    device = Device{};
    device.fd = fd;
    // Axes map by what they are; a device that does not say takes them in its own order.
    uint8_t axes = 0;
    uint8_t codes[ABS_CNT] = {};
    bool mapped = ::ioctl(fd, JSIOCGAXES, &axes) == 0 && ::ioctl(fd, JSIOCGAXMAP, codes) >= 0;
    bool taken[7] = {};
    for (size_t n = 0; n < device.axisField.size(); ++n) {
        uint8_t field = mapped ? (n < axes ? FieldOfAbsAxis(codes[n]) : 0)
                               : (n < 6 ? static_cast<uint8_t>(n + 1) : 0);
        // The first axis of a field keeps it: with ABS_Z as axis 2 and ABS_THROTTLE as axis 3,
        // both meaning Z, axis 3 is left out.
        if (field != 0 && !taken[field]) {
            taken[field] = true;
            device.axisField[n] = field;
        }
    }
    return true;
}

bool DeviceJoysticks::Read(int32_t id, JoystickPosition &position) {
    if (id < 0 || id >= kMaxJoysticks)
        return false;
    Device &d = devices_[id];
    if (d.fd < 0 && !Open(id, d))
        return false;
    js_event events[64];
    for (int taken = 0; taken < kMaxEventsPerRead;) {
        ssize_t got = ::read(d.fd, events, sizeof events);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) { // unplugged (ENODEV) or at its end
            Close(d);
            return false;
        }
        int count = static_cast<int>(got / static_cast<ssize_t>(sizeof(js_event)));
        for (int i = 0; i < count; ++i) {
            const js_event &e = events[i];
            // After opening, the kernel sends the present state as events marked JS_EVENT_INIT;
            // with the mark removed they count like changes and fill the position.
            uint8_t type = e.type & ~JS_EVENT_INIT;
            if (type == JS_EVENT_AXIS && e.number < d.axisField.size()) {
                if (uint32_t *f = Field(d.position, d.axisField[e.number])) {
                    // Clamped so that the range is even around the centre: -32768 and -32767 give
                    // 0, 0 gives 32767, 32767 gives 65534.
                    int32_t v = e.value < -32767 ? -32767 : e.value;
                    *f = static_cast<uint32_t>(v + 32767);
                }
            } else if (type == JS_EVENT_BUTTON && e.number < 32) {
                uint32_t bit = 1u << e.number;
                d.position.Buttons = e.value ? (d.position.Buttons | bit) : (d.position.Buttons & ~bit);
            }
        }
        taken += count;
        // A short read means the queue was emptied, which saves another call.
        if (got < static_cast<ssize_t>(sizeof events))
            break;
    }
    // Written on success only; a failed read leaves the caller's variable alone.
    position = d.position;
    return true;
}

bool FakeJoysticks::Read(int32_t id, JoystickPosition &position) {
    auto it = plugged_.find(id);
    if (it == plugged_.end())
        return false;
    position = it->second;
    return true;
}

JoystickSource &Joysticks() {
    static DeviceJoysticks devices;
    return g_source ? *g_source : devices;
}

void SetJoystickSource(JoystickSource *source) { g_source = source; }

bool ReadJoystick(int32_t id, JoystickPosition &position) {
    return Joysticks().Read(id, position);
}

// Present means readable now: with real devices, asking opens those not yet open and takes in
// waiting events.
std::vector<int32_t> JoysticksPresent() {
    std::vector<int32_t> ids;
    JoystickPosition p;
    for (int32_t id = 0; id < kMaxJoysticks; ++id)
        if (ReadJoystick(id, p))
            ids.push_back(id);
    return ids;
}

} // namespace tarvo
