#include "platform/serial/serial_port.h"

// termios2 comes from the kernel's own headers, which cannot share a unit with <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace tarvo {

namespace {

struct PortTimeouts {
    int32_t ms = 0;
    bool nonBlocking = true;
};

// The time-outs of the open ports, by descriptor (one thread: no lock).
std::unordered_map<int32_t, PortTimeouts> &Timeouts() {
    static std::unordered_map<int32_t, PortTimeouts> table;
    return table;
}

PortTimeouts TimeoutsOf(int32_t fd) {
    const auto it = Timeouts().find(fd);
    return it == Timeouts().end() ? PortTimeouts{} : it->second;
}

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// Waits up to ms for the events; false when the time ran out.
bool WaitFor(int32_t fd, short events, int64_t ms, short &revents) {
    pollfd p{fd, events, 0};
    const int64_t end = NowMs() + ms;
    for (;;) {
        const int r = ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(end - NowMs(), 0, INT_MAX)));
        if (r > 0) {
            revents = p.revents;
            return true;
        }
        if (r == 0)
            return false;
        if (errno != EINTR) {
            revents = POLLERR;
            return true;
        }
    }
}

// The termios constant of a standard rate, 0 when there is none.
tcflag_t RateConstant(int32_t baud) {
    static const struct {
        int32_t rate;
        tcflag_t constant;
    } rates[] = {{50, B50},         {75, B75},         {110, B110},         {134, B134},
                 {150, B150},       {200, B200},       {300, B300},         {600, B600},
                 {1200, B1200},     {1800, B1800},     {2400, B2400},       {4800, B4800},
                 {9600, B9600},     {19200, B19200},   {38400, B38400},     {57600, B57600},
                 {115200, B115200}, {230400, B230400}, {460800, B460800},   {500000, B500000},
                 {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
                 {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000},
                 {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000}};
    for (const auto &r : rates)
        if (r.rate == baud)
            return r.constant;
    return 0;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "COM" in any case, then digits.
bool ComNumber(std::string_view name, long &n) {
    if (name.size() < 4)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if ((name[i] & ~0x20) != "COM"[i])
            return false;
    const std::string_view digits = name.substr(3);
    if (!AllDigits(digits) || digits.size() > 6)
        return false;
    n = std::stol(std::string(digits));
    return true;
}

bool PlainDeviceName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool DevPath(std::string_view name) {
    if (name.substr(0, 5) != "/dev/" || name.size() == 5 || name.find('\0') != std::string_view::npos)
        return false;
    for (const auto &part : std::filesystem::path(name).relative_path())
        if (part == "." || part == ".." || part.empty())
            return false;
    return name.back() != '/';
}

} // namespace

std::string SerialDevicePath(std::string_view name) {
    long n = 0;
    if (ComNumber(name, n))
        return n >= 1 ? "/dev/ttyS" + std::to_string(n - 1) : "";
    if (DevPath(name))
        return std::string(name);
    if (PlainDeviceName(name))
        return "/dev/" + std::string(name);
    return "";
}

bool IsSerialPortName(std::string_view name) {
    return DevPath(name) || (name.size() > 3 && name.substr(0, 3) == "tty" && PlainDeviceName(name));
}

int32_t OpenSerialDevice(const std::string &path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The flock keeps out a second open by this or another program even where TIOCEXCL does
    // not (a privileged user).
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return -1;
    }
    Timeouts()[fd] = PortTimeouts{};
    return fd;
}

bool ApplySerialLine(const SerialLine &line, SerialTermios &f) {
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    if (line.DataBits < 5 || line.DataBits > 8)
        return false;
    f.iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF |
                 IXANY | INPCK | IMAXBEL);
    f.oflag &= ~OPOST;
    f.lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    f.cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | HUPCL);
    f.cflag |= CREAD | CLOCAL | sizes[line.DataBits - 5];
    if (line.StopBits != SerialStopBits::One)
        f.cflag |= CSTOPB;
    switch (line.Parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: f.cflag |= PARENB | PARODD; break;
    case SerialParity::Even: f.cflag |= PARENB; break;
    case SerialParity::Mark: f.cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialParity::Space: f.cflag |= PARENB | CMSPAR; break;
    }
    if (line.Flow == SerialFlow::Hardware)
        f.cflag |= CRTSCTS;
    else if (line.Flow == SerialFlow::Software)
        f.iflag |= IXON | IXOFF;
    return true;
}

bool ConfigureSerial(int32_t fd, const SerialLine &line) {
    termios2 t{};
    if (line.Baud <= 0 || ::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    SerialTermios flags{t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag};
    if (!ApplySerialLine(line, flags))
        return false;
    t.c_iflag = flags.iflag;
    t.c_oflag = flags.oflag;
    t.c_lflag = flags.lflag;
    t.c_cflag = flags.cflag & ~(CBAUD | CIBAUD);
    // With VMIN 1 an empty line reads EAGAIN and only a hung-up one reads 0.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const tcflag_t rate = RateConstant(line.Baud);
    t.c_cflag |= rate ? rate : BOTHER;
    t.c_ispeed = t.c_ospeed = static_cast<speed_t>(line.Baud);
    if (::ioctl(fd, TCSETS2, &t) != 0)
        return false;
    // Pseudo-terminals have no modem lines: failing here is no fault.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);
    return true;
}

bool SetSerialTimeouts(int32_t fd, int32_t timeoutMs, bool nonBlocking) {
    const auto it = Timeouts().find(fd);
    if (it == Timeouts().end() || timeoutMs < 0 || timeoutMs > kMaxSerialTimeoutMs)
        return false;
    it->second = PortTimeouts{timeoutMs, nonBlocking};
    return true;
}

void FlushSerialInput(int32_t fd) {
    if (fd >= 0)
        ioctl(fd, TCFLSH, TCIFLUSH);
}

int32_t SerialRead(int32_t fd, void *buffer, int32_t count) {
    if (fd < 0 || count < 0)
        return -1;
    const PortTimeouts t = TimeoutsOf(fd);
    char *out = static_cast<char *>(buffer);
    int32_t got = 0;
    while (got < count) {
        if (!t.nonBlocking) {
            short revents = 0;
            if (!WaitFor(fd, POLLIN, t.ms, revents))
                break;
        }
        const ssize_t n = ::read(fd, out + got, static_cast<size_t>(count - got));
        if (n > 0) {
            got += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && !t.nonBlocking)
            continue;
        if (n == 0 || errno != EAGAIN)
            return got > 0 ? got : -1; // hung up, or failed
        break;                         // nothing more has arrived
    }
    return got;
}

int32_t SerialWrite(int32_t fd, const void *data, int32_t count) {
    if (fd < 0 || count < 0)
        return -1;
    const int64_t end = NowMs() + int64_t{TimeoutsOf(fd).ms} * count;
    const char *in = static_cast<const char *>(data);
    int32_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(fd, in + sent, static_cast<size_t>(count - sent));
        if (n > 0) {
            sent += static_cast<int32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return sent > 0 ? sent : -1;
        short revents = 0;
        if (!WaitFor(fd, POLLOUT, std::max<int64_t>(end - NowMs(), 0), revents))
            break;
        if (revents & (POLLERR | POLLHUP | POLLNVAL))
            return sent > 0 ? sent : -1;
    }
    return sent;
}

void CloseSerial(int32_t fd) {
    if (fd < 0)
        return;
    Timeouts().erase(fd);
    ::close(fd);
}

std::vector<std::string> ListSerialPorts(const std::string &devFolder, const std::string &sysFolder) {
    static const char *const kinds[] = {"ttyS", "ttyUSB", "ttyACM"};
    struct Port {
        int kind;
        long number;
        std::string name;
    };
    std::vector<Port> ports;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(devFolder, ec)) {
        const std::string name = entry.path().filename().string();
        for (int k = 2; k >= 0; --k) { // the longest prefix first
            const std::string_view prefix = kinds[k];
            const std::string_view rest = std::string_view(name).substr(
                std::min(name.size(), prefix.size()));
            if (name.rfind(prefix, 0) != 0 || !AllDigits(rest) || rest.size() > 6)
                continue;
            if (k == 0) {
                std::ifstream type(std::filesystem::path(sysFolder) / name / "type");
                long value = 0;
                if (!(type >> value) || value == 0)
                    break;
            }
            ports.push_back({k, std::stol(std::string(rest)), name});
            break;
        }
    }
    std::sort(ports.begin(), ports.end(), [](const Port &a, const Port &b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    std::vector<std::string> names;
    for (const Port &p : ports)
        if (names.size() < 128)
            names.push_back(p.name);
    return names;
}

} // namespace tarvo
