// Device lists and binding, the error text and the small exports of the capture library, on test
// devices.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture/devices.h"
#include "capture/window_sizing.h"
#include "capture_support.h"

namespace tarvo::vidcap::test {
namespace {

constexpr const char *TwoCameras =
    "video,640,480,#0000FF,Test Camera;video,1280,720,smpte,Test Camera HD;"
    "audio,0,0,sine,Test Microphone";

std::string List(int32_t (*list)(char *, void **, int32_t), int32_t *result = nullptr) {
    std::vector<char> names(DSDeviceListSize, 0);
    int32_t r = list(names.data(), nullptr, 1);
    if (result)
        *result = r;
    return names.data();
}

// The device a bind hands out, or "" for none; the device is released.
std::string Bound(const char *name, int32_t ordinal, void *before = nullptr) {
    void *filter = before;
    EXPECT_EQ(DSGetVideoDevices(const_cast<char *>(name), &filter, ordinal), 1);
    if (filter == before)
        return "(left)";
    std::string bound = filter ? SlotAs<CaptureDevice>(filter)->Name() : "";
    ReleaseSlot(filter);
    return bound;
}

TEST(DeviceList, ListsEveryNameWithCrLfInOrder) {
    UseTestDevices(TwoCameras);
    int32_t result = 0;
    EXPECT_EQ(List(DSGetVideoDevices, &result), "Test Camera\r\nTest Camera HD\r\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(List(DSGetAudioDevices, &result), "Test Microphone\r\n");
    EXPECT_EQ(result, 1);
}

TEST(DeviceList, BindsByPrefixAndOrdinal) {
    UseTestDevices(TwoCameras);
    int marker = 0;
    struct Case {
        const char *name;
        int32_t ordinal;
        std::string bound;
    } cases[] = {
        {"Test Camera", 2, "Test Camera HD"}, {"Test Camera", 1, "Test Camera"},
        {"Test Camera", 0, "Test Camera"},    {"Test Camera", -3, "Test Camera"},
        {"Test Camera H", 1, "Test Camera HD"}, {"Test Camera", 3, "(left)"},
        {"Test Camera HD+", 1, "(left)"},     {"test camera", 1, "(left)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Bound(c.name, c.ordinal, &marker), c.bound) << c.name << " " << c.ordinal;
}

TEST(DeviceList, AClassWithoutDevicesGivesZeroAndLeavesTheBuffer) {
    UseTestDevices("audio,0,0,sine,Test Microphone");
    char names[32] = "";
    std::strcpy(names + 1, "kept");
    void *filter = nullptr;
    EXPECT_EQ(DSGetVideoDevices(names, &filter, 1), 0);
    EXPECT_EQ(std::string(names + 1), "kept");
    char name[] = "Test";
    EXPECT_EQ(DSGetVideoDevices(name, &filter, 1), 0);
    EXPECT_EQ(filter, nullptr);
}

TEST(DeviceList, ManyLongNamesStopInsideTheBufferAtAWholeLine) {
    std::string devices;
    for (int i = 0; i < 70; ++i)
        devices += "video,0,0,ball," + std::string(300, char('A' + i % 26)) + ";";
    UseTestDevices(devices);
    std::vector<char> names(DSDeviceListSize + 64, 'x');
    names[0] = '\0';
    EXPECT_EQ(DSGetVideoDevices(names.data(), nullptr, 1), 1);
    std::string text(names.data());
    // 255 bytes and CR LF a line: 63 whole lines fit with the terminator.
    EXPECT_EQ(text.size(), 63u * 257u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.substr(0, 255), std::string(255, 'A'));
    EXPECT_EQ(names[DSDeviceListSize], 'x'); // nothing past the bound
}

TEST(DeviceList, NamesAreMadeSafeForTheList) {
    UseTestDevices("video,0,0,ball,Bad\r\nName;video,0,0,ball,\x01\t;video,0,0,ball,Next");
    EXPECT_EQ(List(DSGetVideoDevices), "Bad  Name\r\nNext\r\n");
    // A cut never splits a character: 254 bytes and a two-byte "é" leave 254.
    std::string longName = std::string(254, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(SafeDeviceName(longName.c_str()), std::string(254, 'a'));
    std::string exact = std::string(253, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(SafeDeviceName(exact.c_str()), std::string(253, 'a') + "\xC3\xA9");
}

TEST(DeviceFormats, CountAndSizeOfACamera) {
    UseTestDevices(TwoCameras);
    void *filter = nullptr;
    char name[] = "Test Camera HD";
    ASSERT_EQ(DSGetVideoDevices(name, &filter, 1), 1);
    int32_t index = -1, width = 7, height = 7;
    EXPECT_EQ(DSGetVideoFormat(filter, &index, &width, &height), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(width, 7); // a count query leaves the size alone
    index = 0;
    EXPECT_EQ(DSGetVideoFormat(filter, &index, &width, &height), 1);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    index = 1;
    EXPECT_EQ(DSGetVideoFormat(filter, &index, &width, &height), 0);
    EXPECT_EQ(DSGetVideoFormat(filter, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(DSSetVideoFormat(filter, 0), 1);
    EXPECT_EQ(DSSetVideoFormat(filter, 1), 0);
    ReleaseSlot(filter);

    char microphone[] = "Test Microphone";
    ASSERT_EQ(DSGetAudioDevices(microphone, &filter, 1), 1);
    EXPECT_EQ(DSGetVideoFormat(filter, &index, &width, &height), 0);
    EXPECT_EQ(DSSetVideoFormat(filter, 0), 0);
    // Neither a microphone nor a test camera has controls to show.
    EXPECT_EQ(DSShowSettings(filter, 0, "Audio settings"), 0);
    ReleaseSlot(filter);
    EXPECT_EQ(DSShowSettings(nullptr, 0, "Video settings"), 1);
    EXPECT_EQ(DSGetVideoFormat(nullptr, &index, &width, &height), 0);
}

TEST(ErrorText, LengthOrBoundedCopy) {
    DSState state{};
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(DSGetError(&state, buffer, sizeof buffer), 0); // no start yet
    EXPECT_EQ(buffer[0], '#');

    state.Message = "Create GraphBuilder failed";
    EXPECT_EQ(DSGetError(&state, buffer, 0), 26);
    EXPECT_EQ(DSGetError(&state, nullptr, 16), 26);
    EXPECT_EQ(DSGetError(&state, buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 11), "Create Gra#"); // no terminator
    state.Message = "Success";
    EXPECT_EQ(DSGetError(&state, buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 11), std::string("Success\0\0\0#", 11)); // zero-filled
}

TEST(Starts, FailingStepsLeaveTheirTextAndAnEmptyRecord) {
    UseTestDevices(TwoCameras);
    char url[DSUrlSize] = "untouched";
    struct Case {
        const char *video, *audio;
        char *url;
        const char *message;
    } cases[] = {
        {"Test Camera", nullptr, nullptr, "Invalid parameters"},
        {nullptr, nullptr, url, "Get video capture device failed"},
        {"", nullptr, url, "Get video capture device failed"},
        {"No Such Camera", nullptr, url, "Add video capture filter failed"},
        {"Test Camera", "No Such Microphone", url, "Add audio capture filter failed"},
    };
    for (const Case &c : cases) {
        Record r;
        EXPECT_EQ(DSStartStream(&r.state, c.video, c.audio, 0, 1, 1, 0, c.url, 0, nullptr, nullptr,
                                nullptr, nullptr),
                  0);
        EXPECT_EQ(r.Message(), c.message);
        EXPECT_TRUE(r.Empty());
    }
    EXPECT_STREQ(url, "untouched");
}

TEST(Starts, AUrlWithoutAudioOrWindowRunsTheTeeAlone) {
    UseTestDevices(TwoCameras);
    char url[DSUrlSize] = "untouched";
    Record r;
    ASSERT_EQ(DSStartStream(&r.state, "Test Camera", nullptr, 0, 1, 1, 0, url, 0, nullptr, nullptr,
                            nullptr, nullptr),
              1)
        << r.Message();
    EXPECT_EQ(r.Message(), "Success");
    EXPECT_NE(r.state.SmartTee, nullptr);
    EXPECT_EQ(r.state.NetworkSink, nullptr);
    EXPECT_EQ(r.state.Reserved1, nullptr);
    EXPECT_EQ(r.state.Reserved2, nullptr);
    EXPECT_EQ(r.state.ServiceProvider, nullptr);
    EXPECT_STREQ(url, "untouched");
    // Nothing to show, grab or resize.
    int32_t size = 5;
    EXPECT_EQ(DSGetSnapshot(&r.state, &size, nullptr, nullptr), 1);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(DSResizeWindow(&r.state, 0, 0, 10, 10), 1);
    EXPECT_EQ(DSStopStream(&r.state), 0);
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(DSStopStream(&r.state), 0); // and again on the empty record
    EXPECT_EQ(r.Message(), "Success");
}

TEST(WindowSizing, PlacesAndWritesBackTheVideoSize) {
    struct Case {
        bool position, size;
        int32_t width, height, W, H;
        int32_t x, y, placedW, placedH;
    } cases[] = {
        {true, true, 320, 0, 640, 480, 5, 6, 320, 240},
        {true, true, 0, 240, 640, 480, 5, 6, 320, 240},
        {true, true, 0, 0, 640, 480, 5, 6, 640, 480},
        {true, true, 100, 50, 640, 480, 5, 6, 100, 50},
        {false, true, 321, 0, 640, 480, 0, 0, 321, 240}, // truncation
        {true, false, 0, 0, 640, 480, 5, 6, 640, 480},
    };
    for (const Case &c : cases) {
        int32_t left = 5, top = 6, width = c.width, height = c.height;
        auto p = PlaceVideoWindow(c.position ? &left : nullptr, c.position ? &top : nullptr,
                                  c.size ? &width : nullptr, c.size ? &height : nullptr, c.W, c.H);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->width, c.placedW) << c.width << "x" << c.height;
        EXPECT_EQ(p->height, c.placedH) << c.width << "x" << c.height;
        if (c.size) {
            EXPECT_EQ(width, c.W);
            EXPECT_EQ(height, c.H);
        }
    }
    int32_t width = 320, height = 0;
    EXPECT_FALSE(PlaceVideoWindow(nullptr, nullptr, &width, &height, 0, 480).has_value());
    width = 0, height = 240;
    EXPECT_FALSE(PlaceVideoWindow(nullptr, nullptr, &width, &height, 640, 0).has_value());
}

} // namespace
} // namespace tarvo::vidcap::test
