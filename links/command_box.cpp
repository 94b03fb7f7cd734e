/*
 * Decides what an Enter in the command box sends, how the ending items combine and where the log
 * box may end. The functions keep no state: text, caret, AddCmd bits and pixel rows come in as
 * arguments and the result goes back to the caller. WithEndings, EndingChecked and ToggleEnding
 * read the same bits, so the menu's checks agree with the bytes added.
 */
#include "links/command_box.h"

#include <cstdlib>

namespace tarvo {

const char *const EndingCaptions[4] = {"Add CR", "Add LF", "Add CR+LF", "Add NULL"};

EnterResult CommandOnEnter(const std::string &text, int32_t caret, int32_t selection,
                           int32_t modifiers) {
    EnterResult r;
    if ((modifiers & 7) != 0)
        return r;
    const size_t size = text.size();
    const size_t c = caret < 0 ? 0 : (static_cast<size_t>(caret) > size ? size : caret);
    if (selection > 0) {
        r.swallowEnter = true;
        r.command = text.substr(c, static_cast<size_t>(selection));
        return r;
    }
    // The line starts after the last CR LF wholly before the caret.
    size_t start = 0;
    if (c >= 2) {
        // Searching back from c - 2 finds only a break that ends at or before the caret. With
        // "AB", CR LF, "CD" and caret 6 it is found at 2, so the line starts at 4 and "CD" is
        // sent.
        size_t at = text.rfind("\r\n", c - 2);
        if (at != std::string::npos)
            start = at + 2;
    }
    if (c == start)
        return r; // at a line's start: only a line break
    size_t end = text.find("\r\n", c);
    r.swallowEnter = true;
    if (end == std::string::npos) {
        end = size;
        if (c == size)
            r.swallowEnter = false;
    }
    r.command = text.substr(start, end - start);
    return r;
}

std::string WithEndings(const std::string &command, int32_t addCmd) {
    std::string s = command;
    if (addCmd & 1)
        s += '\r';
    if (addCmd & 2)
        s += '\n';
    if (addCmd & 4)
        s += '\0';
    return s;
}

bool EndingChecked(int32_t item, int32_t addCmd) {
    if (item == 4)
        return (addCmd & 4) != 0;
    return item >= 1 && item <= 3 && (addCmd & 3) == item;
}

int32_t ToggleEnding(int32_t item, int32_t addCmd) {
    const bool both = (addCmd & 3) == 3;
    // With CR and LF both set, a click on either single item leaves just that one: 3 becomes 1 on
    // item 1. Otherwise the bit flips, so 2 becomes 3 there.
    switch (item) {
    case 1: return both ? (addCmd & ~2) : (addCmd ^ 1);
    case 2: return both ? (addCmd & ~1) : (addCmd ^ 2);
    case 3: return both ? (addCmd & ~3) : (addCmd | 3);
    case 4: return addCmd ^ 4;
    default: return addCmd;
    }
}

std::string CommandItemText(const std::string &caption) {
    size_t at = caption.find(';');
    return at == std::string::npos ? std::string() : caption.substr(0, at + 1);
}

std::optional<LogSplit> SplitLogAndCommand(int32_t y, int32_t txtTop, int32_t lineHeight,
                                           int32_t bottom) {
    // With txtTop 10, lineHeight 16 and bottom 200, rows 45 to 167 pass; row 45 gives heights 32
    // and 154, row 167 gives 154 and 32.
    if (y < txtTop + 2 * lineHeight + 3 || y > bottom - 2 * lineHeight - 1)
        return std::nullopt;
    return LogSplit{y - txtTop - 3, y + 1, bottom - (y + 1)};
}

bool NearLogSplit(int32_t y, int32_t cmdTop) { return std::abs(y - cmdTop) < 3; }

bool PastLogSplit(int32_t y, int32_t cmdTop) { return std::abs(y - (cmdTop + 1)) > 4; }

} // namespace tarvo
