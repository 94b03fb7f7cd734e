// The binders of the program's areas, each in its own file; BindProgram calls them in this order
// after the main window, start-up, its services and the loaders are bound, so an area may
// replace an entry bound before it.
#pragma once

namespace tarvo {

class MainWindow;
class MainMenu;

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
void BindOptionsWindow(MainWindow &main);      // the Options window and its update entries
void BindVideo(MainWindow &main);              // screenshots, recorder, capture mode
void BindMenus(MainWindow &main);
void BindDocking(MainWindow &main);            // panel layout, sizes, window sets
void BindLayouts(MainWindow &main);            // scaled layouts, input box
void BindTip(MainWindow &main);                // the tooltip window
void BindSetup(MainWindow &main);              // the Setup window, launch setters, preset dialogs
void BindStages(MainWindow &main);             // the Stages window, its menus and hooks
void BindTools(MainWindow &main);              // the Notepad
void BindData(MainWindow &main);               // the Data window and the entries that repaint it
void BindInputGraph(MainWindow &main);         // the input graph window, its data and link entries
void BindGraph3DTables(MainWindow &main);      // the 3D graph tables, their scaler and settings
void BindCalc(MainWindow &main);               // the Trajectory editor and its settings step
void BindLog(MainWindow &main);                // the Log window and the engine's log text
void BindBurn(MainWindow &main);               // the Burn editor and the burn's window hooks
void BindEditor(MainWindow &main);             // the Propellant editor and its loader hooks
void BindTargetsAndPreset(MainWindow &main);   // the Setup target list's hooks, the Preset editor
void BindMap(MainWindow &main);                // the Map window (from BindTools)
// The main window's popup menu while it exists.
MainMenu *BoundMainMenu();
void BindGraph(MainWindow &main);              // the Graph panel and the entries that repaint it
void BindColors(MainWindow &main);             // the colour selector and the colour walk's rows
void BindPlayers(MainWindow &main);            // the Video and 360º player windows, video sync
void BindOnboard(MainWindow &main);            // the Payload camera windows
void BindFullScreen();                         // the own full screen of Video and Onboard windows
void BindLinkWindows(MainWindow &main);        // the Link and Remote control windows
void BindSearchBrowserHelp(MainWindow &main);  // the Search, Web browser and Help windows
void BindWeather(MainWindow &main);            // weather model, atmosphere and satellite downloads
void BindDemosAndViews(MainWindow &main);      // the demo scenes, model setters, the engine's views
void BindSettingsReset(MainWindow &main);      // reset and reload of settings, presets' setters
void BindWindowMenus(MainWindow &main);        // the windows' popup menus and hover icons

} // namespace tarvo
