/*
 * Shows web pages in a panel with an address bar, or hands the address to the desktop's browser
 * when no web view can be created. Requests to open a page go through Explore, which creates the
 * view on first use, so the other methods must allow for Web being null. The view reports back
 * through TitleChange, which refreshes the address box and the caption. The bar's icons share one
 * hover mark, set by HoverMark and cleared by the event filter or the timer.
 */
#include "tools/windows/browser_window.h"

#include "common/busy_flag.h"

#include "platform/browser/web_view.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/shapes.h"
#include "platform/toolkit/window_kind.h"
#include "startup/small_lists.h"
#include "state/settings.h"
#include "tools/windows/window_pixels.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "startup/window_model.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

namespace tarvo {

namespace {

constexpr int kEscape = 27, kF1 = 112, kF11 = 122, kF12 = 123;
constexpr int kBack = 0, kFwd = 1, kRefresh = 2, kLinks = 3, kHide = 4;

struct IconSpec {
    const char *name, *tag, *file;
    int x;
};
// An entry's position is its icon number, so the order must match kBack to kHide. Steps of 22
// pixels leave room for the 20-pixel mark around each 16-pixel icon.
const IconSpec kIcons[] = {
    {"iBack", "Go back (Alt+Left)", "Backward.ico", 10},
    {"iFwd", "Go forward (Alt+Right)", "Forward.ico", 32},
    {"iRefresh", "Reload page (F5)", "Refresh.ico", 54},
    {"iLinks", "Web links", "Links.ico", 76},
    {"iHide", "Hide toolbar (Ctrl+F12)", "Hide.ico", 98},
};

void ArrangeWhenSnapping() {
    if (Check("Options.SnapPanels").Checked())
        ArrangePanels();
}

std::string FirstLink() { return Links.empty() ? std::string() : Links.front().Url; }

} // namespace

std::string AddressToOpen(const std::string &typed) {
    // A drive path such as C:\page.htm and anything with a scheme and slash stay as typed. A host
    // with a port, localhost:8080 for example, has no slash after its colon and gets the prefix.
    if (typed.find(":\\") == std::string::npos && typed.find(":/") == std::string::npos)
        return "http://" + typed;
    return typed;
}

BrowserWindow::BrowserWindow(Form *owner) : PanelForm(owner) {
    SetCaption("Web browser");
    setObjectName("Browser");
    SetTitleBoxes(*this, false, true);
    SetKeyPreview(true);
    resize(800, 600);

    Address = new QWidget(Client());
    Address->setObjectName("Address");
    Address->setMouseTracking(true);
    Address->installEventFilter(this);
    URL = new TextBox(Address);
    URL->setObjectName("URL");
    URL->SetColours(SystemColourMarker + 8, SystemColourMarker + 15); // button face
    // Mouse moves and keys reach the inner line edit, so it needs the filter too. Without mouse
    // tracking Qt reports moves only while a button is held.
    if (auto *line = qobject_cast<QLineEdit *>(URL->Editor())) {
        line->setFrame(false);
        line->setMouseTracking(true);
        line->installEventFilter(this);
    }
    URL->move(125, 0);
    Cursor = new Shape(Address);
    Cursor->setObjectName("Cursor");
    Cursor->resize(20, 20);
    Cursor->SetFillColor(0xD0D0D0);
    Cursor->SetBorderColor(0xC0C0C0);
    Cursor->SetFillStyle(1);
    Cursor->hide();
    for (int i = 0; i < 5; ++i) {
        auto *icon = new Image(Address);
        icon->setObjectName(kIcons[i].name);
        // The tag text goes out through TipUpdate in HoverMark, so the widget's own tooltip stays
        // empty.
        icon->setToolTip(QString());
        icon->resize(16, 16);
        icon->move(kIcons[i].x, 4);
        LoadImagePicture(*icon, kIcons[i].file);
        icon->resize(16, 16);
        icon->mouse.MouseMove = [this, i](int b, int, double, double) { HoverMark(i, b); };
        icon->mouse.MouseDown = [this, i](int b, int, double, double) { HoverMark(i, b); };
        icon->mouse.MouseUp = [this, i](int, int, double, double) { IconUp(i); };
        if (i == kBack || i == kFwd)
            icon->mouse.DblClick = [this, i] { HoverMark(i, 1); };
        Icons[size_t(i)] = icon;
    }
    Cursor->raise();
    Tm.Tick = [this] { LeaveTick(); };

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PanelKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) {
        // When closing only hides the window, the view and its page are kept. Otherwise Web must
        // become null after the delete, because Explore and the others decide by it whether a view
        // exists.
        if (CloseHides(cancel, mode))
            return;
        delete Web;
        Web = nullptr;
    };
}

BrowserWindow::~BrowserWindow() = default;

bool BrowserWindow::eventFilter(QObject *watched, QEvent *e) {
    // The address box is watched from before the bar exists.
    const bool onUrl = URL && watched == URL->Editor();
    if (URL && (onUrl || watched == Address)) {
        if (e->type() == QEvent::MouseMove)
            HoverMark(-1, 0);
        // The zero timer lets the line edit finish its own handling of the focus event before the
        // text is selected.
        if (onUrl && e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, this, [this] { SelectAddress(); });
        if (onUrl && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EnterAddress();
                // The key is consumed here, so neither the line edit nor the base class sees it.
                return true;
            }
        }
    }
    return PanelForm::eventFilter(watched, e);
}

void BrowserWindow::SelectAddress() {
    URL->SetSelStart(0);
    URL->SetSelLength(65535);
}

// This is a toggle: a visible window is hidden, and a hidden one is shown with its page kept.
// Without a view, Explore shows the window and opens the first of the web links.
void BrowserWindow::Activate(const ActivateArgs &) {
    if (isVisible())
        Hide();
    else if (!Web)
        Explore("", false);
    else
        Show();
    ArrangeWhenSnapping();
}

// 0 hides the bar, -1 shows it and -2 flips it. Other values leave the setting alone and only
// apply it again.
void BrowserWindow::ActivateBar(int32_t activate) {
    if (activate == 0)
        BrowserBar = false;
    else if (activate == -1)
        BrowserBar = true;
    else if (activate == -2)
        BrowserBar = !BrowserBar;
    Address->setVisible(BrowserBar);
    if (BrowserBar && isVisible()) {
        Address->setFocus();
        URL->setFocus();
    }
    Form_Resize();
}

void BrowserWindow::Explore(const std::string &address, bool infoBox) {
    std::string url = address;
    // Creating the view runs processEvents below, which can deliver input that asks for a page
    // again. Such a nested call is dropped, so no second view is created.
    if (Exploring)
        return;
    // Without a web engine the desktop's browser already shows this page.
    if (!Web && isVisible() && !url.empty() && url == LastDesktopAddress)
        return;
    if (!Web) {
        BusyFlag exploring(Exploring);
        const int width = infoBox ? 800 : 1100, height = infoBox ? 560 : 650;
        const QRect monitor = ScreenOf(MainForm()).monitor;
        // The window goes to the monitor's lower right corner with a 10-pixel margin: 1100 by 650
        // on a 1920 by 1080 monitor at 0, 0 gives left 810 and top 420.
        const int left = monitor.left() + monitor.width() - width - 10;
        const int top = monitor.top() + monitor.height() - height - 10;
        MoveInPixels(*this, left, top, width, height);
        // An existing Search window is moved to stand directly left of this one, with the same top
        // and height but its own width.
        if (PanelForm *search = FindWindow("Search")) {
            const QRect s = OuterPixels(*search);
            MoveInPixels(*search, left - s.width(), top, s.width(), height);
        }
        Show();
        QApplication::processEvents();
        Web = WebView::Create(Client());
        if (url.empty())
            url = FirstLink();
        if (!Web) {
            // No web engine: the bar alone, and the desktop's browser shows the page.
            Form_Resize();
            // The address is remembered only after a successful hand-over, so a failed one can be
            // tried again while the window is visible.
            if (OpenInDesktopBrowser(url))
                LastDesktopAddress = url;
            return;
        }
        Web->hide();
        Web->Event = [this](const std::string &name) {
            if (name == "TitleChange")
                TitleChange();
        };
    }
    if (Web->isHidden()) {
        // The view gets its place below the bar while still hidden, so it does not appear at a
        // stale size.
        Form_Resize();
        Web->SetSilent(true);
        Web->show();
    }
    // A page already showing is not loaded again. An empty address differs from any loaded page's,
    // so it leads to the first link.
    if (Web->LocationURL() != url)
        Web->Navigate(url.empty() ? FirstLink() : url);
    if (!isVisible()) {
        Show();
        ArrangeWhenSnapping();
    }
}

void BrowserWindow::EnterAddress() {
    SelectAddress();
    Explore(AddressToOpen(URL->Text()), false);
}

void BrowserWindow::TitleChange() {
    if (!Web)
        return;
    // This replaces whatever the address box held, including text that was typed but not yet
    // entered.
    URL->SetText(Web->LocationURL());
    SelectAddress();
    SetCaption("Web browser - " + Web->LocationName());
}

bool BrowserWindow::CurrentPage(std::string &name, std::string &url) const {
    // Without a view both outputs are left untouched.
    if (!Web)
        return false;
    name = Web->LocationName();
    url = Web->LocationURL();
    return true;
}

void BrowserWindow::Form_Resize() {
    const int w = Client()->width(), h = Client()->height();
    Address->resize(w, Address->height());
    URL->resize(std::max(0, w - URL->x() - 4), URL->height());
    URL->resize(URL->width(), URL->minimumSizeHint().height());
    // The bar grows with the text box but never falls below 24: a box 22 high gives 26, which puts
    // the box at y = 2 and the 16-pixel icons at y = 5.
    const int barHeight = std::max(24, URL->height() + 4);
    Address->resize(w, barHeight);
    URL->move(URL->x(), (barHeight - URL->height()) / 2);
    for (Image *icon : Icons)
        icon->move(icon->x(), (barHeight - icon->height()) / 2);
    Address->setVisible(BrowserBar);
    const int top = BrowserBar ? barHeight : 0;
    // The view takes the space under the bar, or the whole client area when the bar is off; max
    // keeps the height from going negative in a very low window.
    if (Web)
        Web->setGeometry(0, top, w, std::max(0, h - top));
    ArrangeWhenSnapping();
}

// A negative icon clears the mark, stops the timer and empties the tip. Otherwise the mark moves
// under the given icon, with fill style 0 while a button is held and 1 while the pointer only
// hovers.
void BrowserWindow::HoverMark(int icon, int button) {
    if (icon < 0) {
        Cursor->hide();
        Cursor->SetFillStyle(1);
        Tm.SetEnabled(false);
        CallService(MainServices.TipUpdate, std::string());
        return;
    }
    if (!Tm.Enabled())
        Tm.SetEnabled(true);
    Cursor->SetFillStyle(button != 0 ? 0 : 1);
    const Image *at = Icons[size_t(icon)];
    Cursor->move(at->x() - 2, at->y() - 2);
    Cursor->show();
    CallService(MainServices.TipUpdate, std::string(kIcons[icon].tag));
}

void BrowserWindow::LeaveTick() {
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    // The mark itself counts as part of the bar because it lies over the icon; without it the mark
    // would vanish while the pointer rests on it.
    const bool onBar = under == Address || under == Cursor ||
                       std::find(Icons.begin(), Icons.end(), under) != Icons.end();
    if (!onBar)
        HoverMark(-1, 0);
}

void BrowserWindow::IconUp(int icon) {
    if (icon == kLinks) {
        if (MainServices.BuildSubmenu)
            if (Menu *links = MainServices.BuildSubmenu("SetLinksMenu"))
                PopupMenuAt(this, links, Icons[kLinks], 0, -1, 0);
        HoverMark(icon, 0);
        return;
    }
    HoverMark(icon, 0);
    if (icon == kHide) {
        // The bar is visible when its icon is clicked, so the flip hides it. The hover mark set
        // above is then cleared by the next LeaveTick.
        ActivateBar(-2);
        return;
    }
    // The three page commands need a view; the links menu and the hide icon above work without
    // one.
    if (!Web)
        return;
    if (icon == kBack)
        Web->GoBack();
    else if (icon == kFwd)
        Web->GoForward();
    else if (icon == kRefresh)
        Web->Refresh();
}

void BrowserWindow::KeyDownHandler(int &keyCode, int &shift) {
    CallService(MainServices.TipUpdate, std::string());
    // Only the three low modifier bits are compared, so Ctrl together with Shift or Alt does not
    // count.
    const bool ctrlOnly = (shift & 7) == 2;
    if (keyCode == kF11 && ctrlOnly) {
        ToggleFullScreen(*this);
    } else if (keyCode == kF12 && ctrlOnly) {
        ActivateBar(-2);
    } else if (keyCode == kEscape) {
        // Escape first leaves the maximized state; a second press then reaches Activate, which
        // hides the visible window.
        if (WindowState() == StateMaximized)
            ToggleFullScreen(*this);
        else
            Activate({});
    } else if (keyCode >= kF1 && keyCode <= kF12) {
        // The remaining function keys work as in the main window, including F11 and F12 without
        // Ctrl alone.
        MainKeyDown(keyCode, shift);
    } else {
        return;
    }
    // Keys handled above are zeroed; the others returned earlier with their code intact.
    keyCode = 0;
}

} // namespace tarvo
