// The video window: an X11 child window of the owner, made by the library on its own display
// connection, in which the preview sink draws. It selects no pointer or key events, so clicks and
// keys over the video reach the owner by X11's event propagation.
#pragma once

#include <gst/gst.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "capture/slots.h"
#include "capture/window_sizing.h"

namespace tarvo::vidcap {

class VideoWindow : public SlotObject {
public:
    // A hidden child window of `owner` at (0, 0), 1 × 1 pixels; nullptr when there is no display
    // or `owner` is no window of it.
    static std::unique_ptr<VideoWindow> Create(uintptr_t owner);
    ~VideoWindow() override; // hides and destroys the window
    VideoWindow(const VideoWindow &) = delete;
    VideoWindow &operator=(const VideoWindow &) = delete;

    uint32_t Id() const { return window_; }
    // The caps filter that scales the preview to the window's size (a reference is kept).
    void SetScaler(GstElement *capsFilter);
    // The sink drawing here, told of each new size (a reference is kept): it watches no events
    // of the window, which would keep the keys from the owner.
    void SetSink(GstElement *sink);
    // The pad the preview's frames leave their queue by: a new size is set while it is held, so
    // that no frame of the old size is on its way (a reference is kept).
    void SetBranch(GstPad *queueSource);
    // Moves and sizes the window in the owner's client pixels and scales the preview to it;
    // false when the X server refuses.
    bool Place(const WindowPlacement &placement);
    bool Show();

private:
    VideoWindow(xcb_connection_t *connection, uint32_t window)
        : connection_(connection), window_(window) {}

    xcb_connection_t *connection_;
    uint32_t window_;
    // Has the sink read the window's size again and redraw.
    void Expose();

    GstElement *scaler_ = nullptr;
    GstElement *sink_ = nullptr;
    GstPad *branch_ = nullptr;
};

} // namespace tarvo::vidcap
