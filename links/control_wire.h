// The control link's wires: the built INIT and DATA messages written to the link's serial port
// or sent as one UDP datagram to the partner, and the controller's reply read back, bounded in
// size and time. Results as the exchange reads them: the senders answer true on failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct ControlLinkConfig;

// Exactly the bytes of the last reply read: a text up to and including its ";", or the 48 or
// 28 bytes of a binary reply.
extern std::string ReceivedReplyBytes;

// Serial (ComHandle): text up to and including its terminator (";", or LF for DATA with
// NMEAOutput), or the record, one byte per write; the first write that fails ends it.
bool ComSendInit();
bool ComSendData();
// A text reply up to ";" within 128 bytes, or the 48 or 28 bytes of a binary one: the count
// read, 0 when the port gave nothing within its time-out, -1 on a read error or 128 bytes
// without ";".
int32_t ComReadReply();
// UDP: one datagram to UdpSendAddress, the text padded with blanks to 512 bytes (or longer, as
// the text), or the record. True when fewer bytes went out.
bool UdpSendInit();
bool UdpSendData();
// One datagram of exactly 128 (text), 48 or 28 bytes from the partner's own address (IP and
// port); any other size, any other sender or the time-out is failure (true).
bool UdpReadReply();

// The link options as the exchange reads them.
ControlLinkConfig ControlLinkSettings();

// Fills the engine's entries for the messages and the wires.
void BindControlLink();

} // namespace tarvo
