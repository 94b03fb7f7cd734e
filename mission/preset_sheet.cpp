/*
 * Carries preset texts between the launch fields and the editor's sheet. Both directions walk the
 * same Columns and Singles tables, so a control added there is copied both ways. The active, abort
 * and jettison boxes are handled apart, because their captions stand for check states and for one
 * abort row number. ApplySheetToMission wraps the copy for the live MissionFields and has the
 * models loaded afterwards if one changed.
 */
#include "mission/preset_sheet.h"

#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "startup/preset_hooks.h"
#include "state/simulation.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr int32_t FirstRow = 1, LastRow = PayloadRow;

// A sheet column and its Stages field; rows after lastRow are cleared and not written back.
struct SheetColumn {
    const char *sheet, *field;
    int32_t lastRow;
};
// A column with lastRow 6 shows "" in row 7 and is skipped there on the way back, so the blank in
// the sheet does not wipe the field's own text.
constexpr SheetColumn Columns[] = {
    {"StgMass", "Mass", 7},          {"StgDryMass", "Dry", 6},
    {"StgDiameter", "Area", 7},      {"StgLength", "Length", 7},
    {"StgLiftToDrag", "LiftToDrag", 7}, {"StgDragCoeff", "DragCf", 7},
    {"StgInertiaX", "InertiaX", 7},  {"StgInertiaY", "InertiaY", 7},
    {"StgInertiaZ", "InertiaZ", 7},  {"StgCenterX", "CenterX", 7},
    {"StgCenterY", "CenterY", 7},    {"StgCenterZ", "CenterZ", 7},
    {"StgModel", "Model", 7},        {"StgThrust", "Thrust", 6},
    {"StgPropellant", "Fuel", 6},    {"StgForce", "Control", 7},
    {"StgP", "ControlP", 7},         {"StgI", "ControlI", 7},
    {"StgD", "ControlD", 7},         {"StgEmmisivity", "Emissivity", 7},
    {"StgMinTemp", "Tmin", 7},       {"StgMaxTemp", "Tmax", 7},
    {"StgBattery", "Battery", 7},    {"StgImax", "Imax", 7},
    {"StgVmax", "Vmax", 7},          {"StgPower", "Power", 7},
    {"StgDelay", "Delay", 6},
};
// Single sheet controls and their Setup or Stages field.
constexpr std::pair<const char *, const char *> Singles[] = {
    {"PresetName", "Preset"},
    {"TotalMass", "Mass(0)"},
};

std::string Element(const char *name, int32_t row) {
    return std::string(name) + "(" + std::to_string(row) + ")";
}

// Uses find because the sheet is const and a lookup must not add keys; a control absent from the
// sheet therefore empties its field when applied.
std::string Get(const PresetSheet &sheet, const std::string &key) {
    auto it = sheet.find(key);
    return it == sheet.end() ? std::string() : it->second;
}

} // namespace

bool IsGlyphOn(const std::string &caption) {
    return caption == "5" || caption == "3" || caption == "a";
}

std::string GlyphCaption(bool on) { return on ? "a" : ""; }

void UpdateSheet(const LaunchFields &fields, PresetSheet &sheet) {
    for (const auto &[control, field] : Singles)
        sheet[control] = fields.Text(field);
    sheet["PresetOverview"] = fields.Overview;
    sheet["TotalDiameter"] = "";
    sheet["TotalLength"] = "";
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        for (const SheetColumn &c : Columns)
            sheet[Element(c.sheet, i)] = i <= c.lastRow ? fields.RowText(c.field, i) : "";
        sheet[Element("StgWetMass", i)] = "";
        if (i <= HoverRow)
            sheet[Element("StgActive", i)] = GlyphCaption(fields.StageChecked(i));
    }
    // Rounded to a whole row, so "2.6" marks row 3. A number that matches none of the rows leaves
    // all abort and jettison boxes off.
    const double abortRow = std::nearbyint(LeadingNumber(fields.Text("Abort")));
    const bool jettison = fields.Checked("Jettison");
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        sheet[Element("StgAbort", i)] = GlyphCaption(i == abortRow);
        // The fields hold one jettison flag for the whole mission, so it is shown beside the abort
        // row and nowhere else.
        sheet[Element("StgJettison", i)] = GlyphCaption(i == abortRow && jettison);
    }
}

bool ApplySheet(const PresetSheet &sheet, LaunchFields &fields) {
    for (const auto &[control, field] : Singles)
        fields.SetText(field, Get(sheet, control));
    fields.Overview = Get(sheet, "PresetOverview");
    bool modelChanged = false;
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        for (const SheetColumn &c : Columns) {
            if (i > c.lastRow)
                continue;
            const std::string text = Get(sheet, Element(c.sheet, i));
            // Must compare before SetRowText below overwrites the old text. One differing row is
            // enough, and later equal rows do not clear the flag.
            if (std::string(c.field) == "Model" && fields.RowText(c.field, i) != text)
                modelChanged = true;
            fields.SetRowText(c.field, i, text);
        }
        if (i <= HoverRow)
            fields.SetStageChecked(i, IsGlyphOn(Get(sheet, Element("StgActive", i))));
    }
    std::string abort;
    bool jettison = false;
    // The lowest marked row wins: with StgAbort on in rows 2 and 4, Abort becomes "2" and only
    // StgJettison(2) is read. With no row marked, Abort is emptied and Jettison switched off.
    for (int32_t i = FirstRow; i <= LastRow; ++i)
        if (IsGlyphOn(Get(sheet, Element("StgAbort", i)))) {
            abort = std::to_string(i);
            jettison = IsGlyphOn(Get(sheet, Element("StgJettison", i)));
            break;
        }
    fields.SetText("Abort", abort);
    fields.SetChecked("Jettison", jettison);
    return modelChanged;
}

void ApplySheetToMission(const PresetSheet &sheet) {
    bool modelChanged = false;
    {
        // Lives only for this block, so the replacing is over before the models are loaded below.
        FieldsReplacing replacing;
        // The earlier value is put back rather than false, so a caller that had already set the
        // flag keeps it.
        const bool loading = SetupLoading;
        SetupLoading = true;
        modelChanged = ApplySheet(sheet, MissionFields);
        SetupLoading = loading;
    }
    if (modelChanged)
        CallFrontend(PresetHooks.LoadModels, true, true);
}

} // namespace tarvo
