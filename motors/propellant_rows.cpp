/*
 * Converts between the editor's fields and the bar-separated lines of PropellantTable. Loading
 * takes the fields off the front of a row one after another, and building appends them in the same
 * order. An empty field divides the component pairs, whose number varies, from the fixed tail.
 * kTailFields drives the trial read, the load, the build and the check for unstorable texts, so a
 * change to its order changes the row format in all of them and no longer fits rows already
 * stored.
 */
#include "motors/propellant_rows.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/quantity_parse.h"
#include "motors/component_rows.h"
#include "motors/editor_fields.h"
#include "propulsion/propellant_table.h"
#include "startup/status_note.h"

#include <utility>

namespace tarvo {

namespace {

constexpr int32_t kRows = 6;
constexpr int32_t kErrorNote = 5000;

// The fields after the component pairs, in row order, with their captions.
constexpr std::pair<const char *, const char *> kTailFields[] = {
    {"Chamber", "Chamber"},  {"Nozzle", "Exit"},   {"Ratio", "Ratio"}, {"Temp", "Temp"},
    {"Density", "Density"},  {"Cost", "Cost"},     {"Class", "Type"},  {"Curve", "Thrust curve"},
    {"Hypergolic", nullptr}, {"Volume", "Volume"}, {"IspV", "IspV"},   {"IspSL", "IspSL"},
};

// Decides both what BuildPropellantRow writes and what UnstorableField checks, so a bad text in a
// row that is not stored cannot block the store. An amount that fails to parse leaves mass at 0
// and the row does not count.
bool RowCounts(const PropellantEditorModel &fields, int32_t i) {
    if (!fields.Checked(RowField("Active", i)) || fields.Text(RowField("Component", i)).empty())
        return false;
    double mass = 0;
    SkipOnError([&] { mass = ParseMass(fields.Text(RowField("Mix", i)), 1.0, false); });
    return mass > 0;
}

bool Unstorable(const std::string &text) {
    return text.find_first_of("|\r\n") != std::string::npos;
}

// True when every number the load reads from the row fits a double; the row is read as the load
// reads it, so that a refused row changes nothing.
bool RowReadable(std::string row) {
    // row is the function's own copy, so the reads here use up nothing of the caller's text.
    try {
        int32_t i = 1;
        for (; i <= kRows; ++i) {
            // The order matters: when the amount is not above 0 the name must not be read, because
            // that amount was the separator and the next field is already Chamber.
            if (!(LeadingNumber(NextBarField(row)) > 0) || NextBarField(row).empty())
                break;
        }
        // Six full pairs end the loop before the separator is read; without this step every tail
        // field would be taken one place too early.
        if (i > kRows)
            NextBarField(row);
        for (const auto &[field, caption] : kTailFields) {
            if (caption)
                NextBarField(row);
            else
                NextBarNumber(row);
        }
        return true;
    } catch (const OverflowError &) {
        // Only the overflow means an unreadable row; any other exception passes on to the caller.
        return false;
    }
}

} // namespace

// Searches line by line and returns the first match, so a later row of the same name is not
// reached. From "|X|70|A||..." the two reads take the empty text before the bar and "X", and
// "70|A||..." is returned.
std::string PropellantRowFields(const std::string &name) {
    if (PropellantTable.empty())
        DefaultPropellants();
    int32_t pos = 1;
    // NextLine moves pos on; the search ends once it is no longer above 0.
    while (pos > 0) {
        std::string fields = NextLine(PropellantTable, pos);
        NextBarField(fields); // before the leading bar
        if (NextBarField(fields) == name)
            return fields;
    }
    return "";
}

bool LoadPropellantRow(PropellantEditorModel &fields, const std::string &name) {
    std::string row = PropellantRowFields(name);
    if (row.empty())
        return false;
    // Must come before the first SetText: an overflow halfway through the load would leave the
    // fields half changed and Filling set.
    if (!RowReadable(row)) {
        ShowStatus("The propellant " + name + " holds a number beyond range: it was not loaded",
                   kErrorNote, 0, -1);
        return false;
    }
    fields.Filling = true;
    int32_t i = 1;
    // With "70|A|30|B||..." rows 1 and 2 are filled, the third read finds the empty separator and
    // stops, and i stays 3 for the clearing loop below.
    for (; i <= kRows; ++i) {
        const std::string amount = NextBarField(row);
        fields.SetText(RowField("Mix", i), amount);
        if (!(LeadingNumber(amount) > 0))
            break; // normally the empty separator
        const std::string component = NextBarField(row);
        fields.SetText(RowField("Component", i), component);
        if (component.empty())
            break;
        fields.SetChecked(RowField("Active", i), true);
    }
    if (i > kRows)
        NextBarField(row); // the separator after a sixth pair
    // Starts at the row where the reading stopped, whose Mix may just have been written, so that
    // row is emptied too.
    for (; i <= kRows; ++i) {
        fields.SetChecked(RowField("Active", i), false);
        fields.SetText(RowField("Mix", i), "");
        fields.SetText(RowField("Component", i), "");
    }
    fields.Filling = false;
    // Filling is off again here, unlike for the component pairs. A field without a caption is a
    // check box, stored as a number with 0 for unchecked.
    for (const auto &[field, caption] : kTailFields) {
        if (caption)
            fields.SetText(field, NextBarField(row));
        else
            fields.SetChecked(field, NextBarNumber(row) != 0);
    }
    Search(fields, 0);
    return true;
}

// Two checked pairs give "|X|70|A|30|B||" and then the tail: each pair brings its own closing bar,
// so the single bar after them makes the empty separator field.
std::string BuildPropellantRow(const PropellantEditorModel &fields) {
    std::string row = "|" + fields.Text("Fuel") + "|";
    for (int32_t i = 1; i <= kRows; ++i)
        if (RowCounts(fields, i))
            row +=
                fields.Text(RowField("Mix", i)) + "|" + fields.Text(RowField("Component", i)) + "|";
    row += "|";
    bool first = true;
    for (const auto &[field, caption] : kTailFields) {
        // Bars go between the tail fields only; the last one is ended by the CR LF.
        if (!first)
            row += "|";
        first = false;
        row += caption ? fields.Text(field) : (fields.Checked(field) ? "1" : "0");
    }
    return row + "\r\n";
}

// Checks in the order of the row, so the first offending field is the one named. Check boxes are
// passed over, as they are stored as 0 or 1.
std::string UnstorableField(const PropellantEditorModel &fields) {
    if (Unstorable(fields.Text("Fuel")))
        return "Propellant name";
    for (int32_t i = 1; i <= kRows; ++i) {
        if (!RowCounts(fields, i))
            continue;
        const std::string n = std::to_string(i);
        if (Unstorable(fields.Text(RowField("Mix", i))))
            return "Component " + n + " amount";
        if (Unstorable(fields.Text(RowField("Component", i))))
            return "Component " + n;
    }
    for (const auto &[field, caption] : kTailFields)
        if (caption && Unstorable(fields.Text(field)))
            return caption;
    return "";
}

bool StorePropellant(PropellantEditorModel &fields) {
    // Set before the tests, so a refused store still leaves the list's Text at the Fuel text.
    PropellantNames.Text = fields.Text("Fuel");
    if (PropellantNames.Text.empty())
        return false;
    const std::string bad = UnstorableField(fields);
    if (!bad.empty()) {
        ShowStatus(bad + " holds a \"|\" or a line break: the propellant was not stored",
                   kErrorNote, 0, -1);
        return false;
    }
    StorePropellantRow(PropellantNames, PropellantTable, BuildPropellantRow(fields));
    return true;
}

// An empty row text makes the store routine remove the entry instead of replacing it.
void DeletePropellant(PropellantEditorModel &fields) {
    PropellantNames.Text = fields.Text("Fuel");
    StorePropellantRow(PropellantNames, PropellantTable, "");
}

// Works on the list's own selection; the Fuel text is not consulted, unlike in the store and the
// delete.
void MovePropellant(bool up) {
    MovePropellantRow(PropellantNames, PropellantTable, up);
}

} // namespace tarvo
