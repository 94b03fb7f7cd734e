#include "platform/toolkit/application.h"

#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>
#include <QObject>

#include <cstdio>

namespace tarvo {
namespace {

Form *mainForm = nullptr;
bool shuttingDown = false;

// "the event 12 of QWidget Main": the receiver is all that is known of the handler.
std::string EventHandlerName(const QObject *receiver, const QEvent *event) {
    std::string name = "the event " + std::to_string(static_cast<int>(event->type()));
    if (receiver) {
        name += std::string(" of ") + receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty())
            name += " " + receiver->objectName().toStdString();
    }
    return name;
}

} // namespace

std::function<void(const std::string &text)> HandlerFaultNote;

void ReportHandlerFault(std::string_view handler, std::string_view what) {
    const std::string text = "Internal error in " + std::string(handler) + ": " + std::string(what);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (!HandlerFaultNote)
        return;
    // The note itself failing must not end the program either.
    try {
        HandlerFaultNote(text);
    } catch (...) {
        std::fprintf(stderr, "Internal error in the status note\n");
    }
}

bool Application::notify(QObject *receiver, QEvent *event) {
    // The name is made only for a fault: this runs for every event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportHandlerFault(EventHandlerName(receiver, event), e.what());
    } catch (...) {
        ReportHandlerFault(EventHandlerName(receiver, event), "unknown exception");
    }
    return true;
}

Form *MainForm() {
    return mainForm;
}
void SetMainForm(Form *form) {
    mainForm = form;
}

bool ShuttingDown() {
    return shuttingDown;
}
void SetShuttingDown(bool s) {
    shuttingDown = s;
}

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RegisterFontSubstitutes() {
    static const bool done = [] {
        QFont::insertSubstitution("Tahoma", "DejaVu Sans");
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Lucida Console", "DejaVu Sans Mono");
        return true;
    }();
    (void)done;
}

QEvent::Type RunCommandEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostRunCommand(QObject *target, int code, bool keyUp) {
    if (target)
        QCoreApplication::postEvent(target, new RunCommandEvent(code, keyUp));
}

} // namespace tarvo
