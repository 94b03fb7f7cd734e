#include "ui/main/windows.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace tarvo {
namespace {

std::vector<std::pair<std::string, QPointer<PanelForm>>> &Registry() {
    static std::vector<std::pair<std::string, QPointer<PanelForm>>> r;
    return r;
}

} // namespace

void PanelForm::Activate(const ActivateArgs &) {
    if (isVisible())
        Hide();
    else
        Show();
}

void RegisterWindow(const std::string &name, PanelForm *window) {
    auto &r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto &e) { return e.first == name; }),
            r.end());
    if (window)
        r.emplace_back(name, window);
}

PanelForm *FindWindow(const std::string &name) {
    for (const auto &[n, w] : Registry())
        if (n == name)
            return w.data();
    return nullptr;
}

bool ActivateWindow(const std::string &name, const ActivateArgs &args) {
    PanelForm *w = FindWindow(name);
    if (!w)
        return false;
    w->Activate(args);
    return true;
}

std::vector<std::string> LoadedWindows() {
    std::vector<std::string> names;
    for (const auto &[n, w] : Registry())
        if (w)
            names.push_back(n);
    return names;
}

} // namespace tarvo
