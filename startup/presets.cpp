/*
 * Turns mission presets into ini text and back, together with the .csv and .kml track files that
 * share the preset's base name. Loading puts the whole file into the shared FileText first,
 * because the reading helpers look their keys up there without being handed a text, and then fills
 * MissionFields and some global settings. Saving walks the same key tables in the other direction,
 * so a key added to a table is both written and read. Windows, dialogs, models and tracks are
 * reached through PresetHooks, and a load that is to be applied ends by posting RunReset.
 */
#include "startup/presets.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "common/text.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace tarvo {

PresetHookTable PresetHooks;

// The list is kept by hand: a hook added to PresetHookTable needs its line here too, or the walk
// over the bound program does not see it. TARVO_HOOK_EMPTY carries the reason why an entry may be
// found unbound.
std::vector<HookEntry> HookEntries(const PresetHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(OpenFileDialog),
        TARVO_HOOK(SaveFileDialog),
        TARVO_HOOK(Confirm),
        TARVO_HOOK(ShowPresetName),
        TARVO_HOOK(SetTerrainMode),
        TARVO_HOOK(SetAtmosphereModel),
        TARVO_HOOK(TargetKind),
        TARVO_HOOK(ClearPropellantGraph),
        TARVO_HOOK(LayoutStages),
        TARVO_HOOK(LoadModels),
        TARVO_HOOK(SetCaptureMode),
        TARVO_HOOK(ViewerMode),
        TARVO_HOOK(SetMissionTypeFromPreset),
        TARVO_HOOK(OptionsUpdate),
        TARVO_HOOK(ImportTrack),
        TARVO_HOOK(TrackCount),
        TARVO_HOOK(TrackLast),
        TARVO_HOOK(TrackPoint),
        TARVO_HOOK(SetTrackIndex),
        TARVO_HOOK(ClearKmlPaths),
        TARVO_HOOK(WriteTrackKml),
        TARVO_HOOK(WriteTrajectoryCsv),
        TARVO_HOOK(BurnUpdate),
        TARVO_HOOK(RefreshObjectRefs),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(ClearLocationMenu),
        TARVO_HOOK(OpenGLRunning),
        TARVO_HOOK(DeleteStarList),
        TARVO_HOOK(BrowserPage),
        TARVO_HOOK(UpdateMap),
        TARVO_HOOK(ShowRoverCommands),
        TARVO_HOOK_EMPTY(NotepadText, "bound by the Notepad window while it exists"),
        TARVO_HOOK_EMPTY(SetNotepadText, "bound by the Notepad window while it exists"),
        TARVO_HOOK(DefineVariable),
        TARVO_HOOK(VariableList),
    };
    // clang-format on
}
// Describes the latest stage read only: ReadStages zeroes it, ReadModel sets bit 0 when a model
// name differs, and LoadPreset then decides whether the models need loading.
int32_t ModelStatus = 0;

namespace {

constexpr const char *CRLF = "\r\n";

// Pairs a key as it stands in the file with the name of the MissionFields entry behind it. The two
// often differ, as in "Latitude" and "Lat", and changing a key makes existing preset files lose
// that value on loading.
struct KeyField {
    const char *key;
    const char *field;
};

// Launch keys 4 .. 27: the trajectory editor's (written only when not empty), then the Setup's.
constexpr KeyField CalcKeys[] = {{"MissionTime", "Mission"},
                                 {"OrbitAltitude", "Orbit"},
                                 {"BurstAltitude", "Burst"},
                                 {"AscentRate", "Ascent"},
                                 {"TerminalVelocity", "Descent"}};
constexpr KeyField SetupKeys[] = {{"TimeStep", "TimeStep"},
                                  {"Date", "Date"},
                                  {"Time", "Time"},
                                  {"Location", "Location"},
                                  {"Latitude", "Lat"},
                                  {"Longitude", "Lon"},
                                  {"Altitude", "Alt"},
                                  {"Speed", "Speed"},
                                  {"Heading", "Heading"},
                                  {"Angle", "Angle"},
                                  {"StartAngle", "StartAngle"},
                                  {"EndAngle", "EndAngle"},
                                  {"StartAltitude", "StartAlt"},
                                  {"EndAltitude", "EndAlt"},
                                  {"ThrustLimit", "ThrustLimit"},
                                  {"LiftLimit", "LiftLimit"},
                                  {"BrakeDistance", "Brake"},
                                  {"EarthPark", "EarthPark"},
                                  {"MoonPark", "MoonPark"}};
// A count, not an index: "EndAltitude" is entry 13, so PresetText adds the break once i + 1
// reaches 14. An entry inserted ahead of it moves the break unless this number grows as well.
constexpr size_t SetupKeysBeforeBreak = 14; // an empty line after "EndAltitude"

// Stage block keys 2 .. 30: the suffix after the prefix and the Stages row field. The payload
// block writes only the keys from "Diameter" on (index PayloadFirst).
constexpr KeyField StageKeys[] = {{"Mass", "Mass"},
                                  {"Dry", "Dry"},
                                  {"Thrust", "Thrust"},
                                  {"Delay", "Delay"},
                                  {"Type", "Fuel"},
                                  {"IspSeaLevel", "IspS"},
                                  {"IspVacuum", "IspV"},
                                  {"Diameter", "Area"},
                                  {"Length", "Length"},
                                  {"ControlThrust", "Control"},
                                  {"ControlP", "ControlP"},
                                  {"ControlI", "ControlI"},
                                  {"ControlD", "ControlD"},
                                  {"LiftToDrag", "LiftToDrag"},
                                  {"DragCf", "DragCf"},
                                  {"MomentOfInertiaX", "InertiaX"},
                                  {"MomentOfInertiaY", "InertiaY"},
                                  {"MomentOfInertiaZ", "InertiaZ"},
                                  {"CenterOfMassX", "CenterX"},
                                  {"CenterOfMassY", "CenterY"},
                                  {"CenterOfMassZ", "CenterZ"},
                                  {"BatteryCharge", "Battery"},
                                  {"MaxIntensity", "Imax"},
                                  {"MaxVoltage", "Vmax"},
                                  {"ElectricalPower", "Power"},
                                  {"MinTemperature", "Tmin"},
                                  {"MaxTemperature", "Tmax"},
                                  {"Emissivity", "Emissivity"},
                                  {"Model", "Model"}};
// Entries 0 .. 6, "Mass" to "IspVacuum", have no payload key; the payload's mass is stored under
// the bare key "Payload" instead. Inserting an entry before "Diameter" requires raising this
// index.
constexpr size_t PayloadFirst = 7;

// Gives both the block's own key and the start of its field keys: row 2 yields "Stage2" and, with
// a suffix, "Stage2Thrust". The two special rows are tested first, as they would otherwise come
// out as numbered stages.
std::string Prefix(int row) {
    if (row == PayloadRow)
        return "Payload";
    if (row == HoverRow)
        return "Hover";
    return "Stage" + std::to_string(row);
}

// Folder and name are joined without a separator, so PresetsFolder has to end in one; making the
// path absolute keeps it. If that conversion fails the folder is used as it stands, and an empty
// folder gives a bare file name relative to the working directory.
std::string PresetPath(const std::string &name, const char *extension = ".ini") {
    std::error_code error;
    std::string folder = PresetsFolder;
    if (!folder.empty()) {
        std::string full = std::filesystem::absolute(folder, error).string();
        if (!error)
            folder = full;
    }
    return folder + name + extension;
}

void Line(std::string &text, const std::string &key, const std::string &value) {
    text += key + "=" + value + CRLF;
}

// The block's first line has the prefix alone as its key and means different things: the mass for
// the payload ("Payload=120"), but the check mark for a stage ("Stage1=1"). ReadStages relies on
// the same distinction.
void BlockText(std::string &text, const LaunchFields &f, int row) {
    const std::string p = Prefix(row);
    if (row == PayloadRow)
        Line(text, p, f.RowText("Mass", row));
    else
        Line(text, p, f.StageChecked(row) ? "1" : "0");
    for (size_t k = row == PayloadRow ? PayloadFirst : 0; k < std::size(StageKeys); ++k)
        Line(text, p + StageKeys[k].key, f.RowText(StageKeys[k].field, row));
}

// Reads one key into a field; a missing key leaves the field as it is.
void ReadField(const std::string &key, const std::string &field) {
    SkipOnError([&] { MissionFields.SetText(field, GetString(key, true)); });
}

// A model name changed: the loader reloads the models afterwards.
void ReadModel(const std::string &key, int row) {
    // Comparing before setting keeps ModelStatus at 0 when the preset names the models already in
    // the fields, which spares LoadPreset a reload.
    SkipOnError([&] {
        std::string text = GetString(key, true);
        if (MissionFields.RowText("Model", row) != text) {
            MissionFields.SetRowText("Model", row, text);
            ModelStatus |= 1;
        }
    });
}

// Each key has its own SkipOnError, so one that fails does not keep the rest of the block from
// being read. "Model" is singled out because a change to it must be recorded for the reload.
void ReadBlockFields(int row, size_t first) {
    const std::string p = Prefix(row);
    for (size_t k = first; k < std::size(StageKeys); ++k) {
        const std::string key = p + StageKeys[k].key;
        if (std::string(StageKeys[k].field) == "Model")
            ReadModel(key, row);
        else
            SkipOnError(
                [&] { MissionFields.SetRowText(StageKeys[k].field, row, GetString(key, true)); });
    }
}

void ReadLaunchKeys() {
    SkipOnError([] {
        MissionFields.SetText("Preset", GetString("Name", true));
        CallFrontend(PresetHooks.ShowPresetName, MissionFields.Text("Preset"));
    });
    SkipOnError([] {
        // The limits also protect the conversion to uint8_t below: without them -1 would become
        // 255. A file value of 7 ends up as 2.
        int32_t mode = std::clamp<int32_t>(GetLong("TerrainMode", false), 0, 2);
        if (PresetHooks.SetTerrainMode)
            PresetHooks.SetTerrainMode(mode);
        else
            TerrainMode = static_cast<uint8_t>(mode);
    });
    SkipOnError([] {
        int32_t mode = std::clamp<int32_t>(GetLong("AtmosphereMode", false), 0, 3);
        if (PresetHooks.SetAtmosphereModel)
            PresetHooks.SetAtmosphereModel(mode);
        else
            AtmosphereMode = static_cast<uint8_t>(mode);
    });
    for (const KeyField &k : CalcKeys)
        ReadField(k.key, k.field);
    for (const KeyField &k : SetupKeys)
        ReadField(k.key, k.field);
}

// Reads the payload and stage blocks and works out how many stage rows to show. SetupLoading is up
// for the whole of it, and the key reads in between go through SkipOnError, so a key that fails
// does not leave the function with the flag still set.
void ReadStages() {
    ModelStatus = 0;
    SetupLoading = true;
    ReadField("Parachute", "Parachute");
    ReadField("AbortStage", "Abort");
    SkipOnError([] { MissionFields.SetChecked("Jettison", GetLong("Jettison", true) != 0); });
    SkipOnError([] { MissionFields.SetRowText("Mass", PayloadRow, GetString("Payload", true)); });
    ReadBlockFields(PayloadRow, PayloadFirst);

    int32_t shown = 0;
    // HoverRow comes after the numbered stages, so one loop covers them all. Since checked starts
    // as false, a stage whose key fails to read is unchecked and does not keep the mark of the
    // mission before it.
    for (int r = 1; r <= HoverRow; ++r) {
        bool checked = false;
        SkipOnError([&] { checked = GetLong(Prefix(r), false) != 0; });
        MissionFields.SetStageChecked(r, checked);
        ReadBlockFields(r, 0);
        // Keeps the highest checked stage, not the number of checked ones: with stages 1 and 3
        // checked and 2 unchecked, shown is 3 and the unchecked row stays visible between them.
        // The hover row does not count.
        if (checked && r < HoverRow)
            shown = r;
    }
    MissionFields.StagesShown = shown;
    ReadField("Mass", "Mass(0)");
    SetupLoading = false;
}

// Replaces the target list. Numbering starts at 1 and the first missing or empty key ends it, so
// Target1, Target2 and Target4 give two targets; PresetText therefore writes the numbers without
// gaps.
void ReadTargets() {
    MissionFields.Targets.clear();
    for (int n = 1;; ++n) {
        std::string value;
        if (!SkipOnError([&] { value = GetString("Target" + std::to_string(n), true); }) ||
            value.empty())
            break;
        // With the catalogue at hand a name goes in as the list adds it (known kinds, no
        // repeats); without it the row is kept as read.
        if (PresetHooks.TargetKind)
            MissionFields.AddTarget(value, PresetHooks.TargetKind(value));
        else
            MissionFields.Targets.push_back({value, -1});
    }
    // Targets switch their display on by adding bits, leaving the other bits alone. A preset
    // without targets does not take these settings back.
    if (!MissionFields.Targets.empty()) {
        StationVisibility = 255;
        RenderTools |= 0x30000;
        Layers |= 0x40000;
    }
}

// The loaded track from the companions; with apply the launch position goes to a track point.
void ReadTrack(const std::string &iniPath, bool apply) {
    const std::string base = StripExtension(iniPath);
    bool imported = false;
    // The .csv is tried before the .kml and the first successful import ends the search. A .csv
    // that exists but fails to import still gives the .kml its turn.
    for (const char *ext : {".csv", ".kml"}) {
        const std::string path = base + ext;
        if (FileExists(path) && CallFrontend(PresetHooks.ImportTrack, path)) {
            imported = true;
            break;
        }
    }
    if (imported) {
        if (BalloonTrajectory)
            CallFrontend(PresetHooks.SetTrackIndex, 1);
        PresetTrackPoint point;
        // The launch position comes from the first point of a balloon trajectory, but from the
        // last point of any other track.
        int32_t index = BalloonTrajectory ? 0 : CallFrontend(PresetHooks.TrackLast);
        if (apply && CallFrontend(PresetHooks.TrackPoint, index, point))
            CallFrontend(EngineFrontend.SetSetupPosition, point.Latitude, point.Longitude,
                         point.Altitude);
    } else if (CallFrontend(PresetHooks.TrackCount) != 0) {
        // Reached when neither companion was imported while a track is still loaded, so that paths
        // from an earlier preset do not stay beside the new mission.
        CallFrontend(PresetHooks.ClearKmlPaths, false);
    }
}

// A built-in mission stands in for the missing file of a built-in preset.
bool LoadBuiltIn(const std::string &name) {
    const std::string lower = LCase(name);
    // Leaving here happens before any field is touched, so an unknown name keeps the current
    // mission. The empty name is not accepted, although IsBuiltInPreset counts it as built in.
    if (lower != "default" && lower != "leo" && lower != "geo" && lower != "moon")
        return false;
    FieldsReplacing replacing;
    if (lower == "default")
        MissionFields = DefaultMissionFields();
    else
        LoadDemoMission(MissionFields, UCase(lower));
    CallFrontend(PresetHooks.ShowPresetName, MissionFields.Text("Preset"));
    return true;
}

// Writes a companion, or deletes it when there is nothing to write, so that an old track never
// outlives the preset that dropped it.
void WriteCompanion(const std::string &path, bool ok, const std::string &text) {
    // A failed export counts as nothing to write, so it also removes the companion of an earlier
    // save.
    if (ok && !text.empty())
        WriteTextIfChanged(path, text);
    else
        DeleteFileAsk(path, false);
}

// A name that can stand for a preset file; otherwise the note says why.
bool AcceptedName(const std::string &name) {
    const std::string problem = PresetNameProblem(name);
    if (!problem.empty())
        ShowStatus(problem, 5000, 0, -1);
    return problem.empty();
}

} // namespace

// Compares without regard to case. The empty name belongs to the set, which makes DeletePreset
// stop when neither its argument nor the Preset field supplies a name.
bool IsBuiltInPreset(const std::string &name) {
    const std::string lower = LCase(name);
    return lower.empty() || lower == "default" || lower == "leo" || lower == "geo" ||
           lower == "moon";
}

// Returns the reason for the first rule the name breaks, or "" when it can be used. AcceptedName
// shows that text to the user, so the wording is part of the result.
std::string PresetNameProblem(const std::string &name) {
    // Catches the empty name as well as one made only of spaces, since the search finds nothing in
    // either.
    if (name.find_first_not_of(' ') == std::string::npos)
        return "A preset needs a name";
    if (name.find_first_of("/\\") != std::string::npos)
        return "A preset name cannot hold \"/\" or \"\\\"";
    // Two dots are refused anywhere in the name, so "a..b" fails too, while a single dot inside a
    // longer name passes this test.
    if (name == "." || name.find("..") != std::string::npos)
        return "A preset name cannot be \".\" or hold \"..\"";
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // In UTF-8 these control characters take two bytes, 0xC2 and then 0x80 .. 0x9F. The second
        // byte has to be checked because 0xC2 also starts ordinary characters: C2 85 is refused,
        // C2 B0 (the degree sign) is accepted.
        const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F; // U+0080..U+009F
        if (c < 0x20 || c == 0x7F || c1)
            return "A preset name cannot hold a line break, a tab or another control character";
    }
    // The longest file name of a preset: the name, a four-character extension, and the 24 more
    // characters of the file writer's temporary copy (".", ".", process id, ".", counter, ".tmp").
    long limit = ::pathconf(PresetsFolder.empty() ? "." : PresetsFolder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on an error, such as a missing folder, and also when there is no fixed
    // limit; both fall back to 255.
    if (limit <= 0)
        limit = 255;
    // Sizes are bytes, not characters, so an accented letter in UTF-8 counts at least twice. With
    // a limit of 255 the longest name is 227 bytes, as 227 + 28 just fits and 228 is refused.
    if (name.size() + 4 + 24 > static_cast<size_t>(limit))
        return "A preset name is too long for a file name";
    return "";
}

bool IsSafePresetName(const std::string &name) {
    return PresetNameProblem(name).empty();
}

// Builds the complete file from the current fields and settings without changing them. The
// "[Preset]" line is essential: LoadPreset ignores a file that lacks it.
std::string PresetText() {
    const LaunchFields &f = MissionFields;
    std::string t = std::string(CRLF) + "[Preset]" + CRLF + CRLF;
    Line(t, "Name", ReplaceAll(f.Text("Preset"), ",", "."));
    if (TerrainMode != 0)
        Line(t, "TerrainMode", std::to_string(TerrainMode));
    if (AtmosphereMode != 0)
        Line(t, "AtmosphereMode", std::to_string(AtmosphereMode));
    for (const KeyField &k : CalcKeys)
        if (!f.Text(k.field).empty())
            Line(t, k.key, f.Text(k.field));
    for (size_t i = 0; i < std::size(SetupKeys); ++i) {
        Line(t, SetupKeys[i].key, f.Text(SetupKeys[i].field));
        if (i + 1 == SetupKeysBeforeBreak)
            t += CRLF;
    }
    Line(t, "Parachute", f.Text("Parachute"));
    Line(t, "AbortStage", f.Text("Abort"));
    Line(t, "Jettison", f.Checked("Jettison") ? "1" : "0");
    Line(t, "Mass", f.RowText("Mass", 0));
    t += CRLF;
    BlockText(t, f, PayloadRow);
    t += CRLF;
    // The limits keep a stray count from reaching past Stage5. With 0 the loop writes no numbered
    // stage, while the payload and hover blocks are written regardless. Unchecked stages below the
    // count are saved too, with their values.
    const int shown = std::clamp<int32_t>(f.StagesShown, 0, 5);
    for (int r = 1; r <= shown; ++r) {
        BlockText(t, f, r);
        t += CRLF;
    }
    BlockText(t, f, HoverRow);
    if (!f.Targets.empty()) {
        t += CRLF;
        for (size_t i = 0; i < f.Targets.size(); ++i)
            Line(t, "Target" + std::to_string(i + 1), f.Targets[i].Text);
    }
    // The overview is the last entry and gets no closing line break, unlike the lines before it.
    if (!f.Overview.empty())
        t += std::string(CRLF) + "Overview=" + f.Overview;
    return t;
}

// An empty name asks for a file, a name with an extension is taken as a path, and any other name
// is looked up in PresetsFolder. In the first two cases name is changed to BaseNameOf the path, so
// the caller learns what was loaded. With apply false the fields are filled, but neither the
// launch position nor the run is touched.
void LoadPreset(std::string &name, bool apply, bool reloadModels, bool terrainView) {
    std::string path;
    if (name.empty()) {
        path = CallFrontend(PresetHooks.OpenFileDialog, PresetsFolder);
        if (path.empty())
            return;
        name = BaseNameOf(path);
    } else if (!ExtensionOf(name).empty()) {
        path = name;
        name = BaseNameOf(path);
    } else {
        if (!AcceptedName(name))
            return;
        path = PresetPath(name);
    }

    std::string text = ReadAllText(path);
    if (text.find("[Preset]") == std::string::npos) {
        // The built-in missions are used only when there is no file, so a user's own "leo.ini"
        // takes precedence, and one without a "[Preset]" section changes nothing. The order of the
        // conditions matters: LoadBuiltIn fills the fields even when apply is false.
        if (!FileExists(path) && LoadBuiltIn(name) && apply)
            CallFrontend(EngineFrontend.PostRunCommand, RunReset);
        return;
    }
    // Has to come before the first Read call, which would otherwise find the keys of the text read
    // previously. Files that were turned down above never replace it.
    FileText = std::move(text);
    // The windows showing the fields hear of the load once, at its end.
    FieldsReplacing replacing;

    ReadLaunchKeys();
    ReadStages();
    ReadTargets();
    SkipOnError([] { MissionFields.Overview = GetString("Overview", true, true); });

    CallFrontend(PresetHooks.ClearPropellantGraph);
    CallFrontend(PresetHooks.LayoutStages);
    if (reloadModels && ModelStatus != 0)
        CallFrontend(PresetHooks.LoadModels, true, true);
    if (VideoMode == 3) {
        if (PresetHooks.SetCaptureMode)
            PresetHooks.SetCaptureMode(0, true);
        else
            VideoMode = 0;
    }
    if (apply && CallFrontend(PresetHooks.ViewerMode) == "Auto")
        CallFrontend(PresetHooks.SetMissionTypeFromPreset, name);
    // Depends on the terrain mode ReadLaunchKeys has just set. Modes 0 and 1 clear the bit; mode 2
    // sets it only when terrainView asks for it and otherwise leaves it as it was.
    if (TerrainMode < 2)
        RenderTools &= ~0x4000;
    else if (terrainView)
        RenderTools |= 0x4000;
    ReadTrack(path, apply);
    CallFrontend(PresetHooks.OptionsUpdate);
    // The reset is posted last, once the fields, models and track position of the new mission are
    // in place.
    if (apply)
        CallFrontend(EngineFrontend.PostRunCommand, RunReset);
}

// Writes the preset and brings its two companions in line with the loaded track. With an empty
// name the user chooses the file, and cancelling writes nothing.
void SavePreset(const std::string &name) {
    std::string path;
    if (!name.empty()) {
        if (!AcceptedName(name))
            return;
        path = PresetPath(name);
    } else {
        path =
            CallFrontend(PresetHooks.SaveFileDialog, MissionFields.Text("Preset"), PresetsFolder);
        if (path.empty())
            return;
    }
    WriteTextIfChanged(path, PresetText());

    const std::string base = StripExtension(path);
    std::string kml, csv;
    bool kmlOk = false, csvOk = false;
    if (CallFrontend(PresetHooks.TrackCount) > 0) {
        kmlOk = CallFrontend(PresetHooks.WriteTrackKml, kml);
        PresetTrackPoint first;
        // The trajectory file is written only when the first point carries a time. A track whose
        // first time is 0 is saved as .kml alone, and a .csv left from an earlier save is deleted.
        if (CallFrontend(PresetHooks.TrackPoint, 0, first) && first.Time != 0)
            csvOk = CallFrontend(PresetHooks.WriteTrajectoryCsv, csv);
    }
    WriteCompanion(base + ".kml", kmlOk, kml);
    WriteCompanion(base + ".csv", csvOk, csv);
}

// An empty name stands for the preset now in the fields. Built-in names are turned down even when
// a file of that name exists. With ask set, an unbound Confirm counts as Cancel and nothing is
// deleted.
void DeletePreset(const std::string &name, bool ask) {
    const std::string n = name.empty() ? MissionFields.Text("Preset") : name;
    if (IsBuiltInPreset(n) || !AcceptedName(n))
        return;
    const std::string path = PresetPath(n);
    if (!FileExists(path))
        return;
    if (ask && !CallFrontend(PresetHooks.Confirm, "Delete the file \"" + path + "\"?"))
        return;
    // The companions go only after the preset itself is gone, so a failed deletion leaves it with
    // its track.
    if (DeleteFileAsk(path, false)) {
        DeleteFileAsk(PresetPath(n, ".csv"), false);
        DeleteFileAsk(PresetPath(n, ".kml"), false);
    }
}

} // namespace tarvo
