// The propellant editor's field model as the window drives it, and the fixtures of its tests:
// the rows with the built-in table, and the chemistry library with the shipped data.
#pragma once

#include "burn_test_support.h"
#include "common/value_helpers.h"
#include "motors/component_rows.h"
#include "motors/design_hooks.h"
#include "motors/editor_fields.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_rows.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/settings.h"
#include "tests/computation/library_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarvo::test {

namespace fs = std::filesystem;

// The model with its change events going where the window's controls send them.
struct Editor : PropellantEditorFields {
    Editor() {
        Change = [this](const std::string &field) {
            changes.push_back(field);
            RowFieldChanged(*this, field);
        };
        ListClick = [this] { ListClicked(*this); };
    }
    // A key typed at the caret, as the edit box does it: KeyPress, then the change.
    void Type(const std::string &field, char c, int32_t row) {
        ArmCompletion(*this, row, c);
        std::string t = Text(field);
        const int32_t start = SelStart(field);
        t.replace(start, SelLength(field), 1, c);
        SetTextAt(field, t, start + 1);
    }
    void SetTextAt(const std::string &field, const std::string &t, int32_t caret) {
        // The caret is where the key left it when the change is raised.
        const auto change = Change;
        Change = nullptr;
        SetText(field, t);
        SetSelection(field, caret, 0);
        Change = change;
        if (Change)
            Change(field);
    }
    std::string Mix(int32_t i) const { return Text(RowField("Mix", i)); }
    std::vector<std::string> changes;
};

// A model where rows 1..n hold the given amounts, checked, named after letters.
inline void SetRows(Editor &e, const std::vector<std::string> &mixes) {
    e.Filling = true;
    for (int32_t i = 1; i <= 6; ++i) {
        const bool on = i <= static_cast<int32_t>(mixes.size());
        e.SetChecked(RowField("Active", i), on);
        e.SetText(RowField("Mix", i), on ? mixes[i - 1] : "");
        e.SetText(RowField("Component", i), on ? std::string("Row") + char('0' + i) : "");
    }
    e.Filling = false;
}

class EditorRowsTest : public BurnTest {
protected:
    void SetUp() override {
        BurnTest::SetUp();
        savedTable_ = PropellantTable;
        savedNames_ = PropellantNames;
        PropulsionHooks = PropulsionHookTable();
        DesignHooks = DesignHookTable();
        PropellantPrecision = 0;
        DefaultPropellants();
    }
    void TearDown() override {
        PropellantTable = savedTable_;
        PropellantNames = savedNames_;
        PropulsionHooks = PropulsionHookTable();
        DesignHooks = DesignHookTable();
        ModifierKeysSource = nullptr;
        PropellantPrecision = 0;
        BurnTest::TearDown();
    }
    std::string savedTable_;
    PropellantList savedNames_;
};

// The library with the shipped data, through the propellants folder as start-up gives it.
class EditorChemistryTest : public EditorRowsTest {
protected:
    static void SetUpTestSuite() { LinkComputationLibrary(); }
    void SetUp() override {
        EditorRowsTest::SetUp();
        const fs::path thermo = fs::path(TARVO_PROGRAM_DIR) / "Propellants/Thermo.dat";
        if (!fs::exists(thermo))
            GTEST_SKIP() << "no Thermo.dat (scripts/prepare-thermo)";
        folder_ = fs::temp_directory_path() / ("tarvo-editor-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::copy_file(fs::path(TARVO_SOURCE_DIR) / "data/Propellants/Propellant.dat",
                      folder_ / "Propellant.dat", fs::copy_options::overwrite_existing);
        fs::copy_file(thermo, folder_ / "Thermo.dat", fs::copy_options::overwrite_existing);
        PropulsionHooks.PropellantsFolder = [this] { return folder_.string() + "/"; };
        InitPropellantEngine();
        ASSERT_FALSE(ComponentList.empty());
        editor.Species = ComponentList;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        EditorRowsTest::TearDown();
    }
    void Load(const std::string &name) {
        PropellantNames.Text = name;
        editor.SetText("Fuel", name);
        ASSERT_TRUE(LoadPropellantRow(editor, name));
    }
    fs::path folder_;
    Editor editor;
};

} // namespace tarvo::test
