// The program bound by its own binders, once for the test program, as the entry binds it (the
// main window is made but not loaded, so no window is shown). Cases that change program-wide
// values put them back.
#pragma once

#include "../ui/ui_test_support.h"
#include "app/bind.h"
#include "ui/main/main_window.h"

namespace tarvo::test {

inline MainWindow &BoundProgram() {
    static MainWindow *main = [] {
        UiApp();
        auto *m = new MainWindow;
        BindProgram(*m);
        return m;
    }();
    return *main;
}

} // namespace tarvo::test
