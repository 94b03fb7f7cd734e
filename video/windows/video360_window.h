// The 360º player: a numbered series of videos (cam1.mp4, cam2.mp4 …), one segment of the circle
// each, played side by side as one strip, turned a segment at a time and zoomed in steps. The
// caption shows the series, the zoom and the heading of the view.
#pragma once

#include "common/file_dialogs.h"
#include "platform/toolkit/menu.h"
#include "ui/main/windows.h"
#include "video/panorama.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class MediaPlayer;

class Video360Window : public PanelForm {
public:
    explicit Video360Window(Form *owner);
    ~Video360Window() override;

    // Hides (pausing a playing series) or shows (asking for a series while there is none).
    void Activate(const ActivateArgs &args) override;
    // file "" asks for one file of the series.
    void OpenSeries(const std::string &file);
    void CreatePlayer(int slot, const std::string &number);
    // Loads file number next of the series into the slot: false on success (next counted on),
    // true when it does not open within PanoramaLoadSeconds.
    bool LoadPlayer(int slot, const PanoramaSeries &series, int32_t &next);
    void RemovePlayers();
    void PlayToggle();
    void TurnPanorama(int32_t direction);
    void ShiftPlayer(int slot, int32_t step);
    void ResizePanorama(int32_t direction);
    void ShowHeading();
    void KeyDownHandler(int &keyCode, int &shift);
    void FormResize();

    // Slot k (1 … 10) is PlayerSlots[k - 1].
    std::array<QPointer<MediaPlayer>, MaxPanoramaPlayers> PlayerSlots;
    MediaPlayer *Slot(int slot) const;
    int32_t PlayerCount = 0;
    int32_t PanoramaWidth = 0, PanoramaHeight = 0;
    float ZoomPercent = 100;
    std::string SeriesTitle;
    bool SkipNextKey = false;
    FileDialogRecord FileDialog;

    Menu mnHidden{"mnHidden"};
    MenuItem *mnPlay;
};

} // namespace tarvo
