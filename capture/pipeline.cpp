/*
 * Builds a GStreamer pipeline into the caller's record one step at a time, and takes it down
 * again. A start goes through the sources, then the encoder branch with its RTSP server or a bare
 * tee, then the preview window, and last the wait for PLAYING. The main objects go into slots of
 * the record as they are made; the slots own them and the builder only borrows pointers. A step
 * that fails throws, and the start answers with the same tear-down a normal stop uses.
 */
#include "capture/pipeline.h"

#include <gst/video/videooverlay.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "capture/devices.h"
#include "capture/network_stream.h"
#include "capture/slots.h"
#include "capture/snapshot.h"
#include "capture/video_window.h"
#include "capture/window_sizing.h"

namespace tarvo::vidcap {

namespace {

// The longest a start waits for the video's size and for the pipeline to run.
constexpr auto StartBound = std::chrono::seconds(10);

// Carries nothing, because the text of the step that failed is already in Message when this is
// thrown.
struct StepFailed {};

void Require(bool ok) {
    if (!ok)
        throw StepFailed{};
}

GstElement *Make(const char *factory) { return gst_element_factory_make(factory, nullptr); }

// Adds made elements to the pipeline and links them in order.
void AddChain(GstElement *pipeline, std::initializer_list<GstElement *> elements) {
    // All elements are checked before the first is added, so a missing plugin leaves the pipeline
    // as it was.
    bool made = true;
    for (GstElement *e : elements)
        made = made && e != nullptr;
    // Ref-sink followed by unref frees an element that is still floating. For one that a slot
    // already holds the pair cancels out, and the slot's reference stays good.
    if (!made) {
        for (GstElement *e : elements)
            if (e && !GST_OBJECT_PARENT(e))
                gst_object_unref(gst_object_ref_sink(e));
        Require(false);
    }
    // Every element joins the pipeline before the first link is made, since elements can only be
    // linked inside a common parent. The bin also takes over their floating references.
    for (GstElement *e : elements)
        Require(gst_bin_add(GST_BIN(pipeline), e));
    const GstElement *previous = nullptr;
    for (GstElement *e : elements) {
        if (previous)
            Require(gst_element_link(const_cast<GstElement *>(previous), e));
        previous = e;
    }
}

// Links a requested tee pad, whose reference it takes.
void LinkTeePad(GstPad *from, GstElement *to, const char *padName = "sink") {
    GstPad *sink = gst_element_get_static_pad(to, padName);
    bool ok = sink && gst_pad_link(from, sink) == GST_PAD_LINK_OK;
    if (sink)
        gst_object_unref(sink);
    // Dropped before the check, so that a failed link does not keep the reference. The tee holds
    // the pad itself, so a link that was made lasts.
    gst_object_unref(from);
    Require(ok);
}

// Each call makes a new source pad on the tee. The caller owns the reference and hands it on to
// LinkTeePad.
GstPad *RequestPad(GstElement *tee) {
    GstPad *pad = gst_element_request_pad_simple(tee, "src_%u");
    Require(pad != nullptr);
    return pad;
}

// An error the pipeline has reported so far.
bool PipelineFailed(GstElement *pipeline) {
    GstBus *bus = gst_element_get_bus(pipeline);
    // The filtered pop throws away the other messages queued before the error, and takes the error
    // off the bus too. An error is therefore seen once, and whoever reads the same bus later
    // through MediaEvent does not find it.
    GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    if (!message)
        return false;
    gst_message_unref(message);
    return true;
}

// An X video sink that works on this display: the Xv one, else the plain one.
GstElement *VideoSink() {
    if (GstElement *xv = Make("xvimagesink")) {
        // Going to READY makes the sink open the display, which shows whether Xv can be used here.
        // Either way it goes back to NULL, the state an element must be in before it is freed.
        if (gst_element_set_state(xv, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(xv, GST_STATE_NULL);
            return xv;
        }
        gst_element_set_state(xv, GST_STATE_NULL);
        gst_object_unref(gst_object_ref_sink(xv));
    }
    return Make("ximagesink");
}

// Waits for the caps of `pad` and gives their frame size.
bool NegotiatedSize(GstElement *pipeline, GstPad *pad, int32_t &width, int32_t &height) {
    // Polls every 10 ms, because the caps appear only once the source has negotiated on its
    // streaming thread. An error on the bus ends the wait early, and the steady clock keeps the
    // bound true when the system time is changed.
    auto end = std::chrono::steady_clock::now() + StartBound;
    while (std::chrono::steady_clock::now() < end) {
        if (PipelineFailed(pipeline))
            return false;
        if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
            const GstStructure *s = gst_caps_get_structure(caps, 0);
            bool ok = s && gst_structure_get_int(s, "width", &width) &&
                      gst_structure_get_int(s, "height", &height);
            gst_caps_unref(caps);
            return ok;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A change to PLAYING may finish later on other threads, so the state is waited for, up to
// StartBound. ASYNC after that wait means time ran out. NO_PREROLL, which live sources give, is
// accepted as long as PLAYING was reached. The last look at the bus catches an error reported on
// the way.
bool Run(GstElement *pipeline) {
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    GstState current = GST_STATE_NULL;
    GstStateChangeReturn r = gst_element_get_state(
        pipeline, &current, nullptr,
        std::chrono::duration_cast<std::chrono::nanoseconds>(StartBound).count());
    return r != GST_STATE_CHANGE_FAILURE && r != GST_STATE_CHANGE_ASYNC &&
           current == GST_STATE_PLAYING && !PipelineFailed(pipeline);
}

// A slot's own reference to an element, whether or not a bin has it yet.
GstSlot *Held(GstElement *element) { return new GstSlot(gst_object_ref_sink(element)); }

// Lives for a single start. It frees nothing itself: whatever has reached a slot when a step
// throws is left for StopStream.
class Builder {
public:
    explicit Builder(DSState &state) : s_(state) {}

    void Step(const char *text) { s_.Message = text; }

    int32_t Start(const char *videoDevice, const char *audioDevice, int32_t port,
                  int32_t videoOrdinal, int32_t audioOrdinal, int32_t profile, char *url,
                  uintptr_t owner, int32_t *left, int32_t *top, int32_t *width, int32_t *height) {
        Step("Invalid parameters");
        // A start needs somewhere to put the picture: a window, a network address to report, or
        // both.
        Require(owner != 0 || url != nullptr);

        Step("Create GraphBuilder failed");
        pipeline_ = gst_pipeline_new(nullptr);
        Require(pipeline_ != nullptr);
        // The slot sinks the floating reference and so becomes the owner; pipeline_ stays valid
        // while slot 0 is filled.
        s_.GraphBuilder = new GstSlot(pipeline_);

        Step("Get video capture device failed");
        Require(videoDevice && *videoDevice);
        Require(BindDevice(true, videoDevice, &s_.VideoCapture, videoOrdinal) != 0);
        Step("Add video capture filter failed");
        GstElement *video = AddSource(s_.VideoCapture);

        // Here an empty name counts as no device, while the choice of shape below tests only for
        // null. A url with audioDevice "" therefore streams video alone, and a url with a null
        // audioDevice builds no stream and leaves the url buffer untouched.
        bool audio = audioDevice && *audioDevice;
        GstElement *sound = nullptr;
        if (audio) {
            Step("Get audio capture device failed");
            Require(BindDevice(false, audioDevice, &s_.AudioCapture, audioOrdinal) != 0);
            Step("Add audio capture filter failed");
            sound = AddSource(s_.AudioCapture);
        }

        if (url && audioDevice)
            Stream(video, sound, port, profile, url, owner != 0);
        else
            Tee(video, "Connect Video output pin to SmartTee input pin failed");

        // Sound is played locally only when it is not streamed, since its source is linked to one
        // place: with a url and a microphone it goes to the encoder and the preview is silent.
        if (owner)
            Preview(sound, audio && !(url && audioDevice), owner, left, top, width, height);

        Step("Query Media Control interface failed");
        // A second reference to the same pipeline as slot 0, which StopStream looks for first.
        s_.MediaControl = Held(pipeline_);
        Step("Query Event interface failed");
        s_.MediaEvent = new GstSlot(gst_element_get_bus(pipeline_));
        Step("Media Control Run failed");
        // With a preview the pipeline was already set to PLAYING to learn the frame size; this
        // call then mainly waits for it to get there.
        Require(Run(pipeline_));
        Step("Success");
        return 1;
    }

private:
    // The pipeline owns the source once it is added, so the pointer returned is borrowed. A slot
    // that is empty or holds another type fails the step.
    GstElement *AddSource(void *deviceSlot) {
        auto *device = SlotAs<CaptureDevice>(deviceSlot);
        Require(device != nullptr);
        GstElement *source = device->CreateSource();
        Require(source != nullptr);
        Require(gst_bin_add(GST_BIN(pipeline_), source));
        return source;
    }

    void Tee(GstElement *video, const char *connectStep) {
        Step("Create SmartTee filter failed");
        tee_ = Make("tee");
        Require(tee_ != nullptr);
        // Without this a tee with no linked output reports an error upstream and stops the source,
        // which would break the shape that ends in the tee alone.
        g_object_set(tee_, "allow-not-linked", TRUE, nullptr);
        Require(gst_bin_add(GST_BIN(pipeline_), tee_));
        s_.SmartTee = Held(tee_);
        Step(connectStep);
        Require(gst_element_link(video, tee_));
    }

    // Order matters here: the port is bound before the url is written, the factory is mounted
    // before the server starts, and only then is the video linked to the encoder.
    void Stream(GstElement *video, GstElement *sound, int32_t port, int32_t profile, char *url,
                bool owner) {
        Step("Create ASFWrite failed");
        std::unique_ptr<EncoderBranch> made = EncoderBranch::Create(sound != nullptr);
        Require(made != nullptr);
        // Ownership passes to the slot as a raw pointer, so a later throw still finds the branch
        // through the record.
        EncoderBranch *branch = made.release();
        s_.AsfWriter = branch;
        Step("Add ASFWrite filter failed");
        Require(gst_bin_add(GST_BIN(pipeline_), branch->Element()));
        // Profile 0 leaves the branch with the settings it was created with.
        if (profile != 0) {
            Step("Configure ASFWrite filter failed");
            branch->ApplyProfile(profile);
        }
        Step("Query FileSinkFilter failed");
        auto *feed = new StreamFeed(*branch);
        s_.FileSink = feed;
        // No file, service provider, live flag or sink list here: the steps pass.
        for (const char *step : {"Set filename failed", "Getting service provider failed",
                                 "Query Service form IServiceProvider failed",
                                 "Setting live source failed", "Remove Sink failed"})
            Step(step);
        Step("WMCreateWriterNetworkSink failed");
        auto *server = new StreamServer();
        s_.NetworkSink = server;
        Step("Port opening failed");
        const StreamAccess &access = CurrentStreamAccess();
        // The address rule is checked first, so a refused address never gets a port. Url() is read
        // after Open because port 0 is replaced by a real one only when binding.
        Require(StreamAccessAllowed(access) && server->Open(access, port));
        std::string address = server->Url();
        // Strictly smaller, to keep room for the closing zero. The whole buffer is cleared first,
        // and an address that does not fit leaves it untouched.
        if (address.size() < size_t(DSUrlSize)) {
            std::memset(url, 0, size_t(DSUrlSize));
            std::memcpy(url, address.c_str(), address.size());
        }
        Step("AddSink failed");
        s_.ServiceProvider = new GstSlot(server->MountPoints());
        GstRTSPMediaFactory *factory = feed->CreateFactory(sound != nullptr);
        // Access is restricted before the factory is mounted, so no client can reach it
        // unrestricted.
        server->Protect(factory);
        // The slot gets a reference of its own, because adding the factory to the mount points
        // below takes over the one CreateFactory returned.
        s_.WriterAdvanced = new GstSlot(g_object_ref(factory));
        gst_rtsp_mount_points_add_factory(
            GST_RTSP_MOUNT_POINTS(SlotAs<GstSlot>(s_.ServiceProvider)->Object()), "/stream",
            factory);
        // The mount points are needed only to register the factory. Keeping them in a slot
        // meanwhile lets StopStream free them if a call in between throws.
        ReleaseSlot(s_.ServiceProvider);
        Require(server->Start());

        // The tee is needed only when the preview shares the video; otherwise the source feeds the
        // encoder directly.
        if (owner) {
            Tee(video, "Connect Video output pin to SmartTee input pin failed");
            Step("Connect SmartTee output pin to ASFWritter input pin failed");
            LinkTeePad(RequestPad(tee_), branch->Element(), "video");
        } else {
            Step("Connect Video output pin to ASFWritter input pin failed");
            Require(gst_element_link_pads(video, "src", branch->Element(), "video"));
        }
        if (sound) {
            Step("Connect Audio output pin to ASFWritter input pin failed");
            Require(gst_element_link_pads(sound, "src", branch->Element(), "audio"));
        }
    }

    void Grabber() {
        Step("Create Sample Grabber filter failed");
        GstElement *queue = Make("queue"), *convert = Make("videoconvert"),
                   *format = Make("capsfilter"), *sink = Make("appsink");
        Require(queue && convert && format && sink);
        s_.GrabberFilter = Held(sink);
        Step("Add SampleGrabber filter failed");
        // A full queue drops its oldest frames instead of blocking, so slow grabbing cannot hold
        // up the tee and with it the preview.
        gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
        AddChain(pipeline_, {queue, convert, format, sink});
        Step("Get Sample Grabber interface failed");
        s_.SampleGrabber = new FrameGrabber(sink);
        Step("Set Sample Grabber media type failed");
        // FrameGrabber accepts only BGR, so the filter makes videoconvert produce it. The caps are
        // set before the pipeline runs, in time for the first negotiation.
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr);
        g_object_set(format, "caps", caps, nullptr);
        gst_caps_unref(caps);
        Step("Activate BufferSamples failed");
        Step("Get SampleGrabber input pin failed");
        GstPad *pad = RequestPad(tee_);
        Step("Connect SmartTee output pin to SampleGrabber input pin failed");
        LinkTeePad(pad, queue);
        Step("Get SampleGrabber output pin failed");
    }

    // Builds the picture's chain, opens its window and starts the pipeline. It needs tee_, so
    // Stream or Tee must have run before it.
    void Preview(GstElement *sound, bool renderAudio, uintptr_t owner, int32_t *left,
                 int32_t *top, int32_t *width, int32_t *height) {
        Step("Get SmartTee 2nd output pin failed");
        GstPad *previewPad = RequestPad(tee_);
        if (!sound)
            Grabber();

        Step("Video render failed");
        GstElement *queue = Make("queue"), *convert = Make("videoconvert"),
                   *scale = Make("videoscale"), *size = Make("capsfilter"), *sink = VideoSink();
        if (queue)
            gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
        // The picture is stretched to the size asked for, without black bars; the sink is told the
        // same below.
        if (scale)
            g_object_set(scale, "add-borders", FALSE, nullptr);
        if (sink) {
            // Frames are drawn as they arrive rather than at their timestamps, which keeps the
            // preview's delay low.
            g_object_set(sink, "sync", FALSE, nullptr);
            if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "force-aspect-ratio"))
                g_object_set(sink, "force-aspect-ratio", FALSE, nullptr);
        }
        // Throws when an element is missing, so the null checks above are enough and queue and
        // sink can be used freely from here on.
        AddChain(pipeline_, {queue, convert, scale, size, sink});
        LinkTeePad(previewPad, queue);

        if (renderAudio) {
            Step("Get Audio output pin failed");
            Step("Audio render failed");
            GstElement *audioQueue = Make("queue");
            // With test devices the sound goes to a sink that discards it, so no sound hardware is
            // needed.
            AddChain(pipeline_, {audioQueue, Make("audioconvert"), Make("audioresample"),
                                 Make(TestDevicesActive() ? "fakesink" : "autoaudiosink")});
            Require(gst_element_link(sound, audioQueue));
        }

        Step("Query Video window interface failed");
        Require(GST_IS_VIDEO_OVERLAY(sink));
        Step("Set Video window owner failed");
        std::unique_ptr<VideoWindow> made = VideoWindow::Create(owner);
        Require(made != nullptr);
        VideoWindow *window = made.release();
        s_.VideoWindow = window;
        window->SetScaler(size);
        GstPad *branch = gst_element_get_static_pad(queue, "src");
        window->SetBranch(branch);
        if (branch)
            gst_object_unref(branch);
        // The sink would take the keys typed over the picture for itself; left alone, clicks
        // and keys reach the owner by propagation. The window tells it of its sizes instead.
        gst_video_overlay_handle_events(GST_VIDEO_OVERLAY(sink), FALSE);
        window->SetSink(sink);
        // Must come before the pipeline runs; a sink that has no window handle by its first frame
        // opens a window of its own.
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink), window->Id());
        Step("Set Video window messages failed");

        Step("Get Video window size failed");
        // Started here, ahead of Run, because the default placement needs the frame size and that
        // is known only after the source has negotiated.
        Require(gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE);
        // The tee's input is read because it carries the camera's own size, before videoscale
        // changes it.
        GstPad *teeIn = gst_element_get_static_pad(tee_, "sink");
        int32_t W = 0, H = 0;
        bool sized = NegotiatedSize(pipeline_, teeIn, W, H);
        gst_object_unref(teeIn);
        Require(sized);
        Step("Set Video window style failed");
        Step("Set Video window size failed");
        std::optional<WindowPlacement> placement = PlaceVideoWindow(left, top, width, height, W, H);
        Require(placement.has_value());
        window->Place(*placement);
        Step("Set Video window visible failed");
        Require(window->Show());
    }

    DSState &s_;
    GstElement *pipeline_ = nullptr; // held by slot 0
    GstElement *tee_ = nullptr;      // held by slot 3
};

} // namespace

int32_t StartStream(DSState &state, const char *videoDevice, const char *audioDevice,
                    int32_t port, int32_t videoOrdinal, int32_t audioOrdinal, int32_t profile,
                    char *url, uintptr_t owner, int32_t *left, int32_t *top, int32_t *width,
                    int32_t *height) {
    // A record still running is stopped first: building over it would leak its pipeline and
    // leave its server holding the port.
    StopStream(state);
    // Catches everything, including errors thrown by the classes used here, so no exception
    // reaches the caller. The result is 1 for a running pipeline and 0 for an emptied record.
    try {
        return Builder(state).Start(videoDevice, audioDevice, port, videoOrdinal, audioOrdinal,
                                    profile, url, owner, left, top, width, height);
    } catch (...) {
        StopStream(state);
        return 0;
    }
}

// Does nothing on an empty record, so it can be called at any point and more than once.
void StopStream(DSState &state) {
    try {
        // The pipeline stops first whether or not the start got as far as its run control, so
        // that no sink draws into a window that is going.
        for (void *slot : {state.MediaControl, state.GraphBuilder})
            if (auto *pipeline = SlotAs<GstSlot>(slot)) {
                gst_element_set_state(pipeline->Element(), GST_STATE_NULL);
                break;
            }
        // Clients are dropped while the feed and the encoder branch still exist; the server object
        // itself goes in the loop below.
        if (auto *server = SlotAs<StreamServer>(state.NetworkSink))
            server->Close();
        // The window goes ahead of the slot order. Its slot is null afterwards, so the loop passes
        // over it.
        ReleaseSlot(state.VideoWindow);
        for (int i = 0; i < DSObjectSlots; ++i)
            ReleaseSlot(Slot(state, i));
    } catch (...) {
    }
}

} // namespace tarvo::vidcap
