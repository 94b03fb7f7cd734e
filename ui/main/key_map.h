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

namespace tarvo {

// --- The panels' key preview ---
// Each panel sees a key before its focused control and decides by a rule, a list of rows read
// in order (the first that matches decides; none: Keep), whether the main window's map gets
// it. A forwarded key is consumed (its code becomes 0). A window's exceptions are its own rows
// put before the shared ones (WithRows), never a copy of the rule.

// C, H, V, X and Z are the edit letters (copy, …, paste, cut, undo stay with the field).
enum class KeyClass : uint8_t { FunctionKey, Escape, EditLetter, Letter, Digit, Space, Tab, Enter,
                                Other };
KeyClass ClassOfKey(int keyCode);

// Keep: the control gets the key. Forward: the main map gets it with the shift state as it is;
// ForwardNoAlt: with the Alt bit cleared. Own: the window handles it itself (the row's window
// tests the answer of PanelKeyPass, PanelKeyDown leaves the key alone).
enum class KeyPass : uint8_t { Keep, Forward, ForwardNoAlt, Own };

// Shift sets as masks over the eight shift states (bit s for state s: 1 Shift, 2 Ctrl, 4 Alt).
using ShiftStates = uint8_t;
inline constexpr ShiftStates AnyShift = 0xFF;
inline constexpr ShiftStates NoShift = 0x01;
inline constexpr ShiftStates AnyModifier = 0xFE;  // states 1 to 7
inline constexpr ShiftStates CtrlOrAlt = 0xFC;    // states 2 to 7
inline constexpr ShiftStates AltWithOther = 0xE0; // states 5 to 7
constexpr ShiftStates OnlyShift(int state) { return static_cast<ShiftStates>(1u << (state & 7)); }

enum class TestMode : uint8_t { Any, On, Off };

struct PanelKeyRow {
    KeyClass keys;
    ShiftStates shifts;
    TestMode test;
    KeyPass pass;
    int keyCode = 0; // not 0: this one code instead of the class
};
using PanelKeyRule = std::vector<PanelKeyRow>;

// The rule of the panels: F1-F12 and Esc always; the edit letters never; other letters, the
// digits, Space and Tab with Ctrl or Alt; Enter with a modifier or in test mode; every other
// key with Alt and Shift or Ctrl, then without Alt.
const PanelKeyRule &PanelKeys();
// The model windows': the panels' rule, and the edit letters too with Ctrl or Alt (they have no
// field); their arrows and wheel codes they handle before the rule.
const PanelKeyRule &ModelWindowKeys();
// own rows, then rule.
PanelKeyRule WithRows(const PanelKeyRule &own, const PanelKeyRule &rule);

// The decision for a key (shift: its low three bits count; testMode: TestSwitch).
KeyPass PanelKeyPass(const PanelKeyRule &rule, int keyCode, int shift, bool testMode);
// The window's KeyDown: decides with TestSwitch and forwards through ForwardKeyDown. Returns the
// decision (Own and Keep leave keyCode as it is).
KeyPass PanelKeyDown(const PanelKeyRule &rule, int &keyCode, int &shift);
// The window's KeyUp: Print Screen goes to the main window's key-up, nothing else.
void PanelKeyUp(int &keyCode, int &shift);

} // namespace tarvo
