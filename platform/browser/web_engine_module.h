// Between WebView and the web engine's module, a shared library beside the program that the
// first view loads: the engine's libraries are many and large, and a start that links them pays
// for them whether or not a page is ever shown.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tarvo {

// The page of one view, made by the module.
class WebEnginePage {
public:
    virtual ~WebEnginePage() = default;
    virtual void Navigate(const std::string &url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Refresh() = 0;
    virtual std::string Url() const = 0;
    virtual std::string Title() const = 0;
    virtual void SetSilent(bool on) = 0;
    virtual int RefusedDownloads() const = 0;
};

struct WebEnginePageSetup {
    QWidget *host = nullptr; // the page fills it
    bool (*accepts)(const std::string &url, bool mainFrame) = nullptr;
    std::function<void(const std::string &name)> event; // "TitleChange", "NavigateComplete2"
};

// The module's exports: the engine's start, once, before any page; then the pages.
inline constexpr char kStartWebEngine[] = "TarvoStartWebEngine";
inline constexpr char kMakeWebEnginePage[] = "TarvoMakeWebEnginePage";
using StartWebEngineFn = void();
using MakeWebEnginePageFn = WebEnginePage *(const WebEnginePageSetup &setup);

} // namespace tarvo
