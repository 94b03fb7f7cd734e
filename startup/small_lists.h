// Four small user lists in text files: the web links of the Links menu (Data/Links.lst), the
// waypoints of the local map (Data/Waypoints.csv), the Link window's rover command menu
// (Models/Rover.ini) and the Notepad's text and variables (Data/Notepad.txt,
// Data/Variables.lst). Readers stop at the first empty line unless said otherwise; writers
// rewrite a file only when its text changed.
#pragma once

#include "startup/preset_hooks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct LinkEntry {
    std::string Name; // the menu caption; "-" makes a separator
    std::string Url;
};

struct Waypoint {
    double X = 0; // m
    double Y = 0; // m
};

// Never empty once loaded.
extern std::vector<LinkEntry> Links;
// The program's home page address; none is built in.
extern std::string HomePageAddress;
// Indexed from 1 (element 0 unused); empty when there is no waypoint.
extern std::vector<Waypoint> Waypoints;
extern int32_t WaypointCount;
extern int32_t CurrentWaypoint;
// The rover command menu as last loaded (item 0 "…" when Rover.ini has no command).
extern std::vector<RoverCommandItem> RoverCommands;

// Links.lst: name, ",", address (the rest of the line); no line gives the default list.
void LoadLinks();
// Nothing while the list is empty (not loaded yet).
void SaveLinks();
// The single link "Home page" to HomePageAddress.
void DefaultLinks();
// The browser's current page, sorted in below the first link (duplicates allowed).
void AddLink();
// The first link from index 1 whose address is the browser's current address.
void RemoveLink();

// Waypoints.csv: X, ",", Y in metres. With redraw the local map is redrawn.
void LoadWaypoints(bool redraw);
// Deletes the file when there is no waypoint. Nothing before the first load.
void SaveWaypoints();

// Rover.ini: command, ";", description; empty lines are skipped. A missing file keeps the menu.
void LoadRoverCommands();

void LoadNotepad();
void SaveNotepad();
void LoadVariables();
void SaveVariables();

} // namespace tarvo
