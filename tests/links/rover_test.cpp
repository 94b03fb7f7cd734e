/*
 * Checks the rover link from both ends: the command letters made from keys, mouse or joystick, and
 * the messages that move and turn RoverStates[0]. The first tests call the command and message
 * functions directly; the last two run them through a serial line. There PollRover sends the
 * present command, then reads a message up to its semicolon and handles it. The real StartRover
 * and StopRover are installed as hooks, so ToggleRemoteControl opens and closes an actual port.
 * Inputs, axis maps and waypoints are globals, reset before each test.
 */
#include "tests/links/link_fixture.h"
#include "tests/platform/serial/pty_pair.h"

#include "links/remote_control.h"
#include "links/remote_inputs.h"
#include "links/rover.h"
#include "platform/joystick/joystick.h"
#include "startup/small_lists.h"

#include <cstring>
#include <thread>

namespace tarvo {
namespace {

using testing::PtyPair;
using testing::ReadPeer;
using testing::SocatPair;
using testing::WritePeer;
using V = std::vector<std::string>;

// The LinkMode value in which ToggleRemoteControl works; it is also the index of the rover's row
// in LinkRows.
constexpr int32_t kRover = 2;
// These are indexes into DriveKeys, where Hold writes 255 for a key that is down.
constexpr uint8_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32;
constexpr uint8_t kPageUp = 33;

class RoverTest : public testing::LinkTest {
protected:
    bool remoteOn = false;
    int mapDraws = 0, modelDraws = 0;
    FakeJoysticks sticks;

    void SetUp() override {
        LinkTest::SetUp();
        // Set after the base fixture, so the real functions replace whatever hooks it installed
        // and the toggle drives the port itself.
        LinkHooks.StartRover = StartRover;
        LinkHooks.StopRover = StopRover;
        LinkHooks.RoverPortOpen = [] { return RoverStates[0].port != -1; };
        LinkHooks.ControlHighlighted = [this] { return remoteOn; };
        LinkHooks.SetControlHighlighted = [this](bool on) { remoteOn = on; };
        LinkHooks.UpdateMap = [this] { ++mapDraws; };
        LinkHooks.RedrawRoverModel = [this] { ++modelDraws; };
        std::memset(DriveKeys, 0, sizeof DriveKeys);
        DriveDeltaX = DriveDeltaY = 0;
        RemoteControlMode = 1;
        RemoteControlDevice = 1;
        MapRoverSteering = 1, MapRoverThrust = 2;
        MapUAVRoll = 1, MapUAVPitch = 2, MapUAVYaw = 4, MapUAVThrust = 3;
        MapInputAxisX = 1, MapInputAxisY = 2, MapInputAxisZ = 3;
        LogInput = LogOutput = true;
        // Waypoints count from 1. Entry 0 is a filler that is never sent, so an empty list still
        // has one element.
        Waypoints.assign(1, Waypoint{});
        WaypointCount = 0;
        RoverStates[0] = RoverState{};
        SetJoystickSource(&sticks);
    }
    void TearDown() override {
        // Closes a port that a test left open while the hooks and joysticks it may use are still
        // in place.
        StopRover(false);
        SetJoystickSource(nullptr);
        LinkTest::TearDown();
    }
    void Message(const std::string &text) { HandleRoverMessage(text.data(), text.size()); }
    void Hold(std::initializer_list<uint8_t> keys) {
        // All keys are released first, so a call describes the complete set held and not an
        // addition to the last one.
        std::memset(DriveKeys, 0, sizeof DriveKeys);
        for (const uint8_t k : keys)
            DriveKeys[k] = 255;
    }
};

TEST_F(RoverTest, DriveLettersFromTheKeyboard) {
    // In mode 1 the thrust letter comes before the steering letter, opposite keys cancel, and
    // space overrides everything with H. In mode 2 the order is pitch, roll, thrust, so Left, Up
    // and Page Up give "DLF". No key held still sends "S", which differs from the empty text that
    // sends nothing.
    const struct {
        int32_t mode;
        std::initializer_list<uint8_t> keys;
        int32_t thrustMap;
        const char *command;
    } cases[] = {
        {1, {kUp, kLeft}, 2, "FL"},
        {1, {kUp, kLeft, kRight}, 2, "F"},
        {1, {kSpace, kUp, kLeft}, 2, "H"},
        {1, {kSpace}, 2, "H"},
        {1, {}, 2, "S"},
        {1, {kDown, kRight}, 2, "BR"},
        {1, {kUp}, -2, "B"}, // a negative map inverts the keyboard too
        {2, {kUp}, 2, "D"},
        {2, {kDown, kPageUp}, 2, "UF"},
        {2, {kLeft, kUp, kPageUp}, 2, "DLF"},
        {2, {}, 2, "S"},
        {3, {kUp}, 2, ""}, // an unknown mode sends nothing
    };
    for (const auto &c : cases) {
        RemoteControlMode = c.mode;
        MapRoverThrust = c.thrustMap;
        Hold(c.keys);
        EXPECT_EQ(RoverDriveCommand(), c.command) << c.mode << " " << c.keys.size();
    }
    RemoteControlMode = 1;
    RemoteControlDevice = 0;
    EXPECT_EQ(RoverDriveCommand(), "");
}

TEST_F(RoverTest, MouseStepsAreTakenOnce) {
    RemoteControlDevice = 2;
    DriveDeltaX = -3;
    DriveDeltaY = 2;
    // Left is negative x and forward is positive y. Reading the steps also zeroes them, so one
    // mouse movement drives for one command and the next is "S".
    EXPECT_EQ(RoverDriveCommand(), "FL");
    EXPECT_EQ(DriveDeltaX, 0);
    EXPECT_EQ(DriveDeltaY, 0);
    EXPECT_EQ(RoverDriveCommand(), "S");
    DriveDeltaY = 0.5f; // on the dead band's edge
    EXPECT_EQ(RoverDriveCommand(), "S");
}

TEST_F(RoverTest, JoystickAxesAndTheDeadBand) {
    JoystickPosition p;
    // 150 lies 50 above the centre of 100, and over a span of 100 that gives 0.5. An axis number
    // outside 1 to 6 gives 0.
    p.X = 150;
    p.V = 0;
    EXPECT_EQ(JoystickAxis(1, p, 100, 100, -1, 1), 0.5);
    EXPECT_EQ(JoystickAxis(-1, p, 100, 100, -1, 1), 0.5); // the sign picks no axis
    EXPECT_EQ(JoystickAxis(6, p, 100, 100, -1, 1), -1);   // clamped
    EXPECT_EQ(JoystickAxis(7, p, 100, 100, -1, 1), 0);
    EXPECT_EQ(JoystickAxis(0, p, 100, 100, -1, 1), 0);
    JoystickPosition full;
    full.Y = 0;
    full.Z = kJoystickMax;
    EXPECT_EQ(JoystickAxis(2, full, 32767, 32767, -1, 1), -1);
    EXPECT_EQ(JoystickAxis(3, full, 32767, 32767, -1, 1), 1);

    RemoteControlDevice = 4; // joystick 1
    const struct {
        uint32_t y;
        const char *command;
    } cases[] = {{kJoystickCentre, "S"}, {49150, "S"}, {49151, "F"}, {16383, "B"}};
    for (const auto &c : cases) {
        JoystickPosition at;
        at.Y = c.y;
        sticks.Plug(1, at);
        EXPECT_EQ(RoverDriveCommand(), c.command) << c.y;
    }
    sticks.Unplug(1);
    // A missing joystick gives no command at all, not the "S" of a centred one.
    EXPECT_EQ(RoverDriveCommand(), "");
}

TEST_F(RoverTest, MessagesMoveAndTurnTheRover) {
    Message("D,12.5,3,4,0.5;");
    const RoverState &r = RoverStates[0];
    EXPECT_EQ(r.time, 12.5);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(r.z, 0.5);
    EXPECT_EQ(mapDraws, 1);
    // The fields left out become 0 and do not keep 3, 4 and 0.5 from the message before.
    Message("D,1;"); // only this message's own bytes
    EXPECT_EQ(r.time, 1);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 0);

    // For A messages, mapY picks the field that feeds upY, and its sign inverts it: -3 takes the
    // third field, 1, and stores -1. A value out of range, such as 7, leaves the fields in order.
    // E messages carry angles in degrees: all zero points up along y, and 90 in the first turns
    // that to z. ATTI and EULR are handled like A and E.
    const struct {
        std::string text;
        int32_t mapY;
        double x, y, z;
    } attitudes[] = {
        {"A,0,0,1;", 2, 0, 0, 1},    {"A,0,0,1;", -3, 0, -1, 1}, {"ATTI,1,2,3;", 7, 1, 2, 3},
        {"E,0,0,0;", 2, 0, 1, 0},    {"E,90,0,0;", 2, 0, 0, 1},  {"EULR,0,90,0;", 2, 0, 1, 0},
        {"E,0,0,-90;", 2, 0, 0, -1},
    };
    for (const auto &a : attitudes) {
        MapInputAxisY = a.mapY;
        Message(a.text);
        EXPECT_NEAR(r.upX, a.x, 1e-12) << a.text;
        EXPECT_NEAR(r.upY, a.y, 1e-12) << a.text;
        EXPECT_NEAR(r.upZ, a.z, 1e-12) << a.text;
    }
    // One redraw of the model for each of the seven attitudes.
    EXPECT_EQ(modelDraws, 7);
    Clear();
    Message("X;");
    Message("d,1,2,3,4;"); // compared exactly
    EXPECT_EQ(log, (V{"X;", "Unknown command", "d,1,2,3,4;", "Unknown command"}));

    // A number beyond a double drops the whole message: nothing of it is stored or drawn.
    Clear();
    Message("D,7,8,9,10;");
    // A copy is needed because r refers to the live state and would change along with it.
    const RoverState before = r;
    Message("D,1,2,1e930,4;");
    Message("A,1e930;");
    Message("E,0,0,-1e999;");
    EXPECT_EQ(r.time, before.time);
    EXPECT_EQ(r.z, before.z);
    EXPECT_EQ(r.upX, before.upX);
    EXPECT_EQ(r.upZ, before.upZ);
    // The three good D messages drew the map: the first, the short one and the one just before the
    // copy. The rejected messages added nothing.
    EXPECT_EQ(mapDraws, 3);
    EXPECT_EQ(modelDraws, 7);
    EXPECT_EQ(log, (V{"D,7,8,9,10;", "D,1,2,1e930,4;", "Number error", "A,1e930;", "Number error",
                      "E,0,0,-1e999;", "Number error"}));
}

TEST_F(RoverTest, WaypointMessages) {
    EXPECT_EQ(RoverWaypointMessage(), "I;");
    Waypoints = {{}, {12.5, -3}, {40, 7}};
    WaypointCount = 2;
    EXPECT_EQ(RoverWaypointMessage(), "I,12.5,-3,40,7;");
    // Twelve waypoints are stored but the message ends after the tenth.
    Waypoints.assign(1, Waypoint{});
    for (int i = 1; i <= 12; ++i)
        Waypoints.push_back({double(i), 0});
    WaypointCount = 12;
    EXPECT_EQ(RoverWaypointMessage(), "I,1,0,2,0,3,0,4,0,5,0,6,0,7,0,8,0,9,0,10,0;");
}

// The whole exchange with a peer on a socat pair, as a vehicle on a serial line.
TEST_F(RoverTest, PollsOverASerialPair) {
    SocatPair pair;
    LinkRows[2].LinkPort = pair.Path();
    // The row's text becomes the timer period, seen below as "RoverTimer 100 ms".
    LinkRows[2].TimeOut = "100ms";
    Waypoints = {{}, {12.5, -3}, {40, 7}};
    WaypointCount = 2;
    LinkMode = kRover;
    // The first argument asks for the waypoints to be sent on opening, which is why the peer can
    // read them before any poll.
    StartRover(true, false);
    ASSERT_NE(RoverStates[0].port, -1);
    EXPECT_EQ(RoverStates[0].time, -1); // no mark before the first D
    EXPECT_EQ(ReadPeer(pair.Peer(), 15), "I,12.5,-3,40,7;");
    EXPECT_EQ(calls, (V{"RoverTimer 100 ms", "RoverTimer on"}));

    // Remote control on: a command every tick, then the rover's message is read.
    ToggleRemoteControl();
    EXPECT_TRUE(remoteOn);
    Hold({kUp, kLeft});
    // The peer writes before the poll, since the same PollRover call that sends the command also
    // waits for a message.
    ASSERT_TRUE(pair.Send("D,12.5,3,4,0.5;"));
    PollRover();
    EXPECT_EQ(ReadPeer(pair.Peer(), 2), "FL");
    EXPECT_EQ(RoverStates[0].x, 3);

    // A joystick that is gone sends nothing, and the message is still read.
    RemoteControlDevice = 3;
    ASSERT_TRUE(pair.Send("E,90,0,0;"));
    PollRover();
    EXPECT_EQ(ReadPeer(pair.Peer(), 1, 100), "");
    EXPECT_NEAR(RoverStates[0].upZ, 1, 1e-12);

    // 128 characters without an end end after the 128th; the rest is the next message.
    ASSERT_TRUE(pair.Send(std::string(130, 'Q')));
    Clear();
    PollRover();
    // The two entries read below must exist, so a shorter log has to end the test here.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], std::string(128, 'Q'));
    EXPECT_EQ(log[1], "Unknown command");

    // A partial message is dropped after the wait limit.
    Clear();
    PollRover(); // "QQ" and then nothing
    EXPECT_EQ(log, V{"QQ"});

    // Stopping with remote control on halts the vehicle before closing.
    Clear();
    StopRover(false);
    EXPECT_EQ(ReadPeer(pair.Peer(), 1), "H");
    EXPECT_EQ(log, (V{"H", "COM port closed"}));
    EXPECT_EQ(RoverStates[0].port, -1);
    EXPECT_TRUE(remoteOn); // only ToggleRemoteControl clears the look
}

TEST_F(RoverTest, ToggleRemoteControlOnlyInRoverMode) {
    PtyPair pty;
    // The port is valid from the start, so in mode 4 it is the mode alone that keeps it closed.
    LinkRows[2].LinkPort = pty.Path();
    LinkMode = 4;
    ToggleRemoteControl();
    EXPECT_FALSE(remoteOn);
    EXPECT_EQ(RoverStates[0].port, -1);
    LinkMode = kRover;
    ToggleRemoteControl(); // starts the rover without waypoints
    EXPECT_TRUE(remoteOn);
    EXPECT_NE(RoverStates[0].port, -1);
    ToggleRemoteControl();
    EXPECT_FALSE(remoteOn);
    EXPECT_EQ(RoverStates[0].port, -1);
    // The first byte the peer receives is the halt sent on stopping, which also shows that no
    // waypoint message went out when the port was opened.
    EXPECT_EQ(ReadPeer(pty.Peer(), 1), "H");
}

} // namespace
} // namespace tarvo
