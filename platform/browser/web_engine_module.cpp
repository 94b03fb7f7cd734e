// The web engine's side of the browser control, built as a module of its own over Qt WebEngine.
#include "platform/browser/web_engine_module.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Makes the GL context the engine's pages share with Qt's windows. Linked into the program the
// engine does this itself while the application object is made; loaded later, it must be asked.
namespace QtWebEngineCore {
void initialize();
}

namespace tarvo {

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
    SafePage(QWebEngineProfile *profile, QObject *parent,
             bool (*accepts)(const std::string &, bool))
        : QWebEnginePage(profile, parent), accepts_(accepts) {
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
        return accepts_ && accepts_(url.toString().toStdString(), mainFrame);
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

private:
    bool (*accepts_)(const std::string &, bool);
};

class EnginePage final : public WebEnginePage {
public:
    explicit EnginePage(const WebEnginePageSetup &setup) : event_(setup.event) {
        auto *layout = new QVBoxLayout(setup.host);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new QWebEngineView(setup.host);
        page_ = new SafePage(Profile(), view_, setup.accepts);
        view_->setPage(page_);
        layout->addWidget(view_);
        // Only the downloads of this view's page are refused here; the profile is shared.
        QObject::connect(Profile(), &QWebEngineProfile::downloadRequested, view_,
                         [this](QWebEngineDownloadRequest *download) {
                             if (download->page() != page_)
                                 return;
                             download->cancel();
                             ++refused_;
                         });
        QObject::connect(page_, &QWebEnginePage::titleChanged, view_, [this](const QString &) {
            if (event_)
                event_("TitleChange");
        });
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool) {
            if (event_)
                event_("NavigateComplete2");
        });
    }
    // The view goes first, so that nothing it sends on its way out reaches a host half gone.
    ~EnginePage() override { delete view_; }

    void Navigate(const std::string &url) override {
        view_->setUrl(QUrl(QString::fromStdString(url)));
    }
    void GoBack() override { view_->back(); }
    void GoForward() override { view_->forward(); }
    void Refresh() override { view_->reload(); }
    std::string Url() const override { return page_->url().toString().toStdString(); }
    std::string Title() const override { return page_->title().toStdString(); }
    void SetSilent(bool on) override { page_->silent = on; }
    int RefusedDownloads() const override { return refused_; }

private:
    std::function<void(const std::string &)> event_;
    QWebEngineView *view_ = nullptr;
    SafePage *page_ = nullptr;
    int refused_ = 0;
};

} // namespace

} // namespace tarvo

extern "C" __attribute__((visibility("default"))) void TarvoStartWebEngine() {
    QtWebEngineCore::initialize();
}

extern "C" __attribute__((visibility("default"))) tarvo::WebEnginePage *
TarvoMakeWebEnginePage(const tarvo::WebEnginePageSetup &setup) {
    return new tarvo::EnginePage(setup);
}
