// The three port rows of the Link window (0 "Link port", 1 "Station", 2 "Rover"): their
// controls' captions, start texts and tooltips, the row selection with its frame, and the port
// lists each row's box offers when it opens. The windows show what these give.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

constexpr int32_t kPortRowCount = 3;

// The port boxes' captions and tooltips by row.
extern const std::array<const char *, kPortRowCount> PortRowCaptions;
extern const std::array<const char *, kPortRowCount> PortRowTooltips;

// One parameter control of a row: its control name, caption, start text and tooltip.
struct PortParamField {
    const char *name;
    const char *caption;
    const char *text;
    const char *tooltip;
};
// Speed, Settings, TimeOut, User, Pass, IP, Port, Ping, in this order.
extern const std::array<PortParamField, 8> PortParamFields;
// The list of every Speed box, "110 baud" … "921600 baud".
extern const std::array<const char *, 15> SpeedItems;

// The row SetParams selects: with relative, the row n steps from pos, wrapping round the three;
// else n itself. A row outside 0 to 2 keeps pos (a pos outside them becomes 0).
int32_t SelectPortRow(int32_t pos, int32_t n, bool relative);

struct PixelRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelRect &) const = default;
};
// The Cursor frame round the selected row's port box: the three boxes share their left edge and
// size (those of box 1); the top is the selected box's.
PixelRect PortCursorRect(const PixelRect &box1, int32_t selectedTop);

// "None" and the serial ports present ("ttyS0", "ttyUSB0" …), "|"-separated, at most 128 ports.
std::string ListComPorts(const std::string &devFolder = "/dev",
                         const std::string &sysFolder = "/sys/class/tty");

// Whether a port text names a serial device that is there ("COM3", "ttyUSB0", "/dev/pts/4").
bool SerialPortPresent(const std::string &port);
// The serial ports of the list with the row's own serial port added when the list lacks it (a
// typed device path, or a port whose device is gone), so that its name is kept and shown: as it
// is, or with "not present" in the menu when its device is missing.
std::string WithOwnPort(const std::string &comPorts, const std::string &port, bool present);

// The list a row's port box offers when it opens, from the port list and the port texts of the
// two tracking rows: the tracking sources one row uses are not offered by the other.
std::string PortBoxList(int32_t row, const std::string &comPorts,
                        const std::array<std::string, kPortRowCount> &portTexts);

} // namespace tarvo
