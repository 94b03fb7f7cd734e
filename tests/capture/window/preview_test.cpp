// Previews of the capture library in an X11 window of the test's own: placement, moves, clicks
// through the picture and snapshots of the newest frame.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <memory>
#include <thread>
#include <vector>

#include "../capture_support.h"
#include "capture/snapshot.h"
#include "capture/video_window.h"
#include "tests/common/wait.h"

namespace tarvo::vidcap::test {
namespace {

constexpr const char *Devices = "video,640,480,#20A040,Test Camera;video,322,200,#FF0000,Odd Camera;"
                                "video,640,480,smpte,Bars Camera;audio,0,0,sine,Test Microphone";

// Colours within a few steps on each channel (the pictures pass through YUV).
bool Near(uint32_t colour, uint32_t expected) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

// A plain top-level window that wants button and key presses, as the program's video owner does.
class Owner {
public:
    Owner() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        id_ = xcb_generate_id(c_);
        uint32_t values[] = {screen->white_pixel,
                             XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, screen->root, 0, 0, 800, 600, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, id_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~Owner() { xcb_disconnect(c_); }
    bool Ok() const { return id_ != 0; }
    uintptr_t Id() const { return id_; }

    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A window's place in its parent.
    Box Geometry(uint32_t window) const {
        Box box;
        if (auto *g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr)) {
            box = {g->x, g->y, g->width, g->height};
            std::free(g);
        }
        return box;
    }
    // A point of the window on the screen.
    std::pair<int, int> OnScreen(int x, int y) const {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        auto *t = xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, id_, screen->root, int16_t(x), int16_t(y)), nullptr);
        std::pair<int, int> p{t ? t->dst_x : x, t ? t->dst_y : y};
        std::free(t);
        return p;
    }
    // A pixel of a window as 0xRRGGBB, or nothing when it cannot be read.
    std::optional<uint32_t> Pixel(uint32_t window, int x, int y) const {
        auto *image = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), 1, 1,
                              ~0u),
            nullptr);
        std::optional<uint32_t> pixel;
        if (image && xcb_get_image_data_length(image) >= 4) {
            uint32_t v;
            std::memcpy(&v, xcb_get_image_data(image), 4);
            pixel = v & 0xFFFFFF;
        }
        std::free(image);
        return pixel;
    }
    void Focus() {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, id_, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    // Whether an event of the type (a button or key press) reaches the owner.
    bool PressArrives(uint8_t type = XCB_BUTTON_PRESS) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(c_)) {
                bool press = (e->response_type & 0x7f) == type;
                std::free(e);
                if (press)
                    return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 ||
                !tarvo::test::WaitFd(xcb_get_file_descriptor(c_), POLLIN, int(left.count())))
                return false;
        }
    }

private:
    xcb_connection_t *c_;
    uint32_t id_ = 0;
};

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestDevices(Devices);
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(owner_.Ok());
    }
    int32_t Start(Record &r, const char *camera, const char *audio, int32_t left, int32_t top,
                  int32_t &width, int32_t &height) {
        return DSStartStream(&r.state, camera, audio, 0, 1, 1, 0, nullptr, owner_.Id(), &left,
                             &top, &width, &height);
    }
    Owner::Box Picture(const Record &r) const {
        return owner_.Geometry(SlotAs<VideoWindow>(r.state.VideoWindow)->Id());
    }
    // The snapshot's header and pixels, waiting for the first frame.
    bool Snapshot(Record &r, BitmapInfoHeader &header, std::vector<uint8_t> &pixels) {
        return tarvo::test::PollUntil([&] {
            int32_t size = 0;
            if (DSGetSnapshot(&r.state, &size, nullptr, &header) != 1 || size <= 0)
                return false;
            pixels.assign(size_t(size), 0);
            if (DSGetSnapshot(&r.state, &size, pixels.data(), nullptr) != 1)
                return false;
            pixels.resize(size_t(size));
            return true;
        });
    }

    Owner owner_;
};

TEST_F(Preview, PlacesTheWindowByOneSideAndReturnsTheVideoSize) {
    Record r;
    int32_t width = 320, height = 0;
    ASSERT_EQ(Start(r, "Test Camera", nullptr, 10, 20, width, height), 1) << r.Message();
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    Owner::Box box = Picture(r);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 320);
    EXPECT_EQ(box.height, 240);

    EXPECT_EQ(DSResizeWindow(&r.state, 100, 50, 200, 150), 1);
    box = Picture(r);
    EXPECT_EQ(box.x, 100);
    EXPECT_EQ(box.y, 50);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 150);
    // The picture fills the window at each of its sizes, to its far corner.
    const uint32_t picture = SlotAs<VideoWindow>(r.state.VideoWindow)->Id();
    auto shows = [&](int x, int y) {
        return tarvo::test::PollUntil([&] {
            std::optional<uint32_t> p = owner_.Pixel(picture, x, y);
            return p && Near(*p, 0x20A040);
        });
    };
    EXPECT_TRUE(shows(100, 75));
    EXPECT_TRUE(shows(195, 145));

    // A click on the picture reaches the owner.
    auto [x, y] = owner_.OnScreen(150, 100);
    ASSERT_EQ(RunCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                  " click 1").status,
              0);
    EXPECT_TRUE(owner_.PressArrives());
    // So does a key typed while the pointer rests on it.
    owner_.Focus();
    ASSERT_EQ(RunCommand("xdotool key 2").status, 0);
    EXPECT_TRUE(owner_.PressArrives(XCB_KEY_PRESS));

    uint32_t window = SlotAs<VideoWindow>(r.state.VideoWindow)->Id();
    EXPECT_EQ(DSStopStream(&r.state), 0);
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(owner_.Geometry(window).width, 0); // destroyed
}

TEST_F(Preview, BothSidesZeroGiveTheVideosOwnSize) {
    Record r;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Start(r, "Test Camera", nullptr, 0, 0, width, height), 1) << r.Message();
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(Picture(r).width, 640);
    EXPECT_EQ(Picture(r).height, 480);
}

TEST_F(Preview, AHandleThatIsNoWindowFailsAtTheOwnerStep) {
    Record r;
    int32_t width = 0, height = 0, left = 0, top = 0;
    EXPECT_EQ(DSStartStream(&r.state, "Test Camera", nullptr, 0, 1, 1, 0, nullptr, 0x7ffffff0,
                            &left, &top, &width, &height),
              0);
    EXPECT_EQ(r.Message(), "Set Video window owner failed");
    EXPECT_TRUE(r.Empty());
}

TEST_F(Preview, SnapshotIsTheTestColourInBottomUpBgr) {
    Record r;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Start(r, "Test Camera", nullptr, 0, 0, width, height), 1) << r.Message();
    BitmapInfoHeader header{};
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(Snapshot(r, header, pixels));
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 480);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.bitCount, 24);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_EQ(header.sizeImage, 921600u);
    EXPECT_EQ(header.xPelsPerMeter, 0);
    ASSERT_EQ(pixels.size(), 921600u);
    // #20A040 as blue, green, red, give or take the colour conversion.
    for (size_t at : {size_t(0), pixels.size() / 2 / 3 * 3, pixels.size() - 3}) {
        EXPECT_NEAR(pixels[at], 0x40, 6) << at;
        EXPECT_NEAR(pixels[at + 1], 0xA0, 6) << at;
        EXPECT_NEAR(pixels[at + 2], 0x20, 6) << at;
    }
    // A small buffer takes only what it holds.
    std::vector<uint8_t> part(100, 0xEE);
    int32_t size = 90;
    EXPECT_EQ(DSGetSnapshot(&r.state, &size, part.data(), nullptr), 1);
    EXPECT_EQ(size, 90);
    EXPECT_EQ(part[90], 0xEE);
}

TEST_F(Preview, SnapshotRowsRunBottomUp) {
    Record r;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Start(r, "Bars Camera", nullptr, 0, 0, width, height), 1) << r.Message();
    BitmapInfoHeader header{};
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(Snapshot(r, header, pixels));
    // The bars' top left is a light grey; the bottom left a dark blue.
    const uint8_t *bottom = pixels.data(), *top = pixels.data() + 479 * 1920;
    EXPECT_GT(bottom[0], bottom[2] + 20);
    EXPECT_GT(top[0], 150);
    EXPECT_NEAR(top[0], top[2], 10);
}

TEST_F(Preview, AnOddWidthPadsItsRowsToFourBytes) {
    Record r;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Start(r, "Odd Camera", nullptr, 0, 0, width, height), 1) << r.Message();
    BitmapInfoHeader header{};
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(Snapshot(r, header, pixels));
    EXPECT_EQ(header.width, 322);
    EXPECT_EQ(pixels.size(), 968u * 200u);
    EXPECT_EQ(header.sizeImage, 968u * 200u);
    EXPECT_EQ(pixels[966], 0); // padding
    EXPECT_NEAR(pixels[968 + 2], 0xFF, 6);
}

TEST_F(Preview, WithAudioThereIsNoGrabber) {
    Record r;
    int32_t width = 0, height = 0;
    ASSERT_EQ(Start(r, "Test Camera", "Test Microphone", 0, 0, width, height), 1) << r.Message();
    EXPECT_EQ(r.state.GrabberFilter, nullptr);
    int32_t size = 1234;
    EXPECT_EQ(DSGetSnapshot(&r.state, &size, nullptr, nullptr), 1);
    EXPECT_EQ(size, 1234);
}

TEST_F(Preview, ANetworkStreamWithAWindowShowsAndStreams) {
    Record r;
    int32_t left = 0, top = 0, width = 160, height = 0;
    std::array<char, DSUrlSize> url{};
    int port = FreePort();
    ASSERT_EQ(DSStartStream(&r.state, "Test Camera", "Test Microphone", port, 1, 1, 3, url.data(),
                            owner_.Id(), &left, &top, &width, &height),
              1)
        << r.Message();
    EXPECT_EQ(Picture(r).height, 120);
    EXPECT_EQ(std::string(url.data()), "rtsp://127.0.0.1:" + std::to_string(port) + "/stream");
    EXPECT_NE(ProbeStream(url.data()).text.find("h264,video,640,480"), std::string::npos);
}

} // namespace
} // namespace tarvo::vidcap::test
