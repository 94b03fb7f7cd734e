// Source/libVidcap.so as the program sees it: its export list, and calls through the binding.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "capture_support.h"
#include "common/errors.h"
#include "video/capture_library.h"

namespace tarvo::vidcap::test {
namespace {

const char *const Library = TARVO_PROGRAM_DIR "/Source/libVidcap.so";

std::set<std::string> ExportedFunctions() {
    std::set<std::string> names;
    Output nm = RunCommand(std::string("nm -D --defined-only '") + Library + "'");
    size_t start = 0;
    while (start < nm.text.size()) {
        size_t end = nm.text.find('\n', start);
        std::string line = nm.text.substr(start, end - start);
        start = end == std::string::npos ? nm.text.size() : end + 1;
        if (line.size() > 19 && line.compare(17, 2, "T ") == 0)
            names.insert(line.substr(19));
    }
    return names;
}

TEST(CaptureLibrary, ExportsExactlyItsElevenFunctions) {
    EXPECT_EQ(ExportedFunctions(),
              (std::set<std::string>{"DSGetVideoDevices", "DSGetAudioDevices", "DSGetError",
                                     "DSShowSettings", "DSGetVideoFormat", "DSSetVideoFormat",
                                     "DSResizeWindow", "DSStartStream", "DSStopStream",
                                     "DSGetSnapshot", "DSSetStreamAccess"}));
}

TEST(CaptureLibrary, AMissingLibraryIsAnErrorAtTheCall) {
    // Looked for beside the running executable, as the program's own binding is.
    static SharedLibrary absent("Absent/libVidcap.so");
    LibraryFunction<int32_t(char *, void **, int32_t)> list(absent, "DSGetVideoDevices");
    std::vector<char> names(DSDeviceListSize, 0);
    try {
        list(names.data(), nullptr, 1);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), 53);
        EXPECT_STREQ(e.what(), "File not found: Absent/libVidcap.so");
    }
}

TEST(CaptureLibrary, CallsReachTheLoadedLibrary) {
    UseTestDevices("video,320,240,ball,Test Camera;audio,0,0,sine,Test Microphone");
    static SharedLibrary library(Library);
    LibraryFunction<int32_t(char *, void **, int32_t)> list(library, "DSGetVideoDevices");
    LibraryFunction<int32_t(DSState *, const char *, const char *, int32_t, int32_t, int32_t,
                            int32_t, char *, uintptr_t, int32_t *, int32_t *, int32_t *,
                            int32_t *)>
        start(library, "DSStartStream");
    LibraryFunction<int32_t(DSState *)> stop(library, "DSStopStream");
    LibraryFunction<int32_t(DSState *, char *, int32_t)> error(library, "DSGetError");
    std::vector<char> names(DSDeviceListSize, 0);
    EXPECT_EQ(list(names.data(), nullptr, 1), 1);
    EXPECT_STREQ(names.data(), "Test Camera\r\n");
    DSState state{};
    EXPECT_EQ(start(&state, "Test Camera", nullptr, 0, 1, 1, 0, nullptr, 0, nullptr, nullptr,
                    nullptr, nullptr),
              0);
    char text[256] = {};
    EXPECT_EQ(error(&state, text, sizeof text), int32_t(sizeof text));
    EXPECT_STREQ(text, "Invalid parameters");
    EXPECT_EQ(stop(&state), 0);
}

} // namespace
} // namespace tarvo::vidcap::test
