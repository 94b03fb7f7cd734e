#include "tests/platform/serial/line_probe.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace tarvo::testing {

long OutputRate(int fd, bool &other) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    other = (t.c_cflag & CBAUD) == BOTHER;
    return static_cast<long>(t.c_ospeed);
}

} // namespace tarvo::testing
