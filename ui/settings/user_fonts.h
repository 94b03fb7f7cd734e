// The user's fonts and the two derived from them. Holders: the panels font is the Setup window's
// (its text colour the panels text colour), the 3D viewer font the Main window's, the Report and
// 3D model fonts those of Main's hidden picture boxes "Report" and "ModelFont"; the symbol font
// ("Marlett", 2 points larger than the panels font, rounded half up) that of Main's "Symbol".
// A holder is a window or control with a font and a text colour; none means the Setup window.
// Sizes are points.
#pragma once

#include <QFont>
#include <functional>
#include <string>

namespace tarvo {

class StyleTarget;

// The desktop's general font, in points (tests inject one).
extern std::function<QFont()> SystemFontSource;

// Runs the font dialog (owned by the colour selector) on the holder's font, opened on its exact
// point size, weight (700 bold, 400 otherwise) and italic, with the resolved system button text
// as the colour. On OK the holder takes face, size, bold (weight above 500) and italic;
// strike-out and underline are not taken; a colour other than the button text becomes its text
// colour. False on cancel, and nothing changes.
bool ChooseFontFor(StyleTarget *holder);

// name "Default" (any case) or "" takes the desktop's general font with its own size and style
// (size, bold and italic unused); otherwise the face name, the size unless it is 0, bold and
// italic. A height of 0 or more then sets the holder's height (pixels of a control, twips of a
// window); a negative one leaves it.
void SetFont(StyleTarget *holder, const std::string &name, float size, bool bold, bool italic,
             float height);

// Gives the panels font (the source's; none: Setup's), the symbol font and the 3D model font to
// every loaded window and control in the walk's order; resize then sizes the panels for the new
// text, and without it the Data panel alone is sized to its rows. A failing step is skipped.
void ApplyFonts(StyleTarget *source, bool resize);
// The same fonts for the windows of one name only (a window built after the others took theirs).
void ApplyFontsTo(const std::string &window);

// Copies the source's font into the target's own, member by member (name unless one is given,
// size, bold, italic, strike-out, underline, then the exact weight). A failing step is skipped.
void CopyFont(StyleTarget &target, const StyleTarget &source, const std::string &name);

// The symbol font's size for a panels font size: the floor of size + 2.5.
double SymbolFontSize(double panelsSize);

} // namespace tarvo
