// The web browser control: a page view that navigates, goes back and forward, reloads, tells
// its address and title and reports title changes. Pages never download anything, pop-ups stay
// in the same view, requests for the camera, microphone, position and notifications are
// denied, and only http, https and file addresses are opened (frames inside a page too). In silent
// mode script dialogs are dropped.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

namespace tarvo {

class WebView : public QWidget {
public:
    // A view inside parent; nullptr when the web engine's module is not there or cannot start.
    // The first view loads the module.
    static WebView *Create(QWidget *parent);
    ~WebView() override;

    // Addresses of another scheme are refused (false).
    bool Navigate(const std::string &url);
    void GoBack();
    void GoForward();
    void Refresh();
    std::string LocationURL() const;
    std::string LocationName() const;
    void SetSilent(bool on);
    // The control's generic event: "TitleChange", "NavigateComplete2".
    std::function<void(const std::string &name)> Event;
    // Downloads the pages asked for and refused.
    int RefusedDownloads() const;

    struct Impl;

private:
    explicit WebView(QWidget *parent);
    Impl *impl_ = nullptr;
};

// The web engine's module, relative to the program folder unless absolute (tests point it
// elsewhere). Without it the program has no web view.
extern std::string WebEngineModule;
// Whether the module is there and loads; loads it.
bool WebEngineBuiltIn();
// Off: Create makes no view, as when the engine cannot start (tests switch it).
void SetWebEngineAllowed(bool allowed);
// The settings of the engine's process, before the first view: software rendering under a
// virtual display and the engine's sandbox off only when the program runs as root.
void PrepareWebEngine();
// http, https or file, compared without case.
bool IsOpenableAddress(const std::string &url);
// Whether the view goes to the address: the top frame opens what IsOpenableAddress allows and
// its own about: and data: pages; a frame inside a page only the former and "about:blank".
bool AcceptsNavigation(const std::string &url, bool mainFrame);
// Hands an http or https address to the desktop's browser; false for any other.
bool OpenInDesktopBrowser(const std::string &url);
// What hands it over: the desktop's URL handler (tests replace it).
extern std::function<bool(const std::string &url)> DesktopUrlOpener;

} // namespace tarvo
