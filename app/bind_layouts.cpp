#include "app/bind_areas.h"

#include "startup/startup.h"
#include "ui/main/input_box.h"
#include "ui/main/main_window.h"

namespace tarvo {

// The scaled layouts are called by their windows' resize handlers; only the input box is a
// window of its own here.
void BindLayouts(MainWindow &main) {
    StartupWindow *row = FindStartupWindow("InputBox");
    if (!row)
        return;
    row->Load = [&main] {
        auto *box = new InputBoxWindow(&main);
        RegisterWindow("InputBox", box);
        SetInputBox(box);
    };
    row->Unload = [] {
        InputBoxWindow *box = InputBox();
        RegisterWindow("InputBox", nullptr);
        SetInputBox(nullptr);
        delete box;
    };
}

} // namespace tarvo
