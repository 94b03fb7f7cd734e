// The OpenGL setting read ahead of the settings, to decide whether the GL driver loads while the
// windows are built: it must read the key as the settings will, or a user who turned OpenGL off
// (a driver that fails) would get the driver loaded anyway.
#include "startup/startup.h"

#include "common/settings_text.h"
#include "startup/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

class SavedOpenGL : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::string exeBase;
    KeyText fileText;
    void SetUp() override {
        fileText = FileText;
        char pattern[] = "/tmp/tarvo-saved-gl-XXXXXX";
        root = mkdtemp(pattern);
        exeBase = ExeBase;
        ExeBase = (root / "Tarvo").string();
    }
    void TearDown() override {
        ExeBase = exeBase;
        FileText = fileText;
        std::filesystem::remove_all(root);
    }
};

TEST_F(SavedOpenGL, ReadsTheKeyAsTheSettingsDo) {
    struct Case {
        const char *text;
        bool use;
    } cases[] = {
        {"\r\n[Window]\r\n\r\nA=1\r\n[Render]\r\nOpenGL=0\r\nVSync=1\r\n", false},
        {"\r\n[Render]\r\nOpenGL=1\r\n", true},
        {"\n[Render]\nOpenGL=False\n", false},             // line feeds alone
        {"[Render]\r\nOpenGL=-1", true},                   // no line end at the end
        {"[Render]\r\nOpenGL2=0\r\nMyOpenGL=0\r\n", true}, // other keys only
        {"OpenGL=0\r\n[Render]\r\n", false},               // on the first line only
        {"OpenGL=1\r\n[Render]\r\nOpenGL=0\r\n", false},   // a later line wins
        {"[Render]\r\nOpenGL=x\r\n", false}, // no number: off, as the settings read it
        {"", true},
    };
    for (const Case &c : cases) {
        std::ofstream(ExeBase + ".ini", std::ios::binary) << c.text;
        EXPECT_EQ(SavedSettingsUseOpenGL(), c.use) << c.text;
        // The settings' own reading of the key (a missing key keeps the box as designed, on).
        FileText = c.text;
        bool read = true;
        try {
            read = ReadFlag("OpenGL");
        } catch (...) {
        }
        EXPECT_EQ(read, c.use) << c.text;
    }
    std::filesystem::remove(ExeBase + ".ini");
    EXPECT_TRUE(SavedSettingsUseOpenGL()); // no settings yet
}

} // namespace
} // namespace tarvo::test
