// The camera selector of a Payload camera window: a scan previews every camera for one timer
// interval in its own place of the strip, then draws its snapshot there with its number; a click
// or a digit switches the window to that camera, framed by the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ds_state.h"
#include "video/camera_devices.h"

namespace tarvo {

// The strip's picture box, its timer, labels and cursor (the window implements it; tests record).
class SelectorStrip {
public:
    virtual ~SelectorStrip() = default;
    // The strip's native window, the parent of a scan's preview.
    virtual uintptr_t Handle() = 0;
    virtual void Clear() = 0;
    // A rectangle outlined in the strip's fore colour, both corners included.
    virtual void Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // A bottom-up 24-bit BGR block of width × height stretched smoothly into the rectangle.
    virtual void DrawBgr(const uint8_t *bits, int32_t width, int32_t height, int32_t x, int32_t y,
                         int32_t drawWidth, int32_t drawHeight) = 0;
    virtual void FillCameraLight(int32_t colour) = 0;
    virtual void SetTimer(bool running) = 0;
    // Label n (created the first time) with its caption and right edge; hidden; removed.
    virtual void ShowLabel(int32_t n, const std::string &caption, int32_t right) = 0;
    virtual void HideLabel(int32_t n) = 0;
    virtual void RemoveLabel(int32_t n) = 0;
    virtual void ShowCursor(bool shown, int32_t left) = 0;
};

class CameraSelector {
public:
    CameraSelector(CameraStream &stream, SelectorStrip &strip);
    ~CameraSelector();
    CameraSelector(const CameraSelector &) = delete;
    CameraSelector &operator=(const CameraSelector &) = delete;

    // -1 starts a scan, 0 ends it, 1 is one step (the timer's).
    void SetSelector(int32_t mode);
    // Wipes the strip when it shows thumbnails, and stops both pictures.
    void ClearSelector();
    // The window's camera among the listed ones (searched from the last down); -1 when absent.
    int32_t GetCursor() const;
    // Frames thumbnail n; with update the window switches to that camera.
    void SetCursor(int32_t n, bool update);
    void ShowNum(int32_t n);
    void ShowNums(int32_t n);
    void HideNum(int32_t n);
    void HideNums(int32_t n);

    bool Scanning() const { return timer_; }
    // The highest label index (0 at the start: label 0 always exists).
    int32_t HighestLabel() const { return static_cast<int32_t>(labels_.size()) - 1; }
    bool LabelShown(int32_t n) const;
    // Shows thumbnails (label 0 shows).
    bool HasThumbnails() const { return LabelShown(0); }
    bool CursorShown() const { return cursorShown_; }

    int32_t SelN = 0;
    DSState SelectorState{};

private:
    int32_t Cameras() const;
    void NextPreview();
    void Snapshot();
    void Finish();
    void Timer(bool on);

    CameraStream &stream_;
    SelectorStrip &strip_;
    enum LabelState : int8_t { Absent, Hidden, Shown };
    std::vector<LabelState> labels_{Hidden}; // by index; label 0 always exists
    bool timer_ = false;
    bool cursorShown_ = false;
};

} // namespace tarvo
