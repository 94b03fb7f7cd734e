// DSStartStream and DSStopStream: the pipeline of a preview, a network stream, or both, built
// step by step into a DSState record, and its tear-down.
//
// Shapes, by the arguments (audio "" means no audio device):
//   url and audio (a network stream), owner: video → tee → encoder branch, tee → preview;
//                                              audio → encoder branch
//   url and audio, no owner:                   video → encoder branch; audio → encoder branch
//   not both (a preview), owner:               video → tee → preview; without audio also
//                                              tee → frame grabber; with audio audio → sink
//   url without audio, no owner:               video → tee alone
// Message names each step before it is tried; a failed step stops the record (it ends empty)
// and leaves its text. Every wait is bounded. A start on a record that is still running stops
// what it holds first.
#pragma once

#include <cstdint>

#include "capture/ds_state.h"

namespace tarvo::vidcap {

int32_t StartStream(DSState &state, const char *videoDevice, const char *audioDevice,
                    int32_t port, int32_t videoOrdinal, int32_t audioOrdinal, int32_t profile,
                    char *url, uintptr_t owner, int32_t *left, int32_t *top, int32_t *width,
                    int32_t *height);

// Stops the pipeline, closes the server (its clients dropped, the port free), destroys the video
// window and releases the slots in order. Message is kept.
void StopStream(DSState &state);

} // namespace tarvo::vidcap
