// Support for the window tests: one QApplication on the xcb platform, waiting for the window
// system, and a window manager (openbox) for the tests that need frames, focus and states.
#pragma once

#include "platform/toolkit/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace tarvo::test {

inline QApplication &UiApp() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        QApplication::setAttribute(Qt::AA_Use96Dpi); // twips per pixel 15
        auto *a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// Runs the event loop until cond holds or the time is up; then a few more passes.
template <class Cond> bool WaitFor(Cond cond, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!cond() && clock.elapsed() < ms)
        DoEvents();
    for (int i = 0; i < 5; ++i)
        DoEvents();
    return cond();
}

inline void WaitExposed(QWidget &w) {
    WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

// openbox for the whole test program, started at the first use (nullptr when missing).
inline QProcess *WindowManager() {
    static std::unique_ptr<QProcess> wm = [] {
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (openbox.isEmpty())
            return std::unique_ptr<QProcess>();
        auto p = std::make_unique<QProcess>();
        p->start(openbox, {});
        if (!p->waitForStarted())
            return std::unique_ptr<QProcess>();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 500)
            DoEvents();
        return p;
    }();
    return wm.get();
}

} // namespace tarvo::test
