// The look of the program: the colour schemes, the panel style key and the four user fonts with
// their holders, bound to the settings reader and the main window's services.
#include "app/bind_areas.h"

#include "platform/toolkit/colour.h"
#include "platform/toolkit/picture_box.h"
#include "render/fonts.h"
#include "startup/colour_values.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/window_model.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/font_holders.h"
#include "ui/settings/look_walk.h"
#include "ui/settings/user_fonts.h"

#include <QPointer>

namespace tarvo {
namespace {

QPointer<SetupStandIn> setupStandIn;
QPointer<MainWindow> mainWindow;

HolderFontControl panelsFont{[]() -> StyleTarget * { return LoadedWindow("Setup"); }};
HolderFontControl viewerFont{[]() -> StyleTarget * { return mainWindow.data(); }};
HolderFontControl reportFont{
    []() -> StyleTarget * { return mainWindow ? mainWindow->Report : nullptr; }};
HolderFontControl modelFont{
    []() -> StyleTarget * { return mainWindow ? mainWindow->ModelFont : nullptr; }};

void BindFont(const char *key, HolderFontControl &holder) {
    FontEntry &f = Font(key);
    f.control = &holder;
    f.toText = [&holder] { return holder.Text(); };
}

} // namespace

void BindSettingsWindows(MainWindow &main) {
    mainWindow = &main;
    // System colours resolve from the toolkit's palette-derived table.
    SystemColourSource = [](int32_t index) { return GetSysColor(index); };

    // Until the Setup window is built, a hidden window of its own holds the panels font; the
    // real one replaces it in the registry under the same name.
    if (!FindWindow("Setup")) {
        setupStandIn = new SetupStandIn(&main);
        RegisterWindow("Setup", setupStandIn);
    }
    SetupFontControl = &panelsFont;
    BindFont("PanelsFont", panelsFont);
    BindFont("ViewerFont", viewerFont);
    BindFont("ReportFont", reportFont);
    BindFont("ModelFont", modelFont);
    FontTextColour = [](const std::string &font) -> int32_t {
        constexpr int32_t buttonText = static_cast<int32_t>(0x80000012u);
        if (font == "ViewerFont")
            return viewerFont.TextColour(MainForeColor);
        if (font == "ModelFont")
            return modelFont.TextColour(0);
        if (font == "ReportFont")
            return reportFont.TextColour(0xFFFFFF);
        return panelsFont.TextColour(buttonText);
    };

    auto &h = SettingsHooks;
    h.ApplyColors = [](int32_t theme) { ApplyColors(theme, false); };
    h.ApplyFonts = [](bool relayout) { ApplyFonts(nullptr, relayout); };
    // A window built on its first use takes the fonts and colours the others took.
    LateWindowLook = [](const std::string &name) {
        ApplyFontsTo(name);
        ApplyColorsTo(name);
    };
    h.SetDefaultFonts = [&main] {
        SetFont(nullptr, "", 8, false, false, -1);
        SetFont(&main, "", 8, false, false, -1);
    };
    MainServices.SetPanelsStyle = [](int32_t style, bool apply) { SetPanelsStyle(style, apply); };
    BindOptionsWindow(main);
    if (!PresetHooks.BurnUpdate)
        PresetHooks.BurnUpdate = [] { CallService(MainServices.BurnUpdate, -2, 0, true, false); };
}

} // namespace tarvo
