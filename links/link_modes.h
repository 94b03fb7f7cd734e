// The link's modes and their lifecycle: which partner the link talks to (LinkMode, a LinkType),
// the start and stop of each mode's transport, and what drives it afterwards:
//
//   mode      port row  transport                     driven by
//   Tracking  0 and 1   the tracking ends' own        the Track timer (PollTrackingEnds)
//   Rover     2         serial, the rover's own       the Rover timer at the row's TimeOut
//   Control   0         serial (blocking) or UDP      the run loop, once per simulation step
//   Terminal  0         serial or TCP, non-blocking   the Rover timer every 10 ms
//   Graph     0         serial or TCP, non-blocking   the Rover timer every 10 ms
//
// Row 0's port text picks the transport: "COM" in any case as its first three characters, or a
// serial device name ("ttyUSB0", "/dev/pts/3"), is the serial port; exactly "Network" is the
// mode's socket; anything else opens nothing. A transport that cannot be opened leaves the mode
// selected with nothing open (the reason in the Link log); Start tries again. The Rover and
// Tracking starts and stops and the timer ticks of Rover, Terminal and Graph are LinkHooks
// entries of their own parts.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

enum class LinkType : int32_t { Disabled = 0, Tracking, Rover, Control, Terminal, Graph };

// The caption of a mode in the Link window's Mode list; "Disabled" for a value outside 0 to 5.
const char *LinkTypeCaption(int32_t mode);
// True when the port text opens the serial port, as above ("com3" yes, "3" and "network" no).
bool PortOpensSerial(const std::string &linkPort);

// Switches the mode: nothing when it is the current one; otherwise stops the old mode, sets
// LinkMode, shows the caption and starts the new one (Control opens at the run loop's first
// step). sendWaypoints goes to the rover's start.
void SetLinkMode(int32_t mode, bool sendWaypoints);
// Starts the current mode's transport again (Rover, Control, Terminal, Graph; the others: none).
void StartLink();
// Closes every link transport and the log file; LinkMode and tracking stay as they are.
void StopLink();
// Opens row 0 for the Control mode: serial blocking, or UDP. False when nothing opened.
bool OpenControlLink();
void CloseControlLink();
// Opens row 0 for the Terminal or Graph mode, non-blocking, and starts the Rover timer at 10 ms.
// In Graph mode it first clears the Input graph and shows its window when the main window is.
bool OpenTerminalLink();
// Stops the Rover timer and closes row 0's serial port and TCP socket. In Graph mode it turns
// the graph's auto-scroll off and, with hideGraph, hides a visible Input graph window.
void CloseTerminalLink(bool hideGraph);
// A Rover timer tick: the Rover branch in Rover mode, the terminal branch in Terminal and Graph
// mode, nothing in the others.
void PollLink();

// Fills the entries of the lower floors that wait for the links: the settings reader's
// SetLinkMode and StopLinks, the shutdown's StopLink, and the run loop's control transport
// (ComPortOpen, UdpOpen, OpenControlLink, CloseComPort, LinkLog). Start-up calls it once.
void BindLinkModes();

} // namespace tarvo
