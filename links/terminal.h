// The Terminal and Graph link modes on port row 0: commands typed in the Link window go out on
// the serial port or the TCP socket, and what comes back is cut into lines for the log and, in
// Graph mode, for the Input graph's channels.
//
// Line ends: CR LF, CR, LF and NUL all become ";" as the text arrives, ";" ends a line and an
// empty line is dropped. A peer that sends kTerminalTextLimit bytes without any line end has
// that text handed on as one line, logged once as too long, so the pending text stays bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

constexpr size_t kTerminalTextLimit = 65536;

// Serial text received and not yet handed on as lines. The input graph's clear empties it (and
// TcpPendingText); a graph header line in the middle of a read still spares the lines after it.
extern std::string TerminalText;
// The same for the TCP path, kept between ticks so that a line split over two reads arrives
// whole.
extern std::string TcpPendingText;

// Received bytes with their line ends turned into ";".
std::string MarkLineEnds(std::string_view received);
// Hands every complete line of pending to each, in order, and keeps the unfinished rest; a rest
// of kTerminalTextLimit bytes or more goes out as one line with "Link line too long" logged.
void TakeLines(std::string &pending, const std::function<void(const std::string &line)> &each);

// Writes the text to a serial port one byte per write call. False at the first write that fails
// or writes nothing; the rest is dropped.
bool WriteSerialText(int32_t port, std::string_view text);

// Sends a command on the current link: to the rover in Rover mode (starting it when its port is
// closed), otherwise on row 0, switching to the Terminal mode and opening row 0 once when needed.
// An empty text sends nothing.
void SendLinkCommand(const std::string &text);

// A Rover timer tick in Terminal or Graph mode: drains the serial port, or takes one TCP read.
void PollTerminal();

} // namespace tarvo
