// The one-line text box of Edit and DropList and what they share: a frameless toolkit TextBox,
// SelectNumber, the selection members, and its keys, focus and mouse handed to the control.
//
// SelectNumber puts the selection at 0 over SelectionLength (pictures.h): the leading number
// with Numeric set, else the whole text. On focus-in it runs after the text box has handled the
// press that gave the focus, so the selection survives the click.
#pragma once

#include "ui/controls/control_frame.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tarvo {

class TextBox;

// The events Edit and DropList raise from their text box; arguments by reference, 16-bit.
struct FieldEvents {
    std::function<void()> Change, Up, Down, GotFocus;
    std::function<void(int16_t &keyCode, int16_t &shift)> KeyDown;
    std::function<void(int16_t &keyAscii)> KeyPress;
};

class TextField : public QObject {
public:
    explicit TextField(QWidget *parent);

    TextBox *Box;
    bool numeric = false;

    // What the control does with the box's input. KeyDown gets the key code and shift set by
    // reference; a code of 0 afterwards keeps the key from the box. Up, Down and the keys the
    // control takes itself are its business.
    std::function<void(int &keyCode, int &shift)> KeyDown;
    std::function<void(int &keyCode, int &shift)> KeyUp;
    std::function<void(int &keyAscii)> KeyPress;
    std::function<void()> GotFocus, LostFocus;
    std::function<void(int button, int shift, double x, double y)> MouseDown, MouseMove;

    // Raises the events' Change, KeyPress and GotFocus (then SelectNumber) from the box.
    void RaiseInto(FieldEvents &events);
    // The focus to the box when it is visible.
    void Focus();
    // KeyDown of the events with a 16-bit key code and shift set, after hiding a shown tip;
    // the code as the holder left it comes back.
    static void RaiseKeyDown(FieldEvents &events, int &keyCode, int &shift);

    void SelectNumber();
    // Start >= 0 sets the selection start, Length >= 0 its length (to the end at most).
    void Selection(int32_t start = -1, int32_t length = -1);
    void SelectAll() { Selection(0, 65535); }
    void SelectToEnd() { Selection(-1, 65535); }
    int32_t SelStart() const;
    int32_t SelLength() const;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
};

// The members Edit and DropList share over their text field, with its events.
class FieldMembers : public FieldEvents {
public:
    bool Numeric() const { return field_.numeric; }
    void SetNumeric(bool on) { field_.numeric = on; } // takes effect at the next selection
    int32_t Alignment() const;
    void SetAlignment(int32_t alignment); // 0 left, 1 right, 2 centred (taken as 16 bits)
    bool Locked() const;
    void SetLocked(bool locked);
    void SetFocus() { field_.Focus(); }
    void SelectAll() { field_.SelectAll(); }
    void SelectToEnd() { field_.SelectToEnd(); }
    void Selection(int32_t start = -1, int32_t length = -1) { field_.Selection(start, length); }
    int32_t SelStart() const { return field_.SelStart(); }
    int32_t SelLength() const { return field_.SelLength(); }

protected:
    explicit FieldMembers(QWidget *control) : field_(control) { field_.RaiseInto(*this); }
    // The keys a field reads after "LabelColor" and before "Font": BackColor and Locked.
    std::vector<ControlFrame::DesignKey> FieldKeys(std::function<void(int32_t)> setBackColor);
    TextField field_;
};

} // namespace tarvo
