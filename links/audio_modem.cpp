/*
 * Turns sampled sound into lines of text and hands them to the link code. DecodeAudio reads blocks
 * from the open input, and DecodeAudioFrames times the signal's edges into bits, bytes and lines.
 * The decoder state lives in Modem between calls, so a bit or line may span two blocks. Completed
 * lines take two ways out: the last one of a block is loaded as CSV text, and each one is queued
 * for ReadAudioLine.
 */
#include "links/audio_modem.h"

#include "common/field_readers.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "platform/audio/audio_input.h"
#include "startup/link_settings.h"
#include "startup/startup.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace tarvo {

AudioModem Modem;
int32_t AudioLineLength = 0;

namespace {

// Completed lines kept for ReadAudioLine; older ones go first when a reader falls behind.
constexpr size_t kPendingLineLimit = 64;

std::unique_ptr<AudioInput> Input;
std::deque<std::string> PendingLines;

// The LF is stored too and needs a place: 127 characters and a LF just fit in 128, while one more
// character makes the line too long. Such a line is counted, not delivered, and its LF makes room
// for the next.
void AppendByte(AudioModem &m, AudioDecodeResult &result, std::deque<std::string> *lines) {
    if (m.lineLength >= kAudioLineLimit)
        m.lineTooLong = true;
    else
        m.line[static_cast<size_t>(m.lineLength++)] = static_cast<char>(m.byte);
    if (m.byte != '\n')
        return;
    if (m.lineTooLong) {
        ++result.linesTooLong;
    } else {
        result.lineEnded = true;
        result.lastLine.assign(m.line.data(), static_cast<size_t>(m.lineLength));
        if (lines)
            lines->push_back(result.lastLine);
    }
    m.lineLength = 0;
    m.lineTooLong = false;
}

} // namespace

// The channel and the last samples are kept, so the next frame is still compared with the one
// before it.
void ResetAudioModem(AudioModem &m) {
    m.lineLength = 0;
    m.lineTooLong = false;
    m.byte = m.mask = m.toggle = 0;
    m.n = m.lastEdge = m.prevEdge = 0;
}

AudioDecodeResult DecodeAudioFrames(AudioModem &m, const int16_t *frames, size_t count,
                                    std::deque<std::string> *lines) {
    AudioDecodeResult result;
    for (size_t f = 0; f < count; ++f) {
        m.prevL = m.curL;
        m.curL = frames[2 * f];
        m.prevR = m.curR;
        m.curR = frames[2 * f + 1];
        bool edge = false;
        if (m.lastEdge <= 0) {
            // The left channel is tested first and wins when both jump in the same frame. That
            // channel is then followed until a reset.
            if (std::abs(m.curL - m.prevL) > kAudioThreshold) {
                m.channel = 0;
                edge = true;
            } else if (std::abs(m.curR - m.prevR) > kAudioThreshold) {
                m.channel = 1;
                edge = true;
            }
        } else {
            const int32_t prev = m.channel == 0 ? m.prevL : m.prevR;
            const int32_t cur = m.channel == 0 ? m.curL : m.curR;
            // Zero counts as not positive: going from 5 to 0 is a crossing, going from 0 to -5 is
            // not.
            edge = (prev > 0) != (cur > 0);
            if (!edge && m.n - m.lastEdge > kAudioMaxEdgeGap) {
                ResetAudioModem(m);
                m.prevL = m.curL;
                m.prevR = m.curR;
                // Counting this frame makes the next one number 1, so an edge there gives a
                // lastEdge above 0, which is what marks the decoder as synchronised.
                ++m.n;
                continue;
            }
        }
        if (edge) {
            // The first edge only opens a period and the second ends its first half; the third
            // gives a bit. Edges at 10, 18 and 22 have halves of 8 and 4, so the bit is 1; edges
            // at 10, 14 and 22 give 0, as equal halves do.
            if (m.toggle == 0 && m.lastEdge > 0) {
                if (m.mask == 0) {
                    m.mask = 128;
                    m.byte = 0;
                }
                if (m.n - m.lastEdge < m.lastEdge - m.prevEdge)
                    m.byte |= m.mask;
                // The mask runs from 128 down to 1, and the next halving gives 0, which marks the
                // eighth bit.
                m.mask /= 2;
                if (m.mask == 0)
                    AppendByte(m, result, lines);
            }
            m.prevEdge = m.lastEdge;
            m.lastEdge = m.n;
            m.toggle = 1 - m.toggle;
        }
        ++m.n;
    }
    return result;
}

bool StartAudioInput() {
    LinkLog("Initializing audio input");
    StopAudioInput();
    // A new start never hands out the lines of an earlier input, opened or not.
    PendingLines.clear();
    Input = OpenAudioInput(AudioDevice);
    if (!Input) {
        LinkLog("Audio input error");
        return false;
    }
    Modem = AudioModem{};
    LinkLog("Audio input started");
    return true;
}

bool DecodeAudio() {
    AudioLineLength = 0;
    if (!Input)
        return false;
    // Input is delivered before each block, and a handler may come back here: the one decode
    // under way finishes alone.
    static bool decoding = false;
    if (decoding)
        return false;
    // The destructor clears the flag on every way out, so an early break cannot block later calls.
    struct Busy {
        Busy() { decoding = true; }
        ~Busy() { decoding = false; }
    } busy;
    static std::vector<int16_t> block(static_cast<size_t>(kAudioRate) * kAudioChannels);
    bool ended = false;
    for (int32_t done = 0; done < kAudioDecodeFrames;) {
        if (StartupHooks.DoEvents)
            StartupHooks.DoEvents();
        if (!Input)
            break; // a handler stopped the input
        const int32_t n = Input->Read(block.data(), kAudioRate);
        if (n < 0) {
            LinkLog("Audio input error");
            StopAudioInput();
            break;
        }
        if (n == 0)
            break;
        done += n;
        const AudioDecodeResult r =
            DecodeAudioFrames(Modem, block.data(), static_cast<size_t>(n), &PendingLines);
        for (int32_t i = 0; i < r.linesTooLong; ++i)
            LinkLog("Audio line too long");
        // If several lines end in one block, only the last reaches LoadCsvText; the earlier ones
        // are found in PendingLines.
        if (r.lineEnded) {
            ended = true;
            LoadCsvText(r.lastLine.data(), r.lastLine.size());
            AudioLineLength = static_cast<int32_t>(r.lastLine.size());
        }
        Modem.current = 1 - Modem.current;
    }
    while (PendingLines.size() > kPendingLineLimit)
        PendingLines.pop_front();
    return ended;
}

void StopAudioInput() {
    if (!Input)
        return;
    Input.reset();
    LinkLog("Audio input stopped");
}

bool ReadAudioLine(std::string &line) {
    // The result is ignored because lines from earlier calls may still wait, even after the input
    // has been stopped.
    DecodeAudio();
    if (PendingLines.empty())
        return false;
    line = std::move(PendingLines.front());
    PendingLines.pop_front();
    return true;
}

void BindAudioModem() {
    LinkHooks.StartAudioInput = StartAudioInput;
    LinkHooks.StopAudioInput = StopAudioInput;
    LinkHooks.ReadAudioLine = ReadAudioLine;
}

} // namespace tarvo
