// The control link's step: reply decoding in its three forms, refusal of garbled, short and
// wrong-tag replies, the axis mapping, the time-grid check, and the exchange's failure paths.
#include "engine_test_support.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::EngineWorld;

template <class T> void Put(std::string &bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

std::string SingleReply(const char *tag, float time, float throttle, float r1, float r2, float r3) {
    std::string b(kSingleReplySize, '\0');
    std::memcpy(b.data(), tag, 4);
    Put(b, 4, time);
    b[8] = 3;
    b[9] = 4;
    Put(b, 12, throttle);
    Put(b, 16, r1);
    Put(b, 20, r2);
    Put(b, 24, r3);
    return b;
}

std::string DoubleReply(const char *tag, double time, double throttle, double r1, double r2,
                        double r3) {
    std::string b(kDoubleReplySize, '\0');
    std::memcpy(b.data(), tag, 4);
    Put(b, 4, time);
    b[12] = 3;
    b[13] = 4;
    Put(b, 16, throttle);
    Put(b, 24, r1);
    Put(b, 32, r2);
    Put(b, 40, r3);
    return b;
}

TEST(ControlLinkDecoding, TheThreeFormsGiveTheSameReply) {
    DecodedReply text, single, twice;
    ASSERT_TRUE(DecodeTextReply("CTRL,1.5,3,4,0.75,0.5,-1,2\r\n", text));
    ASSERT_TRUE(DecodeBinarySingle(SingleReply("CTRL", 1.5f, 0.75f, 0.5f, -1, 2), single));
    ASSERT_TRUE(DecodeBinaryDouble(DoubleReply("CTRL", 1.5, 0.75, 0.5, -1, 2), twice));
    for (const DecodedReply *r : {&text, &single, &twice}) {
        EXPECT_EQ(r->Tag, "CTRL");
        EXPECT_DOUBLE_EQ(r->Time, 1.5);
        EXPECT_EQ(r->Byte1, 3);
        EXPECT_EQ(r->Byte2, 4);
        EXPECT_DOUBLE_EQ(r->Throttle, 0.75);
        EXPECT_DOUBLE_EQ(r->R1, 0.5);
        EXPECT_DOUBLE_EQ(r->R2, -1);
        EXPECT_DOUBLE_EQ(r->R3, 2);
    }
    // ";" separates when there is no ","; a field that is no number reads 0, a number is the
    // field's longest leading one.
    ASSERT_TRUE(DecodeTextReply("CTRL;2.5s;1;1;x;1;2;3", text));
    EXPECT_DOUBLE_EQ(text.Time, 2.5);
    EXPECT_DOUBLE_EQ(text.Throttle, 0);
    EXPECT_DOUBLE_EQ(text.R3, 3);
}

// A short text reply after a longer one reads its missing fields as 0, never as the older
// reply's; only a byte outside 0..255 keeps what was there.
TEST(ControlLinkDecoding, ShortTextRepliesReadTheirMissingFieldsAsZero) {
    DecodedReply r;
    ASSERT_TRUE(DecodeTextReply("CTRL,1.5,3,4,0.75,0.5,-1,2;", r));
    ASSERT_TRUE(DecodeTextReply("CT,2,300,7;", r));
    EXPECT_EQ(r.Tag, "CT  ");
    EXPECT_EQ(r.Time, 2);
    EXPECT_EQ(r.Byte1, 3); // 300 is no byte
    EXPECT_EQ(r.Byte2, 7);
    EXPECT_EQ(r.Throttle, 0);
    EXPECT_EQ(r.R1, 0);
    EXPECT_EQ(r.R2, 0);
    EXPECT_EQ(r.R3, 0);
    ASSERT_TRUE(DecodeTextReply("CTRL,1e999,1,1,1,1,1,1;", r)); // beyond a double: 0
    EXPECT_EQ(r.Time, 0);
}

TEST(ControlLinkDecoding, ShortAndGarbledBinaryRepliesAreRefusedUntouched) {
    DecodedReply kept;
    kept.Tag = "KEEP";
    kept.Throttle = 0.25;
    const DecodedReply before = kept;
    std::string shortSingle = SingleReply("CTRL", 1, 1, 0, 0, 1);
    shortSingle.pop_back();
    std::string shortDouble = DoubleReply("CTRL", 1, 1, 0, 0, 1);
    shortDouble.resize(40);
    const std::string nanThrottle =
        DoubleReply("CTRL", 1, std::numeric_limits<double>::quiet_NaN(), 0, 0, 1);
    EXPECT_FALSE(DecodeBinarySingle(shortSingle, kept));
    EXPECT_FALSE(DecodeBinarySingle("", kept));
    EXPECT_FALSE(DecodeBinaryDouble(shortDouble, kept));
    EXPECT_FALSE(DecodeBinaryDouble(nanThrottle, kept));
    EXPECT_EQ(kept.Tag, before.Tag);
    EXPECT_EQ(kept.Throttle, before.Throttle);
}

TEST(ControlLinkDecoding, AxisMapping) {
    struct Case {
        int32_t mapX, mapY, mapZ;
        double x, y, z;
    };
    const Case cases[] = {
        {1, 2, 3, 1, 2, 3},   {-2, 2, 3, -2, 2, 3}, {7, 2, 3, 1, 2, 3},
        {3, 1, -1, 3, 1, -1}, {0, -3, 9, 1, -3, 3},
    };
    for (const Case &c : cases) {
        DecodedReply r;
        r.R1 = 1;
        r.R2 = 2;
        r.R3 = 3;
        r.Throttle = 1.5;
        MapInputAxes(r, c.mapX, c.mapY, c.mapZ, false);
        EXPECT_EQ(r.X, c.x);
        EXPECT_EQ(r.Y, c.y);
        EXPECT_EQ(r.Z, c.z);
        EXPECT_EQ(r.Throttle, 1.5); // not clamped without normalising
    }
    DecodedReply r;
    r.R1 = 3;
    r.R2 = 0;
    r.R3 = 4;
    r.Throttle = -2;
    MapInputAxes(r, 1, 2, 3, true);
    EXPECT_DOUBLE_EQ(r.X, 0.6);
    EXPECT_DOUBLE_EQ(r.Z, 0.8);
    EXPECT_EQ(r.Throttle, 0);
    DecodedReply zero;
    zero.R1 = zero.R2 = zero.R3 = 0;
    MapInputAxes(zero, 1, 2, 3, true);
    EXPECT_EQ(zero.Z, 1);
}

TEST(ControlLinkDecoding, TimeGridRoundsHalvesUp) {
    // Half a step before a grid time rounds onto it, half a step after onto the next.
    EXPECT_EQ(SnapToStepGrid(0.75, 0.5), 1.0);
    EXPECT_EQ(SnapToStepGrid(1.2499, 0.5), 1.0);
    EXPECT_EQ(SnapToStepGrid(1.25, 0.5), 1.5);
    EXPECT_EQ(SnapToStepGrid(-0.25, 0.5), 0.0);
}

// ---- The exchange with a fake transport.

class ControlLinkExchangeTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        EngineFrontend.LinkLog = nullptr;
        EndControlLinkFailures(); // no stretch carried over from another test
        LinkConfig = ControlLinkConfig();
        LinkConfig.LinkMode = 3;
        LinkConfig.TextMode = true;
        LinkReplyAccepted = false;
        TimeStep = 0.5;
        auto &f = EngineFrontend;
        f.UdpOpen = [this] { return udpOpen; };
        f.ComPortOpen = [] { return false; };
        f.OpenControlLink = [this] {
            udpOpen = opens;
            return opens;
        };
        f.BuildInitMessage = [this] { sent.push_back("INIT"); };
        f.BuildDataMessage = [this](const BodyRecord &) { sent.push_back("DATA"); };
        f.UdpSendInit = [] { return false; };
        f.UdpSendData = [] { return false; };
        f.UdpReadReply = [this] { return readError; };
        f.ReceivedReply = [this] { return std::string_view(reply); };
        f.LinkLog = [this](const std::string &text) { linkLog.push_back(text); };
    }
    bool udpOpen = false, opens = true, readError = false;
    std::string reply;
    std::vector<std::string> sent, linkLog;
};

TEST_F(ControlLinkExchangeTest, AnAcceptedReplyFliesAndTheInitGoesFirst) {
    SimTime = 0;
    reply = "CTRL,0,1,1,0.5,0,0,1";
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(sent, (std::vector<std::string>{"INIT", "DATA"}));
    EXPECT_TRUE(LinkReplyAccepted);
    EXPECT_DOUBLE_EQ(AcceptedReply.Throttle, 0.5);
    EXPECT_TRUE(linkLog.empty());
    // Later steps send DATA only; a time half a step early rounds onto SimTime.
    sent.clear();
    SimTime = 1;
    reply = "CTRL,0.75,1,1,0.25,0,0,1";
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(sent, (std::vector<std::string>{"DATA"}));
    EXPECT_DOUBLE_EQ(AcceptedReply.Throttle, 0.25);
    EXPECT_TRUE(LinkFlies(true));
    EXPECT_FALSE(LinkFlies(false));
}

TEST_F(ControlLinkExchangeTest, RefusedRepliesLeaveTheAcceptedOneAndRaiseOneLinkError) {
    udpOpen = true;
    SimTime = 1;
    reply = "CTRL,1,1,1,0.5,0,0,1";
    ASSERT_TRUE(ControlLinkExchange());
    struct Case {
        std::string reply;
        const char *message;
    };
    const Case cases[] = {
        // No two alike in a row: a repeated failure is logged once a stretch.
        {"STOP,1,1,1,0.9,0,0,1", "Unknown command"},
        {"CTRL,1.25,1,1,0.9,0,0,1", "Incorrect time"},
        {"", "Unknown command"},
        {"CTRL,1.5", "Incorrect time"},
    };
    for (const Case &c : cases) {
        reply = c.reply;
        linkLog.clear();
        EXPECT_TRUE(ControlLinkExchange()); // goes on without new input
        ASSERT_EQ(linkLog.size(), 1u);
        EXPECT_EQ(linkLog[0], c.message);
        EXPECT_DOUBLE_EQ(AcceptedReply.Throttle, 0.5);
    }
    // One "Link error" event per reset.
    size_t errors = 0, at = 0;
    while ((at = log_.find("Link error", at)) != std::string::npos) {
        ++errors;
        ++at;
    }
    EXPECT_EQ(errors, 1u);
    // The test mode skips the tag and time checks.
    LinkConfig.TestMode = true;
    reply = "STOP,7,1,1,0.9,0,0,1";
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_DOUBLE_EQ(AcceptedReply.Throttle, 0.9);
}

TEST_F(ControlLinkExchangeTest, FailuresStopTheRunWithWaitDevice) {
    udpOpen = true;
    SimTime = 1;
    readError = true;
    RunState = -1;
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(linkLog.back(), "UDP read error");
    EXPECT_EQ(RunState, -1);
    LinkConfig.WaitDevice = true;
    EXPECT_FALSE(ControlLinkExchange());
    EXPECT_EQ(RunState, 0);
    // No transport configured: nothing to exchange, no failure.
    udpOpen = false;
    opens = true;
    EngineFrontend.OpenControlLink = [] { return true; };
    linkLog.clear();
    RunState = -1;
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_TRUE(linkLog.empty());
    // A transport that cannot be opened is a failure.
    EngineFrontend.OpenControlLink = [] { return false; };
    EXPECT_FALSE(ControlLinkExchange());
}

TEST_F(ControlLinkExchangeTest, ComWriteErrorIsLoggedThenClosesThePortUnlessWaiting) {
    auto &f = EngineFrontend;
    f.UdpOpen = [] { return false; };
    f.ComPortOpen = [] { return true; };
    // One record of both, so that the order shows: the close ends the log file's stretch.
    std::vector<std::string> order;
    f.LinkLog = [&](const std::string &text) { order.push_back(text); };
    f.CloseComPort = [&](bool keepOpen) { order.push_back(keepOpen ? "keep" : "close"); };
    struct Case {
        bool init, waitDevice;
        const char *close;
    };
    for (const Case c :
         {Case{true, false, "close"}, Case{false, false, "close"}, Case{false, true, "keep"}}) {
        SCOPED_TRACE(std::string(c.init ? "INIT" : "DATA") + (c.waitDevice ? " waiting" : ""));
        EndControlLinkFailures();
        order.clear();
        LinkConfig.WaitDevice = c.waitDevice;
        RunState = -1;
        SimTime = c.init ? 0 : 1;
        f.ComSendInit = [] { return true; };
        f.ComSendData = [] { return true; };
        EXPECT_EQ(ControlLinkExchange(), !c.waitDevice);
        EXPECT_EQ(order, (std::vector<std::string>{"COM write error", c.close}));
        EXPECT_EQ(RunState, c.waitDevice ? 0 : -1);
    }
    LinkConfig.WaitDevice = false;
    f.ComSendData = [] { return false; };
    f.ComReadReply = [] { return 0; };
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(order.back(), "COM connection timeout");
    f.ComReadReply = [] { return -1; };
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(order.back(), "COM read error");
}

TEST_F(ControlLinkExchangeTest, ARepeatedFailureIsLoggedOnceAStretchWithItsCount) {
    udpOpen = true;
    SimTime = 1;
    readError = true;
    for (int step = 0; step < 50; ++step)
        EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(linkLog, (std::vector<std::string>{"UDP read error"}));
    // A different failure ends the stretch; so does a reply taken.
    readError = false;
    reply = "STOP,1,1,1,0.5,0,0,1";
    ControlLinkExchange();
    ControlLinkExchange();
    reply = "CTRL,1,1,1,0.5,0,0,1";
    EXPECT_TRUE(ControlLinkExchange());
    EXPECT_EQ(linkLog, (std::vector<std::string>{"UDP read error", "UDP read error (50 times)",
                                                 "Unknown command", "Unknown command (2 times)"}));
    // A stretch of one is not counted again; the link's stop ends a running stretch.
    linkLog.clear();
    readError = true;
    ControlLinkExchange();
    EndControlLinkFailures();
    ControlLinkExchange();
    ControlLinkExchange();
    EndControlLinkFailures();
    EXPECT_EQ(linkLog, (std::vector<std::string>{"UDP read error", "UDP read error",
                                                 "UDP read error (2 times)"}));
}

} // namespace
} // namespace tarvo
