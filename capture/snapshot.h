// The frame grabber of a preview without audio: the newest frame that reached its app sink, in
// BGR, and the two-call snapshot protocol over it.
#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <mutex>

#include "capture/slots.h"

namespace tarvo::vidcap {

// The 40-byte bitmap information header of a snapshot.
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width, height;
    uint16_t planes, bitCount;
    uint32_t compression, sizeImage;
    int32_t xPelsPerMeter, yPelsPerMeter;
    uint32_t clrUsed, clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

class FrameGrabber : public SlotObject {
public:
    // Keeps the newest sample of `appSink` (a reference to the sink is kept).
    explicit FrameGrabber(GstElement *appSink);
    ~FrameGrabber() override;
    FrameGrabber(const FrameGrabber &) = delete;
    FrameGrabber &operator=(const FrameGrabber &) = delete;

    // DSGetSnapshot on this grabber.
    int32_t Snapshot(int32_t *size, uint8_t *buffer, BitmapInfoHeader *header);

private:
    static GstFlowReturn NewSample(GstElement *sink, gpointer self);
    bool Format(int32_t &width, int32_t &height, int32_t &stride);

    GstElement *sink_;
    std::mutex mutex_;
    GstSample *newest_ = nullptr;
};

} // namespace tarvo::vidcap
