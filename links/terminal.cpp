/*
 * Sends typed commands over a serial port or TCP socket and cuts what arrives into lines. Received
 * bytes go through MarkLineEnds into a pending text that outlives the call, and TakeLines hands on
 * its complete lines and keeps the rest for the next read. In Graph mode those lines feed the
 * graph hook. Sending opens the link when it is closed, while polling only uses one that is
 * already open.
 */
#include "links/terminal.h"

#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_modes.h"
#include "links/rover.h"
#include "platform/net/sockets.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"

#include <random>

namespace tarvo {

std::string TerminalText;
std::string TcpPendingText;

namespace {

constexpr int32_t kReadChunk = 128;

bool InGraphMode() {
    return LinkMode == static_cast<int32_t>(LinkType::Graph);
}

bool InTerminalOrGraph() {
    return LinkMode == static_cast<int32_t>(LinkType::Terminal) || InGraphMode();
}

// Eight channels, channel i between 30 i - 20 and 30 i.
std::string TestModeLine() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<double> r(0.0, 1.0);
    std::string line;
    for (int32_t i = 1; i <= 8; ++i) {
        // The cast truncates after adding 0.5, so the random part is 0 to 20; channel 1 thus lies
        // in 10 to 30 and channel 8 in 220 to 240.
        const int32_t value = static_cast<int32_t>(20 * r(random) + 0.5) + 30 * i - 20;
        line += (i > 1 ? "," : "") + std::to_string(value);
    }
    return line + ";";
}

void LogOutputText(const std::string &text) {
    if (LogOutput)
        LinkLogLines(text);
}

} // namespace

std::string MarkLineEnds(std::string_view received) {
    std::string out;
    out.reserve(received.size());
    for (size_t i = 0; i < received.size(); ++i) {
        const char c = received[i];
        // A CR LF pair split over two reads gives two ";" instead of one; the empty line between
        // them is dropped by TakeLines.
        if (c == '\r' && i + 1 < received.size() && received[i + 1] == '\n')
            ++i;
        out += c == '\r' || c == '\n' || c == '\0' ? ';' : c;
    }
    return out;
}

void TakeLines(std::string &pending, const std::function<void(const std::string &line)> &each) {
    // Detached while its lines are handed on: a handler that empties the pending text (a graph
    // header clears the graph) spares the lines of this read and cannot pull the text from
    // under the loop.
    std::string text = std::move(pending);
    // A moved-from string has no guaranteed content, so it is emptied explicitly before handlers
    // can see it.
    pending.clear();
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        if (end > start)
            each(text.substr(start, end - start));
    text.erase(0, start);
    if (text.size() >= kTerminalTextLimit) {
        LinkLog("Link line too long");
        each(text);
        text.clear();
    }
    // The rest goes in front, so text a handler added to pending meanwhile stays behind the older
    // bytes.
    pending.insert(0, text);
}

bool WriteSerialText(int32_t port, std::string_view text) {
    for (const char c : text)
        if (SerialWrite(port, &c, 1) <= 0)
            return false;
    return true;
}

void SendLinkCommand(const std::string &text) {
    if (text.empty())
        return;
    RoverState &rover = RoverStates[0];
    if (LinkMode == static_cast<int32_t>(LinkType::Rover)) {
        if (rover.port == -1)
            StartRover(false, false);
        // Starting the rover may leave the port at -1, so it is tested again; the command is then
        // dropped without a log entry.
        if (rover.port != -1) {
            LogOutputText(text);
            if (!WriteSerialText(rover.port, text))
                LinkLog("COM write error");
        }
        return;
    }
    if (!InTerminalOrGraph())
        SetLinkMode(static_cast<int32_t>(LinkType::Terminal), true);
    if (ComHandle == -1 && TcpSocket == -1)
        OpenTerminalLink();
    // The serial port wins when both are open. The text goes out as given, with no line end added.
    if (ComHandle != -1) {
        LogOutputText(text);
        if (!WriteSerialText(ComHandle, text))
            LinkLog("COM write error");
    } else if (TcpSocket != -1) {
        LogOutputText(text);
        if (SendBytes(TcpSocket, text) <= 0)
            LinkLog("TCP write error");
    }
}

void PollTerminal() {
    const bool graph = InGraphMode();
    bool changed = false;
    const auto hand = [&](const std::string &line) {
        if (graph) {
            CallLinkHook(LinkHooks.AddInputGraphData, line);
            changed = true;
        }
    };
    char buffer[kReadChunk];
    if (ComHandle != -1) {
        if (TestMode && graph)
            TerminalText = TestModeLine();
        for (;;) {
            // Cutting comes before reading, so text left from an earlier tick or the test line is
            // handed on even when no byte arrives, and the last chunk read is cut before the loop
            // ends.
            TakeLines(TerminalText, [&](const std::string &line) {
                if (LogInput)
                    LinkLog(line);
                hand(line);
            });
            const int32_t n = SerialRead(ComHandle, buffer, kReadChunk);
            if (n <= 0)
                break;
            TerminalText += MarkLineEnds(std::string_view(buffer, static_cast<size_t>(n)));
        }
    } else if (TcpSocket != -1) {
        const int32_t n = ReceiveBytes(TcpSocket, buffer, kReadChunk);
        if (n > 0) {
            const std::string_view received(buffer, static_cast<size_t>(n));
            LinkLogLines(std::string(received));
            // Outside Graph mode nothing would take lines from the pending text, so received bytes
            // are only logged, not stored.
            if (graph) {
                TcpPendingText += MarkLineEnds(received);
                TakeLines(TcpPendingText, hand);
            }
        }
    }
    // One redraw per tick, however many lines came in.
    if (changed)
        CallLinkHook(LinkHooks.DrawInputGraph);
}

} // namespace tarvo
