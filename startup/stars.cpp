/*
 * Reads the background stars and the named tracker stars into global arrays and has the views
 * refreshed. Background stars become unit directions at once, while tracker stars keep their
 * angles and distance, from which UpdateStarTracker computes positions. Both loaders clear their
 * array first and count entries separately, and with redraw set they redraw only while the
 * simulation is stopped.
 */
#include "startup/stars.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "startup/preset_hooks.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <cmath>

namespace tarvo {

std::vector<StarRecord> Stars;
int32_t StarCount = 0;
// Starts with the same blank element that an empty load leaves, so TrackerStarCount, not the size,
// tells whether there are stars.
std::vector<StarTrackerRecord> TrackerStars(1);
int32_t TrackerStarCount = 0;

namespace {

constexpr double Degree = 0.0174532925199433;

void RedrawWhenStopped() {
    if (RunState == RunStateStopped)
        CallFrontend(PresetHooks.RedrawViews, -2);
}

// A number that cannot be read counts as 0, as the file's readers always did.
double NumberOrZero(std::string &text) {
    std::string field = NextField(text);
    double value = 0;
    SkipOnError([&] { value = NextDouble(field); });
    return value;
}

} // namespace

void LoadStars(bool redraw) {
    ShowStatus("Loading star map …");
    Stars.clear();
    StarCount = 0;
    const std::string text = ReadAllText(PlanetsFolder + "Stars.ini");
    int32_t pos = text.empty() ? 0 : 1;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        // Each call takes the next field off the line, so these three statements must keep the
        // file's order. "1,90,0" gives declination 90 degrees and the direction (0, 0, 1), up to
        // rounding.
        const double magnitude = NumberOrZero(line);
        const double d = NumberOrZero(line) * Degree;
        const double a = NumberOrZero(line) * Degree;
        Stars.push_back({static_cast<float>(std::cos(d) * std::cos(a)),
                         static_cast<float>(std::cos(d) * std::sin(a)),
                         static_cast<float>(std::sin(d)), static_cast<float>(magnitude)});
        ++StarCount;
    }
    Stars.shrink_to_fit();
    ShowStatus("");
    if (redraw && CallFrontend(PresetHooks.OpenGLRunning)) {
        CallFrontend(PresetHooks.DeleteStarList);
        RedrawWhenStopped();
    }
}

void LoadStarTracker(bool redraw) {
    ShowStatus("Loading star tracker …");
    TrackerStars.clear();
    TrackerStarCount = 0;
    const std::string text = ReadAllText(PlanetsFolder + "StarTracker.ini");
    int32_t pos = text.empty() ? 0 : 1;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        // The test for an empty line above makes line[0] valid here.
        if (line[0] == '#')
            continue;
        StarTrackerRecord s;
        std::string field = NextField(line);
        // A text that fails to parse leaves the record's default of 0, and the star is still kept.
        SkipOnError([&] { s.RightAscension = ParseDuration(field, true); });
        field = NextField(line);
        SkipOnError([&] { s.Declination = ParseAngle(field, false); });
        s.Magnitude = static_cast<float>(NumberOrZero(line));
        s.Distance = NumberOrZero(line) * LightYear;
        // Mass and radius are scaled by what Sun holds now, so Sun must have its data before this
        // runs.
        s.Mass = static_cast<float>(NumberOrZero(line) * Sun.BodyMass);
        s.Radius = static_cast<float>(NumberOrZero(line) * Sun.EquatorialRadius);
        s.Luminosity = static_cast<float>(NumberOrZero(line) * SolarLuminosity);
        s.Color = StarTrackerColor;
        s.Name = line;
        TrackerStars.push_back(std::move(s));
        ++TrackerStarCount;
    }
    if (TrackerStars.empty())
        TrackerStars.resize(1);
    TrackerStars.shrink_to_fit();
    // Positions are computed before the object references are refreshed, as the array was rebuilt
    // and may have moved in memory.
    UpdateStarTracker();
    CallFrontend(PresetHooks.RefreshObjectRefs);
    ShowStatus("");
    if (redraw)
        RedrawWhenStopped();
}

// Turns equatorial coordinates into ecliptic ones by a rotation about the X axis, which both
// frames share. A star at the celestial north pole at distance r has y = 0 and z = r, and ends at
// about Y = 0.398 r, Z = 0.917 r.
void UpdateStarTracker() {
    const double ce = std::cos(EclipticObliquity), se = std::sin(EclipticObliquity);
    for (int32_t i = 0; i < TrackerStarCount; ++i) {
        StarTrackerRecord &s = TrackerStars[i];
        const double r = s.Distance, a = s.RightAscension, d = s.Declination;
        const double x = std::cos(a) * std::cos(d) * r;
        const double y = std::cos(d) * std::sin(a) * r;
        const double z = std::sin(d) * r;
        s.X = x;
        s.Y = y * ce + z * se;
        s.Z = -y * se + z * ce;
    }
}

} // namespace tarvo
