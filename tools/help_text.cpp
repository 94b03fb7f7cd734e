#include "tools/help_text.h"

#include "common/text_builder.h"

#include <utility>
#include <vector>

namespace tarvo {

namespace {

// The keys F1 to F12 and Escape take two tabs, the longer names one, so the actions line up.
const std::vector<std::pair<const char *, const char *>> &KeyLines() {
    static const std::vector<std::pair<const char *, const char *>> lines{
        {"F1", "Show Help panel"},
        {"F2", "Show Data panel"},
        {"F3", "Show Log panel"},
        {"F4", "Show Graph panel"},
        {"F5", "Show Setup panel"},
        {"F6", "Show Stages panel"},
        {"F7", "Show Propellant editor"},
        {"F8", "Show View panel"},
        {"F9", "Show Link panel"},
        {"F10", "Show Options panel"},
        {"F11", "Full screen mode"},
        {"F12", "Show Toolbar"},
        {"Left Mouse+Drag", "Free camera mode"},
        {"Right Mouse+Drag", "Rotate camera"},
        {"Mouse Wheel", "Zoom camera"},
        {"Ctl + 1 ... 9", "Select path"},
        {"Alt + Delete", "Clear statistics"},
        {"PrintScreen", "Take screen snapshot"},
        {"Escape", "Exit"},
    };
    return lines;
}

const char *const kRest[] = {
    "",
    "\u00B7 LEO orbital speed at 250 km: 7.756 km/s",
    "\u00B7 GEO orbital speed at 35.786 Mm: 3.075 km/s",
    "\u00B7 Escape velocity at 130 km: 11.069 km/s",
    "",
    "\u00B7 Procedure to design mini-launchers:",
    "1: Define the payload mass.",
    "2: Define the number of stages and, for each stage, its mass, dry mass,",
    "    thrust, delay, area, length and type.",
    "",
    "\u00B7 Procedure to put a satellite in orbit:",
    "1: Adjust the total mass until the orbital speed of the table above",
    "    is reached.",
    "2: Adjust the angles and altitudes of the launch (start and end) for the",
    "    trajectory of least energy until the orbital altitude is reached.",
    "3: Adjust the delay between the last two stages until the vertical speed",
    "    is zero at burn-out.",
    "",
    "\u00B7 Procedure to put a lunar rover on the Moon:",
    "1: Adjust the total mass until the escape velocity is reached.",
    "2: Adjust the launch date and time so that the Moon's orbital plane lies in",
    "    the plane of the launch heading and the trajectory touches the Moon.",
    "",
};

bool TakesTwoTabs(const std::string &key) {
    return key == "Escape" || (key.size() <= 3 && key[0] == 'F');
}

} // namespace

const std::string &BuiltInHelpText() {
    static const std::string text = [] {
        TextBuilder b;
        for (const auto &[key, action] : KeyLines()) {
            const std::string k = key;
            b.Append(k + (TakesTwoTabs(k) ? "\t\t" : "\t") + action + "\r\n");
        }
        for (const char *line : kRest)
            b.Append(std::string(line) + "\r\n");
        return b.Append(""); // hands the built text over
    }();
    return text;
}

} // namespace tarvo
