#include "platform/toolkit/application.h"

#include <QCoreApplication>
#include <QFont>

namespace tarvo {
namespace {

Form *mainForm = nullptr;
bool shuttingDown = false;

} // namespace

Form *MainForm() { return mainForm; }
void SetMainForm(Form *form) { mainForm = form; }

bool ShuttingDown() { return shuttingDown; }
void SetShuttingDown(bool s) { shuttingDown = s; }

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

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
