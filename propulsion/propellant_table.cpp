/*
 * Keeps the propellant table as one text, a row per propellant, and beside it a list of the names
 * with the current selection. Lookups scan the text for the first row with the name and split it
 * at the bars; storing and moving edit the text and the list together, so the two must stay in the
 * same order. The text comes from a file or from the built-in rows. Selecting a valid entry runs a
 * hook, and the table is therefore filled before the list.
 */
#include "propulsion/propellant_table.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "propulsion/propulsion_hooks.h"

namespace tarvo {

std::string PropellantTable;
PropellantList PropellantNames;

namespace {

// A row runs: name, pairs of amount and component, an empty field, then chamber pressure, exit
// pressure, ratio, temperature, density, cost, state, curve name and four more, the last two being
// the vacuum and sea level Isp. The double bar ends the components, so a row without it would
// shift the fields after them. Neighbouring literals join into one row until the comma, so a
// dropped comma would merge two rows.
const char *const kBuiltInRows[] = {
    "|Radical|100%|Hydrogen Free "
    "Radical||100atm|0.01atm|125.3:1|5672K|1g/cm³|1$/kg|Liquid|Linear|1|3%|1488.2s|1477.2s",
    "|LF2/LH2/LLi|50%|Fluorine (Liquid)|30%|Hydrogen (Cryogenic)|20%|Lithium (Pure "
    "Crystaline)||100atm|0.01atm|315.2:1|2260K|0.205g/cm³|17.32$/kg|Liquid|Linear|1|3%|510.9s|502."
    "5s",
    "|LF2/LLi|70%|Fluorine (Liquid)|30%|Lithium (Pure "
    "Crystaline)||100atm|0.01atm|239.9:1|5761K|0.973g/cm³|20.00$/kg|Liquid|Linear|1|3%|422.6s|417."
    "1s",
    "|LF2/LH2|83%|Fluorine (Liquid)|17%|Hydrogen "
    "(Cryogenic)||100atm|0.01atm|212.9:1|3238K|0.343g/cm³|18.18$/kg|Liquid|Linear|1|3%|471.3s|465."
    "8s",
    "|LF2/UDMH|72%|Fluorine (Liquid)|28%|Unsym-Dimethylhydrazine "
    "(UDMH)||100atm|0.01atm|265.3:1|4307K|1.195g/cm³|21.13$/kg|Liquid|Linear|1|3%|370.3s|365.1s",
    "|LO2/LH2|78%|Oxygen (Liquid)|22%|Hydrogen "
    "(Cryogenic)||100atm|0.01atm|273.9:1|2748K|0.267g/cm³|0.58$/kg|Liquid|Linear|0|3%|468.0s|461."
    "3s",
    "|LO2/UDMH|58%|Oxygen (Liquid)|42%|Unsym-Dimethylhydrazine "
    "(UDMH)||100atm|0.01atm|309.6:1|3477K|0.957g/cm³|9.04$/kg|Liquid|Linear|0|3%|364.6s|358.7s",
    "|LO2/RP-1|72%|Oxygen (Liquid)|28%|RP-1||100atm|0.01atm|356.6:1|3517K|1.019g/cm³|0.11$/"
    "kg|Liquid|Linear|0|3%|342.8s|336.6s",
    "|LO2/C2H5OH|63%|Oxygen (Liquid)|37%|Ethanol (Liquid)  "
    "-Rnl-||100atm|0.01atm|376.4:1|3463K|0.979g/cm³|0.11$/kg|Liquid|Linear|0|3%|347.9s|341.3s",
    "|N2O4/MMH|64%|Nitrogen Tetroxide (Liq.)|36%|Monomethyl Hydrazine "
    "(MMH)||33atm|0.01atm|133.7:1|3249K|1.164g/cm³|9.48$/kg|Liquid|Linear|1|3%|334.2s|327.1s",
    "|N2O4/UDMH|68%|Nitrogen Tetroxide (Liq.)|32%|Unsym-Dimethylhydrazine "
    "(UDMH)||33atm|0.01atm|134.2:1|3282K|1.132g/cm³|10.99$/kg|Liquid|Linear|1|3%|331.1s|324.0s",
    "|N2O4/RP-1|80%|Nitrogen Tetroxide (Liq.)|20%|RP-1||33atm|0.01atm|147.2:1|3255K|1.236g/cm³|4."
    "85$/kg|Liquid|Linear|0|3%|309.0s|301.8s",
    "|H2O2/UDMH|78%|Hydrogen Peroxide (100 Pc)|22%|Unsym-Dimethylhydrazine "
    "(UDMH)||33atm|0.01atm|155.6:1|2926K|1.197g/cm³|5.97$/kg|Liquid|Linear|1|3%|337.2s|329.0s",
    "|H2O2/RP-1|87%|Hydrogen Peroxide (100 "
    "Pc)|13%|RP-1||33atm|0.01atm|166.7:1|2847K|1.280g/cm³|1.78$/"
    "kg|Liquid|Linear|0|3%|323.4s|315.1s",
    "|APCP|70%|Ammonium Perchlorate (AP)|10%|Styrene|20%|Aluminum (Pure "
    "Crystaline)||33atm|1atm|5.4:1|3635K|1.900g/cm³|37.85$/kg|Solid|Finocyl 5-Star|0|5%|258.7s|233."
    "4s",
    "|C1|87%|Ammonium Perchlorate (AP)|13%|Styrene||33atm|1atm|4.9:1|2970K|1.762g/cm³|37.85$/"
    "kg|Solid|Finocyl 5-Star|0|5%|247.5s|224.7s",
    "|C2|80%|Ammonium Perchlorate (AP)|17%|Styrene|3%|Aluminum (Pure "
    "Crystaline)||33atm|1atm|4.9:1|2781K|1.724g/cm³|37.85$/kg|Solid|Finocyl 5-Star|0|5%|244.6s|222."
    "5s",
    "|KNSU|65%|Potassium Nitrate|35%|Sucrose (Table "
    "Sugar)||33atm|1atm|5.7:1|1696K|1.900g/cm³|48$/kg|Solid|Finocyl 5-Star|0|5%|157.8s|141.6s",
    "|KNDX|65%|Potassium Nitrate|35%|Dextrose (Glucose) "
    "-Rnk-||33atm|1atm|5.7:1|1687K|1.890g/cm³|48$/kg|Solid|Finocyl 5-Star|0|5%|156.9s|140.7s",
    "|KNSB|65%|Potassium Nitrate|35%|Sorbitol "
    "-Rnk-||33atm|1atm|5.7:1|1589K|1.837g/cm³|48$/kg|Solid|Finocyl 5-Star|0|5%|156.1s|140.1s",
    "|KNER|65%|Potassium Nitrate|35%|Erythritol "
    "Tetranitrate||33atm|1atm|5.8:1|1325K|3.266g/cm³|48$/kg|Solid|Finocyl "
    "5-Star|0|5%|125.1s|112.1s",
    "|Powder|75%|Potassium Nitrate|15%|Carbon (Graphite)|10%|Sulfur||33atm|1atm|5.9:1|1902K|2.137g/"
    "cm³|325$/kg|Solid|Finocyl 5-Star|0|5%|136.4s|122.0s",
};

// One row of the table text: [start, contentEnd) is the row without its line end, [start, next)
// the row with it. lineEnd is false for a last row without a line end.
struct RowSpan {
    size_t start = 0, contentEnd = 0, next = 0;
    bool lineEnd = false;
};

RowSpan RowAt(const std::string &table, size_t start) {
    // For |A| followed by CR LF at start 0 this gives contentEnd 3 and next 5. next is past start
    // whenever start lies inside the text, so the loops that step by it come to an end.
    RowSpan row;
    row.start = start;
    size_t lf = table.find('\n', start);
    if (lf == std::string::npos) {
        row.contentEnd = row.next = table.size();
    } else {
        row.contentEnd = (lf > start && table[lf - 1] == '\r') ? lf - 1 : lf;
        row.next = lf + 1;
        row.lineEnd = true;
    }
    return row;
}

std::string NameOfRow(std::string_view row) {
    if (row.empty() || row[0] != '|')
        return "";
    size_t bar = row.find('|', 1);
    // For |KNDX|65% the second bar is at 5, so the 4 characters from 1 are the name; without a
    // second bar the name runs to the row's end.
    return std::string(row.substr(1, bar == std::string_view::npos ? row.npos : bar - 1));
}

bool HasName(const std::string &table, const RowSpan &row) {
    return !NameOfRow(std::string_view(table).substr(row.start, row.contentEnd - row.start))
                .empty();
}

// A row without a name (empty, not opening with "|", or "||") is no propellant: an empty name
// finds nothing.
bool FindRow(const std::string &table, const std::string &name, RowSpan &found) {
    if (name.empty())
        return false;
    // Unlike the filling of the list, the search goes on past an empty row. Of rows with the same
    // name the first one wins.
    for (size_t pos = 0; pos < table.size();) {
        RowSpan row = RowAt(table, pos);
        if (NameOfRow(std::string_view(table).substr(row.start, row.contentEnd - row.start)) ==
            name) {
            found = row;
            return true;
        }
        pos = row.next;
    }
    return false;
}

std::vector<std::string> SplitBars(std::string_view row) {
    std::vector<std::string> fields;
    size_t pos = 0;
    // A row with n bars gives n + 1 fields, empty ones included, so a row that opens with a bar
    // has an empty field 0.
    while (true) {
        size_t bar = row.find('|', pos);
        fields.emplace_back(row.substr(pos, bar == row.npos ? row.npos : bar - pos));
        if (bar == row.npos)
            return fields;
        pos = bar + 1;
    }
}

// A field's value; a number beyond the range of a double reads as 0, like any unreadable field.
template <class Parse> double FieldValue(Parse parse, const std::string &text) {
    try {
        return parse(text);
    } catch (const Error &) {
        return 0;
    }
}

void Status(const std::string &text) {
    if (PropulsionHooks.ShowStatus)
        PropulsionHooks.ShowStatus(text, 0);
}

} // namespace

void PropellantList::Select(int32_t i) {
    // An index outside the list, such as -1, clears the selection; the hook then does not run.
    ListIndex = (i >= 0 && i < static_cast<int32_t>(Items.size())) ? i : -1;
    Text = ListIndex >= 0 ? Items[ListIndex] : std::string();
    if (ListIndex >= 0 && PropulsionHooks.PropellantSelected)
        PropulsionHooks.PropellantSelected(Text);
}

const std::string &BuiltInPropellants() {
    // Built once, on the first call. The line end after every row lets the last one be moved and a
    // new row be added behind it.
    static const std::string text = [] {
        std::string all;
        for (const char *row : kBuiltInRows)
            all += std::string(row) + "\r\n";
        return all;
    }();
    return text;
}

void LoadPropellants(bool reinit) {
    Status("Loading propellants …");
    if (reinit && PropulsionHooks.InitPropellantEngine)
        PropulsionHooks.InitPropellantEngine();
    // The table is replaced before the list is filled, because filling selects an entry and the
    // hook may look up the new rows.
    PropellantTable = ReadAllText(PropellantsFolderPath() + "Propellants.lst");
    if (!PropellantTable.empty())
        FillPropellantList();
    else
        DefaultPropellants();
    Status("");
}

void SavePropellants() {
    WriteTextIfChanged(PropellantsFolderPath() + "Propellants.lst", PropellantTable);
}

void DefaultPropellants() {
    PropellantTable = BuiltInPropellants();
    FillPropellantList();
}

void FillPropellantList() {
    PropellantNames.Items.clear();
    PropellantNames.ListIndex = -1;
    PropellantNames.Text.clear();
    for (size_t pos = 0; pos < PropellantTable.size();) {
        RowSpan row = RowAt(PropellantTable, pos);
        // An empty row ends the list; rows behind it stay in the table but are not offered.
        if (row.contentEnd == row.start)
            break;
        // A row without a name is no propellant: nothing could select or find it.
        std::string name = NameOfRow(
            std::string_view(PropellantTable).substr(row.start, row.contentEnd - row.start));
        if (!name.empty())
            PropellantNames.Items.push_back(std::move(name));
        pos = row.next;
    }
    if (!PropellantNames.Items.empty())
        PropellantNames.Select(static_cast<int32_t>(PropellantNames.Items.size()) - 1);
}

bool GetPropellant(PropellantRecord &record, const std::string &name) {
    if (PropellantTable.empty())
        DefaultPropellants();
    RowSpan row;
    if (!FindRow(PropellantTable, name, row))
        return false;
    std::vector<std::string> f =
        SplitBars(std::string_view(PropellantTable).substr(row.start, row.contentEnd - row.start));
    if (f.size() < 2)
        return false;
    // f[0] is the text before the leading bar, f[1] the name; the components end at the first
    // empty field after the name.
    size_t end = 2;
    while (end < f.size() && !f[end].empty())
        ++end;
    // Counts from the empty field that ends the components. In the KNDX row that is f[6], so
    // field(1) is 33atm, field(5) 1.890g/cm³, field(8) Finocyl 5-Star and field(12) 140.7s. A
    // short row yields empty texts for the fields it lacks.
    auto field = [&](size_t k) { return end + k < f.size() ? f[end + k] : std::string(); };
    record.Name = f[1];
    record.Density = FieldValue(ParseDensity, field(5));
    record.Cost = FieldValue(ParseCostPerMass, field(6));
    record.CurveName = field(8);
    // The stored factor is 1 plus the field's ratio: 0.05 becomes 1.05, and an unreadable field
    // gives 1.
    record.VolumeFactor = FieldValue(ParseRatio, field(10)) + 1;
    record.VacuumIsp = FieldValue(LeadingNumber, field(11));
    record.SeaLevelIsp = FieldValue(LeadingNumber, field(12));
    return true;
}

void StorePropellantRow(PropellantList &list, std::string &table, const std::string &row) {
    const int32_t i = list.ListIndex;
    // The list's text names the row to work on. An empty row deletes it; any other replaces it, or
    // is added when the table has none of that name.
    const std::string name = list.Text;
    if (name.empty() || (row.empty() && i == -1))
        return;
    RowSpan found;
    if (FindRow(table, name, found)) {
        // The old row goes with its line end, so row must bring its own or the following row would
        // join it.
        table.replace(found.start, found.next - found.start, row);
        if (row.empty() && i >= 0 && i < static_cast<int32_t>(list.Items.size())) {
            list.Items.erase(list.Items.begin() + i);
            const int32_t count = static_cast<int32_t>(list.Items.size());
            // The entry that moved into the gap is selected, or else the new last one: deleting
            // index 1 of 3 selects 1 again, deleting index 2 of 3 also selects 1.
            list.Select(count == 0 ? -1 : (i < count ? i : i - 1));
        }
        return;
    }
    if (row.empty()) // nothing to delete: the list keeps its items
        return;
    // A last row without its line end would merge with the new one.
    if (!table.empty() && table.back() != '\n')
        table += "\r\n";
    table += row;
    // The list gets the text that was looked up, so row has to carry the same name to be found
    // later.
    list.Items.push_back(name);
    list.Select(static_cast<int32_t>(list.Items.size()) - 1);
}

void MovePropellantRow(PropellantList &list, std::string &table, bool up) {
    const int32_t i = list.ListIndex;
    const int32_t count = static_cast<int32_t>(list.Items.size());
    if (i < 0 || i >= count || (up ? i == 0 : i == count - 1))
        return;
    RowSpan row;
    // Rows move with their line ends; a row without one would run into its new neighbour.
    if (!FindRow(table, list.Text, row) || !row.lineEnd)
        return;
    // The neighbour is the next listed row: rows without a name in between stay where they are.
    RowSpan first, second;
    if (up) {
        bool found = false;
        // Scans from the top and keeps the latest named row before this one, which is the
        // neighbour above.
        for (size_t pos = 0; pos < row.start;) {
            const RowSpan r = RowAt(table, pos);
            if (r.contentEnd == r.start)
                return; // the row stands after the list's end
            if (HasName(table, r)) {
                first = r;
                found = true;
            }
            pos = r.next;
        }
        if (!found)
            return;
        second = row;
    } else {
        first = row;
        for (size_t pos = row.next;; pos = second.next) {
            if (pos >= table.size())
                return;
            second = RowAt(table, pos);
            if (second.contentEnd == second.start)
                return; // the list ends here
            if (HasName(table, second))
                break;
        }
        if (!second.lineEnd)
            return;
    }
    const std::string a = table.substr(first.start, first.next - first.start);
    const std::string b = table.substr(second.start, second.next - second.start);
    const std::string between = table.substr(first.next, second.start - first.next);
    // The replacement has the same length as the span it covers, so text outside it does not
    // shift. With A, a nameless row x and B, the span A x B becomes B x A.
    table.replace(first.start, second.next - first.start, b + between + a);
    const int32_t target = up ? i - 1 : i + 1;
    std::swap(list.Items[i], list.Items[target]);
    // Selecting the new index keeps the moved propellant current and runs the hook for it.
    list.Select(target);
}

} // namespace tarvo
