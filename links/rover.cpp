/*
 * Drives a vehicle over a serial port and takes in what it reports. StartRover opens the port and
 * starts the timer; on a tick PollRover first writes a drive command, then reads at most one
 * message and hands it to HandleRoverMessage, which updates the single RoverStates entry and asks
 * for a redraw. A port of -1 in that entry means closed and is tested before the port is used. The
 * drive box highlight, read by RemoteControlOn, decides whether commands go out.
 */
#include "links/rover.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/number_format.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_modes.h"
#include "links/link_serial.h"
#include "links/remote_inputs.h"
#include "links/terminal.h"
#include "platform/joystick/joystick.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"
#include "startup/small_lists.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tarvo {

std::array<RoverState, 1> RoverStates;

namespace {

constexpr int32_t kRoverRow = 2;
constexpr int32_t kMaxWaypointsSent = 10;
// A held key counts as 1 and a mouse step of one pixel as 1, so both pass; a joystick must be
// pushed beyond half its travel.
constexpr double kDeadBand = 0.5;
constexpr uint8_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32;
constexpr uint8_t kPageUp = 33, kPageDown = 34;

// StartRover sets it for the timer, and ReceiveMessage uses the same value as its time limit.
int32_t RoverIntervalMs = 100;

bool RemoteControlOn() {
    return CallLinkHook(LinkHooks.ControlHighlighted);
}

bool Held(uint8_t key) {
    return DriveKeys[key] != 0;
}

// -1 with the first key held, else +1 with the second, else 0.
double KeyPair(uint8_t minus, uint8_t plus) {
    // With both keys held the first one wins, unlike Steering, where the two cancel out.
    return Held(minus) ? -1 : Held(plus) ? 1 : 0;
}

// -1 with Left and not Right, +1 with Right and not Left.
double Steering() {
    if (Held(kLeft) != Held(kRight))
        return Held(kLeft) ? -1 : 1;
    return 0;
}

// The letter of a value beyond the dead band; "" inside it.
std::string Letter(double value, int32_t map, char below, char above) {
    // The sign of the map is applied here for keys, mouse and joystick alike. With map -2 a held
    // Up key turns from 1 into -1 and gives 'B' for the rover's thrust.
    if (map < 0)
        value = -value;
    if (value < -kDeadBand)
        return std::string(1, below);
    if (value > kDeadBand)
        return std::string(1, above);
    return "";
}

double Axis(int32_t map, const JoystickPosition &position) {
    // The sign is dropped because Letter applies it; keeping it here as well would invert twice.
    // With centre and scale equal, a reading of 0 gives -1, the centre 0 and twice the centre 1.
    return JoystickAxis(std::abs(map), position, kJoystickCentre, kJoystickCentre, -1, 1);
}

void ResetRecord(RoverState &rover) {
    // The fresh record has port -1, so the open port is carried over; otherwise it could no longer
    // be closed.
    const int32_t port = rover.port;
    rover = RoverState{};
    rover.port = port;
}

// Turns the pair (p, q) by the angle.
void Turn(double &p, double &q, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Both results are worked out before either is stored, because nq still needs the old p.
    const double np = p * c - q * s, nq = p * s + q * c;
    p = np;
    q = nq;
}

double Mapped(int32_t map, double a, double b, double c, double own) {
    switch (map) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return c;
    case -1:
        return -a;
    case -2:
        return -b;
    case -3:
        return -c;
    default:
        // A map outside ±1 to ±3 leaves the component as it came.
        return own;
    }
}

// Reads one message into bytes: its length, 0 when none came (or it was dropped).
size_t ReceiveMessage(int32_t port, char (&bytes)[kRoverMessageLimit]) {
    const double start = Clock();
    // One timer interval in seconds, so 100 ms gives 0.1.
    const double limit = RoverIntervalMs / 1000.0;
    size_t count = 0;
    while (count < static_cast<size_t>(kRoverMessageLimit)) {
        char c = 0;
        const int32_t n = SerialRead(port, &c, 1);
        if (n < 0) {
            LinkLog("COM read error");
            return 0;
        }
        if (n == 0) {
            // With nothing waiting the tick ends at once; waiting starts after the first byte of a
            // message.
            if (count == 0)
                return 0;
            if (Clock() - start > limit) {
                if (LogInput)
                    LinkLog(std::string(bytes, count));
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        bytes[count++] = c;
        // The cast matters where char is signed: bytes from 128 up would be negative there and end
        // the message. The terminator is already counted.
        if (c == ';' || static_cast<unsigned char>(c) < 32)
            break;
    }
    return count;
}

} // namespace

double JoystickAxis(int32_t axis, const JoystickPosition &position, double centre, double scale,
                    double min, double max) {
    const uint32_t values[] = {position.X, position.Y, position.Z,
                               position.R, position.U, position.V};
    const int32_t which = std::abs(axis);
    // Guards both the array index and the division.
    if (which < 1 || which > 6 || scale == 0)
        return 0;
    // The centre is a double, so a reading below it gives a negative value instead of wrapping
    // round as unsigned.
    return std::clamp((values[which - 1] - centre) / scale, min, max);
}

std::string RoverDriveCommand() {
    const int32_t device = RemoteControlDevice;
    const bool keyboard = device == 1, mouse = device == 2;
    const bool stick = device >= 3 && device < 3 + kMaxJoysticks;
    if ((RemoteControlMode != 1 && RemoteControlMode != 2) || !(keyboard || mouse || stick))
        return "";
    JoystickPosition position;
    // A joystick that fails to answer sends nothing at all, not even "S".
    if (stick && !ReadJoystick(device - 3, position))
        return "";
    const double mouseX = DriveDeltaX, mouseY = DriveDeltaY;
    // A step counts for one tick. Left in place, it would keep driving the vehicle after the mouse
    // stopped.
    if (mouse)
        DriveDeltaX = DriveDeltaY = 0;
    // The value of an input by device: keyboard, mouse, or the joystick axis of its map.
    const auto input = [&](double key, double mouseValue, int32_t map) {
        return keyboard ? key : mouse ? mouseValue : Axis(map, position);
    };
    std::string command;
    if (RemoteControlMode == 1) {
        const double thrust = input(KeyPair(kDown, kUp), mouseY, MapRoverThrust);
        const double steering = input(Steering(), mouseX, MapRoverSteering);
        // On the keyboard with positive maps, Up and Left give thrust 1 and steering -1, so the
        // command is "FL".
        command =
            Letter(thrust, MapRoverThrust, 'B', 'F') + Letter(steering, MapRoverSteering, 'L', 'R');
        // Space is checked for the mouse and joystick too, not just for the keyboard.
        if (Held(kSpace))
            command = "H";
    } else {
        const double pitch = input(KeyPair(kDown, kUp), mouseY, MapUAVPitch);
        const double roll = input(Steering(), mouseX, MapUAVRoll);
        // Keyboard and mouse pass 0, which stays inside the dead band, so yaw comes from a
        // joystick alone.
        const double yaw = input(0, 0, MapUAVYaw);
        const double thrust = input(KeyPair(kPageDown, kPageUp), 0, MapUAVThrust);
        command = Letter(pitch, MapUAVPitch, 'U', 'D') + Letter(roll, MapUAVRoll, 'L', 'R') +
                  Letter(yaw, MapUAVYaw, 'W', 'E') + Letter(thrust, MapUAVThrust, 'B', 'F');
    }
    return command.empty() ? "S" : command;
}

void HandleRoverMessage(const char *bytes, size_t count) {
    if (LogInput)
        LinkLog(std::string(bytes, count));
    LoadCsvText(bytes, count);
    const std::string command = NextCsvText();
    const bool data = command == "D" || command == "DATA";
    const bool vector = command == "A" || command == "ATTI" || command == "ACCE";
    const bool euler = command == "E" || command == "EULR";
    if (!data && !vector && !euler) {
        LinkLog("Unknown command");
        return;
    }
    // All fields are read before any is stored: a number beyond a double drops the message.
    double v[4] = {};
    try {
        for (int i = 0; i < (data ? 4 : 3); ++i)
            v[i] = NextCsvNumber();
    } catch (const OverflowError &) {
        LinkLog("Number error");
        return;
    }
    RoverState &rover = RoverStates[0];
    if (data) {
        rover.time = v[0];
        rover.x = v[1];
        rover.y = v[2];
        rover.z = v[3];
        CallLinkHook(LinkHooks.UpdateMap);
    } else if (vector) {
        const double a = v[0], b = v[1], c = v[2];
        // With MapInputAxisX at -2, upX takes -b. An unmapped axis keeps its own component.
        rover.upX = Mapped(MapInputAxisX, a, b, c, a);
        rover.upY = Mapped(MapInputAxisY, a, b, c, b);
        rover.upZ = Mapped(MapInputAxisZ, a, b, c, c);
        CallLinkHook(LinkHooks.RedrawRoverModel);
    } else {
        constexpr double kRadians = 3.14159265358979323846 / 180;
        const double e1 = v[0] * kRadians, e2 = v[1] * kRadians, e3 = v[2] * kRadians;
        // Starts from the upright vector (0, 1, 0). The angles 90, 0, 0 turn it to (0, 0, 1). The
        // order of the three turns matters, since swapping them gives another vector.
        double x = 0, y = 1, z = 0;
        Turn(y, z, e1);
        Turn(x, z, e2);
        Turn(y, z, e3);
        rover.upX = x;
        rover.upY = y;
        rover.upZ = z;
        CallLinkHook(LinkHooks.RedrawRoverModel);
    }
}

void StartRover(bool sendWaypoints, bool showRemote) {
    // Frees a port still open from an earlier start and turns the timer off, so a failed opening
    // below leaves no timer running.
    StopRover(false);
    // AxesActivate serves for showing here and for hiding in StopRover, so visibility is tested
    // before each call.
    if (showRemote && CallLinkHook(LinkHooks.MainVisible) && !CallLinkHook(LinkHooks.AxesVisible))
        CallLinkHook(LinkHooks.AxesActivate);
    RoverState &rover = RoverStates[0];
    rover.port = OpenComPort(kRoverRow, true);
    if (rover.port == -1)
        return;
    ResetRecord(rover);
    CallLinkHook(LinkHooks.UpdateMap);
    // At least 1 ms, so that neither the timer nor the read limit gets zero or a negative time.
    RoverIntervalMs = std::max(ParseTimeoutMs(LinkRows[kRoverRow].TimeOut), 1);
    CallLinkHook(LinkHooks.RoverTimer.SetInterval, RoverIntervalMs);
    CallLinkHook(LinkHooks.RoverTimer.SetEnabled, true);
    // A failed send is logged, but the link stays open and polling goes on.
    if (sendWaypoints && !SendRoverWaypoints())
        LinkLog("COM write error");
}

void StopRover(bool hideRemote) {
    if (hideRemote && CallLinkHook(LinkHooks.AxesVisible))
        CallLinkHook(LinkHooks.AxesActivate);
    if (CallLinkHook(LinkHooks.RoverTimer.Enabled))
        CallLinkHook(LinkHooks.RoverTimer.SetEnabled, false);
    RoverState &rover = RoverStates[0];
    if (rover.port == -1)
        return;
    // "H" must be written before the port closes, and depends on the highlight still being on.
    if (RemoteControlOn()) {
        WriteSerialText(rover.port, "H");
        if (LogOutput)
            LinkLog("H");
    }
    CloseSerial(rover.port);
    // Marks the port closed, so a second call returns early instead of closing it again.
    rover.port = -1;
    LinkLog("COM port closed");
}

std::string RoverWaypointMessage() {
    std::string message = "I";
    // Sending starts at index 1, hence size - 1 as a bound. Without points the count is 0 or -1
    // and the message is "I;".
    const int32_t count = std::min<int32_t>(std::min<int32_t>(WaypointCount, kMaxWaypointsSent),
                                            static_cast<int32_t>(Waypoints.size()) - 1);
    for (int32_t i = 1; i <= count; ++i)
        message += "," + NumberText(Waypoints[i].X) + "," + NumberText(Waypoints[i].Y);
    return message + ";";
}

bool SendRoverWaypoints() {
    const std::string message = RoverWaypointMessage();
    // Logged before the port is tested, so the log shows the message whether or not it was sent.
    if (LogOutput)
        LinkLog(message);
    return RoverStates[0].port != -1 && WriteSerialText(RoverStates[0].port, message);
}

void PollRover() {
    const int32_t port = RoverStates[0].port;
    if (port == -1)
        return;
    if (RemoteControlOn() && RemoteControlDevice >= 1) {
        const std::string command = RoverDriveCommand();
        if (!command.empty()) {
            if (LogOutput)
                LinkLog(command);
            // "S" is repeated on idle ticks, so its write failures are kept out of the log.
            if (!WriteSerialText(port, command) && command != "S")
                LinkLog("COM write error");
        }
    }
    char bytes[kRoverMessageLimit];
    if (const size_t count = ReceiveMessage(port, bytes))
        HandleRoverMessage(bytes, count);
}

void BindRoverLink() {
    LinkHooks.StartRover = StartRover;
    LinkHooks.StopRover = StopRover;
    LinkHooks.RoverPortOpen = [] { return RoverStates[0].port != -1; };
    LinkHooks.PollRover = PollRover;
    LinkHooks.PollTerminal = PollTerminal;
}

} // namespace tarvo
