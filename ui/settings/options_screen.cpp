// The Screen tab: the look of the program, OpenGL, screenshots and video, the textures and
// display switches of the 3D viewer, units and formats, the camera reversal and the tooltips.
// Three boxes hold their settings themselves (SnapPanels, UseOpenGL, VerticalSync); every other
// control mirrors a program-wide variable.
#include "common/computation_library.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/timespan_format.h"
#include "common/value_helpers.h"
#include "engine/demos.h"
#include "engine/frontend.h"
#include "engine/reset.h"
#include "frame/aux_views.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "render/body_textures.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "startup/preset_hooks.h"
#include "startup/settings_pending.h"
#include "startup/small_lists.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/main/docking.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/options_window.h"
#include "ui/settings/setting_rows.h"
#include "world/bodies.h"

#include <array>
#include <cmath>

namespace tarvo {
namespace {

using R = RowContext;
using K = RowKind;

bool Stopped() {
    return RunState == RunStateStopped;
}
// The stored flags are 0 or -1, so readers test for nonzero rather than for 1. Truth(true) gives
// -1 and Truth(false) gives 0.
int16_t Truth(bool on) {
    return on ? -1 : 0;
}
bool HasContext() {
    return MainView.GLContext != nullptr;
}

// Does nothing unless the simulation is stopped, so a handler may call it without testing the run
// state first. Calls placed after it in a handler are not covered by that test and need their own.
void RedrawAndData() {
    if (!Stopped())
        return;
    RedrawViews(-2);
    CallService(MainServices.RefreshDataPanel);
}

// The item of value in a value table; -1 (selects nothing) for a value not in it.
template <class T, size_t N> int16_t ItemOf(const std::array<T, N> &values, T value) {
    // Compares for exact equality, also for the doubles of ShadowValues: 0.3 gives item 2, while
    // 0.31 is in no slot and gives -1, which leaves the list without a selection.
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return static_cast<int16_t>(i);
    return -1;
}
// Stores the value of an item and reports whether there was one. On a negative item or one past
// the end it returns false and leaves value untouched, so a handler can pass the setting itself
// and return at once. T is deduced from both the array and the variable, so the two must have
// exactly the same type.
template <class T, size_t N> bool ValueOf(const std::array<T, N> &values, int16_t item, T &value) {
    if (item < 0 || size_t(item) >= N)
        return false;
    value = values[size_t(item)];
    return true;
}

// Each array runs parallel to the "|"-separated list of its row in Rows: item 2 of TileTextures,
// "4 x 2", stores 4, and item 2 of SunShadow, "Normal", stores 0.3. Adding or moving an item means
// changing both places alike.
constexpr std::array<int32_t, 3> TileValues{1, 2, 4};
constexpr std::array<double, 5> ShadowValues{-0.1, 0, 0.3, 0.6, 2};

void SelectIn(const R &r, int32_t item) {
    r.List().SelectItem(static_cast<int16_t>(item), true, false, false);
}

// A tool box writes its bit of RenderTools through SetTools.
template <int32_t Bit> void ToolClick(const R &r, int16_t &) {
    // The bit is a template argument, so each tool gets a plain function of its own that fits the
    // click column of Rows without capturing anything. ToolShow must be given the same bit, or the
    // box would show another tool's state.
    SetTools(Bit, r.Checked() ? -1 : 0);
}
template <int32_t Bit> void ToolShow(const R &r) {
    r.SetChecked((RenderTools & Bit) != 0);
}

// Box n of a three-box row flips bit n - 1 of its word; the row shows the word exclusive-or 6.
void FlipBit(int32_t &word, int16_t box) {
    // Box 3 flips 1 << 2, which is 4. From a word of 0 the row shows 0 ^ 6 = 6, boxes 2 and 3
    // ticked; a click on box 3 makes the word 4 and the row shows 4 ^ 6 = 2, only box 2 ticked.
    // The click toggles instead of copying the tick, so word and row must agree beforehand. Other
    // box numbers change nothing.
    if (box >= 1 && box <= 3)
        word ^= 1 << (box - 1);
}

// --- The handlers and read-backs ----------------------------------------------------------

void ShowColorClick(const R &, int16_t &) {
    ActivateWindow("Colors");
}

// Only ticking the box arranges the panels; unticking moves nothing. There is no variable to write
// here, because the box itself holds the setting and the entry "Options.SnapPanels" reads it from
// there.
void SnapClick(const R &r, int16_t &) {
    if (r.Checked())
        ArrangePanels();
}

// The border has no variable in this tab. The click passes the tick on to the "Main.Border" entry
// and BorderShow reads it back from there, so a change made elsewhere appears at the next update.
void BorderClick(const R &r, int16_t &) {
    Check("Main.Border").SetChecked(r.Checked());
}
void BorderShow(const R &r) {
    r.SetChecked(Check("Main.Border").Checked());
}

void OpenGLClick(const R &r, int16_t &) {
    // StartOpenGL can fail and return null; the box then loses its tick again, so it shows what is
    // in use and not what was asked for. The views are redrawn on either path, since the renderer
    // may have changed.
    if (r.Checked())
        r.SetChecked(StartOpenGL(true) != nullptr);
    else
        StopOpenGL();
    RedrawViewsWhenStopped();
}
void OpenGLShow(const R &r) {
    // Reads the context itself and not a stored wish, so the box follows OpenGL being started or
    // stopped by any other route.
    r.SetChecked(HasContext());
}

void SyncClick(const R &r, int16_t &) {
    // The swap interval belongs to an OpenGL context, so without one nothing is called and the
    // tick just stays in the box. An interval of 1 waits for one vertical blank per buffer swap, 0
    // does not wait.
    if (HasContext())
        libtarvo::wglSwapIntervalEXT(r.Checked() ? 1 : 0);
}

void AntialiasingClick(const R &r, int16_t &) {
    // In an item such as "x 16" the number begins at the third character, so the text is read from
    // there. AntialiasingShow writes the same form, and the two must change together.
    const double n = ReadQuantity(LeadingNumber, Mid(r.List().Text(), 3));
    // Written as a negated "less than" so that NaN is turned away too, as every ordered comparison
    // with NaN is false. The limit also keeps the cast to int32_t below in range.
    if (!(std::fabs(n) < 1e9))
        return;
    const auto samples = static_cast<int32_t>(std::nearbyint(n));
    // Picking the value already in use ends here, so the run command is not posted again for no
    // change.
    if (samples == Antialiasing)
        return;
    Antialiasing = samples;
    // Without a context the new sample count is only stored. With one, the command is posted first
    // and DoEvents is called after it.
    if (HasContext()) {
        CallService(MainServices.PostRunCommand, 6);
        CallFrontend(EngineFrontend.DoEvents);
    }
}
void AntialiasingShow(const R &r) {
    r.List().SetText(Antialiasing == 0 ? "Disabled" : "x " + std::to_string(Antialiasing));
}

void VideoSettingsClick(const R &, int16_t &) {
    CallService(MainServices.VideoRecord, 6, std::string());
}

void FpsShow(const R &r) {
    r.List().SetText(std::to_string(VideoFPS) + " fps");
}
void FpsClick(const R &r, int16_t &) {
    // No frame rate of 0 or below reaches the recorder.
    const double n = std::nearbyint(ReadQuantity(LeadingNumber, r.List().Text()));
    // Accepts 1 to 100 after rounding: "29.97 fps" becomes 30, while 0.4 rounds to 0 and is
    // refused. NaN fails both comparisons, so unreadable text keeps the old rate.
    if (n >= 1 && n <= 100)
        VideoFPS = static_cast<int32_t>(n);
    // Runs for refused input as well, so the box goes back to the rate in use, and an accepted
    // number gets its "fps" ending.
    FpsShow(r);
}

void CaptureModeClick(const R &, int16_t &item) {
    // VideoMode is not written here; the item goes to the service, and CaptureModeShow selects the
    // item at position VideoMode. The order of the row's list therefore fixes the meaning of the
    // numbers, from 0 for "Full screen" to 3 for "Onboard".
    CallService(MainServices.SetCaptureMode, int32_t(item), false);
}
void CaptureModeShow(const R &r) {
    SelectIn(r, VideoMode);
}

void CaptureMouseClick(const R &r, int16_t &) {
    CaptureMouse = r.Checked();
}
void CaptureMouseShow(const R &r) {
    r.SetChecked(CaptureMouse);
}

void TilesClick(const R &, int16_t &item) {
    // Returns before the textures are touched when the item has no value. Otherwise TileTextures
    // already holds the new number when the textures are unloaded and loaded again.
    if (!ValueOf(TileValues, item, TileTextures))
        return;
    UnloadBodyTextures();
    LoadBodyTextures();
    RedrawViewsWhenStopped();
}
void TilesShow(const R &r) {
    SelectIn(r, ItemOf(TileValues, TileTextures));
}

void EarthTextureClick(const R &r, int16_t &) {
    const std::string text = r.List().Text();
    // "Default" is stored as an empty name, and EarthTextureShow turns an empty name back into
    // "Default". The comparison below must use the converted name, or picking "Default" again
    // would count as a change.
    const std::string name = text == "Default" ? std::string() : text;
    if (name == EarthTexture)
        return;
    EarthTexture = name;
    // Display lists belong to an OpenGL context, so the two land limits lists are deleted only
    // while there is one.
    if (HasContext()) {
        DeleteLists(LandLimitsList);
        DeleteLists(LandLimitsFlatList);
    }
    // The Earth texture is reloaded only while the planet textures tool is on. With it off the new
    // name is just kept in EarthTexture and a redraw is asked for.
    if (RenderTools & ToolFlags::PlanetTextures)
        ReloadBodyTexture("Earth", Earth, false);
    else
        RedrawViewsWhenStopped();
}
void EarthTextureShow(const R &r) {
    r.List().SetText(EarthTexture.empty() ? "Default" : EarthTexture);
}

void FontTexturesClick(const R &r, int16_t &) {
    FontTextures = r.Checked();
    ReloadFonts(true, true);
}
void FontTexturesShow(const R &r) {
    r.SetChecked(FontTextures);
}

void ShowErrorsClick(const R &r, int16_t &) {
    ShowErrors = r.Checked();
}
void ShowErrorsShow(const R &r) {
    r.SetChecked(ShowErrors);
}

void HideCursorClick(const R &r, int16_t &) {
    HideCursor = r.Checked();
    // The setting is already stored at this point. With nothing selected there is no marker to
    // show or hide, so neither the timer nor a redraw is needed.
    if (Selected.Kind == 0)
        return;
    if (HideCursor) {
        // The marker shows again and goes 2000 ms from now.
        CursorShown = true;
        // The hook may be unset, so it is tested before the call, as with the other hooks used in
        // this tab.
        if (RenderHooks.RestartCursorTimer)
            RenderHooks.RestartCursorTimer();
    }
    RedrawViewsWhenStopped();
}
void HideCursorShow(const R &r) {
    r.SetChecked(HideCursor);
}

void TipDelayShow(const R &r) {
    r.List().SetText(ToolTipDelay <= 0 ? "Disabled" : FormatPeriod(ToolTipDelay, "", true));
}
void TipDelayClick(const R &r, int16_t &) {
    const double d = ReadQuantity(ParsePeriod, r.List().Text());
    // The NaN test has to come before the clamp, because std::clamp hands NaN through unchanged. A
    // reading of 90 is stored as 60 and one of -5 as 0, which TipDelayShow then displays as
    // "Disabled".
    if (!std::isnan(d))
        ToolTipDelay = std::clamp(d, 0.0, 60.0);
    // Writes the stored delay back in its standard form, whether the typed text was accepted,
    // limited or unreadable.
    TipDelayShow(r);
}

void ViewerModeClick(const R &r, int16_t &) {
    // Passes the item's text and not its position, so the strings in the row's list are what
    // SetViewerMode receives, and renaming an item changes the call. The row has no read-back, so
    // an update leaves this box as it is.
    SetViewerMode(r.List().Text(), true);
}

void MainPlaneClick(const R &, int16_t &item) {
    if (item < 0 || item > 2)
        return;
    MainPlane = item;
    RedrawViewsWhenStopped();
}
void MainPlaneShow(const R &r) {
    SelectIn(r, MainPlane);
}

void UnitsClick(const R &, int16_t &item) {
    if (item < 0)
        return;
    // Item 1, "English", stores -1 and item 0, "Metric", stores 0. A negative item has already
    // returned, so it cannot switch the units to metric by accident.
    EnglishUnits = Truth(item == 1);
    if (Stopped()) {
        // The reset is used only at simulation time 0, where no simulated time is lost. Later in a
        // stopped run the views, the Data panel and the graph panel are refreshed in place
        // instead. While the simulation runs, neither path is taken.
        if (SimTime == 0) {
            ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
        } else {
            RedrawAndData();
            CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 1, 0);
        }
    }
    // These updates do not depend on the run state. The map is updated only when there are
    // waypoints and its hook is set; the materials and the burn are updated after each change of
    // units.
    if (WaypointCount != 0 && PresetHooks.UpdateMap)
        PresetHooks.UpdateMap(true);
    CallService(MainServices.UpdateMaterials);
    CallService(MainServices.BurnUpdate, -3, 0, true, false);
}
void UnitsShow(const R &r) {
    SelectIn(r, EnglishUnits ? 1 : 0);
}

void CoordinatesClick(const R &, int16_t &item) {
    Degrees = item; // -1 for a text of no item: the formatters show decimal degrees
    RedrawAndData();
    // The map part also runs while the simulation does, unlike the redraw above. In a map mode
    // other than 0 the info size is set first, and MapUpdate follows only when MapFollow is off.
    if (RenderHooks.MapMode && RenderHooks.MapMode() != 0) {
        CallService(MainServices.MapInfoSize);
        if (!MapFollow)
            CallService(MainServices.MapUpdate);
    }
}
void CoordinatesShow(const R &r) {
    SelectIn(r, Degrees);
}

void AbsoluteTempClick(const R &r, int16_t &) {
    // The stored flag is the opposite of the box: a tick stores 0 and no tick stores -1.
    // AbsoluteTempShow negates it again, so both sides have to change together. RelativeSpeed and
    // GeoidAltitude are kept the same way, while RelativeTime, MagneticMoment and
    // AtmospherePressures follow their boxes directly.
    AbsoluteTemp = Truth(!r.Checked());
    // RedrawAndData tests the run state itself; this outer test is there for the graph panel call.
    if (Stopped()) {
        RedrawAndData();
        CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 1, 0);
    }
}
void AbsoluteTempShow(const R &r) {
    r.SetChecked(!AbsoluteTemp);
}

void RelativeSpeedClick(const R &r, int16_t &) {
    RelativeSpeed = Truth(!r.Checked());
    RedrawViewsWhenStopped();
}
void RelativeSpeedShow(const R &r) {
    r.SetChecked(!RelativeSpeed);
}

void RelativeTimeClick(const R &r, int16_t &) {
    RelativeTime = Truth(r.Checked());
    RedrawViewsWhenStopped();
}
void RelativeTimeShow(const R &r) {
    r.SetChecked(RelativeTime != 0);
}

void GeoidClick(const R &r, int16_t &) {
    GeoidAltitude = Truth(!r.Checked());
    RedrawAndData();
}
void GeoidShow(const R &r) {
    r.SetChecked(!GeoidAltitude);
}

void MomentClick(const R &r, int16_t &) {
    MagneticMoment = Truth(r.Checked());
    RedrawAndData();
}
void MomentShow(const R &r) {
    r.SetChecked(MagneticMoment != 0);
}

void PressureClick(const R &r, int16_t &) {
    AtmospherePressures = Truth(r.Checked());
    // Makes the same burn update as a change of units, in any run state, and redraws no views.
    CallService(MainServices.BurnUpdate, -3, 0, true, false);
}
void PressureShow(const R &r) {
    r.SetChecked(AtmospherePressures != 0);
}

// The separator shares the LogToFile word with the log columns of the Simulation tab, whose bits
// run from 0x1 to 0x2000000. This is the next bit above them, so a new column must not take it.
constexpr int32_t SemicolonBit = 0x4000000;
void SeparatorClick(const R &r, int16_t &) {
    SetFlag(LogToFile, r.Checked(), SemicolonBit);
}
void SeparatorShow(const R &r) {
    r.SetChecked((LogToFile & SemicolonBit) != 0);
}

void MoveClick(const R &, int16_t &box) {
    FlipBit(InvertMovement, box);
}
void MoveShow(const R &r) {
    r.Row3().SetChecked(InvertMovement ^ 6);
}
void RotateClick(const R &, int16_t &box) {
    FlipBit(InvertRotation, box);
}
void RotateShow(const R &r) {
    r.Row3().SetChecked(InvertRotation ^ 6);
}
void ZoomClick(const R &, int16_t &box) {
    // Only box 3 has a meaning here, matching the row's .active = 3. ZoomShow builds the same
    // pattern as the other camera rows: with InvertZoom off it shows 0 ^ 6 = 6, with it on 4 ^ 6 =
    // 2, so the tick of box 3 disappears.
    if (box == 3)
        InvertZoom = !InvertZoom;
}
void ZoomShow(const R &r) {
    r.Row3().SetChecked((InvertZoom ? 4 : 0) ^ 6);
}

void ShadowClick(const R &, int16_t &item) {
    if (!ValueOf(ShadowValues, item, SunShadow))
        return;
    // The model and 3D graph windows are redrawn in any run state, the main views only while the
    // simulation is stopped.
    DrawModelWindows();
    DrawGraph3DWindows();
    RedrawViewsWhenStopped();
}
void ShadowShow(const R &r) {
    SelectIn(r, ItemOf(ShadowValues, SunShadow));
}

void ShipScaleShow(const R &r) {
    r.List().SetText(FormatRatio(ShipSize, " : "));
}
void ShipScaleClick(const R &r, int16_t &) {
    const double ratio = ReadQuantity(ParseRatio, r.List().Text());
    // NaN fails the first comparison and infinity the second test, so only a positive finite scale
    // is stored. The text is rewritten from ShipSize afterwards, which puts the old scale back
    // after refused input.
    if (ratio > 0 && std::isfinite(ratio)) {
        ShipSize = ratio;
        RedrawViewsWhenStopped();
    }
    ShipScaleShow(r);
}

void IconsClick(const R &, int16_t &box) {
    FlipBit(ShowIcons, box);
    RedrawViewsWhenStopped();
}
void IconsShow(const R &r) {
    r.Row3().SetChecked(ShowIcons ^ 6);
}

constexpr uint8_t Locked = StyleLocked, Numeric = StyleNumeric;

// In the update's order; the layout places the controls by name.
const SettingRow Rows[] = {
    {.name = "ShowColor", .kind = K::Button, .tip = "Show color selector",
     .click = ShowColorClick},
    {.name = "ColorTheme", .kind = K::List, .caption = "Color theme",
     .tip = "Color theme for all the panels and the 3D viewer",
     .list = "System|Black|White|Vista|Win XP|Win 98", .style = Locked,
     .click = [](const R &, int16_t &item) {
         // An item of -1 means that no list item is chosen, so the theme in use stays. PanelsStyle
         // guards its item in the same way.
         if (item >= 0)
             ApplyColors(item, true);
     },
     .show = [](const R &r) { SelectIn(r, ColorTheme); }},
    {.name = "PanelsStyle", .kind = K::List, .caption = "Panels style",
     .tip = "Style used in the buttons of the panels (Ctrl+Alt+F11)",
     .list = "White 3D|Black 3D|Basic 2D", .style = Locked,
     .click = [](const R &, int16_t &item) {
         if (item >= 0)
             SetPanelsStyle(item, true);
     },
     .show = [](const R &r) { SelectIn(r, PanelsStyle); }},
    {.name = "SnapPanels", .kind = K::Check, .caption = "Snap panels to border",
     .tip = "Snap all the panels to the main window border", .checked = 1, .click = SnapClick},
    {.name = "MainBorder", .kind = K::Check, .caption = "Main window border",
     .tip = "Show or hide the 3D viewer window border", .click = BorderClick,
     .show = BorderShow},
    {.name = "UseOpenGL", .kind = K::Check, .caption = "Use OpenGL",
     .tip = "Use OpenGL / 3D or GDI / 2D render (Shift+F11)", .checked = 1,
     .click = OpenGLClick, .show = OpenGLShow},
    {.name = "VerticalSync", .kind = K::Check, .caption = "Vertical sync",
     .tip = "Use vertical synchronization in OpenGL render", .checked = 1, .click = SyncClick},
    {.name = "Antialiasing", .kind = K::List, .caption = "Antialiasing",
     .tip = "Smooth pixel edges in the 3D viewer", .list = "Disabled|x 2|x 4|x 8|x 16",
     .click = AntialiasingClick, .show = AntialiasingShow},
    {.name = "VideoSettings", .kind = K::Button,
     .tip = "Show advanced options for the video recording", .click = VideoSettingsClick},
    {.name = "VideoFPS", .kind = K::List, .caption = "Video frames",
     .tip = "Frames per second used for the video recording",
     .list = "1 fps|2 fps|5 fps|10 fps|15 fps|20 fps|25 fps|30 fps|40 fps|50 fps|60 fps|75 fps|"
             "100 fps",
     .style = Numeric, .click = FpsClick, .show = FpsShow},
    {.name = "VideoMode", .kind = K::List, .caption = "Capture mode",
     .tip = "Use the entire screen, the main window or the View panel for the image and video "
            "recording",
     .list = "Full screen|Main window|View panel|Onboard", .style = Locked,
     .click = CaptureModeClick, .show = CaptureModeShow},
    {.name = "CaptureMouse", .kind = K::Check, .caption = "Capture mouse",
     .tip = "Include mouse icon in the image and video recording", .click = CaptureMouseClick,
     .show = CaptureMouseShow},
    {.name = "TileTextures", .kind = K::List, .caption = "Tile planet textures",
     .tip = "Tile planet textures so the graphic card can load them into memory",
     .list = "1 x 1|2 x 1|4 x 2", .style = Locked, .click = TilesClick, .show = TilesShow},
    {.name = "EarthTexture", .kind = K::List, .caption = "Earth texture",
     .tip = "Texture used in the Earth 3D model", .list = "Default|-|Clouds|Day|Night|White",
     .style = Locked, .click = EarthTextureClick, .show = EarthTextureShow},
    {.name = "PlanetTextures", .kind = K::Check, .caption = "Use planet textures",
     .tip = "Use textures for the planets surface (Alt+X)", .checked = 1,
     .click = ToolClick<ToolFlags::PlanetTextures>, .show = ToolShow<ToolFlags::PlanetTextures>},
    {.name = "TextTextures", .kind = K::Check, .caption = "Use font textures",
     .tip = "Use textures for the labels in the 3D viewer (Alt+F)", .click = FontTexturesClick,
     .show = FontTexturesShow},
    {.name = "SmoothLines", .kind = K::Check, .caption = "Smooth lines",
     .tip = "Antialiased lines in the 3D viewer (Alt+Q)", .checked = 1,
     .click = ToolClick<0x400000>, .show = ToolShow<0x400000>},
    {.name = "HiddenPoints", .kind = K::Check, .caption = "Hidden points",
     .tip = "Show the points hidden behind the planets (Alt+W)", .click = ToolClick<0x200000>,
     .show = ToolShow<0x200000>},
    {.name = "HiddenLines", .kind = K::Check, .caption = "Hidden lines",
     .tip = "Show the lines hidden behind the planets (Alt+Z)", .click = ToolClick<0x100000>,
     .show = ToolShow<0x100000>},
    {.name = "PathPoints", .kind = K::Check, .caption = "Saved paths points",
     .tip = "Snapshots of the saved paths (Alt+H)", .click = ToolClick<0x8>,
     .show = ToolShow<0x8>},
    {.name = "TimePoints", .kind = K::Check, .caption = "Time points",
     .tip = "Auto-generated time snapshots (Alt+M)", .checked = 1, .click = ToolClick<0x4>,
     .show = ToolShow<0x4>},
    {.name = "InfoLabel", .kind = K::Check, .caption = "Extra information",
     .tip = "Show extra information in the labels of the 3D viewer (Alt+I)", .checked = 1,
     .click = ToolClick<0x20>, .show = ToolShow<0x20>},
    {.name = "ShowErrors", .kind = K::Check, .caption = "Simulation errors",
     .tip = "Show information about invalid parameters in Setup and Stages panels", .checked = 1,
     .click = ShowErrorsClick, .show = ShowErrorsShow},
    {.name = "HideCursor", .kind = K::Check, .caption = "Hide selection cursor",
     .tip = "Hide the selection cursor after a short time", .click = HideCursorClick,
     .show = HideCursorShow},
    {.name = "ToolTipDelay", .kind = K::List, .caption = "Tooltip delay",
     .tip = "Time to wait before a tooltip is shown",
     .list = "Disabled|100 msec|200 msec|500 msec|1 sec|2 sec|5 sec|10 sec", .style = Numeric,
     .click = TipDelayClick, .show = TipDelayShow},
    {.name = "ViewerMode", .kind = K::List, .caption = "Viewer",
     .tip = "Use a predefined configuration for the 3D viewer according to the type of mission",
     .list = "Auto|None|Default|Sub-orbital flight|Low Earth orbit|Moon mission|Deep space",
     .text = "Auto", .style = Locked, .click = ViewerModeClick},
    {.name = "MainPlane", .kind = K::List, .caption = "Main plane",
     .tip = "Reference plane for the 3D viewer", .list = "Ecliptic|Equatorial|Orbital",
     .style = Locked, .click = MainPlaneClick, .show = MainPlaneShow},
    {.name = "Units", .kind = K::List, .caption = "System of units",
     .tip = "System of units used in the Data, Log and Graph panels and the 3D viewer",
     .list = "Metric|English", .style = Locked, .click = UnitsClick, .show = UnitsShow},
    {.name = "Coordinates", .kind = K::List, .caption = "Coordinates",
     .tip = "Format used in latitude and longitude coordinates",
     .list = "Degrees|DD\u00baMM'|DD\u00baMM'SS\"", .click = CoordinatesClick,
     .show = CoordinatesShow},
    {.name = "AbsoulteTemp", .kind = K::Check, .caption = "Absolute temperature",
     .tip = "Show temperatures relative to absolute zero", .checked = 1,
     .click = AbsoluteTempClick, .show = AbsoluteTempShow},
    {.name = "RelativeSpeed", .kind = K::Check, .caption = "Relative speed",
     .tip = "Show the speed relative to the atmosphere", .checked = 1,
     .click = RelativeSpeedClick, .show = RelativeSpeedShow},
    {.name = "RelativeTime", .kind = K::Check, .caption = "Relative time",
     .tip = "Show time stamps in the Trajectory render tool relative to the current time",
     .click = RelativeTimeClick, .show = RelativeTimeShow},
    {.name = "GeoidAltitude", .kind = K::Check, .caption = "Geoid altitude",
     .tip = "Use Geoid or Ellipsoid altitudes", .checked = 1, .click = GeoidClick,
     .show = GeoidShow},
    {.name = "MagneticMoment", .kind = K::Check, .caption = "Magnetic moment",
     .tip = "Show the attitude control force as a magnetic moment", .click = MomentClick,
     .show = MomentShow},
    {.name = "AtmPressure", .kind = K::Check, .caption = "Atmospheric pressure",
     .tip = "Show pressure in atmospheres in the Propellant and Burn editors", .checked = 1,
     .click = PressureClick, .show = PressureShow},
    {.name = "LogSeparator", .kind = K::Check, .caption = "Use semicolon separator",
     .tip = "Use a semicolon separator instead of a comma in the CSV format files",
     .click = SeparatorClick, .show = SeparatorShow},
    {.name = "CameraMove", .kind = K::Check3, .caption = "Reverse movement",
     .tip = "Reverse the movement of the camera in the X, Y and Z axes", .checked = 6,
     .click = MoveClick, .show = MoveShow},
    {.name = "CameraRotate", .kind = K::Check3, .caption = "Reverse rotation",
     .tip = "Reverse the rotation of the camera around the X, Y and Z axes", .checked = 6,
     .click = RotateClick, .show = RotateShow},
    {.name = "CameraZoom", .kind = K::Check3, .caption = "Reverse zoom",
     .tip = "Reverse the zoom of the camera", .checked = 6, .active = 3, .click = ZoomClick,
     .show = ZoomShow},
    {.name = "SunShadow", .kind = K::List, .caption = "Sun shadow",
     .tip = "Shadow of the sunlight in the 3D viewer and the light in the 3D model views",
     .list = "Realistic|Dark|Normal|Bright|No shadow", .style = Locked, .click = ShadowClick,
     .show = ShadowShow},
    {.name = "ShipScale", .kind = K::List, .caption = "Spacecraft scale",
     .tip = "Scale of the spacecraft, ground station and tracking object icons in the 3D viewer",
     .list = "1 : 20|1 : 15|1 : 10|1 : 7.5|1 : 5|1 : 3|1 : 2|1 : 1.5|1 : 1|1.5 : 1|2 : 1|3 : 1|"
             "5 : 1|7.5 : 1|10 : 1|15 : 1|20 : 1",
     .click = ShipScaleClick, .show = ShipScaleShow},
    {.name = "ShowIcons", .kind = K::Check3, .caption = "Show 3D icons",
     .tip = "Show or hide the icons of the spacecraft, the ground station and the tracking "
            "object in the 3D viewer",
     .checked = 1, .click = IconsClick, .show = IconsShow},
};

// Pairs the name of a box with the name of its settings entry. The first name must belong to a
// Check row in Rows, because BuildScreenTab uses the control it finds straight away.
constexpr const char *HeldEntries[][2] = {{"SnapPanels", "Options.SnapPanels"},
                                           {"UseOpenGL", "Options.UseOpenGL"},
                                           {"VerticalSync", "Options.VerticalSync"}};

} // namespace

std::span<const SettingRow> ScreenRows() {
    return Rows;
}

void OptionsWindow::BuildScreenTab() {
    // Creates the controls from the table, so it must run before the loop below looks three of
    // them up by name.
    BuildRows(*this, "Screen", Rows);
    // The three boxes that are their own settings: the entries read and write them while the
    // window lives.
    for (const auto &[name, entry] : HeldEntries) {
        // The word class is needed because a function named Check is also visible here and hides
        // the type of that name.
        class Check *box = Control<class Check>("Screen", name);
        CheckEntry &e = Check(entry);
        // The box takes over the entry's value before get and set are installed. Afterwards the
        // entry reads from the box, so copying later would give the box only its own design state.
        box->SetChecked(e.Checked());
        // Both functions keep a bare pointer to the box, so ReleaseScreenTab has to clear them
        // before the box is destroyed.
        e.get = [box] { return box->Checked(); };
        e.set = [box](bool on) { box->SetChecked(on); };
    }
}

void OptionsWindow::ReleaseScreenTab() {
    for (const auto &[name, entry] : HeldEntries) {
        CheckEntry &e = Check(entry);
        // The last state is saved while the entry can still read the box. Clearing get first would
        // lose the choice made in the window; with this order the entry keeps it after the window
        // is gone.
        e.held = e.Checked();
        e.get = nullptr;
        e.set = nullptr;
    }
}

void OptionsWindow::UpdateScreen(bool force) {
    if (SkipsUpdate(force))
        return;
    // Rows without a show function, such as SnapPanels, VerticalSync and ViewerMode, have no
    // variable to be read back from and keep what their control holds.
    ShowRows(*this, "Screen", Rows);
}

} // namespace tarvo
