// The exit and restart confirmation, the shortcut offer and the desktop entries it writes, and
// the system information text.
#include "common/files.h"
#include "fake_note_host.h"
#include "platform/shell/desktop_entry.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "ui/main/app_shell.h"
#include "ui/main/note.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Gives the same answer to each message box until a test changes it. The prompts are collected,
// but title and buttons are those of the latest box only; buttons is -1 until one was shown.
struct AnsweringDialogs : DialogProvider {
    int answer = ResultOk;
    std::vector<std::string> prompts;
    std::string title;
    int buttons = -1;
    int MsgBox(QWidget *, const std::string &p, int b, const std::string &t) override {
        prompts.push_back(p);
        buttons = b;
        title = t;
        return answer;
    }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    FileDialogResult FileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
        return std::nullopt;
    }
};

// Puts the scripted dialogs and a fixed program path in place and resets the flags that the exit
// question reads. The flags are cleared in TearDown, so a test may leave them in any state.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        SetDialogProvider(&dialogs_);
        oldExeBase_ = ExeBase;
        // The title is the last part of this path with "2.0" behind it: /opt/tarvo/Tarvo gives
        // Tarvo2.0.
        ExeBase = "/opt/tarvo/Tarvo";
    }
    void TearDown() override {
        // The provider is a member of this fixture, so it is withdrawn before the fixture is
        // destroyed.
        SetDialogProvider(nullptr);
        ExeBase = oldExeBase_;
        Restarting = false;
        TestSwitch = false;
        Note().Active = false;
    }
    AnsweringDialogs dialogs_;
    std::string oldExeBase_;
};

TEST_F(Shell, TitleAndQuestionsInTheirExactWords) {
    EXPECT_EQ(AppTitle(), "Tarvo2.0");
    ExeBase = "/opt/x/Rocket";
    EXPECT_EQ(AppTitle(), "Rocket2.0"); // renaming the program renames the title
    ExeBase = "/opt/tarvo/Tarvo";
    EXPECT_EQ(OfferShortcutsText(), "Do you want to create shortcuts for the Tarvo2.0 simulator\r\n"
                                    "in the desktop and applications menu?");
}

TEST_F(Shell, ConfirmRestartOverActiveTestModeAndRestarting) {
    // One row for each path through the decision. An active operation refuses whatever else is
    // set, then test mode agrees without asking, and only then does the restart flag choose the
    // wording. In the rows without a message box the answer is the opposite of the expected
    // result, so an answer used by mistake would show.
    struct Case {
        bool active, test, restarting;
        int answer;
        bool result;
        const char *prompt; // nullptr: no message box
    } cases[] = {
        {true, false, false, ResultOk, false, nullptr},
        {true, true, true, ResultOk, false, nullptr},
        {false, true, false, ResultCancel, true, nullptr},
        {false, true, true, ResultCancel, true, nullptr},
        {false, false, false, ResultOk, true, "Exit Tarvo2.0?"},
        {false, false, false, ResultCancel, false, "Exit Tarvo2.0?"},
        {false, false, true, ResultOk, true,
         "The application must be restarted\r\nto apply the changes, restart Tarvo2.0?"},
        {false, false, true, ResultCancel, false,
         "The application must be restarted\r\nto apply the changes, restart Tarvo2.0?"},
    };
    for (const Case &c : cases) {
        // Names the failing row by its inputs, for example 001 and the answer's number for a
        // restart question.
        SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.test) +
                     std::to_string(c.restarting) + std::to_string(c.answer));
        // Emptied for each row, so the count below speaks for this call alone.
        dialogs_.prompts.clear();
        dialogs_.answer = c.answer;
        Note().Active = c.active;
        TestSwitch = c.test;
        Restarting = c.restarting;
        EXPECT_EQ(ConfirmRestart(false), c.result);
        EXPECT_FALSE(Note().Active); // a running long operation is told to stop
        if (c.prompt) {
            ASSERT_EQ(dialogs_.prompts.size(), 1u);
            EXPECT_EQ(dialogs_.prompts[0], c.prompt);
            EXPECT_EQ(dialogs_.title, "Tarvo2.0");
            EXPECT_EQ(dialogs_.buttons, MbQuestion | MbOkCancel);
        } else {
            EXPECT_TRUE(dialogs_.prompts.empty());
        }
    }
}

// A fresh HOME with its XDG folders; the variables are put back afterwards.
class FreshHome : public Shell {
protected:
    // The base runs first because it saves ExeBase, which is changed below; TearDown goes the
    // other way and calls the base last.
    void SetUp() override {
        Shell::SetUp();
        // The blank in the name is wanted: the paths written to the desktop entries then need
        // correct quoting. The process number keeps runs side by side out of each other's folder.
        home_ = fs::temp_directory_path() / ("tarvo home " + std::to_string(getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / "Desktop");
        // The values are copied, since getenv's pointer may not survive a later setenv. nullopt
        // stands for a variable that was not set, so it can be unset again and not left empty.
        for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char *old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("HOME", home_.c_str(), 1);
        // With both unset the folders fall back to .config and .local/share below the new HOME,
        // which the tests expect.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        CurDir = (home_ / "program dir").string();
        ExeBase = CurDir + "/Tarvo";
        fs::create_directories(fs::path(CurDir) / "Images");
        // The icon file that the entries' Icon line is expected to name.
        std::ofstream(fs::path(CurDir) / "Images" / "Tarvo.png") << "png";
    }
    void TearDown() override {
        for (auto &[v, old] : saved_)
            old ? setenv(v.c_str(), old->c_str(), 1) : unsetenv(v.c_str());
        fs::remove_all(home_);
        Shell::TearDown();
    }
    // A file that cannot be opened reads as an empty text, not as an error.
    static std::string Read(const fs::path &p) {
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    }
    // Needs desktop-file-validate on the machine and returns 0 only for a valid entry. The quotes
    // keep the blank in the path together, and the tool's output goes to stderr.
    static int Validate(const fs::path &p) {
        return std::system(("desktop-file-validate '" + p.string() + "' >&2").c_str());
    }
    fs::path home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FreshHome, OkWritesBothEntriesThatValidate) {
    dialogs_.answer = ResultOk;
    OfferShortcuts();
    // Comparing the whole list also proves that the question was asked only once.
    ASSERT_EQ(dialogs_.prompts, std::vector<std::string>{OfferShortcutsText()});
    const fs::path desktop = home_ / "Desktop" / "Tarvo2.0.desktop";
    const fs::path menu = home_ / ".local/share/applications/Tarvo2.0.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    ASSERT_TRUE(fs::exists(menu));
    EXPECT_EQ(Validate(desktop), 0);
    EXPECT_EQ(Validate(menu), 0);
    const std::string text = Read(desktop);
    // The line breaks on both sides pin the complete line. Exec has its path in quotes because of
    // the blank, while Path and Icon take theirs as it is.
    EXPECT_NE(text.find("\nName=Tarvo2.0\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"" + CurDir + "/Tarvo\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nPath=" + CurDir + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=" + CurDir + "/Images/Tarvo.png\n"), std::string::npos);
    EXPECT_TRUE((fs::status(desktop).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_EQ(Read(menu), text);
}

TEST_F(FreshHome, OkInAHomeWithoutItsDesktopFolderMakesTheFolder) {
    fs::remove_all(home_ / "Desktop");
    dialogs_.answer = ResultOk;
    OfferShortcuts();
    // Validation fails for a file that is not there, so 0 also proves that the folder and the
    // entry were made.
    EXPECT_EQ(Validate(home_ / "Desktop" / "Tarvo2.0.desktop"), 0);
    EXPECT_EQ(Validate(home_ / ".local/share/applications/Tarvo2.0.desktop"), 0);
}

TEST_F(FreshHome, CancelWritesNothing) {
    dialogs_.answer = ResultCancel;
    OfferShortcuts();
    EXPECT_FALSE(fs::exists(home_ / "Desktop" / "Tarvo2.0.desktop"));
    // Not even the applications folder is made before the user agrees.
    EXPECT_FALSE(fs::exists(home_ / ".local/share/applications"));
}

TEST_F(FreshHome, FoldersOtherThanTheFiveAreUsedAsPathsAndNoIconLineWithoutIcon) {
    fs::create_directories(home_ / "elsewhere");
    // The folder is given as a path and not by a special name, and the empty last argument leaves
    // the icon out.
    ASSERT_TRUE(
        CreateShortcut("Tarvo", CurDir, "Link.desktop", (home_ / "elsewhere").string(), ""));
    const std::string text = Read(home_ / "elsewhere" / "Link.desktop");
    EXPECT_EQ(text.find("Icon="), std::string::npos);
    EXPECT_EQ(Validate(home_ / "elsewhere" / "Link.desktop"), 0);
    // A missing folder given as a path is a failure, whereas the missing Desktop folder was
    // created in the test above.
    EXPECT_FALSE(CreateShortcut("Tarvo", CurDir, "Link.desktop", (home_ / "missing").string(), ""));
    EXPECT_EQ(SpecialFolder("Startup"), home_.string() + "/.config/autostart");
    EXPECT_EQ(SpecialFolder("MyDocuments"), home_.string() + "/Documents");
    // A desktop folder named in user-dirs.dirs.
    fs::create_directories(home_ / ".config");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line reads it. $HOME inside it has to be expanded.
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    EXPECT_EQ(SpecialFolder("Desktop"), home_.string() + "/Bureau");
}

TEST_F(FreshHome, AShortcutThatFailsAfterOkIsShownAsAnErrorNote) {
    // The desktop folder cannot hold files: a plain file stands in its place.
    fs::remove_all(home_ / "Desktop");
    std::ofstream(home_ / "Desktop") << "";
    NoteWindow note(nullptr);
    test::FakeNoteHost host;
    // Sends status notes to these local objects, so the error can be read from the note window.
    BindStatusNote(&note, nullptr, &host);
    dialogs_.answer = ResultOk;
    OfferShortcuts();
    // One failed entry does not stop the other: the menu entry is written all the same.
    EXPECT_TRUE(fs::exists(home_ / ".local/share/applications/Tarvo2.0.desktop"));
    EXPECT_TRUE(note.isVisible());
    EXPECT_NE(note.Txt->Caption().find(home_.string() + "/Desktop"), std::string::npos);
    EXPECT_TRUE(note.IconVisible());
    // note and host end with this test, so the global binding has to be released before they do.
    BindStatusNote(nullptr, nullptr, nullptr);
}

TEST_F(FreshHome, TheSettingsFileIsReplacedWholeAndAnEarlierHardLinkKeepsTheOldText) {
    fs::create_directories(CurDir);
    const fs::path ini = ExeBase + ".ini", link = home_ / "old.ini";
    std::ofstream(ini) << "[Window]\r\nstale=1\r\n";
    // Both names now lead to the same file contents. Writing in place would change the link's text
    // too; putting a new file under the name leaves the link with the old text and the settings
    // file with a link count of 1.
    fs::create_hard_link(ini, link);
    BuildSettingsText(); // the first build only makes the colour list, as the settings read does
    SaveSettings();
    EXPECT_EQ(Read(link), "[Window]\r\nstale=1\r\n");
    EXPECT_EQ(ReadAllText(ini.string()), BuildSettingsText());
    EXPECT_EQ(fs::hard_link_count(ini), 1u);
}

TEST_F(Shell, SystemInfoNamesTheSystemAndLeavesOutGlWithoutAContext) {
    const std::string name = WindowsVersionName();
    // rfind from position 0 matches at the start only, so this checks a prefix.
    EXPECT_EQ(name.rfind("Linux ", 0), 0u);
    const std::string info = SystemInfoText();
    EXPECT_EQ(info.rfind("Operating system\t" + name + "\r\n", 0), 0u);
    EXPECT_NE(info.find("\r\nFree RAM memory\t"), std::string::npos);
    EXPECT_NE(info.find("\r\nBuild date\t\t"), std::string::npos);
    EXPECT_NE(info.find("\r\nVideo device\t"), std::string::npos);
    EXPECT_EQ(info.find("3D Vendor"), std::string::npos);
}

TEST_F(Shell, SystemInfoLinesBecomeRowsOfLabelAndValueWhateverTheTabs) {
    // Covers the three awkward cases: one tab or two between label and value, characters that HTML
    // would take as markup, and a label with no value, which still gets its row.
    const std::string grid =
        SystemInfoGrid("Operating system\tLinux 6\r\nBuild date\t\t<today> & now\r\nEmpty\t\r\n");
    // Builds the expected row; the values are passed in already escaped.
    auto row = [](const std::string &label, const std::string &value) {
        return "<tr><td style=\"padding-right:12px\">" + label + "</td><td>" + value + "</td></tr>";
    };
    EXPECT_EQ(grid,
              "<table cellspacing=\"0\" cellpadding=\"1\">" + row("Operating system", "Linux 6") +
                  row("Build date", "&lt;today&gt; &amp; now") + row("Empty", "") + "</table>");
}

} // namespace
} // namespace tarvo
