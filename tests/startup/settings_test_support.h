// A fresh program state for the settings tests: the settings file in a private temporary
// folder, no windows bound, the colour table not yet built, passwords sealed with a key held in
// memory.
#pragma once

#include "common/settings_text.h"
#include "engine/events.h"
#include "startup/link_settings.h"
#include "startup/names.h"
#include "startup/password_store.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvo::test {

class MemoryKeyStore : public PasswordKeyStore {
public:
    std::optional<PasswordKey> key;
    KeyLookup Load() override {
        return key ? KeyLookup{KeyState::Found, *key} : KeyLookup{KeyState::Missing, {}};
    }
    bool Save(const PasswordKey &k) override {
        if (key)
            return false;
        key = k;
        return true;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    MemoryKeyStore keys;

    void SetUp() override {
        char pattern[] = "/tmp/tarvo-settings-XXXXXX";
        folder = mkdtemp(pattern);
        ExeBase = (folder / "Tarvo").string();
        TestSwitch = false;
        SettingsReset = false;
        SettingsHooks = SettingsHookTable{};
        ColourRowSink = nullptr;
        ColourWalkEnd = nullptr;
        FontTextColour = nullptr;
        SetPasswordKeyStore(&keys);
        ResetWindowModel();
        ResetNamedColourWalk();
        // Values that InitNames leaves alone (designed, unchanged or start-state ones).
        EventFlags.fill(0);
        LinkRows = {};
        LinkPos = 0;
        LinkMode = 0;
        AsteroidGroup = 0;
        OptionsTab.clear();
        TrajectoryMode = 0;
        LogoVisible = false;
        VideoMode = 0;
        CaptureMouse = false;
        SyncTime = 0;
        Antialiasing = 0;
        InitNames();
        FileText.clear();
    }

    void TearDown() override {
        SetPasswordKeyStore(nullptr);
        SettingsHooks = SettingsHookTable{};
        ResetNamedColourWalk();
        std::filesystem::remove_all(folder);
    }

    std::string Path() const { return ExeBase + ".ini"; }

    void WriteFile(const std::string &text) const {
        std::ofstream(Path(), std::ios::binary) << text;
    }

    std::string ReadFile() const {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A start of the program: the colour table is built anew by the reader.
    void LoadFresh(const std::string &text) {
        WriteFile(text);
        ResetNamedColourWalk();
        LoadSettings(false);
    }
};

// The value of a key line of a settings text ("" when missing).
inline std::string ValueOf(const std::string &text, const std::string &key) {
    std::string saved = FileText;
    FileText = text;
    std::string value = GetString(key, false);
    FileText = saved;
    return value;
}

} // namespace tarvo::test
