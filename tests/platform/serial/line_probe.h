// The output rate of a terminal as termios2 holds it, for rates without a termios constant
// (which <termios.h> cannot show); in a unit of its own, as the kernel's header and
// <termios.h> cannot meet.
#pragma once

namespace tarvo::testing {

// c_ospeed and whether CBAUD holds BOTHER; -1 when the terminal cannot be read.
long OutputRate(int fd, bool &other);

} // namespace tarvo::testing
