/*
 * Holds the fixed texts of the three port rows and works out the row selection, its frame and the
 * port lists. A list is one string with "|" between its items: it starts from the serial ports
 * found, can gain a row's own port, and gets the tracking sources last. Nothing is remembered
 * between calls, so the callers pass in the row, the lists and the texts.
 */
#include "links/port_rows.h"

#include "links/link_modes.h"
#include "links/link_serial.h"
#include "platform/serial/serial_port.h"

#include <filesystem>

namespace tarvo {

const std::array<const char *, kPortRowCount> PortRowCaptions = {"Link port", "Station", "Rover"};
const std::array<const char *, kPortRowCount> PortRowTooltips = {
    "Tracking or link COM port number (COM1, COM2, \xe2\x80\xa6 COM128), network mode or APRS "
    "tracking service",
    "Ground station COM port number (COM1, COM2, \xe2\x80\xa6 COM128) or APRS tracking service",
    "Rover COM port number (COM1, COM2, \xe2\x80\xa6 COM128)"};

const std::array<PortParamField, 8> PortParamFields = {{
    {"Speed", "Speed", "4800 baud", "COM port baud rate"},
    {"Settings", "Settings", "8,1,N,N",
     "COM port data bits (4 to 8), stop bits (1, 1.5 or 2), parity check (None, Odd, Even, Mark "
     "or Space), flow control (None, Hardware or Xon/Xoff)"},
    {"TimeOut", "Timeout", "100ms", "COM port connection timeout [s]"},
    {"User", "User", "", "APRS tracking service user name"},
    {"Pass", "Password", "", "APRS tracking service password"},
    {"IP", "IP", "localhost", "Network host name or IP address"},
    {"Port", "Port", "8168", "Network port number"},
    {"Ping", "Ping", "200ms", "Network connection timeout [s]"},
}};

const std::array<const char *, 15> SpeedItems = {
    "110 baud",   "300 baud",    "1200 baud",   "2400 baud",   "4800 baud",
    "9600 baud",  "14400 baud",  "19200 baud",  "28800 baud",  "38400 baud",
    "57600 baud", "115200 baud", "230400 baud", "460800 baud", "921600 baud"};

int32_t SelectPortRow(int32_t pos, int32_t n, bool relative) {
    if (relative) {
        // A step past an end lands on the opposite end, not on a remainder: from row 2 a step of 2
        // gives row 0.
        n += pos;
        if (n < 0)
            n = kPortRowCount - 1;
        else if (n >= kPortRowCount)
            n = 0;
    }
    if (n >= 0 && n < kPortRowCount)
        return n;
    return pos >= 0 && pos < kPortRowCount ? pos : 0;
}

PixelRect PortCursorRect(const PixelRect &box1, int32_t selectedTop) {
    // The frame reaches 3 pixels beyond the box at left, right and bottom and 2 at the top, hence
    // 6 more in width and 5 in height.
    return {box1.left - 3, selectedTop - 2, box1.width + 6, box1.height + 5};
}

std::string ListComPorts(const std::string &devFolder, const std::string &sysFolder) {
    std::string list = "None";
    for (const std::string &name : ListSerialPorts(devFolder, sysFolder))
        list += "|" + name;
    return list;
}

bool SerialPortPresent(const std::string &port) {
    const std::string path = SerialDevicePath(ComPortName(port));
    std::error_code ec;
    // With the error code a failed lookup counts as not present and does not throw.
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::string WithOwnPort(const std::string &comPorts, const std::string &port, bool present) {
    // Both sides are wrapped in "|" so that whole items are compared: "ttyS1" is not found in
    // "None|ttyS10".
    if (port.empty() || port.find('|') != std::string::npos || !PortOpensSerial(port) ||
        ("|" + comPorts + "|").find("|" + port + "|") != std::string::npos)
        return comPorts;
    return comPorts + "|" + port + (present ? "" : "\tnot present");
}

std::string PortBoxList(int32_t row, const std::string &comPorts,
                        const std::array<std::string, kPortRowCount> &portTexts) {
    static const char *const kShared[] = {"Audio", "APRS", "Server"};
    std::string list = comPorts;
    if (row == 0 || row == 1) {
        if (row == 0)
            list += "|Network";
        // If row 0 holds "APRS", row 1 is offered Audio, Server, Select and Fixed after the ports.
        // Row 2 gets the ports alone.
        const std::string &other = portTexts[row == 0 ? 1 : 0];
        for (const char *word : kShared)
            if (other != word)
                list += std::string("|") + word;
        list += "|Select";
        if (row == 1)
            list += "|Fixed";
    }
    return list;
}

} // namespace tarvo
