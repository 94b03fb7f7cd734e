// The audio modem: text received as sound on the audio input (a radio tuned to a tracker),
// decoded by timing the zero crossings of the signal. After a jump of more than a tenth of the
// sample range on either channel, every period of two half periods on that channel carries one
// bit, most significant first: 1 when its second half is shorter than its first. More than 15
// frames without a crossing reset the decoder. A LF ends a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace tarvo {

constexpr int32_t kAudioThreshold = 655360 / 100;
constexpr int32_t kAudioLineLimit = 128;
constexpr int32_t kAudioMaxEdgeGap = 15;
// Frames decoded in one call at most (two seconds).
constexpr int32_t kAudioDecodeFrames = 96000;

struct AudioModem {
    int32_t current = 0; // the capture block to decode next (0 or 1)
    int32_t n = 0;       // frames since the last reset
    int32_t lastEdge = 0, prevEdge = 0; // lastEdge 0: not synchronised
    int32_t toggle = 0;
    int32_t channel = 0; // 0 left, 1 right
    int32_t byte = 0, mask = 0;
    int32_t prevL = 0, curL = 0, prevR = 0, curR = 0;
    std::array<char, kAudioLineLimit> line{};
    int32_t lineLength = 0;
    bool lineTooLong = false; // the line overran the buffer and is dropped at its LF
};

// What one decode call gave.
struct AudioDecodeResult {
    bool lineEnded = false;
    std::string lastLine; // LF included
    int32_t linesTooLong = 0;
};

// Clears the decoder as a reset does (line, byte, mask, toggle, frame counters).
void ResetAudioModem(AudioModem &modem);
// Runs the frame steps over count interleaved stereo frames. Each completed line goes to the
// back of lines (when given) as well.
AudioDecodeResult DecodeAudioFrames(AudioModem &modem, const int16_t *frames, size_t count,
                                    std::deque<std::string> *lines = nullptr);

// The program's modem.
extern AudioModem Modem;
// The length of the line DecodeAudio last completed, LF included; 0 when none ended in the call.
extern int32_t AudioLineLength;

// Opens the AudioDevice setting's capture device ("" the last one ALSA lists) and starts it.
// Logs "Initializing audio input", then "Audio input started" or "Audio input error".
bool StartAudioInput();
// Decodes what has arrived, up to kAudioDecodeFrames. True when a line ended; the last one is
// then in CsvText. False when the input is closed.
bool DecodeAudio();
// Logs "Audio input stopped" when it was open.
void StopAudioInput();
// Decodes and gives the oldest completed line not handed out yet (LF included).
bool ReadAudioLine(std::string &line);

// Fills the audio entries of the link hooks.
void BindAudioModem();

} // namespace tarvo
