#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "engine/setup_hooks.h"
#include "frame/picking.h"
#include "platform/toolkit/picture_box.h"
#include "render/fonts.h"
#include "render/labels.h"
#include "render/selection.h"
#include "startup/catalogue_hooks.h"
#include "startup/preset_hooks.h"
#include "state/settings.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"

namespace tarvo {

void BindLabelsAndSelection(MainWindow &main) {
    // The glyphs are printed into the main window's hidden picture boxes.
    FontGlyphBox = main.Fnt;
    ReportFontSource = main.Report;
    ModelFontSource = main.ModelFont;

    // The loaders and the engine lie below the renderer: they reach the selection through
    // their own tables.
    CatalogueHooks.RefreshObjectRefs = [] { RefreshObjectRefs(); };
    PresetHooks.RefreshObjectRefs = [] { RefreshObjectRefs(); };
    SetupHooks.FindObject = [](int32_t kind, const std::string &text) {
        return FindObject(kind, text);
    };
    EngineFrontend.GetObjectPosition = [](int32_t kind, int32_t index, double &x, double &y,
                                          double &z) {
        return GetObjectPosition(ObjectRef{kind, index}, x, y, z);
    };
    EngineFrontend.SelectedObject = [](int32_t &kind, int32_t &index) {
        kind = Selected.Kind;
        index = Selected.Index;
    };

    // The main window's keys, menus and mouse.
    MainServices.SetShowLogo = [](int32_t mode) { SetShowLogo(mode); };
    MainServices.FontTextures = [] { return FontTextures; };
    MainServices.SetFontTextures = [](bool on) { FontTextures = on; };
    MainServices.ReloadFonts = [](bool redraw, bool status) { ReloadFonts(redraw, status); };
    MainServices.ShowObjectPage = [](bool toggle) { ShowObjectPage(toggle); };
    MainServices.PickObject = [](double x, double y, ViewData &view, int32_t shift) {
        PickObject(static_cast<float>(x), static_cast<float>(y), view, static_cast<int16_t>(shift));
    };
}

} // namespace tarvo
