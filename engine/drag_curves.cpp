/*
 * Keeps the drag curves as lines of one text and turns a stage's drag entry into a coefficient
 * table. LoadDragCurves builds the text and must run before SetDragTable can resolve a curve name.
 * SetDragTable tries the entry as a number first, then looks for its line and has the fields read
 * into the stage. Either way the stage ends with a table, its step and its count, and the global
 * DragCoefficient holds one representative value.
 */
#include "engine/drag_curves.h"

#include "common/collections.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "engine/launch_parse.h"
#include "engine/reset.h"
#include "engine/setup_hooks.h"
#include "state/environment.h"

#include <cmath>

namespace tarvo {

std::string DragCurveText;

namespace {

const char *const kBuiltInCurve =
    "Round Nose,0.1,0.175,0.175,0.178,0.178,0.181,0.184,0.193,0.209,0.233,0.279,0.347,0.521,0.586,"
    "0.610,0.620,0.623,0.620,0.610,0.601,0.589,0.580,0.571,0.567,0.561,0.558,0.555,0.552,0.549,"
    "0.546,0.543,0.543,0.540,0.540,0.537,0.537,0.537,0.537,0.534,0.534,0.534";

// The rest of the curve's line after "name,", found only where the name begins a line.
bool FindCurveLine(const std::string &name, std::string &rest) {
    // The comma closes the key, so the name must match in full: "Round" does not find "Round
    // Nose,0.1,...".
    const std::string key = name + ",";
    for (size_t pos = 0; pos < DragCurveText.size();) {
        size_t end = DragCurveText.find('\n', pos);
        if (end == std::string::npos)
            end = DragCurveText.size();
        // compare stops at the end of the text, so a last line shorter than the key simply
        // differs.
        if (DragCurveText.compare(pos, key.size(), key) == 0) {
            size_t stop = end;
            if (stop > pos && DragCurveText[stop - 1] == '\r')
                --stop;
            rest = DragCurveText.substr(pos + key.size(), stop - pos - key.size());
            return true;
        }
        pos = end + 1;
    }
    return false;
}

// Reads the curve's step and coefficients into the stage; false when it gives no table.
bool ReadCurve(StageRecord &stage, std::string_view rest) {
    const double step = Safe(LeadingNumber, NextField(rest));
    // Written as a negation so that NaN is refused as well as zero and negative steps.
    if (!(step > 0))
        return false;
    stage.DragStep = step;
    double sum = 0;
    while (true) {
        const std::string field = NextField(rest);
        if (field.empty())
            break;
        const double value = FiniteOr(Safe(LeadingNumber, field), 0);
        // DragCount must be 0 on entry. The table grows ten entries at a time and is cut to the
        // count after the loop.
        if (stage.DragCount >= static_cast<int32_t>(stage.DragTable.size()))
            stage.DragTable.resize(stage.DragTable.size() + 10);
        stage.DragTable[stage.DragCount++] = value;
        sum += value;
    }
    if (stage.DragCount == 0)
        return false;
    stage.DragTable.resize(stage.DragCount);
    // The mean stands for the whole curve: "0.1,0.2,0.4" gives step 0.1, two values and 0.3.
    DragCoefficient = sum / stage.DragCount;
    return true;
}

} // namespace

void LoadDragCurves() {
    CallFrontend(EngineFrontend.ShowStatus, std::string("Loading drag curves …"), 0);
    const std::string folder = SetupHooks.DataFolder ? SetupHooks.DataFolder() : AppDir + "Data/";
    ListFiles(folder, "*.cd", false, false, false);
    std::vector<std::string> names;
    DragCurveText.clear();
    for (const std::string &name : FileList.Texts()) {
        std::string text = ReadAllText(folder + name + ".cd");
        // A curve is one line; a final line end of the file is not part of it.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text.empty())
            continue;
        DragCurveText += name + "," + text + "\r\n";
        // The menu gets the same names that begin the lines, so a chosen name can be found again.
        names.push_back(name);
    }
    if (DragCurveText.empty()) {
        DragCurveText = std::string(kBuiltInCurve) + "\r\n";
        names.assign(1, "Round Nose");
    }
    if (SetupHooks.SetDragCurveMenu)
        SetupHooks.SetDragCurveMenu(names);
    CallFrontend(EngineFrontend.ShowStatus, std::string(), 0);
}

void SetDragTable(StageRecord &stage, const std::string &text, const std::string &name) {
    stage.DragTable.assign(1, 0.0);
    stage.DragStep = 0.1;
    stage.DragCount = 0;
    double coefficient = 0.5;
    if (!text.empty()) {
        const double number = Safe(ParsePrefixed, text);
        DragCoefficient = FiniteOr(number, 0);
        // A result of 0 or NaN sends the text to the curve lookup; only the exact text "0" is
        // taken as a zero constant.
        if ((number != 0 && number == number) || text == "0") {
            coefficient = number;
        } else {
            std::string rest;
            if (FindCurveLine(text, rest) && ReadCurve(stage, rest))
                return;
            // ReadCurve may have stored the step before it found no values, so the fields are
            // reset and the 0.5 set above applies.
            stage.DragTable.assign(1, 0.0);
            stage.DragStep = 0.1;
            stage.DragCount = 0;
        }
    }
    // An infinite number passes the test above and is caught here, like a negative one.
    if (!(coefficient >= 0) || !std::isfinite(coefficient)) {
        coefficient = 0;
        if (!name.empty())
            SetSetupError(name + " drag coefficient out of range");
    }
    DragCoefficient = coefficient;
    stage.DragTable.assign(1, coefficient);
    stage.DragStep = 0.1;
    stage.DragCount = 1;
}

} // namespace tarvo
