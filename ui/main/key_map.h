// The program's one keyboard map: the main window's key-down and key-up handlers, which every
// window forwards its unused keys to. Posted run commands (codes 1 to 7) arrive here too.
//
// Codes 3 to 7 go to Run whatever the modifiers. Every other key is looked up in the table of
// its shift set (1 Shift, 2 Ctrl, 4 Alt summed); set 5 (Shift+Alt) and keys no row lists do
// nothing. F10 and Ctrl+F10 consume the key (the code becomes 0).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

// Auto-pan of the main view; the sync mode's unit switches it and runs the pan.
extern bool AutoPan;
extern double PanRate; // degrees per tick; its sign flips each time auto-pan is switched on

struct KeyRow {
    int16_t shift;
    int16_t firstKey, lastKey; // a range of codes, usually one
    // key: the code pressed; keyCode: the caller's code, which an action may clear.
    std::function<void(int key, int &keyCode)> action;
};

// The rows of every shift set, in table order.
const std::vector<KeyRow> &KeyDownMap();

// Form_KeyDown and Form_KeyUp of the main window.
void MainKeyDown(int &keyCode, int &shift);
void MainKeyUp(int &keyCode, int &shift);

// Ctrl+letter: the render option bit each letter toggles (ext: RenderToolsExt).
struct LetterTool {
    char letter;
    bool ext;
    int32_t bit;
};
const std::vector<LetterTool> &CtrlLetterTools();

} // namespace tarvo
