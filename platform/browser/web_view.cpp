#include "platform/browser/web_view.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <unistd.h>

#ifdef TARVO_HAVE_WEB_ENGINE
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#endif

namespace tarvo {

bool IsOpenableAddress(const std::string &url) {
    const QString scheme = QUrl(QString::fromStdString(url)).scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "file";
}

bool AcceptsNavigation(const std::string &url, bool mainFrame) {
    if (IsOpenableAddress(url))
        return true;
    // A frame inside a page gets nothing more than the page itself may open, but for an empty
    // frame; data: and the engine's own about: pages would slip past the page's rules.
    if (!mainFrame)
        return url == "about:blank";
    const QString scheme = QUrl(QString::fromStdString(url)).scheme().toLower();
    return scheme == "about" || scheme == "data";
}

std::function<bool(const std::string &url)> DesktopUrlOpener = [](const std::string &url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
};

bool OpenInDesktopBrowser(const std::string &url) {
    const QUrl u(QString::fromStdString(url));
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != "http" && scheme != "https") || !DesktopUrlOpener)
        return false;
    return DesktopUrlOpener(url);
}

namespace {
bool engineAllowed = true;
}

void SetWebEngineAllowed(bool allowed) { engineAllowed = allowed; }

void PrepareWebEngine() {
    if (getuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A virtual display has no GPU: the pages are drawn in software.
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE") &&
        !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu")
                    .trimmed()
                    .toUtf8());
}

#ifdef TARVO_HAVE_WEB_ENGINE

bool WebEngineBuiltIn() { return true; }

namespace {

// The program's own profile, its files in the user's cache folder.
QWebEngineProfile *Profile() {
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile("Tarvo");
        const QString base =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/web";
        QDir().mkpath(base);
        p->setCachePath(base + "/cache");
        p->setPersistentStoragePath(base + "/storage");
        return p;
    }();
    return profile;
}

class SafePage : public QWebEnginePage {
public:
    SafePage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        QObject::connect(this, &QWebEnginePage::featurePermissionRequested, this,
                         [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                             setFeaturePermission(origin, feature,
                                                  QWebEnginePage::PermissionDeniedByUser);
                         });
    }
    bool silent = false;

protected:
    // A pop-up opens in the same view.
    QWebEnginePage *createWindow(WebWindowType) override { return this; }
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool mainFrame) override {
        return AcceptsNavigation(url.toString().toStdString(), mainFrame);
    }
    void javaScriptAlert(const QUrl &origin, const QString &msg) override {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override {
        return silent ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &def,
                          QString *result) override {
        return silent ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
};

} // namespace

struct WebView::Impl {
    QWebEngineView *view = nullptr;
    SafePage *page = nullptr;
    int refused = 0;
};

WebView *WebView::Create(QWidget *parent) {
    if (!engineAllowed)
        return nullptr;
    PrepareWebEngine();
    return new WebView(parent);
}

WebView::WebView(QWidget *parent) : QWidget(parent), impl_(new Impl) {
    setObjectName("Web");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    impl_->view = new QWebEngineView(this);
    impl_->page = new SafePage(Profile(), impl_->view);
    impl_->view->setPage(impl_->page);
    layout->addWidget(impl_->view);
    // Only the downloads of this view's page are refused here; the profile is shared.
    QObject::connect(Profile(), &QWebEngineProfile::downloadRequested, this,
                     [this](QWebEngineDownloadRequest *download) {
                         if (download->page() != impl_->page)
                             return;
                         download->cancel();
                         ++impl_->refused;
                     });
    QObject::connect(impl_->page, &QWebEnginePage::titleChanged, this, [this](const QString &) {
        if (Event)
            Event("TitleChange");
    });
    QObject::connect(impl_->page, &QWebEnginePage::loadFinished, this, [this](bool) {
        if (Event)
            Event("NavigateComplete2");
    });
}

WebView::~WebView() { delete impl_; }

bool WebView::Navigate(const std::string &url) {
    if (!IsOpenableAddress(url))
        return false;
    impl_->view->setUrl(QUrl(QString::fromStdString(url)));
    return true;
}

void WebView::GoBack() { impl_->view->back(); }
void WebView::GoForward() { impl_->view->forward(); }
void WebView::Refresh() { impl_->view->reload(); }

std::string WebView::LocationURL() const {
    return impl_->page->url().toString().toStdString();
}

std::string WebView::LocationName() const { return impl_->page->title().toStdString(); }

void WebView::SetSilent(bool on) { impl_->page->silent = on; }

int WebView::RefusedDownloads() const { return impl_->refused; }

#else

bool WebEngineBuiltIn() { return false; }

struct WebView::Impl {};

WebView *WebView::Create(QWidget *) { return nullptr; }
WebView::WebView(QWidget *parent) : QWidget(parent) {}
WebView::~WebView() = default;
bool WebView::Navigate(const std::string &) { return false; }
void WebView::GoBack() {}
void WebView::GoForward() {}
void WebView::Refresh() {}
std::string WebView::LocationURL() const { return {}; }
std::string WebView::LocationName() const { return {}; }
void WebView::SetSilent(bool) {}
int WebView::RefusedDownloads() const { return 0; }

#endif

} // namespace tarvo
