/*
 * Wraps a one-line text box and turns the Qt events of its inner editor into callbacks that a
 * control can set. The event filter sees keys, focus and mouse before the editor does, and its
 * return value decides whether the editor still gets them. RaiseInto connects some callbacks to a
 * FieldEvents, while KeyDown, LostFocus and the mouse are left for the control to assign. Handlers
 * change a key by writing to the reference they are given.
 */
#include "ui/controls/text_field.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/keys.h"
#include "ui/controls/control_frame.h"
#include "ui/main/pictures.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace tarvo {
namespace {

int ButtonSet(Qt::MouseButtons b) {
    // Presses pass the one button that went down, moves pass the set still held, which is 0 for a
    // plain hover.
    return (b & Qt::LeftButton ? LeftButton : 0) | (b & Qt::RightButton ? RightButton : 0) |
           (b & Qt::MiddleButton ? MiddleButton : 0);
}

} // namespace

TextField::TextField(QWidget *parent) : QObject(parent), Box(new TextBox(parent)) {
    Box->setObjectName("Edit");
    auto *line = static_cast<QLineEdit *>(Box->Editor());
    line->setFrame(false);
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would miss the
    // hover.
    line->setMouseTracking(true);
    line->installEventFilter(this);
}

void TextField::RaiseInto(FieldEvents &events) {
    // The lambdas keep a reference to events, so it must outlive this field. They look up the
    // handler at the time of the event, so handlers may be assigned or replaced later.
    Box->Change = [&events] {
        if (events.Change)
            events.Change();
    };
    KeyPress = [&events](int &ascii) {
        int16_t a = static_cast<int16_t>(ascii);
        if (events.KeyPress)
            events.KeyPress(a);
        ascii = a;
    };
    GotFocus = [&events] {
        if (events.GotFocus)
            events.GotFocus();
    };
}

void TextField::Focus() {
    if (Box->isVisible())
        Box->Editor()->setFocus(Qt::OtherFocusReason);
}

int32_t FieldMembers::Alignment() const {
    return field_.Box->Alignment();
}

void FieldMembers::SetAlignment(int32_t alignment) {
    // Only the low 16 bits count: 65537 arrives as 1.
    field_.Box->SetAlignment(static_cast<int16_t>(alignment));
}

bool FieldMembers::Locked() const {
    return field_.Box->Locked();
}

void FieldMembers::SetLocked(bool locked) {
    field_.Box->SetLocked(locked);
}

void TextField::RaiseKeyDown(FieldEvents &events, int &keyCode, int &shift) {
    HideShownTip();
    int16_t c = static_cast<int16_t>(keyCode), s = static_cast<int16_t>(shift);
    if (events.KeyDown)
        events.KeyDown(c, s);
    // Written back even without a handler, so the caller sees the 16-bit values; a 0 left by the
    // handler makes eventFilter swallow the key.
    keyCode = c;
    shift = s;
}

void TextField::SelectNumber() {
    Box->SetSelStart(0);
    // The second argument asks for the whole text, hence the negation.
    Box->SetSelLength(SelectionLength(Box->Text(), !numeric));
}

void TextField::Selection(int32_t start, int32_t length) {
    if (start >= 0)
        Box->SetSelStart(start);
    if (length >= 0)
        Box->SetSelLength(length);
}

int32_t TextField::SelStart() const {
    return Box->SelStart();
}

int32_t TextField::SelLength() const {
    return Box->SelLength();
}

bool TextField::eventFilter(QObject *watched, QEvent *e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false; // the focus moves as usual
        VirtualKey v = TranslateKey(*k);
        int code = v.code, shift = v.shift;
        if (KeyDown)
            KeyDown(code, shift);
        // Returning true ends the key here: neither KeyPress nor the editor sees it.
        if (code == 0)
            return true;
        const QString text = k->text();
        // Backspace and the control characters of Ctrl shortcuts are not printable, so they go to
        // the editor without a KeyPress.
        if (KeyPress && text.size() == 1 && text[0].unicode() < 256 &&
            (text[0].isPrint() || text[0] == QLatin1Char('\r'))) {
            int ascii = text[0].unicode();
            KeyPress(ascii);
            if (ascii == 0)
                return true;
            // A changed character is inserted by hand and the original key dropped, otherwise both
            // would be typed: for "a" (97) changed to 65, only "A" goes in.
            if (ascii != text[0].unicode()) {
                Box->SetSelText(QString(QChar(ascii)).toStdString());
                return true;
            }
        }
        return false;
    }
    case QEvent::KeyRelease: {
        VirtualKey v = TranslateKey(*static_cast<QKeyEvent *>(e));
        int code = v.code, shift = v.shift;
        if (KeyUp)
            KeyUp(code, shift);
        return false;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        // Calling event() directly does not pass through this filter again. The return of true
        // below keeps Qt from delivering the same focus-in a second time.
        watched->event(e); // the box's own focus-in first (it may select all by itself)
        if (GotFocus)
            GotFocus();
        // Runs after the GotFocus handler, so text or numeric changed there is taken into account.
        SelectNumber();
        if (reason == Qt::MouseFocusReason) {
            // The press that gave the focus is handled after this: select once it has been.
            QPointer<TextField> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->SelectNumber();
            });
        }
        return true;
    }
    case QEvent::FocusOut:
        // A popup (the drop menu, the box's context menu) takes the focus only for a moment.
        if (static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason && LostFocus)
            LostFocus();
        return false;
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (MouseDown)
            MouseDown(ButtonSet(m->button()), ShiftSet(m->modifiers()), m->position().x(),
                      m->position().y());
        return false;
    }
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (MouseMove)
            MouseMove(ButtonSet(m->buttons()), ShiftSet(m->modifiers()), m->position().x(),
                      m->position().y());
        return false;
    }
    default:
        return false;
    }
}

std::vector<ControlFrame::DesignKey>
FieldMembers::FieldKeys(std::function<void(int32_t)> setBackColor) {
    using K = DesignKind;
    // The Locked setter captures this, so the keys must not be used after the field is gone.
    return {{"BackColor", K::Long,
             [set = std::move(setBackColor)](const DesignValue &v) { set(DesignLong(v)); }},
            {"Locked", K::Bool, [this](const DesignValue &v) { SetLocked(DesignBool(v)); }}};
}

} // namespace tarvo
