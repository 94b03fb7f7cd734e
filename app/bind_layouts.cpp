#include "app/bind_areas.h"

#include "ui/main/input_box.h"
#include "ui/main/main_window.h"

namespace tarvo {

// The scaled layouts are called by their windows' resize handlers; only the input box is a
// window of its own here.
void BindLayouts(MainWindow &main) {
    // Built on first use: only a few commands ask for a line of text.
    BindWindow({.name = "InputBox",
                .make =
                    [&main] {
                        auto *box = new InputBoxWindow(&main);
                        SetInputBox(box);
                        return box;
                    },
                .unload = [](PanelForm &) { SetInputBox(nullptr); },
                .deferred = true});
}

} // namespace tarvo
