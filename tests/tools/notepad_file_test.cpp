#include "tools/notepad_file.h"

#include "tests/tools/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class NotepadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-notepad-file-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string &name, const std::string &bytes) {
        return test::WriteBytes(folder_ / name, bytes);
    }
    static std::string Bytes(const std::string &path) { return test::ReadBytes(path); }

    fs::path folder_;
};

// Each file comes back byte for byte when its text is saved unchanged, and keeps its date.
TEST_F(NotepadFileTest, FilesGoBackInTheFormTheyCameIn) {
    struct Case {
        const char *name, *bytes, *text;
        bool isShort, utf8;
    };
    const Case cases[] = {
        {"lf.csv", "a;1\nb;2\n", "a;1\r\nb;2\r\n", true, false},
        {"crlf.csv", "a;1\r\nb;2\r\n", "a;1\r\nb;2\r\n", false, false},
        {"mixed.txt", "a\r\nb\nc", "a\r\nb\nc", false, false},
        {"none.txt", "one line", "one line", false, false},
        // "München" in Windows-1252, and the five bytes that code page leaves undefined.
        {"cp1252.csv", "M\xFCnchen;\x81\x8D\x8F\x90\x9D\r\n",
         "M\xC3\xBCnchen;\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\r\n", false, false},
        // UTF-8 with a non-ASCII character, LF line ends (an airspace file).
        {"zones.kml", "<name>Z\xC3\xBCrich</name>\n<x/>\n",
         "<name>Z\xC3\xBCrich</name>\r\n<x/>\r\n", true, true},
        // Not valid UTF-8 (a lead byte without its continuation): Windows-1252.
        {"broken.txt", "\xC3(\r\n", "\xC3\x83(\r\n", false, false},
    };
    for (const Case &c : cases) {
        const std::string path = Write(c.name, c.bytes);
        struct stat before {};
        stat(path.c_str(), &before);
        NotepadFile file;
        ASSERT_TRUE(ReadNotepadFile(path, file)) << c.name;
        EXPECT_EQ(file.text, c.text) << c.name;
        EXPECT_EQ(file.isShort, c.isShort) << c.name;
        EXPECT_EQ(file.utf8, c.utf8) << c.name;
        EXPECT_EQ(NotepadFileBytes(file.text, file.isShort, file.utf8), c.bytes) << c.name;
        // Moved back in time, so that any rewrite would show.
        const auto old = fs::last_write_time(path) - std::chrono::hours(1);
        fs::last_write_time(path, old);
        EXPECT_TRUE(SaveNotepadFile(path, file.text, file.isShort, file.utf8)) << c.name;
        EXPECT_EQ(fs::last_write_time(path), old) << c.name;
        EXPECT_EQ(Bytes(path), c.bytes) << c.name;
    }
}

TEST_F(NotepadFileTest, AnEditedFileKeepsItsLineEndsAndEncoding) {
    const std::string path = Write("zones.kml", "<name>Z\xC3\xBCrich</name>\n");
    NotepadFile file;
    ASSERT_TRUE(ReadNotepadFile(path, file));
    ASSERT_TRUE(
        SaveNotepadFile(path, file.text + "<name>K\xC3\xB6ln</name>\r\n", file.isShort, file.utf8));
    EXPECT_EQ(Bytes(path), "<name>Z\xC3\xBCrich</name>\n<name>K\xC3\xB6ln</name>\n");
    const std::string csv = Write("city.csv", "A;1\r\n");
    ASSERT_TRUE(SaveNotepadFile(csv, "K\xC3\xB6ln;2\r\n", false, false));
    EXPECT_EQ(Bytes(csv), "K\xF6ln;2\r\n");
}

// A note in Cyrillic or with an emoji in a Windows-1252 file: the file turns UTF-8 and the text
// reads back exactly, its other non-ASCII characters included.
TEST_F(NotepadFileTest, TextTheCodePageCannotHoldIsKeptAsUtf8) {
    const struct {
        const char *name, *added;
    } cases[] = {
        {"cyrillic.txt", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"},
        {"emoji.txt", "launch \xF0\x9F\x9A\x80\r\n"},
    };
    for (const auto &c : cases) {
        const std::string path = Write(c.name, "M\xFCnchen\r\n");
        NotepadFile file;
        ASSERT_TRUE(ReadNotepadFile(path, file)) << c.name;
        ASSERT_FALSE(file.utf8) << c.name;
        const std::string text = file.text + c.added;
        ASSERT_TRUE(SaveNotepadFile(path, text, file.isShort, file.utf8)) << c.name;
        EXPECT_EQ(Bytes(path), text) << c.name;
        NotepadFile again;
        ASSERT_TRUE(ReadNotepadFile(path, again)) << c.name;
        EXPECT_EQ(again.text, text) << c.name;
        EXPECT_TRUE(again.utf8) << c.name;
    }
}

TEST_F(NotepadFileTest, MissingOversizedAndUnwritableFiles) {
    NotepadFile file;
    EXPECT_FALSE(ReadNotepadFile((folder_ / "missing.txt").string(), file));
    EXPECT_FALSE(ReadNotepadFile(folder_.string(), file));
    const std::string big = Write("big.dat", "");
    fs::resize_file(big, uintmax_t(kNotepadFileLimit) + 1);
    EXPECT_FALSE(ReadNotepadFile(big, file));
    EXPECT_EQ(file.text, "");

    // An empty text under a new name creates nothing; a text creates the file.
    const std::string fresh = (folder_ / "new.txt").string();
    EXPECT_TRUE(SaveNotepadFile(fresh, "", false, false));
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(SaveNotepadFile(fresh, "x\r\n", false, false));
    EXPECT_EQ(Bytes(fresh), "x\r\n");

    // A failed save leaves the old file as it was.
    const std::string locked = Write("locked.txt", "old\r\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(SaveNotepadFile(locked, "new\r\n", false, false));
    EXPECT_EQ(Bytes(locked), "old\r\n");
    EXPECT_FALSE(SaveNotepadFile("", "x", false, false));
}

} // namespace
} // namespace tarvo
