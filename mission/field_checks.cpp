/*
 * Judges whether the text of a mission field can be read, and puts a readable one back when it
 * cannot. FieldProblem takes its rule from SetupRules for a row below 0 and from StageRule
 * otherwise, tests the text with Understood and words the note. FieldMemory keeps the text from
 * before an edit, so Typing has to run before the first change reaches the fields, and Settle once
 * the edit is over. The two functions at the end apply this to MissionFields and show the note.
 */
#include "mission/field_checks.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/quantity_parse.h"
#include "startup/status_note.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>

namespace tarvo {

FieldMemory MissionFieldMemory;

namespace {

// Text accepts anything, even an empty field. Latitude and Longitude share a parser and differ
// only in their limit.
enum class Need { Text, Number, Latitude, Longitude, Date, Time };

struct FieldRule {
    const char *name;    // control name
    const char *caption; // as the note names it
    Need need;
    // Text made only of blanks counts as empty too.
    bool mayBeEmpty;
    const char *words; // letters that stand alone for a value, "" none
    const char *expects;
};

// Setup and Trajectory editor fields by control name.
const FieldRule SetupRules[] = {
    {"Date", "Launch date", Need::Date, false, "", "a date YYYY-MM-DD"},
    {"Time", "Launch time", Need::Time, false, "", "a time HH:MM:SS"},
    {"Lat", "Latitude", Need::Latitude, false, "", "degrees from 90S to 90N"},
    {"Lon", "Longitude", Need::Longitude, false, "", "degrees from 180W to 180E"},
    {"Alt", "Altitude", Need::Number, true, "gdGD", "a height in m or ft"},
    {"Heading", "Heading", Need::Number, true, "neswNESW", "degrees or N, E, S, W"},
    {"Angle", "Angle", Need::Number, true, "", "degrees"},
    {"StartAngle", "Start angle", Need::Number, false, "", "degrees"},
    {"StartAlt", "Start altitude", Need::Number, false, "", "a height in m or ft"},
    {"EndAngle", "End angle", Need::Number, false, "", "degrees"},
    {"EndAlt", "End altitude", Need::Number, false, "", "a height in m or ft"},
    {"TimeStep", "Time step", Need::Number, true, "", "seconds"},
    {"EarthPark", "Earth park", Need::Number, true, "", "seconds"},
    {"MoonPark", "Moon park", Need::Number, true, "roRO", "seconds, R or O"},
    {"ThrustLimit", "Thrust limit", Need::Number, true, "", "a number of G"},
    {"LiftLimit", "Lift limit", Need::Number, true, "", "a number of G or degrees"},
    {"Speed", "Speed", Need::Number, true, "oeavOEAV", "a speed or O, E, A, V"},
    {"Brake", "Brake", Need::Number, true, "", "a height, a speed or seconds"},
    {"Mission", "Mission time", Need::Number, true, "", "a time span in s, m, h, d or y"},
    {"Orbit", "Orbit", Need::Number, true, "", "a height or an orbital period"},
    {"Burst", "Burst", Need::Number, true, "", "a height in m or ft"},
    {"Ascent", "Ascent", Need::Number, true, "", "a speed or a free lift"},
    {"Descent", "Descent", Need::Number, true, "", "a speed"},
};

// Row fields of free text, which are never refused.
const char *const StageTexts[] = {"Fuel", "DragCf", "Model"};
// Stage row fields without which the row's stage cannot be built.
const char *const StageRequired[] = {"Mass", "Dry", "Thrust"};

// Names must match exactly, case included. FieldProblem takes nullptr as a field without a rule
// and lets any text pass.
const FieldRule *SetupRule(const std::string &name) {
    for (const FieldRule &r : SetupRules)
        if (name == r.name)
            return &r;
    return nullptr;
}

// Row 0 has no stage number: its Mass reads "Total mass", while Thrust in row 2 reads "Stage 2
// Thrust". The hover and payload rows are tested first, or they would be named as numbered stages.
std::string RowCaption(const std::string &name, int32_t row) {
    if (row == 0)
        return name == "Mass" ? "Total mass" : name;
    if (row == HoverRow)
        return "Hover " + name;
    if (row == PayloadRow)
        return "Payload " + name;
    return "Stage " + std::to_string(row) + " " + name;
}

// Starts from an optional number and tightens it: Mass is required in row 0, and Mass, Dry and
// Thrust in rows 1 to HoverRow. The rule's own name and caption stay empty because FieldProblem
// takes the caption from RowCaption.
FieldRule StageRule(const std::string &name, int32_t row) {
    FieldRule r{"", "", Need::Number, true, "", "a number"};
    for (const char *t : StageTexts)
        if (name == t)
            r.need = Need::Text;
    if (row == 0 && name == "Mass")
        r.mayBeEmpty = false;
    if (row >= 1 && row <= HoverRow)
        for (const char *t : StageRequired)
            if (name == t)
                r.mayBeEmpty = false;
    r.expects = name == "Mass" || name == "Dry" ? "a mass in kg or lb, or a ratio"
                : name == "Thrust"              ? "a thrust in N, kgf or lbf, or G"
                                                : "a number";
    return r;
}

bool Blank(const std::string &text) {
    // The unsigned type matters: isspace is undefined for the negative values a plain char can
    // have.
    for (unsigned char c : text)
        if (!std::isspace(c))
            return false;
    return true;
}

// A number at the start: blanks, a sign, then a digit or a point and a digit, or "&H"/"&O".
bool StartsWithNumber(const std::string &text) {
    // Accepts " -.5", "+3" and "&H1F", but refuses ".", "- 5" and "abc". What follows the start is
    // not looked at.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const auto digit = [&](size_t k) {
        return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
    };
    if (digit(i) || (i < text.size() && text[i] == '.' && digit(i + 1)))
        return true;
    return i + 1 < text.size() && text[i] == '&' && std::strchr("HhOo", text[i + 1]);
}

// Each character that is not blank must be one of the letters: with "oeavOEAV", "O" and "e a" pass
// and "O5" does not. An empty letter list matches nothing.
bool OnlyWords(const std::string &text, const char *words) {
    if (!*words || Blank(text))
        return false;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) && !std::strchr(words, c))
            return false;
    return true;
}

// The value a parser reads, NaN for a number beyond the range of a double.
double Read(const std::function<double()> &parse) {
    // Only Error becomes NaN; other exceptions go on to the caller.
    try {
        return parse();
    } catch (const Error &) {
        return std::nan("");
    }
}

// The order of the tests matters: blanks are settled by mayBeEmpty before any parser runs, and the
// letters are tried before the number test, which would refuse a heading of "N".
bool Understood(const FieldRule &r, const std::string &text) {
    if (r.need == Need::Text)
        return true;
    if (Blank(text))
        return r.mayBeEmpty;
    if (r.need == Need::Date || r.need == Need::Time) {
        if (!StartsWithNumber(text))
            return false;
        int32_t flag = 0;
        const double v = Read([&] {
            return r.need == Need::Date ? ParseDate(text, false, 0, flag)
                                        : ParseTimeOfDay(text, false, flag);
        });
        // Both are needed: a flag still 0 after the parser and a finite value, since Read turns an
        // error into NaN without touching the flag.
        return flag == 0 && std::isfinite(v);
    }
    if (OnlyWords(text, r.words))
        return true;
    if (!StartsWithNumber(text))
        return false;
    if (r.need == Need::Latitude || r.need == Need::Longitude) {
        const double v = Read([&] { return ParseAngle(text, true); });
        // The limits themselves are allowed. NaN compares false with everything, so a failed read
        // is refused here without a test of its own.
        return std::abs(v) <= (r.need == Need::Latitude ? 90 : 180);
    }
    // Only a finite value is asked for; no range is checked.
    return std::isfinite(Read([&] { return LeadingNumber(text); }));
}

// Gives each row its own entry in the memory: Mass in row 2 is "Mass(2)", while a Setup field
// keeps its plain name.
std::string Key(const std::string &name, int32_t row) {
    return row < 0 ? name : name + "(" + std::to_string(row) + ")";
}

std::string TextOf(const LaunchFields &f, const std::string &name, int32_t row) {
    return row < 0 ? f.Text(name) : f.RowText(name, row);
}

void SetTextOf(LaunchFields &f, const std::string &name, int32_t row, const std::string &text) {
    if (row < 0)
        f.SetText(name, text);
    else
        f.SetRowText(name, row, text);
}

} // namespace

// An empty result means the text is accepted. A blank Date gives "Launch date not understood:
// (empty), expected a date YYYY-MM-DD".
std::string FieldProblem(const std::string &name, int32_t row, const std::string &text) {
    FieldRule rule;
    std::string caption;
    if (row < 0) {
        const FieldRule *r = SetupRule(name);
        if (!r)
            return {};
        rule = *r;
        caption = r->caption;
    } else {
        rule = StageRule(name, row);
        caption = RowCaption(name, row);
    }
    if (Understood(rule, text))
        return {};
    return caption + " not understood: " + (Blank(text) ? std::string("(empty)") : text) +
           ", expected " + rule.expects;
}

void FieldMemory::Typing(const LaunchFields &fields, const std::string &name, int32_t row) {
    const std::string key = Key(name, row);
    // Only the first call of an edit stores the text. Later ones would overwrite it with something
    // half typed.
    if (before_.count(key))
        return;
    before_[key] = TextOf(fields, name, row);
}

std::string FieldMemory::Settle(LaunchFields &fields, const std::string &name, int32_t row) {
    const std::string key = Key(name, row);
    const std::string text = TextOf(fields, name, row);
    std::string note = FieldProblem(name, row, text);
    if (!note.empty()) {
        // The remembered text is judged again because it may itself break the rule. After it comes
        // the default, and if that fails too, the field is emptied.
        auto it = before_.find(key);
        std::string good;
        if (it != before_.end() && FieldProblem(name, row, it->second).empty())
            good = it->second;
        else if (const std::string d = TextOf(DefaultMissionFields(), name, row);
                 FieldProblem(name, row, d).empty())
            good = d;
        // Skips a pointless write, as when a required field is empty and no better text was found.
        if (good != text)
            SetTextOf(fields, name, row, good);
    }
    // Forgotten after an accepted text as well, so the next edit remembers that text and not an
    // older one.
    before_.erase(key);
    return note;
}

void MissionFieldTyping(const std::string &name, int32_t row) {
    MissionFieldMemory.Typing(MissionFields, name, row);
}

// On false the refused text has already been replaced in MissionFields, so a caller that shows the
// field has to read it again.
bool SettleMissionField(const std::string &name, int32_t row) {
    const std::string note = MissionFieldMemory.Settle(MissionFields, name, row);
    if (!note.empty())
        ShowStatus(note, 5000, 0, -1, true);
    return note.empty();
}

} // namespace tarvo
