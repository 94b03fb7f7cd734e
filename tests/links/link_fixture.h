// A clean link for each test: every handle closed, the hooks recording what the links ask of the
// windows and the other modes, and the log lines without their time stamps. Nothing reaches the
// disk unless a test turns TestSwitch off.
#pragma once

#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_modes.h"
#include "links/link_serial.h"
#include "links/link_sockets.h"
#include "startup/link_settings.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::testing {

// The hooks capture this object, so a derived fixture that overrides SetUp or TearDown must still
// call the ones here.
class LinkTest : public ::testing::Test {
protected:
    // The text is cut out of the same line that goes into lines, so both have one entry per logged
    // line, at equal indexes.
    std::vector<std::string> log;   // texts as logged
    std::vector<std::string> lines; // whole lines as the log box got them
    std::vector<std::string> calls; // hook calls, in order
    // What the window and timer hooks answer. A test may set these before it calls the link; the
    // hooks change them too.
    bool graphVisible = false, mainVisible = true, roverTimer = false;

    void SetUp() override {
        // Runs before the recording hooks are in place, so what it triggers does not appear in
        // calls.
        StopLink();
        LinkMode = 0;
        LinkRows = {};
        TestSwitch = true;
        AutoSaveLog = false;
        LinkHooks = LinkHookTable{};
        LinkHooks.LogAppend = [this](const std::string &line) {
            lines.push_back(line);
            // Drops 14 characters in front and 2 at the end, so a line of 30 characters leaves a
            // text of 14.
            log.push_back(line.substr(14, line.size() - 16));
        };
        // Builds a hook that records a fixed name. The inner lambda copies the name because it
        // lives on after this call.
        auto note = [this](const std::string &call) { return [this, call] { calls.push_back(call); }; };
        LinkHooks.SetModeText = [this](const std::string &c) { calls.push_back("Mode " + c); };
        LinkHooks.RoverTimer.Enabled = [this] { return roverTimer; };
        // The state is stored as well as recorded, so a later Enabled call gives a matching
        // answer.
        LinkHooks.RoverTimer.SetEnabled = [this](bool on) {
            roverTimer = on;
            calls.push_back(on ? "RoverTimer on" : "RoverTimer off");
        };
        LinkHooks.RoverTimer.SetInterval = [this](int32_t ms) {
            calls.push_back("RoverTimer " + std::to_string(ms) + " ms");
        };
        LinkHooks.Graph2Visible = [this] { return graphVisible; };
        // Each call flips the visibility, so a second one hides the graph again.
        LinkHooks.Graph2Activate = [this] {
            graphVisible = !graphVisible;
            calls.push_back(graphVisible ? "Graph2 shown" : "Graph2 hidden");
        };
        LinkHooks.MainVisible = [this] { return mainVisible; };
        LinkHooks.ResetInputGraph = [this](bool redraw) {
            // Without redraw the recorded text ends in a space, which expected values must
            // include.
            calls.push_back(std::string("ResetInputGraph ") + (redraw ? "redraw" : ""));
        };
        LinkHooks.SetInputGraphAutoScroll = [this](bool on) {
            calls.push_back(std::string("AutoScroll ") + (on ? "on" : "off"));
        };
        LinkHooks.StartRover = [this](bool waypoints, bool remote) {
            // With both flags set this records "StartRover waypoints remote".
            calls.push_back(std::string("StartRover") + (waypoints ? " waypoints" : "") +
                            (remote ? " remote" : ""));
        };
        LinkHooks.StopRover = [this](bool hide) {
            calls.push_back(std::string("StopRover") + (hide ? " hide" : ""));
        };
        LinkHooks.StartTracking = note("StartTracking");
        LinkHooks.StopTracking = note("StopTracking");
        LinkHooks.PollRover = note("PollRover");
        LinkHooks.PollTerminal = note("PollTerminal");
    }

    void TearDown() override {
        // Stops the link while the hooks still exist. They are dropped only afterwards, and they
        // must be, because they point to this fixture.
        StopLink();
        CloseLinkLogFile();
        LinkHooks = LinkHookTable{};
        LinkMode = 0;
        LinkRows = {};
        TestSwitch = false;
    }

    // Empties the records only; the window and timer states stay, so a test can check the next
    // step by itself.
    void Clear() {
        log.clear();
        lines.clear();
        calls.clear();
    }
};

} // namespace tarvo::testing
