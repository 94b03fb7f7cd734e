/*
 * Encodes captured video and audio and serves them to RTSP clients. Raw buffers enter an encoder
 * bin, whose app sinks hand encoded samples to a shared feed core; the core copies each one, with
 * its time shifted to the client's own start, into the app sources of the attached media. Samples
 * arrive on the pipeline's streaming threads while the server runs its own main loop on another
 * thread, so a mutex guards the client list. The server must be opened before it is started, since
 * opening creates the socket that the loop listens on.
 */
#include "capture/network_stream.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/video/video.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace tarvo::vidcap {

// --- Access ----------------------------------------------------------------------------------

namespace {

StreamAccess access;

// The zeros are written through a volatile pointer because the compiler could otherwise drop
// stores to text that is about to be discarded. Clearing the string alone would leave most of its
// characters in memory.
void Wipe(std::string &text) {
    volatile char *p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

GInetAddress *ParseAddress(const std::string &address) {
    return g_inet_address_new_from_string(address.c_str());
}

} // namespace

// The address is parsed before anything changes, so a refused one leaves the earlier address, user
// and password in force. Only numeric IPv4 or IPv6 text parses, not a host name. Whether the
// address may be used without a password is decided separately, in StreamAccessAllowed.
bool SetStreamAccess(const char *address, const char *user, const char *password) {
    std::string a = address && *address ? address : "127.0.0.1";
    GInetAddress *parsed = ParseAddress(a);
    if (!parsed)
        return false;
    g_object_unref(parsed);
    access.address = a;
    access.user = user ? user : "";
    Wipe(access.password);
    access.password = password ? password : "";
    return true;
}

const StreamAccess &CurrentStreamAccess() { return access; }

bool StreamAccessAllowed(const StreamAccess &a) {
    GInetAddress *parsed = ParseAddress(a.address);
    if (!parsed)
        return false;
    bool loopback = g_inet_address_get_is_loopback(parsed);
    g_object_unref(parsed);
    return loopback || (!a.user.empty() && !a.password.empty());
}

// The rate is the total in kbit/s for video and audio together. Profile 1 gives 56 and profile 4
// gives 768; 0 or 5 gives no value, and ApplyProfile then leaves the encoders as they are.
std::optional<int32_t> ProfileBitRate(int32_t profile) {
    static constexpr int32_t rates[] = {56, 100, 256, 768};
    if (profile < 1 || profile > 4)
        return std::nullopt;
    return rates[profile - 1];
}

// --- Encoder branch --------------------------------------------------------------------------

namespace {

// A key frame at least every 2 seconds, whatever the frame rate: the encoder is asked for one
// when 2 seconds have passed since the last time it was.
GstPadProbeReturn KeyFrameEveryTwoSeconds(GstPad *pad, GstPadProbeInfo *info, gpointer last) {
    auto &previous = *static_cast<GstClockTime *>(last);
    GstClockTime pts = GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info));
    if (!GST_CLOCK_TIME_IS_VALID(pts))
        return GST_PAD_PROBE_OK;
    // With the last request at 10 s, frames stamped from 10 s to just under 12 s pass untouched
    // and one at 12 s triggers a request. A time earlier than the last one triggers it too, so a
    // clock that jumps back cannot hold off key frames until it has caught up.
    if (GST_CLOCK_TIME_IS_VALID(previous) && pts >= previous && pts < previous + 2 * GST_SECOND)
        return GST_PAD_PROBE_OK;
    // The first frame only sets the starting time, as an encoder opens with a key frame anyway.
    // Later requests go into the pad before the probed buffer continues, so the encoder sees the
    // request ahead of that frame. TRUE asks for the stream headers to be repeated with it.
    if (GST_CLOCK_TIME_IS_VALID(previous))
        gst_pad_send_event(pad, gst_video_event_new_downstream_force_key_unit(
                                    GST_CLOCK_TIME_NONE, GST_CLOCK_TIME_NONE, GST_CLOCK_TIME_NONE,
                                    TRUE, 0));
    previous = pts;
    return GST_PAD_PROBE_OK;
}

void DeleteClockTime(gpointer time) { delete static_cast<GstClockTime *>(time); }

GstElement *Make(const char *factory) { return gst_element_factory_make(factory, nullptr); }

// Gives the bin an outer sink pad that forwards to the first element's own. The ghost pad keeps
// its own hold on the target, so the reference taken here is dropped.
bool Ghost(GstElement *bin, GstElement *first, const char *name) {
    GstPad *pad = gst_element_get_static_pad(first, "sink");
    bool ok = gst_element_add_pad(bin, gst_ghost_pad_new(name, pad));
    gst_object_unref(pad);
    return ok;
}

// Adds the chain to the bin and links it; false (the elements then belong to the bin) when an
// element is missing or a link fails.
bool Chain(GstElement *bin, std::vector<GstElement *> elements) {
    bool ok = true;
    // The loop goes on past a missing element so that the remaining ones still get an owner;
    // stopping early would leak them.
    for (GstElement *e : elements) {
        if (e)
            gst_bin_add(GST_BIN(bin), e);
        else
            ok = false;
    }
    for (size_t i = 1; ok && i < elements.size(); ++i)
        ok = gst_element_link(elements[i - 1], elements[i]);
    return ok;
}

// When full, the queue drops its oldest buffers instead of blocking the thread that feeds it, so a
// slow encoder loses frames rather than stalling the elements before the bin.
GstElement *LiveQueue() {
    GstElement *queue = Make("queue");
    if (queue)
        gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
    return queue;
}

} // namespace

std::unique_ptr<EncoderBranch> EncoderBranch::Create(bool audio) {
    std::unique_ptr<EncoderBranch> branch(new EncoderBranch(gst_bin_new(nullptr)));
    GstElement *bin = branch->Element();
    GstElement *queue = LiveQueue(), *convert = Make("videoconvert");
    branch->videoEncoder_ = Make("x264enc");
    branch->videoSink_ = Make("appsink");
    if (branch->videoEncoder_) {
        gst_util_set_object_arg(G_OBJECT(branch->videoEncoder_), "tune", "zerolatency");
        gst_util_set_object_arg(G_OBJECT(branch->videoEncoder_), "speed-preset", "ultrafast");
        // One encoder thread: frames cut into slices by sliced threads reached clients with
        // slices missing, and frame threads held frames back until a start with a window ran
        // out of time.
        g_object_set(branch->videoEncoder_, "sliced-threads", FALSE, "threads", 1u, nullptr);
        GstPad *pad = gst_element_get_static_pad(branch->videoEncoder_, "sink");
        // The probe owns the heap-allocated time, which starts as "none" and is deleted when the
        // probe goes.
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, KeyFrameEveryTwoSeconds,
                          new GstClockTime(GST_CLOCK_TIME_NONE), DeleteClockTime);
        gst_object_unref(pad);
    }
    // 4:2:0, which every player decodes; the encoder would take 4:4:4 where it is offered.
    GstElement *planar = Make("capsfilter");
    if (planar) {
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
        g_object_set(planar, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    // The order of the two tests matters: Ghost takes a pad from the queue and may run only once
    // Chain has found that every element exists.
    if (!Chain(bin, {queue, convert, planar, branch->videoEncoder_, branch->videoSink_}) ||
        !Ghost(bin, queue, "video"))
        return nullptr;
    if (audio) {
        GstElement *aqueue = LiveQueue(), *aconvert = Make("audioconvert"),
                   *resample = Make("audioresample");
        branch->audioEncoder_ = Make("opusenc");
        branch->audioSink_ = Make("appsink");
        if (!Chain(bin, {aqueue, aconvert, resample, branch->audioEncoder_, branch->audioSink_}) ||
            !Ghost(bin, aqueue, "audio"))
            return nullptr;
    }
    // The feed depends on the "new-sample" signal, which an app sink emits only when asked to.
    // Without sync, samples are handed over as soon as they are encoded, not at their presentation
    // time. At 30 waiting samples the oldest is dropped, so the sink does not block the encoder.
    // Without audio the second sink is null and is skipped.
    for (GstElement *sink : {branch->videoSink_, branch->audioSink_})
        if (sink)
            g_object_set(sink, "emit-signals", TRUE, "sync", FALSE, "max-buffers", 30u, "drop",
                         TRUE, nullptr);
    return branch;
}

void EncoderBranch::ApplyProfile(int32_t profile) {
    std::optional<int32_t> total = ProfileBitRate(profile);
    if (!total)
        return;
    // Audio takes a small share that grows with the total; Opus needs at least 6 kbit/s.
    int32_t audioKbps = audioEncoder_ ? (*total <= 100 ? 16 : *total <= 256 ? 32 : 64) : 0;
    // Profile 1 with audio leaves 56 - 16 = 40 kbit/s for video, which is below 64 and so gets the
    // 1000 ms buffer. Profile 2 leaves 100 - 16 = 84 and profile 4 leaves 768 - 64 = 704, both
    // with 600 ms. Profile 1 without audio gives video all 56 and still takes the larger buffer.
    const int32_t videoKbps = *total - audioKbps;
    // At the lowest rate the encoder's default buffer (600 ms) cannot take the key frame forced
    // every 2 seconds, and the rate control then starves the frames after it: a busy picture
    // came out at half its rate. A second's buffer holds it.
    g_object_set(videoEncoder_, "bitrate", guint(videoKbps), "vbv-buf-capacity",
                 guint(videoKbps < 64 ? 1000 : 600), nullptr);
    // The Opus encoder takes bits per second, while the video encoder above takes kilobits.
    if (audioEncoder_)
        g_object_set(audioEncoder_, "bitrate", gint(audioKbps * 1000), nullptr);
}

// --- Feed ------------------------------------------------------------------------------------

// One client's media: its app sources and where its time starts.
struct Attachment {
    GstRTSPMedia *media; // not held: the media detaches itself when it is unprepared
    GstElement *video = nullptr, *audio = nullptr;
    // Set together with `offset` at the client's first key frame; until then the offset has no
    // meaning.
    bool started = false;
    bool videoPrimed = false, audioPrimed = false;
    bool playing = false; // the client has asked to play
    bool waitKey = false; // the client plays from the next key frame
    GstClockTime offset = 0;
};

// Spreads encoded samples over the attached clients. The mutex covers the attachment list, which
// streaming threads read and change in Push while media signals add, restart and remove entries.
// The core owns a reference to the video sink and uses it as the entry point for events that
// travel upstream to the encoder.
struct FeedCore {
    std::mutex mutex;
    std::vector<Attachment> attachments;
    GstElement *videoSink = nullptr; // asked for key frames
    bool audio = false;

    ~FeedCore() {
        for (Attachment &a : attachments)
            Release(a);
        if (videoSink)
            gst_object_unref(videoSink);
    }
    // Drops the references that Attach took but leaves the pointers set, so the caller must
    // discard the attachment afterwards or it would be released twice.
    static void Release(Attachment &a) {
        if (a.video)
            gst_object_unref(a.video);
        if (a.audio)
            gst_object_unref(a.audio);
    }

    void Push(GstSample *sample, bool video) {
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstCaps *caps = gst_sample_get_caps(sample);
        if (!buffer)
            return;
        // Running times, which video and audio share (an encoder may shift its timestamps).
        const GstSegment *segment = gst_sample_get_segment(sample);
        auto running = [segment](GstClockTime t) {
            if (!GST_CLOCK_TIME_IS_VALID(t) || !segment || segment->format != GST_FORMAT_TIME)
                return t;
            // The return value tells the sign of the running time; a time before the segment's
            // start is negative and is clamped to 0. In a plain segment starting at 100 s, 103 s
            // becomes 3 s and 99 s becomes 0.
            guint64 r = 0;
            return gst_segment_to_running_time_full(segment, GST_FORMAT_TIME, t, &r) > 0
                       ? GstClockTime(r)
                       : GstClockTime(0);
        };
        GstClockTime pts = running(GST_BUFFER_PTS(buffer));
        GstClockTime dts = running(GST_BUFFER_DTS(buffer));
        std::lock_guard lock(mutex);
        for (Attachment &a : attachments) {
            GstElement *target = video ? a.video : a.audio;
            if (!target || !GST_CLOCK_TIME_IS_VALID(pts))
                continue;
            // A buffer without the delta flag can be decoded on its own. Audio does not count as a
            // key here, so it can neither start a client nor end its wait for a key frame.
            bool key = video && !GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT);
            if (!a.started) {
                // A client starts at a key frame of the video; audio waits for it.
                if (!key)
                    continue;
                a.started = true;
                a.offset = pts;
            }
            // Audio may arrive after the starting key frame yet belong before it, and the unsigned
            // subtraction below would wrap. With an offset of 5 s, a sample at 4.98 s is skipped
            // and one at 5.02 s is sent as 0.02 s.
            if (pts < a.offset)
                continue;
            // Until the client plays, its media gets one sample of each stream, enough to know
            // the formats; what more came would reach the client in one burst, too much at once.
            bool &primed = video ? a.videoPrimed : a.audioPrimed;
            if (!a.playing && primed)
                continue;
            primed = true;
            // After a play request both streams are held back until a video key frame arrives, so
            // audio does not run ahead of the picture.
            if (a.waitKey) {
                if (!key)
                    continue;
                a.waitKey = false;
            }
            // The format must be known to the app source before its first buffer, and is set again
            // only when it changes. The getter returns a reference, which is released below.
            GstCaps *current = gst_app_src_get_caps(GST_APP_SRC(target));
            if (caps && (!current || !gst_caps_is_equal(current, caps)))
                gst_app_src_set_caps(GST_APP_SRC(target), caps);
            if (current)
                gst_caps_unref(current);
            // Clients have different offsets, so each needs its own timestamps. The copy has its
            // own metadata but normally shares the encoded bytes, which keeps the cost per client
            // small.
            GstBuffer *copy = gst_buffer_copy(buffer);
            GST_BUFFER_PTS(copy) = pts - a.offset;
            // A decoding time that is missing or earlier than the offset falls back to the
            // presentation time, since the difference would otherwise wrap to a huge value.
            GST_BUFFER_DTS(copy) =
                GST_CLOCK_TIME_IS_VALID(dts) && dts >= a.offset ? dts - a.offset : pts - a.offset;
            // The push takes over the copy, so it is not released here.
            gst_app_src_push_buffer(GST_APP_SRC(target), copy);
        }
    }

    // Finds the app sources by the names the stream factory gives them; a name changed in one
    // place must be changed in the other. The lookups return references, which the attachment
    // holds until Release.
    void Attach(GstRTSPMedia *media) {
        GstElement *element = gst_rtsp_media_get_element(media);
        if (!element)
            return;
        Attachment a{media};
        a.video = gst_bin_get_by_name(GST_BIN(element), "videosrc");
        if (audio)
            a.audio = gst_bin_get_by_name(GST_BIN(element), "audiosrc");
        gst_object_unref(element);
        {
            std::lock_guard lock(mutex);
            attachments.push_back(a);
        }
        // Asks for a key frame now, so that the new client need not wait up to 2 seconds to start.
        // The lock is already released: the event goes up to the encoder, whose output may at that
        // moment be waiting for the mutex in Push.
        if (videoSink)
            gst_element_send_event(videoSink, gst_video_event_new_upstream_force_key_unit(
                                                  GST_CLOCK_TIME_NONE, TRUE, 0));
    }

    // A client that plays goes on from the next key frame, keeping its time.
    void Restart(GstRTSPMedia *media) {
        {
            std::lock_guard lock(mutex);
            for (Attachment &a : attachments)
                if (a.media == media) {
                    a.playing = true;
                    a.waitKey = true;
                }
        }
        if (videoSink)
            gst_element_send_event(videoSink, gst_video_event_new_upstream_force_key_unit(
                                                  GST_CLOCK_TIME_NONE, TRUE, 0));
    }

    void Detach(GstRTSPMedia *media) {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < attachments.size();) {
            // Erasing moves the next entry to the same index, so the index advances only when
            // nothing was removed.
            if (attachments[i].media == media) {
                Release(attachments[i]);
                attachments.erase(attachments.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
};

namespace {

using WeakFeed = std::weak_ptr<FeedCore>;

// Each signal connection owns a weak pointer on the heap; GLib calls this when the connection's
// closure is destroyed.
void DeleteWeakFeed(gpointer data, GClosure *) { delete static_cast<WeakFeed *>(data); }

// On a streaming thread of the pipeline.
GstFlowReturn OnSample(GstAppSink *sink, bool video, WeakFeed *weak) {
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    // Locking keeps the core alive for the length of the push. Once the feed is gone the sample is
    // still pulled and released, just not passed on.
    if (std::shared_ptr<FeedCore> core = weak->lock())
        core->Push(sample, video);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn OnVideoSample(GstAppSink *sink, gpointer weak) {
    return OnSample(sink, true, static_cast<WeakFeed *>(weak));
}

GstFlowReturn OnAudioSample(GstAppSink *sink, gpointer weak) {
    return OnSample(sink, false, static_cast<WeakFeed *>(weak));
}

void OnUnprepared(GstRTSPMedia *media, gpointer weak) {
    if (std::shared_ptr<FeedCore> core = static_cast<WeakFeed *>(weak)->lock())
        core->Detach(media);
}

void OnNewState(GstRTSPMedia *media, gint state, gpointer weak) {
    // Other states, such as the pause while a media is being prepared, must not count as a play
    // request, or the client would be fed before it asks.
    if (state != GST_STATE_PLAYING)
        return;
    if (std::shared_ptr<FeedCore> core = static_cast<WeakFeed *>(weak)->lock())
        core->Restart(media);
}

void OnMediaConfigure(GstRTSPMediaFactory *, GstRTSPMedia *media, gpointer weak) {
    std::shared_ptr<FeedCore> core = static_cast<WeakFeed *>(weak)->lock();
    if (!core)
        return;
    // The detach handler is connected before the media is attached. The attachment keeps the media
    // as a bare pointer, so it has to be removed when the media is torn down.
    g_signal_connect_data(media, "unprepared", G_CALLBACK(OnUnprepared),
                          new WeakFeed(core), DeleteWeakFeed, GConnectFlags(0));
    g_signal_connect_data(media, "new-state", G_CALLBACK(OnNewState), new WeakFeed(core),
                          DeleteWeakFeed, GConnectFlags(0));
    core->Attach(media);
}

void Connect(gpointer instance, const char *signal, GCallback callback,
             const std::shared_ptr<FeedCore> &core) {
    g_signal_connect_data(instance, signal, callback, new WeakFeed(core), DeleteWeakFeed,
                          GConnectFlags(0));
}

} // namespace

} // namespace tarvo::vidcap

// The media factory of the mount: each client's media is a bin of app sources and payloaders,
// built element by element.
extern "C" {

// The parent structure must stay the first member, because GObject treats a pointer to this object
// as a pointer to its parent.
struct VidcapStreamFactory {
    GstRTSPMediaFactory parent;
    gboolean audio;
};

struct VidcapStreamFactoryClass {
    GstRTSPMediaFactoryClass parent_class;
};

G_DEFINE_TYPE(VidcapStreamFactory, vidcap_stream_factory, GST_TYPE_RTSP_MEDIA_FACTORY)

static GstElement *vidcap_stream_factory_create_element(GstRTSPMediaFactory *factory,
                                                        const GstRTSPUrl *) {
    auto *self = reinterpret_cast<VidcapStreamFactory *>(factory);
    GstElement *bin = gst_bin_new(nullptr);
    struct Branch {
        const char *source, *payloader, *name;
        guint type;
    };
    // The server library finds the payloaders by the names "pay0", "pay1" and so on, numbered
    // without gaps. 96 and 97 lie in the RTP range for dynamically assigned payload types, and the
    // two streams need different ones.
    std::vector<Branch> branches = {{"videosrc", "rtph264pay", "pay0", 96}};
    if (self->audio)
        branches.push_back({"audiosrc", "rtpopuspay", "pay1", 97});
    for (const Branch &b : branches) {
        GstElement *source = gst_element_factory_make("appsrc", b.source);
        GstElement *payloader = gst_element_factory_make(b.payloader, b.name);
        if (!source || !payloader) {
            // New elements carry a floating reference; sinking it and then dropping it frees them.
            // Releasing the bin also frees a branch that was added in an earlier round.
            if (source)
                gst_object_unref(gst_object_ref_sink(source));
            if (payloader)
                gst_object_unref(gst_object_ref_sink(payloader));
            gst_object_unref(gst_object_ref_sink(bin));
            return nullptr;
        }
        // Each source may queue up to 4 << 20 = 4194304 bytes. Timestamps are in time format,
        // matching the running times that the feed writes.
        g_object_set(source, "is-live", TRUE, "format", GST_FORMAT_TIME, "max-bytes",
                     guint64(4 << 20), nullptr);
        // Not every GStreamer version has this property, so it is looked up first. Where it
        // exists, a full source drops its oldest data for a client that reads too slowly.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "leaky-type"))
            gst_util_set_object_arg(G_OBJECT(source), "leaky-type", "downstream");
        g_object_set(payloader, "pt", b.type, nullptr);
        // The H.264 payloader has this property and the Opus one does not. -1 sends the decoder
        // parameters with every IDR frame, so a client can begin decoding at any of them.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(payloader), "config-interval"))
            g_object_set(payloader, "config-interval", -1, nullptr);
        gst_bin_add_many(GST_BIN(bin), source, payloader, nullptr);
        gst_element_link(source, payloader);
    }
    return bin;
}

static void vidcap_stream_factory_class_init(VidcapStreamFactoryClass *klass) {
    GST_RTSP_MEDIA_FACTORY_CLASS(klass)->create_element = vidcap_stream_factory_create_element;
}

static void vidcap_stream_factory_init(VidcapStreamFactory *self) { self->audio = FALSE; }

} // extern "C"

namespace tarvo::vidcap {

// The handlers get weak pointers because the core holds a reference to the video sink: a strong
// pointer kept by that sink's signal would form a cycle, and neither would be freed.
StreamFeed::StreamFeed(const EncoderBranch &branch) : core_(std::make_shared<FeedCore>()) {
    core_->audio = branch.AudioSink() != nullptr;
    core_->videoSink = GST_ELEMENT(gst_object_ref(branch.VideoSink()));
    Connect(branch.VideoSink(), "new-sample", G_CALLBACK(OnVideoSample), core_);
    if (branch.AudioSink())
        Connect(branch.AudioSink(), "new-sample", G_CALLBACK(OnAudioSample), core_);
}

// A handler already running may keep the core alive beyond this destructor. Emptying the list
// under the lock makes a later push find no client, and keeps the core's own destructor from
// releasing the same elements again.
StreamFeed::~StreamFeed() {
    std::lock_guard lock(core_->mutex);
    for (Attachment &a : core_->attachments)
        FeedCore::Release(a);
    core_->attachments.clear();
}

GstRTSPMediaFactory *StreamFeed::CreateFactory(bool audio) const {
    auto *factory = static_cast<VidcapStreamFactory *>(
        g_object_new(vidcap_stream_factory_get_type(), nullptr));
    // Audio is offered only when the branch really encodes it; otherwise a client would be given
    // an audio source that gets no data.
    factory->audio = audio && core_->audio;
    auto *base = reinterpret_cast<GstRTSPMediaFactory *>(factory);
    // Media are not shared between clients, since each attachment has its own time offset and its
    // own wait for a key frame.
    gst_rtsp_media_factory_set_shared(base, FALSE);
    Connect(base, "media-configure", G_CALLBACK(OnMediaConfigure), core_);
    return base;
}

// --- Server ----------------------------------------------------------------------------------

StreamServer::StreamServer()
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)),
      server_(gst_rtsp_server_new()) {}

// Close comes first because it joins the thread that uses the loop and the context released below.
StreamServer::~StreamServer() {
    Close();
    gst_object_unref(server_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

bool StreamServer::Open(const StreamAccess &a, int32_t port) {
    // Port 0 is allowed and lets the system pick a free port; the number actually bound is read
    // back from the socket further down, so Url is right only after this call.
    if (socket_ || port < 0 || port > 65535)
        return false;
    gst_rtsp_server_set_address(server_, a.address.c_str());
    gst_rtsp_server_set_service(server_, std::to_string(port).c_str());
    if (!a.user.empty()) {
        GstRTSPAuth *auth = gst_rtsp_auth_new();
        gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_DIGEST);
        // The role "viewer" in the token must match the one that Protect grants on the factory;
        // with different names a client would log in correctly and still be refused the stream.
        GstRTSPToken *token = gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING,
                                                 "viewer", nullptr);
        gst_rtsp_auth_add_digest(auth, a.user.c_str(), a.password.c_str(), token);
        gst_rtsp_token_unref(token);
        gst_rtsp_server_set_auth(server_, auth);
        g_object_unref(auth);
        authenticated_ = true;
    }
    GError *error = nullptr;
    socket_ = gst_rtsp_server_create_socket(server_, nullptr, &error);
    if (!socket_) {
        g_clear_error(&error);
        return false;
    }
    GSocketAddress *local = g_socket_get_local_address(socket_, nullptr);
    if (local) {
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
        g_object_unref(local);
    }
    GInetAddress *bound = g_inet_address_new_from_string(a.address.c_str());
    bool any = bound && g_inet_address_get_is_any(bound);
    if (bound)
        g_object_unref(bound);
    host_ = any ? g_get_host_name()
                : (a.address.find(':') != std::string::npos ? "[" + a.address + "]" : a.address);
    return port_ != 0;
}

std::string StreamServer::Url() const {
    return "rtsp://" + host_ + ":" + std::to_string(port_) + "/stream";
}

// The caller receives a new reference and must release it.
GstRTSPMountPoints *StreamServer::MountPoints() const {
    return gst_rtsp_server_get_mount_points(server_);
}

// Call this after Open, which decides whether clients have to log in; called earlier it would add
// no role. Without a login no role is needed.
void StreamServer::Protect(GstRTSPMediaFactory *factory) const {
    if (authenticated_)
        gst_rtsp_media_factory_add_role(factory, "viewer", GST_RTSP_PERM_MEDIA_FACTORY_ACCESS,
                                        G_TYPE_BOOLEAN, TRUE, GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT,
                                        G_TYPE_BOOLEAN, TRUE, nullptr);
}

bool StreamServer::Start() {
    // Refused before Open has made the socket, and when the server is already started.
    if (!socket_ || source_)
        return false;
    source_ = g_socket_create_source(socket_, GIOCondition(G_IO_IN | G_IO_ERR | G_IO_HUP | G_IO_NVAL),
                                     nullptr);
    // A socket source calls back with the socket and its condition.
    g_source_set_callback(source_,
                          reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(
                              gst_rtsp_server_io_func)),
                          gst_object_ref(server_), gst_object_unref);
    // Attaching the source to the server's own context makes connections be accepted by the thread
    // that runs the loop below, not by the program's default main loop.
    g_source_attach(source_, context_);
    thread_ = std::thread([this] {
        // Makes this context the default for code running on this thread, so sources that
        // libraries attach to the thread's default context are served by this loop.
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        g_main_context_pop_thread_default(context_);
    });
    return true;
}

namespace {

GstRTSPFilterResult DropClient(GstRTSPServer *, GstRTSPClient *, gpointer) {
    return GST_RTSP_FILTER_REMOVE;
}

} // namespace

void StreamServer::Close() {
    if (thread_.joinable()) {
        // The clients are dropped and the loop ends on the server's own thread.
        g_main_context_invoke(
            context_,
            [](gpointer self) -> gboolean {
                auto *s = static_cast<StreamServer *>(self);
                gst_rtsp_server_client_filter(s->server_, DropClient, nullptr);
                g_source_destroy(s->source_);
                g_main_loop_quit(s->loop_);
                return G_SOURCE_REMOVE;
            },
            this);
        // The thread must have ended before the source and the socket it uses are released.
        thread_.join();
    }
    if (source_) {
        // Destroying a source a second time has no effect; the unref drops the reference from its
        // creation. Setting the members to null lets Close run again, as it does from the
        // destructor.
        g_source_destroy(source_);
        g_source_unref(source_);
        source_ = nullptr;
    }
    if (socket_) {
        g_socket_close(socket_, nullptr);
        g_object_unref(socket_);
        socket_ = nullptr;
    }
}

} // namespace tarvo::vidcap
