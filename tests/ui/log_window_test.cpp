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

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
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
    // The log window was built on main_, so it goes first. The main form is unregistered before it
    // is destroyed, so the global never points to a dead form.
    void TearDown() override {
        log_.reset();
        SetMainForm(nullptr);
        main_.reset();
        // The fakes are members of the fixture and die with it, so the binding must not outlive
        // the test.
        BindStatusNote(nullptr, nullptr, nullptr);
        DebugMode = TestSwitch = false;
        ResetWindowModel();
    }
    test::FakeNote note_;
    test::FakeNoteHost host_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<LogWindow> log_;
    // Key code and modifier sum of each key that reached the main form: 1 for Shift, 2 for Ctrl, 4
    // for Alt.
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(LogWindowTest, KeyTablePassesTheProgramsKeysAndKeepsTheTextBoxKeys) {
    // The test field is the value given to TestSwitch, and an empty forwarded list means the key
    // stays with the log window. Plain Return is passed on only with TestSwitch set, while
    // Shift+Return goes through without it. Ctrl+Alt+Up arrives as {38, 2}, without the 4 that
    // Alt+5 carries.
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
    // A selection at the start shows that appending neither replaces the selected text nor leaves
    // the caret there.
    log_->Txt->SetSelStart(0);
    log_->Txt->SetSelLength(2);
    log_->AppendText("1s  Lift off\r\n");
    EXPECT_EQ(log_->Txt->Text(), "0s  Launch\r\n1s  Lift off\r\n");
    // Each CR LF counts as two positions: 12 for the first line and 14 for the second make 26.
    EXPECT_EQ(log_->Txt->SelStart(), 26); // the caret after the new line
    log_->Txt->SetSelStart(0);
    log_->Txt->SetSelLength(2);
    // A known text goes in first, so that "0s" can only have come from the key.
    ClipboardSetText("before");
    Key(*log_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "0s");
    // The menu item copies the whole log although "0s" is still selected.
    log_->mnCopyLog->Action()->trigger();
    EXPECT_EQ(ClipboardText(), "0s  Launch\r\n1s  Lift off\r\n");
    log_->Txt->SetSelStart(3); // nothing selected: an empty clipboard text
    Key(*log_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_TRUE(forwarded_.empty());
}

// The summary a reset writes with the extended log: at the panel's width (39 letters C) the
// columns start at the text box's own tab stops, and each line is either whole in the box or
// shown whole by the tip while the pointer rests on it.
TEST_F(LogWindowTest, ASummaryLineFitsTheBoxOrShowsWholeInTheTip) {
    // The order matters: the column checks below use indexes 0 to 3, and the last entry must be
    // the one that cannot fit.
    const std::vector<std::string> lines = {
        "Time step\t\t50ms (adaptive)",
        "Date\t\t2007 Jun 26 Tue 12:09:00",
        "Dimensions\t4.69m x 455.66mm  1630.68cm\xC2\xB2",
        "Mass - Fuel - Cost\t1.476Mg  1.400Mg  $48,835",
        "\tMass\t T-SL\tT-Vac\tBurn   Cost",
        "Stage 1\t001.3Mg\t021.7kN\t024.1kN\t132s  $47.4k",
        "Payload\t500.0g",
        "A line far too long for any panel of the program, which the box cuts off at its edge",
    };
    std::string text;
    for (const std::string &l : lines)
        text += l + "\r\n";
    log_->SetText(text);
    log_->Show();
    test::WaitExposed(*log_);
    // Measured from the window's own font, so the panel holds the same number of letters whatever
    // font is installed.
    const int width = int(std::ceil(39 * QFontMetricsF(log_->font()).horizontalAdvance("C")));
    log_->SetClientSize(width, 300);
    test::WaitFor([&] { return log_->Client()->width() == width; }, 2000);

    auto &area = *static_cast<QPlainTextEdit *>(log_->Txt->Editor());
    const QTextDocument &doc = *area.document();
    for (int i = 0; i < int(lines.size()); ++i) {
        const QTextBlock block = doc.findBlockByNumber(i);
        // Plain text blocks are laid out on demand, and lineAt(0) has no line to measure until
        // that has happened.
        doc.documentLayout()->blockBoundingRect(block); // laid out
        const bool fits = doc.documentMargin() + block.layout()->lineAt(0).naturalTextWidth() <=
                          area.viewport()->width();
        // the pointer on the line, halfway across the box
        const int y = area.cursorRect(QTextCursor(block)).center().y();
        EXPECT_EQ(log_->LineTip(QPoint(area.viewport()->width() / 2, y)),
                  fits ? std::string() : lines[size_t(i)])
            << lines[size_t(i)];
        // Makes sure the cut-off case really occurs, so the tip is not only checked for being
        // empty.
        if (i == int(lines.size()) - 1)
            EXPECT_FALSE(fits);
    }
    // The value columns: one tab after a long label, two after a short one, land together.
    const auto valueX = [&](int blockNumber) {
        const QTextBlock b = doc.findBlockByNumber(blockNumber);
        // The value starts just after the last tab, so labels followed by one tab or by two are
        // measured alike.
        const int at = int(b.text().lastIndexOf('\t')) + 1;
        return b.layout()->lineAt(0).cursorToX(at);
    };
    EXPECT_DOUBLE_EQ(valueX(1), valueX(3));
    EXPECT_DOUBLE_EQ(valueX(0), valueX(2));
    EXPECT_EQ(log_->LineTip(QPoint(5, area.viewport()->height() - 2)), ""); // below the text
}

TEST_F(LogWindowTest, SwitchesResetOnlyAtTimeZeroWhileStopped) {
    // Copied so that whatever a reset does to these fields does not reach later tests.
    const auto saved = MissionFields;
    int texts = 0;
    // A reset writes the log text, so the count of these calls tells whether one took place.
    EngineFrontend.SetLogText = [&](const std::string &) { ++texts; };
    LogExtended = 0;
    SimTime = 5;
    log_->mnExtendedLog->Action()->trigger();
    EXPECT_EQ(LogExtended, 1);
    EXPECT_EQ(texts, 0); // in flight: from the next reset on
    SimTime = 0;
    RunState = 0;
    // The switch flips in both cases, here from 1 back to 0, but only this click also raises the
    // count from 0 to 1.
    log_->mnExtendedLog->Action()->trigger();
    EXPECT_EQ(LogExtended, 0);
    EXPECT_EQ(texts, 1);
    log_->mnHighDefinition->Action()->trigger();
    EXPECT_EQ(LogHighDef, 1);
    log_->mnHighDefinition->Action()->trigger();
    EXPECT_EQ(LogHighDef, 0);
    // The handler refers to the local counter, so it must be gone before the test returns.
    EngineFrontend.SetLogText = nullptr;
    MissionFields = saved;
}

// The Save dialog answers with a file in a folder that cannot be written.
class SaveAnswer : public FileDialogHost {
public:
    std::string path;
    // Returns the preset path as if the user had picked it, whatever kind of dialog is asked for.
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &answer) override {
        answer = {path};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return "Default"; }
};

TEST_F(LogWindowTest, SaveWritesTheTextAndAFailedSaveShowsAnErrorAndKeepsTheOldFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo_log_save_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SaveAnswer host;
    FileDialogHost *savedHost = DialogHost;
    DialogHost = &host;
    log_->SetText("0s  Launch");
    // Binary mode keeps CR LF visible to the comparison. A file that cannot be opened reads as an
    // empty string.
    const auto read = [](const std::filesystem::path &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    host.path = (dir / "ok.txt").string();
    log_->mnSaveLog->Action()->trigger();
    // The text had no line break at its end; the saved file gains one.
    EXPECT_EQ(read(dir / "ok.txt"), "0s  Launch\r\n");
    EXPECT_TRUE(note_.texts.empty());

    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directories(locked);
    { std::ofstream(locked / "Default.txt") << "old"; }
    // Takes away the right to create or replace entries in the folder, while the old file's own
    // mode is unchanged. Root is not bound by these bits, so the failure needs an ordinary user.
    chmod(locked.c_str(), 0555);
    host.path = (locked / "Default.txt").string();
    log_->mnSaveLog->Action()->trigger();
    // Without write permission on the folder, remove_all could not delete the file inside it.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(read(locked / "Default.txt"), "old");
    // Stops the test here if no note came, because back() on an empty vector is undefined.
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.back(), "Error saving log file");
    DialogHost = savedHost;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo
