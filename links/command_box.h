// The Link window's command box: which text an Enter sends, the line endings added to it
// (AddCmd: 1 CR, 2 LF, 4 NUL), the endings' menu toggles and the ready-made command items.
// Positions count bytes of the box's text; the box's line breaks are CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

struct EnterResult {
    std::optional<std::string> command; // none: nothing is sent and Enter goes into the box
    bool swallowEnter = false;          // the Enter's character must not reach the box
};
// Enter in the box with the caret at caret (0-based, before that character), selection chars
// selected from it and the shift state modifiers (1 Shift, 2 Ctrl, 4 Alt). With a modifier the
// key is left to the box. A selection is sent as it is; otherwise the caret's line, except at a
// line's start. At the very end of the text the Enter also goes into the box (a new line).
EnterResult CommandOnEnter(const std::string &text, int32_t caret, int32_t selection,
                           int32_t modifiers);

// The command with the endings of addCmd: CR, then LF, then NUL.
std::string WithEndings(const std::string &command, int32_t addCmd);

// The ending items' checks: "Add CR", "Add LF", "Add CR+LF" by (addCmd And 3), "Add NULL" by 4.
bool EndingChecked(int32_t item, int32_t addCmd);
// addCmd after a click on ending item 1 to 4 (see the menu's captions); the other bits stay.
int32_t ToggleEnding(int32_t item, int32_t addCmd);
extern const char *const EndingCaptions[4];

// What a command item inserts: its caption up to and including the first ";", "" without one.
std::string CommandItemText(const std::string &caption);

// The boundary between the log box (Txt) above and the command box (Cmd) below, dragged to
// pointer row y (pixels): the rows from txtTop + 2h + 3 to bottom - 2h - 1 are accepted, so that
// each box keeps two text lines of height h; bottom is where Cmd ends. Gives Txt's new height
// and Cmd's new top and height; none for a row outside.
struct LogSplit {
    int32_t txtHeight, cmdTop, cmdHeight;
};
std::optional<LogSplit> SplitLogAndCommand(int32_t y, int32_t txtTop, int32_t lineHeight,
                                           int32_t bottom);
// Near the boundary for the catch (less than 3 pixels from Cmd's top) and past the release
// (more than 4 pixels from the row just below that top).
bool NearLogSplit(int32_t y, int32_t cmdTop);
bool PastLogSplit(int32_t y, int32_t cmdTop);

} // namespace tarvo
