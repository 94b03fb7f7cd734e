// Joysticks by id 0 to 15, in place of the Windows joystick position call the links were written
// against. The program reads one source; the device source stands on the Linux joystick devices
// js0 … js15, and tests put a fake source in its place.
//
// A position holds six axes X, Y, Z, R (rudder), U and V, each 0 … 65534 with the centre at
// 32767 (the device's -32767 … 32767 moved up). An axis the device does not have stays centred.
// A joystick "answers" when its device is open and reports; only then is a position given.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

constexpr int32_t kMaxJoysticks = 16;
constexpr uint32_t kJoystickCentre = 32767;
constexpr uint32_t kJoystickMax = 65534;

struct JoystickPosition {
    uint32_t X = kJoystickCentre, Y = kJoystickCentre, Z = kJoystickCentre;
    uint32_t R = kJoystickCentre, U = kJoystickCentre, V = kJoystickCentre;
    uint32_t Buttons = 0; // bit n: button n held (buttons 0 to 31)
};

class JoystickSource {
  public:
    virtual ~JoystickSource() = default;
    // Takes in what the joystick reported since the last call and gives its position. False
    // when the id is outside 0 to 15 or the joystick does not answer.
    virtual bool Read(int32_t id, JoystickPosition &position) = 0;
};

// The devices <folder>/js0 … js15, each opened non-blocking at its first read and kept open.
// A read takes in at most a bounded number of pending events, so a device that floods is
// never buffered without end (the rest waits in the kernel for the next read). A device that
// fails or reaches its end (unplugged) is closed and answers no more until it can be opened
// again.
class DeviceJoysticks final : public JoystickSource {
  public:
    explicit DeviceJoysticks(std::string folder = "/dev/input");
    ~DeviceJoysticks() override;
    DeviceJoysticks(const DeviceJoysticks &) = delete;
    DeviceJoysticks &operator=(const DeviceJoysticks &) = delete;

    bool Read(int32_t id, JoystickPosition &position) override;
    // Closes every device.
    void CloseAll();

  private:
    struct Device {
        int fd = -1;
        JoystickPosition position;
        std::array<uint8_t, 32> axisField{}; // device axis number → position field (0 none)
    };
    bool Open(int32_t id, Device &device);
    void Close(Device &device);
    std::string folder_;
    std::array<Device, kMaxJoysticks> devices_;
};

// Answers for the ids given a position; the rest do not answer.
class FakeJoysticks final : public JoystickSource {
  public:
    void Plug(int32_t id, const JoystickPosition &position = {}) { plugged_[id] = position; }
    void Unplug(int32_t id) { plugged_.erase(id); }
    bool Read(int32_t id, JoystickPosition &position) override;

  private:
    std::map<int32_t, JoystickPosition> plugged_;
};

// The source the program reads: the devices under /dev/input unless a test set another.
JoystickSource &Joysticks();
// Puts a source in place of the devices (nullptr: the devices again). The caller keeps it alive
// while it is in place.
void SetJoystickSource(JoystickSource *source);

// The position of joystick id through the program's source.
bool ReadJoystick(int32_t id, JoystickPosition &position);
// The ids that answer now, ascending.
std::vector<int32_t> JoysticksPresent();

} // namespace tarvo
