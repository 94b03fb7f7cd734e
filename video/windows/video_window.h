// The Video player windows: each plays one video file or network address in its own media
// player, sized by percent of the picture or to a fixed client size, full screen, scrubbed with
// the mouse and the keys. The first window is loaded at start-up; "Add player" opens more, each
// 25 pixels right of and below the last. With "Sync video" the first window's player runs,
// pauses and jumps with the simulation (the engine drives it through its frontend).
#pragma once

#include "common/file_dialogs.h"
#include "platform/toolkit/menu.h"
#include "ui/main/windows.h"

#include <QPointer>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

class MediaPlayer;

class VideoWindow : public PanelForm {
public:
    // first: the window loaded at start-up, which places the added ones.
    VideoWindow(Form *owner, bool first);
    ~VideoWindow() override;

    // args.useUrl asks for an address, args.add opens a further player (while shown).
    void Activate(const ActivateArgs &args) override;
    void FullScreen();
    // Pauses and stops the player of every loaded Video window.
    static void StopAll();
    // n > 0 becomes VideoSize; sizes the client to the picture (plus the control bar).
    void ResizeVideo(int32_t n);
    // file "" asks (an address with isUrl, else a file) and gets the answer; opens it and waits,
    // at most 60 s, for the player to open it.
    void OpenFile(std::string &file, bool isUrl);
    void ShowVideoMenu();
    // The menu's captions, checks and the "Fixed" list as ShowVideoMenu shows them.
    void SetMenuState();
    void PlayAction();
    void FixedSize(int index);
    void ToggleControls();
    void ToggleSync();
    void FormResize();

    // The player events.
    void PlayerMouseDown(int button, int shift, double x, double y);
    void PlayerMouseMove(int button, int shift, double x, double y);
    void PlayerMouseUp(int button, int shift, double x, double y);
    void PlayerKeyDown(int &keyCode, int &shift);
    void PlayerKeyUp(int &keyCode, int &shift);

    MediaPlayer *WMP = nullptr;
    int32_t OpenState = 0; // 0 opening, 1 opened, 2 failed
    double LastX = 0, LastY = 0; // twips, first window only
    FileDialogRecord FileDialog;
    bool First;

    Menu mnMenu{"mnMenu"};
    MenuItem *mnPlay, *mnOpen, *mnOpenURL, *mnFullScreen, *mnShowControls, *mnSync, *mnAddPlayer,
        *mnHide;
    MenuArray *mnSize;
    std::map<int32_t, MenuItem *> mnSizePercent; // mnSize25 … mnSize200 by percent

private:
    void BuildMenu();
    bool CreatePlayer();
    void AddPlayer();
    bool AboveBar(double y) const;
    int openSerial_ = 0; // a new open inside the wait of another ends the outer wait
    bool askCancelled_ = false; // a question was cancelled and input has not run since
};

// The loaded Video windows, the first one first (nullptr entries dropped).
std::vector<VideoWindow *> LoadedVideoWindows();
// The first window, nullptr before start-up loads it.
VideoWindow *FirstVideoWindow();
// The first window's player following the simulation: play or pause, and a move of its
// position by seconds; nothing without that player.
void VideoSyncPlay(bool play);
void VideoSyncShift(double seconds);
// The address the prompt shows as its example.
extern const char *const ExampleStreamAddress;

} // namespace tarvo
