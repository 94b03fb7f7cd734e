// The Tools tab: each box sets or clears one bit of a render option word through the word's
// setter; the update shows the words again from the same rows.
#include "ui/settings/options_rows.h"

#include "frame/render_options.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/settings/options_window.h"

namespace tarvo {
namespace {

// Every bit of RenderTools but those unchecking "All tools" keeps.
constexpr int32_t AllToolsShown = static_cast<int32_t>(0xFEAFBFFFu);

// Short names keep each row of the table readable. L appears just in the second half of a row,
// since a label bit accompanies the tool whose labels it shows.
constexpr auto T = ToolWord::Tools, E = ToolWord::Ext, L = ToolWord::Labels;
// 0x80000000 is one more than the largest int32_t. The cast keeps the bit pattern and yields
// -2147483648, so a test of this bit must compare with 0 by != and not by >.
constexpr int32_t Sat = static_cast<int32_t>(0x80000000u);

// A row gives the control name, caption, tip, word and bit, then caption, tip, word and bit of an
// optional second box. The halves may use different words (Altimeter: Tools 0x800 and Ext
// 0x1000000) or the same one (Path: Tools 0x1 and 0x2). Keep the bits distinct within a word, or
// two boxes would switch together, and the names distinct within the page, because UpdateTools
// finds each control by its name.
const ToolRow Rows[] = {
    {"ToolsAll", "All tools", "Select or unselect all the render tools", T, 0, "Labels",
     "Show or hide all the labels", L, 0},
    {"Airways", "Airways", "Airspaces, airways, airports and seaports (Ctrl+W)", T, 0x4000000, "",
     "Labels the airspaces, airways, airports and seaports", L, 0x1},
    {"Altimeter", "Altimeter", "Auto-scaled altimeter (Ctrl+E)", T, 0x800, "",
     "Distance from the target as circles projected on the main plane (Alt+E)", E, 0x1000000},
    {"Asteroids", "Asteroids", "Asteroids and minor planets orbiting around the Sun (Ctrl+X)", T,
     0x8000000, "", "Labels of the asteroids and the minor planets", L, 0x2},
    {"Atmosphere", "Atmosphere", "Earth atmosphere layers (Ctrl+D)", T, 0x2000, "",
     "Earth and Mars atmosphere glow (Alt+D)", E, 0x400000},
    {"Axes", "Axes", "Simulator and object 3D axes (Ctrl+A)", T, 0x800000},
    {"Boundaries", "Boundaries",
     "Land and water boundaries of the countries and highly populated areas (Ctrl+N)", E,
     0x2000000},
    {"Comets", "Comets", "Comets orbiting around the Sun (Ctrl+Z)", T, 0x10000000, "",
     "Labels of the comets", L, 0x4},
    {"Compass", "Compass", "Compass aligned with the reference plane (Ctrl+I)", E, 0x100000, "",
     "Grid projected in the background and aligned with the reference plane (Alt+G)", E, 0x200000},
    {"GravityField", "Gravity field", "Gravity field of the planets (Ctrl+G)", T, 0x1000},
    {"Grid", "Grid", "Parallels and meridians in planets (Ctrl+O)", T, 0x8000},
    {"Launch", "Launch site", "Launch site and North and South Poles (Ctrl+U)", T, 0x40},
    {"Locations", "Locations", "Predefined locations and cities (Ctrl+L)", T, 0x10000, "",
     "Labels of the predefined locations and the cities", L, 0x100},
    {"MagneticField", "Magnetic field", "Magnetic field of the Earth (Ctrl+M)", T, 0x20000000},
    {"Moons", "Moons", "Natural satellites of the planets (Ctrl+Q)", T, 0x40000000, "",
     "Labels of the moons", L, 0x8},
    {"Path", "Path", "Spaceship current trajectory (Ctrl+P)", T, 0x1, "",
     "Saved snapshot points (Alt+N)", T, 0x2},
    {"Planets", "Planets", "All the planets in the solar system (Ctrl+Y)", T, 0x40000, "",
     "Labels of the planets", L, 0x10},
    {"Report", "Report", "Presentation tool (Ctrl+J)", T, 0x2000000},
    {"Satellites", "Satellites", "Artificial satellites around Earth (Ctrl+H)", T, Sat, "",
     "Labels of the satellites", L, 0x20},
    {"StageInfo", "Stage info", "Current stage number (Ctrl+S)", T, 0x10},
    {"Stars", "Stars", "Starfield background (Ctrl+F)", T, 0x80000, "",
     "Labels of the brightest stars used in the star tracker (Alt+S)", L, 0x40},
    {"Stations", "Stations", "Ground radio-station network (Ctrl+K)", T, 0x20000, "",
     "Labels of the ground radio-stations", L, 0x80},
    {"Terrain", "Terrain", "Terrain for the planets surface (Ctrl+T)", T, 0x4000},
    {"Trajectory", "Trajectory", "Spaceship trajectory prediction (Ctrl+C)", T, 0x400, "",
     "Position of the planets at the end of the stimated mission time (Alt+C)", E, 0x800000},
    {"Ranges", "Ranges", "Distances projected on the main plane (Ctrl+R)", T, 0x80},
    {"Altitude", "Altitude", "Distance to the nearest planet center", E, 0x1},
    {"Ionosphere", "Atmosphere and ionosphere", "Earth atmosphere and ionosphere", E, 0x2},
    {"Apsis", "Apoapsis and periapsis", "Planets apoapsis and periapsis", E, 0x4},
    {"BrakingDistance", "Braking distance", "Braking distance for the hover stage", E, 0x8},
    {"OrbitalPlane", "Orbital plane", "Spaceship orbital plane defined by the initial heading", E,
     0x10000},
    {"ObjectsOrbits", "Objects orbits", "Orbits of asteroids, comets, moons and satellites", E,
     0x20},
    {"PlanetsOrbits", "Planets orbits", "Orbits of all the planets", E, 0x10},
    {"Vectors", "Vectors", "Distances and force vectors (Ctrl+V)", T, 0x100},
    {"AirDragLift", "Air drag and lift", "Atmosphere drag and lift forces", E, 0x40},
    {"AltitudeReference", "Altitude to reference plane", "Altitude relative to the reference plane",
     E, 0x100},
    {"GroundProjection", "Ground projection", "Altitude relative to the nearest planet", E, 0x80},
    {"GroundSpeed", "Ground speed", "Speed relative to the planet surface", E, 0x200},
    {"MagneticVector", "Magnetic field vector",
     "Earth magnetic field vector where the green part points to the North", E, 0x20000},
    {"NetGravity", "Net gravity force", "Gravity minus centripetal acceleration", E, 0x400},
    {"Speed", "Speed", "Speed relative to the planet center", E, 0x800},
    {"VerticalSpeed", "Vertical speed", "Vertical speed relative to the planet", E, 0x1000},
    {"Sensors", "Sensor", "Onboard sensor tools (Ctrl+B)", T, 0x200},
    {"Crosshair", "Crosshair", "Crosshair at the center of the image", E, 0x2000},
    {"Deviation", "Deviation", "Deviation angles respect to the target", E, 0x40000},
    {"FOV", "FOV projection", "Field of view projection on ground", E, 0x4000, "Area",
     "Visible area and pixel size", E, 0x4000000},
    {"Labels", "Labels", "Locations labels and information", E, 0x8000, "Time stamp",
     "Mission time", E, 0x8000000},
    {"Trace", "Trace", "Target projection over X and Y axes", E, 0x80000},
};

// The clicks of both box kinds end here. The bit is passed on as it is, so the presets hand over 0
// and the setter decides what that changes. A new ToolWord needs a case here and in WordOf;
// without one its clicks would write nothing.
void Write(ToolWord word, int32_t bit, bool on) {
    const int32_t mode = on ? -1 : 0;
    switch (word) {
    case ToolWord::Tools:
        SetTools(bit, mode);
        break;
    case ToolWord::Ext:
        SetToolsExt(bit, mode);
        break;
    case ToolWord::Labels:
        SetToolLabels(bit, mode);
        break;
    }
}

// The read side of Write: it must pair the words in the same way, so that a box shows the word its
// click changes.
int32_t WordOf(ToolWord word) {
    switch (word) {
    case ToolWord::Tools:
        return RenderTools;
    case ToolWord::Ext:
        return RenderToolsExt;
    case ToolWord::Labels:
        return RenderToolsLabels;
    }
    // Reached by a value that has no case above; a word of 0 makes its box read off, preset or
    // not.
    return 0;
}

// What a box reads: its bit, or for the presets (bit 0) the bits that make "All tools" on.
bool Shows(ToolWord word, int32_t bit) {
    // The Satellites bit is the sign bit, so the masked value is negative when it is set;
    // comparing with 0 still reads it as on.
    if (bit != 0)
        return (WordOf(word) & bit) != 0;
    // One bit within the mask is enough, so a preset box tells that something is on, not that
    // everything is. With RenderTools at 0x4000 (Terrain alone) the mask 0xFEAFBFFF leaves 0 and
    // "All tools" is off; at 0x4001 the Path bit remains and it is on. For another word -1 keeps
    // all the bits, so 0x100 in the labels word is enough.
    return (WordOf(word) & (word == ToolWord::Tools ? AllToolsShown : -1)) != 0;
}

} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const ToolRow> ToolRows() {
    return Rows;
}

// Runs after BuildFrame, which makes the page. A handler passes its own bit to Write and sets no
// other box itself; the boxes a preset affects follow when UpdateTools runs.
void OptionsWindow::BuildToolsTab() {
    PictureBox *page = Page("Tools");
    for (const ToolRow &r : Rows) {
        // tip2 decides the kind of control, not caption2, which is an empty string in most of the
        // two-box rows.
        if (!r.tip2) {
            Check *c = AddCheck(page, r.name, r.caption, r.tip);
            // Capturing r by value copies the row into the handler, while the box is read at the
            // moment of the click.
            c->Click = [c, r] { Write(r.word, r.bit, c->Checked()); };
            continue;
        }
        Check2 *c = AddCheck2(page, r.name, r.caption, r.tip, r.caption2, r.tip2);
        c->Click = [c, r] { Write(r.word, r.bit, c->Checked()); };
        c->Click2 = [c, r] { Write(r.word2, r.bit2, c->Checked2()); };
    }
}

// Goes through all the rows, because one bit can matter to two boxes: clearing Path also turns
// "All tools" off when it was the last bit left in the mask.
void OptionsWindow::UpdateTools(bool force) {
    if (SkipsUpdate(force))
        return;
    for (const ToolRow &r : Rows) {
        // This must be the same test as in BuildToolsTab. Looking for a Check2 where a Check was
        // built finds nothing, and the row would silently stop following its bits.
        if (!r.tip2) {
            if (Check *c = Control<Check>("Tools", r.name))
                c->SetChecked(Shows(r.word, r.bit));
        } else if (Check2 *c = Control<Check2>("Tools", r.name)) {
            c->SetChecked(Shows(r.word, r.bit));
            c->SetChecked2(Shows(r.word2, r.bit2));
        }
    }
}

} // namespace tarvo
