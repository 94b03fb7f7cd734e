// Shared set-up of the burn tests: the editor's default fields, the module state cleared, the
// fixtures written by scripts/make-burn-fixtures.
#pragma once

#include "common/display_settings.h"
#include "propulsion/design/burn_hooks.h"
#include "propulsion/design/burn_motor.h"
#include "propulsion/design/burn_rate.h"
#include "propulsion/design/burn_simulation.h"
#include "propulsion/design/nozzle_sweeps.h"
#include "startup/burn_presets.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "tests/ui/fake_note_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::test {

// The rows of a tab-separated fixture, comment lines left out.
inline std::vector<std::vector<std::string>> FixtureRows(const std::string &name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/tests/propulsion/design/fixtures/" + name);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// "Name=text;Name=text" over the fields; Class and Exposed select their items.
inline void SetFields(const std::string &assignments) {
    std::stringstream in(assignments);
    for (std::string pair; std::getline(in, pair, ';');) {
        const size_t eq = pair.find('=');
        const std::string field = pair.substr(0, eq), text = pair.substr(eq + 1);
        if (field == "Class")
            BurnFields.SelectClass(std::stoi(text));
        else if (field == "Exposed")
            BurnFields.SelectExposed(std::stoi(text));
        else
            BurnFields.SetText(field, text);
    }
}

// Every test starts from the editor as it comes up, with nothing of an earlier run.
class BurnTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        BurnFields = DefaultBurnFields();
        BurnHooks = BurnHookTable();
        BurnWindow = BurnWindowFlags();
        BurnRateTable.clear();
        BurnRateRows = 0;
        BurnQuality = 0.0001;
        BurnGraph = 0;
        BurnSamples.clear();
        BurnSampleCapacity = BurnSampleCount = 0;
        BurnTimeStep = 0;
        BurnCursor = -1;
        BurnResults = BurnResultsRecord();
        ClearSweeps(false);
        EnglishUnits = 0;
        AbsoluteTemp = 0;
        BindStatusNote(nullptr, nullptr, nullptr);
    }
};

} // namespace tarvo::test
