/*
 * Describes the link menu in static tables and applies its clicks to the link settings. The item
 * name ties the parts together: LinkMenuEntries gives the tree, LinkMenuChecks reads the settings
 * back as check marks, and ClickLinkMenuItem finds the name in the same tables and changes the
 * setting. No state of the menu is kept here; the settings variables are the only record, so the
 * checks have to be asked for again after a click. The model lists work by index instead, with one
 * variable for each list.
 */
#include "links/link_menu.h"

#include "common/quantity_parse.h"
#include "links/link_hooks.h"
#include "links/link_modes.h"
#include "startup/link_settings.h"
#include "startup/preset_hooks.h"
#include "state/simulation.h"

#include <array>

namespace tarvo {

namespace {

struct TypeItem {
    const char *name;
    int32_t mode;
};
// The rows follow the menu's order, not the mode numbers. The number goes to SetLinkMode and
// LinkTypeCaption, so "mnControl" with 3 must meet the caption "Control" there.
const TypeItem kTypeItems[] = {{"mnDisabled", 0}, {"mnControl", 3}, {"mnTrack", 1},
                               {"mnRover", 2},    {"mnTerminal", 4}, {"mnGraph", 5}};

// The flags one click flips; redraw: the views are redrawn when the simulation is stopped.
struct FlagItem {
    const char *name;
    // Points at the setting itself, so clicks and check marks work on the same variable.
    bool *flag;
    bool redraw;
};
// A new switch needs a row here and an entry of the same name in LinkMenuEntries; the click and
// the check mark then follow from the row.
const FlagItem kFlagItems[] = {
    {"mnLaunchTrajectory", &LaunchTrajectory, false},
    {"mnLandingManeuver", &LandingManeuver, false},
    {"mnSatelliteControl", &SatelliteControl, false},
    {"mnDoublePrecision", &DoublePrecision, false},
    {"mnWaitForDevice", &WaitDevice, false},
    {"mnTestMode", &TestMode, false},
    {"mnLogInput", &LogInput, false},
    {"mnLogInput2", &LogInput2, false},
    {"mnLogOutput", &LogOutput, false},
    {"mnFullDataLog", &FullDataLog, false},
    {"mnTrackingLog", &TrackLog, false},
    {"mnTrackingSync", &TrackSync, false},
    {"mnRelativeAngles", &RelativeAngles, true},
    {"mnPathAltitudes", &TrackAltitude, true},
    {"mnSavePassword", &SavePassword, false},
    {"mnAutoSaveLog", &AutoSaveLog, false},
};

// The position is the value stored in TrackFollow: 0 auto, 1 station, 2 object.
const char *const kFollowItems[] = {"mnFollowAuto", "mnFollowStation", "mnFollowObject"};
// These captions are data too: ParsePeriod turns them into the TrackRefresh value, so a changed
// text changes the setting. Their count must stay at the ten the loops below use.
const char *const kRefreshCaptions[] = {"1 sec", "5 sec",  "15 sec", "30 sec", "1 min",
                                        "2 min", "5 min", "10 min", "30 min", "1 hour"};
const char *const kDefaultModels[kModelLists] = {"Rover", "Station", "Tracking"};
// Same order as kDefaultModels and ModelListNames; the list number indexes all three.
std::string *const kModelVariables[kModelLists] = {&RoverModel, &StationModel, &TrackingModel};

// The index counts from 0 and the name from 1: 0 gives "mnRefresh1", 9 gives "mnRefresh10".
std::string RefreshName(int i) { return "mnRefresh" + std::to_string(i + 1); }

// Does nothing while RunState is not 0.
void RedrawWhenStopped() {
    if (RunState == 0)
        CallLinkHook(LinkHooks.RedrawViews, -2);
}

} // namespace

const char *const ModelListNames[kModelLists] = {"mnRoverModels", "mnStationModels",
                                                 "mnTrackModels"};

const std::vector<LinkMenuEntry> &LinkMenuEntries() {
    static const std::vector<LinkMenuEntry> entries = [] {
        std::vector<LinkMenuEntry> e = {
            {"mnDisabled", "Disabled", ""},
            {"mnControl", "Control", ""},
            {"mnTrack", "Tracking", ""},
            {"mnRover", "Rover", ""},
            {"mnTerminal", "Terminal", ""},
            {"mnGraph", "Graph", ""},
            {"mnS1", "-", ""},
            {"mnOptions", "Options", "", true},
            {"mnNMEAoutput", "NMEA output", "mnOptions"},
            {"mnBinaryMode", "Binary mode", "mnOptions"},
            {"mnTextMode", "Text mode", "mnOptions"},
            {"mnDoublePrecision", "Double precision", "mnOptions"},
            {"mnSO1", "-", "mnOptions"},
            {"mnWaitForDevice", "Wait for device", "mnOptions"},
            {"mnTestMode", "Test mode", "mnOptions"},
            {"mnSO2", "-", "mnOptions"},
            {"mnLogInput", "Log link input", "mnOptions"},
            {"mnLogInput2", "Log station input", "mnOptions"},
            {"mnLogOutput", "Log output", "mnOptions"},
            {"mnFullDataLog", "Full data log", "mnOptions"},
            {"mnTrackingLog", "Tracking log", "mnOptions"},
            {"mnTrackingSync", "Tracking sync", "mnOptions"},
            {"mnSO3", "-", "mnOptions"},
            {"mnFollowMode", "Tracking follow", "mnOptions", true},
            {"mnFollowAuto", "Auto", "mnFollowMode"},
            {"mnFollowStation", "Station", "mnFollowMode"},
            {"mnFollowObject", "Object", "mnFollowMode"},
            {"mnRefreshTime", "Refresh time", "mnOptions", true},
        };
        // The entries keep only character pointers, so these strings must live as long as the
        // entries do. The fixed array never moves them, and each is assigned before its pointer is
        // taken.
        static std::array<std::string, 10> refreshNames;
        for (int i = 0; i < 10; ++i) {
            refreshNames[i] = RefreshName(i);
            e.push_back({refreshNames[i].c_str(), kRefreshCaptions[i], "mnRefreshTime"});
        }
        const LinkMenuEntry tail[] = {
            {"mnRelativeAngles", "Relative angles", "mnOptions"},
            {"mnPathAltitudes", "Path altitudes", "mnOptions"},
            {"mnSavePassword", "Save password", "mnOptions"},
            {"mnAutoSaveLog", "Auto save log", "mnOptions"},
            {"mnModels", "Models", "", true},
            {"mnRoverModels", "Rover model", "mnModels", true},
            {"mnStationModels", "Station model", "mnModels", true},
            {"mnTrackModels", "Tracking model", "mnModels", true},
            {"mnRefreshModels", "Refresh models", "mnModels"},
            {"mnS2", "-", ""},
            {"mnLaunchTrajectory", "Launch trajectory", ""},
            {"mnLandingManeuver", "Landing maneuver", ""},
            {"mnSatelliteControl", "Satellite control", ""},
        };
        e.insert(e.end(), std::begin(tail), std::end(tail));
        return e;
    }();
    return entries;
}

std::vector<LinkMenuCheck> LinkMenuChecks(const std::string &modeText) {
    std::vector<LinkMenuCheck> checks;
    // The type items follow the text passed in, not LinkMode, so a text that matches no caption
    // leaves all six unchecked.
    for (const TypeItem &t : kTypeItems)
        checks.push_back({t.name, modeText == LinkTypeCaption(t.mode)});
    checks.push_back({"mnNMEAoutput", NMEAOutput != 0});
    checks.push_back({"mnBinaryMode", !TextMode});
    checks.push_back({"mnTextMode", TextMode});
    for (const FlagItem &f : kFlagItems)
        checks.push_back({f.name, *f.flag});
    for (int i = 0; i < 3; ++i)
        checks.push_back({kFollowItems[i], TrackFollow == i});
    // Compares parsed periods, so a TrackRefresh that equals none of the ten captions leaves every
    // refresh item unchecked.
    for (int i = 0; i < 10; ++i)
        checks.push_back({RefreshName(i), ParsePeriod(kRefreshCaptions[i]) == TrackRefresh});
    return checks;
}

// Tries the tables one after another and stops at the first match. Separators and submenu headings
// are in no table, so they give false like an unknown name.
bool ClickLinkMenuItem(const std::string &name) {
    for (const TypeItem &t : kTypeItems)
        if (name == t.name) {
            SetLinkMode(t.mode, true);
            // These two redraw even when the type was current already.
            if (t.mode == 0)
                CallLinkHook(LinkHooks.RedrawViews, -2);
            else if (t.mode == 1)
                RedrawWhenStopped();
            return true;
        }
    for (const FlagItem &f : kFlagItems)
        if (name == f.name) {
            *f.flag = !*f.flag;
            if (f.redraw)
                RedrawWhenStopped();
            // The row is recognised by its variable, not its name. An input graph on show is drawn
            // again with the new precision setting; a hidden one is left alone.
            if (f.flag == &DoublePrecision && CallLinkHook(LinkHooks.Graph2Visible))
                CallLinkHook(LinkHooks.DrawInputGraph);
            return true;
        }
    for (int i = 0; i < 3; ++i)
        if (name == kFollowItems[i]) {
            // Set before the redraw, so that the views are drawn with the new choice.
            TrackFollow = i;
            RedrawWhenStopped();
            return true;
        }
    for (int i = 0; i < 10; ++i)
        if (name == RefreshName(i)) {
            TrackRefresh = ParsePeriod(kRefreshCaptions[i]);
            // The new interval counts from now for every open tracking end.
            CallLinkHook(LinkHooks.RestartTrackingPolls);
            return true;
        }
    // NMEAOutput is a number, not a flag: any value other than 0 goes to 0, and 0 goes to 1.
    if (name == "mnNMEAoutput")
        NMEAOutput = NMEAOutput == 0 ? 1 : 0;
    else if (name == "mnBinaryMode")
        TextMode = false;
    else if (name == "mnTextMode")
        TextMode = true;
    else if (name == "mnRefreshModels")
        CallLinkHook(PresetHooks.LoadModels, true, true);
    else
        return false;
    return true;
}

// The list number is used as an index unchecked and must be 0 to 2. With no captions yet, names
// "Rover" and "Scout" and an empty RoverModel, the captions become "Default", "Rover", "Scout" and
// the checks false, true, false.
std::vector<bool> SyncModelList(int32_t list, std::vector<std::string> &captions,
                                const std::vector<std::string> &names) {
    if (captions.empty())
        captions.push_back("Default");
    // Item 0 has no name behind it, hence the one extra; surplus captions drop off the end.
    captions.resize(names.size() + 1);
    const std::string &model = *kModelVariables[list];
    // Both outcomes give a temporary string, which the reference keeps alive until the function
    // returns.
    const std::string &checked = model.empty() ? kDefaultModels[list] : model;
    std::vector<bool> checks(captions.size(), false);
    for (size_t i = 0; i < names.size(); ++i) {
        captions[i + 1] = names[i];
        checks[i + 1] = names[i] == checked;
    }
    return checks;
}

// A list number out of range is ignored before it can index the table. Item 0 stores an empty
// name, which SyncModelList later shows as a check on the list's default name.
void ClickModelItem(int32_t list, int32_t index, const std::string &caption) {
    if (list < 0 || list >= kModelLists)
        return;
    *kModelVariables[list] = index == 0 ? std::string() : caption;
    // The variable is set first, so the reload already finds the new choice.
    CallLinkHook(PresetHooks.LoadModels, true, true);
    if (list == 0)
        CallLinkHook(LinkHooks.SetModelCaption, RoverModel.empty() ? "Rover" : RoverModel);
}

} // namespace tarvo
