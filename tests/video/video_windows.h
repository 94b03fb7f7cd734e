// Windows of known colours for the recorder's tests, and the recorder's window hooks bound to
// them.
#pragma once

#include "tests/ui/ui_test_support.h"
#include "video/video_hooks.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace tarvo::test {

// A top-level window filled with one colour.
class ColourWindow : public QWidget {
public:
    ColourWindow(QColor colour, QRect place) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setGeometry(place);
        show();
        WaitFramed(*this);
        // Painted: its colour is on the screen.
        WaitFor([&] {
            const QPoint c = mapToGlobal(rect().center());
            const QImage dot = screen()->grabWindow(0, c.x(), c.y(), 1, 1).toImage();
            return !dot.isNull() && dot.pixelColor(0, 0).rgb() == colour.rgb();
        });
        // The window manager focuses a new window and draws its title bar anew when it does: on
        // a busy machine that may come after the colour, so a frame taken meanwhile and one
        // taken later differ.
        if (WindowManagerRunning()) {
            activateWindow();
            WaitFor([&] { return isActiveWindow(); });
            Sync();
        }
    }
};

inline bool ClientOf(const QWidget *w, ScreenRect &r) {
    if (!w || !w->isVisible())
        return false;
    const QPoint c = w->mapToGlobal(QPoint(0, 0));
    r = {c.x(), c.y(), w->width(), w->height()};
    return true;
}

inline ScreenRect FrameOf(const QWidget &w) {
    const QRect f = w.frameGeometry();
    return {f.x(), f.y(), f.width(), f.height()};
}

// Binds the hooks to a main and a View window for one test; restores them after.
class WindowHooks {
public:
    WindowHooks(QWidget *main, QWidget *view) : saved_(VideoHooks) {
        VideoHooks = {};
        VideoHooks.MainClientRect = [main](ScreenRect &r) { return ClientOf(main, r); };
        VideoHooks.MainWindowRect = [main](ScreenRect &r) {
            if (!main || !main->isVisible())
                return false;
            r = FrameOf(*main);
            return true;
        };
        VideoHooks.ViewClientRect = [view](ScreenRect &r) { return ClientOf(view, r); };
    }
    ~WindowHooks() { VideoHooks = saved_; }

private:
    VideoHookTable saved_;
};

} // namespace tarvo::test
