// The network stream: the encoder branch of the pipeline (H.264 video, Opus audio), the feed that
// carries its encoded samples to every client's media, and the RTSP server that serves them at
// "/stream".
//
// Every client gets the live picture from the time it joins: its media starts at a key frame,
// which the encoder is asked for when the client comes. The server runs its main context on a
// thread of its own; nothing of it calls back into the program.
#pragma once

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "capture/slots.h"

namespace tarvo::vidcap {

// Where the stream listens and who may watch it, kept in memory only.
struct StreamAccess {
    std::string address = "127.0.0.1";
    std::string user;
    std::string password;
};
// DSSetStreamAccess: a null or empty address means 127.0.0.1; false (nothing changed) for an
// address that is not a numeric IPv4 or IPv6 address.
bool SetStreamAccess(const char *address, const char *user, const char *password);
const StreamAccess &CurrentStreamAccess();
// An address other than a loopback one is served only with a user and a password.
bool StreamAccessAllowed(const StreamAccess &access);

// The total bit rate of profiles 1 to 4, kbit/s; nullopt for any other profile.
std::optional<int32_t> ProfileBitRate(int32_t profile);

// The encoder branch (slot AsfWriter): a bin with a "video" and, with audio, an "audio" sink pad,
// ending in app sinks.
class EncoderBranch : public GstSlot {
public:
    // nullptr when an element is missing.
    static std::unique_ptr<EncoderBranch> Create(bool audio);
    // Sets the bit rates of a profile, split between video and audio; other profiles set nothing.
    void ApplyProfile(int32_t profile);
    GstElement *VideoSink() const { return videoSink_; }
    GstElement *AudioSink() const { return audioSink_; }

private:
    EncoderBranch(GstElement *bin) : GstSlot(bin) {}
    GstElement *videoEncoder_ = nullptr, *audioEncoder_ = nullptr;
    GstElement *videoSink_ = nullptr, *audioSink_ = nullptr;
};

struct FeedCore;

// The encoded-sample feed (slot FileSink): takes the branch's samples and pushes them into the
// media of every client.
class StreamFeed : public SlotObject {
public:
    explicit StreamFeed(const EncoderBranch &branch);
    ~StreamFeed() override;
    StreamFeed(const StreamFeed &) = delete;
    StreamFeed &operator=(const StreamFeed &) = delete;

    // A new media factory that builds each client's media from this feed (a new reference).
    GstRTSPMediaFactory *CreateFactory(bool audio) const;

private:
    std::shared_ptr<FeedCore> core_;
};

// The RTSP server (slot NetworkSink).
class StreamServer : public SlotObject {
public:
    StreamServer();
    ~StreamServer() override; // Close()
    StreamServer(const StreamServer &) = delete;
    StreamServer &operator=(const StreamServer &) = delete;

    // Binds `port` (0: any free port) on the access's address at once, with digest
    // authentication when it names a user; false when the port cannot be had.
    bool Open(const StreamAccess &access, int32_t port);
    // "rtsp://" host ":" port "/stream"; the host is the machine's name when bound to all
    // interfaces.
    std::string Url() const;
    // A new reference to the server's mount points.
    GstRTSPMountPoints *MountPoints() const;
    // Restricts `factory` to the authenticated user when the server has one.
    void Protect(GstRTSPMediaFactory *factory) const;
    // Starts serving on the server's own thread.
    bool Start();
    // Drops every client and frees the port; the thread has ended when it returns.
    void Close();

private:
    GMainContext *context_;
    GMainLoop *loop_;
    GstRTSPServer *server_;
    GSocket *socket_ = nullptr;
    GSource *source_ = nullptr;
    std::thread thread_;
    std::string host_;
    int32_t port_ = 0;
    bool authenticated_ = false;
};

} // namespace tarvo::vidcap
