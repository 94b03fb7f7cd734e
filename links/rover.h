// The Rover link on port row 2: every Rover timer tick sends the vehicle one drive command made
// from the keyboard, the mouse or a joystick (links/remote_inputs.h), then reads one message from
// it, a position ("D") that moves the rover mark on the local map or an attitude ("A", "E") that
// turns the Rover model.
//
// Drive letters, each input compared with the dead band ±0.5 (strict), after inverting the
// inputs whose axis map is negative (keyboard and mouse too):
//   Rover: thrust B/F, steering L/R; Space replaces the command by "H".
//   UAV:   pitch U/D, roll L/R, yaw W/E, thrust B/F.
// An empty command is "S", sent every tick while remote control is on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

struct JoystickPosition;

struct RoverState {
    double x = 0, y = 0, z = 0;       // m on the local map; z is only stored
    double upX = 0, upY = 1, upZ = 0; // attitude vector
    double time = -1;                 // of the last position message; -1 before the first
    int32_t port = -1;                // the rover's serial port, -1 closed
};
// The one rover, at index 0.
extern std::array<RoverState, 1> RoverStates;

// Messages are at most this long; a longer one ends after its 128th character.
constexpr int32_t kRoverMessageLimit = 128;

void StartRover(bool sendWaypoints, bool showRemote);
void StopRover(bool hideRemote);
// "I" then "," X "," Y of the first ten waypoints and ";", one byte per write. False when a
// write fails or writes nothing.
bool SendRoverWaypoints();
// The waypoint message as sent.
std::string RoverWaypointMessage();
// A Rover timer tick in Rover mode.
void PollRover();

// Axis |axis| 1 to 6 (X, Y, Z, R, U, V) as (position - centre) / scale clamped to [min, max];
// 0 for any other axis.
double JoystickAxis(int32_t axis, const JoystickPosition &position, double centre, double scale,
                    double min, double max);
// The drive command of this tick from the current inputs; "" when none is sent (remote control
// mode or device unknown, or a joystick that does not answer). Takes the mouse steps.
std::string RoverDriveCommand();
// Handles one received message of the bytes given (terminator included).
void HandleRoverMessage(const char *bytes, size_t count);

// Fills the Rover and Terminal entries of the link hooks.
void BindRoverLink();

} // namespace tarvo
