/*
 * Keeps the propellant editor's fields in memory, by name, so that its logic can run without a
 * window. A field carries text, a check mark and a selection, and the species list has one chosen
 * index. SetText and SetListIndex store the new state first and then call Change or ListClick
 * directly, so a handler reads current values and may write to the model again before the setter
 * returns.
 */
#include "motors/editor_fields.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// The design places of the component rows (twips / 15), which the cursor tests read.
FieldRect DesignPlace(const std::string &field) {
    const size_t open = field.find('(');
    if (open == std::string::npos)
        return {};
    const std::string name = field.substr(0, open);
    const int32_t row = std::stoi(field.substr(open + 1));
    // Rows are 300 twips apart, starting at 75: row 3 gives (75 + 600) / 15 = 45.
    const int32_t top = (75 + 300 * (row - 1)) / 15;
    if (name == "Active")
        return {5, top, 16, 15};
    if (name == "Mix")
        return {22, top, 35, 15};
    if (name == "Component")
        return {60, top, 150, 15};
    return {};
}

} // namespace

std::string RowField(const char *name, int32_t row) {
    // The editor's rows are 1..6: one digit, built without a number conversion (the sweeps
    // name fields at every point).
    if (row < 0 || row > 9)
        return std::string(name) + "(" + std::to_string(row) + ")";
    std::string field;
    const size_t length = std::strlen(name);
    // Room for the name, two brackets and one digit, as in "Mix(3)".
    field.reserve(length + 3);
    field.append(name, length);
    field += '(';
    field += static_cast<char>('0' + row);
    field += ')';
    return field;
}

PropellantEditorFields::PropellantEditorFields() {
    const std::pair<const char *, const char *> defaults[] = {
        {"Chamber", "33atm"},       {"Nozzle", "1atm"},     {"Ratio", "5.4:1"},
        {"Temp", "3635K"},          {"Density", "1.900g/cm³"}, {"Cost", "37.85$/kg"},
        {"Class", "Solid"},         {"Volume", "5%"},       {"IspSL", "233.4s"},
        {"IspV", "258.7s"},         {"CalcProp", "Calc"},
    };
    // Written straight into the fields, so the defaults raise no Change. The rows' Mix and
    // Component texts get no default and read as empty.
    for (const auto &[name, text] : defaults)
        fields_[name].text = text;
    fields_["Hypergolic"].checked = true;
    for (int32_t i = 1; i <= 6; ++i)
        fields_[RowField("Active", i)].checked = true;
}

std::string PropellantEditorFields::Text(const std::string &field) const {
    // Looking up with find keeps a read from creating the field; an unknown name reads as empty
    // text.
    auto it = fields_.find(field);
    return it == fields_.end() ? std::string() : it->second.text;
}

void PropellantEditorFields::SetText(const std::string &field, const std::string &text) {
    Field &f = fields_[field];
    f.text = text;
    // The caret goes to the end and the selection is dropped, so a caller that needs the old caret
    // must save it beforehand.
    f.selStart = static_cast<int32_t>(text.size());
    f.selLength = 0;
    // Raised even when the text is the same as before; handlers that write back need their own
    // stop, as BalanceMix has.
    if (Change)
        Change(field);
}

bool PropellantEditorFields::Checked(const std::string &field) const {
    auto it = fields_.find(field);
    return it != fields_.end() && it->second.checked;
}

// Raises no Change, so a caller that switches a row on or off must start the balancing itself, as
// through ActiveClicked.
void PropellantEditorFields::SetChecked(const std::string &field, bool on) {
    fields_[field].checked = on;
}

int32_t PropellantEditorFields::SelStart(const std::string &field) const {
    auto it = fields_.find(field);
    return it == fields_.end() ? 0 : it->second.selStart;
}

int32_t PropellantEditorFields::SelLength(const std::string &field) const {
    auto it = fields_.find(field);
    return it == fields_.end() ? 0 : it->second.selLength;
}

void PropellantEditorFields::SetSelection(const std::string &field, int32_t start,
                                          int32_t length) {
    Field &f = fields_[field];
    const auto size = static_cast<int32_t>(f.text.size());
    f.selStart = std::clamp(start, 0, size);
    // A negative length selects to the end: start 2 in a 9-byte text gives 7. A start past the end
    // is pulled back to it, leaving an empty selection.
    f.selLength = length < 0 ? size - f.selStart : std::clamp(length, 0, size - f.selStart);
}

std::string PropellantEditorFields::ListText() const {
    // No selection reads as empty text, which ListClicked takes as nothing to write.
    return listIndex_ >= 0 && listIndex_ < ListCount() ? Species[listIndex_] : std::string();
}

void PropellantEditorFields::SetListIndex(int32_t index) {
    // An index outside the list becomes -1, no selection. The click follows even then, or when the
    // index is unchanged, which Search relies on to have its SkipListClick flag used up.
    listIndex_ = index >= 0 && index < ListCount() ? index : -1;
    if (ListClick)
        ListClick();
}

FieldRect PropellantEditorFields::Place(const std::string &field) const {
    return DesignPlace(field);
}

} // namespace tarvo
