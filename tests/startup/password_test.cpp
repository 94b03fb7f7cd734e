#include "settings_test_support.h"

#include <sys/stat.h>
#include <vector>

namespace tarvo::test {
namespace {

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

TEST_F(PasswordTest, AnythingThatDoesNotOpenIsAClearPassword) {
    std::string sealed = ProtectPassword("mine");
    // Another user's key: the value is taken as it stands, without a crash.
    MemoryKeyStore other;
    other.Save(PasswordKey{1, 2, 3});
    SetPasswordKeyStore(&other);
    EXPECT_EQ(UnprotectPassword(sealed), sealed);
    SetPasswordKeyStore(&keys);
    for (const std::string &text :
         std::vector<std::string>{"plain old password", "QUJD",
                                  "====", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                  std::string(sealed.begin(), sealed.end() - 4)})
        EXPECT_EQ(UnprotectPassword(text), text) << text;
}

TEST_F(PasswordTest, WithoutAnyKeyNothingIsSavedInClear) {
    struct NoStore : PasswordKeyStore {
        std::optional<PasswordKey> Load() override { return std::nullopt; }
        bool Save(const PasswordKey &) override { return false; }
    } none;
    SetPasswordKeyStore(&none);
    EXPECT_EQ(ProtectPassword("secret"), "");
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

    FileKeyStore again(file.Path());
    SetPasswordKeyStore(&again);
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

} // namespace
} // namespace tarvo::test
