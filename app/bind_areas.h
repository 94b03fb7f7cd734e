// The binders of the program's areas, each in its own file; BindProgram calls them in this order
// after the main window, start-up, its services and the loaders are bound, so an area may
// replace an entry bound before it.
#pragma once

namespace tarvo {

class MainWindow;

void BindLabelsAndSelection(MainWindow &main); // fonts, labels, pictures, picking, selection
void BindVehicle(MainWindow &main);            // models, spacecraft, instruments
void BindOptionsAndCameras(MainWindow &main);  // option words, camera operations, aux views
void BindSky(MainWindow &main);                // stars, orbits, small bodies
void BindEarth(MainWindow &main);              // flat pass, places, map layers, terrain
void BindFields(MainWindow &main);             // gravity, magnetic field, atmosphere, wind
void BindOverlays(MainWindow &main);           // overlay pass, info box, cursor, 2D view
void BindWorldCatalogues(MainWindow &main);    // terrain, places, airspaces, KML import
void BindTracks(MainWindow &main);             // track files, GPS logs, the track replay
void BindPaths(MainWindow &main);              // saved paths, path files, the globe link
void BindLinks(MainWindow &main);              // link modes and transports
void BindMouseHooksSync(MainWindow &main);     // mouse, window hooks, sync mode, auto-pan
void BindViewWindows(MainWindow &main);        // View, Model and Model2 windows
void BindToolbar(MainWindow &main);
void BindSettingsWindows(MainWindow &main);    // colour schemes, panel styles, user fonts
void BindVideo(MainWindow &main);              // screenshots, recorder, capture mode
void BindMenus(MainWindow &main);
void BindDocking(MainWindow &main);            // panel layout, sizes, window sets
void BindLayouts(MainWindow &main);            // scaled layouts, input box
void BindTip(MainWindow &main);                // the tooltip window
void BindSetup(MainWindow &main);              // the Setup window, launch setters, preset dialogs
void BindStages(MainWindow &main);             // the Stages window, its menus and hooks
void BindTools(MainWindow &main);              // the Notepad
void BindData(MainWindow &main);               // the Data window and the entries that repaint it
void BindGraph(MainWindow &main);              // the Graph panel and the entries that repaint it

} // namespace tarvo
