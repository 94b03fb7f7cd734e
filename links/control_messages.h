// The control link's messages: INIT (the mission, once per opening and at time 0), DATA (the
// vehicle's state at every step) and the log line of the controller's reply. Each is a text line
// or a little-endian binary record in single or double precision; the test mode cuts INIT and
// DATA to their head. The numbers of the text form are written by StrNumber (str_number.h).
//
// Binary INIT (offsets double / single): tag "INIT" 0/0, time step 4/4, date "YYYY-MM-DD" 12/8,
// time "hh:mm:ss" and two zero bytes 22/18, latitude 32/28, longitude 40/32, launch altitude
// 48/36, launch speed 56/40, heading 64/44, start angle as entered 72/48, end angle 80/52, start
// altitude 88/56, end altitude 96/60, reserved 104/64, payload mass 112/68, abort stage (a byte)
// 120/72, padding, then five stage entries (own mass, own dry mass, vacuum thrust, delay) from
// 124/76, the current stage first. 280 / 152 bytes are sent: the last delay is cut short.
// DATA: "DATA" and the 21 values of DataValues, 172 / 88 bytes. Heads: tag and first value.
#pragma once

#include <array>
#include <string>

namespace tarvo {

struct BodyRecord;
struct DecodedReply;

// The built text message, whole (a vehicle of many stages makes INIT longer than 512 characters,
// and the writers send it all).
extern std::string OutText;
// The built binary message, exactly the bytes to send.
extern std::string OutRecord;

constexpr size_t kInitRecordDouble = 280, kInitRecordSingle = 152;
constexpr size_t kDataRecordDouble = 172, kDataRecordSingle = 88;
constexpr size_t kHeadRecordDouble = 12, kHeadRecordSingle = 8;
constexpr size_t kUdpTextLength = 512;

std::string BuildInitText(bool headOnly);
// With NMEAOutput the GGA sentence of the vehicle (or its head) instead.
std::string BuildDataText(const BodyRecord &body, bool headOnly);
// The message of the current form into OutText or OutRecord, and its text in the log (with
// LogOutput; the head unless FullDataLog).
void BuildInitMessage();
void BuildDataMessage(const BodyRecord &body);
// The DATA values in their order: time, mass, the current stage's start and burnout masses,
// thrust, mass flow, gravity, distance, the body's centre X Y Z, altitude, height above the
// ground, speed, velocity X Y Z, air speed, air velocity X Y Z.
std::array<double, 21> DataValues(const BodyRecord &body);
// Keeps the decoded reply in LinkReply and, with LogInput, logs it (its head unless
// FullDataLog, and always in test mode).
void LogControlReply(const DecodedReply &reply);

} // namespace tarvo
