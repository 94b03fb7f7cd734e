#include "motors/burn_export.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/text_builder.h"
#include "common/value_helpers.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "propulsion/engines.h"
#include "startup/burn_presets.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr const char *kEnd = "\r\n";
constexpr int32_t kPoints = 100;

std::string Header(int32_t mode, const std::string &name) {
    if (mode == 1)
        return "Curve 1 1 P 1 1 Generic";
    const BurnMotorRecord &m = BurnMotor;
    const auto mm = [](double metres) {
        return std::to_string(static_cast<long long>(std::floor(metres * 1000)));
    };
    return ReplaceAll(name, " ", "_") + " " + mm(2 * m.WallThickness + m.ChamberDiameter) + " " +
           mm(m.ChamberLength) + " P " + FormatNumber(m.PropellantMass, "0.000") + " " +
           FormatNumber(m.TotalMass, "0.000") + " Generic";
}

// Appends the point lines, ending after the first whose thrust is written 0 or less once one
// above 0 was written. A run of fewer than 101 samples gives each row once and never row 0:
// the reader puts the ignition at (0, 0) itself and takes a curve that ends at time 0 for no
// curve at all.
void AppendPoints(int32_t mode) {
    const BurnResultsRecord &r = BurnResults;
    int32_t written = 0;
    bool thrusting = false;
    for (int32_t k = 1; k <= kPoints; ++k) {
        const int32_t i = RoundToLong(static_cast<double>(k) * (BurnSampleCount - 1) / kPoints);
        if (i <= written)
            continue;
        written = i;
        auto time = static_cast<float>(i * BurnTimeStep);
        auto thrust = static_cast<float>(BurnSamples[static_cast<size_t>(i)].Thrust);
        if (mode == 1) {
            time = static_cast<float>(time / r.ThrustTime);
            thrust = static_cast<float>(thrust / r.MaxThrust);
        }
        const std::string text = FormatSingle(thrust, "0.000");
        Append("   " + FormatSingle(time, "0.000") + " " + text + kEnd);
        // The program's own "." reader, whatever the locale. A run whose pressure is still
        // rising at its first rows has no thrust there yet: only the end of thrust ends it.
        if (LeadingNumber(text) > 0)
            thrusting = true;
        else if (thrusting)
            return;
    }
}

} // namespace

std::string BurnExportText(int32_t mode, const std::string &name) {
    if (BurnSampleCount < 1 || static_cast<int32_t>(BurnSamples.size()) < BurnSampleCount)
        return "";
    try {
        Append(Header(mode, name) + kEnd);
        AppendPoints(mode);
    } catch (...) {
        ResetBuilder();
        return "";
    }
    return Append("") + kEnd;
}

bool BurnExportReported = false;

void BurnExport(int32_t mode) {
    BurnExportReported = false;
    const std::string name = BurnFields.Text("File");
    if ((mode != 1 && mode != 2) || !(BurnResults.ThrustTime > 0) || !(BurnResults.MaxThrust > 0) ||
        name.empty())
        return;
    if (const std::string problem = PresetNameProblem(name); !problem.empty()) {
        ShowStatus(problem, 5000, 0, -1);
        BurnExportReported = true;
    } else {
        const std::string file = name + (mode == 1 ? ".cur" : ".eng");
        const std::string text = BurnExportText(mode, name);
        // Only what the engine reader takes back is written: a run too short for a curve
        // leaves the old file and says why.
        EngineRecord check;
        std::string refusal, copy = text;
        if (!text.empty() && !ParseEngineFile(check, file, copy, mode == 1, refusal)) {
            const size_t colon = refusal.find(": ");
            const std::string why =
                colon == std::string::npos ? "no curve" : refusal.substr(colon + 2);
            ShowStatus("Not exported " + file + ": " + why, 5000, 0, -1);
            BurnExportReported = true;
        } else if (text.empty() || !WriteAllText(EnginesFolder + file, text)) {
            ShowStatus("Error writing file " + file, 5000, 0, -1);
            BurnExportReported = true;
        }
    }
    SkipOnError([] { LoadThrustCurves(false, true); });
    SkipOnError([] { LoadEngines(false, true); });
}

} // namespace tarvo
