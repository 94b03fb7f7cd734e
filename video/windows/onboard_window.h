// The Payload camera windows: the live picture of a capture device at its own aspect ratio above
// the selector strip of camera thumbnails, served to the network on demand. The first window is
// loaded at start-up; "Add camera" opens more, each 25 pixels left of and below the last, with a
// camera of its own. The devices, the streams and the selector's scan are the headless
// CameraStream and CameraSelector; this window is their Qt side.
#pragma once

#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/timer.h"
#include "ui/main/windows.h"
#include "video/camera_devices.h"
#include "video/camera_selector.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

class Label;
class PictureBox;
class Shape;
class OnboardWindow;

// The window's side of the stream's host calls.
class OnboardHost : public CameraHost {
public:
    explicit OnboardHost(OnboardWindow &w) : w_(w) {}
    void Status(const std::string &text, int32_t ms) override;
    void DeliverInput() override;
    void SetCaption(const std::string &caption) override;
    void SetClipboard(const std::string &text) override;
    uintptr_t VideoOwner() override;
    void FillStreamLight(int32_t colour) override;
    bool NormalState() override;
    void GetClientSize(int32_t &width, int32_t &height) override;
    void SetClientSize(int32_t width, int32_t height) override;
    void PlaceStrip(int32_t width, int32_t top, bool visible) override;

private:
    void LayOut();
    OnboardWindow &w_;
};

// The strip's picture box, timer, labels and cursor as the selector drives them.
class OnboardStrip : public SelectorStrip {
public:
    explicit OnboardStrip(OnboardWindow &w) : w_(w) {}
    uintptr_t Handle() override;
    void Clear() override;
    void Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawBgr(const uint8_t *bits, int32_t width, int32_t height, int32_t x, int32_t y,
                 int32_t drawWidth, int32_t drawHeight) override;
    void FillCameraLight(int32_t colour) override;
    void SetTimer(bool running) override;
    void ShowLabel(int32_t n, const std::string &caption, int32_t right) override;
    void HideLabel(int32_t n) override;
    void RemoveLabel(int32_t n) override;
    void ShowCursor(bool shown, int32_t left) override;

private:
    OnboardWindow &w_;
};

class OnboardWindow : public PanelForm {
public:
    // first: the window loaded at start-up, which places the added ones. api: the capture
    // library's exports (the library itself unless told).
    OnboardWindow(Form *owner, bool first, CaptureApi &api = LibraryCapture());
    ~OnboardWindow() override;

    // Shown: args.add opens another camera window, else the scan and the stream stop and the
    // window hides. Hidden: the first window without thumbnails scans, any other starts its
    // preview; then it shows.
    void Activate(const ActivateArgs &args) override;
    // Only while a picture runs: maximised without a frame, or back.
    void FullScreen();
    void UpdateDevicesMenu();
    void ShowOnboardMenu();
    // The menu's captions and checks as ShowOnboardMenu shows them.
    void SetMenuState();
    // "Fixed" item index: the client of that size (plus the strip).
    void FixedSize(int index);
    void KeyDownHandler(int &keyCode, int &shift);

    bool First;
    double LastX = 0, LastY = 0; // twips, first window only

    // The controls, children of the client (Sel) and of the strip (the rest).
    Timer Tm{5000, false};
    PictureBox *Sel = nullptr;
    Image *iStream = nullptr, *iCamera = nullptr;
    Shape *bStream = nullptr, *bCamera = nullptr, *Sep = nullptr, *Cursor = nullptr;
    ControlArray<Label> Num;

    Menu mnMenu{"mnMenu"};
    MenuItem *mnRestartDevice, *mnRefreshCameras, *mnStreamVideo, *mnFullScreen,
        *mnVideoSettings, *mnAudioSettings, *mnAddCamera, *mnHide;
    Menu *mnVideoDevices, *mnAudioDevices, *mnStreamQuality, *mnVideoSize, *mnSizeX;
    MenuArray *mnVideoDevice, *mnAudioDevice, *mnQuality, *mnSize;
    std::map<int32_t, MenuItem *> mnSizePercent; // mnSize25 … mnSize200 by percent

private:
    friend class OnboardHost;
    friend class OnboardStrip;
    OnboardHost host_;
    OnboardStrip strip_;
    CaptureApi &api_;

public:
    CameraStream stream;
    CameraSelector selector;

private:
    void BuildControls();
    void BuildMenu();
    void OpenCameraWindow();
    void SizeWhenFramed();
    void StreamVideoClick();
    void RefreshCamerasClick();
    void DeviceMenu(MenuArray &items, int32_t count, const std::vector<std::string> &names,
                    const std::string &chosen);
    void StripMouseUp(int button, double x);
    void StripMouseMove(double x);
};

// The loaded camera windows, the first one first (nullptr entries dropped).
std::vector<OnboardWindow *> LoadedOnboardWindows();
// The first window, nullptr before start-up loads it.
OnboardWindow *FirstOnboardWindow();

} // namespace tarvo
