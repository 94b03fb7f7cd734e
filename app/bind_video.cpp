/*
 * Joins the video code to the windows in both directions. VideoHooks lets it ask for window and
 * screen rectangles, switch the toolbar and open the compressor dialog; the service, engine and
 * startup tables then receive the recorder, screenshot and capture calls. Several hooks hold the
 * main window by reference, so they may be called only while it exists.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "render/render_hooks.h"
#include "startup/startup.h"
#include "state/views.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"
#include "ui/main/windows.h"
#include "video/windows/compressor_dialog.h"
#include "video/capture_mode.h"
#include "video/images_to_video.h"
#include "video/recorder.h"
#include "video/screenshot.h"
#include "video/video_hooks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarvo {
namespace {

bool ClientRect(const QWidget *w, ScreenRect &r) {
    if (!w || !w->isVisible())
        return false;
    // Mapping the widget's own origin gives the screen position of its contents, without the frame
    // that MainWindowRect includes.
    const QPoint corner = w->mapToGlobal(QPoint(0, 0));
    r = {corner.x(), corner.y(), w->width(), w->height()};
    return true;
}

} // namespace

void BindVideo(MainWindow &main) {
    auto &v = VideoHooks;
    v.MainClientRect = [&main](ScreenRect &r) { return ClientRect(&main, r); };
    v.MainWindowRect = [&main](ScreenRect &r) {
        if (!main.isVisible())
            return false;
        const QRect f = main.frameGeometry();
        r = {f.x(), f.y(), f.width(), f.height()};
        return true;
    };
    v.ViewClientRect = [](ScreenRect &r) {
        // The empty test must come first, since Views[0] does not exist without it; a null or
        // hidden form is then turned down by ClientRect.
        return !Views.empty() && ClientRect(static_cast<QWidget *>(Views[0].Form), r);
    };
    v.PrimaryScreen = [](ScreenRect &r) {
        const QScreen *s = QGuiApplication::primaryScreen();
        if (!s)
            return false;
        r = {s->geometry().x(), s->geometry().y(), s->geometry().width(), s->geometry().height()};
        return true;
    };
    v.VirtualScreen = [](ScreenRect &r) {
        r = {VirtualLeft, VirtualTop, VirtualWidth, VirtualHeight};
        return true;
    };
    v.ActivateRecordButton = [](bool on) {
        // The cast gives null when no such window is found or it is of another type, and the
        // request is then ignored.
        if (auto *bar = dynamic_cast<ToolBar *>(FindWindow("ToolBar")))
            bar->ActivateButton(ToolBar::Record, on);
    };
    v.SetTools = [](int32_t bits, int32_t mode) { CallService(MainServices.SetTools, bits, mode); };
    v.OptionsUpdateScreen = [](bool force) {
        // Tested at the call, so this hook may be set after BindVideo or stay unset.
        if (RenderHooks.UpdateOptionsScreen)
            RenderHooks.UpdateOptionsScreen(force);
    };
    v.ChooseCompressor = [&main](AviCompressOptions &options) {
        QWidget *owner = FindWindow("Options");
        return ChooseCompressor(owner ? owner : &main, options);
    };

    auto &s = MainServices;
    s.SaveScreenshot = [] { SaveScreenshot(); };
    s.VideoRecord = [](int32_t command, const std::string &name) { VideoRecord(command, name); };
    s.ImagesToVideo = [] { ImagesToVideo(); };
    s.SetCaptureMode = [](int32_t mode, bool refresh) { SetCaptureMode(mode, refresh); };
    EngineFrontend.VideoState = [] { return VideoState; };
    EngineFrontend.VideoRecord = [](int32_t command, const std::string &name) {
        VideoRecord(command, name);
    };
    StartupHooks.VideoState = [] { return VideoState; };
    // This copies the function assigned just above, so it has to follow that assignment; replacing
    // the engine's hook later would not change this one.
    StartupHooks.VideoRecord = EngineFrontend.VideoRecord;
}

} // namespace tarvo
