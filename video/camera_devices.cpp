/*
 * Lists capture devices and runs camera streams through a capture interface, with a host object
 * standing for the window. Each CameraStream enters itself in one shared list, which is used to
 * keep devices and ports apart and to stop all streams. SetStream is the centre: it stops the
 * running stream, then Start refreshes the device lists, binds the chosen names, picks a port,
 * starts the library and fits the picture into the window. Delivering input on the way may
 * re-enter or destroy the object, so each step after it first checks that its call is still the
 * current one.
 */
#include "video/camera_devices.h"

#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "common/lower_case.h"
#include "video/camera_layout.h"
#include "video/capture_library.h"

namespace tarvo {

// Shared by all cameras and replaced at each listing. These hold the names made unique for
// display; the lists below hold the names as the library gave them. The same index means the same
// device in both, and a filled list ends with an empty entry that is not a device.
std::vector<std::string> VideoDeviceNames, AudioDeviceNames;
std::vector<std::string> VideoDeviceOwnNames, AudioDeviceOwnNames;

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";
constexpr int32_t kFirstPort = 8080;

// Passes each call straight to the capture library. CameraStream knows only the interface, so
// another implementation can be handed to its constructor.
class Library : public CaptureApi {
public:
    int32_t GetVideoDevices(char *names, void **filter, int32_t ordinal) override {
        return libvidcap::DSGetVideoDevices(names, filter, ordinal);
    }
    int32_t GetAudioDevices(char *names, void **filter, int32_t ordinal) override {
        return libvidcap::DSGetAudioDevices(names, filter, ordinal);
    }
    int32_t GetError(DSState *state, char *buffer, int32_t length) override {
        return libvidcap::DSGetError(state, buffer, length);
    }
    int32_t ShowSettings(void *filter, uintptr_t parent, const char *caption) override {
        return libvidcap::DSShowSettings(filter, parent, caption);
    }
    int32_t ResizeWindow(DSState *state, int32_t x, int32_t y, int32_t width,
                         int32_t height) override {
        return libvidcap::DSResizeWindow(state, x, y, width, height);
    }
    int32_t StartStream(DSState *state, const char *videoDevice, const char *audioDevice,
                        int32_t port, int32_t videoOrdinal, int32_t audioOrdinal, int32_t profile,
                        char *url, uintptr_t owner, int32_t *left, int32_t *top, int32_t *width,
                        int32_t *height) override {
        return libvidcap::DSStartStream(state, videoDevice, audioDevice, port, videoOrdinal,
                                        audioOrdinal, profile, url, owner, left, top, width,
                                        height);
    }
    int32_t StopStream(DSState *state) override { return libvidcap::DSStopStream(state); }
    int32_t GetSnapshot(DSState *state, int32_t *size, uint8_t *buffer, void *header) override {
        return libvidcap::DSGetSnapshot(state, size, buffer, header);
    }
    int32_t PassStreamAccess() override { return libvidcap::PassStreamAccess(); }
};

std::vector<CameraStream *> &Cameras() {
    // Being local, the list is created on first use, whatever the order in which globals are
    // constructed. It holds plain pointers that it does not own; constructor and destructor of
    // CameraStream keep it in step.
    static std::vector<CameraStream *> cameras;
    return cameras;
}

// The text of a zero-filled buffer before its first zero; "" when it holds none.
std::string BeforeZero(const char *buffer, size_t size) {
    // The search is bounded by the size, so a buffer that was filled to the last byte gives ""
    // instead of a read past its end.
    const void *zero = std::memchr(buffer, 0, size);
    return zero ? std::string(buffer, static_cast<const char *>(zero)) : std::string();
}

// "a\r\nb\r\n" -> "a", "b", ""; "" -> nothing.
std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find("\r\n", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return lines;
        from = at + 2;
    }
}

int32_t Count(const std::vector<std::string> &list) {
    // The text ends with a line break, so the last piece is empty and is left out: "a", "b", ""
    // counts 2. An empty list counts 0, not -1.
    return list.empty() ? 0 : static_cast<int32_t>(list.size()) - 1;
}

// The index of `name` among the real entries of the list; -1 when absent.
int32_t IndexOf(const std::vector<std::string> &list, const std::string &name) {
    for (int32_t i = 0; i < Count(list); ++i)
        if (list[size_t(i)] == name)
            return i;
    return -1;
}

// The name and ordinal that bind the listed device `listed`; false when it is not listed.
bool Binding(const std::vector<std::string> &listed, const std::vector<std::string> &own,
             const std::string &name, std::string &device, int32_t &ordinal) {
    // The position in the unique names leads to the library's own name at the same position. The
    // size check covers lists of different length.
    const int32_t k = IndexOf(listed, name);
    if (k < 0 || size_t(k) >= own.size())
        return false;
    DeviceBinding(own, size_t(k), device, ordinal);
    return true;
}

} // namespace

CaptureApi &LibraryCapture() {
    static Library library;
    return library;
}

void MakeNamesUnique(std::vector<std::string> &names) {
    for (size_t i = 0; i < names.size(); ++i) {
        int counter = 2;
        bool suffixed = false;
        // The comparison needs names[i] unchanged, so its own ":1" is added only after the loop.
        // Two entries "Cam" become "Cam:1" and "Cam:2"; a name that occurs once stays as it is.
        for (size_t j = 0; j < names.size(); ++j)
            if (j != i && names[j] == names[i]) {
                names[j] += ":" + std::to_string(counter++);
                suffixed = true;
            }
        if (suffixed)
            names[i] += ":1";
    }
}

void DeviceBinding(const std::vector<std::string> &ownNames, size_t k, std::string &name,
                   int32_t &ordinal) {
    name = ownNames[k];
    ordinal = 1;
    // Counts the earlier devices whose name begins with this one, not only equal names. With "Cam
    // Pro", "Cam" and k = 1 the ordinal is 2, because "Cam Pro" begins with "Cam" as well. k must
    // be a valid index.
    for (size_t j = 0; j < k; ++j)
        if (ownNames[j].compare(0, name.size(), name) == 0)
            ++ordinal;
}

CameraStream::CameraStream(CaptureApi &api, CameraHost &host) : api_(api), host_(host) {
    Cameras().push_back(this);
}

CameraStream::~CameraStream() {
    *alive_ = false;
    SkipOnError([&] { api_.StopStream(&StreamState); });
    auto &list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<CameraStream *> &CameraStream::All() { return Cameras(); }

void CameraStream::StopAll() {
    // A copy: a stop delivers input, which may open or close windows.
    const std::vector<CameraStream *> list = Cameras();
    // The current list is searched before the pointer is followed, since an earlier stop may have
    // destroyed this camera.
    for (CameraStream *c : list)
        if (std::find(Cameras().begin(), Cameras().end(), c) != Cameras().end() &&
            c->StreamMode != 0)
            c->SetStream(0);
}

int32_t CameraStream::GetDevices(bool video, bool autoSelect) {
    // Zero-filled, so a listing that writes nothing reads as no devices, and the shared lists are
    // then emptied.
    std::vector<char> buffer(size_t(DSDeviceListSize), 0);
    void *filter = nullptr;
    SkipOnError([&] {
        video ? api_.GetVideoDevices(buffer.data(), &filter, 0)
              : api_.GetAudioDevices(buffer.data(), &filter, 0);
    });
    std::vector<std::string> own = SplitLines(BeforeZero(buffer.data(), buffer.size()));
    std::vector<std::string> listed = own;
    MakeNamesUnique(listed);
    const int32_t count = Count(listed);
    (video ? VideoDeviceOwnNames : AudioDeviceOwnNames) = std::move(own);
    (video ? VideoDeviceNames : AudioDeviceNames) = std::move(listed);
    // The free-device search lists the devices again, but without auto-selection, so this nests
    // only once. Video stays empty when every camera is taken, whereas sound falls back to the
    // first microphone even if another window uses it.
    if (video && autoSelect && StreamVideo.empty())
        StreamVideo = FreeVideoDevice(false);
    if (!video && autoSelect && StreamAudio.empty())
        StreamAudio = FreeAudioDevice(true);
    return count;
}

int32_t CameraStream::GetVideoDevices(bool autoSelect) { return GetDevices(true, autoSelect); }
int32_t CameraStream::GetAudioDevices(bool autoSelect) { return GetDevices(false, autoSelect); }

std::string CameraStream::FreeDevice(bool video, bool autoSelect) {
    GetDevices(video, false);
    const std::vector<std::string> &list = video ? VideoDeviceNames : AudioDeviceNames;
    for (int32_t i = 0; i < Count(list); ++i) {
        const std::string &name = list[size_t(i)];
        // A device counts as held as soon as a camera has it chosen, streaming or not. This object
        // is included in the check.
        const bool held = std::any_of(Cameras().begin(), Cameras().end(), [&](CameraStream *c) {
            return (video ? c->StreamVideo : c->StreamAudio) == name;
        });
        if (!held)
            return name;
    }
    return autoSelect && Count(list) > 0 ? list[0] : std::string();
}

std::string CameraStream::FreeVideoDevice(bool autoSelect) { return FreeDevice(true, autoSelect); }
std::string CameraStream::FreeAudioDevice(bool autoSelect) {
    return FreeDevice(false, autoSelect);
}

bool CameraStream::IsVideoDevice(const std::string &name) const {
    // The empty last entry is searched too, so an empty name would be found in a filled list.
    // InitDevices therefore has to test for an empty name separately.
    return std::find(VideoDeviceNames.begin(), VideoDeviceNames.end(), name) !=
           VideoDeviceNames.end();
}

bool CameraStream::IsAudioDevice(const std::string &name) const {
    return std::find(AudioDeviceNames.begin(), AudioDeviceNames.end(), name) !=
           AudioDeviceNames.end();
}

bool CameraStream::InitDevices() {
    // A device is selected automatically only when none was chosen, so a chosen one that has
    // disappeared is not silently replaced but leads to the failure below.
    SkipOnError([&] { GetVideoDevices(StreamVideo.empty()); });
    SkipOnError([&] { GetAudioDevices(StreamAudio.empty()); });
    // Sound is optional: a camera without a microphone still shows and streams its picture. A
    // chosen microphone that has gone is a failure, as a gone camera is.
    if (!StreamVideo.empty() && IsVideoDevice(StreamVideo) &&
        (StreamAudio.empty() || IsAudioDevice(StreamAudio))) {
        SkipOnError([&] { host_.SetCaption(StreamVideo); });
        return true;
    }
    SkipOnError([&] { host_.SetCaption("Payload camera"); });
    SkipOnError([&] {
        if (ClearSelector)
            ClearSelector();
    });
    return false;
}

// Only other cameras that are streaming to the network block a port: with two of them on 8080 and
// 8081 the result is 8082. This camera is left out because its mode is already set when Start
// asks. 0 means that none is left.
int32_t CameraStream::FreePort(int32_t start) const {
    for (int32_t port = start; port < 65536; ++port) {
        const bool taken = std::any_of(Cameras().begin(), Cameras().end(), [&](CameraStream *c) {
            return c != this && c->StreamMode == -2 && c->StreamPort == port;
        });
        if (!taken)
            return port;
    }
    return 0;
}

std::string CameraStream::DSError() {
    char buffer[256] = {};
    SkipOnError([&] { api_.GetError(&StreamState, buffer, sizeof buffer); });
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

bool CameraStream::Deliver(uint64_t call) {
    // The flag is copied before input is delivered, because the object may be destroyed meanwhile.
    // It is tested before calls_, which is a member and may no longer exist. After false the
    // caller must return without touching the object.
    const std::shared_ptr<bool> alive = alive_;
    SkipOnError([&] { host_.DeliverInput(); });
    return *alive && call == calls_;
}

void CameraStream::SetStream(int32_t mode) {
    // A positive mode restarts the stream in its present mode, for instance after a device change;
    // asking for the mode already in force does nothing. 0 stops, -2 streams to the network, and
    // other negative modes only show the picture locally.
    if (mode > 0)
        mode = StreamMode;
    else if (mode == StreamMode)
        return;
    // Input delivered below may stop, restart or close the window: a later call then has the
    // stream, and this one ends where it is.
    const uint64_t call = ++calls_;

    if (StreamMode == -2) {
        SkipOnError([&] { host_.Status("Stopping video stream " + kEllipsis, 0); });
        if (!Deliver(call))
            return;
        SkipOnError([&] { api_.StopStream(&StreamState); });
        SkipOnError([&] { host_.Status("", 0); });
        if (!Deliver(call))
            return;
    } else {
        // Stopping a local picture, or none at all, delivers no input, so no check of the call is
        // needed here.
        SkipOnError([&] { api_.StopStream(&StreamState); });
    }

    // Set before Start, which reads it to tell network from local, and before ResizeVideo, which
    // leaves the window alone while the mode is 0.
    StreamMode = mode;
    if (mode != 0) {
        const std::optional<std::string> failure = Start(call);
        // No value means that a later call has taken over or the object is gone, so nothing may be
        // touched. An empty text means the stream runs. Any other text is the failure to show,
        // after which the mode falls back to 0.
        if (!failure || failure->empty())
            return;
        SkipOnError([&] { host_.Status(*failure, 2000); });
    }
    StreamMode = 0;
    SkipOnError([&] { host_.FillStreamLight(LightOff); });
}

std::optional<std::string> CameraStream::Start(uint64_t call) {
    const bool network = StreamMode == -2;
    if (network) {
        SkipOnError([&] { host_.Status("Starting video stream " + kEllipsis, 0); });
        if (!Deliver(call))
            return std::nullopt;
    }
    bool ready = false;
    SkipOnError([&] { ready = InitDevices(); });
    std::string video, audio;
    // An empty audio name with ordinal 0 stands for a stream without sound; Binding replaces both
    // when a microphone is chosen.
    int32_t videoOrdinal = 1, audioOrdinal = 0;
    // The devices are bound by their own names, so that a name that begins another one, or
    // holds ":" itself, still binds the device listed.
    if (!ready || !Binding(VideoDeviceNames, VideoDeviceOwnNames, StreamVideo, video, videoOrdinal))
        return "No video devices found";
    if (!StreamAudio.empty() &&
        !Binding(AudioDeviceNames, AudioDeviceOwnNames, StreamAudio, audio, audioOrdinal))
        return "No video devices found";
    StreamPort = FreePort(kFirstPort);

    int32_t left = 0, top = 0, width = 0, height = 0;
    uintptr_t owner = 0;
    SkipOnError([&] { owner = host_.VideoOwner(); });
    if (network) {
        char url[DSUrlSize] = {};
        // Both results start as 0, the failing value, so a call that does not get as far as
        // returning one counts as refused.
        int32_t started = 0, access = 0;
        // A refused address or login must not leave the one handed over before in force.
        SkipOnError([&] { access = api_.PassStreamAccess(); });
        if (access == 0)
            return "Video stream error";
        SkipOnError([&] {
            started = api_.StartStream(&StreamState, video.c_str(), audio.c_str(), StreamPort,
                                       videoOrdinal, audioOrdinal, StreamQuality, url, owner,
                                       &left, &top, &width, &height);
        });
        const std::string address = BeforeZero(url, sizeof url);
        // A started stream without an address is treated as a failure too, because there would be
        // nothing to hand on to viewers.
        if (address.empty() || started == 0)
            return "Video stream error";
        StreamURL = SimpleLowerCase(address);
        SkipOnError([&] { host_.SetClipboard(StreamURL); });
        SkipOnError([&] { host_.Status("Video stream address:  " + StreamURL, 3000); });
    } else {
        // The local picture uses the same call with port 0, profile 0 and no address buffer;
        // StreamPort keeps the number found above but is not passed on.
        int32_t started = 0;
        SkipOnError([&] {
            started = api_.StartStream(&StreamState, video.c_str(), audio.c_str(), 0,
                                       videoOrdinal, audioOrdinal, 0, nullptr, owner, &left, &top,
                                       &width, &height);
        });
        if (started == 0)
            return "Video input error";
    }
    // Size 0 keeps the size chosen earlier, while width and height are those the library reported
    // for the started stream.
    SkipOnError([&] { ResizeVideo(0, width, height, true); });
    SkipOnError([&] { host_.FillStreamLight(network ? LightOn : LightOff); });
    return std::string();
}

void CameraStream::ResizeVideo(int32_t size, int32_t width, int32_t height, bool restoreWindow) {
    // Values that are not positive leave the stored ones unchanged, so a caller can alter the size
    // or the dimensions alone. Both are kept even when no stream runs and apply at the next start.
    if (width > 0 && height > 0) {
        StreamWidth = width;
        StreamHeight = height;
    }
    if (size > 0)
        StreamSize = size;
    if (StreamMode == 0 || !restoreWindow)
        return;
    SkipOnError([&] {
        // Only a window in its normal state is resized to suit the picture; in other states the
        // picture is fitted into the client area as it is.
        if (host_.NormalState()) {
            const ClientSize c = VideoClientSize(StreamSize, StreamWidth, StreamHeight, IsSelector);
            host_.SetClientSize(c.width, c.height);
        }
    });
    SkipOnError([&] { ResizeFrame(); });
}

void CameraStream::ResizeFrame() {
    // If the client size cannot be had, these stay 0 and the test below ends the method before
    // anything is moved.
    int32_t W = 0, clientHeight = 0;
    SkipOnError([&] { host_.GetClientSize(W, clientHeight); });
    const int32_t H = clientHeight - (IsSelector ? SelectorHeight : 0);
    if (W < 1 || H < 1)
        return;
    SkipOnError([&] { host_.PlaceStrip(W, H, IsSelector); });
    // The full client height goes in together with the selector flag, not the reduced H. Without a
    // fitting rectangle the previous frame position stays in force.
    const std::optional<VideoRect> f =
        FitVideoFrame(W, clientHeight, IsSelector, StreamWidth, StreamHeight);
    if (!f)
        return;
    FrameLeft = f->left;
    FrameTop = f->top;
    FrameWidth = f->width;
    FrameHeight = f->height;
    SkipOnError([&] { api_.ResizeWindow(&StreamState, FrameLeft, FrameTop, FrameWidth, FrameHeight); });
}

} // namespace tarvo
