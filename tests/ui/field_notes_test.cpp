// Nonsense typed into the Setup and Trajectory editor fields: Enter shows a note naming the
// field and what it takes, and the field (and the mission) gets its last good text back; the
// overview box of a mission without an overview says what it is for; a preset loaded from the
// Setup window's menu gives the keys back to the main window.
#include "engine/launch_fields.h"
#include "fake_note_host.h"
#include "mission/field_checks.h"
#include "platform/toolkit/controls.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/mission/calc_window.h"
#include "ui/mission/setup_window.h"
#include "ui/stages/stages_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvo {
namespace {

class FieldNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
        MissionFieldMemory.Clear();
        SimTime = 1; // no reset from the windows' own steps
        DebugMode = true;
        BindStatusNote(&note_, nullptr, &host_);
        main_ = std::make_unique<Form>(nullptr);
        main_->Move(0, 0, 300 * 15, 200 * 15);
        SetMainForm(main_.get());
        setup_ = std::make_unique<SetupWindow>(main_.get());
        calc_ = std::make_unique<CalcWindow>(main_.get());
        hooks_ = SetupWindowHooks;
        calcHooks_ = CalcWindowHooks;
    }
    void TearDown() override {
        SetupWindowHooks = hooks_;
        CalcWindowHooks = calcHooks_;
        calc_.reset();
        setup_.reset();
        SetMainForm(nullptr);
        main_.reset();
        note_.Active = false;
        BindStatusNote(nullptr, nullptr, nullptr);
        MissionFields = saved_;
        MissionFieldMemory.Clear();
        SimTime = 0;
        DebugMode = false;
        ResetWindowModel();
    }
    // Types the text over the field's whole text, key by key, and presses Enter.
    static void Type(Edit &field, const QString &text) {
        auto &line = *static_cast<QLineEdit *>(field.EditBox->Editor());
        line.setFocus();
        line.selectAll();
        if (text.isEmpty())
            test::Key(line, Qt::Key_Delete);
        for (QChar c : text) {
            // Printable keys carry their upper-case character as the key code.
            QKeyEvent down(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(&line, &down);
        }
        test::Key(line, Qt::Key_Return);
    }
    void Show(Form &w) {
        w.Show();
        test::WaitExposed(w);
    }

    test::FakeNote note_;
    test::FakeNoteHost host_;
    LaunchFields saved_;
    SetupWindowHookTable hooks_;
    CalcWindowHookTable calcHooks_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<SetupWindow> setup_;
    std::unique_ptr<CalcWindow> calc_;
};

TEST_F(FieldNotesTest, SetupFieldsNotUnderstoodGetANoteAndKeepTheirLastGoodText) {
    Show(*setup_);
    struct Typed {
        const char *field, *text, *note;
    };
    const Typed cases[] = {
        {"Lat", "abc", "Latitude not understood: abc, expected degrees from 90S to 90N"},
        {"Lon", "1e999", "Longitude not understood: 1e999, expected degrees from 180W to 180E"},
        {"Time", "", "Launch time not understood: (empty), expected a time HH:MM:SS"},
        {"Date", "2024-13-45",
         "Launch date not understood: 2024-13-45, expected a date YYYY-MM-DD"},
    };
    for (const Typed &c : cases) {
        const std::string good = MissionFields.Text(c.field);
        ASSERT_FALSE(good.empty()) << c.field;
        note_.text.clear();
        Type(*setup_->Field(c.field), QString::fromUtf8(c.text));
        EXPECT_EQ(note_.text, c.note);
        EXPECT_EQ(setup_->Field(c.field)->Text(), good) << c.field; // the control shows it
        EXPECT_EQ(MissionFields.Text(c.field), good) << c.field;    // the reset reads it
    }
    // Shift+Enter resets at once in sync mode: the main window's keys see the good text.
    std::string atReset;
    main_->KeyDown = [&](int &, int &) { atReset = MissionFields.Text("Lat"); };
    auto &lat = *static_cast<QLineEdit *>(setup_->Field("Lat")->EditBox->Editor());
    lat.setFocus();
    lat.setText("abc");
    test::Key(lat, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(atReset, MissionFields.Text("Lat"));
    EXPECT_EQ(atReset, DefaultMissionFields().Text("Lat"));
    main_->KeyDown = nullptr;

    // A good text typed is taken without a word.
    note_.text.clear();
    Type(*setup_->Field("Lat"), "12.5S");
    EXPECT_EQ(note_.text, "");
    EXPECT_EQ(MissionFields.Text("Lat"), "12.5S");
}

TEST_F(FieldNotesTest, StagesFieldsNotUnderstoodGetANoteAndKeepTheirLastGoodText) {
    Form model2(nullptr);
    Model2View.Form = &model2;
    auto stages = std::make_unique<StagesWindow>(main_.get());
    Show(*stages);
    struct Typed {
        const char *field;
        int row;
        const char *text, *note;
    };
    const Typed cases[] = {
        {"Mass", 0, "xyz", "Total mass not understood: xyz, expected a mass in kg or lb, or a ratio"},
        {"Dry", 2, "1e999",
         "Stage 2 Dry not understood: 1e999, expected a mass in kg or lb, or a ratio"},
        {"Thrust", 1, "", "Stage 1 Thrust not understood: (empty), expected a thrust in N, kgf or lbf, or G"},
    };
    for (const Typed &c : cases) {
        const std::string good = MissionFields.RowText(c.field, c.row);
        ASSERT_FALSE(good.empty()) << c.field;
        note_.text.clear();
        Type(*stages->Field(c.field, c.row), QString::fromUtf8(c.text));
        EXPECT_EQ(note_.text, c.note);
        EXPECT_EQ(stages->Field(c.field, c.row)->Text(), good) << c.field;
        EXPECT_EQ(MissionFields.RowText(c.field, c.row), good) << c.field;
    }
    stages.reset();
    Model2View.Form = nullptr;
}

TEST_F(FieldNotesTest, TrajectoryEditorFieldsAlikeAndCalculateWaitsForAGoodText) {
    Show(*calc_);
    int calculated = 0;
    CalcWindowHooks.PredictBalloonFlight = [&] { ++calculated; };
    calc_->SetMode(0, false);
    const std::string burst = MissionFields.Text("Burst");
    Type(*calc_->Burst, "high");
    EXPECT_EQ(note_.text, "Burst not understood: high, expected a height in m or ft");
    EXPECT_EQ(calc_->Burst->Text(), burst);
    EXPECT_EQ(MissionFields.Text("Burst"), burst);

    EXPECT_EQ(calculated, 0); // Enter presses Calculate, which waits for a good text

    // A text left in a field without Enter is settled before Calculate reads it.
    MissionFields.SetText("Ascent", "fast");
    note_.text.clear();
    calc_->Calc->Click();
    EXPECT_EQ(calculated, 0);
    EXPECT_EQ(note_.text, "Ascent not understood: fast, expected a speed or a free lift");
    EXPECT_EQ(calc_->Ascent->Text(), DefaultMissionFields().Text("Ascent"));
    calc_->Calc->Click();
    EXPECT_EQ(calculated, 1);
}

TEST_F(FieldNotesTest, TheOverviewBoxOfAMissionWithoutOneSaysWhatItIsFor) {
    auto *area = qobject_cast<QPlainTextEdit *>(setup_->Overview->Editor());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(MissionFields.Overview.empty());
    EXPECT_TRUE(area->placeholderText().startsWith("Mission overview:"));
    {
        FieldsReplacing replacing;
        LoadDemoMission(MissionFields, "LEO");
    }
    EXPECT_EQ(area->toPlainText().toStdString(), MissionFields.Overview);
}

TEST_F(FieldNotesTest, APresetLoadedFromTheMenuGivesTheKeysBackToTheMainWindow) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager to pass the activation";
    auto *view = new QLineEdit(main_.get()); // stands for the main view's keys
    view->setObjectName("View");
    // The window manager is done with each new window (framed, placed and focused as it
    // focuses new windows) before the focus moves on: a late focus of its own would take it
    // back from the main window.
    main_->Show();
    test::WaitFramed(*main_);
    test::WaitSettled(*main_);
    main_->activateWindow();
    view->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return view->hasFocus(); }));
    Show(*setup_);
    test::WaitFramed(*setup_);
    test::WaitSettled(*setup_);
    setup_->activateWindow();
    ASSERT_TRUE(test::WaitFor([&] { return setup_->isActiveWindow(); }));
    bool load = true;
    SetupWindowHooks.ShowPresetMenu = [&](QWidget *) {
        if (load) {
            FieldsReplacing replacing; // as the preset reader fills the fields
            LoadDemoMission(MissionFields, "GEO");
        }
    };
    load = false; // dismissed: the user goes on in the field
    setup_->SelPreset->Release();
    EXPECT_TRUE(
        test::WaitFor([&] { return setup_->Field("Preset")->EditBox->Editor()->hasFocus(); }));
    load = true;
    setup_->SelPreset->Release();
    EXPECT_TRUE(test::WaitFor([&] { return view->hasFocus(); }));
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
    QApplication::sendEvent(QApplication::focusWidget(), &plus);
    EXPECT_EQ(setup_->Field("Preset")->Text(), "GEO");
}

} // namespace
} // namespace tarvo
