/*
 * Keeps the launch setup as texts under names, tells observers when the mission's own set changes,
 * and fills sets with the default or a demo mission. Writes through SetText and SetRowText meet in
 * Store, which notifies only for MissionFields and only while no FieldsReplacing object is alive.
 * Stage values are columns numbered by StageFieldNames; the row builders, SetStageRow and the
 * mission loaders share that numbering.
 */
#include "engine/launch_fields.h"

#include "state/simulation.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo {

LaunchFields MissionFields;

// Parachute and Abort are also stored as texts but are not in this list, so a walk over it does
// not reach them.
const char *const SetupFieldNames[20] = {
    "Preset", "TimeStep",    "Date",      "Time",    "Location",   "Lat",      "Lon",
    "Alt",    "Speed",       "Angle",     "Heading", "StartAngle", "EndAngle", "StartAlt",
    "EndAlt", "ThrustLimit", "LiftLimit", "Brake",   "EarthPark",  "MoonPark"};

// The position is the column number used by Row, SetParameters and SetStageRow: 0 to 4 are Mass to
// Fuel, 5 to 28 the parameters. Reordering the names would put texts under the wrong field without
// a compile error.
const char *const StageFieldNames[29] = {
    "Mass",    "Dry",        "Thrust",   "Delay",    "Fuel",     "Area",
    "Length",  "Control",    "ControlP", "ControlI", "ControlD", "LiftToDrag",
    "DragCf",  "InertiaX",   "InertiaY", "InertiaZ", "CenterX",  "CenterY",
    "CenterZ", "Battery",    "Imax",     "Vmax",     "Power",    "Tmin",
    "Tmax",    "Emissivity", "IspS",     "IspV",     "Model"};

// An unknown name gives an empty text and is not inserted, so a field never set and one set to ""
// read the same.
std::string LaunchFields::Text(const std::string &name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

// Compares the text exactly and returns the first match; kind -1 accepts any kind.
int32_t LaunchFields::FindTarget(const std::string &text, int32_t kind) const {
    for (size_t i = 0; i < Targets.size(); ++i)
        if (Targets[i].Text == text && (kind == -1 || Targets[i].Data == kind))
            return static_cast<int32_t>(i);
    return -1;
}

// Only kinds 7 and 8 with a non-empty text are accepted. A duplicate is judged by text and kind
// together, so the same text may stand once under each kind.
int32_t LaunchFields::AddTarget(const std::string &text, int32_t kind) {
    if (text.empty() || (kind != 7 && kind != 8))
        return -1;
    const int32_t found = FindTarget(text, kind);
    if (found < 0)
        Targets.push_back({text, kind});
    return found;
}

namespace {
// Number of FieldsReplacing objects alive; above 0, single changes are not announced.
int replacing = 0;
std::vector<std::pair<int, FieldsObserver>> observers;

// MissionFieldsObserver is told first, then the added observers in the order they were added. An
// observer added during the round is not in the copied ids and is first told at the next change.
void Tell(const std::string &name, int row) {
    if (MissionFieldsObserver)
        MissionFieldsObserver(name, row);
    // By id: an observer told may add or remove one (a window it closes is not told after).
    std::vector<int> ids;
    for (const auto &o : observers)
        ids.push_back(o.first);
    // Each id is looked up afresh, because an earlier observer may have made the vector shrink or
    // reallocate, which would invalidate a kept iterator.
    for (int id : ids) {
        const auto it = std::find_if(observers.begin(), observers.end(),
                                     [id](const auto &o) { return o.first == id; });
        if (it != observers.end() && it->second) {
            const FieldsObserver observer = it->second; // it may remove itself
            observer(name, row);
        }
    }
}
} // namespace

FieldsObserver MissionFieldsObserver;

// Ids count up from 1 and are not reused, so an old id cannot remove a later observer. Keep the id
// for RemoveFieldsObserver, which ignores an unknown one.
int AddFieldsObserver(FieldsObserver observer) {
    static int last = 0;
    observers.emplace_back(++last, std::move(observer));
    return last;
}

void RemoveFieldsObserver(int id) {
    std::erase_if(observers, [id](const auto &o) { return o.first == id; });
}

// An empty name with row -1 stands for the whole set, so observers must reread everything rather
// than one field.
void NotifyFieldsReplaced() {
    if (replacing == 0)
        Tell("", -1);
}

FieldsReplacing::FieldsReplacing() { ++replacing; }

// With two nested objects the count goes 1, 2, 1, 0, and only the outermost destructor announces.
// The count must drop first, or NotifyFieldsReplaced would still see the replacement under way and
// stay silent.
FieldsReplacing::~FieldsReplacing() {
    if (--replacing == 0)
        NotifyFieldsReplaced();
}

void LaunchFields::Store(const std::string &key, const std::string &text, const std::string &name,
                         int row) {
    // The text is stored before anyone is told, so an observer that reads the field back gets the
    // new value. Storing an unchanged text is announced as well.
    texts_[key] = text;
    if (this == &MissionFields && replacing == 0)
        Tell(name, row);
}

void LaunchFields::SetText(const std::string &name, const std::string &text) {
    Store(name, text, name, -1);
}

std::string LaunchFields::RowText(const std::string &name, int row) const {
    return Text(name + "(" + std::to_string(row) + ")");
}

// Row texts share the map with the plain ones: Mass in row 2 is stored under "Mass(2)", while
// observers receive "Mass" and 2 separately. RowText must build the same key.
void LaunchFields::SetRowText(const std::string &name, int row, const std::string &text) {
    Store(name + "(" + std::to_string(row) + ")", text, name, row);
}

namespace {

// The parameter texts of a filled row, from Area to IspV and Model (indices 5 .. 28).
struct ParameterTexts {
    const char *area, *length, *emissivity;
};

void SetParameters(std::vector<std::string> &texts, const ParameterTexts &p) {
    const std::pair<int, const char *> values[] = {
        {5, p.area},        {6, p.length}, {7, ""},      {8, "2"},
        {9, "5"},           {10, "1"},     {11, ""},     {12, "Round Nose"},
        {13, ""},           {14, ""},      {15, ""},     {16, ""},
        {17, ""},           {18, ""},      {19, "1Ah"},  {20, "1A"},
        {21, "5V"},         {22, "1W"},    {23, "250K"}, {24, "350K"},
        {25, p.emissivity}, {26, ""},      {27, ""},     {28, ""}};
    // Grows the five leading texts to all 29 columns, so that the indices above are valid and
    // match StageFieldNames.
    texts.resize(29);
    for (const auto &[i, text] : values)
        texts[i] = text;
}

std::vector<std::string> Row(const char *mass, const char *dry, const char *thrust,
                             const char *delay, const char *fuel, const ParameterTexts &p) {
    std::vector<std::string> texts = {mass, dry, thrust, delay, fuel};
    SetParameters(texts, p);
    return texts;
}

} // namespace

// Fills a local set, so none of these writes reaches an observer.
LaunchFields DefaultMissionFields() {
    LaunchFields f;
    const std::pair<const char *, const char *> setup[] = {
        {"Preset", "Default"}, {"Location", "Tenerife"}, {"Date", "2007-06-26"},
        {"Time", "12:09:00"},  {"Lat", "28.2N"},         {"Lon", "16.6W"},
        {"Alt", ""},           {"Heading", "87.2º"},     {"Angle", "90º"},
        {"StartAngle", "29º"}, {"StartAlt", "19km"},     {"EndAngle", "3º"},
        {"EndAlt", "56km"},    {"TimeStep", ""},         {"EarthPark", ""},
        {"MoonPark", ""},      {"ThrustLimit", ""},      {"LiftLimit", ""},
        {"Speed", ""},         {"Brake", "125km"}};
    for (const auto &[name, text] : setup)
        f.SetText(name, text);
    f.SetText("Parachute", "");
    f.SetText("Abort", "");
    f.SetChecked("Jettison", true);
    f.SetRowText("Mass", 0, "1476kg");
    f.SetRowText("Mass", PayloadRow, "500g");

    const ParameterTexts design{"10%", "10%", "0.30"};
    struct DesignRow {
        const char *mass, *dry, *thrust, *delay, *fuel;
        bool checked;
    };
    // Entry 0 is row 1 and the last entry is HoverRow; the table needs an entry for every row the
    // loop below visits.
    const DesignRow rows[] = {{"90.0%", "5%", "150%", "", "APCP", true},
                              {"10.0%", "5%", "150%", "4s", "N2O4/MMH", true},
                              {"0.1%", "10%", "150%", "3s", "N2O4/MMH", false},
                              {"0.1%", "10%", "150%", "3s", "N2O4/MMH", false},
                              {"0.1%", "10%", "150%", "3s", "N2O4/MMH", false},
                              {"9.5kg", "20%", "300%", "10s", "N2O4/MMH", true}};
    for (int r = 1; r <= HoverRow; ++r) {
        const DesignRow &d = rows[r - 1];
        std::vector<std::string> texts = Row(d.mass, d.dry, d.thrust, d.delay, d.fuel, design);
        for (int k = 0; k < 29; ++k)
            f.SetRowText(StageFieldNames[k], r, texts[k]);
        f.SetStageChecked(r, d.checked);
    }
    // The mass here only fills column 0, which the loop skips because PayloadRow already got its
    // mass above. Columns 1 to 4 are left unset for the payload.
    std::vector<std::string> payload = Row("500g", "", "", "", "", design);
    for (int k = 5; k < 29; ++k)
        f.SetRowText(StageFieldNames[k], PayloadRow, payload[k]);
    f.StagesShown = 5;
    return f;
}

// Does one of three things: unchecks the row and leaves its texts, writes the texts when a mass is
// given, or, when enabled without a mass, ends the stage list before this row. Columns beyond the
// end of a shorter vector keep their old text.
void SetStageRow(LaunchFields &fields, int32_t row, bool enabled,
                 const std::vector<std::string> &texts) {
    // Set before the first write, so observers told by these changes can see that a row is being
    // loaded.
    SetupLoading = true;
    // Negative rows count back from the end: -1 becomes 7 and -2 becomes 6.
    if (row < 0)
        row += 8;
    if (!enabled) {
        fields.SetStageChecked(row, false);
    } else if (!texts.empty() && !texts[0].empty()) {
        fields.SetRowText("Mass", row, texts[0]);
        if (row >= 1 && row <= PayloadRow)
            for (int k = 5; k < 29 && k < static_cast<int>(texts.size()); ++k)
                fields.SetRowText(StageFieldNames[k], row, texts[k]);
        // Row 0 takes only a mass, and the payload row skips Dry to Fuel and the check mark.
        if (row >= 1 && row <= HoverRow) {
            fields.SetStageChecked(row, true);
            for (int k = 1; k <= 4 && k < static_cast<int>(texts.size()); ++k)
                fields.SetRowText(StageFieldNames[k], row, texts[k]);
        }
    } else {
        // Row 3 without a mass gives StagesShown 2.
        fields.StagesShown = row - 1;
    }
    SetupLoading = false;
}

// Any kind other than LEO or GEO loads the Moon mission. When f is MissionFields, each write is
// announced by itself unless the caller holds a FieldsReplacing object.
void LoadDemoMission(LaunchFields &f, const std::string &kind) {
    const bool leo = kind == "LEO", geo = kind == "GEO", moon = !leo && !geo;
    f.SetText("Preset", leo ? "LEO" : geo ? "GEO" : "Moon");
    // Blanks fields that the demos do not set, so values from the previous mission do not carry
    // over.
    for (const char *name : {"TimeStep", "Speed", "ThrustLimit", "LiftLimit", "EarthPark",
                             "MoonPark", "Alt", "Abort", "Parachute"})
        f.SetText(name, "");
    f.SetChecked("Jettison", false);
    f.Targets.clear();

    f.SetText("Date", "2007-06-26");
    f.SetText("Time", "12:09:00");
    f.SetText("Angle", "90º");
    f.SetText("Location", geo ? "Amazon" : "Tenerife");
    f.SetText("Lat", geo ? "0N" : "28.2N");
    f.SetText("Lon", geo ? "50W" : "16.6W");
    f.SetText("StartAngle", leo ? "47.2º" : geo ? "25º" : "29º");
    f.SetText("EndAngle", moon ? "3º" : "0º");
    f.SetText("Heading", moon ? "87.2º" : "90º");
    f.SetText("StartAlt", moon ? "19km" : "33km");
    f.SetText("EndAlt", leo ? "250km" : geo ? "66km" : "56km");
    f.SetText("Brake", moon ? "125km" : "2km");

    const ParameterTexts p{"10%", "10%", "0.25"};
    const char *dry = leo ? "10%" : geo ? "8%" : "5%";
    SetStageRow(f, 1, true, Row("90.0%", dry, "150%", "", "APCP", p));
    if (leo)
        SetStageRow(f, 2, true, Row("10.0%", dry, "150%", "110s", "APCP", p));
    else
        SetStageRow(f, 2, true, Row("10.0%", dry, "150%", geo ? "3s" : "4s", "N2O4/MMH", p));
    if (geo)
        SetStageRow(f, 3, true, Row("200g", "59.88%", "150%", "314m", "N2O4/MMH", p));
    // The empty mass closes the stage list: GEO shows three stages, the other two missions show
    // two.
    SetStageRow(f, geo ? 4 : 3, true, {""});
    if (moon)
        SetStageRow(f, -2, true, Row("9.5kg", "20%", "300%", "10s", "N2O4/MMH", p));
    else
        SetStageRow(f, -2, false, {});
    const ParameterTexts payload{moon ? "15cm" : "7cm²", "15cm", "0.25"};
    SetStageRow(f, -1, true, Row(moon ? "500g" : "20g", "", "", "", "", payload));
    SetStageRow(f, 0, true, {leo ? "30.5kg" : geo ? "71.2kg" : "1476kg"});

    if (leo)
        f.Overview = "This mission puts a femto-satellite in a low Earth orbit of 250 km altitude "
                     "using a mini-launcher.";
    else if (geo)
        f.Overview = "This mission puts a femto-satellite in a geostationary Earth orbit of "
                     "35,786 km altitude using a mini-launcher.";
    else
        f.Overview = "This mission puts a ball-like pico-rover on the Moon using a direct "
                     "trajectory whitout any parking orbits and using a direct landing "
                     "trajectory. Landing point is not controlled.";
}

} // namespace tarvo
