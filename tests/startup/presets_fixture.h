// A private temporary program folder for the preset and small-list tests, with the data folders
// pointed into it and every hook unbound.
#pragma once

#include "common/files.h"
#include "engine/frontend.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvo::test {

class DataFolderTest : public ::testing::Test {
protected:
    std::filesystem::path root;

    void SetUp() override {
        char pattern[] = "/tmp/tarvo-presets-XXXXXX";
        root = mkdtemp(pattern);
        // Creates the folder first, because an output stream makes no folders, and returns its
        // path with a final slash so that a file name can be appended directly.
        auto make = [&](const char *name) {
            std::filesystem::create_directories(root / name);
            return (root / name).string() + "/";
        };
        PresetsFolder = make("Presets");
        EnginesFolder = make("Engines");
        DataFolder = make("Data");
        LocationsFolder = make("Locations");
        PlanetsFolder = make("Planets");
        ModelsFolder = make("Models");
        PresetHooks = PresetHookTable{};
        EngineFrontend = EngineFrontendTable{};
    }

    // Tests bind lambdas that refer to their own locals, which are gone by now; the tables are
    // emptied before anything else can call them.
    void TearDown() override {
        PresetHooks = PresetHookTable{};
        EngineFrontend = EngineFrontendTable{};
        std::filesystem::remove_all(root);
    }

    static void Write(const std::filesystem::path &path, const std::string &bytes) {
        // Binary, so line ends and code page bytes stay as given; the stream closes with the
        // statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so test for existence where the difference matters.
    static std::string Read(const std::filesystem::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace tarvo::test
