/*
 * Publishes the saved-path, KML, tracking and Google Earth link functions in the main-service,
 * preset, demo, link and render tables. Functions whose signature fits are stored directly; the
 * others get a small adapter.
 */
#include "app/bind_areas.h"

#include "engine/demo_hooks.h"
#include "links/globe_link.h"
#include "links/link_hooks.h"
#include "links/path_commands.h"
#include "links/path_list.h"
#include "render/render_hooks.h"
#include "startup/preset_hooks.h"
#include "startup/window_model.h"
#include "ui/main/services.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvo {

void BindPaths(MainWindow &) {
    MainServices.AddSavedPath = AddSavedPath;
    MainServices.DeleteSavedPath = DeleteSavedPath;
    MainServices.SelectSavedPath = SelectSavedPath;
    MainServices.ClearSavedPaths = ClearSavedPaths;
    MainServices.ClearKmlPaths = ClearKmlPaths;
    MainServices.ClearTrackingPaths = ClearTrackingPaths;
    MainServices.ClearAllPaths = ClearAllPaths;
    MainServices.LoadedPathName = [] { return PathFileName; };
    PresetHooks.ClearKmlPaths = [](bool) { ClearKmlPaths(false); };
    DemoHooks.ClearKmlPaths = [] { ClearKmlPaths(false); };

    MainServices.LoadPath = [](const std::string &name, bool redraw) {
        // LoadPath gets a local copy, since the argument of the service is const.
        std::string path = name;
        LoadPath(path, redraw);
    };
    MainServices.SavePath = [](const std::string &name) {
        std::string path = name;
        SavePath(path);
    };

    LinkHooks.OpenDocument = [](const std::string &path) {
        // fromLocalFile keeps the path literal, so a name such as a#1.kml is not cut at the # as a
        // URL fragment. The result is false when the desktop could not open it.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    MainServices.GoogleEarthLink = GoogleEarthLink;
    RenderHooks.GoogleEarthLink = GoogleEarthLink;
    RenderHooks.GoogleEarthChecked = [] { return Check("mnPanelsGoogleEarth").Checked(); };
}

} // namespace tarvo
