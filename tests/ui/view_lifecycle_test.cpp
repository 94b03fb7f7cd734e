// The View windows' life under Xvfb with openbox and Mesa: further windows are placed below the
// first one, a window closed with its close box comes back with "Add view" as the same object,
// a right click opens the menu only without a drag, the model windows' drags, and the open
// windows go through the settings file to the next start.
#include "app/bind_areas.h"
#include "platform/toolkit/gl_surface.h"
#include "render/view_windows.h"
#include "startup/names.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/main/main_window.h"
#include "ui/main/model_windows.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarvo {
namespace {

// InitGL of the built computation library (the program binds it the same way).
InitGLFunction LibraryInitGL() {
    static void *library = dlopen(
        (std::filesystem::path(TARVO_PROGRAM_DIR) / "Source" / "libTarvo.so").c_str(), RTLD_NOW);
    return library ? reinterpret_cast<InitGLFunction>(dlsym(library, "InitGL")) : nullptr;
}

Form *FormOf(const ViewData &v) {
    return static_cast<Form *>(v.Form);
}

class ViewLifecycle : public ::testing::Test {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    void SetUp() override {
        test::UiApp();
        test::WindowManager();
        InitNames();
        SetDefaultViews();
        MainServices = {};
        OpenMain();
        BindViewWindows(*main);
        MainServices.ToggleView = [](ViewData &v, bool a, bool o) { ToggleView(v, a, o); };
        MainServices.AddView = AddView;
        InitGLOverride = LibraryInitGL();
        if (InitGLOverride)
            StartOpenGL(true);
        CreateViewForm(Views[0]);
    }
    void TearDown() override {
        CloseViews();
        StopOpenGL();
        UnloadForms();
        MakeViewWindow = nullptr;
        InitGLOverride = nullptr;
        MainWindowForm = nullptr;
        MainWindowSurface = nullptr;
        SetMainForm(nullptr);
        main.reset();
        MainServices = {};
        SettingsHooks = SettingsHookTable{};
        ResetWindowModel();
        SetDefaultViews();
    }

    // A main window of 400 × 300 pixels, shown, as the program's main window.
    void OpenMain() {
        main = std::make_unique<MainWindow>();
        main->SetWindowState(StateNormal);
        main->resize(400, 300);
        main->show();
        test::WaitExposed(*main);
        SetMainForm(main.get());
        MainWindowForm = main.get();
        MainWindowSurface = main->View;
    }

    // Opens the first View window at (300, 80) pixels.
    Form &OpenFirst() {
        Form &first = *FormOf(Views[0]);
        first.Move(300 * 15, 80 * 15, 200 * 15, 150 * 15);
        ToggleView(Views[0], false, false);
        test::WaitExposed(first);
        test::WaitSettled(first);
        return first;
    }

    std::unique_ptr<MainWindow> main;
};

#define NEEDS_GL()                                                                                 \
    if (!MainView.GLContext)                                                                       \
    FAIL() << "needs an X display with GL and Source/libTarvo.so"

TEST_F(ViewLifecycle, FurtherWindowsStepBelowTheFirstAndAClosedOneComesBackAsItWas) {
    NEEDS_GL();
    Form &first = OpenFirst();
    AddView(false, 0);
    AddView(false, 0);
    ASSERT_EQ(ViewCount, 3);
    const QRect r0 = first.NormalRect();
    for (int n : {1, 2}) {
        Form *w = FormOf(Views[static_cast<size_t>(n)]);
        ASSERT_NE(dynamic_cast<View *>(w), nullptr);
        EXPECT_EQ(dynamic_cast<View *>(w)->N, n);
        EXPECT_TRUE(test::WaitFor([&] { return w->isVisible(); }));
        EXPECT_TRUE(test::WaitFor([&] {
            const QRect r = w->NormalRect();
            return r.left() == r0.left() - 25 * (n - 1) &&
                   r.top() == r0.top() + r0.height() + 25 * (n - 1) + 10;
        })) << "window "
            << n;
    }

    Form *second = FormOf(Views[1]);
    Views[1].Yaw = 33;
    const QRect place = second->NormalRect();
    second->close(); // the close box
    EXPECT_TRUE(test::WaitFor([&] { return !second->isVisible(); }));
    EXPECT_EQ(Views[1].GLContext, nullptr);
    EXPECT_EQ(FormOf(Views[1]), second);

    AddView(false, 0);
    EXPECT_EQ(ViewCount, 3);
    EXPECT_EQ(FormOf(Views[1]), second);
    EXPECT_NE(Views[1].GLContext, nullptr);
    EXPECT_EQ(Views[1].Yaw, 33);
    // The place asked for shows at once and the window manager's frame comes later: the window
    // must stand there once that has settled too.
    const auto back = [&] { return second->NormalRect().topLeft() == place.topLeft(); };
    test::WaitFor(back);
    test::WaitSettled(*second);
    EXPECT_TRUE(test::WaitFor(back)) << second->NormalRect().x() << "," << second->NormalRect().y()
                                     << " for " << place.x() << "," << place.y();
}

// The main window takes its View windows with it: the records must forget them, and the main
// view measure the next main window, not freed memory.
TEST_F(ViewLifecycle, ViewWindowsClosedAndReopenedGoWithTheMainWindowAndTheNextOneResizes) {
    NEEDS_GL();
    OpenFirst();
    AddView(false, 0);
    Form *second = FormOf(Views[1]);
    ASSERT_TRUE(test::WaitFor([&] { return second->isVisible(); }));
    second->close();
    ASSERT_TRUE(test::WaitFor([&] { return !second->isVisible(); }));
    AddView(false, 0);
    ASSERT_EQ(FormOf(Views[1]), second);
    ToggleView(Views[0], false, false);
    ToggleView(Views[0], false, false);
    ASSERT_NE(Views[0].GLContext, nullptr);

    StopOpenGL();
    SetMainForm(nullptr);
    main.reset();
    EXPECT_EQ(MainView.Form, nullptr);
    EXPECT_EQ(MainView.DC, nullptr);
    EXPECT_EQ(MainWindowForm, nullptr);
    EXPECT_EQ(MainWindowSurface, nullptr);
    for (const ViewData &v : Views) {
        EXPECT_EQ(v.Form, nullptr) << int(v.Index);
        EXPECT_EQ(v.DC, nullptr) << int(v.Index);
    }
    ResizeView(MainView);
    EXPECT_EQ(MainView.Width, 0);

    OpenMain();
    ASSERT_NE(StartOpenGL(true), nullptr);
    main->resize(520, 330);
    ASSERT_TRUE(test::WaitFor([&] { return main->View->width() > 400; }));
    ResizeView(MainView);
    EXPECT_EQ(MainView.Width, main->View->width() | 1);
    EXPECT_EQ(MainView.Height, main->View->height() | 1);
}

TEST_F(ViewLifecycle, ARightReleaseOpensTheMenuOnlyWithoutADrag) {
    NEEDS_GL();
    Form &first = OpenFirst();
    auto &view = dynamic_cast<View &>(first);
    int menus = 0;
    QTimer closer; // the menu's own loop runs this
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *p = QApplication::activePopupWidget()) {
            ++menus;
            p->close();
        }
    });
    closer.start(30);
    MouseHandlers &m = view.Surface->mouse;
    m.MouseDown(RightButton, 0, 20, 20);
    m.MouseUp(RightButton, 0, 20, 20);
    EXPECT_EQ(menus, 1);

    const QPoint start = view.Surface->mapToGlobal(QPoint(20, 20));
    QCursor::setPos(start);
    test::WaitFor([&] { return QCursor::pos() == start; });
    m.MouseDown(RightButton, 0, 20, 20);
    m.MouseMove(RightButton, 0, 60, 40);
    QCursor::setPos(view.Surface->mapToGlobal(QPoint(60, 40)));
    m.MouseUp(RightButton, 0, 60, 40);
    EXPECT_TRUE(test::WaitFor([&] { return QCursor::pos() == start; })) << "the pointer goes back";
    test::Sync();
    EXPECT_EQ(menus, 1) << "no menu after a drag";
}

TEST_F(ViewLifecycle, CtrlF11MaximisesAndASizeItemRestoresToThatClient) {
    NEEDS_GL();
    auto &view = dynamic_cast<View &>(OpenFirst());
    int key = 122, shift = 2; // Ctrl+F11 maximises the View window itself
    const QSize normalSize = view.size();
    view.KeyDown(key, shift);
    // Until the window manager has answered, a restore sent now would be undone by its answer.
    ASSERT_TRUE(test::WaitFor([&] { return view.isMaximized() && view.size() != normalSize; }));
    EXPECT_FALSE(main->isMaximized());
    view.FillViewMenu();
    MenuArray &sizes = *view.mnSize;
    int item = -1;
    for (int i : sizes.Indices())
        if (sizes[i].Caption() == "640 x 480")
            item = i;
    ASSERT_GE(item, 0);
    sizes[item].Action()->trigger();
    EXPECT_TRUE(test::WaitFor([&] {
        return !view.isMaximized() && view.ScaleWidth() == 640 && view.ScaleHeight() == 480;
    })) << view.ScaleWidth()
        << " x " << view.ScaleHeight();
}

TEST_F(ViewLifecycle, ALeftDragMovesTheNormalRoverWindowOnlyAndPansTheStageModel) {
    ModelWindow &rover = *MakeModelWindow(ViewModel);
    ModelWindow &stage = *MakeModelWindow(ViewModel2);
    std::vector<std::string> pans;
    MainServices.PanModelView = [&](ViewData &, double x, double y, double z, bool, bool) {
        pans.push_back(std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                       std::to_string(int(z)));
    };
    rover.Move(200 * 15, 200 * 15);
    rover.show();
    test::WaitExposed(rover);
    test::WaitSettled(rover); // framed, and docked where the panels snap
    const int dockedLeft = rover.Left(), dockedTop = rover.Top();
    MouseHandlers &m = rover.Surface->mouse;
    m.MouseMove(0, 0, 20, 20);
    m.MouseDown(LeftButton, 0, 20, 20);
    m.MouseMove(LeftButton, 0, 50, 40);
    m.MouseUp(LeftButton, 0, 50, 40);
    EXPECT_TRUE(test::WaitFor([&] {
        return rover.Left() == dockedLeft + 30 * 15 && rover.Top() == dockedTop + 20 * 15;
    })) << rover.Left()
        << ", " << rover.Top();

    rover.SetWindowState(StateMaximized);
    ASSERT_TRUE(test::WaitFor([&] { return rover.isMaximized(); }));
    test::WaitSettled(rover); // the window manager's frame
    const int left = rover.Left(), top = rover.Top();
    m.MouseDown(LeftButton, 0, 20, 20);
    m.MouseMove(LeftButton, 0, 80, 90);
    m.MouseUp(LeftButton, 0, 80, 90);
    test::WaitSettled(rover);
    EXPECT_EQ(rover.Left(), left);
    EXPECT_EQ(rover.Top(), top);

    // The stage model pans across and in depth, or across and up with a modifier.
    MouseHandlers &s = stage.Surface->mouse;
    s.MouseMove(0, 0, 10, 10);
    s.MouseDown(LeftButton, 0, 10, 10);
    s.MouseMove(LeftButton, 0, 13, 14);
    s.MouseMove(LeftButton, 2, 15, 15.5); // 1.5 rounds to 2
    s.MouseUp(LeftButton, 0, 15, 15);
    EXPECT_EQ(pans, (std::vector<std::string>{"-3 0 -4", "-2 -2 0"}));
}

TEST_F(ViewLifecycle, OpenFurtherWindowsGoThroughTheSettingsToTheNextStart) {
    NEEDS_GL();
    OpenFirst();
    AddView(false, 0);
    AddView(false, 0);
    Views[2].Yaw = 21;
    const std::string text = BuildSettingsText();
    for (const char *key : {"\r\nView2=", "\r\nView2Cam=", "\r\nView3=", "\r\nView3Cam="})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // The next start: the windows of the file are made and the panel step opens them.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tarvo-views" / std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string savedBase = ExeBase;
    ExeBase = (folder / "Tarvo").string();
    auto start = [&](const std::string &file) {
        CloseViews();
        std::ofstream(SettingsPath(), std::ios::binary) << file;
        LoadSettings(false);
        for (int32_t i = 1; i < ViewCount; ++i)
            ToggleView(Views[static_cast<size_t>(i)], false, false);
    };
    start(text);
    ASSERT_EQ(ViewCount, 3);
    for (size_t i : {1u, 2u}) {
        ASSERT_NE(FormOf(Views[i]), nullptr);
        EXPECT_TRUE(test::WaitFor([&] { return FormOf(Views[i])->isVisible(); }));
    }
    EXPECT_EQ(Views[2].Yaw, 21);

    start("[Window]\r\nView2=300,400,200,150\r\nView4=300,600,200,150\r\n");
    EXPECT_EQ(ViewCount, 2);
    ExeBase = savedBase;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tarvo
