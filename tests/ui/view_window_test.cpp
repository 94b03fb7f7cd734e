// The View windows and the model windows: their key tables (each key acts on the window's own
// record or goes on to the main window with the same code and shift), the View menu, and the
// mouse rules of the model windows. Calls are recorded; the main window is a recording form.
#include "camera_recorder.h"
#include "render/view_windows.h"
#include "startup/names.h"
#include "startup/sensors.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "ui/main/key_map.h"
#include "ui/main/model_windows.h"
#include "ui/main/view_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <memory>

namespace tarvo {
namespace {

using test::Recorded;
using Calls = std::vector<std::string>;
// Checks the keys and menus of one view window and two model windows by calling their handlers
// directly and comparing the recorded calls. The fixture gives each test a view window on Views[0]
// and a main form that records what reaches it, so a forwarded key shows as a "Main" entry and a
// handled one as a camera call. Menu tests trigger an action and then fill the menu again, because
// the ticks are taken from the view record at that moment. View records, MainServices and the
// recording are global, so setup empties the recording and teardown clears pointers and services.
constexpr int N = 0, Sh = 1, C = 2, SC = 3, A = 4, SA = 5, CA = 6, SCA = 7;

class ThreeDWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::UiApp(); }
    // The main form is set before any key is pressed, since forwarded keys go there. The recording
    // is emptied last, so calls made while the window was being built don't count in a test.
    void SetUp() override {
        InitNames();
        SetDefaultViews();
        test::BindCameraRecorder();
        RunState = 0;
        main = std::make_unique<Form>();
        main->KeyDown = [](int &k, int &s) { test::Record("Main", k, s); };
        main->KeyUp = [](int &k, int &s) { test::Record("Main up", k, s); };
        SetMainForm(main.get());
        view = MakeViewWindowFor(Views[0]);
        Recorded().clear();
    }
    // Form and DC are nulled so that no global record keeps a pointer to a freed window. A test
    // that makes no model windows relies on their Form being null, where delete does nothing. The
    // main form is withdrawn before it is freed for the same reason.
    void TearDown() override {
        Views[0].Form = Views[0].DC = nullptr;
        delete view;
        for (ViewData *r : {&ModelView, &Model2View}) {
            delete static_cast<Form *>(r->Form);
            r->Form = r->DC = nullptr;
        }
        SetMainForm(nullptr);
        main.reset();
        MainServices = {};
        Sensors.clear();
        TestSwitch = false;
        SetDefaultViews();
    }

    // The calls of one key-down and the code the window leaves.
    static std::pair<Calls, int> Press(Form &w, int key, int shift) {
        // The handler takes the code and shift by reference and may change both, so it gets local
        // copies. What is left in k afterwards shows whether the window cleared the key.
        Recorded().clear();
        int k = key, s = shift;
        w.KeyDown(k, s);
        return {Recorded(), k};
    }

    std::unique_ptr<Form> main;
    View *view = nullptr;
};

// The shift value is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so SA is 5. The same key
// changes its action with the shift: 38 zooms by itself with Shift, rotates with Shift+Ctrl,
// narrows the field of view with Alt and is forwarded with all three.
TEST_F(ThreeDWindows, ViewKeysActOnThisViewAndEveryOtherKeyReachesMain) {
    struct Case {
        int shift, key;
        std::string call; // "" : forwarded with the same code and shift
    } cases[] = {
        {N, 1, "ZoomIn Views0 0 1"},
        {N, 2, "ZoomOut Views0 0 1"},
        {N, 37, "PanView Views0 100 0 0 0 1"},
        {N, 40, "PanView Views0 0 -100 0 0 1"},
        {Sh, 1, "SetFieldOfView Views0 -5 1 1"},
        {Sh, 39, "RotateView Views0 0 0 -1 1"},
        {Sh, 38, "ZoomIn Views0 0 0"},
        {Sh, 112, "SetFollow Views0 0"}, // the free camera of this view only
        {Sh, 116, "SetFollow Views0 4"},
        {Sh, 117, "SetRelativeTo Views0 0"},
        {Sh, 118, "SetRelativeTo Views0 5"},
        {Sh, 120, "ToggleOrtho Views0"},
        {C, 2, "ZoomOut Views0 1 1"},
        {C, 37, "RotateView Views0 -1 0 0 1"},
        {C, 40, "RotateView Views0 0 1 0 1"},
        {SC, 39, "RotateView Views0 0.01 0 0 1"},
        {SC, 38, "RotateView Views0 0 -0.01 0 1"},
        {A, 38, "SetFieldOfView Views0 -5 1 1"},
        {CA, 119, "AddView 1 0"},
        {N, 122, ""},  // F11: the main window's full screen
        {C, 32, ""},   // Ctrl+Space: play
        {A, 1, ""},    // the wheel with Alt
        {A, 2, ""},
        {SA, 37, ""},  // Shift+Alt: every key
        {SCA, 38, ""}, // Shift+Ctrl+Alt: every key
        {Sh, 121, ""},
        {C, 119, ""},
        {N, 65, ""},
        {N, 119, ""},
    };
    for (const Case &c : cases) {
        const auto [calls, left] = Press(*view, c.key, c.shift);
        const std::string forward = "Main " + std::to_string(c.key) + " " + std::to_string(c.shift);
        // The whole list is compared, so a key that is both handled and forwarded fails too. The
        // row {SA, 37} has no call and therefore expects exactly "Main 37 5".
        EXPECT_EQ(calls, Calls{c.call.empty() ? forward : c.call}) << c.shift << "+" << c.key;
        if (c.call.empty()) {
            EXPECT_EQ(left, 0) << "a forwarded key is cleared";
        }
    }
    Recorded().clear();
    // The code is set again before the second release, because KeyUp may have changed k. Code 65
    // must add no entry.
    int k = 44, s = 0;
    view->KeyUp(k, s);
    k = 65;
    view->KeyUp(k, s);
    EXPECT_EQ(Recorded(), (Calls{"Main up 44 0"}));
}

TEST_F(ThreeDWindows, CtrlSpaceInAViewPlaysAsInTheMainWindow) {
    // The recording handler is replaced by the real main key handler, so the key runs the whole
    // way from the view through the main form to the posted command.
    main->KeyDown = [](int &k, int &s) { MainKeyDown(k, s); };
    MainServices.PostRunCommand = [](int32_t c) { test::Record("Post", c); };
    SyncActive = false;
    EXPECT_EQ(Press(*view, 32, C).first, (Calls{"Post 3"}));
}

TEST_F(ThreeDWindows, ViewMenuSetsAndTicksFieldOfViewAndShipScale) {
    // Besides recording, this service stores the angle in the record. Without that the next
    // FillViewMenu would have no new value to tick.
    MainServices.SetFieldOfView = [](ViewData &v, double d, bool r, bool rel) {
        test::Record("SetFieldOfView " + test::RecordName(v), d, r, rel);
        v.FieldOfView = d;
    };
    ViewData &v = Views[0];
    view->FillViewMenu();
    // The action pointers are kept after the first fill and compared at the end, which shows that
    // later fills reuse the items instead of making new ones.
    std::vector<QAction *> actions;
    for (MenuArray *a : {view->mnFollowPlanet, view->mnLookAtPlanet, view->mnRelativeToPlanet,
                         view->mnFOV, view->mnShipScale, view->mnSize})
        for (int i : a->Indices())
            actions.push_back((*a)[i].Action());
    EXPECT_EQ((*view->mnFollowPlanet)[9].Caption(), "Mercury");
    EXPECT_EQ((*view->mnRelativeToPlanet)[16].Caption(), "Pluto");
    EXPECT_EQ((*view->mnSize)[20].Caption(), "320 x 240");
    EXPECT_EQ((*view->mnFOV)[3].Caption(), "1\xC2\xBA");

    ASSERT_EQ((*view->mnFOV)[2].Caption(), "1'");
    (*view->mnFOV)[2].Action()->trigger();
    // One minute of arc is 1/60 of a degree. The two zeros say that the value is absolute, not
    // relative to the current angle.
    EXPECT_EQ(Recorded().back(), "SetFieldOfView Views0 " + test::Num(1.0 / 60) + " 0 0");
    view->FillViewMenu();
    EXPECT_TRUE((*view->mnFOV)[2].Checked());
    EXPECT_FALSE((*view->mnFOV)[0].Checked());

    ASSERT_EQ((*view->mnShipScale)[2].Caption(), "1 : 20");
    (*view->mnShipScale)[2].Action()->trigger();
    // The ratio 1 : 20 is stored as 1 / 20 = 0.05, and the tick is found again from that number.
    EXPECT_DOUBLE_EQ(v.ShipScale, 0.05);
    view->FillViewMenu();
    EXPECT_TRUE((*view->mnShipScale)[2].Checked());
    EXPECT_FALSE((*view->mnShipScale)[1].Checked());
    // A negative scale matches none of the ratios, and entry 0 takes the tick from entry 2.
    v.ShipScale = -3;
    view->FillViewMenu();
    EXPECT_TRUE((*view->mnShipScale)[0].Checked());
    EXPECT_FALSE((*view->mnShipScale)[2].Checked());

    // "Default" takes the chosen sensor's field of view while following Onboard, else 45.
    Sensors = {SensorRecord{"Cam", 0.5, 12.5, 640, 480, ""}};
    CurrentSensor = 0;
    v.Follow = FollowOnboard;
    (*view->mnFOV)[0].Action()->trigger();
    EXPECT_EQ(v.FieldOfView, 12.5);
    v.Follow = FollowSimul;
    (*view->mnFOV)[0].Action()->trigger();
    EXPECT_EQ(v.FieldOfView, 45);

    // Ticks follow the record; the generated items are the same objects on every popup.
    v.Follow = 12;
    v.LookAt = 17;
    v.RelativeTo = 2;
    view->FillViewMenu();
    EXPECT_TRUE((*view->mnFollowPlanet)[12].Checked());
    EXPECT_TRUE(view->mnLookAtSelection->Checked());
    EXPECT_TRUE((*view->mnRelativeToObject)[4].Checked()) << "Auto below 5";
    std::vector<QAction *> again;
    for (MenuArray *a : {view->mnFollowPlanet, view->mnLookAtPlanet, view->mnRelativeToPlanet,
                         view->mnFOV, view->mnShipScale, view->mnSize})
        for (int i : a->Indices())
            again.push_back((*a)[i].Action());
    EXPECT_EQ(again, actions);
}

TEST_F(ThreeDWindows, CopyToMainGivesTheMainViewThisCameraAndKeepsBothSizes) {
    ViewData &v = Views[0];
    v.Yaw = 12;
    v.FieldOfView = 30;
    v.Follow = 6;
    v.ShipScale = 0.5;
    // The snapshot is needed because the copy overwrites the camera fields of MainView, while Mode
    // and Form must stay those of the main view.
    const ViewData mainBefore = MainView;
    view->resize(300, 200);
    // The size is read back after the resize, so the later check holds even if the window did not
    // take exactly 300 x 200.
    const QSize size = view->size();
    for (QAction *a : view->mnClone->QtMenu()->actions())
        if (a->text() == "Copy to main")
            a->trigger();
    EXPECT_EQ(MainView.Yaw, 12);
    EXPECT_EQ(MainView.FieldOfView, 30);
    EXPECT_EQ(MainView.Follow, 6);
    EXPECT_EQ(MainView.ShipScale, 0.5);
    EXPECT_EQ(MainView.Mode, mainBefore.Mode);
    EXPECT_EQ(MainView.Form, mainBefore.Form);
    EXPECT_EQ(view->size(), size);
    MainView = DefaultMainView();
}

// Both windows get the same keys, but plain arrows turn the model in the first and shift it in the
// second. The signs differ as well: key 37 gives a rotation of -5 in one and a pan of +5 in the
// other.
TEST_F(ThreeDWindows, ModelKeyTablesPerWindow) {
    MakeModelWindow(ViewModel);
    MakeModelWindow(ViewModel2);
    Form &rover = *static_cast<Form *>(ModelView.Form);
    Form &stage = *static_cast<Form *>(Model2View.Form);
    MainServices.RotateModelView = [](ViewData &v, double a, double b, double c, bool rel) {
        test::Record("Rotate " + test::RecordName(v), a, b, c, rel);
    };
    MainServices.ZoomModelView = [](ViewData &v, double a, bool r, bool rel) {
        test::Record("Zoom " + test::RecordName(v), a, r, rel);
    };
    MainServices.PanModelView = [](ViewData &v, double x, double y, double z, bool rel, bool t) {
        test::Record("Pan " + test::RecordName(v), x, y, z, rel, t);
    };
    struct Case {
        int shift, key;
        std::string rover, stage; // "-" nothing; "Main k s" forwarded
    } cases[] = {
        {N, 1, "Zoom ModelView 0.2 1 1", "Zoom Model2View 0.2 1 1"},
        {SCA, 2, "Zoom ModelView -0.2 1 1", "Zoom Model2View -0.2 1 1"},
        {N, 37, "Rotate ModelView -5 0 0 1", "Pan Model2View 5 0 0 1 0"},
        {C, 39, "Rotate ModelView 5 0 0 1", "Rotate Model2View 5 0 0 1"},
        {N, 38, "Rotate ModelView 0 -5 0 1", "Pan Model2View 0 5 0 1 0"},
        {Sh, 38, "Zoom ModelView 0.2 1 1", "Zoom Model2View 0.2 1 1"},
        {C, 38, "Zoom ModelView 0.2 1 1", "Rotate Model2View 0 -5 0 1"},
        {A, 40, "Zoom ModelView -0.2 1 1", "Pan Model2View 0 -5 0 1 0"},
        {N, 'W', "-", "-"},
        {Sh, 'W', "-", "-"},
        {C, 'W', "Main 87 2", "Main 87 2"},
        {A, ' ', "Main 32 4", "Main 32 4"},
        {CA, 33, "Main 33 2", "Main 33 2"}, // Alt taken out
        {C, 33, "-", "-"},
        {N, 116, "Main 116 0", "Main 116 0"},
        {Sh, 122, "Main 122 1", "Main 122 1"},
        {N, 27, "Main 27 0", "Main 27 0"},
        {N, 13, "-", "-"},
        {Sh, 13, "Main 13 1", "Main 13 1"},
    };
    for (const Case &c : cases)
        for (bool stageWindow : {false, true}) {
            const auto [calls, left] = Press(stageWindow ? stage : rover, c.key, c.shift);
            const std::string &want = stageWindow ? c.stage : c.rover;
            // The mark "-" stands for an empty list, so a swallowed key must neither act nor be
            // forwarded. In the {CA, 33} row shift 6 loses the 4 for Alt and arrives as 2.
            EXPECT_EQ(calls, want == "-" ? Calls{} : Calls{want})
                << (stageWindow ? "Model2 " : "Model ") << c.shift << "+" << c.key;
        }
    // The switch is global and changes only what plain Enter does here: dropped in the table
    // above, forwarded now. Teardown sets it back.
    TestSwitch = true;
    EXPECT_EQ(Press(rover, 13, N).first, (Calls{"Main 13 0"})) << "Enter in test mode";

    // Of the releases only Print Screen goes on, for the screenshot.
    Recorded().clear();
    for (Form *w : {&rover, &stage})
        for (int key : {44, 65}) {
            int k = key, sh = C;
            w->KeyUp(k, sh);
        }
    EXPECT_EQ(Recorded(), (Calls{"Main up 44 2", "Main up 44 2"}));
}

} // namespace
} // namespace tarvo
