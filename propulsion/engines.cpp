/*
 * Reads engine and thrust curve files into records and hands out copies by name. Both loaders list
 * the folder, parse file after file through the same routine, collect the accepted records, then
 * feed the menu or curve list and refresh the windows through hooks that may be unset. Parsing
 * works on a local record and sums the impulse as it reads the points; thrust, Isp and mass flow
 * follow from that sum. The lists are shared and rebuilt on every load, so the lookups see the
 * result of the latest one.
 */
#include "propulsion/engines.h"

#include "common/collections.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "propulsion/propulsion_hooks.h"

#include <charconv>

namespace tarvo {

std::vector<EngineRecord> EngineList;
int32_t EngineCount = 0;
std::vector<EngineRecord> ThrustCurves;

namespace {

constexpr double kStandardGravity = 9.80665;
constexpr double kVacuumFactor = 1.18;

// A whole word as a number ("." decimal point, optional sign and exponent), nothing else.
bool ParseNumberWord(std::string_view word, double &value) {
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    const char *end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end && !word.empty();
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (end > pos)
            words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// A header word as a number; a missing word, or one that is not a number, gives 0.
double HeaderNumber(std::string &header) {
    try {
        return PopWordNumber(header);
    } catch (const Error &) {
        return 0;
    }
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void Status(const std::string &text, int32_t ms) {
    if (PropulsionHooks.ShowStatus)
        PropulsionHooks.ShowStatus(text, ms);
}

std::vector<std::string> ListNames(const std::string &pattern) {
    // ListFiles refills the shared FileList, so the names are returned as a copy that a later
    // listing cannot change.
    ListFiles(EnginesFolderPath(), pattern, false, false, false);
    return FileList.Texts();
}

// The end of a loader: a refused file's message stays up as an error, else the note is hidden.
void EndStatus(bool showStatus, const std::string &problem) {
    // A refusal is shown even when showStatus is false.
    if (!problem.empty())
        Status(problem, 5000);
    else if (showStatus)
        Status("", 0);
}

void AfterUpdate() {
    if (PropulsionHooks.ResetIfIdle)
        PropulsionHooks.ResetIfIdle();
}

} // namespace

const std::string &BuiltInCurveText() {
    static const std::string text = "Curve 1 1 P 1 1 Generic\r\n"
                                    "   0.024 0.986\r\n"
                                    "   0.039 1.000\r\n"
                                    "   0.419 0.843\r\n"
                                    "   0.761 0.780\r\n"
                                    "   0.800 0.292\r\n"
                                    "   0.886 0.069\r\n"
                                    "   0.930 0.023\r\n"
                                    "   1.000 0.000\r\n";
    return text;
}

bool ParseEngineFile(EngineRecord &record, const std::string &fileName, std::string &text,
                     bool normalise, std::string &problem) {
    problem.clear();
    // A text read here is left in the caller's string; when a text is passed in, fileName serves
    // for the record's name and the messages alone.
    if (text.empty())
        text = ReadAllText(EnginesFolderPath() + fileName);
    if (text.empty())
        return false;
    int32_t pos = 1;
    int32_t lineNumber = 0;
    std::string line;
    do {
        // A pos of 0 or below marks the end of the text, so a file of comment lines alone ends
        // here without a message.
        if (pos <= 0)
            return false;
        line = NextLine(text, pos);
        ++lineNumber;
    } while (!line.empty() && line[0] == ';');
    if (IsBlank(line))
        return false;

    EngineRecord parsed;
    std::string header = line;
    PopWord(header); // name
    parsed.Diameter = HeaderNumber(header) / 1000;
    parsed.Length = HeaderNumber(header) / 1000;
    PopWord(header); // delays
    const double propellant = HeaderNumber(header);
    parsed.TotalMass = HeaderNumber(header);
    parsed.Name = StripExtension(fileName);

    auto refuse = [&](const std::string &why) {
        problem = "Refused " + fileName + ": " + why;
        return false;
    };
    // The origin is supplied here, so data may start at any time from 0 on; a first time below 0
    // counts as going backwards.
    parsed.Points.push_back({0, 0});
    double impulse = 0;
    while (pos > 0) {
        line = NextLine(text, pos);
        ++lineNumber;
        if (IsBlank(line) || line[0] == ';')
            break;
        std::vector<std::string_view> words = Words(line);
        ThrustPoint point;
        if (words.size() < 2 || !ParseNumberWord(words[0], point.Time) ||
            !ParseNumberWord(words[1], point.Thrust))
            return refuse("line " + std::to_string(lineNumber) + " is not a time and a thrust");
        const ThrustPoint &last = parsed.Points.back();
        // Equal times are allowed: they make a vertical step in thrust that adds nothing to the
        // impulse.
        if (point.Time < last.Time)
            return refuse("times go backwards in line " + std::to_string(lineNumber));
        // Trapezoid between neighbouring points: from (0, 0) to (0.024, 0.986) it adds 0.493 x
        // 0.024 = 0.0118.
        impulse += (last.Thrust + point.Thrust) / 2 * (point.Time - last.Time);
        parsed.Points.push_back(point);
    }
    const double burnTime = parsed.Points.back().Time;
    // Tested before the burn time, which is also 0 when the origin is the sole point, so that the
    // message names the real cause.
    if (parsed.Points.size() < 2)
        return refuse("no thrust data");
    if (!(burnTime > 0))
        return refuse("burn time 0");
    if (normalise && !(impulse > 0))
        return refuse("total impulse 0");

    parsed.PointCount = static_cast<int32_t>(parsed.Points.size());
    // The last thrust is cleared after the impulse was summed, so the stored curve ends at 0 while
    // the sum keeps the value read.
    parsed.Points.back().Thrust = 0;
    // The built-in curve sums to about 0.694, so its peak of 1.000 becomes about 1.44.
    if (normalise)
        for (ThrustPoint &p : parsed.Points)
            p.Thrust /= impulse;
    parsed.SeaLevelThrust = impulse / burnTime;
    parsed.VacuumThrust = kVacuumFactor * parsed.SeaLevelThrust;
    // Without a propellant mass the file still gives a curve, but no Isp or mass flow.
    parsed.SeaLevelIsp = propellant > 0 ? impulse / kStandardGravity / propellant : 0;
    // For 19613.3 N s from 10 kg the sea level Isp is 19613.3 / 9.80665 / 10 = 200 s, which gives
    // 236 s here.
    parsed.VacuumIsp = kVacuumFactor * parsed.SeaLevelIsp;
    parsed.MassFlow = propellant > 0 ? propellant / burnTime : 0;
    parsed.EmptyMass = parsed.TotalMass - propellant;
    // Assigned last, so that a refusal above leaves the caller's record as it was.
    record = std::move(parsed);
    return true;
}

bool ParseEngineFile(EngineRecord &record, const std::string &fileName, std::string &text,
                     bool normalise) {
    std::string problem;
    return ParseEngineFile(record, fileName, text, normalise, problem);
}

void LoadEngines(bool showStatus, bool update) {
    if (showStatus)
        Status("Loading engines …", 0);
    const std::vector<std::string> names = ListNames("*.eng");
    EngineList.clear();
    EngineCount = 0;
    std::string firstProblem, problem;
    for (const std::string &name : names) {
        EngineRecord record;
        std::string text;
        if (ParseEngineFile(record, name + ".eng", text, false, problem)) {
            EngineList.push_back(std::move(record));
            ++EngineCount;
        } else if (firstProblem.empty()) {
            // For a file skipped silently problem is empty, so firstProblem stays empty and a
            // later refusal can still fill it.
            firstProblem = problem;
        }
    }
    if (PropulsionHooks.SetEngineMenu)
        PropulsionHooks.SetEngineMenu(names);
    EndStatus(showStatus, firstProblem);
    if (update) {
        if (PropulsionHooks.UpdateStagesEngines)
            PropulsionHooks.UpdateStagesEngines();
        AfterUpdate();
    }
}

void LoadThrustCurves(bool showStatus, bool update) {
    if (showStatus)
        Status("Loading thrust curves …", 0);
    // Linear heads the list without a record in ThrustCurves, so a lookup finds it only if a curve
    // file has that name.
    std::vector<std::string> list{"Linear"};
    ThrustCurves.clear();
    std::string firstProblem, problem;
    for (const std::string &name : ListNames("*.cur")) {
        EngineRecord record;
        std::string text;
        if (ParseEngineFile(record, name + ".cur", text, true, problem)) {
            ThrustCurves.push_back(std::move(record));
            list.push_back(name);
        } else if (firstProblem.empty()) {
            firstProblem = problem;
        }
    }
    // With no usable file the built-in curve goes through the same parser, so it is normalised
    // like one read from the folder.
    if (ThrustCurves.empty()) {
        EngineRecord record;
        std::string text = BuiltInCurveText();
        ParseEngineFile(record, "Finocyl 5-Star.cur", text, true);
        ThrustCurves.push_back(std::move(record));
        list.push_back("Finocyl 5-Star");
    }
    if (PropulsionHooks.SetCurveList)
        PropulsionHooks.SetCurveList(list);
    EndStatus(showStatus, firstProblem);
    if (update) {
        if (PropulsionHooks.UpdateEditor)
            PropulsionHooks.UpdateEditor();
        AfterUpdate();
    }
}

bool GetEngine(EngineRecord &record, const std::string &name) {
    for (int32_t i = 0; i < EngineCount && i < static_cast<int32_t>(EngineList.size()); ++i)
        if (EngineList[i].Name == name) {
            record = EngineList[i];
            return true;
        }
    return false;
}

bool GetThrustCurve(EngineRecord &record, const std::string &name, double timeScale,
                    double thrustScale) {
    for (const EngineRecord &curve : ThrustCurves) {
        if (curve.Name != name)
            continue;
        record.Name = curve.Name;
        record.Points = curve.Points;
        record.PointCount = curve.PointCount;
        // The copy is scaled, so the stored curve stays normalised. A time scale of 2 and a thrust
        // scale of 250 turn an area of 1 under the curve into 2 x 250 = 500 N s.
        if (timeScale != 1 || thrustScale != 1)
            for (ThrustPoint &p : record.Points) {
                p.Time *= timeScale;
                p.Thrust *= thrustScale;
            }
        return true;
    }
    return false;
}

} // namespace tarvo
