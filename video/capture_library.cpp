/*
 * Defines the one library object and the function objects bound to its exports, and passes the
 * stored stream settings through one of them.
 */
#include "video/capture_library.h"

#include "state/settings.h"

namespace tarvo {

constinit SharedLibrary vidcapLibrary("Source/libVidcap.so");

namespace libvidcap {

// The variable's name doubles as the export's name, so the two can't differ; constinit rules out
// run-time initialisation and its ordering problems.
#define VIDCAP_BIND(name) constinit decltype(name) name(vidcapLibrary, #name)

VIDCAP_BIND(DSGetVideoDevices);
VIDCAP_BIND(DSGetAudioDevices);
VIDCAP_BIND(DSGetError);
VIDCAP_BIND(DSShowSettings);
VIDCAP_BIND(DSGetVideoFormat);
VIDCAP_BIND(DSSetVideoFormat);
VIDCAP_BIND(DSResizeWindow);
VIDCAP_BIND(DSStartStream);
VIDCAP_BIND(DSStopStream);
VIDCAP_BIND(DSGetSnapshot);
VIDCAP_BIND(DSSetStreamAccess);

int32_t PassStreamAccess() {
    return DSSetStreamAccess(StreamAddress.c_str(), StreamUser.c_str(), StreamPassword.c_str());
}

} // namespace libvidcap

} // namespace tarvo
