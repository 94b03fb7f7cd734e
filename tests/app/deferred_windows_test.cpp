// The windows start-up passes over and builds on their first use, through the program's own
// binding: what they missed while unbuilt reaches them, and the settings write the same text
// for a window never built as for a built one.
#include "bound_program.h"

#include "common/settings_text.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/input_box.h"
#include "ui/main/windows.h"
#include "ui/settings/look_walk.h"
#include "ui/settings/user_fonts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <vector>

namespace tarvo {
namespace {

class DeferredWindows : public ::testing::Test {
protected:
    void SetUp() override { test::BoundProgram(); }
    void TearDown() override {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            (*it)();
        undo_.clear();
    }

    template <class T> void Keep(T &var) {
        undo_.push_back([&var, old = var] { var = old; });
    }
    // Leaves the window as start-up's load step leaves a deferred one: unbuilt, pending. Built
    // later, it is unloaded at the end.
    void PassOver(const char *name) {
        StartupWindow *row = FindStartupWindow(name);
        ASSERT_TRUE(row && row->deferred) << name;
        ASSERT_EQ(FindWindow(name), nullptr) << name;
        row->pending = true;
        WindowEntry &entry = Window(name);
        undo_.push_back([row, name, &entry, held = entry.heldPlacement] {
            row->pending = false;
            if (FindWindow(name))
                row->Unload();
            entry.heldPlacement = held;
        });
        entry.heldPlacement.clear(); // no place read yet
    }
    // The value of a key line of a settings text; "missing" when there is none.
    static std::string ValueOf(const std::string &text, const std::string &key) {
        const std::string start = "\r\n" + key + "=";
        const size_t at = text.find(start);
        if (at == std::string::npos)
            return "missing";
        const size_t from = at + start.size();
        return text.substr(from, text.find("\r\n", from) - from);
    }

    std::vector<std::function<void()>> undo_;
};

TEST_F(DeferredWindows, SettingsWriteTheSameTextForAWindowNeverBuiltAsForABuiltOne) {
    Keep(FileText);
    const auto read = [](const std::string &text) {
        FileText = text;
        ReadKeys(WindowKeys());
    };
    BuildSettingsText(); // the first build only makes the colour list, as the settings read does

    {
        SCOPED_TRACE("no place read: the save builds it for the place it would have had");
        PassOver("Video");
        read("");
        const std::string unbuilt = BuildSettingsText();
        EXPECT_NE(FindWindow("Video"), nullptr);
        EXPECT_EQ(unbuilt, BuildSettingsText());
        EXPECT_NE(ValueOf(unbuilt, "Video"), "");
        TearDown();
    }
    {
        SCOPED_TRACE("the file of an earlier run with the window built and moved");
        Keep(FileText);
        PassOver("Video");
        read("");
        ASSERT_NE(BuildWindow("Video"), nullptr);
        BuildWindow("Video")->Move(300 * 15, 200 * 15);
        const std::string earlier = BuildSettingsText();
        TearDown();

        Keep(FileText);
        PassOver("Video");
        // Read back alone: the view records' own keys do not read back into a program with
        // no views shown.
        read("\r\n[Window]\r\nVideo=" + ValueOf(earlier, "Video") + "\r\n");
        EXPECT_EQ(ValueOf(BuildSettingsText(), "Video"), ValueOf(earlier, "Video"));
        EXPECT_EQ(FindWindow("Video"), nullptr) << "built, though its place was known";
    }
}

TEST_F(DeferredWindows, TheStartsSettingsReadBuildsTheOneItPlacesWhenItGaveNoPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Keep(ExeBase);
    Keep(FileText);
    ExeBase = dir.path().toStdString() + "/Tarvo";
    struct Case {
        const char *file;
        bool built;
    } cases[] = {
        {"\r\n[Window]\r\n\r\nVideo=300,200,320,320\r\n", false},
        {"\r\n[Window]\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        PassOver("Video");
        PassOver("Help");
        std::ofstream(SettingsPath(), std::ios::binary) << c.file;
        StartupHooks.LoadSettings(false);
        EXPECT_EQ(FindWindow("Video") != nullptr, c.built);
        EXPECT_EQ(FindWindow("Help"), nullptr) << "the settings do not place it";
        TearDown();
        Keep(ExeBase);
        Keep(FileText);
    }
}

TEST_F(DeferredWindows, AWindowBuiltLateTakesTheFontsTheOthersTook) {
    const QFont panels = FontOfTarget(LoadedWindow("Setup"), nullptr);
    undo_.push_back([panels] { SetFontOf(LoadedWindow("Setup"), panels); });
    PassOver("Help");
    SetFont(nullptr, "DejaVu Serif", 13, false, false, -1);
    ASSERT_EQ(FindWindow("Help"), nullptr);

    ASSERT_TRUE(ActivateWindow("Help"));
    PanelForm *help = FindWindow("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->font().family(), "DejaVu Serif");
    EXPECT_EQ(help->font().pointSizeF(), 13);
    help->Hide();
}

TEST_F(DeferredWindows, TheInputBoxAndTheHelpAreBuiltByTheirFirstCaller) {
    PassOver("InputBox");
    PassOver("Help");
    ASSERT_EQ(FindWindow("InputBox"), nullptr);
    InputBoxWindow *box = InputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(FindWindow("InputBox"), box);
    EXPECT_EQ(InputBox(), box) << "built once";
    EXPECT_FALSE(box->isVisible());

    ASSERT_EQ(FindWindow("Help"), nullptr);
    ASSERT_TRUE(ActivateWindow("Help"));
    ASSERT_NE(FindWindow("Help"), nullptr);
    EXPECT_TRUE(FindWindow("Help")->isVisible());
    FindWindow("Help")->Hide();
    // A name with nothing pending builds nothing.
    EXPECT_EQ(BuildWindow("NoSuchWindow"), nullptr);
}

} // namespace
} // namespace tarvo
