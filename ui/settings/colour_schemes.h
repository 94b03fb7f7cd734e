// The look of every window: the six colour themes (ColorTheme 0 System, 1 Black, 2 White,
// 3 Vista, 4 Win XP, 5 Win 98), the three panel styles (PanelsStyle 0 "White 3D", 1 "Black 3D",
// 2 "Basic 2D") and the walk that gives the scheme colours to every loaded window and control.
//
// Colours are 0x00BBGGRR, or system colour references 0x800000nn kept unresolved until painted.
// The panels text colour is the Setup window's text colour, the 3D windows' text colour the Main
// window's; every walk writes SchemeForeColor and SchemeReportColor into them.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class StyleTarget;

// A theme of 0..5 sets that theme (its row of the theme table and the values common to all)
// and, unless the style is "Basic 2D", the skin that suits it; any other value re-applies the
// current colours, re-reading the two scheme colours from Setup and Main. Then every loaded
// window is coloured in the walk's order (a failing step is skipped). apply also rebuilds the
// GL fonts and redraws the views and the panels that paint themselves.
void ApplyColors(int32_t theme, bool apply);
// The current colours for the windows of one name only (a window built after the others took
// theirs).
void ApplyColorsTo(const std::string &window);

// 0..2 sets the style; any other value cycles: "Basic 2D" from a 3D style, else the 3D skin
// that suits the theme. apply re-applies the colours, which re-skins every control.
void SetPanelsStyle(int32_t style, bool apply);

// Repaints the Data and Graph panels, the input graph, the two editors and the map; nothing
// without apply.
void RedrawColored(bool apply);

// A label button's pressed and normal looks, and its state read back: highlighted only while
// its BackColor is exactly the system highlight reference 0x8000000D. The target's setters must
// exist; a failure goes to the caller.
constexpr int32_t HighlightColour = static_cast<int32_t>(0x8000000D);
constexpr int32_t HighlightTextColour = static_cast<int32_t>(0x8000000E);
void SetHighlightColors(StyleTarget &control);
void SetNormalColors(StyleTarget &control);
bool IsHighlighted(const StyleTarget &control);

} // namespace tarvo
