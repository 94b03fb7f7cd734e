// Program-wide services of the toolkit: the main form, the shut-down flag, delivering pending
// input, and run commands posted as key codes to be handled later.
#pragma once

#include <QEvent>

class QObject;

namespace tarvo {

class Form;

// The main window that owns every other form (nullptr until set).
Form *MainForm();
void SetMainForm(Form *form);

// Set once the program has begun to shut down: forms then close instead of hiding.
bool ShuttingDown();
void SetShuttingDown(bool shuttingDown);

// Delivers pending input and posted events, then returns.
void DoEvents();

// The stand-ins for the fonts the program names: "Tahoma" by DejaVu Sans, "Arial" by Liberation
// Sans, "Lucida Console" by DejaVu Sans Mono; settings and holders keep the names. Registered
// once (every form calls it); later calls do nothing.
void RegisterFontSubstitutes();

// A key code posted to a window to be handled at a later pass of the event loop (run commands,
// and the wheel and context-menu codes 1 and 2, which are not real keys and never pass through
// key translation). The receiver reads the modifiers held at handling time (CurrentShift).
class RunCommandEvent : public QEvent {
public:
    static QEvent::Type EventType();
    RunCommandEvent(int code, bool keyUp = false)
        : QEvent(EventType()), code_(code), keyUp_(keyUp) {}
    int Code() const { return code_; }
    bool KeyUp() const { return keyUp_; }

private:
    int code_;
    bool keyUp_;
};

// Posts code to target; a Form, PictureBox or ListBox receiver hands it to its KeyDown (or
// KeyUp) handler when the event is delivered.
void PostRunCommand(QObject *target, int code, bool keyUp = false);

} // namespace tarvo
