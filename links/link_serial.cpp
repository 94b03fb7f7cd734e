/*
 * Turns the text fields of a port row into a configured serial port and keeps the link's own port
 * in ComHandle, where -1 means closed. OpenComPort refreshes the rows, resolves the port name,
 * opens the device, then applies the line settings and the time-outs, closing the device again
 * when either of those steps fails. OpenLinkComPort wraps it for the link port, so it closes the
 * previous port before opening the next. The parsers report bad text through their return values,
 * which the open turns into Link log lines.
 */
#include "links/link_serial.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "startup/link_settings.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

std::string Upper(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Empty fields are kept, because a field's position decides its meaning: "8,,N" gives "8", "" and
// "N", and an empty text gives one empty field. At the last field npos serves as the length, which
// takes the rest of the text.
std::vector<std::string> Fields(const std::string &text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Leading spaces are skipped, so " Even" gives 'e'. A missing or blank field gives 0, which
// matches no letter in ParseSerialLine and so selects its defaults.
char FirstLetter(const std::vector<std::string> &fields, size_t index) {
    if (index >= fields.size())
        return 0;
    for (char c : fields[index])
        if (c != ' ')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return 0;
}

// A missing field, or one whose reading throws, leaves 0. ParseSerialLine then refuses it as a
// speed or data bits, but takes it as one stop bit.
double Number(const std::vector<std::string> &fields, size_t index) {
    double value = 0;
    if (index < fields.size())
        SkipOnError([&] { value = LeadingNumber(fields[index]); });
    return std::isfinite(value) ? value : 0;
}

// At most nine digits, without a leading zero unless the text is "0" itself.
bool PlainNumber(const std::string &s) {
    if (s.empty() || s.size() > 9 || (s[0] == '0' && s.size() > 1))
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// termios sends 1.5 stop bits as 2 beyond 5 data bits: the open says so.
void NoteStopBits(const SerialLine &line) {
    if (line.StopBits == SerialStopBits::OneAndHalf && line.DataBits != 5)
        LinkLog("1.5 stop bits are sent as 2 with " + std::to_string(line.DataBits) +
                " data bits");
}

} // namespace

// The line is filled in along the way: when this returns false, StopBits, Parity and Flow are
// already set while DataBits and Baud are not, so the caller must not use it.
bool ParseSerialLine(const std::string &speed, const std::string &settings, SerialLine &line) {
    const std::vector<std::string> f = Fields(settings);
    const double baud = Number({speed}, 0);
    const double bits = std::trunc(Number(f, 0));
    const double stop = Number(f, 1);
    line.StopBits = stop == 1.5 ? SerialStopBits::OneAndHalf
                    : stop == 2 ? SerialStopBits::Two
                                : SerialStopBits::One;
    switch (FirstLetter(f, 2)) {
    case 'o': line.Parity = SerialParity::Odd; break;
    case 'e': line.Parity = SerialParity::Even; break;
    case 'm': line.Parity = SerialParity::Mark; break;
    case 's': line.Parity = SerialParity::Space; break;
    default: line.Parity = SerialParity::None;
    }
    const char flow = FirstLetter(f, 3);
    line.Flow = flow == 'h'   ? SerialFlow::Hardware
                : flow == 'x' ? SerialFlow::Software
                              : SerialFlow::None;
    // Data bits were truncated before this test, so 8.9 passes as 8 and 4.9 fails as 4. The upper
    // bound on the speed keeps the cast to int32_t in range.
    if (bits < 5 || bits > 8 || !(baud >= 1 && baud <= 1e8))
        return false;
    line.DataBits = static_cast<int32_t>(bits);
    line.Baud = static_cast<int32_t>(baud);
    return true;
}

int32_t ParseTimeoutMs(const std::string &text) {
    double seconds = -1;
    if (!SkipOnError([&] { seconds = ParsePeriod(text); }) || !std::isfinite(seconds))
        return -1;
    // Rounds to the nearest millisecond: 0.0126 s is 12.6 ms, plus 0.5 is 13.1, which floors to
    // 13.
    const double ms = std::floor(seconds * 1000 + 0.5);
    return ms >= 0 && ms <= kMaxSerialTimeoutMs ? static_cast<int32_t>(ms) : -1;
}

std::string ComPortName(const std::string &linkPort) {
    const std::string upper = Upper(linkPort);
    if (upper == "NONE")
        return "";
    if (PlainNumber(upper))
        return "COM" + upper;
    return upper.rfind("COM", 0) == 0 ? upper : linkPort;
}

int32_t OpenComPort(int32_t row, bool nonBlocking) {
    CallLinkHook(LinkHooks.ReadRows);
    const LinkRow &r = LinkRows[row >= 0 && row <= 2 ? row : 0];
    const std::string name = ComPortName(r.LinkPort);
    if (name.empty())
        return -1;
    LinkLog("Initializing " + name);
    const std::string path = SerialDevicePath(name);
    const int32_t fd = path.empty() ? -1 : OpenSerialDevice(path);
    if (fd < 0) {
        LinkLog("Open COM port error");
        return -1;
    }
    SerialLine line;
    if (!ParseSerialLine(r.Speed, r.Settings, line) || !ConfigureSerial(fd, line)) {
        LinkLog("Setup COM port error");
        CloseSerial(fd);
        return -1;
    }
    NoteStopBits(line);
    if (!SetSerialTimeouts(fd, ParseTimeoutMs(r.TimeOut), nonBlocking)) {
        LinkLog("Setup COM timeout error");
        CloseSerial(fd);
        return -1;
    }
    LinkLog("COM port opened");
    return fd;
}

bool OpenLinkComPort(int32_t row, bool nonBlocking) {
    CloseComPort(false);
    ComHandle = OpenComPort(row, nonBlocking);
    if (ComHandle == -1)
        return false;
    DrainComPort();
    return true;
}

void CloseComPort(bool keepOpen) {
    if (keepOpen)
        return;
    if (ComHandle != -1) {
        CloseSerial(ComHandle);
        ComHandle = -1;
        LinkLog("COM port closed");
    }
    // Closed last, so that the "COM port closed" line is logged before the file goes.
    CloseLinkLogFile();
}

void DrainComPort() {
    // A flush, not reads until one times out: a device that never pauses would hold them.
    FlushSerialInput(ComHandle);
}

} // namespace tarvo
