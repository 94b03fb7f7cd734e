// The control link's messages and wires against a controller written from the protocol alone
// (control_peer.py: Python's struct and socket, pyserial on a socat pair), and the NMEA
// sentences against gpsd's decoder and pynmea2.
#include "common/calendar.h"
#include "engine/control_link.h"
#include "engine/events.h"
#include "engine/stages.h"
#include "links/control_messages.h"
#include "links/control_wire.h"
#include "links/nmea.h"
#include "links/str_number.h"
#include "link_fixture.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "tests/platform/serial/pty_pair.h"
#include "track_files_support.h"
#include "world/bodies.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <clocale>
#include <cmath>
#include <netinet/in.h>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo {
namespace {

using testing::LinkTest;

// Checks the control link's messages and the NMEA sentences, first as built text and bytes, then
// over live UDP, socat and pseudo-terminal links. SetMission and SetVehicle fill the program's
// global state, from which the message builders take their values, and the fixtures reset the
// options around each test because those globals outlive it. The exchange tests run whole steps
// that refresh the configuration, exchange and then advance SimTime, while a Python peer or the
// test itself plays the controller. Tests that need an outside program skip when it is absent.
constexpr double kDeg = 0.0174532925199433;

// Keeps empty pieces, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty part. The blank that stands in the sign's place of a number stays in its
// part, which is why the tests expect " 28.5" but "-80.625".
std::vector<std::string> Split(const std::string &text, char by) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(by, at)) != std::string::npos; at = next + 1)
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// A vehicle of payload, hover stage and `rockets` rocket stages; masses cumulative from the top.
void SetVehicle(int rockets) {
    // Replaces every record, so nothing of an earlier, longer vehicle remains. Index 0 is the
    // payload, 1 the hover stage, and rocket stages start at 2.
    StageData.assign(size_t(2 + rockets), StageRecord{});
    double full = 0;
    for (size_t i = 0; i < StageData.size(); ++i) {
        StageRecord &s = StageData[i];
        const double own = i == 0 ? 250 : i == 1 ? 0 : 1000.0 * double(i);
        // Must come before full grows: a stage's empty mass is everything above it fully loaded
        // plus a tenth of its own mass. With three rocket stages the full masses run 250, 250,
        // 2250, 5250, 9250, and stage 4 is 5250 + 400 = 5650 when empty.
        s.EmptyMass = full + own * 0.1;
        full += own;
        s.FullMass = full;
        s.ThrustVacuum = i >= 2 ? 20000.0 * double(i) : 0;
        s.StartDelay = i >= 2 ? 0.5 * double(i) : 0;
    }
    CurrentStage = int32_t(StageData.size()) - 1;
    StageFullMass = StageData.back().FullMass;
    StageEmptyMass = StageData.back().EmptyMass;
}

// Fixes the values that the expected texts and numbers in the tests are written against. Changing
// one here means changing the literals there, for example 28.5 degrees or the stage count of 3.
void SetMission() {
    TimeStep = 0.5;
    // 768009600 / 86400 is exactly 8889 days, counted from noon on 1 January 2000, so the time of
    // day comes out as 12:00:00 and not midnight.
    LaunchTime = 768009600; // 2024-05-03 12:00:00 UTC
    LaunchLatitude = 28.5 * kDeg;
    LaunchLongitude = -80.625 * kDeg;
    LaunchAltitude = 3;
    LaunchSpeed = 0;
    LaunchAzimuth = 90 * kDeg;
    // Both curve angles are held as 90 degrees minus the entered angle, in radians. The text INIT
    // sends this tilt, 5 and 80, while the binary one sends the entered 85 and 10.
    CurveStartAngle = 5 * kDeg; // entered as 85
    CurveEndAngle = 80 * kDeg;  // entered as 10
    CurveStartAltitude = 1000;
    CurveEndAltitude = 60000;
    AbortStageNumber = 4;
    SimTime = 0;
    Mass = 6250;
    // Has eight significant digits, so that single and double output differ: 123456.8 against
    // 123456.75.
    Thrust = 123456.75;
    StageMassFlow = 40.25;
    HeightAboveGround = 3;
    ReferenceBody = CodeEarth;
    Earth = BodyRecord{};
    BodyData shape = *BuiltInBody("Earth");
    LoadBody("Earth", Earth, CodeEarth, KindRockyPlanet, 149597870700.0, shape);
    // Set after LoadBody, so that these fixed values stand whatever it put into the same fields.
    Earth.TiltSin = 0;
    Earth.TiltCos = 1;
    Earth.RotationAngle = 0;
    Earth.X = Earth.Y = 0;
    Earth.Gravity = 9.81;
    Earth.Distance = 6378140;
    Earth.Z = -6378140;
    Earth.Altitude = 3;
    Earth.RelSpeed = 408;
    Earth.RelVX = 408;
    Earth.SurfSpeed = 1.5;
    Earth.SurfVY = -1.5;
    SetVehicle(3);
}

// Starts each test in text form with single precision, no test mode and no NMEA output, but with
// both log directions on. A test that changes an option needs no clean-up of its own, since
// TearDown puts the options back and empties StageData before the base class finishes.
class ControlMessagesTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        TextMode = true;
        DoublePrecision = false;
        TestMode = false;
        NMEAOutput = 0;
        LogOutput = LogInput = true;
        FullDataLog = false;
        SetMission();
    }
    void TearDown() override {
        TextMode = true;
        DoublePrecision = TestMode = FullDataLog = false;
        NMEAOutput = 0;
        StageData.clear();
        LinkTest::TearDown();
    }
};

// A number that is not negative gets a blank in the sign's place, and negative zero counts as
// such. Double keeps up to 15 significant digits and single 7, without trailing zeros.
// 999999999999999 still fits in 15 digits and is written out, while 1e15 needs 16 and switches to
// an exponent of at least two digits.
TEST(StrNumber, TheFormOfTheTextMessages) {
    struct Case {
        double value;
        bool single;
        const char *text;
    };
    const Case cases[] = {
        {0, false, " 0"},          {-0.0, false, " 0"},
        {1, false, " 1"},          {-2.5, false, "-2.5"},
        {0.1, false, " 0.1"},      {0.1, true, " 0.1"},
        {1.0 / 3, false, " 0.333333333333333"},
        {1.0 / 3, true, " 0.3333333"},
        {51200, true, " 51200"},   {123456789.123, true, " 123456800"},
        {123456789.123, false, " 123456789.123"},
        {999999999999999, false, " 999999999999999"},
        {1e15, false, " 1E+15"},   {-1e16, false, "-1E+16"},
        {1e-7, true, " 1E-07"},    {1.5e-5, false, " 1.5E-05"},
        {0.0001, false, " 0.0001"}, {-0.00012345, true, "-0.00012345"},
    };
    // The German locale has a decimal comma, which must not get into the messages, where the comma
    // separates fields. A locale that is not installed makes setlocale return null and is passed
    // over.
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const Case &c : cases)
            EXPECT_EQ(StrNumber(c.value, c.single), c.text) << c.value << " in " << locale;
    }
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(ControlMessagesTest, TextInitAndDataCarryTheirFieldsInOrder) {
    TestMode = true;
    TimeStep = 1;
    EXPECT_EQ(BuildInitText(TestMode), "INIT, 1;");
    TimeStep = 0.5;
    TestMode = false;

    // Three rocket stages: groups from the current stage down to stage 2.
    std::vector<std::string> f = Split(BuildInitText(false), ',');
    // The tag, 15 mission fields, four fields for each of the three rocket stages and the payload:
    // 29 parts. The last mission field is the number of stage groups that follow.
    ASSERT_EQ(f.size(), 1 + 15 + 3 * 4 + 1u);
    EXPECT_EQ(f[0], "INIT");
    EXPECT_EQ(f[1], " 0.5");
    EXPECT_EQ(f[2], "2024-05-03");
    EXPECT_EQ(f[3], "12:00:00");
    EXPECT_EQ(f[4], " 28.5");
    EXPECT_EQ(f[5], "-80.625");
    EXPECT_EQ(f[9], " 5");  // tilt of a start angle entered as 85
    EXPECT_EQ(f[10], " 80"); // of an end angle entered as 10
    // 250 + 0 + 2000 + 3000 + 4000 = 9250, taken from the stage records and not from Mass, which
    // is 6250.
    EXPECT_EQ(f[13], " 4");
    EXPECT_EQ(f[14], " 9250"); // the current stage's cumulative mass
    EXPECT_EQ(f[15], " 3");
    // Stage 4 (the top index): own 4000 kg, own dry 400, thrust 80000, delay 2.
    EXPECT_EQ(std::vector<std::string>(f.begin() + 16, f.begin() + 20),
              (std::vector<std::string>{" 4000", " 400", " 80000", " 2"}));
    // Groups take four parts each from index 16: stage 4 at 16, stage 3 at 20, stage 2 at 24, and
    // then the payload at 28.
    EXPECT_EQ(std::vector<std::string>(f.begin() + 24, f.begin() + 28),
              (std::vector<std::string>{" 2000", " 200", " 40000", " 1"}));
    // The closing semicolon stays with the last field because Split cuts at commas only.
    EXPECT_EQ(f.back(), " 250;");

    SetVehicle(1);
    f = Split(BuildInitText(false), ',');
    EXPECT_EQ(f[15], " 1");
    EXPECT_EQ(f.size(), 1 + 15 + 4 + 1u);
    SetVehicle(0); // payload and hover stage only
    // With no rocket stage there are no groups, so the payload comes straight after the count of
    // 0.
    f = Split(BuildInitText(false), ',');
    EXPECT_EQ(f[15], " 0");
    EXPECT_EQ(f[16], " 250;");

    SimTime = 12.5;
    EXPECT_EQ(BuildDataText(Earth, true), "DATA, 12.5;");
    f = Split(BuildDataText(Earth, false), ',');
    // The tag and 21 values, so index 21 is the last and carries the semicolon.
    ASSERT_EQ(f.size(), 22u);
    EXPECT_EQ(f[5], " 123456.8"); // a single's seven digits
    EXPECT_EQ(f[11], "-6378140");
    EXPECT_EQ(f[21], " 0;");
    DoublePrecision = true;
    EXPECT_EQ(Split(BuildDataText(Earth, false), ',')[5], " 123456.75");
}

// Four messages are built but three logged, since the last one is made with LogOutput off. Replies
// follow the same rule: whole with FullDataLog, only tag and time without it, and nothing once
// LogInput is off.
TEST_F(ControlMessagesTest, MessagesAreLoggedAsTheirHeadUnlessFullDataLog) {
    BuildInitMessage();
    SimTime = 1;
    BuildDataMessage(Earth);
    FullDataLog = true;
    BuildDataMessage(Earth);
    LogOutput = false;
    BuildDataMessage(Earth);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "INIT, 0.5;");
    EXPECT_EQ(log[1], "DATA, 1;");
    EXPECT_EQ(log[2], OutText);

    DecodedReply r;
    r.Tag = "CTRL";
    r.Time = 1;
    r.Throttle = 0.25;
    r.X = -0.6401844;
    r.Y = 0.426;
    r.Z = 0.64;
    log.clear();
    LogControlReply(r);
    FullDataLog = false;
    LogControlReply(r);
    LogInput = false;
    LogControlReply(r);
    EXPECT_EQ(log, (std::vector<std::string>{"CTRL, 1, 1, 1, 0.25,-0.6401844, 0.426, 0.64;",
                                             "CTRL, 1;"}));
    // LogControlReply also stores the reply in LinkReply, besides writing the log.
    EXPECT_EQ(LinkReply.Throttle, 0.25);
    EXPECT_EQ(LinkReply.X, r.X);
}

// The binary records, unpacked by Python at the protocol's offsets.
TEST_F(ControlMessagesTest, BinaryRecordsUnpackAtTheirOffsets) {
    if (!test::HaveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "no python3";
    // The process id keeps test runs that overlap from sharing a directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tarvo_control_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    TextMode = false;
    for (bool precise : {true, false}) {
        SCOPED_TRACE(precise ? "double" : "single");
        DoublePrecision = precise;
        SetVehicle(7); // more stages than the record holds
        BuildInitMessage();
        SetVehicle(2); // stages the next vehicle lacks must not keep these values
        BuildInitMessage();
        test::WriteBytes(dir / "init", OutRecord);
        SimTime = 12.5;
        BuildDataMessage(Earth);
        test::WriteBytes(dir / "data", OutRecord);
        // In test mode a record is only its head, 12 bytes in double precision and 8 in single:
        // four fixed bytes and one number.
        TestMode = true;
        BuildInitMessage();
        test::WriteBytes(dir / "init_head", OutRecord);
        BuildDataMessage(Earth);
        test::WriteBytes(dir / "data_head", OutRecord);
        TestMode = false;
        const std::string real = precise ? "d" : "f";
        const test::Output out = test::RunCommand(
            "cd " + std::string(TARVO_SOURCE_DIR) + "/tests/links && /usr/bin/python3 -c '"
            "import control_peer as p, json\n"
            "r = lambda n: open(\"" + dir.string() + "/\" + n, \"rb\").read()\n"
            "print(json.dumps([p.unpack_init(r(\"init\"), \"" + real + "\"),"
            " p.unpack_data(r(\"data\"), \"" + real + "\"),"
            " p.unpack_init(r(\"init_head\"), \"" + real + "\"),"
            " p.unpack_data(r(\"data_head\"), \"" + real + "\")]))'");
        ASSERT_EQ(out.status, 0) << out.text;
        // Reads the number after the which-th occurrence of a key in the peer's JSON; the 4 skips
        // two quotes, a colon and a blank. INIT is printed first, so a key that occurs in several
        // records gives the value of the full INIT. The conversion stops at the comma or bracket
        // after the number.
        auto number = [&](const std::string &key, int which = 0) {
            size_t at = 0;
            for (int i = 0; i <= which; ++i)
                at = out.text.find("\"" + key + "\": ", at) + key.size() + 4;
            return std::stod(out.text.substr(at));
        };
        const double tolerance = precise ? 1e-12 : 1e-5;
        EXPECT_NE(out.text.find("\"length\": " + std::to_string(precise ? 280 : 152)),
                  std::string::npos);
        // A DATA record is 4 bytes and 21 numbers: 4 + 21 * 8 = 172 in double and 4 + 21 * 4 = 88
        // in single.
        EXPECT_NE(out.text.find("\"length\": " + std::to_string(precise ? 172 : 88)),
                  std::string::npos);
        EXPECT_NE(out.text.find("\"length\": " + std::to_string(precise ? 12 : 8)),
                  std::string::npos);
        EXPECT_NE(out.text.find("\"date\": \"2024-05-03\", \"time\": \"12:00:00\", "
                                "\"time_pad\": [0, 0]"),
                  std::string::npos);
        EXPECT_NEAR(number("time_step"), 0.5, tolerance);
        EXPECT_NEAR(number("latitude"), 28.5, tolerance);
        // Neighbouring singles near 80 lie about 8e-6 apart, so 1e-5 would leave room for hardly
        // more than one rounding step.
        EXPECT_NEAR(number("longitude"), -80.625, 1e-4);
        EXPECT_NEAR(number("start"), 85, 1e-4); // as entered, unlike the text's tilt
        EXPECT_NEAR(number("end"), 10, 1e-4);
        EXPECT_NEAR(number("payload"), 250, tolerance);
        EXPECT_EQ(number("abort"), 4);
        // Stage 3 then 2, then zeros where the seven-stage vehicle had put its values.
        const std::regex stages(R"("stages": \[\[3000\.0, 300\.0, 60000\.0, 1\.5\], )"
                                R"(\[2000\.0, 200\.0, 40000\.0, 1\.0\], \[0\.0, 0\.0, 0\.0, 0\.0\], )"
                                R"(\[0\.0, 0\.0, 0\.0, 0\.0\], \[0\.0, 0\.0, 0\.0, 0\.0\]\])");
        EXPECT_TRUE(std::regex_search(out.text, stages)) << out.text;
        // DATA: the text form's values, to the type's precision.
        const std::string values = out.text.substr(out.text.find("\"values\": [") + 11);
        const std::vector<std::string> text = Split(BuildDataText(Earth, false), ',');
        const std::vector<std::string> binary = Split(values.substr(0, values.find(']')), ',');
        ASSERT_EQ(binary.size(), 21u);
        // The text's part 0 is the tag, so binary value i belongs to text part i + 1. The
        // tolerance grows with the value, and the added 1e-9 covers values of zero.
        for (size_t i = 0; i < 21; ++i)
            EXPECT_NEAR(std::stod(binary[i]), std::stod(text[i + 1]),
                        std::fabs(std::stod(text[i + 1])) * tolerance + 1e-9)
                << "value " << i + 1;
    }
    // More than five stages: the top five, in order.
    DoublePrecision = true;
    SetVehicle(7);
    BuildInitMessage();
    double own = 0;
    // 124 + 4 * 32 = 252 is not a multiple of 8, so the bytes are copied out and not read through
    // a double pointer.
    std::memcpy(&own, OutRecord.data() + 124 + 4 * 32, 8);
    EXPECT_EQ(own, 4000); // the fifth entry is stage 4 of stages 8 … 2
    std::filesystem::remove_all(dir);
}

// ---- The exchange over real wires.

uint16_t FreeUdpPort(const char *host) {
    // The zeroed address asks for port 0, which makes the system choose a free one, and
    // getsockname then tells which. Closing the socket releases the port for the peer to bind.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, host, &a.sin_addr);
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// The peer started in the background; its lines are read when it has ended.
class Peer {
public:
    // Starts the script through the shell, with its error output merged into the same pipe, and
    // blocks until the first line arrives. If that line is anything but "ready", such as a Python
    // error, Ready() stays false and the test stops there.
    explicit Peer(const std::string &args) {
        pipe_ = popen(("/usr/bin/python3 " + std::string(TARVO_SOURCE_DIR) +
                       "/tests/links/control_peer.py " + args + " 2>&1")
                          .c_str(),
                      "r");
        char line[256] = {};
        if (pipe_ && fgets(line, sizeof line, pipe_))
            ready_ = std::string(line) == "ready\n";
    }
    bool Ready() const { return ready_; }
    // Reads to the end of the peer's output, so it blocks until the peer has finished, and takes
    // the line feed off each line. It closes the pipe and sets it to null, so a second call
    // returns an empty list at once.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        char buffer[65536];
        while (pipe_ && fgets(buffer, sizeof buffer, pipe_)) {
            std::string l = buffer;
            lines.push_back(l.substr(0, l.size() - 1));
        }
        if (pipe_)
            pclose(pipe_);
        pipe_ = nullptr;
        return lines;
    }
    // Waits for a peer whose lines were not fetched, so that no child process is left over; after
    // Lines() it does nothing.
    ~Peer() { Lines(); }

private:
    FILE *pipe_ = nullptr;
    bool ready_ = false;
};

class ControlExchangeTest : public ControlMessagesTest {
protected:
    void SetUp() override {
        ControlMessagesTest::SetUp();
        if (!test::HaveProgram("/usr/bin/python3"))
            GTEST_SKIP() << "no python3";
        BindLinkModes();
        BindControlLink();
        LinkMode = 3;
        WaitDevice = false;
        MapInputAxisX = 1;
        NormalizeInputVector = true;
        RunState = -1;
        LinkErrorArmed = 1;
        LinkReplyAccepted = false;
        LinkRows[0].LinkPort = "Network";
        LinkRows[0].IP = "127.0.0.2"; // the controller; this end listens on every address
        port = FreeUdpPort("127.0.0.2");
        LinkRows[0].Port = std::to_string(port);
        LinkRows[0].Ping = "2s";
        LinkRows[0].TimeOut = "2s";
    }
    void TearDown() override {
        // The link is closed before the options it was opened with are reset. This also runs after
        // SetUp has skipped the test.
        StopLink();
        WaitDevice = false;
        MapInputAxisX = 1;
        RunState = 0;
        ControlMessagesTest::TearDown();
    }
    // The plan is JSON full of double quotes and goes through a shell, hence the single quotes
    // around it; a plan must not contain a single quote itself.
    std::string UdpPeer(const std::string &form, int count, const std::string &plan) {
        return "--udp 127.0.0.2:" + std::to_string(port) + " --to 127.0.0.1:" +
               std::to_string(port) + " --form " + form + " --count " + std::to_string(count) +
               " --plan '" + plan + "'";
    }
    // One step: the options of the frame, the exchange, then the clock moves on.
    bool Step() {
        // Refreshing first lets changes a test made to LinkRows or the options count in this very
        // exchange. The clock moves on even when the exchange returns false.
        RefreshControlLinkConfig();
        const bool on = ControlLinkExchange();
        SimTime += TimeStep;
        return on;
    }
    uint16_t port = 0;
};

TEST_F(ControlExchangeTest, UdpRepliesAreCheckedAndTheInitGoesFirst) {
    MapInputAxisX = -3;
    SetVehicle(30); // an INIT far longer than 512 characters
    const std::string init = BuildInitText(false);
    ASSERT_GT(init.size(), 512u);
    struct Turn {
        std::string plan;
        const char *failure; // nullptr: accepted
    };
    const int otherPort = FreeUdpPort("127.0.0.2");
    // One entry for each step, in order. With a time step of 0.5 the limit is 0.25, so a reply 0.2
    // late is accepted and one 0.5 late is refused.
    const Turn steps[] = {
        {"{}", nullptr},
        {R"({"shift": 0.2})", nullptr}, // less than half a step: snapped onto the step
        // The refused replies carry a throttle of their own, which must not be taken.
        {R"({"shift": 0.5, "values": [0.9, 1, 2, 3]})", "Incorrect time"},
        // No two alike in a row: a repeated failure is logged once a stretch.
        {R"({"size": 127, "values": [0.9, 1, 2, 3]})", "UDP read error"},
        {R"({"tag": "CTRX", "values": [0.9, 1, 2, 3]})", "Unknown command"},
        {R"({"port": )" + std::to_string(otherPort) + R"(, "values": [0.9, 1, 2, 3]})",
         "UDP read error"},
        {R"({"values": [1.7, 0, 0, 0]})", nullptr},
    };
    std::string plan = "[";
    for (const Turn &s : steps)
        plan += (plan.size() > 1 ? "," : "") + s.plan;
    Peer peer(UdpPeer("text", int(std::size(steps)), plan + "]"));
    ASSERT_TRUE(peer.Ready());
    for (const Turn &s : steps) {
        // Empties the log so that the failure found below belongs to this step.
        Clear();
        // A refused reply must leave the last accepted throttle in force, and 0.9 would show if it
        // were taken.
        const double before = AcceptedReply.Throttle;
        EXPECT_TRUE(Step());
        if (!s.failure)
            continue;
        EXPECT_NE(std::find(log.begin(), log.end(), s.failure), log.end()) << s.plan;
        EXPECT_EQ(AcceptedReply.Throttle, before) << s.plan;
        EXPECT_EQ(LinkErrorArmed, 0);
    }
    // The last reply: throttle 1.7 clamped to 1, direction (0, 0, 0) made (0, 0, 1).
    EXPECT_EQ(AcceptedReply.Throttle, 1);
    EXPECT_EQ(AcceptedReply.Z, 1);
    const std::vector<std::string> got = peer.Lines();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "{\"text\": \"" + init + "\"}"); // whole, in one datagram
    // rfind with position 0 tests for a prefix, so the rest of the DATA message is left unchecked.
    EXPECT_EQ(got[1].rfind("{\"text\": \"DATA, 0,", 0), 0u);
    EXPECT_EQ(got[2].rfind("{\"text\": \"DATA, 0.5,", 0), 0u); // no INIT while open
}

TEST_F(ControlExchangeTest, WithNoControllerEachStepWaitsThePingAndTheLogGetsOneLine) {
    // The defaults' shape: the partner is this host at the program's own port, and nobody
    // answers. The program's own messages must not end the wait.
    LinkRows[0].IP = "localhost";
    LinkRows[0].Ping = "50ms";
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < 6; ++step)
        EXPECT_TRUE(Step());
    // Six waits of 50 ms make 300 ms; 45 ms each leaves some room for a timer that ends a little
    // early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6 * 45));
    StopLink();
    std::vector<std::string> lines; // without the messages sent
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines), [](const std::string &l) {
        return l.rfind("INIT", 0) != 0 && l.rfind("DATA", 0) != 0;
    });
    // A repeated failure is written once when it starts and summed up when the stretch ends, here
    // by StopLink. The count of 6 includes the first one.
    EXPECT_EQ(lines, (std::vector<std::string>{"Initializing UDP socket", "UDP socket opened",
                                             "UDP read error", "UDP read error (6 times)",
                                             "UDP socket closed"}));
}

TEST_F(ControlExchangeTest, BinaryUdpRepliesFlyWithTheMappedAxes) {
    TextMode = false;
    MapInputAxisX = -3;
    for (bool precise : {true, false}) {
        SCOPED_TRACE(precise ? "double" : "single");
        DoublePrecision = precise;
        // Back to zero for the second round, so both precisions send the same times.
        SimTime = 0;
        Peer peer(UdpPeer(precise ? "double" : "single", 2, "[]"));
        ASSERT_TRUE(peer.Ready());
        EXPECT_TRUE(Step());
        EXPECT_TRUE(Step());
        EXPECT_TRUE(LinkReplyAccepted);
        // The squares 0.4096 + 0.1815 + 0.4096 add up to 1 within rounding, the unit length that
        // NormalizeInputVector asks for.
        EXPECT_NEAR(AcceptedReply.X, -0.640, 5e-4);
        EXPECT_NEAR(AcceptedReply.Y, 0.426, 5e-4);
        EXPECT_NEAR(AcceptedReply.Z, 0.640, 5e-4);
        EXPECT_EQ(AcceptedReply.Throttle, 0.5);
        const std::vector<std::string> got = peer.Lines();
        // Two steps bring three records: the first sends INIT and DATA, the second DATA alone.
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NE(got[0].find("\"length\": " + std::to_string(precise ? 280 : 152)),
                  std::string::npos);
        EXPECT_NE(got[2].find("\"values\": [0.5, "), std::string::npos);
        StopLink(); // the next run opens again, INIT first
    }
}

TEST_F(ControlExchangeTest, SerialExchangeOverASocatPair) {
    if (!test::HaveProgram("socat"))
        GTEST_SKIP() << "socat (Debian socat) is needed";
    testing::SocatPair pair;
    LinkRows[0].LinkPort = pair.Path();
    SetVehicle(30);
    const std::string init = BuildInitText(false);
    // Replies written by the test itself, so that their timing is the test's.
    {
        // The first step opens the port: INIT then DATA, then the reply.
        std::thread answer([&] {
            // Step blocks until its reply comes, so the answer is given from a second thread.
            // Asking for ten bytes more than the INIT makes it wait until DATA has begun to arrive
            // as well.
            const std::string got = testing::ReadPeer(pair.Peer(), init.size() + 10, 5000);
            EXPECT_EQ(got.substr(0, init.size()), init);
            testing::WritePeer(pair.Peer(), "CTRL,0,1,1,0.75,0,0,2;");
        });
        EXPECT_TRUE(Step());
        answer.join();
        EXPECT_EQ(AcceptedReply.Throttle, 0.75);
    }
    // A short reply after the longer one: its missing fields read 0, none of the older one's.
    testing::WritePeer(pair.Peer(), "CTRL,0.5;");
    Clear();
    EXPECT_TRUE(Step());
    // Without throttle and direction the reply means throttle 0 and direction (0, 0, 0), which
    // becomes (0, 0, 1).
    EXPECT_EQ(AcceptedReply.Throttle, 0);
    EXPECT_EQ(AcceptedReply.Z, 1);
    // After Stop the next step opens the port again and sends INIT first, at any time; then
    // nothing comes within the time-out, and WaitDevice stops the run.
    LinkRows[0].TimeOut = "50ms";
    StopLink();
    // Drains what the earlier steps sent, so that the next read starts at the new INIT.
    testing::ReadPeer(pair.Peer(), 1 << 20, 200);
    SimTime = 1;
    Clear();
    EXPECT_TRUE(Step());
    EXPECT_EQ(log.back(), "COM connection timeout");
    EXPECT_EQ(testing::ReadPeer(pair.Peer(), init.size(), 2000).substr(0, init.size()), init);
    WaitDevice = true;
    // With WaitDevice on, the same time-out ends the run: the exchange returns false and RunState
    // goes from -1 to 0.
    EXPECT_FALSE(Step());
    EXPECT_EQ(RunState, 0);
    // Over 128 characters without ";" is a read error.
    testing::WritePeer(pair.Peer(), std::string(130, 'x'));
    Clear();
    WaitDevice = false;
    EXPECT_TRUE(Step());
    EXPECT_EQ(log.back(), "COM read error");
}

TEST_F(ControlExchangeTest, NmeaDataOverSerialEndsWithItsLineEnd) {
    testing::PtyPair pty;
    LinkRows[0].LinkPort = pty.Path();
    LinkRows[0].TimeOut = "50ms";
    NMEAOutput = 1;
    for (bool head : {false, true}) {
        TestMode = head;
        SimTime = 0;
        // Closes the port so that each round opens it afresh and sends its opening message again.
        StopLink();
        Clear();
        Step(); // no reply: a time-out, but both messages went out
        const std::string got = testing::ReadPeer(pty.Peer(), 200, 300);
        const size_t gga = got.find("$GPGGA,120000");
        ASSERT_NE(gga, std::string::npos) << got;
        EXPECT_EQ(got.substr(got.size() - 2), "\r\n");
        // The first line feed being the last byte proves that a single sentence was sent, though
        // both INIT and DATA went out.
        EXPECT_EQ(got.find("\n"), got.size() - 1); // one sentence, once
        EXPECT_NE(std::find(log.begin(), log.end(), "COM connection timeout"), log.end());
        EXPECT_EQ(LinkErrorArmed, 1); // a failure at time 0 raises no "Link error"
    }
}

// ---- NMEA sentences.

class NmeaTest : public LinkTest {
protected:
    NmeaLogging logging{"Tracking", true, false};
    NmeaFix fix;
    // -1 means that nothing has been read yet; a sentence with an empty time field leaves it so.
    double timeOfDay = -1, date = -1;

    bool Read(const std::string &line) {
        return ReadNmeaSentence(fix, line, timeOfDay, date, logging);
    }
};

TEST_F(NmeaTest, TheTestBlockPlacesTheTrackedObject) {
    const std::vector<std::string> lines = Split(NmeaTestBlock, '\n');
    bool gga = false;
    // Stops at the first sentence that Read reports as a position, so later lines of the block are
    // not read.
    for (size_t i = 0; i < lines.size() && !gga; ++i)
        gga = Read(lines[i]);
    EXPECT_TRUE(gga);
    EXPECT_TRUE(fix.Positioned);
    EXPECT_NEAR(fix.Latitude / kDeg, 39.584535, 1e-6);
    EXPECT_NEAR(fix.Longitude / kDeg, 2.740993, 1e-6);
    EXPECT_NEAR(fix.Altitude, 93.0, 1e-9);
    EXPECT_EQ(fix.Course, 0);
    EXPECT_EQ(timeOfDay, 14 * 3600 + 49 * 60 + 54);
    // GGA has no date field, so the date must come from a sentence earlier in the block.
    EXPECT_EQ(FormatDateISO(date), "2010-12-26");
    // Only GGA and RMC are logged without the full data log.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Tracking:" + lines[5].substr(0, lines[5].size() - 1));
}

TEST_F(NmeaTest, EmptyFieldsDatesAndDamagedSentences) {
    fix.Altitude = 100;
    EXPECT_TRUE(Read("$GPGGA,,,,,,1,09,1.0,,M,51.0,M,,"));
    // The empty altitude field keeps 100, and 100 + 51 = 151.
    EXPECT_EQ(fix.Altitude, 151); // kept, and the separation still added
    EXPECT_EQ(timeOfDay, -1);
    Read("$GPRMC,000001,A,,,,,,,261290,,");
    EXPECT_EQ(FormatDateISO(date), "1990-12-26");
    Read("$GPRMC,000001,A,,,,,,90.0,010189,,");
    // Two-digit years from 90 on belong to the 1900s and lower ones to the 2000s: 90 gives 1990
    // and 89 gives 2089.
    EXPECT_EQ(FormatDateISO(date), "2089-01-01");
    EXPECT_NEAR(fix.Course, 90 * kDeg, 1e-12);

    struct Case {
        const char *line;
        const char *logged;
    };
    // In turn: a number that overflows, a checksum that is not hexadecimal, one that does not
    // match, a fix quality of 0 and a status of V.
    const Case dropped[] = {
        {"$GPGGA,144953,3935.0721,N,00244.4596,E,1,09,1.0,1e999,M,51.0,M,,",
         "Tracking:NMEA number error"},
        {"$GPGGA,144953,3935.0721,N,00244.4596,E,1,09,1.0,42.0,M,51.0,M,,*7G",
         "Tracking:NMEA checksum error"},
        {"$GPGGA,144954,3935.0721,N,00244.4596,E,1,09,1.0,42.0,M,51.0,M,,*74",
         "Tracking:NMEA checksum error"},
        {"$GPGGA,144955,3935.0721,N,00244.4596,E,0,09,1.0,42.0,M,51.0,M,,", "Tracking:NMEA no fix"},
        {"$GPRMC,144956,V,3935.0721,N,00244.4596,E,000.0,000.0,261210,000.6,W",
         "Tracking:NMEA no fix"},
    };
    fix.Latitude = 0.5;
    for (const Case &c : dropped) {
        Clear();
        // Set again before each line, so that the check proves this sentence cleared it. The
        // latitude of 0.5 is unlike the one in the sentences and would show if it were
        // overwritten.
        fix.Positioned = true;
        Read(c.line);
        EXPECT_FALSE(fix.Positioned) << c.line;
        EXPECT_EQ(fix.Latitude, 0.5) << c.line;
        EXPECT_EQ(log.back(), c.logged);
    }
    EXPECT_EQ(timeOfDay, 14 * 3600 + 49 * 60 + 56); // a no-fix sentence's time still counts
    logging.Log = false;
    Clear();
    EXPECT_FALSE(Read("$GPGSV,3,3,11,31,14,081,38,32,62,038,41,23,41,185,00*4F"));
    EXPECT_TRUE(log.empty());
}

TEST(NmeaWriter, GgaFieldsAndThePeersThatReadThem) {
    const double t = 768009600 + 3 * 3600 + 4 * 60 + 5.9; // 15:04:05.9
    // Half a degree is 30 minutes, with the sign turned into S. 0.999999 * 60 = 59.99994 minutes
    // becomes 59.9999, and 5.9 seconds are cut to 05.
    EXPECT_NE(GgaSentence(-0.5, 179.999999, 12.34, t).find(",150405,0030.0000,S,17959.9999,E,1,08,"
                                                           "1.0,12.3,M,0.0,M,,*"),
              std::string::npos);
    EXPECT_EQ(GgaSentence(0, -0.25, -3, t).substr(0, 39), "$GPGGA,150405,0000.0000,N,00015.0000,W,");
    // If this locale is not installed, the call changes nothing and the check below still holds.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_NE(GgaSentence(1, 1, 2.5, t).find(",2.5,M,"), std::string::npos);
    std::setlocale(LC_NUMERIC, "C");

    struct Place {
        double lat, lon, alt;
    };
    const Place places[] = {{39.584535, 2.740993, 93}, {-33.8688, 151.2093, 58.2},
                            {64.1466, -21.9426, -4}, {-0.5, -179.999999, 0}};
    // A second apart: gpsd reports a fix when the next one's time begins.
    std::string sentences;
    // Runs one past the end, and the modulo returns to the first place. This fifth sentence starts
    // a new time, which makes gpsd report the fourth.
    for (size_t i = 0; i <= std::size(places); ++i) {
        const Place &p = places[i % std::size(places)];
        sentences += GgaSentence(p.lat, p.lon, p.alt, t + double(i));
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tarvo_gga_" + std::to_string(getpid()) + ".nmea");
    test::WriteBytes(file, sentences);
    // The destructor deletes the file on every way out of the test, including the skips and failed
    // assertions below.
    const struct Remove {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove(path); }
    } removeFile{file};
    if (!test::HaveProgram("gpsdecode"))
        GTEST_SKIP() << "gpsdecode (Debian gpsd-clients) is needed";
    {
        const test::Output out = test::RunCommand("gpsdecode < " + file.string());
        ASSERT_EQ(out.status, 0) << out.text;
        const std::regex tpv(R"re("class":"TPV".*?"lat":([-0-9.]+),"lon":([-0-9.]+))re");
        std::vector<std::pair<double, double>> fixes;
        std::istringstream lines(out.text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, tpv))
                fixes.emplace_back(std::stod(m[1]), std::stod(m[2]));
        }
        // Minutes truncated to four decimals: each place within 1e-4 minutes of a fix.
        for (const Place &p : places)
            EXPECT_TRUE(std::any_of(fixes.begin(), fixes.end(), [&](const auto &f) {
                // 1e-4 minutes are about 1.7e-6 degrees; the extra 1e-9 absorbs rounding in the
                // conversion.
                return std::fabs(f.first - p.lat) < 1e-4 / 60 + 1e-9 &&
                       std::fabs(f.second - p.lon) < 1e-4 / 60 + 1e-9;
            })) << p.lat << " " << p.lon << "\n" << out.text;
    }
    const test::Output nmea2 = test::RunCommand(
        "/usr/bin/python3 -c 'import pynmea2, sys\n"
        "for line in open(sys.argv[1]):\n"
        "    m = pynmea2.parse(line.strip(), check=True)\n"
        "    print(m.sentence_type, \"%.6f %.6f %s\" % (m.latitude, m.longitude, m.altitude))' " +
        file.string());
    // Looked at before the exit status, because a missing module also makes Python fail and should
    // skip the test.
    if (nmea2.text.find("No module named") != std::string::npos)
        GTEST_SKIP() << "pynmea2 (Debian python3-nmea2) is needed";
    {
        ASSERT_EQ(nmea2.status, 0) << nmea2.text;
        // The longitude ends in 2 and not 3 because of the cut: 0.740993 * 60 = 44.45958 is sent
        // as 44.4595, and 44.4595 / 60 = 0.740992.
        EXPECT_NE(nmea2.text.find("GGA 39.584535 2.740992 93.0"), std::string::npos) << nmea2.text;
        EXPECT_NE(nmea2.text.find("GGA -0.500000 -179.999998 0.0"), std::string::npos)
            << nmea2.text;
    }
}

} // namespace
} // namespace tarvo
