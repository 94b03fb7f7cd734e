// Program entry: a Qt application on the xcb platform, the hook tables bound, the main window
// loaded (which runs the start-up), the event loop, and the in-place restart.
#include "app/bind.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/session_bus.h"
#include "startup/startup.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main(int argc, char *argv[]) {
    // Pointer warping, screen pixels and positioned top-level windows need X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The arguments as given, before Qt takes its own out of argv.
    std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    {
        // No Qt::AA_ShareOpenGLContexts here: it has Qt make a GL context at once, which only
        // the web engine needs, and the engine's loader asks for it at the first web page.
        // Catches what an event handler throws, so that no handler can end the program.
        tarvo::Application app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        // Connected meanwhile: the first window's accessibility check waits for the bus.
        tarvo::StartSessionBusConnect();
        tarvo::CommandArguments.assign(args.begin() + 1, args.end());
        tarvo::MainWindow main;
        tarvo::BindProgram(main);
        main.Load();
        code = app.exec();
    }
    if (tarvo::RestartPending) {
        // Started again with the same arguments, once the event loop has unwound.
        std::vector<char *> again;
        for (std::string &a : args)
            again.push_back(a.data());
        again.push_back(nullptr);
        execv("/proc/self/exe", again.data());
        return EXIT_FAILURE;
    }
    return code;
}
