/*
 * Loads, edits and saves the user's links, waypoints, rover commands, notes and variables. Loaders
 * turn a file into one of the global lists or pass its content to the frontend through
 * PresetHooks; savers build the text again from the list or ask the frontend for it. AddLink and
 * RemoveLink change the list in memory only, so SaveLinks has to follow for the change to last.
 * SaveWaypoints depends on LoadWaypoints having run before it.
 */
#include "startup/small_lists.h"

#include "common/codepage.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/text.h"
#include "engine/frontend.h"
#include "startup/startup.h"
#include "startup/status_note.h"

#include <fstream>

namespace tarvo {

std::vector<LinkEntry> Links;
std::string HomePageAddress;
std::vector<Waypoint> Waypoints;
int32_t WaypointCount = 0;
int32_t CurrentWaypoint = 0;
std::vector<RoverCommandItem> RoverCommands;

namespace {

// Nothing is saved before a load: an empty list would wipe or delete the user's file.
bool WaypointsLoaded = false;

// Lines of a text up to the first empty one.
std::vector<std::string> ListLines(const std::string &text) {
    std::vector<std::string> lines;
    // Positions count from 1 and 0 ends the loop, so an empty text never reaches NextLine.
    int32_t pos = text.empty() ? 0 : 1;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        lines.push_back(std::move(line));
    }
    return lines;
}

double NumberOrZero(std::string &text) {
    std::string field = NextField(text);
    double value = 0;
    SkipOnError([&] { value = NextDouble(field); });
    return value;
}

} // namespace

// Copies the address as it is now; a later change of HomePageAddress does not reach the list.
void DefaultLinks() {
    Links = {{"Home page", HomePageAddress}};
}

void LoadLinks() {
    ShowStatus("Loading links …");
    Links.clear();
    for (std::string line : ListLines(ReadAllText(DataFolder + "Links.lst"))) {
        LinkEntry link;
        // NextField takes the name off the front of the line, so what remains is the address.
        link.Name = NextField(line);
        link.Url = line;
        Links.push_back(std::move(link));
    }
    if (Links.empty())
        DefaultLinks();
    ShowStatus("");
}

void SaveLinks() {
    if (Links.empty())
        return;
    std::string text;
    for (const LinkEntry &link : Links) {
        // The first comma ends the name on reading, so a name must not hold one: "Maps, local" is
        // written as "Maps local".
        text += RemoveAll(link.Name, ",");
        if (link.Name != "-" && !link.Url.empty())
            text += "," + link.Url;
        text += "\r\n";
    }
    WriteTextIfChanged(DataFolder + "Links.lst", text);
}

void AddLink() {
    std::string name, url;
    if (!CallFrontend(PresetHooks.BrowserPage, name, url))
        return;
    if (Links.empty())
        DefaultLinks();
    const std::string lower = LCase(name);
    // Without a greater name the link goes to the end. The search starts at 1 to keep the first
    // link in place, and equal names are passed over: adding "beta" to Home page, Alpha, Gamma
    // stops at i = 2, before Gamma.
    size_t at = Links.size();
    for (size_t i = 1; i < Links.size(); ++i)
        if (LCase(Links[i].Name) > lower) {
            at = i;
            break;
        }
    Links.insert(Links.begin() + static_cast<std::ptrdiff_t>(at), LinkEntry{name, url});
}

void RemoveLink() {
    std::string name, url;
    // The first link cannot be removed, so with fewer than two the browser is not even asked.
    if (Links.size() < 2 || !CallFrontend(PresetHooks.BrowserPage, name, url))
        return;
    for (size_t i = 1; i < Links.size(); ++i)
        if (Links[i].Url == url) {
            Links.erase(Links.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void LoadWaypoints(bool redraw) {
    ShowStatus("Loading waypoints …");
    // The blank element 0 gives the first waypoint index 1.
    Waypoints.assign(1, Waypoint{});
    WaypointCount = 0;
    for (std::string line : ListLines(ReadAllText(DataFolder + "Waypoints.csv"))) {
        Waypoint w;
        w.X = NumberOrZero(line);
        w.Y = NumberOrZero(line);
        Waypoints.push_back(w);
        ++WaypointCount;
    }
    if (WaypointCount == 0)
        Waypoints.clear();
    WaypointsLoaded = true;
    // Raising to 1 comes before capping at the count, so that an empty list ends at 0: with no
    // waypoints 0 becomes 1, then 0 again; with three, 5 becomes 3.
    if (CurrentWaypoint <= 0)
        CurrentWaypoint = 1;
    if (CurrentWaypoint > WaypointCount)
        CurrentWaypoint = WaypointCount;
    ShowStatus("");
    if (redraw)
        CallFrontend(PresetHooks.UpdateMap, true);
}

void SaveWaypoints() {
    if (!WaypointsLoaded)
        return;
    const std::string path = DataFolder + "Waypoints.csv";
    if (WaypointCount <= 0) {
        DeleteFileAsk(path, false);
        return;
    }
    std::string text;
    // WaypointCount is a separate global, so the array's size bounds the index as well.
    for (int32_t i = 1; i <= WaypointCount && i < static_cast<int32_t>(Waypoints.size()); ++i) {
        std::string line;
        // The line is added only once both numbers are converted, so a failure drops that waypoint
        // whole and leaves no half line.
        if (SkipOnError([&] {
                line = NumberText(Waypoints[i].X) + "," + NumberText(Waypoints[i].Y) + "\r\n";
            }))
            text += line;
    }
    WriteTextIfChanged(path, text);
}

void LoadRoverCommands() {
    ShowStatus("Loading rover commands …");
    const std::string path = ResolvePath(ModelsFolder + "Rover.ini");
    // Returning here leaves both RoverCommands and the shown menu untouched.
    if (!std::ifstream(path, std::ios::binary)) {
        ShowStatus("");
        return;
    }
    const std::string text = ReadAllText(path);
    std::vector<RoverCommandItem> items;
    int32_t pos = text.empty() ? 0 : 1;
    while (pos > 0) {
        const std::string line = NextLine(text, pos);
        if (line.empty())
            continue;
        const size_t semicolon = line.find(';');
        // The caption shows the description in brackets: "Stop;all wheels" gives the caption
        // "Stop; (all wheels)" and the description "all wheels".
        if (semicolon == std::string::npos)
            items.push_back({line, ""});
        else
            items.push_back({ReplaceAll(line, ";", "; (") + ")", line.substr(semicolon + 1)});
    }
    if (items.empty())
        items.push_back({"…", ""});
    RoverCommands = items;
    CallFrontend(PresetHooks.ShowRoverCommands, RoverCommands);
    ShowStatus("");
}

namespace {

// The notes file is Windows-1252 while its text fits that code page, else UTF-8, so that no
// character the user typed turns into "?"; it is read in the form it was written.
std::string ReadNotes(const std::string &path) {
    std::string bytes;
    if (!ReadAllBytes(path, bytes))
        return "";
    // Plain ASCII takes the conversion path too, which leaves it unchanged.
    return IsNonAsciiUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

void WriteNotes(const std::string &path, const std::string &text) {
    if (FitsCp1252(text)) {
        WriteTextIfChanged(path, text);
        return;
    }
    std::string current;
    ReadAllBytes(path, current);
    // The comparison is on raw bytes because this form is stored as UTF-8, without conversion.
    if (current != text)
        WriteAllBytes(path, text);
}

} // namespace

void LoadNotepad() {
    ShowStatus("Loading notepad …");
    CallFrontend(PresetHooks.SetNotepadText, ReadNotes(DataFolder + "Notepad.txt"));
    LoadVariables();
    ShowStatus("");
}

void SaveNotepad() {
    // Without a Notepad window there is no text to save: the file stays as it is.
    if (PresetHooks.NotepadText)
        WriteNotes(DataFolder + "Notepad.txt", CallFrontend(PresetHooks.NotepadText));
    SaveVariables();
}

void LoadVariables() {
    const std::string text = ReplaceAll(ReadAllText(DataFolder + "Variables.lst"), "\r\n", "\n");
    size_t start = 0;
    // Empty lines do not end this list: "a\r\nb\r\n" gives the pieces "a", "b" and a last empty
    // one, found when start equals the size.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('\n', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        CallFrontend(PresetHooks.DefineVariable, piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void SaveVariables() {
    // Without the hook the list is unknown, which is not the same as empty, so the file is kept.
    if (!PresetHooks.VariableList)
        return;
    std::string list = CallFrontend(PresetHooks.VariableList);
    if (list.empty())
        list = "No variables defined\r\n";
    WriteTextIfChanged(DataFolder + "Variables.lst", list);
}

} // namespace tarvo
