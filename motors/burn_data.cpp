/*
 * Turns the last burn run into text for other programs: tab-separated lines for the clipboard and
 * CSV for files. The text functions only read the shared run state (samples, sweeps, cursor,
 * totals) and return strings, so their output depends on what the last simulation left there.
 * BurnSaveGraph builds on them: it settles the name, writes the samples file first and the sweep
 * files after it. The CSV functions take the separator choice as an argument, while the saving
 * code reads it from the settings.
 */
#include "motors/burn_data.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/misc.h"
#include "common/number_format.h"
#include "common/text.h"
#include "engine/log_file.h"
#include "motors/burn_formats.h"
#include "motors/burn_graph.h"
#include "motors/burn_simulation.h"
#include "motors/burn_summary.h"
#include "startup/burn_presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"

#include <algorithm>
#include <initializer_list>

namespace tarvo {

namespace {

constexpr const char *kEnd = "\r\n";
constexpr int32_t kCsvFilter = 8;

std::string Block(const BurnSummaryLines &labels, const BurnSummaryLines &values) {
    std::string text;
    for (size_t i = 0; i < labels.size(); ++i)
        text += labels[i] + "\t" + values[i] + kEnd;
    return text;
}

// The cursor counts only inside 0 .. BurnSampleCount - 1, also on a sweep graph. A sweep table can
// have another length, so the row is checked again there, and a row past its end gives a default
// point instead of a read out of bounds.
std::string CursorBlock() {
    const bool cursor = BurnCursor >= 0 && BurnCursor < BurnSampleCount;
    const auto row = static_cast<size_t>(std::max(BurnCursor, 0));
    if (cursor && HasSweeps && BurnGraphMode > 0) {
        const std::vector<SweepPoint> &t = BurnGraphMode == 1 ? ThroatSweep : ExitSweep;
        const SweepPoint p = row < t.size() ? t[row] : SweepPoint();
        return Block(BurnTotalLabels,
                     BurnTotalValues(p.TotalImpulse, p.Isp, p.MaxThrust, p.MaxPressure));
    }
    if (cursor) {
        std::string time;
        SkipOnError([&] { time = FormatTime(BurnCursor * BurnTimeStep); });
        const BurnSample s = row < BurnSamples.size() ? BurnSamples[row] : BurnSample();
        return "Time\t" + time + kEnd + Block(BurnSampleLabels, BurnSampleValues(s));
    }
    const BurnResultsRecord &r = BurnResults;
    return Block(BurnTotalLabels,
                 BurnTotalValues(r.TotalImpulse, r.Isp, r.MaxThrust, r.MaxPressure));
}

std::string Header(std::string header, bool semicolon) {
    if (semicolon)
        std::replace(header.begin(), header.end(), ',', ';');
    return header + kEnd;
}

// The line is joined whole with commas and decimal points and converted once at the end.
// Converting value by value would leave decimal commas that look like separators.
std::string DataLine(const std::string &index, std::initializer_list<double> values,
                     bool semicolon) {
    std::string line = index;
    for (double v : values)
        line += "," + NumberText(v);
    return (semicolon ? ToCommaDecimal(line) : line) + kEnd;
}

bool Semicolon() {
    return (LogToFile & kLogSemicolon) != 0;
}

// Writes the whole text or nothing; a failure is told with the file's name.
bool WriteCsv(const std::string &path, const std::string &text) {
    if (WriteAllText(path, text))
        return true;
    ShowStatus("Error writing file " + FileNameOf(path), 5000, 0, -1);
    return false;
}

// Row 0 is never written, so a count of 1 has nothing to save. The result of WriteCsv is dropped:
// a failed Throat file does not keep the Exit file from being tried.
void SaveSweep(const std::string &kind, const std::string &name,
               const std::vector<SweepPoint> &table, int32_t count) {
    if (count <= 1)
        return;
    WriteCsv(InsertBeforeExtension(name, "." + kind),
             BurnSweepCsv(kind, table, count, Semicolon()));
}

} // namespace

std::string BurnCopyText(const std::string &report) {
    if (BurnSampleCount <= 0)
        return "";
    // CursorBlock already ends its last line, so the first kEnd here makes the empty line before
    // the report.
    return CursorBlock() + kEnd + ReplaceAll(report, ":  ", "\t") + kEnd;
}

std::string BurnSamplesCsv(bool semicolon) {
    std::string text = Header(
        "#, Time[s], Thrust[N], Pressure[Pa], BurnRate[m/s], NozzleExpansionRatio", semicolon);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const auto count =
        std::min(static_cast<size_t>(std::max(BurnSampleCount, 0)), BurnSamples.size());
    for (size_t i = 0; i < count; ++i) {
        const BurnSample &s = BurnSamples[i];
        // A row's time comes from its index: with a step of 0.01 s, row 250 is written as 2.5 s.
        text += DataLine(std::to_string(i),
                         {static_cast<double>(i) * BurnTimeStep, s.Thrust, s.Pressure, s.BurnRate,
                          s.ExpansionRatio},
                         semicolon);
    }
    return text;
}

std::string BurnSweepCsv(const std::string &kind, const std::vector<SweepPoint> &table,
                         int32_t count, bool semicolon) {
    if (count <= 1)
        return "";
    std::string text = Header("#, " + kind +
                                  "Diameter[m], TotalImpulse[N·s], Isp[s], MaxThrust[C], "
                                  "MaxPressure[Pa]",
                              semicolon);
    const auto rows = std::min(static_cast<size_t>(count), table.size());
    // With count 4 and a table of four rows, rows 1, 2 and 3 are written, numbered 0, 1 and 2.
    for (size_t r = 1; r < rows; ++r) {
        const SweepPoint &p = table[r];
        text +=
            DataLine(std::to_string(r - 1),
                     {p.Diameter, p.TotalImpulse, p.Isp, p.MaxThrust, p.MaxPressure}, semicolon);
    }
    return text;
}

void BurnSaveGraph(std::string &name) {
    if (!HasSweeps && BurnSampleCount <= 0)
        return;
    // The chosen name goes back through the reference, so a caller that passes it in again saves
    // without the dialog.
    if (name.empty())
        name = SaveFileDialog(Misc.BurnDialog, BurnFields.Text("File") + ".csv", kCsvFilter, "csv",
                              EnginesFolder);
    if (name.empty())
        return;
    if (!WriteCsv(name, BurnSamplesCsv(Semicolon())))
        return;
    if (!HasSweeps)
        return;
    SaveSweep("Throat", name, ThroatSweep, ThroatSweepCount);
    SaveSweep("Exit", name, ExitSweep, ExitSweepCount);
}

} // namespace tarvo
