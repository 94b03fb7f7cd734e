/*
 * Turns the program's settings into the text of one ini file and back. A setting is a SettingKey:
 * a name with functions that write, read and reset a variable, a check mark or a window. WriteKeys
 * and ReadKeys walk lists of these keys, so the order of a list is both the order in the file and
 * the order in which values take effect. LoadSettings first fills FileText, which the key lookups
 * search, then reads the lists and applies colours, fonts and layout. Windows are reached through
 * SettingsHooks, and an unset hook is skipped or replaced by a fallback.
 */
#include "startup/settings_file.h"

#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/integers.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/settings_text.h"
#include "common/text_builder.h"
#include "common/value_helpers.h"
#include "startup/info_sources.h"
#include "startup/names.h"
#include "startup/password_store.h"
#include "startup/settings_keys.h"
#include "startup/settings_pending.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/view_text.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace tarvo {

SettingsHookTable SettingsHooks;

// Pairs the hooks of a table with their names. A hook added to SettingsHookTable needs its line
// here too, or it is absent from the list. RefreshMainFrame uses the second macro, which carries
// the reason why it may stay empty.
std::vector<HookEntry> HookEntries(const SettingsHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ApplyFonts),
        TARVO_HOOK(ToolBarResize),
        TARVO_HOOK(HelpResize),
        TARVO_HOOK(SetDefaultFonts),
        TARVO_HOOK_EMPTY(RefreshMainFrame, "Form::SetBorder applies the frame change itself"),
        TARVO_HOOK(EditorSetDefinition),
        TARVO_HOOK(MapSetMode),
        TARVO_HOOK(CalcSetMode),
        TARVO_HOOK(OptionsSelectTab),
        TARVO_HOOK(ColorsSetPalette),
        TARVO_HOOK(ToolBarGetButtons),
        TARVO_HOOK(ToolBarSetButtons),
        TARVO_HOOK(LoadViewWindow),
        TARVO_HOOK(LoadGraph3DWindow),
        TARVO_HOOK(LoadGraph3DTable),
        TARVO_HOOK(ViewWindowPlacement),
        TARVO_HOOK(Graph3DWindowPlacement),
        TARVO_HOOK(CloseViews),
        TARVO_HOOK(CloseGraph3Ds),
        TARVO_HOOK(SetLinkMode),
        TARVO_HOOK(LinkSetParams),
        TARVO_HOOK(StopLinks),
        TARVO_HOOK(LoadTerrain),
        TARVO_HOOK(ApplyColors),
        TARVO_HOOK(ArrangePanels),
        TARVO_HOOK(UpdateEnvironment),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(RefreshDataPanel),
        TARVO_HOOK(ConfirmReset),
        TARVO_HOOK(PostRestart),
        TARVO_HOOK(BuildRowDescriptions),
        TARVO_HOOK(SetPresetName),
        TARVO_HOOK(AppTitle),
    };
    // clang-format on
}

namespace {

const std::string CRLF = "\r\n";

// Calls a hook only when it is set and drops its result. Where the result matters, or something
// has to happen in place of an unset hook, the code tests the hook itself.
template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

// --- Encodings -------------------------------------------------------------------------------

std::string FlagText(bool on) {
    return on ? "1" : "0";
}

std::string IntegerText(int32_t value) {
    return std::to_string(value);
}

std::string BitsText(int32_t value) {
    // The form that colours are written in, used for bit masks. BitsKey reads it back through
    // ReadInteger, so it has to stay a form that ParseSettingInteger understands.
    return ColorText(value);
}

std::string RealText(double value) {
    // Infinity and NaN have no text that ReadReal could take back, since it passes its number
    // through CheckFinite; they are written as 0.
    if (!std::isfinite(value))
        return "0";
    double magnitude = std::fabs(value);
    if (magnitude == 0 || magnitude >= 1e-4)
        return NumberText(value);
    // Below 1e-4 the exponent form: mantissa without trailing zeros, "E-05".
    char buffer[64];
    // Scientific form with 14 digits behind the point, whatever the locale. to_chars writes no
    // closing NUL, so the text ends at result.ptr. For 0.000025 the buffer holds
    // "2.50000000000000e-05".
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::stoi(text.substr(e + 1));
    if (mantissa.find('.') != std::string::npos) {
        // The zeros go first, then a point left bare: "2.50000000000000" becomes "2.5", and
        // "5.00000000000000" becomes "5." and then "5". The loop stops at the point at the latest.
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    char exp[16];
    auto er = std::to_chars(exp, exp + sizeof exp, exponent < 0 ? -exponent : exponent);
    std::string digits(exp, er.ptr);
    // At least two exponent digits, so 0.000025 ends as "2.5E-05".
    if (digits.size() < 2)
        digits = "0" + digits;
    return mantissa + (exponent < 0 ? "E-" : "E+") + digits;
}

// Reads decimal or "&H" hexadecimal. A mask with its top bit set comes back negative: &HFFFFFFFF
// is read as 4294967295, and taking off 4294967296 gives -1; &H80000000 gives -2147483648. The
// same numbers written in decimal are not folded and go to ToLong as they are.
int32_t ParseSettingInteger(const std::string &value) {
    double x = LeadingNumber(value);
    size_t i = value.find_first_not_of(" \t");
    bool hex = i != std::string::npos && value[i] == '&' && i + 1 < value.size() &&
               (value[i + 1] == 'H' || value[i + 1] == 'h');
    // Hexadecimal of up to 32 bits is a two's-complement Long.
    if (hex && x > 2147483647.0 && x <= 4294967295.0)
        x -= 4294967296.0;
    return ToLong(x);
}

// Like the other readers below, this throws when the text cannot be had or used. ReadKeys catches
// that for each key, so the variable keeps the value it had.
bool ReadFlag(std::string_view key) {
    return TextToBool(GetString(key, true));
}

int32_t ReadInteger(std::string_view key) {
    return ParseSettingInteger(GetString(key, true));
}

uint8_t ReadByte(std::string_view key) {
    int32_t v = ReadInteger(key);
    // Refused rather than cut to eight bits: 300 would otherwise turn silently into 44. The throw
    // comes before the binder assigns, so the old value stays.
    if (v < 0 || v > 255)
        throw OverflowError();
    return static_cast<uint8_t>(v);
}

double ReadReal(std::string_view key) {
    return CheckFinite(LeadingNumber(GetString(key, true)));
}

std::string ReadText(std::string_view key) {
    return GetString(key, true);
}

// --- Key binders -----------------------------------------------------------------------------

namespace {

// Makes a key's reset function. Without a default it is empty, and ResetSettingDefaults passes the
// key over. The default is copied, but the variable is held by reference and has to outlive the
// key; the key lists are static, so only variables that live as long and do not move may be bound.
template <class T> std::function<void()> Reset(T &var, std::optional<T> def) {
    if (!def)
        return {};
    T value = *def;
    return [&var, value] { var = value; };
}

} // namespace

SettingKey FlagKey(const std::string &key, bool &var, std::optional<bool> def) {
    // The members are, in order, the name, write, read, reset and writeLines; the other binders
    // fill them in the same way. Reading looks the key up by its own copy of the name, so the name
    // given here may be a temporary.
    return {key,
            [&var] { return FlagText(var); },
            [&var, key] { var = ReadFlag(key); },
            Reset(var, def),
            {}};
}

// A flag held as -1 or 0. Whatever is not 0 is written as "1", so a variable holding 7 comes back
// as -1.
SettingKey FlagKey(const std::string &key, int16_t &var, std::optional<bool> def) {
    std::optional<int16_t> d;
    if (def)
        d = *def ? int16_t(-1) : int16_t(0);
    return {key,
            [&var] { return FlagText(var != 0); },
            [&var, key] { var = ReadFlag(key) ? -1 : 0; },
            Reset(var, d),
            {}};
}

// A flag held as 255 or 0 in a byte; ByteKey is the one for a byte that holds a number.
SettingKey FlagKey(const std::string &key, uint8_t &var, std::optional<bool> def) {
    std::optional<uint8_t> d;
    if (def)
        d = *def ? uint8_t(255) : uint8_t(0);
    return {key,
            [&var] { return FlagText(var != 0); },
            [&var, key] { var = ReadFlag(key) ? 255 : 0; },
            Reset(var, d),
            {}};
}

SettingKey IntegerKey(const std::string &key, int32_t &var, std::optional<int32_t> def) {
    return {key,
            [&var] { return IntegerText(var); },
            [&var, key] { var = ReadInteger(key); },
            Reset(var, def),
            {}};
}

SettingKey ByteKey(const std::string &key, uint8_t &var, std::optional<uint8_t> def) {
    return {key,
            [&var] { return IntegerText(var); },
            [&var, key] { var = ReadByte(key); },
            Reset(var, def),
            {}};
}

// Reads exactly as IntegerKey does and differs only in the written form, so a file with a decimal
// number under such a key is read as well.
SettingKey BitsKey(const std::string &key, int32_t &var, std::optional<int32_t> def) {
    return {key,
            [&var] { return BitsText(var); },
            [&var, key] { var = ReadInteger(key); },
            Reset(var, def),
            {}};
}

SettingKey RealKey(const std::string &key, double &var, std::optional<double> def) {
    return {key,
            [&var] { return RealText(var); },
            [&var, key] { var = ReadReal(key); },
            Reset(var, def),
            {}};
}

SettingKey TextKey(const std::string &key, std::string &var, std::optional<std::string> def) {
    return {key, [&var] { return var; }, [&var, key] { var = ReadText(key); }, Reset(var, def), {}};
}

// Binds a check mark by its name and looks it up at each use, so no reference to the entry is
// held. Only with resetToDesign does the key get a reset, which puts back the entry's design
// value; otherwise ResetSettingDefaults leaves the mark alone.
SettingKey CheckKey(const std::string &key, const std::string &check, bool resetToDesign) {
    std::function<void()> reset;
    if (resetToDesign)
        reset = [check] { Check(check).SetChecked(Check(check).design); };
    return {key,
            [check] { return FlagText(Check(check).Checked()); },
            [check, key] { Check(check).SetChecked(ReadFlag(key)); },
            reset,
            {}};
}

// writeLines wins over write and supplies complete lines with their names and line ends; the
// entries with an empty name depend on that. A key with neither writes nothing.
void WriteKeys(std::string &text, const SettingKeys &keys) {
    for (const SettingKey &k : keys) {
        if (k.writeLines)
            text += k.writeLines();
        else if (k.write)
            text += k.key + "=" + k.write() + CRLF;
    }
}

// Each key is read under its own SkipOnError, so one missing or damaged value does not keep the
// following ones from being read. The list order matters, because some reads act on windows at
// once or need what an earlier key has set.
void ReadKeys(const SettingKeys &keys) {
    for (const SettingKey &k : keys)
        if (k.read)
            SkipOnError(k.read);
}

// Puts the defaults into the variables only. The steps that Then adds to a read are not run, so
// windows are not told. In the two lists built here, placements, cameras and check marks have no
// reset and stay as they are.
void ResetSettingDefaults() {
    for (const SettingKeys *keys : {&WindowKeys(), &RenderKeys(), &SimulationKeys(), &LinkKeys()})
        for (const SettingKey &k : *keys)
            if (k.reset)
                k.reset();
}

// --- [Window] --------------------------------------------------------------------------------

namespace {

SettingKey PlacementKey(const std::string &key, const std::string &window) {
    return {key,
            [window] { return Window(window).Placement(); },
            [window, key] { Window(window).ApplyPlacement(ReadText(key)); },
            {},
            {}};
}

// A visibility key sets the Panels menu check mark; the writer writes the window's actual
// visibility (the check mark while no window is bound).
SettingKey VisibleKey(const std::string &key, const std::string &window, const std::string &item) {
    return {key,
            [window, item] {
                const WindowEntry &w = Window(window);
                return FlagText(w.visible ? w.Visible() : Check(item).Checked());
            },
            [item, key] { Check(item).SetChecked(ReadFlag(key)); },
            {},
            {}};
}

// Holds the view by reference, so it suits the single views such as MainView. Elements of Views
// and Graph3Ds are reached by index instead, see "ViewCam".
SettingKey ViewKey(const std::string &key, ViewData &view, int32_t mode) {
    return {key,
            [&view] { return FormatView(view, true); },
            [&view, key, mode] { ParseView(view, ReadText(key), mode, 0, true); },
            {},
            {}};
}

// A value followed by the window operation that applies it.
SettingKey Then(SettingKey k, std::function<void()> apply) {
    // The old read is copied first, since k.read is about to be replaced by a function that calls
    // it. When the read throws, apply is not run, so a missing key leaves the window untouched;
    // "MapMode" does the opposite on purpose and applies in either case.
    auto read = k.read;
    k.read = [read, apply] {
        read();
        apply();
    };
    return k;
}

SettingKey FontKey(const std::string &key, bool useDefault) {
    return {key,
            [key] { return Font(key).Text(); },
            [key, useDefault] {
                FontEntry &f = Font(key);
                // With a control bound the font is set on it directly. Without one the text is
                // only held in the entry, where the writer's Text() belongs to the same entry.
                if (f.control) {
                    SetControlFont(f.control, key, useDefault);
                    return;
                }
                std::string text = GetString(key, false);
                // Tells an empty value from a missing key: "ReportFont=" clears the held text,
                // while a file without the key leaves it as it was.
                if (!text.empty() || FindKey(FileText, key) != 0)
                    f.heldText = text;
            },
            {},
            {}};
}

// The keys of the View windows in slots 1 and up: "View" & n and "View" & n & "Cam", n from 2
// counting only the windows written.
std::string WriteExtraViews() {
    std::string text;
    // Numbers run on without gaps, because ReadExtraViews asks for them one after another and
    // stops at the first that opens no window. With slots 1 and 3 open and slot 2 without a
    // placement, slot 1 is written as "View2" and slot 3 as "View3".
    int32_t n = 2;
    for (int32_t slot = 1; slot < ViewCount && slot < static_cast<int32_t>(Views.size()); ++slot) {
        std::string placement =
            SettingsHooks.ViewWindowPlacement ? SettingsHooks.ViewWindowPlacement(slot) : "";
        if (placement.empty())
            continue;
        std::string name = "View" + std::to_string(n++);
        text += name + "=" + placement + CRLF;
        text += name + "Cam=" + FormatView(Views[slot], true) + CRLF;
    }
    return text;
}

// Opens windows until the hook refuses one, which also ends the loop when the names run out or no
// hook is set. The name and the slot both follow from ViewCount: at 1 it asks for "View2" and
// fills slot 1. ViewCount must go up on each turn, or the same name would be asked for again.
void ReadExtraViews() {
    for (;;) {
        std::string name = "View" + std::to_string(ViewCount + 1);
        std::string placement = GetString(name, false);
        bool opened = SettingsHooks.LoadViewWindow && SettingsHooks.LoadViewWindow(placement);
        if (!opened)
            return;
        int32_t slot = ViewCount;
        // The slot has to exist before ParseView gets it. The vector may already be longer than
        // ViewCount, and is then left at its size. Growing it can move the elements, so no
        // reference into Views may be kept across this line.
        if (static_cast<int32_t>(Views.size()) <= slot)
            Views.resize(slot + 1, DefaultViewWindow());
        ParseView(Views[slot], GetString(name + "Cam", false), ViewWindow, slot, true);
        ++ViewCount;
    }
}

// Numbers the windows as WriteExtraViews does, leaving out those without a placement. Each window
// gets five lines, and all five must use the same number for ReadExtraGraphs to find them
// together.
std::string WriteExtraGraphs() {
    std::string text;
    int32_t n = 2;
    for (int32_t slot = 1; slot < Graph3DCount && slot < static_cast<int32_t>(Graph3Ds.size());
         ++slot) {
        std::string placement =
            SettingsHooks.Graph3DWindowPlacement ? SettingsHooks.Graph3DWindowPlacement(slot) : "";
        if (placement.empty())
            continue;
        // A slot without a plot record is written from a blank one. It is static so that the
        // reference taken below stays valid.
        static const PlotData none;
        const PlotData &plot =
            slot < static_cast<int32_t>(Graph3DPlots.size()) ? Graph3DPlots[slot] : none;
        std::string name = "3DGraph" + std::to_string(n++);
        text += name + "=" + placement + CRLF;
        text += name + "Tools=" + BitsText(plot.PlotStyle) + CRLF;
        text += name + "Scale=" + RealText(plot.ValueScale) + CRLF;
        text += name + "Cam=" + FormatView(Graph3Ds[slot], true) + CRLF;
        text += name + "Name=" + plot.TableName + CRLF;
    }
    return text;
}

void ReadExtraGraphs() {
    for (;;) {
        std::string name = "3DGraph" + std::to_string(Graph3DCount + 1);
        std::string placement = GetString(name, false);
        bool opened = SettingsHooks.LoadGraph3DWindow && SettingsHooks.LoadGraph3DWindow(placement);
        if (!opened)
            return;
        int32_t slot = Graph3DCount;
        // Views and plots are two vectors with the same slot numbers; both are grown before the
        // reference to the plot is taken, since growing would invalidate it.
        if (static_cast<int32_t>(Graph3Ds.size()) <= slot)
            Graph3Ds.resize(slot + 1, DefaultGraph3DView());
        if (static_cast<int32_t>(Graph3DPlots.size()) <= slot)
            Graph3DPlots.resize(slot + 1);
        PlotData &plot = Graph3DPlots[slot];
        // The window is open by now, so each value is read on its own: a missing scale, for
        // instance, costs neither the camera nor the table, and the window is counted in any case.
        SkipOnError([&] { plot.PlotStyle = ReadInteger(name + "Tools"); });
        SkipOnError([&] { plot.ValueScale = ReadReal(name + "Scale"); });
        SkipOnError(
            [&] { ParseView(Graph3Ds[slot], ReadText(name + "Cam"), ViewGraph3D, slot, true); });
        // The name is stored before the hook is called. If the read throws, the hook is not called
        // and the window stays without a table.
        SkipOnError([&] {
            plot.TableName = ReadText(name + "Name");
            Call(SettingsHooks.LoadGraph3DTable, slot, plot.TableName);
        });
        ++Graph3DCount;
    }
}

// The toolbar's buttons: the toolbar's own set while it is bound, else held here.
int32_t heldToolbarButtons = -1;

// A window with its placement and visibility keys.
void AddPanel(SettingKeys &k, const std::string &key, const std::string &window,
              const std::string &item) {
    // The placement is read ahead of the visibility. The key "Setup" gives the two lines "Setup"
    // and "SetupVisible"; window and item are the names for Window() and Check(), which often
    // differ from the key, as with "Propellant" and "Editor".
    k.push_back(PlacementKey(key, window));
    k.push_back(VisibleKey(key + "Visible", window, item));
}

// Builds the [Window] list. Moving a line changes the order in which settings are applied at a
// load as well as the file. Renaming a key makes existing files lose that value, since reading
// goes by the name.
SettingKeys BuildWindowKeys() {
    SettingKeys k;
    k.push_back(PlacementKey("Main", "Main"));
    // "MainBorder" is read before "MainMaximized": the border key's read does both.
    SettingKey maximized = CheckKey("MainMaximized", "Main.Maximized", false);
    auto readMaximized = maximized.read;
    // Without a read ReadKeys passes this key over, while it is still written in its place ahead
    // of the border.
    maximized.read = {};
    SettingKey border = CheckKey("MainBorder", "Main.Border", false);
    auto readBorder = border.read;
    // Each half has its own SkipOnError, so a file without "MainBorder" still gets its maximized
    // state.
    border.read = [readBorder, readMaximized] {
        SkipOnError(readBorder);
        SkipOnError(readMaximized);
    };
    k.push_back(maximized);
    k.push_back(border);
    k.push_back(ViewKey("MainCam", MainView, ViewMain));

    AddPanel(k, "Setup", "Setup", "mnPanelsSetup");
    k.push_back(CheckKey("SetupOverview", "Setup.ShowOverview", false));
    k.push_back(CheckKey("SetupTargets", "Setup.Targets", false));
    AddPanel(k, "Stages", "Stages", "mnPanelsStages");
    k.push_back(CheckKey("StagesParameters", "Stages.ShowParameters", false));
    AddPanel(k, "StagesModel", "Model2", "mnPanelsModel2");
    k.push_back(ViewKey("StagesModelCam", Model2View, ViewModel2));

    AddPanel(k, "Propellant", "Editor", "mnPanelsEditor");
    // The editor's hook gets the number as read and deals with its range; without it the number is
    // held to 0 to 3 here, so a 7 in the file becomes 3.
    k.push_back(Then(IntegerKey("PropellantPrecision", PropellantPrecision, 0), [] {
        if (SettingsHooks.EditorSetDefinition)
            SettingsHooks.EditorSetDefinition(PropellantPrecision);
        else
            PropellantPrecision = ClampLong(PropellantPrecision, 0, 3);
    }));
    k.push_back(IntegerKey("PropellantData", PropellantData, 0));
    k.push_back(FlagKey("PropellantHidden", PropellantHidden, false));
    k.push_back(RealKey("PropellantRangeH", PropellantRangeH, 20));
    k.push_back(RealKey("PropellantRangeV", PropellantRangeV, 20));
    k.push_back(RealKey("PropellantStepH", PropellantStepH, 1));
    k.push_back(RealKey("PropellantStepV", PropellantStepV, 1));

    AddPanel(k, "Burn", "Burn", "mnPanelsBurn");
    k.push_back(IntegerKey("BurnMode", BurnMode, 2));
    k.push_back(RealKey("BurnQuality", BurnQuality, 0.0001));
    // The file may hold any number, the program gets 0 to 1: 1.5 becomes 1.
    k.push_back(Then(RealKey("BurnPreview", BurnPreview, 0.3),
                     [] { BurnPreview = ClampDouble(BurnPreview, 0, 1); }));
    k.push_back(CheckKey("BurnLog", "Burn.ShowLog", false));
    k.push_back(IntegerKey("BurnGraph", BurnGraph, 0));

    AddPanel(k, "Data", "Data", "mnPanelsData");
    k.push_back(IntegerKey("DataMode", DataMode, 2));
    k.push_back(BitsKey("DataTools", DataTools, DefaultDataTools));
    k.push_back(BitsKey("DataToolsExt", DataToolsExt, DefaultDataToolsExt));

    AddPanel(k, "Log", "Log", "mnPanelsLog");
    k.push_back(IntegerKey("LogExtended", LogExtended, 0));
    k.push_back(IntegerKey("LogHighDef", LogHighDef, 0));

    AddPanel(k, "Link", "Link", "mnPanelsLink");
    AddPanel(k, "RemoteControl", "Axes", "mnPanelsRemote");
    AddPanel(k, "LinkModel", "Model", "mnPanelsModel");
    k.push_back(ViewKey("LinkModelCam", ModelView, ViewModel));

    AddPanel(k, "Map", "Map", "mnPanelsMap");
    {
        // Map.SetMode applies the state after the key, and also when it is missing.
        SettingKey map = BitsKey("MapMode", MapMode, 0x70000);
        auto read = map.read;
        map.read = [read] {
            SkipOnError(read);
            Call(SettingsHooks.MapSetMode);
        };
        k.push_back(map);
    }

    AddPanel(k, "InputGraph", "Graph2", "mnPanelsGraph2");
    k.push_back(BitsKey("InputGraphLines", InputGraphLines, 15));
    k.push_back(FlagKey("InputGraphHistogram", InputGraphHistogram, false));
    k.push_back(IntegerKey("InputGraphSteps", InputGraphSteps, 20));

    AddPanel(k, "View", "View", "mnPanelsView");
    // Views[0] is looked up at each call and not bound through ViewKey: ReadExtraViews can grow
    // the vector and move its elements, and a reference taken while this list was built would then
    // dangle. The first 3D graph's keys below do the same.
    k.push_back({"ViewCam",
                 [] { return FormatView(Views[0], true); },
                 [] { ParseView(Views[0], ReadText("ViewCam"), ViewWindow, 0, true); },
                 {},
                 {}});
    // A nameless entry for a varying number of windows. It stands behind the keys of the first
    // View window, which has slot 0, and so the further windows follow it in the file and are
    // opened after it.
    k.push_back({"", {}, [] { ReadExtraViews(); }, {}, WriteExtraViews});

    AddPanel(k, "3DGraph", "Graph3D", "mnPanelsGraph3D");
    k.push_back({"3DGraphTools",
                 [] { return BitsText(Graph3DPlots[0].PlotStyle); },
                 [] { Graph3DPlots[0].PlotStyle = ReadInteger("3DGraphTools"); },
                 {},
                 {}});
    k.push_back({"3DGraphScale",
                 [] { return RealText(Graph3DPlots[0].ValueScale); },
                 [] { Graph3DPlots[0].ValueScale = ReadReal("3DGraphScale"); },
                 {},
                 {}});
    k.push_back({"3DGraphCam",
                 [] { return FormatView(Graph3Ds[0], true); },
                 [] { ParseView(Graph3Ds[0], ReadText("3DGraphCam"), ViewGraph3D, 0, true); },
                 {},
                 {}});
    // Written empty while the window is hidden, so a closed window's table is not reloaded.
    k.push_back({"3DGraphName",
                 [] {
                     const WindowEntry &w = Window("Graph3D");
                     bool shown = w.visible ? w.Visible() : Check("mnPanelsGraph3D").Checked();
                     return shown ? Graph3DPlots[0].TableName : std::string();
                 },
                 [] {
                     std::string name = ReadText("3DGraphName");
                     // Stored even when empty, so that an old name does not survive; only a real
                     // name is passed on to load a table.
                     Graph3DPlots[0].TableName = name;
                     if (!name.empty())
                         Call(SettingsHooks.LoadGraph3DTable, 0, name);
                 },
                 {},
                 {}});
    k.push_back({"", {}, [] { ReadExtraGraphs(); }, {}, WriteExtraGraphs});

    AddPanel(k, "Graph", "Graph", "mnPanelsGraph");
    k.push_back(RealKey("GraphScale", GraphScale, 1));
    k.push_back(BitsKey("GraphLines", GraphLines, 409479));

    AddPanel(k, "Notepad", "Notepad", "mnPanelsNotepad");
    k.push_back(CheckKey("NotepadUseCalc", "Notepad.UseCalc", false));
    k.push_back(CheckKey("NotepadFixedFont", "Notepad.FixedFont", false));
    AddPanel(k, "Preset", "Preset", "mnPanelsPreset");
    AddPanel(k, "Options", "Options", "mnPanelsOptions");
    k.push_back(Then(TextKey("OptionsTab", OptionsTab, std::nullopt),
                     [] { Call(SettingsHooks.OptionsSelectTab, OptionsTab); }));
    AddPanel(k, "ColorSelector", "Colors", "mnPanelsColors");
    k.push_back(Then(IntegerKey("ColorSelectorPalette", ColorSelectorPalette, 0),
                     [] { Call(SettingsHooks.ColorsSetPalette, ColorSelectorPalette); }));
    k.push_back(IntegerKey("ColorSelectorMode", ColorSelectorMode, 0));
    k.push_back(FlagKey("BrowserBar", BrowserBar, true));

    k.push_back(PlacementKey("Video", "Video"));
    k.push_back(FlagKey("VideoSync", VideoSync, false));
    k.push_back(FlagKey("VideoControls", VideoControls, false));
    k.push_back(IntegerKey("VideoSize", VideoSize, 100));
    k.push_back(TextKey("StreamAddress", StreamAddress, std::string("127.0.0.1")));
    k.push_back(TextKey("StreamUser", StreamUser, std::string()));
    // Sealed as the link passwords are; a sealed value that cannot be opened is kept as read.
    static StoredPassword storedStreamPassword;
    // The stored form is static because the three functions share it. The reset clears it together
    // with the password, so that a sealed text kept from the file is not written out again.
    k.push_back({"StreamPassword",
                 [] { return storedStreamPassword.Write(StreamPassword); },
                 [] { StreamPassword = storedStreamPassword.Read(ReadText("StreamPassword")); },
                 [] {
                     StreamPassword.clear();
                     storedStreamPassword = StoredPassword();
                 },
                 {}});

    AddPanel(k, "Search", "Search", "mnPanelsSearch");
    k.push_back(IntegerKey("SearchType", SearchType, -1));
    k.push_back(IntegerKey("SearchItems", SearchItems, 50));
    k.push_back(IntegerKey("SearchSort", SearchSort, 0));

    AddPanel(k, "Trajectory", "Calc", "mnPanelsTrajectory");
    k.push_back(Then(IntegerKey("TrajectoryMode", TrajectoryMode, std::nullopt),
                     [] { Call(SettingsHooks.CalcSetMode, TrajectoryMode); }));

    AddPanel(k, "Toolbar", "ToolBar", "mnPanelsToolBar");
    k.push_back(IntegerKey("ToolbarMode", ToolbarMode, 1));
    k.push_back({"ToolbarButtons",
                 [] {
                     // Goes by the same test as the read below: with a toolbar bound its own set
                     // is written, else the value held from the last read, so a run without a
                     // toolbar does not lose the buttons.
                     return BitsText(SettingsHooks.ToolBarGetButtons
                                         ? SettingsHooks.ToolBarGetButtons()
                                         : heldToolbarButtons);
                 },
                 [] {
                     int32_t bits = ReadInteger("ToolbarButtons");
                     if (SettingsHooks.ToolBarSetButtons)
                         SettingsHooks.ToolBarSetButtons(bits);
                     else
                         heldToolbarButtons = bits;
                 },
                 {},
                 {}});
    k.push_back(FlagKey("LogoVisible", LogoVisible, std::nullopt));
    // Capture mode 3 (onboard) is not kept across runs.
    k.push_back({"VideoMode",
                 [] { return IntegerText(VideoMode == 3 ? 0 : VideoMode); },
                 [] { VideoMode = ReadInteger("VideoMode"); },
                 {},
                 {}});
    k.push_back(IntegerKey("VideoFPS", VideoFPS, 30));
    // Quality is held x100 and written as whole percent.
    k.push_back({"VideoQuality",
                 [] { return IntegerText(AviOptions.Quality / 100); },
                 [] { AviOptions.Quality = MulLong(ReadInteger("VideoQuality"), 100); },
                 [] { AviOptions.Quality = 7500; },
                 {}});
    k.push_back(IntegerKey("VideoKeyframes", AviOptions.KeyFrames, 15));
    k.push_back(BitsKey("VideoCodec", AviOptions.Codec, 0x6376736D));
    k.push_back(FlagKey("CaptureMouse", CaptureMouse, std::nullopt));
    k.push_back(CheckKey("GoogleEarth", "mnPanelsGoogleEarth", false));
    k.push_back(CheckKey("SnapPanels", "Options.SnapPanels", false));
    k.push_back(FontKey("PanelsFont", true));
    k.push_back(FontKey("ViewerFont", true));
    k.push_back(FontKey("ReportFont", false));
    k.push_back(FontKey("ModelFont", false));
    // Has to come after the four font keys: it applies the fonts once all of them are read, then
    // lets the toolbar and the help window size themselves to the result. It adds no line to the
    // file.
    k.push_back({"",
                 {},
                 [] {
                     Call(SettingsHooks.ApplyFonts, false);
                     Call(SettingsHooks.ToolBarResize);
                     Call(SettingsHooks.HelpResize, true);
                 },
                 {},
                 [] { return std::string(); }});
    return k;
}

// --- [Render] --------------------------------------------------------------------------------

SettingKeys BuildRenderKeys() {
    SettingKeys k;
    k.push_back(CheckKey("OpenGL", "Options.UseOpenGL", false));
    k.push_back(CheckKey("VerticalSync", "Options.VerticalSync", false));
    {
        // Not read in test mode.
        SettingKey aa = IntegerKey("Antialiasing", Antialiasing, std::nullopt);
        auto read = aa.read;
        // In test mode the variable keeps its value, so a test does not depend on the settings
        // file; the key is written as usual.
        aa.read = [read] {
            if (!TestSwitch)
                read();
        };
        k.push_back(aa);
    }
    k.push_back(FlagKey("AutoZoom", MainView.AutoZoom, false));
    k.push_back(RealKey("SyncTime", SyncTime, std::nullopt));
    k.push_back(IntegerKey("ColorTheme", ColorTheme, 0));
    k.push_back(IntegerKey("PanelsStyle", PanelsStyle, 0));
    k.push_back(IntegerKey("GridStep", GridStep, 10));
    k.push_back(RealKey("TerrainScale", TerrainScale, 1));
    k.push_back(IntegerKey("TerrainQuality", TerrainQuality, 0));
    k.push_back(BitsKey("GravityField", GravityField, DefaultGravityField));
    k.push_back(RealKey("GravityScale", GravityScale, 1));
    k.push_back(BitsKey("AtmosphereStyle", AtmosphereStyle, DefaultAtmosphereStyle));
    k.push_back(IntegerKey("AtmosphereLayer", AtmosphereLayer, -1));
    k.push_back(BitsKey("Layers", Layers, DefaultLayers));
    k.push_back(IntegerKey("AirspaceZone", AirspaceZone, -1));
    k.push_back(IntegerKey("AirspaceGroup", AirspaceGroup, -1));
    k.push_back(RealKey("StarsDensity", StarsDensity, 5.8));
    k.push_back(RealKey("SunShadow", SunShadow, 0.3));
    k.push_back(RealKey("ShipSize", ShipSize, 1));
    k.push_back(BitsKey("ShowIcons", ShowIcons, 7));
    k.push_back(TextKey("EarthTexture", EarthTexture, std::string()));
    k.push_back(IntegerKey("TileTextures", TileTextures, 4));
    {
        SettingKey ft = FlagKey("FontTextures", FontTextures, false);
        // Replaces the fixed default given to FlagKey. The reset looks at TestSwitch when it runs,
        // not when the list is built, so the font textures are on after a reset in test mode and
        // off otherwise.
        ft.reset = [] { FontTextures = TestSwitch; };
        k.push_back(ft);
    }
    k.push_back(FlagKey("HideCursor", HideCursor, false));
    k.push_back(RealKey("ToolTipDelay", ToolTipDelay, 1));
    k.push_back(FlagKey("ShowErrors", ShowErrors, true));
    k.push_back(BitsKey("InvertMovement", InvertMovement, 0));
    k.push_back(BitsKey("InvertRotation", InvertRotation, 0));
    k.push_back(FlagKey("InvertZoom", InvertZoom, false));
    k.push_back(RealKey("AsymmetricRender", AsymmetricRender, 0));
    k.push_back(BitsKey("RenderTools", RenderTools, DefaultRenderTools));
    k.push_back(BitsKey("RenderToolsExt", RenderToolsExt, DefaultRenderToolsExt));
    k.push_back(BitsKey("RenderToolsLabels", RenderToolsLabels, DefaultRenderToolsLabels));
    return k;
}

} // namespace

// Built at the first call and kept for the whole run. Being local to the function, the list does
// not depend on the order in which the globals of different source files are initialized, and its
// static keys can share one set of bound variables.
const SettingKeys &WindowKeys() {
    static const SettingKeys keys = BuildWindowKeys();
    return keys;
}

const SettingKeys &RenderKeys() {
    static const SettingKeys keys = BuildRenderKeys();
    return keys;
}

// --- The file --------------------------------------------------------------------------------

std::string SettingsPath() {
    return ExeBase + ".ini";
}

// Makes the whole text anew from the present state, section by section in the order LoadSettings
// reads them. Nothing is merged from the old file, so a key that no list writes is gone after the
// next save. The colours are no key list: their lines come from ColorsUpdate.
std::string BuildSettingsText() {
    std::string text = CRLF + "[Window]" + CRLF + CRLF;
    WriteKeys(text, WindowKeys());
    text += CRLF + "[Render]" + CRLF + CRLF;
    WriteKeys(text, RenderKeys());
    text += CRLF + "[Simulation]" + CRLF + CRLF;
    WriteKeys(text, SimulationKeys());
    text += CRLF + "[Link]" + CRLF + CRLF;
    WriteKeys(text, LinkKeys());
    text += CRLF + "[Colors]" + CRLF + CRLF;
    text += ColorsUpdate(4);
    return text;
}

namespace {

// No settings file: the look of a first start.
void ApplyNoFileDefaults() {
    // The border comes before the maximized state, the same order in which the file's keys are
    // read. Settings not named in this function keep the values they have.
    Check("Main.Border").SetChecked(false);
    Call(SettingsHooks.RefreshMainFrame);
    Check("Main.Maximized").SetChecked(true);
    // Set here as well as through the hook, so the mode is right even when no hook is bound.
    TrajectoryMode = 0;
    Call(SettingsHooks.CalcSetMode, 0);
    Check("Setup.ShowOverview").SetChecked(false);
    Check("Stages.ShowParameters").SetChecked(false);
    Check("Burn.ShowLog").SetChecked(false);
    // The default fonts are set first and applied further down with true, where a load from a file
    // applies them with false. The toolbar and the help window are sized last, once the fonts are
    // in place.
    Call(SettingsHooks.SetDefaultFonts);
    Call(SettingsHooks.ColorsSetPalette, -1);
    // The colour table holds its defaults: the first walk builds it.
    ColorsUpdate(0);
    Call(SettingsHooks.ApplyColors, 0);
    Call(SettingsHooks.ApplyFonts, true);
    Call(SettingsHooks.ToolBarResize);
    Call(SettingsHooks.HelpResize, true);
}

} // namespace

// Used for the start and, with reload, for reading the file again while the program runs. A reload
// closes the extra windows first and at the end arranges and redraws what is already on the
// screen; a start does neither.
void LoadSettings(bool reload) {
    ShowStatus("Loading settings \xE2\x80\xA6");
    if (reload) {
        // Extra view windows would outlive their records, which InitNames makes anew.
        Call(SettingsHooks.CloseViews);
        Call(SettingsHooks.CloseGraph3Ds);
    } else {
        // A start (also the restart in place after a settings reset): the colour selector was
        // loaded anew, so its first walk builds the table and assigns the defaults.
        ResetNamedColourWalk();
    }
    // Must run before any key is read: it makes the view records anew, and cameras read earlier
    // would be lost.
    InitNames();
    LoadInfo();
    // FileText has to be filled before ReadKeys, since the lookups search it. A missing file and
    // an empty one both give no text and are treated alike, as a first start.
    FileText = ReadAllText(SettingsPath());
    if (!FileText.empty()) {
        ReadKeys(WindowKeys());
        ReadKeys(RenderKeys());
        ReadKeys(SimulationKeys());
        ReadKeys(LinkKeys());
        // Runs once all four lists are read, so it can rely on every value that the file supplies.
        // The colours follow it and are applied last.
        ReadSettingsClosingSteps();
        Call(SettingsHooks.ColorsSetPalette, -1);
        ColorsUpdate(2);
        Call(SettingsHooks.ApplyColors, -1);
    } else {
        ApplyNoFileDefaults();
    }
    ShowStatus("");
    if (reload) {
        Call(SettingsHooks.ArrangePanels);
        Call(SettingsHooks.UpdateEnvironment);
        Call(SettingsHooks.RedrawViews, -2);
        Call(SettingsHooks.RefreshDataPanel);
    }
}

void SaveSettings() {
    const std::string path = SettingsPath();
    // True has to cover the case where the text was unchanged and nothing was written; whatever
    // gives false is reported as a failed save.
    if (WriteTextIfChanged(path, BuildSettingsText()))
        return;
    // The session's changes are lost: say so where the user looks, and keep the note up a
    // moment, since the windows close right after this.
    const std::string text = "Settings could not be saved to " + path;
    std::fprintf(stderr, "%s\n", text.c_str());
    ShowStatus(text, 5000, 0, -1, true);
    // Waits three seconds at most, less when the note is closed sooner. The steady clock keeps a
    // change of the system time from stretching the wait. DoEvents lets the note be drawn and
    // answer a click, and the short sleep keeps the loop from using up the processor.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Note().Visible() && std::chrono::steady_clock::now() < until) {
        Call(StartupHooks.DoEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The reset works by deleting the file: the restart then finds no text and LoadSettings takes its
// no-file branch. In test mode there is no question and the file stays; only the restart is
// posted.
void ResetSettings() {
    if (!TestSwitch) {
        std::string title = SettingsHooks.AppTitle ? SettingsHooks.AppTitle() : "Tarvo";
        std::string question = "All the simulation settings will be reset to defaults" + CRLF +
                               "and the current configuration will be lost, continue?";
        // Without a hook to ask with, the answer counts as no, so the file is never deleted
        // unasked.
        if (!SettingsHooks.ConfirmReset || !SettingsHooks.ConfirmReset(title, question))
            return;
        // Raised before the file is deleted and the restart is posted, so whatever runs from here
        // on can already see that a reset is under way.
        SettingsReset = true;
        DeleteFileAsk(SettingsPath(), false);
    }
    Call(SettingsHooks.PostRestart);
}

} // namespace tarvo
