// Burn preset files: the whole input of the solid rocket motor burn editor, one key file
// EnginesFolder + name + ".ini" with the section line "[Burn preset]" and 28 keys in a fixed
// order. The texts move unchanged (numbers with their unit suffixes, ratios); only "Type" and
// "Exposed" hold the 0-based position of the selected item of their list.
//
// Until the burn editor window exists its fields live in BurnFields, keyed by the editor's
// control names ("File", "Propellant" … "FinWidth"); the lists Class and Exposed are held as
// their selected positions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tarvo {

class BurnEditorFields {
public:
    // "" for a field never set.
    std::string Text(const std::string &field) const;
    void SetText(const std::string &field, const std::string &text);

    // Grain class 0 "Core Burner", 1 "End Burner", 2 "Star Burner"; a position outside the list
    // keeps the selection. The geometry fields are then shown for the selected class: NSeg,
    // Exposed, CoreLength and CoreDiameter unless it is 1; NFin, FinDepth and FinWidth only for 2.
    void SelectClass(int32_t item);
    int32_t SelectedClass() const { return class_; }
    // Burning ends 0 "None", 1 "Nozzle", 2 "Both"; a position outside the list changes nothing.
    void SelectExposed(int32_t item);
    int32_t SelectedExposed() const { return exposed_; }
    // False for a geometry field that the selected class hides.
    bool Visible(const std::string &field) const;

private:
    std::map<std::string, std::string> texts_;
    int32_t class_ = 0;
    int32_t exposed_ = 1;
};

// The editor's fields as they come up before any preset is loaded.
BurnEditorFields DefaultBurnFields();

extern BurnEditorFields BurnFields;
// Called with the field's name after a text or a selection of BurnFields changed (the window
// shows it); empty: nothing.
extern std::function<void(const std::string &field)> BurnFieldChanged;

// The 28 keys in file order and the field each fills ("Type" -> "Class", "Exposed" ->
// "Exposed").
struct BurnPresetKey {
    const char *key;
    const char *field;
};
extern const BurnPresetKey BurnPresetKeys[28];

// name "": the open-file dialog in the Engines folder (cancel: nothing). A missing file or one
// without "[Burn preset]" changes nothing; a missing key keeps its field. With update the editor
// recomputes afterwards.
void LoadBurnPreset(const std::string &name, bool update);
// name "": the save-file dialog with the File text as proposed name. Rewritten only when changed.
void SaveBurnPreset(const std::string &name);
// The file text for the present fields.
std::string BurnPresetText();

} // namespace tarvo
