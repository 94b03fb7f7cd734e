#include "platform/joystick/joystick.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// A device folder whose jsN are FIFOs the test writes joystick events into. A FIFO answers no
// axis-map request, so its axes take the device's own order (0 X, 1 Y, 2 Z, 3 R, 4 U, 5 V).
class JoystickFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tarvo_js_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        for (int fd : writers_)
            if (fd >= 0)
                ::close(fd);
        fs::remove_all(folder_);
    }
    // Makes jsN and holds it open for writing; gives the writing end.
    int Plug(int id) {
        const std::string path = (folder_ / ("js" + std::to_string(id))).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        writers_.push_back(fd);
        return fd;
    }
    static void Send(int fd, uint8_t type, uint8_t number, int16_t value) {
        js_event e{};
        e.type = type;
        e.number = number;
        e.value = value;
        ASSERT_EQ(::write(fd, &e, sizeof e), static_cast<ssize_t>(sizeof e));
    }
    void Unplug(int fd) {
        for (int &w : writers_)
            if (w == fd) {
                ::close(w);
                w = -1;
            }
    }
    fs::path folder_;
    std::vector<int> writers_;
};

TEST_F(JoystickFolder, AxisEventsMoveTheirFieldsOntoZeroToMax) {
    int fd = Plug(0);
    DeviceJoysticks devices(folder_.string());
    JoystickPosition p;
    ASSERT_TRUE(devices.Read(0, p));
    EXPECT_EQ(p.X, kJoystickCentre); // nothing reported yet: centred

    struct Case {
        uint8_t axis;
        int16_t value;
        uint32_t JoystickPosition::*field;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, -32767, &JoystickPosition::X, 0},
        {1, 32767, &JoystickPosition::Y, kJoystickMax},
        {2, -32768, &JoystickPosition::Z, 0}, // the one value below the range is clamped
        {3, 100, &JoystickPosition::R, kJoystickCentre + 100},
        {4, -1, &JoystickPosition::U, kJoystickCentre - 1},
        {5, 0, &JoystickPosition::V, kJoystickCentre},
    };
    for (const Case &c : cases)
        Send(fd, JS_EVENT_AXIS | (c.axis == 0 ? JS_EVENT_INIT : 0), c.axis, c.value);
    Send(fd, JS_EVENT_AXIS, 9, 5000);  // an axis beyond V changes nothing
    Send(fd, JS_EVENT_BUTTON, 3, 1);
    ASSERT_TRUE(devices.Read(0, p));
    for (const Case &c : cases)
        EXPECT_EQ(p.*(c.field), c.expected) << "axis " << int(c.axis);
    EXPECT_EQ(p.Buttons, 1u << 3);

    Send(fd, JS_EVENT_BUTTON, 3, 0);
    ASSERT_TRUE(devices.Read(0, p));
    EXPECT_EQ(p.Buttons, 0u);
    EXPECT_EQ(p.X, 0u); // kept between reads
}

TEST_F(JoystickFolder, OnlyPresentIdsAnswerAndAnUnpluggedOneDropsOut) {
    int one = Plug(1);
    Plug(3);
    DeviceJoysticks devices(folder_.string());
    SetJoystickSource(&devices);
    EXPECT_EQ(JoysticksPresent(), (std::vector<int32_t>{1, 3}));

    JoystickPosition p;
    EXPECT_FALSE(devices.Read(-1, p));
    EXPECT_FALSE(devices.Read(kMaxJoysticks, p));

    Unplug(one); // its end reached: closed, and it no longer answers
    fs::remove(folder_ / "js1");
    EXPECT_EQ(JoysticksPresent(), (std::vector<int32_t>{3}));
    SetJoystickSource(nullptr);
}

TEST_F(JoystickFolder, AFloodIsTakenInPartsAndEndsAtTheLatestValue) {
    int fd = Plug(0);
    DeviceJoysticks devices(folder_.string());
    JoystickPosition p;
    ASSERT_TRUE(devices.Read(0, p));
    // More events than one read takes in: the rest waits, and the last one wins in the end.
    const int total = 1000;
    for (int i = 0; i < total; ++i)
        Send(fd, JS_EVENT_AXIS, 0, static_cast<int16_t>(i - total / 2));
    ASSERT_TRUE(devices.Read(0, p));
    EXPECT_NE(p.X, kJoystickCentre + total / 2 - 1);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(devices.Read(0, p));
    EXPECT_EQ(p.X, kJoystickCentre + total / 2 - 1);
}

TEST(FakeJoysticks, AnswersForThePluggedIdsOnly) {
    FakeJoysticks fake;
    JoystickPosition moved;
    moved.Y = 100;
    fake.Plug(0);
    fake.Plug(1, moved);
    SetJoystickSource(&fake);
    EXPECT_EQ(JoysticksPresent(), (std::vector<int32_t>{0, 1}));
    JoystickPosition p;
    ASSERT_TRUE(ReadJoystick(1, p));
    EXPECT_EQ(p.Y, 100u);
    fake.Unplug(0);
    EXPECT_EQ(JoysticksPresent(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(ReadJoystick(0, p));
    SetJoystickSource(nullptr);
}

} // namespace
} // namespace tarvo
