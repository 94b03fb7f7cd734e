/*
 * Supplies the texts shown for a Stages row: two arrays fix the field names, captions and order,
 * and two lookups give the default text and the tooltip for a name and a row. Both lookups first
 * answer the fields whose text depends on the row and then fall back to a map keyed by the field
 * name. Nothing here changes after it is built, and an unknown name or a row outside 0 to 7 yields
 * an empty string, not an error. A new parameter therefore needs an array entry and, for a default
 * or a tip, an entry in the matching map.
 */
#include "mission/stage_fields.h"

#include <cstring>
#include <map>

namespace tarvo {

// Fuel is the one row column that is not numeric, since it holds a propellant or engine name.
const std::array<StageColumn, 5> StageRowColumns = {{
    {"Mass", "", true},
    {"Dry", "", true},
    {"Thrust", "", true},
    {"Delay", "", true},
    {"Fuel", "", false},
}};

// The element count is part of the type, here and in the header, so an added field needs both
// changed. A count left too high would end the array with an entry whose name is a null pointer.
// In a group such as PID the first field carries the caption and the others stay blank.
const std::array<StageColumn, 24> StageParameterFields = {{
    {"Area", "Area", true},
    {"Length", "Length", true},
    {"Control", "Control", true},
    {"ControlP", "PID", true},
    {"ControlI", "", true},
    {"ControlD", "", true},
    {"LiftToDrag", "Lift to drag", true},
    {"DragCf", "", false},
    {"InertiaX", "MoI", true},
    {"InertiaY", "", true},
    {"InertiaZ", "", true},
    {"CenterX", "CM ", true},
    {"CenterY", "", true},
    {"CenterZ", "", true},
    {"Battery", "Battery", true},
    {"Imax", "I max", true},
    {"Vmax", "V max", true},
    {"Power", "Power", true},
    {"Tmin", "T", true},
    {"Tmax", "", true},
    {"Emissivity", "Emissivity", true},
    {"IspS", "Isp", true},
    {"IspV", "", true},
    {"Model", "", false},
}};

namespace {

struct Texts {
    // Points at a string literal, so the entry owns nothing and stays valid as long as the program
    // runs.
    const char *text;
    bool renamed; // rows 6 and 7 read "Hover" and "Payload" for the leading "Stage"
};

const std::map<std::string, Texts> &ParameterTips() {
    // Built at the first call, so it does not depend on the order in which source files are
    // initialised. Model has no entry and Control at row 7 does not get this far, because
    // StageFieldTip answers both before it looks here.
    static const std::map<std::string, Texts> tips = {
        {"Area",
         {"Stage front area [m²], [in²], [ft²] or diameter [m], [in], [ft] or percent ratio [%]",
          true}},
        {"Length", {"Stage length [m], [in], [ft] or dry volume [%]", true}},
        {"Control",
         {"Attitude control thrust [N], [kgf], [lbf] or percent ratio [%] (Default=Unlimited)",
          false}},
        {"ControlP", {"Proportional parameter of the attitude control", false}},
        {"ControlI", {"Integral parameter of the attitude control", false}},
        {"ControlD", {"Derivative parameter of the attitude control", false}},
        {"LiftToDrag",
         {"Lift to drag ratio (Glider=70, Subsonic=15, Supersonic=4, Hypersonic=1, Default=1)",
          false}},
        {"DragCf", {"Drag coefficient or drag curve (Cube=1.0, Sphere=0.5, Wing=0.05)", false}},
        {"InertiaX",
         {"Stage moment of inertia around X axis (Pitch) [kgm²], [lbft²] (Default=Cylinder)",
          true}},
        {"InertiaY",
         {"Stage moment of inertia around Y axis (Pitch) [kgm²], [lbft²] (Default=Cylinder)",
          true}},
        {"InertiaZ",
         {"Stage moment of inertia around Z axis (Pitch) [kgm²], [lbft²] (Default=Cylinder)",
          true}},
        {"CenterX", {"Stage center of mass in X axis [m], [in], [ft]", true}},
        {"CenterY", {"Stage center of mass in Y axis [m], [in], [ft]", true}},
        {"CenterZ", {"Stage center of mass in Z axis [m], [in], [ft]", true}},
        {"Battery", {"Battery capacity [Ah], [C]", false}},
        {"Imax", {"Maximum allowable current [A]", false}},
        {"Vmax", {"Maximum allowable voltage [V]", false}},
        {"Power", {"Electrical power [W]", false}},
        {"Tmin", {"Minimum operating temperature [K], [ºC], [R], [ºF]", false}},
        {"Tmax", {"Maximum operating temperature [K], [ºC], [R], [ºF]", false}},
        {"Emissivity",
         {"Stage emissivity (Copper=0.15, Aluminum=0.25, Glass fiber=0.90, Default=Aluminum)",
          true}},
        {"IspS", {"Specific impulse at sea level [s] (Optional)", false}},
        {"IspV", {"Specific impulse in vacuum [s] (Optional)", false}},
    };
    return tips;
}

const std::map<std::string, const char *> &ParameterDefaults() {
    // The values are written as a user would type them, with the unit. Parameters without an
    // entry, such as Control, LiftToDrag or IspS, start blank.
    static const std::map<std::string, const char *> defaults = {
        {"Area", "10%"},       {"Length", "10%"},        {"ControlP", "2"},  {"ControlI", "5"},
        {"ControlD", "1"},     {"DragCf", "Round Nose"}, {"Battery", "1Ah"}, {"Imax", "1A"},
        {"Vmax", "5V"},        {"Power", "1W"},          {"Tmin", "250K"},   {"Tmax", "350K"},
        {"Emissivity", "0.30"}};
    return defaults;
}

// "Stage …" read for row: "Hover …" (6), "Payload …" (7).
std::string Renamed(const char *text, int32_t row) {
    std::string t = text;
    // rfind from position 0 can match only at the start, so this is a prefix test. "Stage front
    // area" becomes "Hover front area" for row 6 and "Payload front area" for row 7.
    if (row < 6 || t.rfind("Stage", 0) != 0)
        return t;
    return (row == 6 ? "Hover" : "Payload") + t.substr(std::strlen("Stage"));
}

std::string RowColumnDefault(const std::string &name, int32_t row) {
    if (name == "Mass") {
        // One entry for each row from 0 to 7, indexed without a check because StageFieldDefault
        // has already refused other rows. Rows 1 and 2, the stages checked by default, add up to
        // 100 %; a change to one share needs the other changed with it.
        static const char *const masses[] = {"1476kg", "90.0%", "10.0%", "0.1%",
                                             "0.1%",   "0.1%",  "9.5kg", "500g"};
        return masses[row];
    }
    // The total and the payload have a mass but no dry mass, thrust, delay or fuel.
    if (row < 1 || row > 6)
        return {};
    if (name == "Dry")
        return row <= 2 ? "5%" : row <= 5 ? "10%" : "20%";
    if (name == "Thrust")
        return row <= 5 ? "150%" : "300%";
    if (name == "Delay")
        return row == 1 ? "" : row == 2 ? "4s" : row <= 5 ? "3s" : "10s";
    if (name == "Fuel")
        return row == 1 ? "APCP" : "N2O4/MMH";
    return {};
}

} // namespace

std::string StageFieldDefault(const std::string &name, int32_t row) {
    if (row < 0 || row > 7)
        return {};
    // Rows 1, 2 and 6 start checked: two stages and the hover stage.
    if (name == "Stage")
        return row == 1 || row == 2 || row == 6 ? "1" : "0";
    if (name == "Mass" || name == "Dry" || name == "Thrust" || name == "Delay" || name == "Fuel")
        return RowColumnDefault(name, row);
    // Row 0 is the total and has no parameters, so the map must not answer for it.
    if (row < 1)
        return {};
    auto it = ParameterDefaults().find(name);
    return it == ParameterDefaults().end() ? std::string() : it->second;
}

std::string StageFieldTip(const std::string &name, int32_t row) {
    if (row < 0 || row > 7)
        return {};
    if (name == "Mass") {
        if (row == 0)
            return "Total mass [kg], [lb], [t] (Structure + Propellant + Payload)";
        if (row == 7)
            return "Payload mass [kg], [lb], [t]";
        return row == 6 ? "Hover mass without payload [kg], [lb], [t]"
                        : "Stage mass [kg], [lb], [t] or percent ratio [%]";
    }
    const bool hover = row == 6;
    // For row 7 the name "Stage" falls through to the map, which lacks it, and so gets no tip.
    if (name == "Stage" && row >= 1 && row <= 6)
        return hover ? "Hover mass without payload [kg], [lb], [t]"
                     : "Stage mass [kg], [lb], [t], [%]";
    if (row >= 1 && row <= 6) {
        const char *const lead = hover ? "Hover" : "Stage";
        if (name == "Dry")
            return std::string(lead) + " dry mass [kg], [lb], [t] or percent ratio [%]";
        if (name == "Thrust")
            return std::string(lead) +
                   " thrust at sea level [N], [kgf], [lbf] or percent ratio [%] or burn rate "
                   "[m/s], [in/s], [ft/s] or burn time [s]";
        if (name == "Delay")
            return std::string(lead) + " delay [s]";
        if (name == "Fuel")
            return std::string(lead) + " propellant or engine type";
    }
    if (row < 1)
        return {};
    // Has to come before the map lookup, whose Control text applies to the other rows and would
    // hide this one.
    if (name == "Control" && row == 7)
        return "Attitude control thrust [N], [kgf], [lbf] or magnetorquer magnetic moment [Am²] "
               "(Default=Unlimited)";
    if (name == "Model") {
        if (row == 6)
            return "Hover 3D model (Default=Hover)";
        if (row == 7)
            return "Payload 3D model (Default=Satellite)";
        // The default model name carries the row number: row 3 gives Stage3.
        return "Stage 3D model (Default=Stage" + std::to_string(row) + ")";
    }
    auto it = ParameterTips().find(name);
    if (it == ParameterTips().end())
        return {};
    return it->second.renamed ? Renamed(it->second.text, row) : it->second.text;
}

} // namespace tarvo
