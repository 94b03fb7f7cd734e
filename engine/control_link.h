// The control link's part of a time step: one exchange with an external controller in the loop
// (INIT once, DATA every step, then the controller's reply), the decoding of the reply in its
// text, binary single and binary double forms, the mapping of its input axes and the check of
// its tag and time. The transport and the messages belong to the links (reached through the
// engine frontend); this file relies only on their results.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// The link options the exchange reads, taken once per frame from the frontend (the links hold
// them; a handler changes them only between frames).
struct ControlLinkConfig {
    int32_t LinkMode = 0; // 3 = Control
    bool TextMode = true;
    bool DoublePrecision = false;
    bool WaitDevice = false;
    bool TestMode = false; // skip the tag and time tests
    bool NormalizeInputVector = true;
    int32_t MapInputAxisX = 1, MapInputAxisY = 2, MapInputAxisZ = 3;
    bool AlignInputAxes = false;
    // Link flags: the flight phases in which an accepted reply flies the vehicle.
    bool LaunchTrajectory = false;
    bool LandingManeuver = false;
    bool SatelliteControl = false;
};

// A controller reply: 4-character tag, time (s), two bytes, throttle and the raw vector r1..r3;
// after MapInputAxes, X, Y, Z are the mapped input vector.
struct DecodedReply {
    std::string Tag;
    double Time = 0;
    uint8_t Byte1 = 1, Byte2 = 1;
    double Throttle = 1;
    double R1 = 0, R2 = 0, R3 = 0;
    double X = 0, Y = 0, Z = 0;
};

// Binary reply sizes: single precision 28 bytes, double precision 48 bytes.
constexpr size_t kSingleReplySize = 28;
constexpr size_t kDoubleReplySize = 48;

// Decoders. The binary ones answer false (reply untouched) for a reply too short for its form
// or holding a value that is not a finite number. The text one always decodes: a field that is
// missing or not a number reads 0 (its tag padded with blanks to four characters), and a byte
// field outside 0..255 keeps its previous value.
bool DecodeTextReply(std::string_view text, DecodedReply &reply);
bool DecodeBinarySingle(std::string_view bytes, DecodedReply &reply);
bool DecodeBinaryDouble(std::string_view bytes, DecodedReply &reply);

// X, Y, Z from r1..r3 by the map values (1..3 that component, -1..-3 its negation, any other the
// axis's own default); with normalize the vector becomes a unit vector ((0, 0, 1) for zero) and
// the throttle is clamped to 0..1.
void MapInputAxes(DecodedReply &reply, int32_t mapX, int32_t mapY, int32_t mapZ, bool normalize);

// A time on the grid of the step: Int(time / step + 0.5) x step.
double SnapToStepGrid(double time, double step);

// The options of the current frame and the last accepted reply.
extern ControlLinkConfig LinkConfig;
extern DecodedReply AcceptedReply;
// True once a reply has been accepted (the programme flies on the last one).
extern bool LinkReplyAccepted;

// Reads the options for the frame (from the frontend; the defaults without one).
void RefreshControlLinkConfig();

// The step's exchange (link mode Control while running). False when the run must stop (a failure
// with WaitDevice): the frame's remaining steps are dropped.
bool ControlLinkExchange();

// Ends a stretch of one failure repeated step after step: its count goes to the link log when
// it was logged more than once. A reply taken and a different failure end it too.
void EndControlLinkFailures();

// True when the flight programme takes the controller's reply in a phase of that link flag: the
// link is in Control mode and a reply has been accepted.
inline bool LinkFlies(bool linkFlag) {
    return linkFlag && LinkConfig.LinkMode == 3 && LinkReplyAccepted;
}

} // namespace tarvo
