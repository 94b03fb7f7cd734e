// The capture library's record of one capture pipeline, shared by the library and the program.
//
// The caller allocates it zeroed and passes it to every call; the library fills slots 0 to 15
// with its own objects and owns them until the stop call releases them. The program reads only
// VideoCapture and AudioCapture (to hand them to DSShowSettings) and never releases a slot.
// Message is a constant text of the library naming the step the start call last attempted; it
// survives every stop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo {

struct DSState {
    void *GraphBuilder;    // the pipeline
    void *VideoCapture;    // the bound video device
    void *AudioCapture;    // the bound audio device, null without audio
    void *SmartTee;        // the tee after the video source
    void *GrabberFilter;   // the frame grabber's sink
    void *SampleGrabber;   // the newest frame the grabber holds
    void *Reserved1;       // never set
    void *Reserved2;       // never set
    void *VideoWindow;     // the child window the preview is shown in
    void *MediaControl;    // the run control
    void *MediaEvent;      // the pipeline's bus
    void *AsfWriter;       // the stream's encoder branch
    void *FileSink;        // the stream's encoded-sample sinks
    void *WriterAdvanced;  // the stream's mount
    void *NetworkSink;     // the RTSP server
    void *ServiceProvider; // a temporary of the start call
    const char *Message;   // the last step attempted
};

static_assert(sizeof(void *) == 8, "the record is laid out for 64-bit pointers");
static_assert(sizeof(DSState) == 136);
static_assert(offsetof(DSState, VideoCapture) == 8);
static_assert(offsetof(DSState, AudioCapture) == 16);
static_assert(offsetof(DSState, Message) == 128);

// The slots that hold objects: a record is empty when all of them are null.
inline constexpr int DSObjectSlots = 16;

// The size of the device-list buffer: list mode never writes past it.
inline constexpr int32_t DSDeviceListSize = 16384;

// The size of the URL buffer of a network stream, terminator included.
inline constexpr int32_t DSUrlSize = 256;

} // namespace tarvo
