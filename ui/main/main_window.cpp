#include "ui/main/main_window.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/picture_box.h"
#include "render/fonts.h"
#include "render/view_windows.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/app_shell.h"
#include "ui/main/key_map.h"
#include "ui/main/services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <X11/Xlib.h>

namespace tarvo {

bool RestartPending = false;

namespace {

PictureBox *Holder(QWidget *parent, const char *name, const char *face, double points, bool bold) {
    auto *p = new PictureBox(parent);
    p->setObjectName(name);
    p->hide();
    p->SetScaleMode(ScalePixels);
    p->SetBackColor(0);
    p->SetForeColor(0xFFFFFF);
    if (face) {
        QFont f(face);
        f.setPointSizeF(points);
        f.setBold(bold);
        p->SetFont(f);
    }
    return p;
}

} // namespace

MainWindow::~MainWindow() {
    if (MainView.Form == static_cast<Form *>(this)) {
        MainView.Form = nullptr;
        MainView.DC = nullptr;
    }
}

bool MainWindow::TrySetForeColor(int32_t colour) {
    MainForeColor = colour;
    return true;
}

std::optional<int32_t> MainWindow::ForeColorProperty() const {
    return MainForeColor;
}

MainWindow::MainWindow() {
    SetCaption("Tarvo");
    SetKeyPreview(true);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    Client()->setAutoFillBackground(true);
    Client()->setPalette(pal);

    auto *layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    View = new GlSurface(Client());
    layout->addWidget(View);
    View->Resize = [] {
        CallService(MainServices.ResizeViews);
        if (RunState == 0)
            CallService(MainServices.RedrawViews, -2);
    };
    // A window that closed over the view (the intro, a note, a dialog) leaves its picture behind
    // until the view is drawn again; while running the next frame does that.
    View->Uncovered = [] {
        if (RunState == 0)
            CallService(MainServices.RedrawViews, -2);
    };

    Pic = Holder(Client(), "Pic", "Marlett", 9.75, false);
    ModelFont = Holder(Client(), "ModelFont", "Arial", 11.25, true);
    ModelFont->SetForeColor(0);
    Symbol = Holder(Client(), "Symbol", "Marlett", 9.75, false);
    Fnt = Holder(Client(), "Fnt", nullptr, 0, false);
    Report = Holder(Client(), "Report", "Arial", 14.25, true);

    MainView.Form = this;
    MainView.DC = View;
    ForgetWindowWhenGone(MainView);

    KeyDown = [](int &key, int &shift) { MainKeyDown(key, shift); };
    KeyUp = [](int &key, int &shift) { MainKeyUp(key, shift); };
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromApp && Closing)
            return; // the shutdown has run already
        cancel = !RequestClose();
    };
    SetWindowState(StateMaximized);
}

void MainWindow::Load() {
    // Black until the renderer draws: the view's native window gets a black background.
    const GlWindowHandle h = View->Handle();
    if (h.display && h.window) {
        XSetWindowBackground(h.display, h.window, BlackPixel(h.display, DefaultScreen(h.display)));
        XClearWindow(h.display, h.window);
    }
    StartUp();
    // Windows shown during the start-up, before the main window's first frame, are drawn once
    // more when the event loop takes over: one mapped while the start-up held the thread would
    // otherwise wait for the next input to be painted.
    QTimer::singleShot(0, this, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->update();
        if (RunState == 0)
            CallService(MainServices.RedrawViews, -2);
    });
    if (!DebugMode)
        CallService(MainServices.HookMain, static_cast<QWidget *>(this), true);
}

bool MainWindow::RequestClose() {
    if (!ConfirmRestart(false))
        return false;
    Closing = true;
    if (!DebugMode)
        CallService(MainServices.HookMain, static_cast<QWidget *>(this), false);
    SetShuttingDown(true);
    ShutDown();
    if (!Restarting)
        QCoreApplication::quit();
    return true;
}

void RestartProgram() {
    auto *main = dynamic_cast<MainWindow *>(MainForm());
    if (!main)
        return;
    Restarting = true;
    if (!main->RequestClose()) {
        Restarting = false;
        return;
    }
    main->hide();
    // The event loop unwinds first; main then starts the program again.
    RestartPending = true;
    QCoreApplication::quit();
}

} // namespace tarvo
