// The program's side of the capture library Source/libVidcap.so: each export, bound by name at
// its first call (see common/library_binder.h for the errors of a missing library or export).
// What the functions do is told where the library declares them, in capture/exports.h.
#pragma once

#include <cstdint>

#include "capture/ds_state.h"
#include "common/library_binder.h"

namespace tarvo {

extern SharedLibrary vidcapLibrary;

namespace libvidcap {

extern LibraryFunction<int32_t(char *names, void **filter, int32_t ordinal)> DSGetVideoDevices;
extern LibraryFunction<int32_t(char *names, void **filter, int32_t ordinal)> DSGetAudioDevices;
extern LibraryFunction<int32_t(DSState *state, char *buffer, int32_t length)> DSGetError;
extern LibraryFunction<int32_t(void *filter, uintptr_t parent, const char *caption)>
    DSShowSettings;
extern LibraryFunction<int32_t(void *object, int32_t *index, int32_t *width, int32_t *height)>
    DSGetVideoFormat;
extern LibraryFunction<int32_t(void *object, int32_t index)> DSSetVideoFormat;
extern LibraryFunction<int32_t(DSState *state, int32_t x, int32_t y, int32_t width,
                               int32_t height)>
    DSResizeWindow;
extern LibraryFunction<int32_t(DSState *state, const char *videoDevice, const char *audioDevice,
                               int32_t port, int32_t videoOrdinal, int32_t audioOrdinal,
                               int32_t profile, char *url, uintptr_t owner, int32_t *left,
                               int32_t *top, int32_t *width, int32_t *height)>
    DSStartStream;
extern LibraryFunction<int32_t(DSState *state)> DSStopStream;
extern LibraryFunction<int32_t(DSState *state, int32_t *size, uint8_t *buffer, void *header)>
    DSGetSnapshot;
extern LibraryFunction<int32_t(const char *address, const char *user, const char *password)>
    DSSetStreamAccess;

// Hands the stream settings ("StreamAddress", "StreamUser", "StreamPassword") to the library;
// its result.
int32_t PassStreamAccess();

} // namespace libvidcap

} // namespace tarvo
