// The tooltip window behind the main window's tip services; shutdown unloads it with the other
// windows.
#include "app/bind_areas.h"

#include "startup/startup.h"
#include "ui/controls/tip.h"
#include "ui/main/services.h"

namespace tarvo {

void BindTip(MainWindow &) {
    MainServiceTable &s = MainServices;
    s.TipUpdate = [](const std::string &text) { TipUpdate(text); };
    s.TipVisible = [] { return TipVisible(); };
    s.TipHide = [] { TipUpdate(std::string()); };
    std::function<void()> unloadForms = StartupHooks.UnloadForms;
    StartupHooks.UnloadForms = [unloadForms] {
        if (unloadForms)
            unloadForms();
        UnloadTip();
    };
}

} // namespace tarvo
