// The windows start-up passes over and builds on their first use, through the program's own
// binding: what they missed while unbuilt reaches them, and the settings write the same text
// for a window never built as for a built one.
#include "bound_program.h"

#include "common/settings_text.h"
#include "engine/demo_hooks.h"
#include "startup/airspaces.h"
#include "startup/catalogue_hooks.h"
#include "startup/named_colours.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/color_field.h"
#include "ui/controls/drop_list.h"
#include "ui/main/input_box.h"
#include "ui/main/windows.h"
#include "ui/settings/colour_selector.h"
#include "ui/settings/look_walk.h"
#include "ui/settings/options_window.h"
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
    struct Case {
        const char *file;
        bool built;
    } cases[] = {
        {"\r\n[Window]\r\n\r\nVideo=300,200,320,320\r\n", false},
        {"\r\n[Window]\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Each case in the temporary folder: the tear-down between them puts the program's
        // folder back.
        Keep(ExeBase);
        Keep(FileText);
        ExeBase = dir.path().toStdString() + "/Tarvo";
        PassOver("Video");
        PassOver("Help");
        std::ofstream(SettingsPath(), std::ios::binary) << c.file;
        StartupHooks.LoadSettings(false);
        EXPECT_EQ(FindWindow("Video") != nullptr, c.built);
        EXPECT_EQ(FindWindow("Help"), nullptr) << "the settings do not place it";
        TearDown();
    }
}

TEST_F(DeferredWindows, AWindowBuiltLateTakesTheFontsTheOthersTook) {
    const QFont panels = FontOfTarget(LoadedWindow("Setup"), nullptr);
    undo_.push_back([panels] { SetFontOf(LoadedWindow("Setup"), panels); });
    const char *const names[] = {"Help", "Options", "Colors", "Preset"};
    for (const char *name : names)
        PassOver(name);
    SetFont(nullptr, "DejaVu Serif", 13, false, false, -1);

    for (const char *name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(FindWindow(name), nullptr);
        ASSERT_TRUE(ActivateWindow(name));
        PanelForm *w = FindWindow(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->font().family(), "DejaVu Serif");
        EXPECT_EQ(w->font().pointSizeF(), 13);
        w->Hide();
    }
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

TEST_F(DeferredWindows, TheOptionsWindowBuiltLateHasTheListsAndTheTabGivenBefore) {
    Keep(OptionsTab);
    PassOver("Options");
    // What the catalogue loaders, the airspaces, a demo and the settings give it while unbuilt.
    CatalogueHooks.ClearList("Sensor");
    CatalogueHooks.AddToList("Sensor", "Old sensor", 9);
    CatalogueHooks.ClearList("Sensor"); // a reload starts the list again
    CatalogueHooks.AddToList("Sensor", "First sensor", 0);
    CatalogueHooks.AddToList("Sensor", "Second sensor", 1);
    CatalogueHooks.ClearList("Satellites");
    CatalogueHooks.AddToList("Satellites", "All satellites", 0);
    CatalogueHooks.AddToList("Satellites", "Weather", 7);
    AirspaceHooks.SetList("AirspaceZone", "All zones|North|South", 2);
    DemoHooks.SetViewerModeChoice("Moon mission");
    EXPECT_EQ(DemoHooks.ViewerModeChoice(), "Moon mission");
    OptionsTab = "Screen";
    ASSERT_EQ(FindWindow("Options"), nullptr);

    auto *w = static_cast<OptionsWindow *>(BuildWindow("Options"));
    ASSERT_NE(w, nullptr);
    const auto items = [w](const char *name) {
        std::vector<std::pair<std::string, int32_t>> out;
        DropList *d = w->Control<DropList>("Options", name);
        for (int16_t i = 0; d && i < d->ListCount(); ++i)
            out.emplace_back(d->Item(i), std::get<int32_t>(d->Data(i)));
        return out;
    };
    using Items = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(items("Sensor"), (Items{{"First sensor", 0}, {"Second sensor", 1}}));
    EXPECT_EQ(w->Control<DropList>("Options", "Sensor")->Text(), "First sensor");
    EXPECT_EQ(items("Satellite"), (Items{{"All satellites", 0}, {"Weather", 7}}));
    DropList *zone = w->Control<DropList>("Options", "AirspaceZone");
    EXPECT_EQ(zone->ListCount(), 3);
    EXPECT_EQ(zone->Text(), "South");
    EXPECT_EQ(w->Control<DropList>("Screen", "ViewerMode")->Text(), "Moon mission");
    EXPECT_EQ(DemoHooks.ViewerModeChoice(), "Moon mission");
    EXPECT_EQ(w->SelectedTab(), "Screen");
    EXPECT_EQ(OptionsTab, "Screen");

    // Built, the window holds them itself.
    CatalogueHooks.AddToList("Sensor", "Third sensor", 2);
    EXPECT_EQ(items("Sensor").size(), 3u);
    DemoHooks.SetViewerModeChoice("Auto");
    EXPECT_EQ(DemoHooks.ViewerModeChoice(), "Auto");
}

TEST_F(DeferredWindows, TheColourSelectorBuiltLateListsEveryRowOfTheTableInThePanelsFont) {
    const QFont panels = FontOfTarget(LoadedWindow("Setup"), nullptr);
    undo_.push_back([panels] { SetFontOf(LoadedWindow("Setup"), panels); });
    BuildSettingsText(); // the table is made, as the start's settings read makes it
    PassOver("Colors");
    SetFont(nullptr, "DejaVu Serif", 15, false, false, -1); // not the window's design font
    ASSERT_EQ(ColourSelector(), nullptr);
    ColorsUpdate(0); // a walk while unbuilt reaches no window
    ASSERT_NE(BuildWindow("Colors"), nullptr);
    ColorsWindow *w = ColourSelector();
    ASSERT_NE(w, nullptr);
    const auto table = NamedColourTable();
    ASSERT_EQ(w->N, static_cast<int32_t>(table.size()));
    // The rows as a walk that builds the table sets them: captions, keys, defaults, shown.
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].key ? table[i].key : "");
        const Color &row = (*w->Value)[static_cast<int>(i) + 1];
        EXPECT_EQ(row.Tag, table[i].key ? std::string(table[i].key) : std::string());
        EXPECT_FALSE(row.Caption().empty());
        EXPECT_FALSE(row.isHidden());
    }
    // Laid out in the font it took: a walk of the settings moves no row.
    std::vector<QRect> rows;
    for (int i = 1; i <= w->N; ++i)
        rows.push_back((*w->Value)[i].geometry());
    EXPECT_EQ(w->font().family(), "DejaVu Serif");
    ColorsUpdate(0);
    for (int i = 1; i <= w->N; ++i)
        ASSERT_EQ((*w->Value)[i].geometry(), rows[static_cast<size_t>(i - 1)]) << "row " << i;
}

TEST_F(DeferredWindows, PanelsTheSettingsShowOrGaveNoPlaceAreBuiltBeforeThePanelsArePlaced) {
    for (const char *name : {"Options", "Colors", "Preset", "Help"})
        PassOver(name);
    Window("Preset").heldPlacement = "300,200,600,400"; // read from the file
    bool builtFirst = false;
    StartupHooks.OpenPanelsTogether({"Options"}, [&] { builtFirst = FindWindow("Options"); });
    EXPECT_TRUE(builtFirst) << "shown";
    EXPECT_NE(FindWindow("Colors"), nullptr) << "sized, no place read";
    EXPECT_EQ(FindWindow("Preset"), nullptr) << "its place was read";
    EXPECT_EQ(FindWindow("Help"), nullptr) << "not a sized panel";
}

} // namespace
} // namespace tarvo
