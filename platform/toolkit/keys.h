// Keys as the program's keyboard maps know them: Windows virtual-key codes and a shift set.
//
// The shift set has 1 for Shift, 2 for Ctrl and 4 for Alt. Codes: Break (Ctrl+Pause) 3,
// Backspace 8, Tab 9, Return and keypad Enter 13, Pause 19, Escape 27, Space 32, Page Up 33 ...
// Down 40, Print 44, Insert 45, Delete 46, digits 48-57, letters 65-90 (upper case whatever the
// shift), Menu 93, keypad digits 96-105, keypad * + - . / 106 107 109 110 111, F1-F24 112-135.
// Keypad + and - give 107 and 109 only when they come from the keypad; the main-row keys give 187
// and 189. Shifted symbols of the main rows are mapped back to their key (a US layout): "!" is 49.
#pragma once

#include <Qt>
#include <functional>

class QEvent;
class QKeyEvent;

namespace tarvo {

constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;

struct VirtualKey {
    int code = 0;  // 0 when the key has no virtual-key code
    int shift = 0; // ShiftMask | CtrlMask | AltMask
    bool operator==(const VirtualKey &) const = default;
};

// The shift set of a modifier state.
int ShiftSet(Qt::KeyboardModifiers modifiers);

// The one translation from a Qt key (key(), modifiers() with KeypadModifier) to a virtual key.
// Backtab is Tab with Shift.
VirtualKey TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers);
VirtualKey TranslateKey(const QKeyEvent &event);

// The shift set held now, asked of the window system (not taken from an event).
int CurrentShift();

// Key handlers of a control: the key code (set it to 0 to consume the key) and the shift set.
struct KeyHandlers {
    std::function<void(int &keyCode, int &shift)> KeyDown;
    std::function<void(int &keyCode, int &shift)> KeyUp;
};

// Hands a key press or release, or a key code posted to the control (PostRunCommand, with the
// shift set held when it is handled), to the handlers. True when the event is used up: a
// posted code, or a key whose code the handler set to 0. What a handler throws is reported
// (RunHandler, as "KeyDown" or "KeyUp") and the key counts as not used.
bool DispatchKey(const KeyHandlers &handlers, QEvent *event);

} // namespace tarvo
