// Settings and start values of the telemetry links (the Link and Remote control windows), held
// here until the links' own layer takes them over. Names as the link Parts name them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// LinkType: 0 Disabled, 1 Tracking, 2 Rover, 3 Control, 4 Terminal, 5 Graph.
extern int32_t LinkMode;
// The Link panel's selected row (Link.Pos), 0..2.
extern int32_t LinkPos;

// One row of the Link panel (0 "Link", 1 "Station", 2 "Rover"): the texts of its fields.
struct LinkRow {
    std::string LinkPort = "None";
    std::string Speed = "4800 baud";
    std::string Settings = "8,1,N,N"; // data bits, stop bits, parity, flow control
    std::string TimeOut = "100ms";
    std::string IP = "127.0.0.1";
    std::string Port = "8168";
    std::string Ping = "200ms";
    std::string User;
    std::string Pass;
};
extern std::array<LinkRow, 3> LinkRows;

// Link flags.
extern bool LaunchTrajectory;
extern bool LandingManeuver;
extern bool SatelliteControl;
// Remote control: mode 1 rover, 2 UAV; device 1 keyboard, 2 mouse, 3 + n joystick n.
extern int32_t RemoteControlMode;
extern int32_t RemoteControlDevice;
// Input axes of the rover and UAV controls and of X, Y, Z.
extern int32_t MapRoverSteering, MapRoverThrust;
extern int32_t MapUAVRoll, MapUAVPitch, MapUAVYaw, MapUAVThrust;
extern int32_t MapInputAxisX, MapInputAxisY, MapInputAxisZ;
extern uint8_t AlignInputAxes; // 1 or 0
extern bool NormalizeInputVector;
extern uint8_t NMEAOutput; // 1 or 0
extern bool TextMode;
extern bool DoublePrecision;
extern bool WaitDevice;
extern bool TestMode;
extern bool LogInput, LogInput2, LogOutput;
extern bool FullDataLog;
extern bool TrackLog; // Link menu item "Tracking log"
extern bool TrackSync;
extern int32_t TrackFollow;
extern double TrackRefresh; // s, 1 to 3600
extern bool TrackAltitude;
extern bool RelativeAngles;
extern bool SavePassword; // Link menu item "Save password"
extern bool AutoSaveLog;  // Link menu item "Auto save log"
extern int32_t AddCmd;    // added to sent commands: 1 CR, 2 LF, 4 NUL
// The audio modem's capture device (an ALSA name); "" the last capture device listed.
extern std::string AudioDevice;
// Model names of the rover, the station and the tracked vehicle; "" the built-in model.
extern std::string RoverModel, StationModel, TrackingModel;
// Scheme and host of the icon addresses in the KML documents the program writes
// ("https://maps.google.com"); the documents add the icons' paths.
extern std::string KmlIconHost;
extern const char *const DefaultKmlIconHost;
// The web position and forecast services of the tracking link, each a scheme and host (the
// request adds its own path) or, for the tracking server, the whole address of its fix log.
// AprsHost answers "/api/get?name=…&what=loc&apikey=…&format=xml" in XML; TrackingServer (used
// when a row's IP is empty or "localhost") serves a CSV log of fixes, one per line, "date time
// x,lat,lon,alt"; no public service publishes that form, so its default is empty and such a row
// asks nothing until it is set. BalloonServer answers "/cgi-bin/balloon_traj/?TIME=…" with KML.
extern std::string AprsHost, TrackingServer, BalloonServer;
extern const char *const DefaultAprsHost, *const DefaultTrackingServer,
    *const DefaultBalloonServer;

// --- Run-time state that the settings reader puts back to its start values ---
extern int32_t ComHandle; // -1 closed
extern int32_t TcpSocket;
extern int32_t UdpReceiveSocket;
extern int32_t UdpSendSocket;
extern int32_t SavedPathCount;
extern int32_t CurrentSavedPath; // -1 none

// The tracking end and the station end.
struct TrackingEndStart {
    int32_t PortHandle = -1;
    int32_t SourceKind = 0; // 0 none
    int16_t PositionReceived = 0;
};
extern std::array<TrackingEndStart, 2> TrackingEnds;

// The last decoded reply of the control link.
struct ControlReply {
    std::string Tag;
    double Time = 0;
    uint8_t Byte1 = 1, Byte2 = 1;
    double Throttle = 1;
    double X = 0, Y = 1, Z = 0;
};
extern ControlReply LinkReply;

// True while a serial port, a socket or a tracking source is open.
bool AnyLinkOpen();

} // namespace tarvo
