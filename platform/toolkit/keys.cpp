#include "platform/toolkit/keys.h"

#include "platform/toolkit/application.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace tarvo {
namespace {

constexpr int CancelCode = 3; // Break

struct KeyRow {
    int qt;
    int vk;
};

// Keys whose code does not depend on the keypad.
constexpr KeyRow fixedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},    {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},     {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},    {Qt::Key_SysReq, 44},   {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},   {Qt::Key_Help, 47},     {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},     {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
};

// Main-row symbols (shifted or not) and the key that carries them on a US layout.
constexpr KeyRow symbolKeys[] = {
    {Qt::Key_Exclam, 49},        {Qt::Key_At, 50},          {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},        {Qt::Key_Percent, 53},     {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},     {Qt::Key_ParenLeft, 57},   {Qt::Key_ParenRight, 48},
    {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},        {Qt::Key_Less, 188},       {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},       {Qt::Key_Greater, 190},    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

int Lookup(const KeyRow *begin, const KeyRow *end, int key) {
    for (const KeyRow *r = begin; r != end; ++r)
        if (r->qt == key)
            return r->vk;
    return 0;
}

int Code(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 96 : 48) + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return keypad ? 106 : 56;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Period:
        if (keypad)
            return 110;
        break;
    case Qt::Key_Comma:
        if (keypad)
            return 110;
        break; // keypad decimal in comma locales
    default:
        break;
    }
    if (int vk = Lookup(std::begin(fixedKeys), std::end(fixedKeys), key))
        return vk;
    return Lookup(std::begin(symbolKeys), std::end(symbolKeys), key);
}

} // namespace

int ShiftSet(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

VirtualKey TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    VirtualKey k;
    k.code = Code(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    if (qtKey == Qt::Key_Pause && modifiers.testFlag(Qt::ControlModifier))
        k.code = CancelCode; // Ctrl+Pause is the Break key
    k.shift = ShiftSet(modifiers);
    if (qtKey == Qt::Key_Backtab)
        k.shift |= ShiftMask;
    return k;
}

VirtualKey TranslateKey(const QKeyEvent &event) {
    // X11 turns Ctrl+Pause into the Break keysym, which Qt leaves without a key.
    constexpr quint32 BreakKeysym = 0xff6b;
    if ((event.key() == 0 || event.key() == Qt::Key_unknown) &&
        event.nativeVirtualKey() == BreakKeysym)
        return {CancelCode, ShiftSet(event.modifiers())};
    return TranslateKey(event.key(), event.modifiers());
}

int CurrentShift() {
    return ShiftSet(QGuiApplication::queryKeyboardModifiers());
}

bool DispatchKey(const KeyHandlers &h, QEvent *event) {
    if (event->type() == RunCommandEvent::EventType()) {
        const auto *r = static_cast<RunCommandEvent *>(event);
        int code = r->Code(), shift = CurrentShift();
        if (const auto &handler = r->KeyUp() ? h.KeyUp : h.KeyDown)
            RunHandler(r->KeyUp() ? "KeyUp" : "KeyDown", [&] { handler(code, shift); });
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto &handler = event->type() == QEvent::KeyPress ? h.KeyDown : h.KeyUp;
    VirtualKey vk = TranslateKey(*static_cast<QKeyEvent *>(event));
    if (!handler || vk.code == 0)
        return false;
    // A handler that failed has not used the key.
    if (!RunHandler(event->type() == QEvent::KeyPress ? "KeyDown" : "KeyUp",
                    [&] { handler(vk.code, vk.shift); }))
        return false;
    return vk.code == 0;
}

} // namespace tarvo
