// The export list of Source/libVidcap.so.
//
// Results are 1 for success and 0 for failure; DSGetError returns a length and DSStopStream
// always 0. Every export but DSGetError catches whatever fails inside it and reports 0 (a failed
// start also empties the record). The library initialises GStreamer itself at its first call; when
// that fails every export reports failure. Texts are UTF-8. A window handle is an X11 window id.
// All exports run on the caller's thread; nothing calls back into the caller.
#pragma once

#include <cstdint>

#include "capture/ds_state.h"
#include "capture/export.h"

using tarvo::DSState;

// Device lists and binding. An empty first byte of `names` lists every device name followed by
// CR LF (at most DSDeviceListSize bytes, whole lines, always terminated); any other text binds the
// `ordinal`-th device (1 or less: the first) whose name begins with it into *filter. 1, or 0 when
// there is no device of the class (names untouched).
VIDCAP_EXPORT int32_t DSGetVideoDevices(char *names, void **filter, int32_t ordinal);
VIDCAP_EXPORT int32_t DSGetAudioDevices(char *names, void **filter, int32_t ordinal);

// The last step text of a start: with length 0 or a null buffer its length; else a bounded copy
// of at most `length` bytes, zero-filled, unterminated when the text is that long, and `length`.
// 0 and the buffer untouched when no start has set a text.
VIDCAP_EXPORT int32_t DSGetError(DSState *state, char *buffer, int32_t length);

// The controls dialog of a bound camera, modal over `parent`. 1 for a null filter; 0 for a
// device without adjustable controls.
VIDCAP_EXPORT int32_t DSShowSettings(void *filter, uintptr_t parent, const char *caption);

// The frame sizes a bound video device offers. *index below 0 receives their count; otherwise
// *width and *height receive size number *index. With a null index only the count is queried.
VIDCAP_EXPORT int32_t DSGetVideoFormat(void *object, int32_t *index, int32_t *width,
                                       int32_t *height);
// Picks frame size number `index` for the device's next start.
VIDCAP_EXPORT int32_t DSSetVideoFormat(void *object, int32_t index);

// Moves and sizes the video window in the owner's client pixels; 1 without a video window.
VIDCAP_EXPORT int32_t DSResizeWindow(DSState *state, int32_t x, int32_t y, int32_t width,
                                     int32_t height);

// Builds and runs a preview in `owner` and/or a network stream whose address goes into `url`
// (DSUrlSize bytes); see capture/pipeline.h.
VIDCAP_EXPORT int32_t DSStartStream(DSState *state, const char *videoDevice,
                                    const char *audioDevice, int32_t port, int32_t videoOrdinal,
                                    int32_t audioOrdinal, int32_t profile, char *url,
                                    uintptr_t owner, int32_t *left, int32_t *top, int32_t *width,
                                    int32_t *height);
VIDCAP_EXPORT int32_t DSStopStream(DSState *state);

// The newest frame of a preview's grabber as a bottom-up 24-bit BGR bitmap. First call (*size 0
// or a null buffer): *size and the 40-byte header; second call: the pixels, at most *size bytes.
// 1 and nothing done for a record without a grabber.
VIDCAP_EXPORT int32_t DSGetSnapshot(DSState *state, int32_t *size, uint8_t *buffer, void *header);

// Where a network stream listens (null or "": 127.0.0.1) and the user and password a client must
// give (digest authentication); any address but a loopback one needs both. Kept in memory only.
// 0 for an address that is not numeric.
VIDCAP_EXPORT int32_t DSSetStreamAccess(const char *address, const char *user,
                                        const char *password);
