// The Web browser tool window: web pages, local folders and the selected object's information
// page in a web view under an address bar with five icons (back, forward, reload, the web links
// and hide). The view is made by the first Explore; without a web engine the window shows its
// bar alone and hands http and https addresses to the desktop's browser. A user close hides it.
#pragma once

#include "platform/toolkit/timer.h"
#include "ui/main/windows.h"

#include <array>
#include <string>

namespace tarvo {

class Image;
class Shape;
class TextBox;
class WebView;

class BrowserWindow : public PanelForm {
public:
    explicit BrowserWindow(Form *owner);
    ~BrowserWindow() override;

    void Activate(const ActivateArgs &args) override;
    // 0 hides the bar, -1 shows it, -2 toggles it; another value only lays out again.
    void ActivateBar(int32_t activate);
    // Opens url ("" the first web link) as a page, or as an object's information page.
    void Explore(const std::string &url, bool infoBox);
    void Form_Resize();
    // The shown page's title and address; false without a web view.
    bool CurrentPage(std::string &name, std::string &url) const;
    // The address bar's Enter: "http://" in front of a text with neither ":\" nor ":/".
    void EnterAddress();
    // icon -1: none; button: the mouse buttons held.
    void HoverMark(int icon, int button);

    Timer Tm{50, false};
    QWidget *Address = nullptr;
    TextBox *URL = nullptr;
    std::array<Image *, 5> Icons{}; // iBack, iFwd, iRefresh, iLinks, iHide
    Shape *Cursor = nullptr;
    WebView *Web = nullptr;
    // The addresses handed to the desktop's browser while no web view exists.
    std::string LastDesktopAddress;
    bool Exploring = false; // input runs while the first view is made: no second one meanwhile

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void SelectAddress();
    void IconUp(int icon);
    void KeyDownHandler(int &keyCode, int &shift);
    void TitleChange();
    void LeaveTick();
};

// The address as Explore opens it from the bar.
std::string AddressToOpen(const std::string &typed);

} // namespace tarvo
