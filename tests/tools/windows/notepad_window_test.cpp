/*
 * Drives a NotepadWindow through its public calls and through synthetic Qt key and drop events,
 * then compares the text box, the caption, the dialogs asked for and the bytes on disk. The
 * fixture gives each test a new temporary folder, points the global folders and hooks at it, and
 * builds the window last; TearDown destroys the window first and then puts the globals back.
 * Message boxes and file dialogs go to a scripted provider, so a test queues its answers before
 * the call that asks. The text box holds CR LF line ends whatever the file has, which is why texts
 * and file bytes are compared separately.
 */
#include "tools/windows/notepad_window.h"

#include "common/files.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/file_dialog_host.h"
#include "startup/preset_hooks.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "tests/computation/library_link.h"
#include "tests/ui/ui_test_support.h"
#include "tools/notepad_file.h"
#include "tools/tool_hooks.h"
#include "ui/main/app_shell.h"

#include "tests/tools/file_bytes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Message boxes and file dialogs answered by the test.
struct Dialogs : DialogProvider {
    std::vector<std::pair<std::string, int>> messages; // text, buttons and icon
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> answers; // one path per dialog; "" cancels
    // Replies OK at once, so no test waits for a user. Prompts and button flags pile up in order,
    // while the title is overwritten by each box.
    int MsgBox(QWidget *, const std::string &prompt, int buttons,
               const std::string &title) override {
        messages.push_back({prompt, buttons});
        this->title = title;
        return ResultOk;
    }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    // Answers are used up front to back, a cancelling "" included: {"", "/a"} cancels the first
    // dialog and gives /a to the second. With none left the result stays default-constructed.
    FileDialogResult FileDialog(const FileDialogRequest &request) override {
        requests.push_back(request);
        FileDialogResult r;
        if (!answers.empty()) {
            r.accepted = !answers.front().empty();
            if (r.accepted)
                r.paths = {answers.front()};
            answers.erase(answers.begin());
        }
        return r;
    }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
        return std::nullopt;
    }
    std::string title;
};

class NotepadWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::LinkComputationLibrary(); }
    void SetUp() override {
        test::UiApp();
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarvo-notepad-window-XXXXXX";
        folder_ = mkdtemp(pattern);
        savedTerrain_ = TerrainFolder;
        savedData_ = DataFolder;
        // The trailing slash belongs to the value: the tests append a bare file name, as in
        // TerrainFolder + "Maps.ini".
        TerrainFolder = (folder_ / "Terrain").string() + "/";
        DataFolder = (folder_ / "Data").string() + "/";
        fs::create_directories(TerrainFolder);
        fs::create_directories(DataFolder);
        // Taken before the file dialog host is installed, so that TearDown can put the earlier one
        // back.
        savedHost_ = DialogHost;
        InstallFileDialogHost();
        SetDialogProvider(&dialogs_);
        TestSwitch = false;
        // Counts the calls that Apply makes after a map list was shown; a test reads the count to
        // see whether Apply got that far.
        ToolHooks.InitMapMenu = [this] { ++mapMenus_; };
        // The calculator is global, so it is cleared before and after each test; variables such as
        // x=2 would otherwise be known to the next one.
        NotepadCalc.Clear();
        // Built last, so that the constructor already finds the test's folders, dialogs and hooks.
        window_ = std::make_unique<NotepadWindow>(nullptr);
    }
    void TearDown() override {
        // The window goes while the dialogs and folders are still the test's. The hooks follow,
        // because their lambdas capture this fixture and must not outlive it.
        window_.reset();
        NotepadCalc.Clear();
        ToolHooks = {};
        PresetHooks.NotepadText = {};
        SetDialogProvider(nullptr);
        DialogHost = savedHost_;
        TerrainFolder = savedTerrain_;
        DataFolder = savedData_;
        TestSwitch = false;
        fs::remove_all(folder_);
    }

    // The name may hold a folder. Only Terrain and Data are made by SetUp, so "Airways/City.csv"
    // depends on WriteBytes for its folder.
    std::string Write(const std::string &name, const std::string &bytes) {
        return test::WriteBytes(folder_ / name, bytes);
    }
    static std::string Bytes(const std::string &path) { return test::ReadBytes(path); }
    NotepadWindow &W() { return *window_; }
    TextBox &Txt() { return *window_->Txt; }
    // The cast is unchecked: it holds only while the box's editor is a QPlainTextEdit.
    QPlainTextEdit *Area() { return static_cast<QPlainTextEdit *>(Txt().Editor()); }
    // Puts the caret at the end and inserts there, as typing would. The length is counted in bytes
    // but caret positions in characters, so the two agree for ASCII text only, which is what the
    // callers have in the box.
    void Type(const std::string &text) {
        Txt().SetSelStart(int(Txt().Text().size()));
        Txt().SetSelText(text);
    }
    // Only Return carries a text ("\r"). Other keys arrive without one, so Ctrl+N can act only as
    // a command and inserts no letter. sendEvent delivers at once, so the result can be checked
    // right after the call.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers,
                        key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(Area(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(Area(), &release);
    }
    // A drag that enters the text and drops there; true when the drag was accepted.
    bool Drop(const QMimeData &data) {
        // Qt delivers drags over a scroll area to its viewport, not to the editor itself. A drop
        // follows only an accepted enter, so the result speaks for the enter event and not for
        // what the drop did.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Area()->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Area()->viewport(), &drop);
        return true;
    }
    // The window's Load is handed a modifiable string; the copy keeps the caller's path as it was
    // and is returned as the call left it.
    std::string Load(const std::string &path) {
        std::string file = path;
        W().Load(file);
        return file;
    }

    fs::path folder_;
    // Declared before window_, so it is still alive when the window is destroyed.
    Dialogs dialogs_;
    int mapMenus_ = 0;
    std::unique_ptr<NotepadWindow> window_;

private:
    std::string savedTerrain_, savedData_;
    FileDialogHost *savedHost_ = nullptr;
};

TEST_F(NotepadWindowTest, DesignAndMenu) {
    EXPECT_EQ(W().Caption(), "Notepad");
    EXPECT_TRUE(W().KeyPreview());
    EXPECT_EQ(Area()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(W().FileDialog.initialFolder, CurDir);
    std::vector<std::string> captions;
    QMenu *edit = nullptr;
    // Hidden entries are skipped, so the expected list is what a user sees. Separators are written
    // as "-", and the entry with a submenu is remembered for the second half of the test.
    for (QAction *a : W().mnMenu.QtMenu()->actions()) {
        if (!a->isVisible())
            continue;
        captions.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        if (a->menu())
            edit = a->menu();
    }
    const std::vector<std::string> expected = {"Undo\tCtrl+Z",
                                               "Cut\tCtrl+X",
                                               "Copy\tCtrl+C",
                                               "Paste\tCtrl+V",
                                               "Delete\tDel",
                                               "Select all\tCtrl+A",
                                               "-",
                                               "Clear all\tCtrl+N",
                                               "-",
                                               "Edit",
                                               "Load …\tCtrl+L",
                                               "Save …\tCtrl+S",
                                               "Apply",
                                               "-",
                                               "Fixed font",
                                               "Use calc\tAlt+Enter",
                                               "Hide"};
    EXPECT_EQ(captions, expected);
    ASSERT_TRUE(edit);
    std::vector<std::string> items;
    // Unlike the main menu, hidden entries are not skipped here: "Asteroids" must be hidden, and
    // the rest are counted whether visible or not, separators too.
    for (QAction *a : edit->actions()) {
        const std::string caption = a->isSeparator() ? "-" : a->text().toStdString();
        if (caption == "Asteroids")
            EXPECT_FALSE(a->isVisible());
        else
            items.push_back(caption);
    }
    // Stops the test on a wrong count, because the next lines take the front and the last three
    // elements.
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items.front(), "Airports");
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
              (std::vector<std::string>{"-", "Functions", "Variables"}));
}

// Load turns LF into CR LF for the box and notes the file's own style in IsShort; Save converts
// back, so a file keeps its line ends after an edit.
TEST_F(NotepadWindowTest, LineEndsAndUnchangedSaves) {
    const std::string lf = Write("Data/Waypoints.csv", "a;1\nb;2\n");
    Load(lf);
    EXPECT_EQ(W().Caption(), "Waypoints.csv");
    EXPECT_EQ(Txt().Text(), "a;1\r\nb;2\r\n");
    EXPECT_TRUE(W().IsShort);
    // Set an hour back, so that even a rewrite within the clock's resolution would show as a
    // changed time.
    const auto old = fs::last_write_time(lf) - std::chrono::hours(1);
    fs::last_write_time(lf, old);
    std::string file = lf;
    W().Save(file);
    EXPECT_EQ(fs::last_write_time(lf), old);
    // Typed with CR LF as the box holds it; in the file the line must end in LF alone like its
    // neighbours.
    Type("c;3\r\n");
    W().Save(file);
    EXPECT_EQ(Bytes(lf), "a;1\nb;2\nc;3\n");

    const std::string crlf = Write("Data/Links.lst", "x\r\ny\r\n");
    Load(crlf);
    // IsShort is set anew by each load, so the LF file shown before has no effect on this one.
    EXPECT_FALSE(W().IsShort);
    Type("z\r\n");
    file = crlf;
    W().Save(file);
    EXPECT_EQ(Bytes(crlf), "x\r\ny\r\nz\r\n");
    EXPECT_TRUE(dialogs_.messages.empty());

    // Saved under a new name: the caption follows; an empty text creates nothing.
    const std::string copy = (folder_ / "Data" / "Copy.csv").string();
    // An empty name makes Save ask for one, and the dialog takes this queued path.
    dialogs_.answers = {copy};
    file.clear();
    W().Save(file);
    EXPECT_EQ(W().Caption(), "Copy.csv");
    EXPECT_EQ(Bytes(copy), "x\r\ny\r\nz\r\n");
    Txt().SetText("");
    const std::string empty = (folder_ / "Data" / "Empty.csv").string();
    dialogs_.answers = {empty};
    file.clear();
    W().Save(file);
    EXPECT_FALSE(fs::exists(empty));
}

TEST_F(NotepadWindowTest, AMissingFileIsCreatedByApplyAndReloaded) {
    const std::string maps = TerrainFolder + "Maps.ini";
    Load(maps);
    // ASSERT, since the next lines index the first message.
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].first, "Error loading file");
    EXPECT_EQ(dialogs_.messages[0].second, MbExclamation);
    EXPECT_EQ(dialogs_.title, AppTitle());
    EXPECT_EQ(Txt().Text(), "");
    // The caption takes the missing file's name although loading failed, and Apply then creates
    // that very file without asking.
    EXPECT_EQ(W().Caption(), "Maps.ini");
    Type("[Maps]\r\n");
    W().Apply();
    EXPECT_EQ(Bytes(maps), "[Maps]\r\n");
    EXPECT_EQ(mapMenus_, 1);

    // In test mode Apply only has the loader read the file from disk.
    TestSwitch = true;
    Type("more\r\n");
    W().Apply();
    // "more" stayed in the box only, yet the map menu was built a second time, from the file as it
    // is on disk.
    EXPECT_EQ(Bytes(maps), "[Maps]\r\n");
    EXPECT_EQ(mapMenus_, 2);
}

TEST_F(NotepadWindowTest, AFileThatCannotBeShownIsNotWrittenOverByApply) {
    const std::string maps = TerrainFolder + "Maps.ini";
    { std::ofstream(maps) << "[Maps]"; }
    // One byte over the limit. Growing a file this way fills it with zero bytes, so nothing large
    // has to be written.
    fs::resize_file(maps, kNotepadFileLimit + 1); // too large for the box
    Load(maps);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].first, "Error loading file");
    W().Apply(); // the box is the notes again: it asks for a file, and none is given
    EXPECT_EQ(fs::file_size(maps), static_cast<uintmax_t>(kNotepadFileLimit + 1));
}

// Apply with no file shown has to ask for a name. After the cancel there is no last file, the
// notes stand, and the map menu hook has not run.
TEST_F(NotepadWindowTest, ApplyOnTheNotesAsksForAFileAndCancelChangesNothing) {
    W().SetNotepadText("notes\r\n");
    dialogs_.answers = {""};
    W().Apply();
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    EXPECT_TRUE(dialogs_.requests[0].save);
    EXPECT_EQ(W().LastFile, "");
    EXPECT_EQ(W().Caption(), "Notepad");
    EXPECT_EQ(Txt().Text(), "notes\r\n");
    EXPECT_EQ(mapMenus_, 0);
    // Clear all on the notes changes nothing.
    W().ClearAll();
    EXPECT_EQ(Txt().Text(), "notes\r\n");
}

// The notes are kept while a file is shown: Clear all brings them back, and the shutdown saves
// them, not the file's text.
TEST_F(NotepadWindowTest, TheNotesSurviveAnEditedFile) {
    // Supplies the text that SaveNotepad writes. NotepadText gives the kept notes while a file is
    // shown, so Paris and Rome in the box do not reach Notepad.txt.
    PresetHooks.NotepadText = [this] { return W().NotepadText(); };
    W().SetNotepadText("my notes\r\n");
    Load(Write("Airways/City.csv", "Paris;1\r\n"));
    Type("Rome;2\r\n");
    SaveNotepad();
    EXPECT_EQ(Bytes(DataFolder + "Notepad.txt"), "my notes\r\n");
    W().ClearAll();
    EXPECT_EQ(W().Caption(), "Notepad");
    EXPECT_EQ(Txt().Text(), "my notes\r\n");
    // A text set while a file is shown goes to the notes.
    Load(folder_.string() + "/Airways/City.csv");
    W().SetNotepadText("other\r\n");
    // Rome;2 is gone: it was typed but never saved, and Clear all did not write it to the file.
    EXPECT_EQ(Txt().Text(), "Paris;1\r\n");
    EXPECT_EQ(W().NotepadText(), "other\r\n");
}

TEST_F(NotepadWindowTest, DroppingFilesLoadsTheFirstAndTextReplacesTheSelection) {
    const std::string first = Write("a.txt", "first\r\n");
    Write("b.txt", "second\r\n");
    QMimeData files;
    // Two local files and one web address: only the first entry is loaded, the others are passed
    // over without a message.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                   QUrl::fromLocalFile(QString::fromStdString((folder_ / "b.txt").string())),
                   QUrl("https://example.invalid/c.txt")});
    EXPECT_TRUE(Drop(files));
    EXPECT_EQ(W().Caption(), "a.txt");
    EXPECT_EQ(Txt().Text(), "first\r\n");

    // Covers the five letters of "first" but not its line end, which is why "\r\n" is still there
    // after the drop.
    W().SelPos(Txt(), 0, 5);
    QMimeData text;
    text.setText("last");
    EXPECT_TRUE(Drop(text));
    EXPECT_EQ(Txt().Text(), "last\r\n");
    // One undo brings back the replaced word, so the drop has to go through the editor's own
    // history as a single step.
    Area()->undo();
    EXPECT_EQ(Txt().Text(), "first\r\n");
    // Anything else is refused.
    QMimeData image;
    image.setData("image/png", "\x89PNG");
    EXPECT_FALSE(Drop(image));
    EXPECT_EQ(Txt().Text(), "first\r\n");
}

TEST_F(NotepadWindowTest, EnterEvaluatesWithUseCalc) {
    W().mnUseCalc->SetChecked(true);
    Type("x=2;y=3;x*y");
    Key(Qt::Key_Return);
    EXPECT_EQ(Txt().Text(), "x=2;y=3;x*y\r\n6\r\n");
    // The input is 11 characters and its line end 2, so the 6 stands at 13 and the caret right
    // behind it at 14, before the closing line end.
    EXPECT_EQ(Txt().SelStart(), 14);
    // At the start of a line Enter is a plain line break.
    Txt().SetSelStart(16);
    Key(Qt::Key_Return);
    EXPECT_EQ(Txt().Text(), "x=2;y=3;x*y\r\n6\r\n\r\n");
    // The error text is selected, so that typing replaces it; undo takes the line away.
    Type("1/0");
    Key(Qt::Key_Return);
    EXPECT_EQ(Txt().SelText(), "Error - Divide by zero");
    Area()->undo();
    EXPECT_EQ(Txt().Text(), "x=2;y=3;x*y\r\n6\r\n\r\n1/0");
    // Without "Use calc" Enter is the text box's own and Ctrl+Enter evaluates; Alt+Enter
    // toggles the mark.
    Key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(W().mnUseCalc->Checked());
    // Replacing the text does not forget the variables: x is still 2 from the first line, so 2*x
    // gives 4.
    Txt().SetText("2*x");
    Txt().SetSelStart(3);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Txt().Text(), "2*x\r\n4\r\n");
    // Alt+Insert writes the variables at the caret, one to a line. The caret stands right behind
    // the result, so the list begins on the same line as the 4.
    Key(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(Txt().Text(), "2*x\r\n4x=2\r\ny=3\r\n\r\n");
}

// Shift+Enter pastes the clipboard in place of the selection and evaluates; positions count
// characters, also past a non-ASCII one.
TEST_F(NotepadWindowTest, ShiftEnterPastesAndEvaluates) {
    QApplication::clipboard()->setText("7*6");
    // The second letter takes two bytes in UTF-8 but counts as one position: 6 letters and the
    // line end make 8, the start of the next line, where a byte count would give 9.
    Txt().SetText("Z\xC3\xBCrich\r\n");
    Txt().SetSelStart(8);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Txt().Text(), "Z\xC3\xBCrich\r\n7*6\r\n42\r\n");
    // From 8, the pasted 7*6 ends at 11, its line end at 13 and the 42 at 15.
    EXPECT_EQ(Txt().SelStart(), 15);
    // A selection goes to the clipboard first and stays in place.
    Txt().SetSelStart(8);
    Txt().SetSelLength(3);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "7*6");
    EXPECT_EQ(Txt().Text(), "Z\xC3\xBCrich\r\n7*6\r\n42\r\n42\r\n");
    // Ctrl+N on a file brings the notes back.
    W().SetNotepadText("kept\r\n");
    Load(Write("Data/Info.ini", "[Info]\r\n"));
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Txt().Text(), "kept\r\n");
    EXPECT_EQ(W().Caption(), "Notepad");
}

} // namespace
} // namespace tarvo
