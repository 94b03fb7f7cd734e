/*
 * Carries the messages of control_messages to the controller over a serial port or UDP and reads
 * its replies back. The matching Build call has to run before a send, since the senders take
 * whatever OutText or OutRecord holds at that moment. Both readers set ReceivedReplyBytes only
 * once a reply is accepted, and in text mode they also pass it to LoadCsvText. BindControlLink
 * puts these functions into EngineFrontend, through which the engine reaches them.
 */
#include "links/control_wire.h"

#include "common/field_readers.h"
#include "engine/control_link.h"
#include "engine/frontend.h"
#include "links/control_messages.h"
#include "links/link_sockets.h"
#include "platform/net/sockets.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"

#include <algorithm>

namespace tarvo {

std::string ReceivedReplyBytes;

namespace {

constexpr int32_t kTextReplyLimit = 128;

size_t BinaryReplySize() { return DoublePrecision ? kDoubleReplySize : kSingleReplySize; }

// Byte by byte, as the controllers on slow lines expect; true when a write fails.
bool WriteBytes(std::string_view bytes) {
    for (char c : bytes)
        if (SerialWrite(ComHandle, &c, 1) != 1)
            return true;
    return false;
}

bool ComSend(bool data) {
    if (!TextMode)
        return WriteBytes(OutRecord);
    const bool nmea = data && NMEAOutput != 0;
    // The messages are ASCII by construction: numbers, dates and fixed words.
    std::string text = OutText;
    size_t end = text.find(nmea ? '\n' : ';');
    // The GGA head of the test mode has no line end of its own; the line needs one.
    if (end == std::string::npos && nmea && TestMode) {
        text += "\r\n";
        end = text.size() - 1;
    }
    // A text without its terminator counts as a failure before a single byte is written, so the
    // controller does not get an unfinished line.
    if (end == std::string::npos)
        return true;
    return WriteBytes(std::string_view(text).substr(0, end + 1));
}

bool UdpSend() {
    std::string bytes = OutRecord;
    if (TextMode) {
        bytes = OutText;
        // Taking the larger of the two sizes means resize only ever pads: a text of 90 characters
        // grows to 512, one of 700 stays whole.
        bytes.resize(std::max(bytes.size(), kUdpTextLength), ' ');
    }
    return SendDatagram(UdpSendSocket, bytes, UdpSendAddress) != int32_t(bytes.size());
}

} // namespace

bool ComSendInit() { return ComSend(false); }
bool ComSendData() { return ComSend(true); }

int32_t ComReadReply() {
    std::string bytes;
    const size_t want = TextMode ? size_t(kTextReplyLimit) : BinaryReplySize();
    // Leaves at the ";" in text mode, so bytes of a following message stay in the port. A time-out
    // or read error drops what was collected, and ReceivedReplyBytes still holds the previous
    // reply.
    while (bytes.size() < want) {
        char c = 0;
        const int32_t n = SerialRead(ComHandle, &c, 1);
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        bytes += c;
        if (TextMode && c == ';')
            break;
    }
    // Reaching this point takes at least one byte, so back() has a character to look at.
    if (TextMode && bytes.back() != ';')
        return -1;
    ReceivedReplyBytes = bytes;
    if (TextMode)
        LoadCsvText(bytes.data(), bytes.size());
    return int32_t(bytes.size());
}

bool UdpSendInit() { return UdpSend(); }
bool UdpSendData() { return UdpSend(); }

bool UdpReadReply() {
    const size_t want = TextMode ? size_t(kTextReplyLimit) : BinaryReplySize();
    // One byte more than a reply, so that a longer datagram is seen as such even where the
    // platform reports only what fitted.
    std::string buffer(want + 1, '\0');
    const ReceivedDatagram got = ReceiveDatagram(UdpReceiveSocket, buffer.data(),
                                                 int32_t(buffer.size()));
    // The length must match exactly: a 28-byte reply is refused while double precision expects 48,
    // and a text reply has to be filled up to 128 bytes by its sender.
    if (got.TimedOut || got.Truncated || got.Length != int32_t(want))
        return true;
    // Another sender's bytes are never decoded.
    if (!(got.From == UdpSendAddress))
        return true;
    buffer.resize(want);
    if (TextMode) {
        LoadCsvText(buffer.data(), buffer.size());
        // The filling after the ";" is cut off, so the kept reply looks the same as one read from
        // the serial port.
        const size_t end = buffer.find(';');
        buffer.resize(end == std::string::npos ? want : end + 1);
    }
    ReceivedReplyBytes = buffer;
    return false;
}

// Copies the settings as they are now; a later change reaches the exchange only through another
// call.
ControlLinkConfig ControlLinkSettings() {
    ControlLinkConfig c;
    c.LinkMode = LinkMode;
    c.TextMode = TextMode;
    c.DoublePrecision = DoublePrecision;
    c.WaitDevice = WaitDevice;
    c.TestMode = TestMode;
    c.NormalizeInputVector = NormalizeInputVector;
    c.MapInputAxisX = MapInputAxisX;
    c.MapInputAxisY = MapInputAxisY;
    c.MapInputAxisZ = MapInputAxisZ;
    c.AlignInputAxes = AlignInputAxes != 0;
    c.LaunchTrajectory = LaunchTrajectory;
    c.LandingManeuver = LandingManeuver;
    c.SatelliteControl = SatelliteControl;
    return c;
}

void BindControlLink() {
    auto &f = EngineFrontend;
    f.BuildInitMessage = BuildInitMessage;
    f.BuildDataMessage = BuildDataMessage;
    f.ComSendInit = ComSendInit;
    f.ComSendData = ComSendData;
    f.ComReadReply = ComReadReply;
    f.UdpSendInit = UdpSendInit;
    f.UdpSendData = UdpSendData;
    f.UdpReadReply = UdpReadReply;
    // The view points into ReceivedReplyBytes and is valid only until the next accepted reply
    // replaces that string.
    f.ReceivedReply = [] { return std::string_view(ReceivedReplyBytes); };
    f.ControlLinkSettings = ControlLinkSettings;
    f.LogControlReply = LogControlReply;
}

} // namespace tarvo
