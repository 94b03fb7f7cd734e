#include "startup/locations.h"

#include "common/collections.h"
#include "common/coordinate_format.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "engine/catalogue_refs.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "startup/names.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <algorithm>

namespace tarvo {

namespace {

// Parallel to Locations: true for an entry that belongs in Locations.lst (read from it, built
// in, or added by the user).
std::vector<bool> LocationOwned;
// Nothing is saved before a load: an empty list would wipe the user's file.
bool LocationsLoaded = false;

void KeepOwnedInStep() {
    LocationOwned.resize(static_cast<size_t>(std::max<int32_t>(LocationCount, 0)), true);
}

void Finish() {
    if (LocationCount == 0)
        Locations.assign(1, PlaceRecord{});
    else
        Locations.resize(LocationCount);
}

void RemoveAt(int32_t index) {
    KeepOwnedInStep();
    Locations.erase(Locations.begin() + index);
    LocationOwned.erase(LocationOwned.begin() + index);
    --LocationCount;
    if (LocationCount == 0)
        Locations.clear();
}

} // namespace

PlaceRecord ParseLocation(std::string line) {
    PlaceRecord p;
    p.Group = BodyId(NextField(line));
    p.Name = NextField(line);
    std::string field = NextField(line);
    SkipOnError([&] { p.Latitude = ParseAngle(field, false); });
    field = NextField(line);
    SkipOnError([&] { p.Longitude = ParseAngle(field, false); });
    field = NextField(line);
    SkipOnError([&] { p.Altitude = ParseLength(field); });
    return p;
}

std::string LocationLine(const PlaceRecord &p) {
    std::string line = BodyName(p.Group) + "," + p.Name + ",";
    SkipOnError([&] { line += FormatLatitude(p.Latitude, "", 0); });
    line += ",";
    SkipOnError([&] { line += FormatLongitude(p.Longitude, "", 0); });
    line += ",";
    SkipOnError([&] { line += NumberText(p.Altitude); });
    return line;
}

void LoadLocations(bool redraw) {
    ShowStatus("Loading locations …");
    Locations.clear();
    LocationOwned.clear();
    LocationCount = 0;

    // Each file's lines, with the file it came from; an empty line ends the whole list.
    ListFiles(LocationsFolder, "*.lst", false, false, true);
    std::vector<std::string> files = FileList.Texts();
    std::vector<std::pair<std::string, bool>> texts;
    bool any = false;
    for (const std::string &file : files) {
        std::string text = ReadAllText(LocationsFolder + file);
        any = any || !text.empty();
        texts.push_back({std::move(text), LCase(file) == "locations.lst"});
    }
    if (!any)
        texts = {{BuiltInLocation, true}};
    CallFrontend(PresetHooks.ClearLocationMenu);

    bool ended = false;
    for (const auto &[text, owned] : texts) {
        int32_t pos = text.empty() ? 0 : 1;
        while (pos > 0 && !ended) {
            std::string line = NextLine(text, pos);
            if (line.empty()) {
                // The end of a file's text is no empty line; a blank line is.
                ended = pos > 0;
                break;
            }
            Locations.push_back(ParseLocation(line));
            LocationOwned.push_back(owned);
            ++LocationCount;
        }
        if (ended)
            break;
    }
    Finish();
    LocationsLoaded = true;
    LocationAvailable.assign(Locations.size(), 0);
    CallFrontend(PresetHooks.RefreshObjectRefs);
    ShowStatus("");
    if (redraw && RunState == RunStateStopped)
        CallFrontend(PresetHooks.RedrawViews, -2);
}

void SaveLocations() {
    if (!LocationsLoaded)
        return;
    KeepOwnedInStep();
    std::string text;
    for (int32_t i = 0; i < LocationCount; ++i)
        if (LocationOwned[i])
            text += LocationLine(Locations[i]) + "\r\n";
    WriteTextIfChanged(LocationsFolder + "Locations.lst", text);
}

void AddLocation(int32_t index) {
    KeepOwnedInStep();
    const std::string name = MissionFields.Text("Location");
    int32_t at = index;
    if (at < 0 || at > LocationCount) {
        const std::string lower = LCase(name);
        at = LocationCount;
        for (int32_t i = 0; i < LocationCount; ++i)
            if (Locations[i].Group != CodeEarth || LCase(Locations[i].Name) > lower) {
                at = i;
                break;
            }
    }
    PlaceRecord p;
    p.Group = CodeEarth;
    p.Name = name;
    SkipOnError([&] { p.Latitude = ParseAngle(MissionFields.Text("Lat"), false); });
    SkipOnError([&] { p.Longitude = ParseAngle(MissionFields.Text("Lon"), false); });
    SkipOnError([&] { p.Altitude = ParseLength(MissionFields.Text("Alt")); });
    Locations.resize(LocationCount);
    Locations.insert(Locations.begin() + at, p);
    LocationOwned.insert(LocationOwned.begin() + at, true);
    ++LocationCount;
    LocationAvailable.assign(Locations.size(), 0);
}

void DeleteLocation(int32_t index) {
    if (index == -1) {
        const std::string name = MissionFields.Text("Location");
        for (int32_t i = 0; i < LocationCount; ++i)
            if (Locations[i].Name == name) {
                index = i;
                break;
            }
    }
    if (index < 0 || index >= LocationCount)
        return;
    RemoveAt(index);
    LocationAvailable.assign(Locations.size(), 0);
}

void ClearLocations() {
    for (int32_t i = 0; i < LocationCount;) {
        if (Locations[i].Group == CodeEarth)
            RemoveAt(i);
        else
            ++i;
    }
    LocationAvailable.assign(Locations.size(), 0);
}

} // namespace tarvo
