// The propellant editor's headless logic over its field model: the species list, the
// performance calculation (against NASA CEA), the table rows, the preview and the component rows.
#include "common/computation_library.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "editor_test_support.h"
#include "motors/component_rows.h"
#include "motors/design_hooks.h"
#include "motors/editor_fields.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_performance.h"
#include "motors/propellant_rows.h"
#include "motors/thrust_preview.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/title_case.h"
#include "state/settings.h"
#include "tests/computation/library_link.h"
#include "tests/ui/fake_note_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using test::Editor;
using test::EditorChemistryTest;
using test::EditorRowsTest;
using test::SetRows;

// The index returned by SpeciesCode, the position in ComponentList and the argument of
// ComponentName are one numbering. The problem sent to the library carries that index, so a shift
// between them would compute with the wrong species.
TEST_F(EditorChemistryTest, SpeciesAreListedByTheirShownNamesInIndexOrder) {
    const int32_t oxygen = SpeciesCode("OXYGEN (LIQUID)");
    ASSERT_GE(oxygen, 0);
    EXPECT_EQ(ComponentName(oxygen), "Oxygen (Liquid)");
    EXPECT_EQ(ComponentList[oxygen], "Oxygen (Liquid)");
    const int32_t udmh = SpeciesCode("Unsym-Dimethylhydrazine (UDMH)"); // the built-in table's
    ASSERT_GE(udmh, 0);
    // Title case also lowers the letters inside the brackets, so the shown name differs from the
    // library's spelling. Looking the shown name up again must still give the same index, since
    // the rows hold shown names.
    EXPECT_EQ(ComponentName(udmh), "Unsym-Dimethylhydrazine (Udmh)");
    EXPECT_EQ(SpeciesCode(ComponentName(udmh)), udmh);
    // A beginning in any case finds the first species that begins with it.
    int32_t first = -1;
    // The expected index comes from a plain scan of the list, independent of the lookup under
    // test. The loop stops at the first hit, so a later species with the same beginning cannot
    // replace it.
    for (size_t i = 0; i < ComponentList.size() && first < 0; ++i)
        if (UCase(ComponentList[i]).rfind("OXYG", 0) == 0)
            first = static_cast<int32_t>(i);
    for (const char *typed : {"oxyg", "OXYG", "oXyG"})
        EXPECT_EQ(SpeciesCode(typed), first) << typed;
    // The list ends at the first index without a name.
    const auto count = static_cast<int32_t>(ComponentList.size());
    // An empty entry inside the list would mean that the listing ran past its end or stopped in
    // the wrong place. ComponentName must then give an empty text both just behind the last index
    // and far beyond it.
    for (int32_t i = 0; i < count; ++i)
        ASSERT_FALSE(ComponentList[i].empty()) << i;
    EXPECT_EQ(ComponentName(count), "");
    EXPECT_EQ(ComponentName(count + 1000), "");
}

// The exit condition comes from one of two fields, and the calculation writes the other: a nozzle
// pressure yields an area ratio, and an area ratio yields a pressure. Both directions are run on
// the same loaded propellant.
TEST_F(EditorChemistryTest, LoadedRowsBuildTheProblemAndTheExitFieldTakesTheResult) {
    Load("LO2/LH2");
    EXPECT_EQ(editor.Mix(1), "78%");
    EXPECT_EQ(editor.Text("Component(2)"), "Hydrogen (Cryogenic)");
    CPProblem p = PropellantProblem(editor, false);
    ASSERT_EQ(p.ComponentCount, 2);
    // A percent share goes into the problem as its plain number, so 78% becomes a mass of 78 and
    // 22% a mass of 22.
    EXPECT_EQ(p.Components[0].ComponentMass, 78);
    EXPECT_EQ(p.Components[1].ComponentMass, 22);
    EXPECT_EQ(p.Components[0].SpeciesIndex, SpeciesCode("Oxygen (Liquid)"));
    EXPECT_EQ(p.ProblemType, 2);
    EXPECT_EQ(p.ChamberPressure, 100);
    EXPECT_EQ(p.ExitKind, 2);
    EXPECT_DOUBLE_EQ(p.ExitValue, 0.01);

    // Emptied first, so that a ratio found here afterwards can only have been written by the
    // calculation and not left over from loading.
    editor.SetText("Ratio", "");
    CalcPropellant(editor, false, false, false);
    const std::string ratio = editor.Text("Ratio");
    EXPECT_EQ(ratio.substr(ratio.size() - 2), ":1");
    EXPECT_GT(ParseRatio(ratio), 100) << ratio; // 100 atm down to 0.01 atm
    EXPECT_EQ(editor.Text("Nozzle"), "0.01atm");

    // The pressure has to be cleared as well, because it wins when both fields are filled; with it
    // left in place the typed 5.4:1 would not be used as the exit.
    editor.SetText("Nozzle", "");
    editor.SetText("Ratio", "5.4:1");
    p = PropellantProblem(editor, false);
    EXPECT_EQ(p.ExitKind, 1);
    EXPECT_DOUBLE_EQ(p.ExitValue, 5.4);
    CalcPropellant(editor, false, false, false);
    EXPECT_EQ(editor.Text("Ratio"), "5.4:1");
    const std::string exit = editor.Text("Nozzle");
    EXPECT_EQ(exit.substr(exit.size() - 3), "atm");
    // The unit takes three characters, so a point five from the end leaves exactly one decimal:
    // "2.1atm" has six characters and its point at index 1.
    EXPECT_EQ(exit.find('.'), exit.size() - 5) << exit; // "0.0" before the unit
    EXPECT_GT(ParsePressure(exit), 0);
}

// The problem is built at every point of a sweep from texts that mostly repeat: each change of
// a text, a failing one among them, and each of more names than there are rows still counts.
TEST_F(EditorChemistryTest, RepeatedProblemsFollowEveryChangeOfTheirTexts) {
    Load("LO2/LH2");
    // The order of the cases matters. A repeat, a change and a failure follow one another, and the
    // last case returns to the texts of the first. 1e999 does not fit a double and must read as 0,
    // not as the 33 or 5.4 of the case before. The exit kind depends on which field holds text, so
    // a failing ratio keeps kind 1 with the value 0.
    const struct {
        const char *chamber, *nozzle, *ratio;
        double pressure;
        int32_t kind;
        double exit;
    } cases[] = {
        {"33atm", "1atm", "", 33, 2, 1},     {"33atm", "1atm", "", 33, 2, 1},
        {"20atm", "1atm", "", 20, 2, 1},     {"1e999atm", "1atm", "", 0, 2, 1},
        {"33atm", "", "5.4:1", 33, 1, 5.4},  {"33atm", "", "1e999:1", 33, 1, 0},
        {"33atm", "", "8:1", 33, 1, 8},      {"33atm", "0.5atm", "8:1", 33, 2, 0.5},
        {"1e999atm", "1e999atm", "", 0, 2, 0}, {"33atm", "1atm", "", 33, 2, 1},
    };
    // One editor serves all the cases without being reloaded, so a value wrongly kept from an
    // earlier text shows up as a mismatch in a later case.
    for (const auto &c : cases) {
        editor.SetText("Chamber", c.chamber);
        editor.SetText("Nozzle", c.nozzle);
        editor.SetText("Ratio", c.ratio);
        const CPProblem p = PropellantProblem(editor, true);
        EXPECT_DOUBLE_EQ(p.ChamberPressure, c.pressure) << c.chamber;
        EXPECT_EQ(p.ExitKind, c.kind) << c.nozzle << " " << c.ratio;
        EXPECT_DOUBLE_EQ(p.ExitValue, c.exit) << c.nozzle << " " << c.ratio;
    }
    // Nine names, twice round, each in another case the second time.
    ASSERT_GE(ComponentList.size(), 27u);
    // A listed name can itself be the beginning of an earlier entry, and the lookup then rightly
    // returns that earlier index. The expected value is therefore searched for and not taken to be
    // i * 3.
    const auto firstBeginningWith = [](const std::string &name) {
        for (size_t i = 0; i < ComponentList.size(); ++i)
            if (UCase(ComponentList[i]).rfind(UCase(name), 0) == 0)
                return static_cast<int32_t>(i);
        return -1;
    };
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < 9; ++i) {
            // The nine names lie at indices 0, 3 and so on up to 24, which the size check above
            // keeps inside the list. The second round asks for them in lower case, after eight
            // other names have been looked up in between.
            const std::string name = ComponentList[i * 3];
            const std::string typed = round == 0 ? name : LCase(name);
            EXPECT_EQ(SpeciesCode(typed), firstBeginningWith(name)) << typed;
        }
    EXPECT_EQ(SpeciesCode("Phlogiston"), -1);
}

TEST_F(EditorChemistryTest, RowsLeftOutLeaveNoGapAndNoRowComputesNothing) {
    // A share of 0 and a name without a species are left out; the next row takes place 0.
    SetRows(editor, {"0%", "60%", "40%"});
    editor.SetText("Component(1)", "Oxygen (Liquid)");
    editor.SetText("Component(2)", "Unobtainium");
    editor.SetText("Component(3)", "Rp-1");
    CPProblem p = PropellantProblem(editor, false);
    // Row 1 falls out for its zero share and row 2 for its unknown name, so row 3 is the only
    // component and sits at index 0. The library reads the first ComponentCount entries, which is
    // why a gap must not remain.
    ASSERT_EQ(p.ComponentCount, 1);
    EXPECT_EQ(p.Components[0].ComponentMass, 40);
    EXPECT_EQ(p.Components[0].SpeciesIndex, SpeciesCode("RP-1"));
    // No row left: nothing is computed and no field changes.
    editor.SetText("Component(3)", "Phlogiston");
    EXPECT_EQ(PropellantProblem(editor, false).ComponentCount, 0);
    // Kept to compare with afterwards: a calculation without components must return before it
    // writes a result field.
    const std::string temp = editor.Text("Temp"), ratio = editor.Text("Ratio");
    CalcPropellant(editor, false, false, false);
    EXPECT_EQ(editor.Text("Temp"), temp);
    EXPECT_EQ(editor.Text("Ratio"), ratio);

    // Here the middle row is unchecked and holds a mass instead of a share, which tells the two
    // values of the second argument apart.
    SetRows(editor, {"70%", "2kg", "30%"});
    editor.SetText("Component(1)", "Oxygen (Liquid)");
    editor.SetText("Component(2)", "Hydrogen (Cryogenic)");
    editor.SetText("Component(3)", "Rp-1");
    editor.SetChecked("Active(2)", false);
    p = PropellantProblem(editor, false);
    ASSERT_EQ(p.ComponentCount, 2);
    EXPECT_EQ(p.Components[1].ComponentMass, 30);
    // With true the row counts although its box is unchecked. Its 2kg becomes 2000, so masses
    // enter in grams, beside shares that enter as 70 and 30.
    p = PropellantProblem(editor, true);
    ASSERT_EQ(p.ComponentCount, 3);
    EXPECT_EQ(p.Components[1].ComponentMass, 2000);
}

// The result texts are read back through the parsers, which return the same units whatever is
// displayed. The same physical values must therefore come out under each setting, with only the
// text changing.
TEST_F(EditorChemistryTest, ResultTextsFollowTheDisplaySettingsAndThePrecision) {
    Load("LO2/LH2");
    CalcPropellant(editor, false, false, false);
    const double T = ParseTemperature(editor.Text("Temp"));
    const double density = ParseDensity(editor.Text("Density"));
    ASSERT_GT(T, 2000);
    // The settings are flags with -1 for on. Going by these cases, a nonzero AbsoluteTemp selects
    // the relative scales, ºC or ºF, and zero selects K or R.
    const struct {
        int16_t english, relative;
        const char *temp, *density;
    } cases[] = {{0, 0, "K", "g/cm³"},
                 {0, -1, "ºC", "g/cm³"},
                 {-1, 0, "R", "lb/ft³"},
                 {-1, -1, "ºF", "lb/ft³"}};
    for (const auto &c : cases) {
        EnglishUnits = c.english;
        AbsoluteTemp = c.relative;
        CalcPropellant(editor, false, false, false);
        const std::string temp = editor.Text("Temp"), dens = editor.Text("Density");
        // The units contain characters that take more than one byte in UTF-8, so the length of the
        // ending is taken from the string's byte size and not counted by eye.
        EXPECT_EQ(temp.substr(temp.size() - std::string(c.temp).size()), c.temp);
        EXPECT_EQ(dens.substr(dens.size() - std::string(c.density).size()), c.density);
        // The tolerances leave room for the digits lost when a value is rounded for display and
        // parsed again. Density gets a wider one in lb/ft³, whose steps are coarser.
        EXPECT_NEAR(ParseTemperature(temp), T, 1.0) << temp;
        EXPECT_NEAR(ParseDensity(dens), density, c.english ? 1.0 : 0.5) << dens;
    }
    // These settings are globals, so they are put back to metric and kelvin before the digits are
    // counted.
    EnglishUnits = 0;
    AbsoluteTemp = 0;
    const auto decimals = [](const std::string &isp) {
        // Counts the digits between the point and a one-character unit: "258.7s" has size 6 and
        // its point at 3, and 6 - 2 - 3 gives 1.
        return isp.size() - 2 - isp.find('.'); // "…s"
    };
    CalcPropellant(editor, false, false, false);
    EXPECT_EQ(decimals(editor.Text("IspV")), 1u) << editor.Text("IspV");
    // Dropping the final 1 of "5.4:1" leaves "5.4:", whose colon then stands in for the
    // one-character unit the helper expects.
    EXPECT_EQ(decimals(editor.Text("Ratio").substr(0, editor.Text("Ratio").size() - 1)), 1u);
    PropellantPrecision = 1;
    CalcPropellant(editor, false, false, false);
    EXPECT_EQ(decimals(editor.Text("IspV")), 6u) << editor.Text("IspV");
    EXPECT_EQ(decimals(editor.Text("IspSL")), 6u) << editor.Text("IspSL");
    PropellantPrecision = 0;
    // PropellantPrecision is off again, yet six decimals appear: the third argument asks for the
    // long form by itself. The comparison with CEA below relies on that.
    CalcPropellant(editor, false, true, false);
    EXPECT_EQ(decimals(editor.Text("IspSL")), 6u);
}

// Three conditions must hold together before the results are handed over: the burn editor is
// visible, the last argument asks for it, and its Propellant field names the editor's fuel. Each
// is broken in turn while the others hold.
TEST_F(EditorChemistryTest, TheBurnEditorGetsTheResultsOnlyWhenItShowsThePropellant) {
    Load("LO2/LH2");
    int calls = 0;
    double k = 0;
    // The hook counts its calls and checks the values it receives, so results passed on before
    // they were computed, or as zeros, would fail here.
    DesignHooks.UpdateFuel = [&](double t, double d, double m, double gamma) {
        ++calls;
        k = gamma;
        EXPECT_GT(t, 2000);
        EXPECT_GT(d, 0);
        EXPECT_GT(m, 1);
    };
    // The hook captures this variable by reference, so assigning to it later shows or hides the
    // burn editor without binding the hook again.
    bool visible = false;
    BurnHooks.Visible = [&] { return visible; };
    BurnFields.SetText("Propellant", "LO2/LH2");
    CalcPropellant(editor, false, false, true);
    EXPECT_EQ(calls, 0); // hidden
    visible = true;
    CalcPropellant(editor, false, false, false);
    EXPECT_EQ(calls, 0); // not asked
    CalcPropellant(editor, false, false, true);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(k, 1);
    // With another propellant in the burn editor the count must stay at 1; otherwise the figures
    // of one propellant would overwrite those of a different one.
    BurnFields.SetText("Propellant", "APCP");
    CalcPropellant(editor, false, false, true);
    EXPECT_EQ(calls, 1);
}

// The editor's whole path, texts in and texts out, against NASA CEA's frozen-flow figures
// (rocketcea, tests/computation/fixtures/propellant_cea.tsv). The library agrees with CEA to
// about 1 %, which is the tolerance here.
TEST_F(EditorChemistryTest, FrozenResultsAgreeWithCEA) {
    std::ifstream in(TARVO_SOURCE_DIR "/tests/computation/fixtures/propellant_cea.tsv");
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream cells(line);
        std::vector<std::string> c;
        for (std::string cell; std::getline(cells, cell, '\t');)
            c.push_back(cell);
        if (c[0] != "2")
            continue; // the editor runs frozen problems only
        // Column 2 holds the exit value, an area ratio or a pressure in atm depending on column 1.
        // Column 3 is the chamber pressure in atm, and column 4 lists the components as
        // name:share, separated by semicolons.
        const double value = std::stod(c[2]), pc = std::stod(c[3]);
        std::vector<std::string> mixes, names;
        std::stringstream comps(c[4]);
        for (std::string comp; std::getline(comps, comp, ';');) {
            // Splitting at the last colon keeps a species name whole even if it contains a colon
            // itself.
            const size_t colon = comp.rfind(':');
            names.push_back(comp.substr(0, colon));
            mixes.push_back(comp.substr(colon + 1) + "%");
        }
        // SetRows gives the rows names of its own, such as Row1, so the species names have to be
        // written after it.
        SetRows(editor, mixes);
        for (size_t i = 0; i < names.size(); ++i)
            editor.SetText(RowField("Component", static_cast<int32_t>(i + 1)), TitleCase(names[i]));
        editor.SetText("Chamber", NumberText(pc) + "atm");
        // Only one of the two exit fields may be filled. A pressure left over from the line before
        // would win over the ratio of this one.
        const bool byRatio = c[1] == "1";
        editor.SetText("Nozzle", byRatio ? "" : NumberText(value) + "atm");
        editor.SetText("Ratio", byRatio ? NumberText(value) + ":1" : "");
        CalcPropellant(editor, false, true, false);
        // Dividing by standard gravity turns the fixture's impulses from m/s into the seconds that
        // the editor shows.
        const double Tc = std::stod(c[5]), Pe = std::stod(c[9]), eps = std::stod(c[13]),
                     ivac = std::stod(c[15]) / 9.80665, isp = std::stod(c[16]) / 9.80665;
        // 1 %, and half the last digit the text shows.
        const auto near = [&](double got, double want, double digit, const std::string &text) {
            // For a temperature of 3500 K with a last digit of 1 this allows 35 + 0.5 = 35.5 K.
            // The second part matters for small values such as a low exit pressure, where rounding
            // to 0.1 atm can exceed 1 %.
            EXPECT_NEAR(got, want, 0.01 * want + digit / 2) << line << "\n" << text;
        };
        near(ParseTemperature(editor.Text("Temp")), Tc, 1, editor.Text("Temp"));
        near(LeadingNumber(editor.Text("IspV")), ivac, 1e-6, editor.Text("IspV"));
        near(LeadingNumber(editor.Text("IspSL")), isp, 1e-6, editor.Text("IspSL"));
        EXPECT_GT(ParseDensity(editor.Text("Density")), 0);
        // The field compared is the one the calculation wrote; the other still holds the input and
        // would agree trivially. Parsed pressures are in pascals and are divided by 101325 to
        // match the fixture's atm.
        if (byRatio)
            near(ParsePressure(editor.Text("Nozzle")) / 101325, Pe, 0.1, editor.Text("Nozzle"));
        else
            near(ParseRatio(editor.Text("Ratio")), eps, 1e-3, editor.Text("Ratio"));
        ++checked;
    }
    // Without this floor a fixture that cannot be opened, or that has no frozen lines, would skip
    // the loop and let the test pass.
    EXPECT_GE(checked, 3);
}

// --- Rows of the table ------------------------------------------------------------------------

TEST_F(EditorRowsTest, LoadingFillsThePairsAndEmptiesTheRowsAfterThem) {
    Editor e;
    PropellantTable += "|Six|10%|A|10%|B|10%|C|10%|D|10%|E|50%|F||7atm|1atm|5:1|1K|1g/cm³|1$/kg|"
                       "Liquid|Linear|1|3%|300s|290s\r\n";
    // Six pairs use up every row, so nothing is left to empty; two and three pairs leave rows 3 to
    // 6 and 4 to 6, which must lose their check, share and name. An empty field in the stored row
    // marks the end of its pairs.
    const struct {
        const char *name;
        int32_t pairs;
        const char *chamber;
    } cases[] = {{"Six", 6, "7atm"}, {"LO2/LH2", 2, "100atm"}, {"APCP", 3, "33atm"}};
    for (const auto &c : cases) {
        SetRows(e, {"1%", "2%", "3%", "4%", "5%", "6%"}); // something to overwrite
        e.changes.clear();
        ASSERT_TRUE(LoadPropellantRow(e, c.name)) << c.name;
        for (int32_t i = 1; i <= 6; ++i) {
            const bool pair = i <= c.pairs;
            EXPECT_EQ(e.Checked(RowField("Active", i)), pair) << c.name << i;
            EXPECT_EQ(e.Mix(i).empty(), !pair) << c.name << i;
            EXPECT_EQ(e.Text(RowField("Component", i)).empty(), !pair) << c.name << i;
        }
        EXPECT_EQ(e.Text("Chamber"), c.chamber);
    }
    // The loop ended on APCP, so the editor still holds that propellant and these are its stored
    // values.
    EXPECT_EQ(e.Text("Curve"), "Finocyl 5-Star");
    EXPECT_EQ(e.Text("IspV"), "258.7s");
    EXPECT_EQ(e.Text("IspSL"), "233.4s");
    EXPECT_FALSE(e.Checked("Hypergolic"));
    // Loading never rebalanced: APCP's shares are as stored.
    EXPECT_EQ(e.Mix(1), "70%");
    EXPECT_EQ(e.Mix(2), "10%");
    EXPECT_FALSE(LoadPropellantRow(e, "No such"));
    EXPECT_EQ(e.Mix(1), "70%");
}

TEST_F(EditorRowsTest, TheBuiltInRowLoadsAndStoresBackByteForByte) {
    Editor e;
    for (const char *name : {"APCP", "LO2/LH2", "LF2/UDMH"}) {
        ASSERT_TRUE(LoadPropellantRow(e, name));
        e.SetText("Fuel", name);
        // PropellantRowFields returns the part after the name, so the full line is rebuilt with
        // its bars and line end. Loading and storing must not reformat a number or a unit, or a
        // propellant would change merely by being opened and saved.
        const std::string line = "|" + std::string(name) + "|" + PropellantRowFields(name) + "\r\n";
        EXPECT_EQ(BuildPropellantRow(e), line);
    }
}

TEST_F(EditorRowsTest, StoringWritesOnlyCheckedRowsWithAMassAndAName) {
    Editor e;
    // Row 2 will be unchecked, row 4 has no mass and row 5 loses its name, so one row falls to
    // each of the three conditions and rows 1 and 3 remain.
    SetRows(e, {"60%", "30%", "40%", "0%", "5%"});
    e.SetChecked("Active(2)", false);
    e.SetText("Component(5)", "");
    e.SetText("Fuel", "Mine");
    const std::string row = BuildPropellantRow(e);
    // The comparison is cut just behind the first double bar, the empty field that closes the
    // component list. Rows left out must not leave a double bar earlier, since loading would take
    // it for the end.
    EXPECT_EQ(row.substr(0, row.find("||") + 2), "|Mine|60%|Row1|40%|Row3||");
    EXPECT_EQ(row.substr(row.size() - 2), "\r\n");

    // A new name is appended and selected at the end of the list.
    const size_t before = PropellantNames.Items.size();
    std::string loaded;
    // Selecting the stored propellant reports it through this hook, which the test uses to see
    // that the new name was chosen and not just added.
    PropulsionHooks.PropellantSelected = [&](const std::string &n) { loaded = n; };
    ASSERT_TRUE(StorePropellant(e));
    ASSERT_EQ(PropellantNames.Items.size(), before + 1);
    EXPECT_EQ(PropellantNames.Items.back(), "Mine");
    EXPECT_EQ(PropellantNames.ListIndex, static_cast<int32_t>(before));
    EXPECT_EQ(loaded, "Mine");
    EXPECT_EQ(PropellantTable.substr(PropellantTable.size() - row.size()), row);
}

TEST_F(EditorRowsTest, DeletingSelectsTheNewLastItemOrNothing) {
    Editor e;
    const auto last = static_cast<int32_t>(PropellantNames.Items.size()) - 1;
    PropellantNames.Select(last);
    e.SetText("Fuel", PropellantNames.Text);
    DeletePropellant(e);
    EXPECT_EQ(PropellantNames.ListIndex, last - 1);
    EXPECT_EQ(static_cast<int32_t>(PropellantNames.Items.size()), last);

    // The table is replaced directly, so the name list has to be filled from it again before the
    // selection means anything. With a single propellant the deletion must end at index -1 and an
    // empty table.
    PropellantTable = "|Only|100%|Oxygen (Liquid)||1atm|1atm|1:1|1K|1g/cm³|1$/kg|Liquid|"
                      "Linear|0|0%|1s|1s\r\n";
    FillPropellantList();
    ASSERT_EQ(PropellantNames.ListIndex, 0);
    e.SetText("Fuel", "Only");
    DeletePropellant(e);
    EXPECT_TRUE(PropellantNames.Items.empty());
    EXPECT_EQ(PropellantNames.ListIndex, -1);
    EXPECT_EQ(PropellantTable, "");
}

TEST_F(EditorRowsTest, ABarOrALineBreakInAnyTextIsRefusedWithANote) {
    test::FakeNoteHost host;
    test::FakeNote note;
    BindStatusNote(&note, nullptr, &host);
    Editor e;
    ASSERT_TRUE(LoadPropellantRow(e, "APCP"));
    const std::string table = PropellantTable;
    // Bars separate the fields of the table and line breaks its rows, so a text containing either
    // would be read back as extra fields or as another row. The third column is the label the note
    // must begin with.
    const struct {
        const char *field, *text, *named;
    } cases[] = {
        {"Fuel", "AP|CP", "Propellant name"},
        {"Fuel", "AP\r\nCP", "Propellant name"},
        {"Component(2)", "Sty|rene", "Component 2"},
        {"Mix(3)", "20%\n", "Component 3 amount"},
        {"Cost", "1|2", "Cost"},
        {"Curve", "Fin\rocyl", "Thrust curve"},
        {"IspSL", "|", "IspSL"},
    };
    // Every case starts from a clean name and a freshly loaded row, so that the refusal comes from
    // the one bad text and not from that of the previous case.
    for (const auto &c : cases) {
        e.SetText("Fuel", "APCP");
        ASSERT_TRUE(LoadPropellantRow(e, "APCP"));
        e.SetText(c.field, c.text);
        note.text.clear();
        EXPECT_FALSE(StorePropellant(e)) << c.field;
        EXPECT_EQ(PropellantTable, table) << c.field;
        EXPECT_EQ(note.text.rfind(c.named, 0), 0u) << note.text;
    }
    // Any other byte is stored as typed; an unchecked row's text is not stored at all.
    ASSERT_TRUE(LoadPropellantRow(e, "APCP"));
    e.SetText("Fuel", "APCP");
    // The comma, the euro sign and the tab have no meaning in the table and must come back
    // unchanged.
    e.SetText("Cost", "37,85 €/kg\t");
    e.SetChecked("Active(2)", false);
    e.SetText("Component(2)", "x|y");
    EXPECT_TRUE(StorePropellant(e));
    EXPECT_NE(PropellantRowFields("APCP").find("|37,85 €/kg\t|"), std::string::npos);
    // The note and its host are locals of this test, so they are unbound before they go out of
    // scope.
    BindStatusNote(nullptr, nullptr, nullptr);
}

TEST_F(EditorRowsTest, ARowWithANumberBeyondADoubleIsRefusedAndNothingChanges) {
    test::FakeNoteHost host;
    test::FakeNote note;
    BindStatusNote(&note, nullptr, &host);
    const std::string tail = "7atm|1atm|5:1|1K|1g/cm³|1$/kg|Liquid|Linear|";
    // 1e999 is too large for a double. It stands once among the amounts, near the start of the
    // row, and once in the flag behind the curve, so a loader that checked only the shares would
    // miss the second.
    PropellantTable += "|Huge amount|1e999%|A|50%|B||" + tail + "1|3%|300s|290s\r\n";
    PropellantTable += "|Huge flag|50%|A|50%|B||" + tail + "1e999|3%|300s|290s\r\n";
    Editor e;
    ASSERT_TRUE(LoadPropellantRow(e, "APCP"));
    for (const char *name : {"Huge amount", "Huge flag"}) {
        e.changes.clear();
        note.text.clear();
        EXPECT_FALSE(LoadPropellantRow(e, name)) << name;
        // No recorded change means that the row's numbers are checked before the first field is
        // written. A loader that found the bad flag on its way through would leave half of the new
        // propellant over the old one.
        EXPECT_TRUE(e.changes.empty()) << name;
        // A refused load must not leave this state on, since later edits would still look like
        // part of a load.
        EXPECT_FALSE(e.Filling) << name;
        EXPECT_NE(note.text.find(name), std::string::npos) << note.text;
        EXPECT_EQ(e.Mix(1), "70%") << name;
    }
    BindStatusNote(nullptr, nullptr, nullptr);
}

// --- The preview --------------------------------------------------------------------------------

TEST(ThrustPreviewTest, TheMeanLineAndTheCurveAreScaledIntoThePicture) {
    const ThrustPreview p = PreviewOf({{0, 0}, {2, 10}}, 130, 100);
    ASSERT_TRUE(p.drawn);
    // The base line lies at 98 in a picture 100 high, and the peak's line at 98 - 97 = 1. The mean
    // thrust of this ramp is 5, half its peak, so its line belongs at (98 + 1) / 2 = 49.5.
    const double h = 98, top = h - (h - 1);       // the peak's line
    EXPECT_FLOAT_EQ(p.meanFrom.y, (h + top) / 2); // half the peak height
    EXPECT_FLOAT_EQ(p.meanTo.y, p.meanFrom.y);
    EXPECT_FLOAT_EQ(p.meanFrom.x, 1);
    EXPECT_FLOAT_EQ(p.meanTo.x, 129);
    ASSERT_EQ(p.line.size(), 3u);
    EXPECT_FLOAT_EQ(p.line[0].y, h);
    EXPECT_FLOAT_EQ(p.line[2].x, 129);
    EXPECT_FLOAT_EQ(p.line[2].y, top);

    // Scaling divides by the duration and by the peak, so a zero in either, or a value that is not
    // finite, would put unusable coordinates into the picture. Such curves give no drawing and no
    // line at all.
    const struct {
        const char *what;
        std::vector<ThrustPoint> points;
    } empty[] = {{"none", {}},
                 {"one point", {{0, 5}}},
                 {"zero peak", {{0, 0}, {1, 0}}},
                 {"zero duration", {{0, 0}, {0, 4}}},
                 {"not a number", {{0, 0}, {1, std::nan("")}}},
                 {"infinite", {{0, 0}, {1, INFINITY}}}};
    for (const auto &c : empty) {
        const ThrustPreview q = PreviewOf(c.points, 130, 100);
        EXPECT_FALSE(q.drawn) << c.what;
        EXPECT_TRUE(q.line.empty()) << c.what;
    }
}

TEST_F(EditorRowsTest, ThePreviewNamesItsCurveAndLinearHasNoPoints) {
    Editor e;
    e.SetText("Curve", "Linear");
    EXPECT_TRUE(PreviewPoints(e, "").empty());
    EXPECT_TRUE(PreviewPoints(e, "LO2/LH2").empty());
    EXPECT_EQ(e.Text("Curve"), "Linear"); // the propellant's curve
    // This name is not a propellant, so it is taken as the name of a curve and written to the
    // field, whereas an empty name or a propellant leaves the field alone.
    PreviewPoints(e, "Some engine");
    EXPECT_EQ(e.Text("Curve"), "Some engine");
    e.SetText("Curve", "");
    EXPECT_TRUE(PreviewPoints(e, "").empty());
}

// --- Component rows
// -------------------------------------------------------------------------------

TEST_F(EditorRowsTest, BalancingHoldsTheCheckedPercentRowsAt100) {
    // Each case edits one row and lists the texts expected afterwards. Going from 60% to 50% in
    // the second case hands the 10 to row 2 and leaves row 3 alone. At 150% the share is cut to
    // 100% and the other row drops to 0%. A row holding a mass is passed over, so row 3 takes the
    // change instead.
    const struct {
        const char *what;
        std::vector<std::string> rows;
        std::function<void(Editor &)> act;
        std::vector<std::string> want;
    } cases[] = {
        {"two rows", {"78%", "22%"}, [](Editor &e) { e.SetText("Mix(1)", "80%"); }, {"80%", "20%"}},
        {"three rows",
         {"60%", "30%", "10%"},
         [](Editor &e) { e.SetText("Mix(1)", "50%"); },
         {"50%", "40%", "10%"}},
        {"unchecked",
         {"70%", "20%", "10%"},
         [](Editor &e) {
             // The box is changed before the call because ActiveClicked works from the state after
             // the click. The 10% of row 3 goes to row 2, while the unchecked row keeps its own
             // text.
             e.SetChecked("Active(3)", false);
             ActiveClicked(e, 3);
         },
         {"70%", "30%", "10%"}},
        {"checked again",
         {"70%", "30%", "10%"},
         [](Editor &e) { ActiveClicked(e, 3); },
         {"60%", "30%", "10%"}},
        {"lone row", {"78%"}, [](Editor &e) { BalanceMix(e, 1); }, {"100%"}},
        {"above 100",
         {"78%", "22%"},
         [](Editor &e) { e.SetText("Mix(1)", "150%"); },
         {"100%", "0%"}},
        {"a mass",
         {"60%", "2kg", "40%"},
         [](Editor &e) { e.SetText("Mix(1)", "70%"); },
         {"70%", "2kg", "30%"}},
    };
    for (const auto &c : cases) {
        Editor e;
        SetRows(e, c.rows);
        c.act(e);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(e.Mix(static_cast<int32_t>(i + 1)), c.want[i]) << c.what << " row " << i + 1;
    }
}

TEST_F(EditorRowsTest, TheCursorFramesTheCurrentRow) {
    Editor e;
    // Positions outside the table are pulled to the nearest row, 9 to 6 and 0 to 1, and the
    // corrected value is stored back in Pos.
    e.Pos = 9;
    DrawCursor(e);
    EXPECT_EQ(e.Pos, 6);
    const FieldRect a1 = e.Place("Active(1)"), a6 = e.Place("Active(6)"),
                    c1 = e.Place("Component(1)");
    // The columns line up, so row 1 gives the horizontal extent and row 6 only the top. Starting 2
    // left of the box and adding 6 to the width leaves a margin of 4 to the right of the name.
    EXPECT_EQ(e.Cursor, (FieldRect{a1.left - 2, a6.top - 2, c1.left + c1.width - a1.left + 6,
                                   c1.height + 5}));
    e.Pos = 0;
    DrawCursor(e);
    EXPECT_EQ(e.Pos, 1);
}

TEST_F(EditorChemistryTest, ATypedBeginningIsCompletedAtTheEnd) {
    SetRows(editor, {"100%"});
    editor.SetText("Component(1)", "");
    // The letters are typed one by one because each key must replace the completion selected by
    // the key before; otherwise the second letter would land in front of the leftover ending.
    for (char ch : std::string("oxy"))
        editor.Type("Component(1)", ch, 1);
    const std::string name = ComponentName(SpeciesCode("OXY"));
    EXPECT_EQ(editor.Text("Component(1)"), name);
    // The caret stays behind the three typed letters and the completed rest is selected, so the
    // next key overwrites it and typing goes on as if nothing had been added.
    EXPECT_EQ(editor.SelStart("Component(1)"), 3);
    EXPECT_EQ(editor.SelLength("Component(1)"), static_cast<int32_t>(name.size()) - 3);
    EXPECT_EQ(editor.ListIndex(), SpeciesCode("OXY"));
    EXPECT_EQ(editor.Text("Component(1)"), ComponentList[editor.ListIndex()]);

    // In the middle of a name nothing is completed.
    editor.SetText("Component(1)", "Hydrogen");
    // The caret stands behind the H with nothing selected, so the x goes in at index 1 and the
    // letters after it must survive.
    editor.SetSelection("Component(1)", 1, 0);
    editor.Type("Component(1)", 'x', 1);
    EXPECT_EQ(editor.Text("Component(1)"), "Hxydrogen");
}

TEST_F(EditorChemistryTest, TheSpeciesListFollowsTheRowsWithoutRewritingThem) {
    Load("LO2/LH2");
    const std::string row2 = editor.Text("Component(2)");
    // Cleared so that the list of changes afterwards holds only what Search wrote. Moving the list
    // to the species of a row must not copy it back into that row.
    editor.changes.clear();
    Search(editor, 2);
    EXPECT_EQ(editor.Pos, 2);
    EXPECT_EQ(editor.ListIndex(), SpeciesCode(row2));
    EXPECT_TRUE(editor.changes.empty()); // no row written
    EXPECT_FALSE(editor.SkipListClick);

    // The list's arrows stay inside it and copy the species into the current row.
    const auto last = static_cast<int32_t>(ComponentList.size()) - 1;
    StepComponentList(editor, 0, false);
    EXPECT_EQ(editor.Text("Component(2)"), ComponentList[0]);
    // Up at index 0 has to stay at 0, and below, down at the last index has to stay there, so the
    // arrows do not wrap inside the species list.
    StepComponent(editor, 2, true, 0);
    EXPECT_EQ(editor.ListIndex(), 0);
    StepComponentList(editor, last, false);
    StepComponent(editor, 2, false, 1);
    EXPECT_EQ(editor.ListIndex(), last);
    EXPECT_EQ(editor.Text("Component(2)"), ComponentList[last]);

    // Ctrl moves between the rows, wrapping round.
    StepComponent(editor, 1, true, 2);
    // A modifier value of 2 moves the focus instead of the species: up from row 1 arrives at row
    // 6, and down from row 6 at row 1.
    EXPECT_EQ(editor.Focused, "Component(6)");
    StepMix(editor, 6, false, 2);
    EXPECT_EQ(editor.Focused, "Mix(1)");
}

TEST_F(EditorChemistryTest, ShiftUpStepsTheShareAndRebalancesBeforeTheCalculation) {
    Load("LO2/LH2");
    std::string atCalc;
    // Records the second share at the moment the calculation writes Temp, then passes the change
    // on. Without the call to RowFieldChanged this replacement handler would cut off the balancing
    // it is meant to observe.
    editor.Change = [&](const std::string &field) {
        if (field == "Temp")
            atCalc = editor.Mix(2);
        RowFieldChanged(editor, field);
    };
    const std::string temp = editor.Text("Temp");
    // A modifier value of 1 makes the share step by 10, from 78% to 88%, and the other row gives
    // up the same amount, from 22% to 12%.
    ModifierKeysSource = [] { return int32_t{1}; };
    StepMix(editor, 1, true, 1);
    EXPECT_EQ(editor.Mix(1), "88%");
    EXPECT_EQ(editor.Mix(2), "12%");
    EXPECT_EQ(atCalc, "12%"); // the calculation ran after the balance
    EXPECT_NE(editor.Text("Temp"), temp);
    // With no key held, a condition moves by a single unit, so the chamber goes from 100atm to
    // 99atm.
    ModifierKeysSource = [] { return int32_t{0}; };
    StepCondition(editor, "Chamber", false);
    EXPECT_EQ(editor.Text("Chamber"), "99atm");
}

} // namespace
} // namespace tarvo
