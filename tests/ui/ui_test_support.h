// Support for the window tests: one QApplication on the xcb platform, waiting for the window
// system, and a window manager (openbox) for the tests that need frames, focus and states.
#pragma once

#include "../common/restore.h"
#include "platform/toolkit/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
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

// Runs the event loop until cond holds or the time is up; then a few more passes. The bound is
// for a window system that never answers: a loaded machine may take seconds.
template <class Cond> bool WaitFor(Cond cond, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!cond() && clock.elapsed() < ms)
        DoEvents();
    for (int i = 0; i < 5; ++i)
        DoEvents();
    return cond();
}

// For a check that something did not happen: runs what is queued, then a round trip to the X
// server, so that whatever this program asked of it is done and the events that caused came
// in, then runs what they posted.
inline void Sync() {
    QGuiApplication::sync();
    for (int i = 0; i < 5; ++i)
        DoEvents();
}

// Runs act once cond holds, looked at every few milliseconds from the event loop, also from the
// modal loop or menu that the test runs meanwhile. At the bound act runs anyway, so that the
// case fails on what it checks instead of hanging in that loop.
inline void WhenReady(std::function<bool()> cond, std::function<void()> act, int ms = 20000) {
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (!cond() && clock->elapsed() < ms)
            return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start(5);
}

// A window of no size is never mapped, so never exposed: there is nothing to wait for then.
inline void WaitExposed(QWidget &w) {
    WaitFor([&] {
        return (w.windowHandle() && w.windowHandle()->isExposed()) ||
               (w.isVisible() && w.size().isEmpty());
    });
}

inline std::unique_ptr<QProcess> &WindowManagerProcess() {
    static std::unique_ptr<QProcess> wm;
    return wm;
}

// openbox for the whole test program, started at the first use (nullptr when missing).
inline QProcess *WindowManager() {
    static const bool started = [] {
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (openbox.isEmpty())
            return false;
        auto p = std::make_unique<QProcess>();
        p->start(openbox, {});
        if (!p->waitForStarted())
            return false;
        // It is up once it frames a window.
        QWidget probe;
        probe.setGeometry(10, 10, 40, 30);
        probe.show();
        // The frame extents are asked of the window system: the widget's own frame geometry
        // follows only some events later.
        WaitFor([&] {
            return probe.windowHandle() && !probe.windowHandle()->frameMargins().isNull();
        });
        WindowManagerProcess() = std::move(p);
        return true;
    }();
    return started ? WindowManagerProcess().get() : nullptr;
}

// Whether an earlier test has started the window manager (this never starts it).
inline bool WindowManagerRunning() {
    const auto &p = WindowManagerProcess();
    return p && p->state() == QProcess::Running;
}

// Waits until the window is shown and, under a window manager, framed. In between the manager
// may already have moved the client below its title bar while Qt still reports no frame, so a
// position read then is off by the title bar.
inline void WaitFramed(QWidget &w) {
    WaitExposed(w);
    if (WindowManagerRunning() && !w.size().isEmpty() &&
        !w.windowFlags().testFlag(Qt::FramelessWindowHint))
        WaitFor([&] { return w.frameGeometry() != w.geometry(); });
}

// Runs the event loop until the window has kept its frame and size for quietMs: the window
// manager has answered the last move or resize. Each change starts the quiet time again, so a
// slow answer on a loaded machine is waited for too (up to 20 s).
inline void WaitSettled(QWidget &w, int quietMs = 300) {
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QRect frame = w.frameGeometry(), client = w.geometry();
    while (quiet.elapsed() < quietMs && total.elapsed() < 20000) {
        DoEvents();
        if (w.frameGeometry() != frame || w.geometry() != client) {
            frame = w.frameGeometry();
            client = w.geometry();
            quiet.restart();
        }
    }
}

// A key pressed and released on the widget, as the window's own key handlers receive it.
inline void Key(QWidget &w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(&w, &up);
}

} // namespace tarvo::test
