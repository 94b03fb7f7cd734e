// The Log window: its key table, the engine's writes, the copies, the two switches that reset
// the simulation only at time 0 while stopped, and a failed save that keeps the old file.
#include "common/display_settings.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/panels/log_window.h"
#include "fake_note_host.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {
namespace {

using test::Key;

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true;
        BindStatusNote(&note_, nullptr, &host_);
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        log_ = std::make_unique<LogWindow>(main_.get());
    }
    void TearDown() override {
        log_.reset();
        SetMainForm(nullptr);
        main_.reset();
        BindStatusNote(nullptr, nullptr, nullptr);
        DebugMode = TestSwitch = false;
        ResetWindowModel();
    }
    test::FakeNote note_;
    test::FakeNoteHost host_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<LogWindow> log_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(LogWindowTest, KeyTablePassesTheProgramsKeysAndKeepsTheTextBoxKeys) {
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool test;
        std::vector<std::pair<int, int>> forwarded;
    } cases[] = {
        {Qt::Key_F5, Qt::NoModifier, false, {{116, 0}}},
        {Qt::Key_Escape, Qt::ShiftModifier, false, {{27, 1}}},
        {Qt::Key_A, Qt::ControlModifier, false, {{65, 2}}},
        {Qt::Key_V, Qt::ControlModifier, false, {{86, 2}}},
        {Qt::Key_5, Qt::AltModifier, false, {{53, 4}}},
        {Qt::Key_A, Qt::ShiftModifier, false, {}},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false, {}},
        {Qt::Key_Insert, Qt::AltModifier | Qt::ShiftModifier, false, {}},
        {Qt::Key_Return, Qt::NoModifier, false, {}},
        {Qt::Key_Return, Qt::NoModifier, true, {{13, 0}}},
        {Qt::Key_Return, Qt::ShiftModifier, false, {{13, 1}}},
        {Qt::Key_Up, Qt::NoModifier, false, {}},
        {Qt::Key_PageDown, Qt::ControlModifier, false, {}},
        {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, false, {{38, 2}}},
    };
    for (const auto &c : cases) {
        forwarded_.clear();
        TestSwitch = c.test;
        Key(*log_, c.key, c.mods);
        EXPECT_EQ(forwarded_, c.forwarded) << c.key << " " << int(c.mods);
    }
}

TEST_F(LogWindowTest, EngineWritesAndCopies) {
    log_->SetText("0s  Launch\r\n");
    log_->Txt->SetSelStart(0);
    log_->Txt->SetSelLength(2);
    log_->AppendText("1s  Lift off\r\n");
    EXPECT_EQ(log_->Txt->Text(), "0s  Launch\r\n1s  Lift off\r\n");
    EXPECT_EQ(log_->Txt->SelStart(), 26); // the caret after the new line
    log_->Txt->SetSelStart(0);
    log_->Txt->SetSelLength(2);
    ClipboardSetText("before");
    Key(*log_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "0s");
    log_->mnCopyLog->Action()->trigger();
    EXPECT_EQ(ClipboardText(), "0s  Launch\r\n1s  Lift off\r\n");
    log_->Txt->SetSelStart(3); // nothing selected: an empty clipboard text
    Key(*log_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_TRUE(forwarded_.empty());
}

TEST_F(LogWindowTest, SwitchesResetOnlyAtTimeZeroWhileStopped) {
    const auto saved = MissionFields;
    int texts = 0;
    EngineFrontend.SetLogText = [&](const std::string &) { ++texts; };
    LogExtended = 0;
    SimTime = 5;
    log_->mnExtendedLog->Action()->trigger();
    EXPECT_EQ(LogExtended, 1);
    EXPECT_EQ(texts, 0); // in flight: from the next reset on
    SimTime = 0;
    RunState = 0;
    log_->mnExtendedLog->Action()->trigger();
    EXPECT_EQ(LogExtended, 0);
    EXPECT_EQ(texts, 1);
    log_->mnHighDefinition->Action()->trigger();
    EXPECT_EQ(LogHighDef, 1);
    log_->mnHighDefinition->Action()->trigger();
    EXPECT_EQ(LogHighDef, 0);
    EngineFrontend.SetLogText = nullptr;
    MissionFields = saved;
}

// The Save dialog answers with a file in a folder that cannot be written.
class SaveAnswer : public FileDialogHost {
public:
    std::string path;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &answer) override {
        answer = {path};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return "Default"; }
};

TEST_F(LogWindowTest, SaveWritesTheTextAndAFailedSaveShowsAnErrorAndKeepsTheOldFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo_log_save_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SaveAnswer host;
    FileDialogHost *savedHost = DialogHost;
    DialogHost = &host;
    log_->SetText("0s  Launch");
    const auto read = [](const std::filesystem::path &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    host.path = (dir / "ok.txt").string();
    log_->mnSaveLog->Action()->trigger();
    EXPECT_EQ(read(dir / "ok.txt"), "0s  Launch\r\n");
    EXPECT_TRUE(note_.texts.empty());

    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directories(locked);
    { std::ofstream(locked / "Default.txt") << "old"; }
    chmod(locked.c_str(), 0555);
    host.path = (locked / "Default.txt").string();
    log_->mnSaveLog->Action()->trigger();
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(read(locked / "Default.txt"), "old");
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.back(), "Error saving log file");
    DialogHost = savedHost;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo
