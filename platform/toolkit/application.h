// Program-wide services of the toolkit: the main form, the shut-down flag, delivering pending
// input, and run commands posted as key codes to be handled later.
#pragma once

#include <QApplication>
#include <QEvent>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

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

// What a handler threw must not end the program: the toolkit's dispatch (timers, menu items, key
// handlers, and Application::notify for every other event) catches it, writes
// "Internal error in <handler>: <what>" to the standard error log and hands the same text to
// HandlerFaultNote, which start-up binds to the status note; then the program goes on.
extern std::function<void(const std::string &text)> HandlerFaultNote;
void ReportHandlerFault(std::string_view handler, std::string_view what);

// Runs a handler under that rule. True when it returned normally.
template <class Handler> bool RunHandler(std::string_view name, Handler &&handler) {
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        ReportHandlerFault(name, e.what());
    } catch (...) {
        ReportHandlerFault(name, "unknown exception");
    }
    return false;
}

// The program's application object: every event is delivered under RunHandler, so a throw
// from any event handler or the signal handlers it runs is reported instead of ending Qt's loop.
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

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
