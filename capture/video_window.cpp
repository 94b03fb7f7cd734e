#include "capture/video_window.h"

#include <algorithm>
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
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, int(width),
                                            "height", G_TYPE_INT, int(height),
                                            "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        g_object_set(scaler_, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    return true;
}

bool VideoWindow::Show() { return Checked(connection_, xcb_map_window_checked(connection_, window_)); }

} // namespace tarvo::vidcap
