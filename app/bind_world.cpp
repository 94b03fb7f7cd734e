/*
 * Gives the terrain and KML import code its questions to the user, its event handling and its tool
 * switching, and offers the airspace update to the main window as a service.
 */
#include "app/bind_areas.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "startup/kml_import.h"
#include "startup/terrain_grids.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"

namespace tarvo {

void BindWorldCatalogues(MainWindow &main) {
    TerrainHooks.DoEvents = DoEvents;
    TerrainHooks.AskOkCancel = [](const std::string &prompt) {
        return MsgBox(prompt, MbOkCancel | MbExclamation, AppTitle()) == ResultOk;
    };
    // Holds the main window by reference, so the hook must not be called after that window is
    // gone.
    TerrainHooks.MainWindowVisible = [&main] { return main.isVisible(); };
    KmlImportHooks.SetTools = [](int32_t bits, int32_t mode) {
        CallService(MainServices.SetTools, bits, mode);
    };
    KmlImportHooks.Confirm = [](const std::string &title, const std::string &text) {
        // The hook takes the title first, MsgBox takes it last.
        return MsgBox(text, MbOkCancel | MbQuestion, title) == ResultOk;
    };
    KmlImportHooks.AppTitle = AppTitle;
    MainServices.UpdateAirspacesFromKml = [](bool switchTool, bool offerDownload) {
        UpdateAirspacesFromKml(switchTool, offerDownload);
    };
}

} // namespace tarvo
