// Shared set-up of the burn tests: the editor's default fields, the module state cleared, the
// fixtures written by scripts/make-burn-fixtures.
#pragma once

#include "common/display_settings.h"
#include "motors/burn_hooks.h"
#include "motors/burn_motor.h"
#include "motors/burn_rate.h"
#include "motors/burn_simulation.h"
#include "motors/nozzle_sweeps.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/burn_presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "tests/ui/fake_note_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarvo::test {

// The rows of a tab-separated fixture, comment lines left out.
inline std::vector<std::vector<std::string>> FixtureRows(const std::string &name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/tests/motors/fixtures/" + name);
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

// A burn test with an engines folder of its own, which the engine lists read too, and a status
// note that records its texts.
class BurnFolderTest : public BurnTest {
protected:
    void SetUp() override {
        BurnTest::SetUp();
        folder_ =
            std::filesystem::temp_directory_path() / ("burn-folder-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        saved_ = EnginesFolder;
        EnginesFolder = folder_.string() + "/";
        PropulsionHooks.EnginesFolder = [] { return EnginesFolder; };
        BindStatusNote(&note_, nullptr, &host_);
    }
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        PropulsionHooks = PropulsionHookTable();
        EnginesFolder = saved_;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(folder_);
        BurnTest::TearDown();
    }
    // The folder made read-only.
    void Lock() const {
        using std::filesystem::perms;
        std::filesystem::permissions(folder_,
                                     perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
    std::string Read(const std::string &name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string &name, const std::string &text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string LastNote() const { return note_.texts.empty() ? "" : note_.texts.back(); }

    std::filesystem::path folder_;
    std::string saved_;
    FakeNote note_;
    FakeHost host_;
};

} // namespace tarvo::test
