// Calls from the recorder, the screenshots and the capture mode up into the windows. Start-up
// fills the table once (app/bind_video.cpp); an empty entry does nothing and gives the neutral
// answer (false: the window is not there), so the recorder runs headless in tests.
#pragma once

#include "common/hook_entries.h"
#include "platform/screen/screen_grab.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct AviCompressOptions;

struct VideoHookTable {
    // Rectangles in screen pixels: the Main window's client area, its whole window with frame
    // and title bar, the View window's client area. False when the window is not there.
    std::function<bool(ScreenRect &r)> MainClientRect, MainWindowRect, ViewClientRect;
    // The primary monitor and the virtual screen (all monitors); unbound: the root window.
    std::function<bool(ScreenRect &r)> PrimaryScreen, VirtualScreen;

    // The toolbar's Record button shown active (capture mode 3) or not.
    std::function<void(bool on)> ActivateRecordButton;
    // SetTools(bits, mode) of the render tools: mode 0 clears, -1 sets.
    std::function<void(int32_t bits, int32_t mode)> SetTools;
    // The captions of the Options window's Events tab columns, "Rec Save Log" or "Pause Save Log".
    std::function<void(const std::string &caption)> SetEventLabels;
    // Options.UpdateScreen(force): copies the screen options into the Options window.
    std::function<void(bool force)> OptionsUpdateScreen;
    // The compressor dialog, owned by the Options window, starting from options; true on OK with
    // the choice in options.
    std::function<bool(AviCompressOptions &options)> ChooseCompressor;
};

extern VideoHookTable VideoHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const VideoHookTable &t);

} // namespace tarvo
