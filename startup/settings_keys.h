// The keys of [Simulation], [Link] and [Colors]: the packed simulation switches, the event
// action words, the three link rows with their stored user names and passwords, the closing
// steps of reading (link mode, terrain check) and the walk over the named colours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// The 21 simulation switches packed: bit n set when switch n is on (bit 0 AdaptiveStep ... bit
// 20 AreaDetection). Bits 21-31 are written 0 and ignored on reading.
int32_t GetSimulationFlags();
void SetSimulationFlags(int32_t flags);
constexpr int32_t DefaultSimulationFlags = 591823; // 0x907CF

// The [Link] closing steps, after all [Link] keys: "LinkFlags" when present (a hand-edited or
// older file; "Flags" as the writer writes it is accepted too) overrides the three link flags;
// then the link mode is applied; then the terrain check (TerrainMode 2 or the Terrain tool
// without terrain data falls back to the ellipsoid and clears the tool).
void ReadSettingsClosingSteps();

// --- Named colours ---------------------------------------------------------------------------

// Walk modes (bits).
constexpr int32_t ColorsRebuild = 1; // every row from its entry; variables to their defaults
constexpr int32_t ColorsRead = 2;    // with rebuild: then each stored value from FileText
constexpr int32_t ColorsWrite = 4;   // without rebuild: the [Colors] lines

// One selector row as the walk gives it to the colour selector window.
struct ColourRow {
    int32_t row;          // 1 to 269
    int32_t color;        // the swatch
    int32_t defaultValue; // what "Reset color" offers
    int32_t flags;        // the row's style
    std::string tag;      // the key, "" for a header
    std::string caption;  // headers: "•  " + title
    std::string toolTip;
};

// The colour selector's rows; unbound, the walk runs without rows. rebuild tells whether the
// row gets all its properties (else only its colour).
extern std::function<void(const ColourRow &row, bool rebuild)> ColourRowSink;
// The selector's end of a walk, after the last row (its layout, scrolling and selection);
// unbound, nothing.
extern std::function<void()> ColourWalkEnd;
// The text colours of the four fonts ("PanelsFont", "ViewerFont", "ModelFont", "ReportFont")
// as the font entries show them; unbound, the built-in defaults.
extern std::function<int32_t(const std::string &font)> FontTextColour;

// Colors.Update: walks the table in order. The first walk after program start always
// rebuilds (assigns every default), whatever the mode; a later read walk only refreshes, so a
// re-read of the settings keeps the colours the user has. Returns the [Colors] lines for
// ColorsWrite, else "".
std::string ColorsUpdate(int32_t mode);
// True once the first walk has built the table.
bool NamedColoursBuilt();
// Forgets the built table (tests; a restart in place).
void ResetNamedColourWalk();

// A colour value as the [Colors] section reads it: "&H…&" or decimal, blanks skipped, halves
// to even; 0 when it does not begin with a number; OverflowError beyond 32 bits.
int32_t ParseColourValue(const std::string &text);

} // namespace tarvo
