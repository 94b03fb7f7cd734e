#include "app/bind.h"
#include "app/bind_areas.h"
#include "app/bind_loaders.h"

#include "common/files.h"
#include "common/value_helpers.h"
#include "engine/frontend.h"
#include "engine/reset.h"
#include "engine/stages.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/picture_box.h"
#include "startup/settings_file.h"
#include "startup/small_bodies.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/app_shell.h"
#include "ui/main/intro.h"
#include "ui/main/main_window.h"
#include "ui/main/note.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "world/hooks.h"

#if __has_include("engine/run_loop.h")
#include "engine/run_loop.h"
#define TARVO_HAS_RUN_LOOP 1
#endif
#if __has_include("render/view_windows.h")
#include "render/view_windows.h"
#define TARVO_HAS_VIEW_WINDOWS 1
#endif
#if __has_include("frame/redraw.h")
#include "frame/camera.h"
#include "frame/redraw.h"
#define TARVO_HAS_FRAME 1
#endif
#if __has_include("frame/camera_controls.h")
#include "frame/camera_controls.h"
#define TARVO_HAS_CAMERA_CONTROLS 1
#endif

#include <QIcon>
#include <QPointer>

namespace tarvo {
namespace {

QPointer<MainWindow> mainWindow;
QPointer<NoteWindow> noteWindow;
QPointer<IntroWindow> introWindow;

// What the status note needs of the main window.
class MainHost : public StatusNoteHost {
public:
    bool MainVisible() const override { return mainWindow && mainWindow->isVisible(); }
    bool MainMinimized() const override {
        return mainWindow && mainWindow->WindowState() == StateMinimized;
    }
    double MainLeft() const override { return mainWindow ? mainWindow->Left() : 0; }
    double MainTop() const override { return mainWindow ? mainWindow->Top() : 0; }
    double MainWidth() const override { return mainWindow ? mainWindow->Width() : 0; }
    double MainHeight() const override { return mainWindow ? mainWindow->Height() : 0; }
    double TwipsPerPixelX() const override { return tarvo::TwipsPerPixelX(); }
    double TwipsPerPixelY() const override { return tarvo::TwipsPerPixelY(); }
    void DeliverInput() override { DoEvents(); }
};

MainHost host;

// The intro's status line. While start-up runs with neither the intro nor the main window shown
// (a quiet start), the status texts that would be dropped come here too, so that each still
// reaches the start-up echo on standard error.
class StartupTextSink : public IntroTextSink {
public:
    bool Visible() const override {
        return IntroShown() || (Starting && !(mainWindow && mainWindow->isVisible()));
    }
    void SetText(const std::string &text) override {
        EchoStartupStatus(text, 0);
        if (IntroShown())
            introWindow->SetText(text);
    }

private:
    static bool IntroShown() { return introWindow && introWindow->Visible(); }
};

StartupTextSink introSink;

void Rebind() {
    BindStatusNote(noteWindow.data(), &introSink, &host);
}

// Every status text of start-up is also echoed (standard error, the last error kept).
void Status(const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
            bool refresh) {
    EchoStartupStatus(text, icon);
    ShowStatus(text, interval, buttons, icon, refresh);
}

void BindWindows(MainWindow &main) {
    StartupWindow *note = FindStartupWindow("Note");
    note->Load = [&main] {
        noteWindow = new NoteWindow(&main);
        RegisterWindow("Note", noteWindow);
        Rebind();
    };
    note->Unload = [] {
        RegisterWindow("Note", nullptr);
        BindStatusNote(nullptr, &introSink, &host);
        delete noteWindow.data();
    };
    StartupWindow *intro = FindStartupWindow("Intro");
    intro->Load = [&main] {
        introWindow = new IntroWindow(&main);
        RegisterWindow("Intro", introWindow);
        Rebind();
        introWindow->Load("Splash", true);
    };
    intro->Unload = [] {
        RegisterWindow("Intro", nullptr);
        BindStatusNote(noteWindow.data(), &introSink, &host);
        delete introWindow.data();
    };
}

void BindStartup(MainWindow &main) {
    auto &h = StartupHooks;
    h.UpdateScreenMetrics = UpdateScreenMetrics;
    h.GetDisplayName = GetDisplayName;
    h.OfferShortcuts = OfferShortcuts;
    h.DoEvents = DoEvents;
    // Start-up echoes its own texts; the loaders' texts come through the world and engine hooks.
    h.ShowStatus = [](const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
                      bool refresh) { ShowStatus(text, interval, buttons, icon, refresh); };
    h.SetNote = [](const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
                   bool refresh) { SetNote(text, interval, buttons, icon, refresh); };
    h.LoadSettings = [](bool reload) {
        LoadSettings(reload);
        // A window built on first use that the settings file places but gave no place (a first
        // start) is built now, before any window is shown: it then takes the place a window
        // built at start takes, and the file keeps the same text for it.
        if (!reload && Window("Video").heldPlacement.empty())
            BuildWindow("Video");
    };
    h.SaveSettings = SaveSettings;
    h.ResetSimulation = [](const std::array<int16_t, 9> &f) {
        ResetSimulation(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    };
    h.LayoutPanels = [] { CallService(MainServices.LayoutPanels); };
    h.ShowMain = [&main] {
        main.setWindowIcon(QIcon(QString::fromStdString(ResolvePath(ImagesFolder + "Tarvo.ico"))));
        // A window whose native handle was made early (the GL view's) can be left 0 x 0, which
        // X never maps: give it the screen's work area before it is shown maximised. Its 0 x 0
        // moment also leaves Qt's outside-the-screen mark, which a maximised window's later
        // geometry never clears (seen once its frame was taken off): Qt would not map it.
        if (main.width() <= 0 || main.height() <= 0)
            if (QScreen *screen = QGuiApplication::primaryScreen())
                main.setGeometry(screen->availableGeometry());
        main.setAttribute(Qt::WA_OutsideWSRange, false);
        main.show();
        main.raise();
    };
    h.MainMinimized = [&main] { return main.WindowState() == StateMinimized; };
    h.RestoreMain = [&main] { RestoreForm(main); };
    h.PanelChecked = [](const std::string &item) { return PanelChecked(item); };
    h.ActivateWindow = [](const std::string &w, const std::string &tab) {
        ActivateWindow(w, {tab});
    };
    h.ToggleView = [](const std::string &kind, int32_t i) {
        ViewData *v = nullptr;
        if (kind == "Model")
            v = &ModelView;
        else if (kind == "Model2")
            v = &Model2View;
        else if (kind == "View" && i < static_cast<int32_t>(Views.size()))
            v = &Views[i];
        else if (kind == "Graph3D" && i < static_cast<int32_t>(Graph3Ds.size()))
            v = &Graph3Ds[i];
        if (v)
            CallService(MainServices.ToggleView, *v, true, false);
    };
    h.ViewCount = [] { return ViewCount; };
    h.Graph3DCount = [] { return Graph3DCount; };
    h.FocusWindow = [](const std::string &w) {
        if (PanelForm *f = FindWindow(w))
            f->activateWindow();
    };
    h.EnableIntroFade = [] {
        if (introWindow)
            introWindow->Tm.SetEnabled(true);
    };
    h.SetAutoPan = [](bool on) { CallService(MainServices.SetAutoPan, on); };
    h.SetSyncMode = [](bool on) {
        if (!on && SyncActive)
            CallService(MainServices.SyncCommand, 5);
    };
    h.VideoRecord = [](int32_t mode, const std::string &file) {
        CallService(MainServices.VideoRecord, mode, file);
    };
#ifdef TARVO_HAS_VIEW_WINDOWS
    MainWindowForm = &main;
    MainWindowSurface = main.View;
    // The first frame is drawn unseen as GL starts: the one drawn when the window shows then
    // waits for no display list or driver program.
    h.StartOpenGL = [](bool use) {
        const bool made = StartOpenGL(use) != nullptr;
#ifdef TARVO_HAS_FRAME
        if (made)
            DrawMainViewUnseen();
#endif
        return made;
    };
    h.StopOpenGL = StopOpenGL;
    h.CloseViews = CloseViews;
    h.CloseGraph3Ds = CloseGraph3Ds;
    h.UnloadForms = UnloadForms;
#endif

    // The main window's entries of the settings model.
    WindowEntry &w = Window("Main");
    w.placementText = [&main] { return PlacementToText(main); };
    w.applyPlacement = [&main](const std::string &t) { TextToPlacement(main, t); };
    w.visible = [&main] { return main.isVisible(); };
    // The frame (no settings file: none) and the maximised state, read before Main is shown.
    CheckEntry &border = Check("Main.Border");
    border.get = [&main] { return main.HasBorder(); };
    border.set = [&main](bool on) { SetBorder(main, false, on ? -1 : 0, false); };
    CheckEntry &maximized = Check("Main.Maximized");
    maximized.get = [&main] { return main.WindowState() == StateMaximized; };
    maximized.set = [&main](bool on) {
        if (main.WindowState() != StateMinimized)
            main.SetWindowState(on ? StateMaximized : StateNormal);
    };
}

void BindServices() {
    auto &s = MainServices;
    s.ClearStatistics = [] { ClearStatistics(); };
    s.DownloadAsteroidsAndComets = [] { DownloadAsteroidsAndComets(); };
    s.PostRunCommand = [](int32_t code) {
        if (MainForm())
            PostRunCommand(MainForm(), code);
    };
    s.CloseMain = [] {
        if (MainForm())
            MainForm()->close();
    };
    s.ResetSimulation = StartupHooks.ResetSimulation;
#ifdef TARVO_HAS_RUN_LOOP
    s.Run = [](int32_t command) { Run(command); };
#endif
#ifdef TARVO_HAS_VIEW_WINDOWS
    s.ToggleView = [](ViewData &v, bool arrange, bool onboard) { ToggleView(v, arrange, onboard); };
    s.ToggleOpenGL = ToggleOpenGL;
    s.AddView = AddView;
    s.AddGraph3D = AddGraph3D;
    s.ResizeViews = ResizeViews;
#endif
#ifdef TARVO_HAS_FRAME
    s.RedrawViews = [](int32_t first) { RedrawViews(first); };
#endif
#ifdef TARVO_HAS_CAMERA_CONTROLS
    s.SetFollow = [](ViewData &v, int32_t mode) { SetFollow(v, mode); };
#endif
}

void BindEngineAndWorld() {
    WorldHooks.ShowStatus = [](const std::string &text) { Status(text, 0, 0, 0, false); };
    WorldHooks.ResetSimulation = StartupHooks.ResetSimulation;
    auto &f = EngineFrontend;
    f.ShowStatus = [](const std::string &text, int32_t ms) { Status(text, ms, 0, 0, false); };
    f.DoEvents = DoEvents;
    f.Closing = [] { return Closing; };
    f.RestartProgram = RestartProgram;
    if (MainServices.RedrawViews)
        f.RedrawViews = MainServices.RedrawViews;
}

} // namespace

void BindProgram(MainWindow &main) {
    mainWindow = &main;
    SetMainForm(&main);
    BindWindows(main);
    BindStartup(main);
    BindServices();
    BindEngineAndWorld();
    BindLoaders();
    BindLabelsAndSelection(main);
    BindVehicle(main);
    BindOptionsAndCameras(main);
    BindSky(main);
    BindEarth(main);
    BindFields(main);
    BindOverlays(main);
    BindWorldCatalogues(main);
    BindTracks(main);
    BindPaths(main);
    BindLinks(main);
    BindMouseHooksSync(main);
    BindViewWindows(main);
    BindToolbar(main);
    BindSettingsWindows(main);
    BindVideo(main);
    BindMenus(main);
    BindDocking(main);
    BindLayouts(main);
    BindTip(main);
    BindSetup(main);
    BindStages(main);
    BindTools(main);
    BindData(main);
    BindInputGraph(main);
    BindGraph3DTables(main);
    BindCalc(main);
    BindLog(main);
    BindBurn(main);
    BindEditor(main);
    BindTargetsAndPreset(main);
    BindGraph(main);
    BindColors(main);
    BindPlayers(main);
    BindOnboard(main);
    BindLinkWindows(main);
    BindSearchBrowserHelp(main);
    BindWeather(main);
    BindDemosAndViews(main);
    BindSettingsReset(main);
    BindWindowMenus(main);
    ModifierKeysSource = [] { return static_cast<int32_t>(CurrentShift()); };
    HandlerFaultNote = [](const std::string &text) { Status(text, 5000, 0, 0, false); };
}

} // namespace tarvo
