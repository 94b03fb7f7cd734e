// The devices and the main picture of the Payload camera windows: the program-wide device lists,
// each window's choice of a video and an audio device, and the start, restart and stop of its
// preview or network stream through the capture library.
//
// Every statement of these operations runs in its own guard: a step that fails (a missing
// library raises at its call) is skipped and the next one runs. The user only ever sees the
// status texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/ds_state.h"

namespace tarvo {

// The capture library's exports as the camera windows call them; the library binding and the
// tests' fake implement it.
class CaptureApi {
public:
    virtual ~CaptureApi() = default;
    virtual int32_t GetVideoDevices(char *names, void **filter, int32_t ordinal) = 0;
    virtual int32_t GetAudioDevices(char *names, void **filter, int32_t ordinal) = 0;
    virtual int32_t GetError(DSState *state, char *buffer, int32_t length) = 0;
    virtual int32_t ShowSettings(void *filter, uintptr_t parent, const char *caption) = 0;
    virtual int32_t ResizeWindow(DSState *state, int32_t x, int32_t y, int32_t width,
                                 int32_t height) = 0;
    virtual int32_t StartStream(DSState *state, const char *videoDevice, const char *audioDevice,
                                int32_t port, int32_t videoOrdinal, int32_t audioOrdinal,
                                int32_t profile, char *url, uintptr_t owner, int32_t *left,
                                int32_t *top, int32_t *width, int32_t *height) = 0;
    virtual int32_t StopStream(DSState *state) = 0;
    // header: the 40-byte bitmap information header.
    virtual int32_t GetSnapshot(DSState *state, int32_t *size, uint8_t *buffer, void *header) = 0;
    // Hands the stream settings (address, user, password) over before a network stream.
    virtual int32_t PassStreamAccess() = 0;
};

// Source/libVidcap.so.
CaptureApi &LibraryCapture();

// The program-wide lists, rebuilt by every window: the listed names (equal names made unique
// with ":1", ":2", …) and, beside them, each device's own name. Each list ends with an empty
// entry, so that its last index is the number of devices; no devices, no entries.
extern std::vector<std::string> VideoDeviceNames, AudioDeviceNames;
extern std::vector<std::string> VideoDeviceOwnNames, AudioDeviceOwnNames;

// Makes equal names unique in list order: three "N" become "N:1", "N:2", "N:3".
void MakeNamesUnique(std::vector<std::string> &names);

// The device name and ordinal that bind entry k of a list: its own name, and 1 + the number of
// earlier devices whose own names begin with it (the library binds by prefix and ordinal).
void DeviceBinding(const std::vector<std::string> &ownNames, size_t k, std::string &name,
                   int32_t &ordinal);

// Button light fills.
inline constexpr int32_t LightOn = 0xF0F0F0, LightOff = 0xA0A0A0;

// What a camera window does for its devices and stream (the window implements it; tests record).
class CameraHost {
public:
    virtual ~CameraHost() = default;
    // A status note for `ms` milliseconds (0: until replaced); "" hides it.
    virtual void Status(const std::string &text, int32_t ms) = 0;
    virtual void DeliverInput() = 0;
    virtual void SetCaption(const std::string &caption) = 0;
    // Clears the clipboard and puts the text on it.
    virtual void SetClipboard(const std::string &text) = 0;
    // The native window the picture goes into.
    virtual uintptr_t VideoOwner() = 0;
    virtual void FillStreamLight(int32_t colour) = 0;
    virtual bool NormalState() = 0;
    virtual void GetClientSize(int32_t &width, int32_t &height) = 0;
    // Sets the client size (the window's resize then lays it out).
    virtual void SetClientSize(int32_t width, int32_t height) = 0;
    // The separator across the top of the strip and the strip itself, `top` pixels down.
    virtual void PlaceStrip(int32_t width, int32_t top, bool visible) = 0;
};

// One camera window's devices and main picture.
class CameraStream {
public:
    CameraStream(CaptureApi &api, CameraHost &host);
    ~CameraStream();
    CameraStream(const CameraStream &) = delete;
    CameraStream &operator=(const CameraStream &) = delete;

    // Every camera window, in the order they were made.
    static const std::vector<CameraStream *> &All();
    // Stops the stream of every camera window that runs one.
    static void StopAll();

    // 0 stop, -1 preview, -2 network stream, above 0 restart in the current mode.
    void SetStream(int32_t mode);
    // True when the window's video device is listed (and its audio device, when it has one).
    bool InitDevices();
    int32_t GetVideoDevices(bool autoSelect);
    int32_t GetAudioDevices(bool autoSelect);
    // A device no camera window holds; the first device when all are held and autoSelect, else "".
    std::string FreeVideoDevice(bool autoSelect);
    std::string FreeAudioDevice(bool autoSelect);
    bool IsVideoDevice(const std::string &name) const;
    bool IsAudioDevice(const std::string &name) const;
    // The first port from `start` on which no other camera window streams; 0 past 65535.
    int32_t FreePort(int32_t start) const;
    // The library's last step text for the main picture.
    std::string DSError();

    // size > 0 becomes StreamSize, width and height both > 0 the video's own size; while a
    // picture runs and restoreWindow, a normal window's client is sized to them.
    void ResizeVideo(int32_t size, int32_t width, int32_t height, bool restoreWindow);
    // Lays the picture and the strip out in the client.
    void ResizeFrame();

    // Clears the selector (the selector binds it).
    std::function<void()> ClearSelector;

    std::string StreamURL;
    int32_t StreamPort = 0;
    std::string StreamVideo, StreamAudio;
    int32_t StreamMode = 0;
    int32_t StreamWidth = 0, StreamHeight = 0;
    int32_t StreamSize = 100;
    int32_t StreamQuality = 0;
    int32_t FrameLeft = 0, FrameTop = 0, FrameWidth = 0, FrameHeight = 0;
    bool IsSelector = true;
    DSState StreamState{};

    CaptureApi &Api() { return api_; }
    CameraHost &Host() { return host_; }

private:
    int32_t GetDevices(bool video, bool autoSelect);
    std::string FreeDevice(bool video, bool autoSelect);
    // Starts the picture in StreamMode; the failure's message, "" when it runs, nothing when a
    // later call took over while input was delivered.
    std::optional<std::string> Start(uint64_t call);
    // Delivers pending input; false when the window went or a later call took over.
    bool Deliver(uint64_t call);

    CaptureApi &api_;
    CameraHost &host_;
    uint64_t calls_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tarvo
