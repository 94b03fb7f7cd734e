// One recorded frame of a 1280 x 720 screen area with a moving picture: grab, convert into the
// frame format, draw the pointer, encode Motion JPEG and write - against ffmpeg's own x11grab
// recording the same area of the same display into Motion JPEG (4:2:0, quantiser 8, as the
// recorder's default quality of 75 % gives) in the same run. Both sides are
// measured in CPU time per frame (the peer paces itself at its frame rate, so its wall time is
// the frame interval). Needs an X display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include "state/settings.h"
#include "video/avi_writer.h"
#include "video/frame_format.h"

#include <xcb/xcb.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using namespace tarvo;

constexpr int kWidth = 1280, kHeight = 720, kPeerFrames = 90;

// A window over the area whose picture moves a little at every Step.
class MovingPicture {
public:
    MovingPicture() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const uint32_t values[] = {s->black_pixel, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, s->root, 0, 0, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c_, window_);
        gc_ = xcb_generate_id(c_);
        xcb_create_gc(c_, gc_, window_, 0, nullptr);
        xcb_flush(c_);
        ok_ = true;
    }
    ~MovingPicture() {
        if (c_)
            xcb_disconnect(c_);
    }
    bool Ok() const { return ok_; }
    void Step() {
        ++t_;
        const uint32_t colour[] = {uint32_t(0x102030 + t_ * 0x050301) & 0xFFFFFF};
        xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, colour);
        const xcb_rectangle_t r = {int16_t((t_ * 7) % (kWidth - 200)),
                                   int16_t((t_ * 3) % (kHeight - 200)), 200, 200};
        xcb_poly_fill_rectangle(c_, window_, gc_, 1, &r);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync() {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    xcb_connection_t *c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    int t_ = 0;
    bool ok_ = false;
};

AviCompressOptions MotionJpeg() {
    AviCompressOptions o;
    o.Codec = FourCC('M', 'J', 'P', 'G');
    return o;
}

void RecordedFrame(benchmark::State &state) {
    MovingPicture picture;
    ScreenGrabber grab;
    if (!picture.Ok() || !grab.Open(kWidth, kHeight)) {
        state.SkipWithError("no X display");
        return;
    }
    PointerPicture pointer;
    ReadPointerPicture(pointer);
    VideoFrame frame;
    MakeFrame(frame, kWidth, kHeight);
    AviWriter writer;
    std::string error, note;
    const std::string path = "/tmp/tarvo-bench-recorder-" + std::to_string(getpid()) + ".avi";
    if (!writer.Open(path, kWidth, kHeight, 30, MotionJpeg(), error, note)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        picture.Step();
        state.ResumeTiming();
        grab.Grab(0, 0);
        CopyScreenToFrame(grab, frame);
        int32_t x = 0, y = 0;
        ReadPointerPosition(x, y);
        DrawPointer(frame, pointer, x - pointer.hotX, y - pointer.hotY);
        if (!writer.Write(frame))
            state.SkipWithError("write failed");
    }
    writer.Close();
    unlink(path.c_str());
}
BENCHMARK(RecordedFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

double ChildCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The peer: one run of ffmpeg recording kPeerFrames frames, its CPU time per frame reported.
void PeerX11Grab(benchmark::State &state) {
    const char *display = std::getenv("DISPLAY");
    MovingPicture picture;
    if (!display || !picture.Ok()) {
        state.SkipWithError("no X display");
        return;
    }
    const std::string path = "/tmp/tarvo-bench-peer-" + std::to_string(getpid()) + ".avi";
    double perFrame = 0;
    for (auto _ : state) {
        const double before = ChildCpuSeconds();
        const pid_t child = fork();
        if (child == 0) {
            execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "x11grab",
                   "-video_size", "1280x720", "-framerate", "30", "-i", display, "-frames:v",
                   std::to_string(kPeerFrames).c_str(), "-c:v", "mjpeg", "-pix_fmt", "yuvj420p",
                   "-q:v", "8", path.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0)
            picture.Step();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("ffmpeg failed");
        perFrame = (ChildCpuSeconds() - before) / kPeerFrames;
        state.SetIterationTime(perFrame);
    }
    state.counters["cpu_ms_per_frame"] = perFrame * 1000;
    unlink(path.c_str());
}
BENCHMARK(PeerX11Grab)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
