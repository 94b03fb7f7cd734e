/*
 * Runs the camera scan as a small state machine driven by the strip's timer. A scan's start stops
 * the main picture, empties the strip and previews camera 0; each later step takes the running
 * preview's snapshot, stops it and previews the next, until SelN reaches the number of cameras and
 * Finish restores the idle state. SelN and SelectorState carry the scan between timer steps, while
 * labels_ records which thumbnails can be framed or chosen. Calls to the library, window and strip
 * are guarded one by one, so a failing step doesn't hold up the scan.
 */
#include "video/camera_selector.h"

#include <memory>

#include "common/errors.h"
#include "video/camera_layout.h"
#include "video/frame_format.h"

namespace tarvo {

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

} // namespace

// The snapshot being drawn; released right after.
static std::unique_ptr<uint8_t[]> SnapshotBytes;

CameraSelector::CameraSelector(CameraStream &stream, SelectorStrip &strip)
    : stream_(stream), strip_(strip) {}

CameraSelector::~CameraSelector() {
    // Uses the stream's library reference, so the CameraStream must outlive this object. The guard
    // matters here because an exception leaving a destructor ends the program.
    SkipOnError([&] { stream_.Api().StopStream(&SelectorState); });
}

int32_t CameraSelector::Cameras() const {
    return VideoDeviceNames.empty() ? 0 : static_cast<int32_t>(VideoDeviceNames.size()) - 1;
}

void CameraSelector::Timer(bool on) {
    // Set before the guarded call, so Scanning() follows the request even when the strip's timer
    // call fails.
    timer_ = on;
    SkipOnError([&] { strip_.SetTimer(on); });
}

void CameraSelector::SetSelector(int32_t mode) {
    if (mode == -1) {
        SkipOnError([&] { stream_.Api().StopStream(&SelectorState); });
        SelN = 0;
        Timer(false);
        bool ready = false;
        SkipOnError([&] { ready = stream_.InitDevices(); });
        if (!ready) {
            SkipOnError([&] { stream_.Host().Status("No video devices found", 2000); });
            SetCursor(GetCursor(), false);
            return;
        }
        if (SelN >= Cameras()) {
            Finish();
            return;
        }
        SkipOnError([&] { stream_.SetStream(0); });
        SkipOnError([&] { stream_.Host().Status("Scanning cameras " + kEllipsis, 0); });
        SkipOnError([&] { strip_.FillCameraLight(LightOn); });
        SkipOnError([&] { strip_.Clear(); });
        SkipOnError([&] { strip_.ShowCursor(false, ThumbnailLeft(0)); });
        cursorShown_ = false;
        // With the labels hidden, SetCursor refuses a camera until this scan has shown its number
        // again.
        HideNums(0);
        NextPreview();
        return;
    }
    if (mode == 1 && SelN < Cameras()) {
        Snapshot();
        NextPreview();
        return;
    }
    if (mode == 0 || mode == 1)
        Finish();
}

void CameraSelector::Snapshot() {
    const int32_t x = ThumbnailLeft(SelN), y = ThumbnailTop;
    BitmapInfoHeader header{};
    int32_t size = 0;
    uint8_t probe[1] = {};
    // A first call with size 0 and a one-byte buffer asks only for the size and header; the second
    // call below fetches the pixels.
    SkipOnError([&] { stream_.Api().GetSnapshot(&SelectorState, &size, probe, &header); });
    // The pixels drawn must lie inside what the library delivered.
    bool drawn = false;
    // Rows are padded to 4 bytes: 33 pixels take 99 bytes, so 100. Dividing size by the height
    // avoids a product that could overflow, and a height below 1 also excludes top-down bitmaps.
    // 640 x 480 needs 1920 bytes a row and passes with size 921600.
    if (size >= 1 && header.biWidth >= 1 && header.biHeight >= 1 && header.biBitCount == 24 &&
        (int64_t(header.biWidth) * 3 + 3) / 4 * 4 <= size / header.biHeight) {
        SkipOnError([&] {
            SnapshotBytes.reset(new uint8_t[size_t(size)]());
            int32_t got = size;
            BitmapInfoHeader second = header;
            // The buffer was checked against the first header, so a picture whose dimensions
            // changed between the two calls is not drawn.
            if (stream_.Api().GetSnapshot(&SelectorState, &got, SnapshotBytes.get(), &second) &&
                second.biWidth == header.biWidth && second.biHeight == header.biHeight) {
                strip_.DrawBgr(SnapshotBytes.get(), header.biWidth, header.biHeight, x, y,
                               ThumbnailWidth, ThumbnailHeight(header.biWidth, header.biHeight));
                drawn = true;
            }
        });
        SnapshotBytes.reset();
    }
    if (!drawn)
        SkipOnError([&] {
            // Outline includes both corners, hence the -1: camera 0 spans x 54 to 85 and y 3 to
            // 26.
            strip_.Outline(x, y, x + ThumbnailWidth - 1, y + EmptyThumbnailHeight - 1);
        });
    // Stopped before the main picture may start below, since that can be on this very camera.
    SkipOnError([&] { stream_.Api().StopStream(&SelectorState); });
    ShowNum(SelN);
    // The window's own camera resumes its preview as soon as its thumbnail is done, without
    // waiting for the rest of the scan.
    SkipOnError([&] {
        if (size_t(SelN) < VideoDeviceNames.size() &&
            VideoDeviceNames[size_t(SelN)] == stream_.StreamVideo && stream_.StreamMode == 0)
            stream_.SetStream(-1);
    });
    // Outside the guards, so a camera whose steps failed is still passed over instead of being
    // tried again at the next tick.
    ++SelN;
}

void CameraSelector::NextPreview() {
    if (SelN >= Cameras()) {
        Finish();
        return;
    }
    SkipOnError([&] {
        std::string name;
        int32_t ordinal = 1;
        // Binds by the devices' own names, because the listed ones may carry a suffix: two cameras
        // "N" are listed as "N:1" and "N:2", and the second binds as "N" with ordinal 2.
        DeviceBinding(VideoDeviceOwnNames, size_t(SelN), name, ordinal);
        int32_t left = ThumbnailLeft(SelN), top = ThumbnailTop, width = ThumbnailWidth,
                height = 0;
        // A camera that cannot start gets the empty frame at its step.
        stream_.Api().StartStream(&SelectorState, name.c_str(), "", 0, ordinal, 0, 0, nullptr,
                                  strip_.Handle(), &left, &top, &width, &height);
    });
    // Also reached when the start failed, so the scan goes on; a running timer is left alone.
    if (!timer_)
        Timer(true);
}

void CameraSelector::Finish() {
    SkipOnError([&] { stream_.Api().StopStream(&SelectorState); });
    SelN = 0;
    Timer(false);
    SkipOnError([&] { strip_.FillCameraLight(LightOff); });
    SkipOnError([&] { stream_.Host().Status("", 0); });
    // Mode 0 here means no main picture came back during the scan, for instance because it ended
    // early or the window's camera isn't listed.
    SkipOnError([&] {
        if (stream_.StreamMode == 0 && !VideoDeviceNames.empty())
            stream_.SetStream(-1);
    });
    SetCursor(GetCursor(), false);
}

void CameraSelector::ClearSelector() {
    if (!LabelShown(0))
        return;
    SkipOnError([&] { stream_.Api().StopStream(&stream_.StreamState); });
    stream_.StreamMode = 0;
    SkipOnError([&] { stream_.Api().StopStream(&SelectorState); });
    SelN = 0;
    Timer(false);
    SkipOnError([&] { strip_.FillCameraLight(LightOff); });
    SkipOnError([&] { strip_.Clear(); });
    SkipOnError([&] { strip_.ShowCursor(false, ThumbnailLeft(0)); });
    cursorShown_ = false;
    HideNums(0);
}

int32_t CameraSelector::GetCursor() const {
    // Starts below the list's closing empty entry, so an empty StreamVideo doesn't match that
    // entry.
    for (int32_t i = Cameras() - 1; i >= 0; --i)
        if (VideoDeviceNames[size_t(i)] == stream_.StreamVideo)
            return i;
    return -1;
}

void CameraSelector::SetCursor(int32_t n, bool update) {
    if (n < 0 || n > HighestLabel() || !LabelShown(n))
        return;
    SkipOnError([&] { strip_.ShowCursor(true, ThumbnailLeft(n)); });
    cursorShown_ = true;
    if (!update || size_t(n) >= VideoDeviceNames.size())
        return;
    stream_.StreamVideo = VideoDeviceNames[size_t(n)];
    // A running picture restarts in its present mode, so a network stream stays one; an idle
    // window starts a preview.
    SkipOnError([&] { stream_.SetStream(stream_.StreamMode != 0 ? 1 : -1); });
}

bool CameraSelector::LabelShown(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(labels_.size()) && labels_[size_t(n)] == Shown;
}

void CameraSelector::ShowNum(int32_t n) {
    if (n < 0)
        return;
    // Labels skipped over become Absent: showing 3 when only label 0 exists makes four entries,
    // with 1 and 2 Absent.
    if (n >= static_cast<int32_t>(labels_.size()))
        labels_.resize(size_t(n) + 1, Absent);
    SkipOnError([&] { strip_.ShowLabel(n, " " + std::to_string(n + 1) + " ", LabelRight(n)); });
    labels_[size_t(n)] = Shown;
}

void CameraSelector::ShowNums(int32_t n) {
    for (int32_t i = 0; i <= n; ++i)
        ShowNum(i);
}

void CameraSelector::HideNum(int32_t n) {
    // Label 0 is only hidden, which keeps labels_ from ever being empty.
    if (n == 0) {
        SkipOnError([&] { strip_.HideLabel(0); });
        labels_[0] = Hidden;
        return;
    }
    // Label 0 stays; the others go when hidden.
    if (n < 0 || n > HighestLabel() || labels_[size_t(n)] == Absent)
        return;
    SkipOnError([&] { strip_.RemoveLabel(n); });
    labels_[size_t(n)] = Absent;
    // Trims the end so that HighestLabel names an existing label: with 0 to 2, removing 1 keeps
    // three entries, and removing 2 then leaves one.
    while (labels_.size() > 1 && labels_.back() == Absent)
        labels_.pop_back();
}

void CameraSelector::HideNums(int32_t n) {
    const int32_t highest = HighestLabel();
    for (int32_t i = n; i <= highest; ++i)
        HideNum(i);
}

} // namespace tarvo
