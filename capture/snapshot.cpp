/*
 * Keeps the newest frame that reaches an app sink and copies it out on request as a bottom-up
 * 24-bit bitmap. A streaming thread replaces the stored sample while callers read it, and the
 * mutex guards that one pointer. A caller normally asks for the size first, then calls again with
 * a buffer.
 */
#include "capture/snapshot.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

namespace tarvo::vidcap {

FrameGrabber::FrameGrabber(GstElement *appSink) : sink_(GST_ELEMENT(gst_object_ref(appSink))) {
    // One buffer with dropping means a late reader gets a fresh frame and the sink never blocks
    // the pipeline.
    g_object_set(sink_, "emit-signals", TRUE, "max-buffers", 1u, "drop", TRUE, "sync", FALSE,
                 nullptr);
    g_signal_connect(sink_, "new-sample", G_CALLBACK(NewSample), this);
}

FrameGrabber::~FrameGrabber() {
    // Disconnecting does not wait for a handler already running, so the pipeline has to be stopped
    // before this, as StopStream does.
    g_signal_handlers_disconnect_by_data(sink_, this);
    gst_object_unref(sink_);
    if (newest_)
        gst_sample_unref(newest_);
}

// On a streaming thread.
GstFlowReturn FrameGrabber::NewSample(GstElement *sink, gpointer self) {
    GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
    if (!sample)
        return GST_FLOW_OK;
    auto *grabber = static_cast<FrameGrabber *>(self);
    std::lock_guard lock(grabber->mutex_);
    if (grabber->newest_)
        gst_sample_unref(grabber->newest_);
    grabber->newest_ = sample;
    return GST_FLOW_OK;
}

// Reads the negotiated caps, so the size can be known before a frame has been stored.
bool FrameGrabber::Format(int32_t &width, int32_t &height, int32_t &stride) {
    GstPad *pad = gst_element_get_static_pad(sink_, "sink");
    GstCaps *caps = pad ? gst_pad_get_current_caps(pad) : nullptr;
    if (pad)
        gst_object_unref(pad);
    GstVideoInfo info;
    bool ok = caps && gst_video_info_from_caps(&info, caps) &&
              GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR;
    if (caps)
        gst_caps_unref(caps);
    if (!ok)
        return false;
    width = GST_VIDEO_INFO_WIDTH(&info);
    height = GST_VIDEO_INFO_HEIGHT(&info);
    // Rows are rounded up to 4 bytes: width 322 has 966 bytes of pixels and a stride of 968.
    stride = (width * 3 + 3) / 4 * 4;
    return true;
}

int32_t FrameGrabber::Snapshot(int32_t *size, uint8_t *buffer, BitmapInfoHeader *header) {
    if (!size)
        return 1;
    int32_t width = 0, height = 0, stride = 0;
    // A size query: no pixels are copied, and the header is filled only on this path.
    if (*size == 0 || !buffer) {
        if (!Format(width, height, stride)) {
            *size = 0;
            return 0;
        }
        *size = stride * height;
        if (header)
            *header = {40, width, height, 1, 24, 0, uint32_t(*size), 0, 0, 0, 0};
        return 1;
    }
    GstSample *sample = nullptr;
    {
        // Only the reference is taken under the lock. The copy runs outside it, so the streaming
        // thread is not held up and the frame outlives its replacement.
        std::lock_guard lock(mutex_);
        if (newest_)
            sample = gst_sample_ref(newest_);
    }
    if (!sample)
        return 0;
    GstVideoInfo info;
    GstVideoFrame frame;
    bool ok = gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
              GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR &&
              gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ);
    if (ok) {
        width = GST_VIDEO_INFO_WIDTH(&info);
        height = GST_VIDEO_INFO_HEIGHT(&info);
        stride = (width * 3 + 3) / 4 * 4;
        const auto *pixels = static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        int sourceStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        // Bottom-up rows, each padded to 4 bytes; at most *size bytes.
        int64_t limit = *size, copied = 0;
        for (int32_t row = 0; row < height && copied < limit; ++row) {
            const uint8_t *from = pixels + int64_t(height - 1 - row) * sourceStride;
            // A short buffer gets a cut picture: for 2 by 2 pixels the stride is 8, and 12 bytes
            // take the bottom row with 2 zero bytes, then 4 bytes of the top row.
            int64_t n = std::min<int64_t>(stride, limit - copied);
            int64_t line = std::min<int64_t>(n, int64_t(width) * 3);
            std::memcpy(buffer + copied, from, size_t(line));
            std::memset(buffer + copied + line, 0, size_t(n - line));
            copied += n;
        }
        *size = int32_t(copied);
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return ok ? 1 : 0;
}

} // namespace tarvo::vidcap
