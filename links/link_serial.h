// The serial port transport of the links: a port row's fields turned into an open, configured
// port, with the Link log lines the users read ("Initializing COM3", "COM port opened", …).
//
// Port texts (LinkPort), compared in upper case for the words, as written for device names:
// "NONE" opens nothing and logs nothing; a plain number n ("3", not "03") is "COMn"; "COMn" is
// /dev/ttyS(n - 1); a device name ("ttyUSB0") is /dev/ + name; an absolute path under /dev/ is
// taken as written. Anything else, or a device that is not a terminal, is "Open COM port error".
//
// Settings: "data bits, stop bits, parity, flow", as "8,1,N,N". Data bits are the whole number
// at the start of the field (5 to 8, else "Setup COM port error"); stop bits exactly 1.5 or 2,
// anything else 1; parity and flow by their first letter in any case: o/e/m/s, h/x, anything
// else none. A missing field counts as empty. Speed is the number at the start ("4800 baud").
// TimeOut is a period text, used in whole ms ("100ms" 100; a text without a number is 0); one
// below 0 or above a day is "Setup COM timeout error". 1.5 stop bits with more than 5 data bits
// go out as 2 (termios has no 1.5 of its own); the open says so in one line.
#pragma once

#include "platform/serial/serial_port.h"

#include <cstdint>
#include <string>

namespace tarvo {

struct LinkRow;

// The line of a row's Speed and Settings fields; false when the data bits are outside 5 to 8 or
// the speed is not a rate above 0.
bool ParseSerialLine(const std::string &speed, const std::string &settings, SerialLine &line);
// The row's TimeOut in whole ms; -1 when it is below 0, above kMaxSerialTimeoutMs or too large
// to read.
int32_t ParseTimeoutMs(const std::string &text);
// The name a LinkPort text opens as ("3" and "com3" → "COM3", "ttyUSB0" as written); "" for
// "None" in any case.
std::string ComPortName(const std::string &linkPort);

// Opens and configures the port of a row (0 to 2; any other is row 0). Blocking reads wait up
// to the time-out per byte, non-blocking ones return at once; writes wait up to the time-out per
// byte in both. The handle, or -1 when nothing is open (the reason in the Link log).
int32_t OpenComPort(int32_t row, bool nonBlocking);
// The link port: closes the previous one, opens the row's port into ComHandle and drains what
// it had received. True when open.
bool OpenLinkComPort(int32_t row, bool nonBlocking);
// Unless keepOpen: closes ComHandle ("COM port closed" when it was open) and then the link log
// file, even when the port was already closed.
void CloseComPort(bool keepOpen);
// Reads and discards ComHandle's pending input, one byte at a time, until a read gives nothing.
void DrainComPort();

} // namespace tarvo
