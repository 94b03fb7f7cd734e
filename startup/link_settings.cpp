#include "startup/link_settings.h"

namespace tarvo {

int32_t LinkMode = 0;
int32_t LinkPos = 0;
std::array<LinkRow, 3> LinkRows;

bool LaunchTrajectory = false;
bool LandingManeuver = false;
bool SatelliteControl = false;
int32_t RemoteControlMode = 1;
int32_t RemoteControlDevice = 1;
int32_t MapRoverSteering = 1, MapRoverThrust = 2;
int32_t MapUAVRoll = 1, MapUAVPitch = 2, MapUAVYaw = 4, MapUAVThrust = 3;
int32_t MapInputAxisX = 1, MapInputAxisY = 2, MapInputAxisZ = 3;
uint8_t AlignInputAxes = 0;
bool NormalizeInputVector = true;
uint8_t NMEAOutput = 0;
bool TextMode = true;
bool DoublePrecision = false;
bool WaitDevice = false;
bool TestMode = false;
bool LogInput = true, LogInput2 = true, LogOutput = true;
bool FullDataLog = false;
bool TrackLog = true;
bool TrackSync = false;
int32_t TrackFollow = 0;
double TrackRefresh = 60;
bool TrackAltitude = true;
bool RelativeAngles = false;
bool SavePassword = false;
bool AutoSaveLog = true;
int32_t AddCmd = 0;
std::string AudioDevice;
std::string RoverModel, StationModel, TrackingModel;
const char *const DefaultKmlIconHost = "https://maps.google.com";
std::string KmlIconHost = DefaultKmlIconHost;
const char *const DefaultAprsHost = "https://api.aprs.fi";
const char *const DefaultTrackingServer = "";
const char *const DefaultBalloonServer = "https://weather.uwyo.edu";
std::string AprsHost = DefaultAprsHost;
std::string TrackingServer = DefaultTrackingServer;
std::string BalloonServer = DefaultBalloonServer;

int32_t ComHandle = -1;
int32_t TcpSocket = -1;
int32_t UdpReceiveSocket = -1;
int32_t UdpSendSocket = -1;
int32_t SavedPathCount = 0;
int32_t CurrentSavedPath = -1;
std::array<TrackingEndStart, 2> TrackingEnds;
ControlReply LinkReply;

bool AnyLinkOpen() {
    if (ComHandle != -1 || TcpSocket != -1 || UdpReceiveSocket != -1 || UdpSendSocket != -1)
        return true;
    for (const TrackingEndStart &e : TrackingEnds)
        if (e.PortHandle != -1 || e.SourceKind != 0)
            return true;
    return false;
}

} // namespace tarvo
