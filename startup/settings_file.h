// The settings file ExeBase + ".ini": key=value lines in the sections [Window], [Render],
// [Simulation], [Link] and [Colors], read once at start-up (and again when the notepad applies
// an edited copy), written once at shutdown.
//
// Layout written (CR LF line ends): an empty line, then per section its header line, an empty
// line, its key lines and (except after [Colors]) an empty line. The reader finds a key at the
// start of any line (CR LF or LF), exactly and case-sensitively, first occurrence winning;
// sections are not consulted. A missing key or a value its encoding refuses leaves the target
// unchanged.
//
// Encodings: flag "1"/"0" (read: "true"/"on"/"yes", "false"/"off"/"no" in any case, else a
// number not 0); integer, halves to even (the bits form "&H…&" accepted); byte, an integer
// 0..255; bits "&H" + upper-case hex without leading zeros + "&" (negative values as eight
// digits of two's complement); real, "." whatever the locale, up to 15 significant digits,
// exponent form below 1e-4 ("1E-05"); text to the line end.
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// --- Hooks up into the windows and the layers above ---------------------------------------
// Each entry is named as the Part names the call; an empty entry does nothing (the entry's
// comment says what the settings do without it).
struct SettingsHookTable {
    // Fonts: after the four font keys.
    std::function<void(bool relayout)> ApplyFonts;
    std::function<void()> ToolBarResize;
    // Help.Resize(center): true after the fonts are read, false on a change of the panels font.
    std::function<void(bool center)> HelpResize;
    // The panels and viewer fonts to the system's icon-title font at 8 points (no file).
    std::function<void()> SetDefaultFonts;
    // Redraws the main window's frame after its caption and frame were removed (no file).
    std::function<void()> RefreshMainFrame;

    // Window operations the [Window] keys go through.
    std::function<void(int32_t level)> EditorSetDefinition; // limits to 0..3 itself
    std::function<void()> MapSetMode;                       // applies MapMode
    std::function<void(int32_t mode)> CalcSetMode;
    std::function<void(const std::string &tab)> OptionsSelectTab;
    std::function<void(int32_t mode)> ColorsSetPalette; // -1 keeps the choice
    std::function<int32_t()> ToolBarGetButtons;
    std::function<void(int32_t bits)> ToolBarSetButtons;

    // Extra View and 3D graph windows (slots 1 and up). Load…Window opens a new window in the
    // next slot and places it; false for empty text. …Placement gives the placement text of a
    // slot's window, "" when it does not exist or is hidden.
    std::function<bool(const std::string &placement)> LoadViewWindow;
    std::function<bool(const std::string &placement)> LoadGraph3DWindow;
    std::function<void(int32_t slot, const std::string &name)> LoadGraph3DTable;
    std::function<std::string(int32_t slot)> ViewWindowPlacement;
    std::function<std::string(int32_t slot)> Graph3DWindowPlacement;
    // Closes the View and 3D graph windows of slots 1 and up. A re-read of the settings does
    // this first: it makes the view records anew and reopens the windows the file names.
    std::function<void()> CloseViews;
    std::function<void()> CloseGraph3Ds;

    // Links: applied after all [Link] keys.
    std::function<void(int32_t mode, bool start)> SetLinkMode;
    std::function<void(int32_t row, bool relative)> LinkSetParams;
    // Closes the link's ports and sockets and the tracking sources, before a re-read of the
    // settings marks their handles closed.
    std::function<void()> StopLinks;

    // Terrain data for the terrain check; false when none could be loaded. Unbound: false.
    std::function<bool()> LoadTerrain;

    // Colours: the theme (0..5, -1 the current one) applied to every window.
    std::function<void(int32_t scheme)> ApplyColors;

    // Refreshes after a reload.
    std::function<void()> ArrangePanels;
    std::function<void()> UpdateEnvironment;
    std::function<void(int32_t first)> RedrawViews;
    std::function<void()> RefreshDataPanel;

    // The reset: asks the question (OK true); posts run command 6 to the main window and
    // delivers pending input.
    std::function<bool(const std::string &title, const std::string &question)> ConfirmReset;
    std::function<void()> PostRestart;

    // InitNames: the Data panel's row descriptions; no preset name in the Setup window and the
    // main window's caption.
    std::function<void()> BuildRowDescriptions;
    std::function<void(const std::string &name)> SetPresetName;

    // The program title for the reset question.
    std::function<std::string()> AppTitle;
};

extern SettingsHookTable SettingsHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const SettingsHookTable &t);

// --- Value encodings ---------------------------------------------------------------------

std::string FlagText(bool on);
std::string IntegerText(int32_t value);
std::string BitsText(int32_t value);
std::string RealText(double value);

// A number text read as the settings read integers: the leading number, "&H" digits as a 32-bit
// two's-complement value when they fit 32 bits, halves to even. OverflowError beyond 32 bits.
int32_t ParseSettingInteger(const std::string &value);

// Lookups in FileText; a missing key raises ItemNotFoundError, a value that does not fit
// OverflowError.
bool ReadFlag(std::string_view key);
int32_t ReadInteger(std::string_view key);
uint8_t ReadByte(std::string_view key);
double ReadReal(std::string_view key);
std::string ReadText(std::string_view key);

// --- Key rules -----------------------------------------------------------------------------

// One key of a section: how it is written, read and reset. write gives the value text; an
// empty write means the key is not written. writeLines gives whole lines (several keys, e.g.
// the extra windows) in place of key=value. read runs under SkipOnError: a failure leaves the
// target as it was. reset gives the target its InitNames default; empty when the key has none
// (designed, unchanged or start-state values).
struct SettingKey {
    std::string key;
    std::function<std::string()> write;
    std::function<void()> read;
    std::function<void()> reset;
    std::function<std::string()> writeLines;
};
using SettingKeys = std::vector<SettingKey>;

// Binders for plain variables. def: the InitNames default (none: not reset).
SettingKey FlagKey(const std::string &key, bool &var, std::optional<bool> def);
SettingKey FlagKey(const std::string &key, int16_t &var, std::optional<bool> def); // -1 / 0
SettingKey FlagKey(const std::string &key, uint8_t &var, std::optional<bool> def); // 255 / 0
SettingKey IntegerKey(const std::string &key, int32_t &var, std::optional<int32_t> def);
SettingKey ByteKey(const std::string &key, uint8_t &var, std::optional<uint8_t> def);
SettingKey BitsKey(const std::string &key, int32_t &var, std::optional<int32_t> def);
SettingKey RealKey(const std::string &key, double &var, std::optional<double> def);
SettingKey TextKey(const std::string &key, std::string &var, std::optional<std::string> def);
// A check mark or toggle state of the window model.
SettingKey CheckKey(const std::string &key, const std::string &check, bool resetToDesign);

// The sections' keys in the order written (and, but for the steps the comments name, read).
const SettingKeys &WindowKeys();
const SettingKeys &RenderKeys();
const SettingKeys &SimulationKeys(); // settings_keys.h
const SettingKeys &LinkKeys();       // settings_keys.h

// Appends the section's key lines to the text; reads them from FileText.
void WriteKeys(std::string &text, const SettingKeys &keys);
void ReadKeys(const SettingKeys &keys);
// Gives every key with an InitNames default that default (InitNames step 5).
void ResetSettingDefaults();

// --- The file ------------------------------------------------------------------------------

// ExeBase + ".ini".
std::string SettingsPath();

// The whole text the writer would write now.
std::string BuildSettingsText();

// Reads the settings file into the windows, controls and variables. reload: the notepad's
// Apply, which refreshes the panels and views afterwards.
void LoadSettings(bool reload);
// Writes the file when its text changed (atomically: temporary file, then rename). A failed write
// leaves the old file and is reported: "Settings could not be saved to " and the path, on standard
// error and as a warning note held up to 3 s while the note shows.
void SaveSettings();
// Asks (unless in test mode), deletes the file, sets SettingsReset and restarts in place.
void ResetSettings();

} // namespace tarvo
