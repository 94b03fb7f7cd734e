// The Payload camera windows' devices, streams, layout and selector over a fake capture library
// and a recording window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "video/camera_devices.h"
#include "video/camera_layout.h"
#include "video/camera_selector.h"

namespace tarvo {
namespace {

// Member order matters: the tests fill this by position, so {"Cam", 1280, 720} sets the size and
// {"Cam"} leaves a working 640 by 480 device.
struct FakeDevice {
    std::string name;
    int32_t width = 640, height = 480;
    bool fails = false;     // its start fails
    int32_t shortBy = 0;    // its snapshot delivers fewer bytes than its pixels need
};

// The library as the windows see it: devices bound by prefix and ordinal, as the real one does.
struct FakeLibrary : CaptureApi {
    // A device's index here is its identity throughout the tests: Bind returns it, Start records
    // it, and snapshots are coloured with it.
    std::vector<FakeDevice> video, audio;
    bool missing = false;                   // every call raises, as a missing library does
    // Consulted only for network starts. The lookup by [] adds a false entry for a port not
    // listed, which still reads as free.
    std::map<int32_t, bool> heldPorts;      // ports another program holds
    bool emptyUrl = false;
    // One StartStream call as it was made. It is stored before the outcome is decided, so failed
    // starts are found here too.
    struct Start {
        DSState *state;
        int video = -1, audio = -1; // bound device indexes (-1 none)
        int32_t port, profile;
        bool url;
        uintptr_t owner;
        // Copied on entry, before the call overwrites width and height with the device's own, so
        // these are the caller's requested values.
        int32_t left, top, width, height;
    };
    std::vector<Start> starts;
    std::vector<std::string> calls;
    // Keyed by record, so a window's own stream and its selector's scan can run side by side. A
    // failed start leaves an existing entry as it was.
    std::map<DSState *, int> running; // record → bound video index
    std::vector<std::array<int32_t, 4>> resized;

    void Check() {
        if (missing)
            throw Error(53, "File not found: Source/libVidcap.so");
    }
    // Writes each name followed by CR LF and then one zero byte: two cameras called Cam give
    // "Cam\r\nCam\r\n". Splitting that leaves an empty last piece, which is why the expected name
    // lists end in "". With no devices it returns 0 and leaves the buffer untouched.
    static int32_t List(const std::vector<FakeDevice> &devices, char *names) {
        if (devices.empty())
            return 0;
        std::string text;
        for (const FakeDevice &d : devices)
            text += d.name + "\r\n";
        std::memcpy(names, text.c_str(), text.size() + 1);
        return 1;
    }
    // Counts the devices whose name begins with the given one and returns the index of the
    // ordinal-th, or -1. With Cam Pro, Cam, Cam, the name "Cam" with ordinal 1 gives index 0,
    // since Cam Pro matches too; the first real Cam needs ordinal 2. An ordinal below 1 counts as
    // 1.
    static int Bind(const std::vector<FakeDevice> &devices, const std::string &name,
                    int32_t ordinal) {
        int seen = 0;
        // The name test must stay left of the &&, so that seen goes up for matching devices alone.
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name.compare(0, name.size(), name) == 0 && ++seen >= std::max(ordinal, 1))
                return static_cast<int>(i);
        return -1;
    }
    int32_t GetVideoDevices(char *names, void **, int32_t) override {
        Check();
        return List(video, names);
    }
    int32_t GetAudioDevices(char *names, void **, int32_t) override {
        Check();
        return List(audio, names);
    }
    // Fills the whole buffer and writes no zero byte, so the caller has to take the end of the
    // text from the length and not from a terminator.
    int32_t GetError(DSState *, char *buffer, int32_t length) override {
        Check();
        std::memset(buffer, 'x', size_t(length)); // as long as the buffer: unterminated
        return length;
    }
    int32_t ShowSettings(void *, uintptr_t, const char *) override { return 1; }
    int32_t ResizeWindow(DSState *, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Check();
        resized.push_back({x, y, w, h});
        return 1;
    }
    // A non-null url marks a network start, a null one a preview. Returns 1 on success and 0 on
    // failure; the size outputs and the running entry are written only on success.
    int32_t StartStream(DSState *state, const char *v, const char *a, int32_t port, int32_t vo,
                        int32_t ao, int32_t profile, char *url, uintptr_t owner, int32_t *left,
                        int32_t *top, int32_t *width, int32_t *height) override {
        Check();
        calls.push_back("start");
        Start s{state, Bind(video, v, vo), -1, port, profile, url != nullptr, owner,
                *left, *top, *width, *height};
        if (!a)
            ADD_FAILURE() << "the audio name must never be null";
        else if (*a)
            s.audio = Bind(audio, a, ao);
        // Recorded ahead of the failure checks, so tests can also see what a failed start asked
        // for.
        starts.push_back(s);
        // An empty audio name means no microphone and is accepted, while a name that matches no
        // device fails the start, just as an unmatched camera does.
        if (s.video < 0 || video[size_t(s.video)].fails || (*a && s.audio < 0))
            return 0;
        // With emptyUrl set the start still reports success and leaves the url buffer as the
        // caller passed it, so the caller has to notice the absent address itself.
        if (url) {
            if (heldPorts[port])
                return 0;
            // The address is written with capitals while the tests expect it all in lower case, so
            // passing it on unchanged would fail them.
            if (!emptyUrl)
                std::snprintf(url, DSUrlSize, "RTSP://127.0.0.1:%d/Stream", port);
        }
        running[state] = s.video;
        *width = video[size_t(s.video)].width;
        *height = video[size_t(s.video)].height;
        return 1;
    }
    int32_t StopStream(DSState *state) override {
        Check();
        calls.push_back("stop");
        running.erase(state);
        return 0;
    }
    // Works in two calls: with *size at 0 it reports the byte count and header, and with a size
    // set it fills the buffer. For a record that is not running it returns 1 as well but leaves
    // size and header alone, so the return value does not tell whether there is a picture.
    int32_t GetSnapshot(DSState *state, int32_t *size, uint8_t *buffer, void *header) override {
        Check();
        auto it = running.find(state);
        if (it == running.end())
            return 1;
        const FakeDevice &d = video[size_t(it->second)];
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes
        // (15 + 3) / 4 * 4 = 16.
        const int32_t stride = (d.width * 3 + 3) / 4 * 4;
        // Laid out as a 40-byte bitmap info header: its own size, width, height, then two 16-bit
        // fields packed in one integer, 1 plane in the low half and 24 bits per pixel in the high
        // half. The remaining fields are zero.
        int32_t h[10] = {40, d.width, d.height, 24 << 16 | 1};
        std::memcpy(header, h, 40);
        if (*size == 0) {
            *size = stride * d.height - d.shortBy;
            return 1;
        }
        // The fill is index + 1, so a drawn "block 2" proves the picture came from device 1.
        std::memset(buffer, it->second + 1, size_t(*size)); // the device's own "colour"
        return 1;
    }
    bool refuseAccess = false;
    int32_t PassStreamAccess() override {
        // Logged in the same list as start and stop, so a test can check that access was passed
        // before the start.
        calls.push_back("access");
        return refuseAccess ? 0 : 1;
    }
};

// The defaulted comparison covers text and duration, letting tests compare whole lists of notes at
// once.
struct Note {
    std::string text;
    int32_t ms;
    bool operator==(const Note &) const = default;
};

// Plays both the host that the stream talks to and the strip that the selector draws on. Most
// setters keep the latest value, while notes, strips and drawn keep a sequence whose order tests
// compare.
struct FakeWindow : CameraHost, SelectorStrip {
    std::vector<Note> notes;
    std::string caption, clipboard;
    int32_t streamLight = LightOff, cameraLight = LightOff;
    int32_t clientWidth = 320, clientHeight = 275;
    bool normal = true;
    std::vector<std::array<int32_t, 3>> strips;
    bool timer = false;
    std::map<int32_t, std::pair<std::string, int32_t>> labels; // shown: caption, right edge
    std::vector<std::string> drawn;                            // the strip's drawing, in order
    bool cursor = false;
    int32_t cursorLeft = -1;

    void Status(const std::string &t, int32_t ms) override { notes.push_back({t, ms}); }
    std::function<void()> input; // what the user does while input is delivered, once
    void DeliverInput() override {
        // The callback is taken out before it runs. It usually calls SetStream, which may deliver
        // input again, and a callback still in place would then call itself without end.
        if (auto run = std::exchange(input, nullptr))
            run();
    }
    void SetCaption(const std::string &c) override { caption = c; }
    void SetClipboard(const std::string &t) override { clipboard = t; }
    // Differs from the 9 that Handle returns, so a recorded start shows whether it was placed in
    // the video area or in the strip.
    uintptr_t VideoOwner() override { return 7; }
    void FillStreamLight(int32_t c) override { streamLight = c; }
    bool NormalState() override { return normal; }
    void GetClientSize(int32_t &w, int32_t &h) override {
        w = clientWidth;
        h = clientHeight;
    }
    void SetClientSize(int32_t w, int32_t h) override {
        clientWidth = w;
        clientHeight = h;
    }
    void PlaceStrip(int32_t w, int32_t top, bool visible) override {
        strips.push_back({w, top, visible});
    }
    uintptr_t Handle() override { return 9; }
    // Forgets earlier drawing, so drawn holds what has been put on the strip since the last clear.
    void Clear() override { drawn.clear(); }
    void Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        drawn.push_back("outline " + std::to_string(x1) + "," + std::to_string(y1) + " " +
                        std::to_string(x2) + "," + std::to_string(y2));
    }
    // Notes the first byte of the picture, which GetSnapshot set to the device index plus one,
    // then the source size, position and target size.
    void DrawBgr(const uint8_t *bits, int32_t w, int32_t h, int32_t x, int32_t y, int32_t dw,
                 int32_t dh) override {
        drawn.push_back("block " + std::to_string(bits[0]) + " " + std::to_string(w) + "x" +
                        std::to_string(h) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + " " + std::to_string(dw) + "x" + std::to_string(dh));
    }
    void FillCameraLight(int32_t c) override { cameraLight = c; }
    void SetTimer(bool on) override { timer = on; }
    void ShowLabel(int32_t n, const std::string &c, int32_t right) override {
        labels[n] = {c, right};
    }
    // Hiding and removing both erase the entry, so labels holds exactly the captions on show.
    void HideLabel(int32_t n) override { labels.erase(n); }
    void RemoveLabel(int32_t n) override { labels.erase(n); }
    void ShowCursor(bool shown, int32_t left) override {
        cursor = shown;
        cursorLeft = left;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const Note &n : notes)
            t.push_back(n.text);
        return t;
    }
};

// One camera window: its devices, stream and selector.
struct Camera {
    // The members are built in this order and the later ones are given the earlier ones, so window
    // must stay ahead of stream, and stream ahead of selector.
    FakeWindow window;
    CameraStream stream;
    CameraSelector selector;
    explicit Camera(FakeLibrary &lib) : stream(lib, window), selector(stream, window) {
        // The hook captures this, so a copied or moved Camera would still clear the strip of the
        // one it came from.
        stream.ClearSelector = [this] { selector.ClearSelector(); };
    }
};

class CameraLogic : public ::testing::Test {
protected:
    // The device lists are shared by all windows and outlive a test; left filled, they would be
    // visible to the next one.
    void TearDown() override {
        VideoDeviceNames.clear();
        AudioDeviceNames.clear();
        VideoDeviceOwnNames.clear();
        AudioDeviceOwnNames.clear();
    }
    FakeLibrary lib;
};

TEST(CameraNames, EqualNamesGetSuffixesInListOrder) {
    // The empty last entry stands for the end of a split list and must come through unchanged.
    // Only equal names are numbered: Cam Pro begins with Cam but gets no suffix.
    struct Case {
        std::vector<std::string> in, out;
    } cases[] = {
        {{"N", "N", "N", ""}, {"N:1", "N:2", "N:3", ""}},
        {{"A", "B", "A", ""}, {"A:1", "B", "A:2", ""}},
        {{"Cam Pro", "Cam", "Cam", ""}, {"Cam Pro", "Cam:1", "Cam:2", ""}},
        {{"X", "Y", ""}, {"X", "Y", ""}},
    };
    for (Case &c : cases) {
        MakeNamesUnique(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST_F(CameraLogic, ListsKeepOwnNamesAndBindTheListedDevice) {
    lib.video = {{"Cam Pro"}, {"Cam"}, {"Cam"}, {"Dev:2"}};
    Camera c(lib);
    // The count is 4 although the list has five entries, because the empty last one is not a
    // device.
    EXPECT_EQ(c.stream.GetVideoDevices(false), 4);
    EXPECT_EQ(VideoDeviceNames, (std::vector<std::string>{"Cam Pro", "Cam:1", "Cam:2", "Dev:2", ""}));
    EXPECT_EQ(c.stream.GetAudioDevices(false), 0);
    EXPECT_TRUE(AudioDeviceNames.empty());

    // Each listed name starts the device it names, also where one name begins another or a
    // name holds ":" of its own.
    const std::pair<const char *, int> picks[] = {{"Cam:1", 1}, {"Cam:2", 2}, {"Cam Pro", 0},
                                                  {"Dev:2", 3}};
    // "Cam:1" has to reach the library as "Cam" with ordinal 2, since Cam Pro takes ordinal 1.
    // "Dev:2" is a device's own full name; cut at the colon it would ask for a second Dev and bind
    // nothing.
    for (auto [listed, device] : picks) {
        SCOPED_TRACE(listed);
        c.stream.StreamVideo = listed;
        // Stopping first forces a new start: asking for a preview while one is running starts
        // nothing, and the previous camera would stay.
        c.stream.SetStream(0);
        c.stream.SetStream(-1);
        ASSERT_EQ(c.stream.StreamMode, -1);
        EXPECT_EQ(lib.starts.back().video, device);
        EXPECT_EQ(c.window.caption, listed);
    }
}

TEST_F(CameraLogic, AListWithoutItsTerminatorIsDropped) {
    struct Unterminated : FakeLibrary {
        int32_t GetVideoDevices(char *names, void **, int32_t) override {
            // Fills the device list to its last byte with no zero, so a plain string read would
            // run past the buffer.
            std::memset(names, 'A', size_t(DSDeviceListSize));
            return 1;
        }
    } full;
    Camera c(full);
    EXPECT_EQ(c.stream.GetVideoDevices(true), 0);
    EXPECT_TRUE(VideoDeviceNames.empty());
    EXPECT_EQ(c.stream.StreamVideo, "");
}

TEST_F(CameraLogic, EachWindowGetsACameraOfItsOwnAndSharesTheMicrophone) {
    lib.video = {{"Cam"}};
    lib.audio = {{"Mic"}};
    Camera first(lib), second(lib);
    EXPECT_TRUE(first.stream.InitDevices());
    EXPECT_EQ(first.stream.StreamVideo, "Cam");
    EXPECT_EQ(first.stream.StreamAudio, "Mic");

    // No SetStream was made on the first window: its having chosen Cam is enough to keep that
    // camera from the second. The microphone is not held in this way.
    second.stream.SetStream(-1);
    EXPECT_EQ(second.stream.StreamVideo, "");
    EXPECT_EQ(second.stream.StreamAudio, "Mic");
    EXPECT_EQ(second.stream.StreamMode, 0);
    EXPECT_EQ(second.window.notes.back(), (Note{"No video devices found", 2000}));
    EXPECT_EQ(second.window.caption, "Payload camera");
}

TEST_F(CameraLogic, ACameraWithoutAMicrophonePreviewsAndStreamsItsPicture) {
    lib.video = {{"Cam", 1280, 720}};
    Camera c(lib);
    c.stream.SetStream(-1);
    EXPECT_EQ(c.stream.StreamMode, -1);
    EXPECT_EQ(lib.starts.back().audio, -1);
    c.stream.SetStream(-2);
    EXPECT_EQ(c.stream.StreamMode, -2);
    EXPECT_EQ(c.stream.StreamAudio, "");

    // A chosen microphone that has gone fails, as a gone camera does.
    c.stream.StreamAudio = "Mic";
    // Mode 1 restarts whatever is running, here the network stream. The start fails on the
    // microphone, yet the window shows the message used for a lost camera.
    c.stream.SetStream(1);
    EXPECT_EQ(c.stream.StreamMode, 0);
    EXPECT_EQ(c.window.notes.back(), (Note{"No video devices found", 2000}));
}

TEST_F(CameraLogic, StartingAndStoppingANetworkStream) {
    lib.video = {{"Cam", 640, 480}};
    Camera c(lib);
    c.stream.StreamQuality = 3;
    c.stream.SetStream(-2);
    ASSERT_EQ(c.stream.StreamMode, -2);
    const std::string url = "rtsp://127.0.0.1:8080/stream";
    // The first note has a duration of 0 and is replaced by the address, which shows for 3000 ms.
    // The escaped bytes are the UTF-8 ellipsis.
    EXPECT_EQ(c.window.notes, (std::vector<Note>{{"Starting video stream \xE2\x80\xA6", 0},
                                                 {"Video stream address:  " + url, 3000}}));
    EXPECT_EQ(c.stream.StreamURL, url);
    EXPECT_EQ(c.window.clipboard, url);
    EXPECT_EQ(c.window.streamLight, LightOn);
    const FakeLibrary::Start &s = lib.starts.back();
    EXPECT_EQ(s.port, 8080);
    EXPECT_EQ(s.profile, 3);
    EXPECT_EQ(s.owner, 7u);
    // The stream settings go over before every network start.
    EXPECT_EQ(lib.calls[lib.calls.size() - 2], "access");

    c.window.notes.clear();
    c.stream.SetStream(-1); // the stop form goes back to the preview
    EXPECT_EQ(c.stream.StreamMode, -1);
    EXPECT_FALSE(lib.starts.back().url);
    EXPECT_EQ(c.window.notes, (std::vector<Note>{{"Stopping video stream \xE2\x80\xA6", 0}, {"", 0}}));
    EXPECT_EQ(c.window.streamLight, LightOff);

    // None of the next three calls may reach the library: the first finds the preview running, the
    // second stops it, and the third has nothing to restart.
    const size_t before = lib.starts.size();
    c.stream.SetStream(-1); // already previewing
    c.stream.SetStream(0);
    c.stream.SetStream(1); // a restart while stopped stays stopped
    EXPECT_EQ(c.stream.StreamMode, 0);
    EXPECT_EQ(lib.starts.size(), before);
}

TEST_F(CameraLogic, FailedStartsEndStoppedWithTheirMessage) {
    // Each setup breaks one thing in a library with a single working camera, before the window is
    // made. In "port held" the next port is free but the start still ends stopped: a port taken by
    // another program is reported, not skipped.
    struct Case {
        const char *name;
        int32_t mode;
        std::function<void(FakeLibrary &)> setup;
        const char *message;
    } cases[] = {
        {"no camera", -1, [](FakeLibrary &l) { l.video.clear(); }, "No video devices found"},
        {"camera fails", -1, [](FakeLibrary &l) { l.video[0].fails = true; }, "Video input error"},
        {"stream fails", -2, [](FakeLibrary &l) { l.video[0].fails = true; }, "Video stream error"},
        {"no address", -2, [](FakeLibrary &l) { l.emptyUrl = true; }, "Video stream error"},
        {"port held", -2, [](FakeLibrary &l) { l.heldPorts[8080] = true; }, "Video stream error"},
        {"access refused", -2, [](FakeLibrary &l) { l.refuseAccess = true; }, "Video stream error"},
        {"no library", -1, [](FakeLibrary &l) { l.missing = true; }, "No video devices found"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        FakeLibrary l;
        l.video = {{"Cam"}};
        k.setup(l);
        Camera c(l);
        c.stream.SetStream(k.mode);
        EXPECT_EQ(c.stream.StreamMode, 0);
        // Only the last note is compared, because a network start has already posted its starting
        // note by then.
        EXPECT_EQ(c.window.notes.back(), (Note{k.message, 2000}));
        EXPECT_EQ(c.window.streamLight, LightOff);
        EXPECT_EQ(c.window.clipboard, "");
    }
}

TEST_F(CameraLogic, AStopOrStartMadeWhileInputIsDeliveredWins) {
    lib.video = {{"Cam"}};
    Camera c(lib);
    // Hidden while "Starting video stream …" shows: nothing is started behind the stop.
    c.window.input = [&] { c.stream.SetStream(0); };
    // The starting note is posted and input is delivered, which runs the SetStream(0) above inside
    // this call. The outer start must notice that and give up, leaving no running record.
    c.stream.SetStream(-2);
    EXPECT_EQ(c.stream.StreamMode, 0);
    EXPECT_TRUE(lib.running.empty());
    EXPECT_EQ(c.window.clipboard, "");

    // A preview chosen while the stream stops is the one that runs.
    c.stream.SetStream(-2);
    ASSERT_EQ(c.stream.StreamMode, -2);
    // Here the preview is started from inside the stop. The outer call must not finish by setting
    // the mode to 0 or stopping the new stream.
    c.window.input = [&] { c.stream.SetStream(-1); };
    c.stream.SetStream(0);
    EXPECT_EQ(c.stream.StreamMode, -1);
    EXPECT_TRUE(lib.running.count(&c.stream.StreamState));
    EXPECT_FALSE(lib.starts.back().url);
}

TEST_F(CameraLogic, StreamingWindowsTakeTheNextFreePort) {
    lib.video = {{"A"}, {"B"}};
    Camera a(lib), b(lib);
    a.stream.SetStream(-2);
    b.stream.SetStream(-2);
    EXPECT_EQ(a.stream.StreamPort, 8080);
    EXPECT_EQ(b.stream.StreamPort, 8081);
    EXPECT_EQ(b.stream.StreamURL, "rtsp://127.0.0.1:8081/stream");
    // Port 8081 belongs to the second window, so the search goes on to 8082.
    EXPECT_EQ(a.stream.FreePort(8081), 8082);
    // 65535 is the highest port number; with that one taken there is nothing further to try, and 0
    // means none found.
    b.stream.StreamPort = 65535;
    EXPECT_EQ(a.stream.FreePort(65535), 0);

    // Static, so it has to reach both windows without being handed either.
    CameraStream::StopAll();
    EXPECT_EQ(a.stream.StreamMode, 0);
    EXPECT_EQ(b.stream.StreamMode, 0);
    EXPECT_TRUE(lib.running.empty());
}

TEST_F(CameraLogic, TheErrorTextIsCutAtTheBuffer) {
    Camera c(lib);
    // The text ends after 256 characters, the full buffer, though the library supplied no zero
    // byte.
    EXPECT_EQ(c.stream.DSError(), std::string(256, 'x'));
}

TEST(CameraLayout, TheVideoFitsTheClientAboveTheStrip) {
    // The strip takes 35 off the height. For a 640 by 515 client with the strip, the room is 640
    // by 480; a 1280 by 720 video fits as 640 by 360, and the 120 left over puts it 60 down.
    struct Case {
        int32_t cw, ch;
        bool selector;
        int32_t vw, vh;
        // Empty when the room or the video has no area. For rounding, a room 103 wide leaves 3
        // beside a width of 100, and 1.5 becomes 2; at 105 the 2.5 also becomes 2. A fitted height
        // of 1.5 becomes 2.
        std::optional<VideoRect> frame;
    } cases[] = {
        {640, 515, true, 1280, 720, VideoRect{0, 60, 640, 360}},
        {640, 480, false, 640, 480, VideoRect{0, 0, 640, 480}},
        {1000, 335, true, 640, 480, VideoRect{300, 0, 400, 300}},
        // Odd room: the offsets round halves to even, the fitted side halves up.
        {101, 35 + 50, true, 100, 50, VideoRect{0, 0, 100, 50}},
        {103, 50, false, 100, 50, VideoRect{2, 0, 100, 50}},
        {105, 50, false, 100, 50, VideoRect{2, 0, 100, 50}},
        {3, 2, false, 2, 1, VideoRect{0, 0, 3, 2}},
        {640, 35, true, 640, 480, std::nullopt},
        {0, 480, false, 640, 480, std::nullopt},
        {640, 480, false, 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch));
        EXPECT_EQ(FitVideoFrame(c.cw, c.ch, c.selector, c.vw, c.vh), c.frame);
    }
    EXPECT_EQ(VideoClientSize(50, 1280, 720, true), (ClientSize{640, 395}));
    EXPECT_EQ(VideoClientSize(75, 641, 481, false), (ClientSize{480, 360}));
    EXPECT_EQ(FixedClientSize("640 x 480", true), (ClientSize{640, 515}));
    EXPECT_EQ(FixedClientSize("0 x 480", true), std::nullopt);
    EXPECT_EQ(FixedClientSize("Custom", false), std::nullopt);

    double x = 0, y = 0;
    // The place is passed in and updated. From zeros it begins at the given 3000, 1500, and each
    // call moves it 375, which is 25 times 15, further left and down.
    NextCameraPlace(x, y, 3000, 1500, 15, 15);
    EXPECT_EQ(x, 3000 - 375);
    EXPECT_EQ(y, 1500 + 375);
    NextCameraPlace(x, y, 3000, 1500, 15, 15);
    EXPECT_EQ(x, 3000 - 750);
    EXPECT_EQ(y, 1500 + 750);

    // Thumbnails are 32 wide and keep the video's proportions: 32 * 480 / 640 = 24 and 32 * 720 /
    // 1280 = 18.
    EXPECT_EQ(ThumbnailHeight(640, 480), 24);
    EXPECT_EQ(ThumbnailHeight(1280, 720), 18);
    EXPECT_EQ(ThumbnailHeight(64, 3), 2); // 1.5 rounds to even
    // Thumbnails begin at 54 and repeat every 33, so the gap of one after each 32-wide picture
    // still counts as the camera to its left.
    EXPECT_EQ(CameraAt(53.9), -1);
    EXPECT_EQ(CameraAt(54), 0);
    EXPECT_EQ(CameraAt(86.9), 0);
    EXPECT_EQ(CameraAt(87), 1);
}

TEST_F(CameraLogic, ASizeChosenWhileStoppedSizesTheNextStart) {
    lib.video = {{"Cam", 1280, 720}};
    Camera c(lib);
    c.stream.ResizeVideo(50, 0, 0, true);
    EXPECT_EQ(c.stream.StreamSize, 50);
    EXPECT_EQ(c.window.clientWidth, 320); // only recorded
    // The recorded 50 percent is applied once the start has reported 1280 by 720: a 640 by 360
    // picture with the strip placed directly under it, the final 1 meaning visible.
    c.stream.SetStream(-1);
    EXPECT_EQ(c.window.clientWidth, 640);
    EXPECT_EQ(c.window.clientHeight, 360 + 35);
    EXPECT_EQ(lib.resized.back(), (std::array<int32_t, 4>{0, 0, 640, 360}));
    EXPECT_EQ(c.window.strips.back(), (std::array<int32_t, 3>{640, 360, 1}));

    // Maximised, the client stays and the picture is fitted into it.
    c.window.normal = false;
    c.window.clientWidth = 640;
    c.window.clientHeight = 515;
    // The 100 percent cannot be honoured without growing the window, so the picture is fitted into
    // 640 by 480 and centred, 60 from the top.
    c.stream.ResizeVideo(100, 0, 0, true);
    EXPECT_EQ(c.window.clientWidth, 640);
    EXPECT_EQ(lib.resized.back(), (std::array<int32_t, 4>{0, 60, 640, 360}));
}

class SelectorScan : public CameraLogic {
protected:
    void SetUp() override {
        lib.video = {{"Red", 640, 480}, {"Green", 1280, 720}, {"Blue", 320, 240}};
    }
    // The scan's previews: where each camera was started in the strip.
    std::vector<std::string> Previews(const Camera &c) const {
        std::vector<std::string> p;
        // The window's own starts go into the same list, so they are filtered out by record; what
        // remains is in scan order.
        for (const FakeLibrary::Start &s : lib.starts)
            if (s.state == &c.selector.SelectorState)
                p.push_back(std::to_string(s.video) + "@" + std::to_string(s.left) + "," +
                            std::to_string(s.top) + " " + std::to_string(s.width) + "x" +
                            std::to_string(s.height) + (s.owner == 9 ? "" : " wrong owner"));
        return p;
    }
};

TEST_F(SelectorScan, ThreeCamerasGiveThreeThumbnailsInThreeSteps) {
    Camera c(lib);
    // The argument selects the action: -1 begins a scan, 1 takes the next step as the timer would,
    // and 0 ends it.
    c.selector.SetSelector(-1);
    EXPECT_TRUE(c.selector.Scanning());
    EXPECT_TRUE(c.window.timer);
    EXPECT_EQ(c.window.cameraLight, LightOn);
    EXPECT_EQ(c.window.notes.back(), (Note{"Scanning cameras \xE2\x80\xA6", 0}));
    EXPECT_EQ(c.stream.StreamMode, 0);

    c.selector.SetSelector(1);
    // The window's own camera shows again once its thumbnail is taken.
    EXPECT_EQ(c.stream.StreamMode, -1);
    c.selector.SetSelector(1);
    EXPECT_TRUE(c.selector.Scanning());
    c.selector.SetSelector(1);
    EXPECT_FALSE(c.selector.Scanning());
    EXPECT_FALSE(c.window.timer);
    EXPECT_EQ(c.window.cameraLight, LightOff);
    EXPECT_EQ(c.window.notes.back(), (Note{"", 0}));

    // Each place is 33 after the last. The requested height is 0 because the camera's proportions
    // are not known until it has started; the drawn blocks then have their real heights.
    EXPECT_EQ(Previews(c), (std::vector<std::string>{"0@54,3 32x0", "1@87,3 32x0", "2@120,3 32x0"}));
    EXPECT_EQ(c.window.drawn,
              (std::vector<std::string>{"block 1 640x480 at 54,3 32x24", "block 2 1280x720 at 87,3 32x18",
                                        "block 3 320x240 at 120,3 32x24"}));
    ASSERT_EQ(c.window.labels.size(), 3u);
    // Labels are keyed from 0 but count from 1 on screen. The right edge is the thumbnail's left
    // plus its width: 54 + 32 = 86.
    EXPECT_EQ(c.window.labels[0], (std::pair<std::string, int32_t>{" 1 ", 86}));
    EXPECT_EQ(c.window.labels[1], (std::pair<std::string, int32_t>{" 2 ", 119}));
    EXPECT_EQ(c.window.labels[2], (std::pair<std::string, int32_t>{" 3 ", 152}));
    EXPECT_TRUE(c.window.cursor);
    EXPECT_EQ(c.window.cursorLeft, 54);
    // After the scan the window's own record runs and the selector's has been released, so no
    // camera stays occupied by the strip.
    EXPECT_TRUE(lib.running.count(&c.stream.StreamState));
    EXPECT_FALSE(lib.running.count(&c.selector.SelectorState));

    // A thumbnail switches the camera; out of range and unscanned places do nothing.
    c.selector.SetCursor(2, true);
    EXPECT_EQ(c.stream.StreamVideo, "Blue");
    EXPECT_EQ(lib.starts.back().video, 2);
    EXPECT_EQ(c.window.cursorLeft, 120);
    const size_t starts = lib.starts.size();
    // With three cameras 3 is one past the end, and a click at 40 lies left of the first
    // thumbnail.
    for (int32_t n : {3, -1, CameraAt(40)})
        c.selector.SetCursor(n, true);
    EXPECT_EQ(lib.starts.size(), starts);
    EXPECT_EQ(c.stream.StreamVideo, "Blue");
}

TEST_F(SelectorScan, EndingAScanEarlyKeepsWhatWasDrawn) {
    Camera c(lib);
    c.selector.SetSelector(-1);
    c.selector.SetSelector(1);
    // Stops the preview that the first step brought back, so the restart checked below can only
    // come from ending the scan.
    c.stream.SetStream(0);
    c.selector.SetSelector(0); // Escape, or "Refresh cameras" again
    EXPECT_FALSE(c.selector.Scanning());
    EXPECT_EQ(c.window.drawn.size(), 1u);
    EXPECT_EQ(c.window.labels.size(), 1u);
    EXPECT_EQ(c.stream.StreamMode, -1); // the stopped preview starts again
    EXPECT_FALSE(lib.running.count(&c.selector.SelectorState));

    // A digit of a camera not scanned does nothing.
    c.selector.SetCursor(1, true);
    EXPECT_EQ(c.stream.StreamVideo, "Red");
}

TEST_F(SelectorScan, CamerasWithoutAPictureGetTheEmptyFrame) {
    lib.video[1].fails = true;
    lib.video[2].shortBy = 1; // fewer bytes than its rows need: never read past them
    Camera c(lib);
    c.selector.SetSelector(-1);
    for (int i = 0; i < 3; ++i)
        c.selector.SetSelector(1);
    // The outline's corners are inclusive: 87 to 118 and 3 to 26 cover a full 32 by 24 place. The
    // camera keeps its place and label, so later thumbnails do not shift.
    EXPECT_EQ(c.window.drawn, (std::vector<std::string>{"block 1 640x480 at 54,3 32x24",
                                                         "outline 87,3 118,26",
                                                         "outline 120,3 151,26"}));
    EXPECT_EQ(c.window.labels.size(), 3u);
}

TEST_F(SelectorScan, ANetworkStreamFollowsTheChosenThumbnail) {
    Camera c(lib);
    c.selector.SetSelector(-1);
    for (int i = 0; i < 3; ++i)
        c.selector.SetSelector(1);
    c.stream.SetStream(-2);
    ASSERT_EQ(c.stream.StreamMode, -2);
    // The switch keeps the mode, so the new camera starts with an address again and not as a
    // preview.
    c.selector.SetCursor(1, true);
    EXPECT_EQ(c.stream.StreamMode, -2);
    EXPECT_EQ(lib.starts.back().video, 1);
    EXPECT_TRUE(lib.starts.back().url);
}

TEST_F(SelectorScan, NoCameraMeansNoScanAndAGoneCameraClearsTheStrip) {
    Camera c(lib);
    c.selector.SetSelector(-1);
    for (int i = 0; i < 3; ++i)
        c.selector.SetSelector(1);
    ASSERT_TRUE(c.selector.HasThumbnails());

    lib.video.clear();
    c.window.notes.clear();
    // The device list is read afresh here. Finding it empty must undo everything the earlier scan
    // left: drawing, labels, cursor and the running preview.
    c.selector.SetSelector(-1);
    EXPECT_EQ(c.window.notes, (std::vector<Note>{{"No video devices found", 2000}}));
    EXPECT_FALSE(c.selector.Scanning());
    EXPECT_TRUE(c.window.drawn.empty());
    EXPECT_TRUE(c.window.labels.empty());
    EXPECT_FALSE(c.window.cursor);
    EXPECT_EQ(c.stream.StreamMode, 0);
    EXPECT_TRUE(lib.running.empty());
}

TEST(SelectorLabels, HidingRemovesAllButTheFirst) {
    FakeLibrary lib;
    Camera c(lib);
    // The argument is the highest index, not a count: labels 0 to 3 are shown.
    c.selector.ShowNums(3);
    EXPECT_EQ(c.selector.HighestLabel(), 3);
    c.selector.HideNum(3);
    EXPECT_EQ(c.selector.HighestLabel(), 2);
    c.selector.HideNums(1);
    EXPECT_EQ(c.selector.HighestLabel(), 0);
    // HighestLabel gives 0 both when label 0 is the last one shown and when none is, so LabelShown
    // is needed to tell the two apart.
    EXPECT_TRUE(c.selector.LabelShown(0));
    c.selector.HideNums(0);
    EXPECT_FALSE(c.selector.LabelShown(0));
    EXPECT_EQ(c.selector.HighestLabel(), 0);
    EXPECT_TRUE(c.window.labels.empty());
}

} // namespace
} // namespace tarvo
