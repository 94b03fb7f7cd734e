#include "settings_test_support.h"

#include "startup/status_note.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

class PasswordTest : public SettingsTest {};

TEST_F(PasswordTest, SealedPasswordsReadBackAndNeverShowInClear) {
    std::string sealed = ProtectPassword("hunter2");
    EXPECT_EQ(sealed.find("hunter2"), std::string::npos);
    EXPECT_NE(sealed, ProtectPassword("hunter2")); // a fresh nonce every time
    EXPECT_EQ(UnprotectPassword(sealed), "hunter2");
    EXPECT_EQ(sealed.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(ProtectPassword(""), "");
    EXPECT_EQ(UnprotectPassword(""), "");
}

TEST_F(PasswordTest, SealedTextIsNeverTakenForAPassword) {
    std::string sealed = ProtectPassword("mine");
    // Another user's key, or a sealed value cut short: no password, and no sealed text used as
    // one.
    MemoryKeyStore other;
    other.Save(PasswordKey{1, 2, 3});
    SetPasswordKeyStore(&other);
    EXPECT_EQ(UnprotectPassword(sealed), "");
    SetPasswordKeyStore(&keys);
    EXPECT_EQ(UnprotectPassword(std::string(sealed.begin(), sealed.end() - 4)), "");
    // Anything not in the sealed form is a clear password of an older file.
    for (const std::string &text : std::vector<std::string>{
             "plain old password", "QUJD", "====",
             "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", sealed + "!"}) {
        EXPECT_FALSE(IsSealedForm(text)) << text;
        EXPECT_EQ(UnprotectPassword(text), text) << text;
    }
}

TEST_F(PasswordTest, WithoutAnyKeyNothingIsSavedInClear) {
    struct NoStore : PasswordKeyStore {
        KeyLookup Load() override { return {KeyState::NoService, {}}; }
        bool Save(const PasswordKey &) override { return false; }
    } none;
    SetPasswordKeyStore(&none);
    EXPECT_EQ(ProtectPassword("secret"), "");
    StoredPassword stored;
    EXPECT_EQ(stored.Read(""), "");
    EXPECT_EQ(stored.Write("typed"), "");
}

// The Secret Service through the library itself: without a bus, or with one that cannot be
// reached, there is no service to ask and nothing is stored in it.
TEST_F(PasswordTest, TheSecretServiceWithoutABusIsNoServiceAndKeepsNothing) {
    const char *old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = old ? old : "";
    for (const std::string &bus : {std::string(), "unix:path=" + (folder / "no-bus").string()}) {
        SCOPED_TRACE(bus);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
        SecretServiceKeyStore service;
        EXPECT_EQ(service.Load().state, KeyState::NoService);
        EXPECT_FALSE(service.Save(PasswordKey{}));
    }
    if (old)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST_F(PasswordTest, KeyFileIsPrivateAndSurvivesARestart) {
    FileKeyStore file((folder / "config" / "tarvo" / "password.key").string());
    SetPasswordKeyStore(&file);
    std::string sealed = ProtectPassword("abc");
    struct stat s {};
    ASSERT_EQ(stat(file.Path().c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((folder / "config" / "tarvo").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0077, 0u);
    EXPECT_FALSE(fs::exists(file.Path() + ".tmp"));

    FileKeyStore again(file.Path());
    SetPasswordKeyStore(&again);
    EXPECT_EQ(UnprotectPassword(sealed), "abc");
    // A second key is never kept over the first.
    EXPECT_FALSE(again.Save(PasswordKey{9}));
    EXPECT_EQ(UnprotectPassword(sealed), "abc");
}

TEST_F(PasswordTest, ClearPasswordOfAnOlderFileIsWrittenBackSealed) {
    SavePassword = true;
    LoadFresh("\r\nSavePassword=1\r\nStationUser=bob\r\nStationPassword=old-clear\r\n");
    EXPECT_EQ(LinkRows[1].Pass, "old-clear");
    SaveSettings();
    std::string text = ReadFile();
    EXPECT_EQ(text.find("old-clear"), std::string::npos);
    EXPECT_EQ(UnprotectPassword(ValueOf(text, "StationPassword")), "old-clear");
    EXPECT_EQ(ValueOf(text, "StationUser"), "bob");
}

// Records what the status note shows (through the intro's label).
struct Shown : IntroTextSink {
    std::vector<std::string> texts;
    bool Visible() const override { return true; }
    void SetText(const std::string &text) override { texts.push_back(text); }
};

// A key file that cannot be read, for each way it happens: the next sessions neither replace it
// nor lose a stored password, use no sealed text as a password, and say so once; with the key
// back, every password opens again.
TEST_F(PasswordTest, AKeyThatCannotBeReadIsNeverReplacedAndNoPasswordIsLost) {
    const std::string path = (folder / "config" / "tarvo" / "password.key").string();
    const std::string aside = (folder / "aside").string();
    struct Damage {
        const char *name;
        void (*apply)(const std::string &path, const std::string &aside);
    };
    std::vector<Damage> damages = {
        {"cut short",
         [](const std::string &p, const std::string &) { fs::resize_file(p, 20); }},
        {"empty", [](const std::string &p, const std::string &) { fs::resize_file(p, 0); }},
        {"dangling link",
         [](const std::string &p, const std::string &a) {
             fs::rename(p, a);
             fs::create_symlink(p + ".gone", p);
         }},
        {"a folder",
         [](const std::string &p, const std::string &a) {
             fs::rename(p, a);
             fs::create_directory(p);
         }},
        {"a pipe",
         [](const std::string &p, const std::string &a) {
             fs::rename(p, a);
             mkfifo(p.c_str(), 0600);
         }},
        {"folder unmounted",
         [](const std::string &p, const std::string &a) {
             const fs::path dir = fs::path(p).parent_path();
             fs::rename(dir, a);
             fs::create_symlink(a + ".media", dir);
         }},
    };
    if (geteuid() != 0) // the owner can always read a file for root
        damages.push_back({"mode changed",
                           [](const std::string &p, const std::string &) { chmod(p.c_str(), 0); }});
    Shown shown;
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(folder / "config");
        fs::remove(aside);
        FileKeyStore first(path);
        SetPasswordKeyStore(&first);
        LinkRows = {};
        LoadFresh(""); // a first start
        SavePassword = true;
        LinkRows[0].Pass = "alpha", LinkRows[2].Pass = "gamma";
        SaveSettings();
        const std::string before = ReadFile();
        ASSERT_TRUE(fs::is_regular_file(path));
        std::string keyBytes;
        {
            std::ifstream in(path, std::ios::binary);
            keyBytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(path, aside);
        const auto damaged = fs::symlink_status(path).type();

        // Two sessions with the damaged key; in the first the user also types a new password.
        for (int session = 0; session < 2; ++session) {
            FileKeyStore store(path);
            SetPasswordKeyStore(&store);
            BindStatusNote(nullptr, &shown, nullptr);
            shown.texts.clear();
            LinkRows = {};
            LoadFresh(before);
            EXPECT_EQ(LinkRows[0].Pass, "");
            EXPECT_EQ(LinkRows[2].Pass, "");
            if (session == 0)
                LinkRows[1].Pass = "typed now";
            SaveSettings();
            BindStatusNote(nullptr, nullptr, nullptr);
            const std::string after = ReadFile();
            for (const char *key : {"LinkPassword", "StationPassword", "RoverPassword"})
                EXPECT_EQ(ValueOf(after, key), ValueOf(before, key)) << key;
            EXPECT_EQ(after.find("typed now"), std::string::npos);
            EXPECT_EQ(std::count(shown.texts.begin(), shown.texts.end(), UnreadableKeyNote), 1);
            EXPECT_EQ(fs::symlink_status(path).type(), damaged);
        }

        // The key restored: the stored passwords are as before.
        fs::remove(fs::path(path).parent_path() / "password.key.tmp");
        if (fs::exists(aside) && fs::is_directory(aside)) { // the folder came back
            fs::remove(fs::path(path).parent_path());
            fs::rename(aside, fs::path(path).parent_path());
        } else {
            fs::remove_all(path);
            std::ofstream(path, std::ios::binary) << keyBytes;
        }
        FileKeyStore restored(path);
        SetPasswordKeyStore(&restored);
        LinkRows = {};
        LoadFresh(ReadFile());
        EXPECT_EQ(LinkRows[0].Pass, "alpha");
        EXPECT_EQ(LinkRows[1].Pass, "");
        EXPECT_EQ(LinkRows[2].Pass, "gamma");
    }
}

// A sealed value that does not open under a key that reads well (another user's) goes back as
// it was read, while a password typed this session is sealed under the key.
TEST_F(PasswordTest, ASealedValueThatDoesNotOpenIsWrittenBackAsRead) {
    SavePassword = true;
    LinkRows[0].Pass = "theirs";
    SaveSettings();
    const std::string before = ReadFile();
    MemoryKeyStore mine;
    mine.Save(PasswordKey{7});
    SetPasswordKeyStore(&mine);
    LinkRows = {};
    LoadFresh(before);
    EXPECT_EQ(LinkRows[0].Pass, "");
    LinkRows[1].Pass = "new";
    SaveSettings();
    const std::string after = ReadFile();
    EXPECT_EQ(ValueOf(after, "LinkPassword"), ValueOf(before, "LinkPassword"));
    EXPECT_EQ(UnprotectPassword(ValueOf(after, "StationPassword")), "new");
}

} // namespace
} // namespace tarvo::test
