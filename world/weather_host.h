// What the weather model needs of the program around it: the status note, the message box,
// input delivery, the launch setup's texts, the renderer's tools word and the views (the
// simulation reset goes through WorldHooks). The program
// fills this table at start-up; every entry may stay empty (tests, headless use), in which
// case the call does nothing and the getters read as empty texts or false.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class Downloader;

struct WeatherHooks {
    // The status note: text with an auto-hide interval (ms, 0 = stays) and, when stopAction
    // is true, its stop action (which sets the note's Active flag). An empty text hides it.
    std::function<void(const std::string &text, int32_t intervalMs, bool stopAction)> ShowStatus;
    // The note's Active flag: a long operation holds it; cleared by the user's stop.
    std::function<bool()> NoteActive;
    // A question with OK and Cancel under the program title; true on OK.
    std::function<bool(const std::string &question)> AskOkCancel;
    // Lets the window system deliver pending input once.
    std::function<void()> DoEvents;
    // The launch setup's Date ("YYYY-MM-DD") and Time ("HH:MM:SS", UTC) texts.
    std::function<std::string()> LaunchDateText;
    std::function<std::string()> LaunchTimeText;
    // The system clock as J2000 seconds, UTC; empty: the real clock.
    std::function<double()> Now;
    // The scene tools word of the renderer (bit 0x2000: the atmosphere layers tool).
    std::function<int32_t()> RenderTools;
    // Redraws every view, no view first.
    std::function<void()> RedrawViews;
    // Drops the atmosphere layers' display lists when OpenGL is in use.
    std::function<void()> DropLayerLists;
    // Empties the item list of the options' atmosphere layer list.
    std::function<void()> ClearLayerItems;
    // The downloader the model download uses (HTTP and HTTPS); null: no download starts.
    Downloader *Download = nullptr;
};

extern WeatherHooks WeatherHost;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const WeatherHooks &t);

// Calls through the table that tolerate empty entries.
void WeatherShowStatus(const std::string &text, int32_t intervalMs = 0, bool stopAction = false);
bool WeatherNoteActive();
void WeatherDoEvents();
double WeatherNow();

} // namespace tarvo
