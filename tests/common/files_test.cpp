#include "common/collections.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/misc.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tarvo {
namespace {

using V = std::vector<std::string>;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::TempDir() + "tarvo_files_" + std::to_string(getpid()) + "/";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Put(const std::string &name, const std::string &bytes) {
        fs::create_directories(fs::path(dir_ + name).parent_path());
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }
    std::string Bytes(const std::string &name) {
        std::ifstream in(dir_ + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    V Names() {
        V names;
        for (const auto &e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

TEST_F(FilesTest, ReadAllTextIsExactAndConvertsTheCodePage) {
    EXPECT_EQ(ReadAllText(dir_ + "missing.txt"), "");
    Put("a.txt", "a\r\n");
    EXPECT_EQ(ReadAllText(dir_ + "a.txt"), "a\r\n");
    Put("deg.txt", "45\xB0\x0D\x0A");
    EXPECT_EQ(ReadAllText(dir_ + "deg.txt"), "45\u00b0\r\n");
    EXPECT_EQ(ReadAllText(dir_), ""); // a folder
}

TEST_F(FilesTest, NamesFallBackToACaseInsensitiveMatch) {
    Put("Planets/Earth.ini", "R=1");
    EXPECT_EQ(ReadAllText(dir_ + "planets/EARTH.INI"), "R=1");
    EXPECT_TRUE(FileExists(dir_ + "Planets/earth.ini"));
    EXPECT_EQ(FileSize(dir_ + "planets/earth.ini"), 3);
    EXPECT_EQ(FileSize(dir_ + "PLANETS/*.ini"), 3);
    EXPECT_EQ(ReadAllFiles(dir_ + "planets/", "*.INI"), "R=1");
    ListFiles(dir_ + "planets/", "*.ini", false, false, false);
    EXPECT_EQ(FileList.Texts(), V{"Earth"});
    // writing by the other spelling rewrites the existing file instead of adding a second one
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "Planets/EARTH.ini", "R=2"));
    EXPECT_EQ(Bytes("Planets/Earth.ini"), "R=2");
    EXPECT_EQ(fs::directory_entry(dir_ + "Planets").exists(), true);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "Planets"), fs::directory_iterator()),
              1);
}

TEST_F(FilesTest, WriteTextIfChangedWritesOnlyChanges) {
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "new.txt", ""));
    EXPECT_FALSE(fs::exists(dir_ + "new.txt")); // empty text, missing file: nothing created

    Put("k.ini", "A=1\r\n");
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(dir_ + "k.ini", past);
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "k.ini", "A=1\r\n"));
    EXPECT_EQ(fs::last_write_time(dir_ + "k.ini"), past); // unchanged: not rewritten

    chmod((dir_ + "k.ini").c_str(), 0640);
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "k.ini", "A=2 \u00b0\r\n"));
    EXPECT_EQ(Bytes("k.ini"), "A=2 \xB0\r\n");
    struct stat st;
    stat((dir_ + "k.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file keeps its permissions

    EXPECT_TRUE(WriteTextIfChanged(dir_ + "k.ini", ""));
    EXPECT_EQ(Bytes("k.ini"), "");
    EXPECT_EQ(Names(), V{"k.ini"}); // no temporary file left behind

    fs::create_symlink(dir_ + "k.ini", dir_ + "link.ini");
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "link.ini", "via link"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "link.ini"));
    EXPECT_EQ(Bytes("k.ini"), "via link");
}

TEST_F(FilesTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    // A folder that cannot take files, also for root: its parent is a regular file.
    Put("plain", "x");
    EXPECT_FALSE(WriteTextIfChanged(dir_ + "plain/log.txt", "text"));
    EXPECT_FALSE(WriteAllText(dir_ + "plain/log.txt", "text"));
    EXPECT_EQ(Bytes("plain"), "x");

    // A write that runs out of room half way (a file size limit applies to root as well).
    Put("settings.ini", "old text");
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteTextIfChanged(dir_ + "settings.ini", std::string(5000, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes("settings.ini"), "old text");
    EXPECT_EQ(Names(), (V{"plain", "settings.ini"}));

    // A folder in the way of the target.
    fs::create_directories(dir_ + "sub");
    EXPECT_FALSE(WriteAllText(dir_ + "sub", "x"));
    EXPECT_TRUE(fs::is_directory(dir_ + "sub"));

    // A read-only file stays as it is, though its folder would let a rename replace it.
    Put("locked.ini", "kept");
    fs::permissions(dir_ + "locked.ini", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(WriteTextIfChanged(dir_ + "locked.ini", "changed"));
    EXPECT_EQ(Bytes("locked.ini"), "kept");
    EXPECT_EQ(Names(), (V{"locked.ini", "plain", "settings.ini", "sub"}));
    EXPECT_TRUE(WriteTextIfChanged(dir_ + "locked.ini", "kept")); // nothing to write
}

TEST_F(FilesTest, ReadAllFilesAndFileSize) {
    Put("b.txt", "B");
    Put("a.TXT", "A");
    Put("c.dat", "C");
    Put("ten.bin", "0123456789");
    EXPECT_EQ(ReadAllFiles(dir_, "*.txt"), "AB");
    EXPECT_EQ(FileSize(dir_ + "ten.bin"), 10);
    EXPECT_EQ(FileSize(dir_ + "*.bin"), 10);
    EXPECT_EQ(FileSize(dir_ + "missing"), -1);
    EXPECT_EQ(FileSize(dir_ + "*.zip"), -1);
}

TEST_F(FilesTest, DeleteRenameAndBinaryOpen) {
    EXPECT_FALSE(DeleteFileAsk(dir_ + "missing", false));
    Put("d.txt", "x");
    EXPECT_TRUE(DeleteFileAsk(dir_ + "d.txt", false));
    EXPECT_FALSE(fs::exists(dir_ + "d.txt"));

    Put("old.txt", "old");
    Put("new.txt", "new");
    EXPECT_FALSE(RenameFile(dir_ + "old.txt", dir_ + "new.txt", false));
    EXPECT_EQ(Bytes("new.txt"), "new");
    EXPECT_TRUE(RenameFile(dir_ + "old.txt", dir_ + "new.txt", true));
    EXPECT_EQ(Bytes("new.txt"), "old");
    EXPECT_FALSE(fs::exists(dir_ + "old.txt"));
    EXPECT_FALSE(RenameFile(dir_ + "old.txt", dir_ + "other.txt", true));
    // a failing replace keeps both files
    fs::create_directories(dir_ + "blocker");
    Put("blocker/inside", "i");
    EXPECT_FALSE(RenameFile(dir_ + "new.txt", dir_ + "blocker", true));
    EXPECT_EQ(Bytes("new.txt"), "old");

    EXPECT_TRUE(OpenBinaryFile(dir_ + "missing", true, false));
    EXPECT_FALSE(OpenBinaryFile(dir_ + "new.txt", true, true));
    EXPECT_FALSE(FileChannel1.is_open());
    EXPECT_FALSE(OpenBinaryFile(dir_ + "new.txt", false, false));
    ASSERT_TRUE(FileChannel1.is_open());
    EXPECT_TRUE(OpenBinaryFile(dir_ + "new.txt", true, false)); // channel still in use
    FileChannel1.seekp(0);
    FileChannel1.write("N", 1);
    FileChannel1.close();
    EXPECT_EQ(Bytes("new.txt"), "Nld");
}

TEST_F(FilesTest, FileListsSortedWithSubfoldersAndDuplicates) {
    Put("b.ini", "");
    Put("A.ini", "");
    Put("c.ini", "");
    Put("x.txt", "");
    ListFiles(dir_, "*.ini", false, false, false);
    EXPECT_EQ(FileList.Texts(), (V{"A", "b", "c"}));
    ListFiles(dir_, "*.ini", false, false, true);
    EXPECT_EQ(FileList.Texts(), (V{"A.ini", "b.ini", "c.ini"}));
    ListFiles(dir_, "*.ini", false, true, false);
    EXPECT_EQ(FileList.Text(1), dir_ + "A");

    Put("one/b.ini", "");
    Put("one/z.ini", "");
    Put("two.d/q.ini", ""); // a "." in the name: not searched
    ListFiles(dir_, "*.ini", true, false, false);
    EXPECT_EQ(FileList.Texts(), (V{"A", "b", "b:2", "c", "z"}));
    ListFiles(dir_, "*.ini", true, true, false);
    EXPECT_EQ(FileList.Text(1), dir_ + "./A");
    EXPECT_EQ(FileList.Text(5), dir_ + "one/z");

    EXPECT_EQ(JoinFileList(dir_, "*.ini", false, false, false, "|", "(none)"), "(none)|A|b|c");
    fs::create_directories(dir_ + "empty");
    EXPECT_EQ(JoinFileList(dir_ + "empty/", "*.brn", false, false, false, "|", ""), "");
}

TEST_F(FilesTest, DataFolders) {
    AppDir = dir_;
    std::string folder;
    MakeDataFolder(folder, "Logs", false);
    EXPECT_EQ(folder, dir_ + "Logs/");
    EXPECT_TRUE(fs::is_directory(folder));
    MakeDataFolder(folder, "Atmosphere", true);
    EXPECT_EQ(folder, dir_ + "Backup/Atmosphere/");
    EXPECT_FALSE(fs::exists(folder)); // only the last level is made
    AppDir.clear();
}

TEST(PathParts, LastSlashAndLastDot) {
    struct Case {
        const char *path, *folder, *name, *ext, *strip, *base;
    } cases[] = {
        {"/a/b.c.txt", "/a/", "b.c.txt", ".txt", "/a/b.c", "b.c"},
        {"/a.b/file", "/a.b/", "file", ".b/file", "/a", "file"},
        {"name", "", "name", "", "name", "name"},
        {"b.txt", "", "b.txt", ".txt", "b", "b"},
        {"dir/", "dir/", "", "", "dir/", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(ExtensionOf(c.path), c.ext) << c.path;
        EXPECT_EQ(StripExtension(c.path), c.strip) << c.path;
        EXPECT_EQ(BaseNameOf(c.path), c.base) << c.path;
    }
    EXPECT_EQ(ChangeExtension("x.ini", "csv"), "x.csv");
    EXPECT_EQ(ChangeExtension("x", "csv"), "x.csv");
    EXPECT_EQ(ChangeExtension("", "csv"), "");
    EXPECT_EQ(InsertBeforeExtension("a/b.txt", "_1"), "a/b_1.txt");
    EXPECT_EQ(InsertBeforeExtension("a/b", "_1"), "a/b_1");
    EXPECT_EQ(ToSlashes("Data\\Info.ini"), "Data/Info.ini");
}

TEST(Patterns, ProgramWildcards) {
    struct Case {
        const char *name, *pattern;
        bool match;
    } cases[] = {
        {"a.ini", "*.ini", true},    {"A.INI", "*.ini", true},     {"a.ini.bak", "*.ini", false},
        {"x", "*.*", true},          {"x", "*.", true},            {"x.y", "*.", false},
        {"n.nmea", "*.txt;*.nmea", true}, {"n.csv", "*.txt;*.nmea", false},
        {"t12.grb", "t??.grb", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// Answers like a dialog the user works in.
class FakeDialogs : public FileDialogHost {
public:
    bool Show(FileDialogKind kind, FileDialogRecord &dialog, V &answer) override {
        kinds.push_back(kind);
        seen.push_back(dialog);
        if (cancel)
            return false;
        answer = reply;
        if (chooseFilter)
            dialog.filterIndex = chooseFilter;
        return true;
    }
    bool Confirm(const std::string &question) override {
        questions.push_back(question);
        return ok;
    }
    std::string PresetName() override { return "Default"; }

    bool cancel = false, ok = true;
    int32_t chooseFilter = 0;
    V reply, questions;
    std::vector<FileDialogKind> kinds;
    std::vector<FileDialogRecord> seen;
};

class DialogTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        DialogHost = &fake_;
    }
    void TearDown() override {
        DialogHost = nullptr;
        FilesTest::TearDown();
    }
    FakeDialogs fake_;
};

TEST_F(DialogTest, OpenKeepsPathAndFilterBetweenCalls) {
    FileDialogRecord rec;
    fake_.reply = {"/data/presets/Moon.ini"};
    fake_.chooseFilter = 3;
    EXPECT_EQ(OpenFileDialog(rec, "Default.ini", 1, "/data/presets/", false),
              "/data/presets/Moon.ini");
    const auto &first = fake_.seen.back();
    EXPECT_EQ(first.size, 76);
    EXPECT_EQ(first.flags, 12);
    EXPECT_EQ(first.file, "Default.ini");
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.initialFolder, "/data/presets/");
    EXPECT_EQ(first.fileLength, 256);
    EXPECT_EQ(first.filter.substr(0, 19), std::string("Preset files\0*.ini\0", 19));

    fake_.chooseFilter = 0;
    fake_.reply = {"/data/presets/Mars.ini"};
    OpenFileDialog(rec, "", 0, "", false); // proposes the last path and filter again
    EXPECT_EQ(fake_.seen.back().file, "/data/presets/Moon.ini");
    EXPECT_EQ(fake_.seen.back().filterIndex, 3);
    EXPECT_EQ(fake_.seen.back().initialFolder, "/data/presets/");
    OpenFileDialog(rec, "ignored", 0, "", true);
    EXPECT_EQ(fake_.seen.back().file, "");

    fake_.cancel = true;
    EXPECT_EQ(OpenFileDialog(rec, "", 0, "", false), "");
    DialogHost = nullptr;
    EXPECT_EQ(OpenFileDialog(rec, "", 0, "", false), "");
}

TEST_F(DialogTest, SaveAsksBeforeReplacingAndStoresTheExtension) {
    FileDialogRecord rec;
    fake_.reply = {"/tmp/x.kml"};
    EXPECT_EQ(SaveFileDialog(rec, "track", 3, "kml", "/tmp/"), "/tmp/x.kml");
    EXPECT_EQ(fake_.kinds.back(), FileDialogKind::Save);
    EXPECT_EQ(fake_.seen.back().flags, 14);
    EXPECT_EQ(fake_.seen.back().defaultExtension, "kml");
}

TEST_F(DialogTest, SeveralFiles) {
    FileDialogRecord rec;
    V paths{"unchanged"};
    fake_.cancel = true;
    EXPECT_FALSE(OpenFilesDialog(rec, paths, 9, "", false));
    EXPECT_EQ(paths, V{"unchanged"});
    fake_.cancel = false;

    fake_.reply = {"/v/one.jpg"};
    EXPECT_TRUE(OpenFilesDialog(rec, paths, 9, "", false));
    EXPECT_EQ(paths, V{"/v/one.jpg"});
    EXPECT_EQ(fake_.seen.back().flags, 0x80204);
    EXPECT_EQ(fake_.seen.back().fileLength, 32768);

    fake_.reply = {"/v/y.jpg", "/v/x.jpg"};
    EXPECT_TRUE(OpenFilesDialog(rec, paths, 9, "", false));
    EXPECT_EQ(paths, (V{"/v/y.jpg", "/v/x.jpg"}));
    EXPECT_TRUE(OpenFilesDialog(rec, paths, 9, "", true));
    EXPECT_EQ(paths, (V{"/v/x.jpg", "/v/y.jpg"}));
}

TEST_F(DialogTest, DeleteAsksFirst) {
    Put("Moon.ini", "x");
    fake_.ok = false;
    EXPECT_FALSE(DeleteFileAsk(dir_ + "Moon.ini", true));
    EXPECT_EQ(fake_.questions.back(), "Delete the file \"Moon.ini\"?");
    EXPECT_TRUE(fs::exists(dir_ + "Moon.ini"));
    fake_.ok = true;
    EXPECT_TRUE(DeleteFileAsk(dir_ + "Moon.ini", true));
    EXPECT_FALSE(fs::exists(dir_ + "Moon.ini"));
}

TEST_F(DialogTest, SaveLogTextProposesThePresetAndReportsFailures) {
    LogsFolder = dir_;
    Misc.LogDialog = FileDialogRecord{};
    fake_.reply = {dir_ + "Default.txt"};
    EXPECT_EQ(SaveLogText("line 1\r\n", false), SaveOutcome::Saved);
    EXPECT_EQ(fake_.seen.back().file, "Default.txt");
    EXPECT_EQ(fake_.seen.back().filterIndex, 4);
    EXPECT_EQ(fake_.seen.back().initialFolder, dir_);
    EXPECT_EQ(Bytes("Default.txt"), "line 1\r\n");

    SaveLogText("again", true);
    const std::string proposed = fake_.seen.back().file;
    EXPECT_EQ(proposed.substr(0, 8), "Default.");
    EXPECT_EQ(proposed.size(), std::string("Default.YYYYMMDD.hhmmss.txt").size());

    Put("plain", "");
    fake_.reply = {dir_ + "plain/Default.txt"};
    EXPECT_EQ(SaveLogText("x", false), SaveOutcome::Failed);
    fake_.cancel = true;
    EXPECT_EQ(SaveLogText("x", false), SaveOutcome::Cancelled);
    LogsFolder.clear();
}

} // namespace
} // namespace tarvo
