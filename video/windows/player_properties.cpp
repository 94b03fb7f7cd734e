/*
 * Applies one ordered table of properties to a media player and chooses the status note that
 * follows a successful open. The caller's two flags enter the table as 0 or 1 among values that
 * are the same for each player, so a change to the table reaches both kinds of window.
 */
#include "video/windows/player_properties.h"

#include "platform/media/media_player.h"
#include "startup/status_note.h"

#include <string>
#include <utility>

namespace tarvo {

const char *const SoundOffNote = "No sound server: videos play without sound";

// The flag is set only when the note is shown, so openings with sound do not use it up. That path
// must return early, because the last line would clear the note at once.
void NoteOpened() {
    static bool said = false;
    if (!said && !MediaPlayer::SoundOn()) {
        said = true;
        ShowStatus(SoundOffNote, 4000);
        return;
    }
    ShowStatus("");
}

void SetUpPlayer(MediaPlayer &player, bool autoStart, bool bars) {
    const std::pair<const char *, int32_t> properties[] = {
        {"AutoRewind", 1},
        {"AutoSize", 0},
        {"AutoStart", autoStart},
        {"ClickToPlay", 0},
        {"DisplayMode", 0},
        {"DisplaySize", DisplayFit},
        {"EnableContextMenu", 0},
        {"EnableFullScreenControls", 1},
        {"EnablePositionControls", 1},
        {"EnableTracker", 1},
        {"InvokeURLs", 1},
        {"PlayCount", 1},
        {"SendErrorEvents", 1},
        {"SendKeyboardEvents", 1},
        {"SendMouseClickEvents", 1},
        {"SendMouseMoveEvents", 1},
        {"SendOpenStateChangeEvents", 1},
        {"SendPlayStateChangeEvents", 1},
        {"SendWarningEvents", 1},
        {"ShowAudioControls", 1},
        {"ShowCaptioning", 0},
        {"ShowControls", bars},
        {"ShowDisplay", 0},
        {"ShowGotoBar", 0},
        {"ShowPositionControls", 1},
        {"ShowStatusBar", bars},
        {"ShowTracker", 1},
        {"WindowlessVideo", 0},
        {"Visible", 1},
    };
    for (const auto &[name, value] : properties)
        player.SetProperty(name, value);
}

} // namespace tarvo
