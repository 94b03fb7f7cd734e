/*
 * Moves the whole input of the burn editor between BurnFields and preset files in EnginesFolder.
 * The table BurnPresetKeys drives both directions: BurnPresetText walks it to build the file text,
 * LoadBurnPreset walks it to fill the fields. Loading uses the same setters as an edit, so
 * BurnFieldChanged hears of a value only when it differs from the one held. The setters report for
 * the BurnFields object alone, which lets other BurnEditorFields objects be built and changed in
 * silence.
 */
#include "startup/burn_presets.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "engine/frontend.h"
#include "startup/preset_hooks.h"
#include "startup/presets.h"
#include "startup/startup.h"

#include <utility>

namespace tarvo {

// Filled from a local object inside DefaultBurnFields, so the this == &BurnFields tests fail while
// the defaults go in. That matters at static initialisation, because BurnFieldChanged is defined
// after this variable and is not constructed yet.
BurnEditorFields BurnFields = DefaultBurnFields();
std::function<void(const std::string &field)> BurnFieldChanged;

namespace {
// Calling an empty std::function throws, so the test lets the fields work while no window is
// bound.
void Changed(const std::string &field) {
    if (BurnFieldChanged)
        BurnFieldChanged(field);
}
} // namespace

// The key in the file and the field name differ in several rows: "PressureMax" fills "Burst" and
// "Exit" fills "NozzleExit". The order of the rows is the order of the lines BurnPresetText
// writes, and a misspelt field name would silently create a new text instead of failing.
const BurnPresetKey BurnPresetKeys[28] = {{"Name", "File"},
                                          {"Propellant", "Propellant"},
                                          {"BurnRate", "BurnRate"},
                                          {"BurnRateExp", "BurnExp"},
                                          {"Pressure", "Pressure"},
                                          {"PressureMax", "Burst"},
                                          {"PressureEnd", "EndPressure"},
                                          {"DryMass", "DryMass"},
                                          {"MolarMass", "Mol"},
                                          {"KMixture", "Kmix"},
                                          {"K2PhaseFlow", "K2ph"},
                                          {"Density", "Density"},
                                          {"Temperature", "Temp"},
                                          {"Efficiency", "Efficiency"},
                                          {"Chamber", "Chamber"},
                                          {"Length", "Length"},
                                          {"Diameter", "Diameter"},
                                          {"Thickness", "Thickness"},
                                          {"Throat", "NozzleThroat"},
                                          {"Exit", "NozzleExit"},
                                          {"Type", "Class"},
                                          {"NSegments", "NSeg"},
                                          {"Exposed", "Exposed"},
                                          {"CoreLength", "CoreLength"},
                                          {"CoreDiameter", "CoreDiameter"},
                                          {"NFins", "NFin"},
                                          {"FinDepth", "FinDepth"},
                                          {"FinWidth", "FinWidth"}};

// Uses find instead of operator[], which would insert an entry for each unknown field asked for
// and could not be used in a const method.
std::string BurnEditorFields::Text(const std::string &field) const {
    auto it = texts_.find(field);
    return it == texts_.end() ? std::string() : it->second;
}

void BurnEditorFields::SetText(const std::string &field, const std::string &text) {
    // Creates the field on first use with an empty text, so setting an empty text on a field never
    // set counts as no change.
    std::string &held = texts_[field];
    // An unchanged text ends here, so a listener that writes the received text straight back does
    // not call itself again.
    if (held == text)
        return;
    // The new text is stored before the listener runs, so a listener that asks Text gets the new
    // value.
    held = text;
    if (this == &BurnFields)
        Changed(field);
}

void BurnEditorFields::SelectClass(int32_t item) {
    // A position such as 3 or -1 from a preset file is ignored, which keeps class_ within the 0..2
    // that Visible tells apart.
    if (item >= 0 && item <= 2 && item != class_) {
        class_ = item;
        if (this == &BurnFields)
            Changed("Class");
    }
}

// Works like SelectClass: the range test comes first, and selecting the present item again reports
// nothing.
void BurnEditorFields::SelectExposed(int32_t item) {
    if (item >= 0 && item <= 2 && item != exposed_) {
        exposed_ = item;
        if (this == &BurnFields)
            Changed("Exposed");
    }
}

// Class 0 shows the four segment and core fields, class 1 shows none of the seven geometry fields,
// class 2 shows all seven. Hiding changes no text: BurnPresetText still writes the hidden fields,
// so their values survive a change of class and back.
bool BurnEditorFields::Visible(const std::string &field) const {
    if (field == "NSeg" || field == "Exposed" || field == "CoreLength" || field == "CoreDiameter")
        return class_ != 1;
    if (field == "NFin" || field == "FinDepth" || field == "FinWidth")
        return class_ == 2;
    return true;
}

BurnEditorFields DefaultBurnFields() {
    BurnEditorFields f;
    // Class and Exposed are not in this list because they are held as positions and not as texts;
    // the two selector calls below set them.
    const std::pair<const char *, const char *> texts[] = {{"File", "Default"},
                                                           {"Propellant", "APCP"},
                                                           {"BurnRate", "2mm/s"},
                                                           {"BurnExp", "0.4"},
                                                           {"Pressure", "1atm"},
                                                           {"Burst", "60atm"},
                                                           {"EndPressure", "0.1atm"},
                                                           {"DryMass", "20%"},
                                                           {"Mol", "31.478g/mol"},
                                                           {"Kmix", "1.172"},
                                                           {"K2ph", ""},
                                                           {"Density", "1.900g/cm³"},
                                                           {"Temp", "3635K"},
                                                           {"Efficiency", "85%"},
                                                           {"Chamber", "110%"},
                                                           {"Length", "100mm"},
                                                           {"Diameter", "50%"},
                                                           {"Thickness", "2%"},
                                                           {"NozzleThroat", "125:1"},
                                                           {"NozzleExit", ""},
                                                           {"NSeg", "1"},
                                                           {"CoreLength", "100%"},
                                                           {"CoreDiameter", "20%"},
                                                           {"NFin", "5"},
                                                           {"FinDepth", "50%"},
                                                           {"FinWidth", "10%"}};
    for (const auto &[field, text] : texts)
        f.SetText(field, text);
    // Both positions equal the member initialisers of the class, so these calls change nothing at
    // present. The defaults stand in two places: an initialiser altered alone would be overridden
    // here.
    f.SelectClass(0);
    f.SelectExposed(1);
    return f;
}

std::string BurnPresetText() {
    std::string t = "\r\n[Burn preset]\r\n\r\n";
    for (const BurnPresetKey &k : BurnPresetKeys) {
        const std::string field = k.field;
        // The two lists are written as decimal positions, so a selected "Star Burner" gives the
        // line "Type=2"; the other fields are written as they stand.
        std::string value = field == "Class"     ? std::to_string(BurnFields.SelectedClass())
                            : field == "Exposed" ? std::to_string(BurnFields.SelectedExposed())
                                                 : BurnFields.Text(field);
        t += std::string(k.key) + "=" + value + "\r\n";
    }
    return t;
}

void LoadBurnPreset(const std::string &name, bool update) {
    std::string path;
    if (name.empty()) {
        path = CallFrontend(PresetHooks.OpenFileDialog, EnginesFolder);
        // An empty path is a cancelled dialog, and nothing has been touched up to here.
        if (path.empty())
            return;
    } else {
        // The name becomes part of a path, so it is checked before it is joined to the folder.
        if (!IsSafePresetName(name))
            return;
        path = EnginesFolder + name + ".ini";
    }
    std::string text = ReadAllText(path);
    // The test comes before FileText is replaced, so a file of another kind leaves both the fields
    // and the shared text as they were.
    if (text.find("[Burn preset]") == std::string::npos)
        return;
    FileText = std::move(text);
    // Each key is read under a SkipOnError of its own, so an error raised for one costs only that
    // field and the loop goes on with the next.
    for (const BurnPresetKey &k : BurnPresetKeys) {
        const std::string field = k.field;
        if (field == "Class")
            SkipOnError([&] { BurnFields.SelectClass(GetLong(k.key, true)); });
        else if (field == "Exposed")
            SkipOnError([&] { BurnFields.SelectExposed(GetLong(k.key, true)); });
        else
            SkipOnError([&] { BurnFields.SetText(field, GetString(k.key, true)); });
    }
    // Runs once after the loop, so the recomputation sees the complete preset and not a mixture of
    // old and new fields.
    if (update)
        CallFrontend(PresetHooks.BurnUpdate);
}

void SaveBurnPreset(const std::string &name) {
    std::string path;
    if (name.empty()) {
        path = CallFrontend(PresetHooks.SaveFileDialog, BurnFields.Text("File"), EnginesFolder);
        if (path.empty())
            return;
    } else {
        if (!IsSafePresetName(name))
            return;
        path = EnginesFolder + name + ".ini";
    }
    // The "Name" line comes from the File field, which this function leaves alone, even when the
    // file is saved under another name.
    WriteTextIfChanged(path, BurnPresetText());
}

} // namespace tarvo
