// The creation properties that both player windows give their media players, in order.
#pragma once

namespace tarvo {

class MediaPlayer;

// autoStart: AutoStart; bars: ShowControls and ShowStatusBar. Then the player is made visible.
void SetUpPlayer(MediaPlayer &player, bool autoStart, bool bars);

// The status note after a video opened: said once a session when there is no sound to play, and
// cleared otherwise.
void NoteOpened();
extern const char *const SoundOffNote;

} // namespace tarvo
