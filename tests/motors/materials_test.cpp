// The case materials of the Stress menu: the file, the built-in list, the captions and a pick.
#include "motors/materials.h"

#include "burn_test_support.h"
#include "common/quantity_parse.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The cases share the global list CaseMaterials: LoadMaterials fills it from Materials.lst in the
// test's folder or from the built-in entries, MaterialCaption turns an entry into menu text, and
// PickMaterial copies one into the burn fields by its index. A test therefore loads first and only
// then reads captions or picks.
class MaterialsTest : public test::BurnFolderTest {
protected:
    void TearDown() override {
        // The list is global, so it is emptied here; otherwise one test's materials would still be
        // there for the next.
        CaseMaterials.clear();
        test::BurnFolderTest::TearDown();
    }
    static std::vector<std::string> Captions() {
        std::vector<std::string> out;
        for (const CaseMaterial &m : CaseMaterials)
            out.push_back(MaterialCaption(m));
        return out;
    }
};

TEST_F(MaterialsTest, WithoutAFileTheEightBuiltInMaterialsAreOffered) {
    LoadMaterials();
    const std::vector<std::string> expected = {
        "Aluminum\t70MPa - 2.7g/cm³",         "Nickel\t180MPa - 8.9g/cm³",
        "Aluminum alloy\t400MPa - 2.7g/cm³",  "Steel\t600MPa - 7.8g/cm³",
        "Stainless steel\t800MPa - 7.8g/cm³", "Titanium alloy\t1000MPa - 4.5g/cm³",
        "Glass fiber\t1200MPa - 2.5g/cm³",    "Carbon fiber\t1500MPa - 1.5g/cm³"};
    EXPECT_EQ(Captions(), expected);
    EXPECT_FALSE(fs::exists(folder_ / "Materials.lst")); // never written
    // An empty file counts as no file and brings back the eight built-in entries, not an empty
    // menu.
    Write("Materials.lst", "");
    LoadMaterials();
    EXPECT_EQ(CaseMaterials.size(), 8u);
}

TEST_F(MaterialsTest, TheFileIsReadUpToItsFirstEmptyLine) {
    struct Case {
        const char *text;
        std::vector<std::string> captions;
    } cases[] = {
        {"\r\nCopper,200,8.9\r\n", {"Steel\t600MPa - 7.8g/cm³"}},
        {"; name, MPa, g/cm³\r\nCopper , 210.5 ,8.96\r\nKevlar,3600,1.44\nWood,40,0.6\r\n\r\n"
         "Lead,12,11.3\r\n",
         {"Copper \t211MPa - 9.0g/cm³", "Kevlar\t3600MPa - 1.4g/cm³", "Wood\t40MPa - 0.6g/cm³"}},
        {";only a comment\r\n", {"Steel\t600MPa - 7.8g/cm³"}},
        {"Odd\r\n", {"Odd\t0MPa - 0.0g/cm³"}},
        {"Copper,200,8.9\r\nHuge,,1e999\r\nHot,1e999\r\nWood,40,0.6\r\n",
         {"Copper\t200MPa - 8.9g/cm³", "Wood\t40MPa - 0.6g/cm³"}},
    };
    // A file that has text but yields no material leaves Steel alone, not the eight. Blanks after
    // a comma go, the one before it stays in the name ("Copper "), a missing number reads as 0,
    // and a row with an overflowing number such as 1e999 is dropped while the rows after it are
    // still read.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Write("Materials.lst", c.text);
        LoadMaterials();
        EXPECT_EQ(Captions(), c.captions);
    }
}

TEST_F(MaterialsTest, APickWritesTheExactStressAndTheDensityAndRecomputes) {
    int32_t runs = 0;
    BurnHooks.Visible = [] { return true; };
    BurnHooks.Draw = [&](int32_t, int32_t, bool) { ++runs; };
    LoadMaterials();
    // The index counts from 0, so 3 is Steel and 8 is one past the end of the built-in list.
    PickMaterial(3);
    EXPECT_EQ(BurnFields.Text("Burst"), "600MPa");
    EXPECT_EQ(BurnFields.Text("DryMass"), "7.8g/cm³");
    EXPECT_EQ(runs, 1);
    PickMaterial(8); // no such item
    EXPECT_EQ(runs, 1);

    // In English units the caption rounds Nickel's 180 MPa to 30,000 psi for reading, the pick
    // writes the whole psi that the case bears.
    EnglishUnits = -1;
    EXPECT_EQ(MaterialCaption(CaseMaterials[1]), "Nickel\t30,000psi - 556lb/ft³");
    PickMaterial(1);
    EXPECT_EQ(BurnFields.Text("Burst"), "26107psi");
    EXPECT_EQ(BurnFields.Text("DryMass"), "556lb/ft³");
    ASSERT_TRUE(ReadMotor());
    // ReadMotor fills the same global motor each time, so the first result is kept before the
    // second read replaces it.
    const double english = BurnMotor.BurstPressure;
    EnglishUnits = 0;
    BurnFields.SetText("Burst", "180MPa");
    ASSERT_TRUE(ReadMotor());
    // Rounding to whole psi moves the pressure by at most 0.5 in 26107, about 2e-5, well inside
    // this tolerance.
    EXPECT_NEAR(english, BurnMotor.BurstPressure, 1e-4 * BurnMotor.BurstPressure);
    EXPECT_EQ(MaterialStressText(70.5), "70.5MPa");
}

} // namespace
} // namespace tarvo
