/*
 * Checks how the burn editor's fields are saved to and loaded from preset files in the Engines
 * folder. BurnFields is the shared state: a save writes it out under the keys of BurnPresetKeys,
 * and a load puts values back into the matching fields. Each test starts from the default fields,
 * so a changed value shows what the load did and an unchanged one what it left alone.
 */
#include "startup/burn_presets.h"

#include "tests/startup/presets_fixture.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class BurnPresetTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        BurnFields = DefaultBurnFields();
    }
    std::filesystem::path File(const std::string &name) const {
        return root / "Engines" / (name + ".ini");
    }
};

TEST_F(BurnPresetTest, SaveThenLoadGivesBackEveryField) {
    // Class and Exposed are chosen by position in a list, so they are set and compared apart from
    // the text fields.
    auto isList = [](const BurnPresetKey &k) {
        return std::string(k.field) == "Class" || std::string(k.field) == "Exposed";
    };
    for (const BurnPresetKey &k : BurnPresetKeys)
        if (!isList(k))
            BurnFields.SetText(k.field, std::string(k.key) + "·7");
    // A value saved as empty must come back empty and not as the default.
    BurnFields.SetText("K2ph", "");
    BurnFields.SetText("NozzleExit", "");
    BurnFields.SelectClass(2);
    BurnFields.SelectExposed(0);
    const BurnEditorFields saved = BurnFields;
    SaveBurnPreset("Motor");

    // Without this reset the comparison would pass even if the load did nothing.
    BurnFields = DefaultBurnFields();
    LoadBurnPreset("Motor", false);
    for (const BurnPresetKey &k : BurnPresetKeys) {
        if (!isList(k)) {
            EXPECT_EQ(BurnFields.Text(k.field), saved.Text(k.field)) << k.key;
        }
    }
    EXPECT_EQ(BurnFields.SelectedClass(), 2);
    EXPECT_EQ(BurnFields.SelectedExposed(), 0);
}

TEST_F(BurnPresetTest, FileHasTheExactLayout) {
    SaveBurnPreset("Default");
    const std::string text = Read(File("Default"));
    // Searching backwards from position 0 can match just there, so this tests how the text starts.
    EXPECT_EQ(text.rfind("\r\n[Burn preset]\r\n\r\nName=Default\r\nPropellant=APCP\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nDensity=1.900g/cm\xB3\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nExit=\r\nType=0\r\nNSegments=1\r\nExposed=1\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 14), "FinWidth=10%\r\n");

    // Saving again without a change leaves the file alone.
    std::filesystem::last_write_time(File("Default"), std::filesystem::file_time_type{});
    // The file's time was set to a fixed mark, which a rewrite would replace with the current
    // time.
    SaveBurnPreset("Default");
    EXPECT_EQ(std::filesystem::last_write_time(File("Default")), std::filesystem::file_time_type{});
}

TEST_F(BurnPresetTest, KeysMatchWholeWithExactCaseAndMissingOnesKeepTheField) {
    // A plain search for Length= would also hit the end of CoreLength=, and one for Pressure could
    // stop at PressureMax=. The keys here are chosen so that either mistake changes a field.
    Write(File("Keys"), "\r\n[Burn preset]\r\n\r\nCoreLength=77%\r\nCoreDiameter=33%\r\n"
                        "PressureMax=9atm\r\nlength=1m\r\nType=1.5\r\nExposed=7\r\n");
    LoadBurnPreset("Keys", false);
    EXPECT_EQ(BurnFields.Text("CoreLength"), "77%");
    EXPECT_EQ(BurnFields.Text("Length"), "100mm") << "neither CoreLength nor lower case";
    EXPECT_EQ(BurnFields.Text("Diameter"), "50%");
    EXPECT_EQ(BurnFields.Text("Burst"), "9atm");
    EXPECT_EQ(BurnFields.Text("Pressure"), "1atm");
    EXPECT_EQ(BurnFields.SelectedClass(), 2) << "1.5 rounds half to even";
    EXPECT_EQ(BurnFields.SelectedExposed(), 1) << "a position outside the list changes nothing";
}

TEST_F(BurnPresetTest, FilesWithoutTheSectionAndCancelledDialogsChangeNothing) {
    // The key is valid, but there is no section header above it, so the value must be ignored.
    Write(File("Bare"), "Name=Bare\r\nPropellant=KNSU\r\n");
    int updates = 0;
    PresetHooks.BurnUpdate = [&] { ++updates; };
    LoadBurnPreset("Bare", true);
    LoadBurnPreset("Missing", true);
    LoadBurnPreset("", true); // the unbound dialog answers "cancelled"
    EXPECT_EQ(BurnFields.Text("Propellant"), "APCP");
    EXPECT_EQ(updates, 0);

    PresetHooks.OpenFileDialog = [&](const std::string &folder) {
        EXPECT_EQ(folder, EnginesFolder);
        return File("Picked").string();
    };
    Write(File("Picked"), "\r\n[Burn preset]\r\nPropellant=KNSU\r\n");
    // An empty name asks the dialog for a path. The load then succeeds and, with true as second
    // argument, reports one update.
    LoadBurnPreset("", true);
    EXPECT_EQ(BurnFields.Text("Propellant"), "KNSU");
    EXPECT_EQ(updates, 1);
}

TEST_F(BurnPresetTest, GrainClassShowsItsGeometryFields) {
    struct Case {
        int32_t cls;
        bool core, fins;
    };
    // Class 0 has a core, class 1 neither core nor fins, and class 2 both.
    for (const Case &c : {Case{0, true, false}, Case{1, false, false}, Case{2, true, true}}) {
        BurnFields.SelectClass(c.cls);
        for (const char *f : {"NSeg", "Exposed", "CoreLength", "CoreDiameter"})
            EXPECT_EQ(BurnFields.Visible(f), c.core) << c.cls << " " << f;
        for (const char *f : {"NFin", "FinDepth", "FinWidth"})
            EXPECT_EQ(BurnFields.Visible(f), c.fins) << c.cls << " " << f;
        EXPECT_TRUE(BurnFields.Visible("Length"));
    }
}

} // namespace
} // namespace tarvo::test
