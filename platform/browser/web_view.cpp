#include "platform/browser/web_view.h"

#include "common/library_binder.h"
#include "platform/browser/web_engine_module.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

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

std::string WebEngineModule = "libTarvoWeb.so";

namespace {

// Qt says the shared GL contexts come too late, as it would to a program that needs them from
// its start; the engine, loaded now, needs them from now on only. Anything else is let through.
QtMessageHandler passOn = nullptr;

void DropLateSharingWarning(QtMsgType type, const QMessageLogContext &context,
                            const QString &text) {
    if (text.startsWith("Attribute Qt::AA_ShareOpenGLContexts must be set before"))
        return;
    if (passOn)
        passOn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// The page maker of the module at path, loaded and started at the first call; null when the
// module is not there or does not load. The answer is kept: a module is loaded once.
MakeWebEnginePageFn *PageMaker(const std::string &path) {
    static std::map<std::string, MakeWebEnginePageFn *> loaded;
    if (const auto it = loaded.find(path); it != loaded.end())
        return it->second;
    MakeWebEnginePageFn *make = nullptr;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        passOn = qInstallMessageHandler(DropLateSharingWarning);
        // Before the engine's libraries load: they check for it.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            auto *start = reinterpret_cast<StartWebEngineFn *>(dlsym(module, kStartWebEngine));
            make = reinterpret_cast<MakeWebEnginePageFn *>(dlsym(module, kMakeWebEnginePage));
            if (start && make)
                start();
            else
                make = nullptr;
            if (!make)
                qWarning("The web engine module %s lacks its entry points", path.c_str());
        } else {
            qWarning("The web engine module does not load: %s", dlerror());
        }
        qInstallMessageHandler(passOn);
    }
    loaded[path] = make;
    return make;
}

MakeWebEnginePageFn *ModulePageMaker() {
    return PageMaker(SharedLibrary(WebEngineModule.c_str()).FullPath());
}

} // namespace

bool WebEngineBuiltIn() { return ModulePageMaker() != nullptr; }

struct WebView::Impl {
    std::unique_ptr<WebEnginePage> page;
};

WebView *WebView::Create(QWidget *parent) {
    if (!engineAllowed)
        return nullptr;
    PrepareWebEngine();
    MakeWebEnginePageFn *make = ModulePageMaker();
    if (!make)
        return nullptr;
    auto *view = new WebView(parent);
    WebEnginePageSetup setup;
    setup.host = view;
    setup.accepts = AcceptsNavigation;
    setup.event = [view](const std::string &name) {
        if (view->Event)
            view->Event(name);
    };
    view->impl_->page.reset(make(setup));
    return view;
}

WebView::WebView(QWidget *parent) : QWidget(parent), impl_(new Impl) { setObjectName("Web"); }

// The page goes before the rest of the view, Event among it.
WebView::~WebView() { delete impl_; }

bool WebView::Navigate(const std::string &url) {
    if (!IsOpenableAddress(url))
        return false;
    impl_->page->Navigate(url);
    return true;
}

void WebView::GoBack() { impl_->page->GoBack(); }
void WebView::GoForward() { impl_->page->GoForward(); }
void WebView::Refresh() { impl_->page->Refresh(); }
std::string WebView::LocationURL() const { return impl_->page->Url(); }
std::string WebView::LocationName() const { return impl_->page->Title(); }
void WebView::SetSilent(bool on) { impl_->page->SetSilent(on); }
int WebView::RefusedDownloads() const { return impl_->page->RefusedDownloads(); }

} // namespace tarvo
