#include "capture/video_window.h"

#include <gst/video/videooverlay.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cstdlib>

namespace tarvo::vidcap {

namespace {

bool Checked(xcb_connection_t *c, xcb_void_cookie_t cookie) {
    xcb_generic_error_t *error = xcb_request_check(c, cookie);
    if (!error)
        return true;
    std::free(error);
    return false;
}

struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool blocked = false;
};

// Holds a pad's next buffer back while it lives.
class HeldBranch {
public:
    HeldBranch(GstPad *pad, std::chrono::milliseconds bound) : pad_(pad) {
        if (!pad_)
            return;
        // The probe's own reference to the gate: the streaming thread may run it after we go.
        id_ = gst_pad_add_probe(pad_, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM, Blocked,
                                new std::shared_ptr<Gate>(gate_), [](gpointer p) {
                                    delete static_cast<std::shared_ptr<Gate> *>(p);
                                });
        if (id_ == 0)
            return;
        std::unique_lock<std::mutex> lock(gate_->m);
        gate_->cv.wait_for(lock, bound, [this] { return gate_->blocked; });
    }
    ~HeldBranch() {
        if (id_ != 0)
            gst_pad_remove_probe(pad_, id_);
    }
    HeldBranch(const HeldBranch &) = delete;
    HeldBranch &operator=(const HeldBranch &) = delete;

private:
    static GstPadProbeReturn Blocked(GstPad *, GstPadProbeInfo *, gpointer p) {
        Gate &gate = **static_cast<std::shared_ptr<Gate> *>(p);
        {
            std::lock_guard<std::mutex> lock(gate.m);
            gate.blocked = true;
        }
        gate.cv.notify_all();
        return GST_PAD_PROBE_OK;
    }

    GstPad *pad_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    gulong id_ = 0;
};

} // namespace

std::unique_ptr<VideoWindow> VideoWindow::Create(uintptr_t owner) {
    if (owner == 0 || owner > UINT32_MAX)
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    xcb_screen_t *screen = it.data;
    // The owner must be a window of this display.
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, uint32_t(owner)), &error);
    std::free(error);
    if (!geometry || !screen) {
        std::free(geometry);
        xcb_disconnect(c);
        return nullptr;
    }
    std::free(geometry);
    // The screen's own visual whatever the owner's, so that any X video sink can draw here.
    uint32_t window = xcb_generate_id(c);
    uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    uint32_t values[] = {screen->black_pixel, screen->black_pixel, 0, screen->default_colormap};
    if (!Checked(c, xcb_create_window_checked(c, screen->root_depth, window, uint32_t(owner), 0, 0,
                                              1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                              screen->root_visual, mask, values))) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<VideoWindow>(new VideoWindow(c, window));
}

VideoWindow::~VideoWindow() {
    xcb_unmap_window(connection_, window_);
    xcb_destroy_window(connection_, window_);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    xcb_disconnect(connection_);
    if (scaler_)
        gst_object_unref(scaler_);
    if (sink_)
        gst_object_unref(sink_);
    if (branch_)
        gst_object_unref(branch_);
}

void VideoWindow::SetBranch(GstPad *queueSource) {
    if (branch_)
        gst_object_unref(branch_);
    branch_ = queueSource ? GST_PAD(gst_object_ref(queueSource)) : nullptr;
}

void VideoWindow::SetSink(GstElement *sink) {
    if (sink_)
        gst_object_unref(sink_);
    sink_ = sink && GST_IS_VIDEO_OVERLAY(sink) ? GST_ELEMENT(gst_object_ref(sink)) : nullptr;
}

void VideoWindow::Expose() {
    if (sink_)
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink_));
}

void VideoWindow::SetScaler(GstElement *capsFilter) {
    if (scaler_)
        gst_object_unref(scaler_);
    scaler_ = capsFilter ? GST_ELEMENT(gst_object_ref(capsFilter)) : nullptr;
}

bool VideoWindow::Place(const WindowPlacement &p) {
    // X has no empty windows: a zero or negative side becomes one pixel.
    uint32_t width = uint32_t(std::max(p.width, 1)), height = uint32_t(std::max(p.height, 1));
    uint32_t values[] = {uint32_t(p.x), uint32_t(p.y), width, height};
    uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                    XCB_CONFIG_WINDOW_HEIGHT;
    if (!Checked(connection_, xcb_configure_window_checked(connection_, window_, mask, values)))
        return false;
    if (scaler_) {
        // A frame already past the queue at the old size would stop the stream as not
        // negotiated: the size changes while the queue holds the next frame back. A branch
        // where nothing flows has nothing on its way, so the wait is bounded.
        HeldBranch held(branch_, std::chrono::milliseconds(500));
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, int(width),
                                            "height", G_TYPE_INT, int(height),
                                            "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        g_object_set(scaler_, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    // The checked request has reached the server: the sink reads the new size.
    Expose();
    return true;
}

bool VideoWindow::Show() {
    if (!Checked(connection_, xcb_map_window_checked(connection_, window_)))
        return false;
    Expose();
    return true;
}

} // namespace tarvo::vidcap
