/*
 * Checks how presets are saved, loaded and deleted: the text made from the global MissionFields,
 * what a load puts back, which names are refused, and the track files kept beside a preset. A
 * typical test fills MissionFields, saves, changes the fields, loads and compares; others write
 * the preset file by hand to control its lines. PresetHooks and EngineFrontend are the ways out to
 * the windows and the engine, and tests bind lambdas there to give answers or record calls. The
 * fixture resets the fields, modes and hooks before each test, so a test need only set what it
 * depends on.
 */
#include "startup/presets.h"

#include "common/settings_text.h"
#include "engine/launch_fields.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/views.h"
#include "tests/startup/presets_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace tarvo::test {
namespace {

const char *const CalcFields[] = {"Mission", "Orbit", "Burst", "Ascent", "Descent"};

// Every field a distinct text, five stages shown, targets and a multi-line overview.
LaunchFields FullMission() {
    LaunchFields f;
    // The sign before the 1 takes two bytes in UTF-8 and one in the file, so a round trip also
    // checks the conversion both ways.
    for (const char *name : SetupFieldNames)
        f.SetText(name, std::string(name) + "º1");
    for (const char *name : CalcFields)
        f.SetText(name, std::string(name) + "5km");
    f.SetText("Parachute", "2m");
    f.SetText("Abort", "3");
    f.SetChecked("Jettison", true);
    // Row 0 holds the total mass; the stages start at row 1.
    f.SetRowText("Mass", 0, "1476kg");
    for (int r = 1; r <= PayloadRow; ++r)
        for (const char *name : StageFieldNames)
            f.SetRowText(name, r, std::string(name) + std::to_string(r) + "%");
    // Row 4 is off while five stages are shown, so the file has to record an unchecked stage
    // between checked ones.
    for (int r = 1; r <= HoverRow; ++r)
        f.SetStageChecked(r, r != 4);
    f.StagesShown = 5;
    f.Targets = {{"Moon", 2}, {"Tenerife", 8}};
    // An equals sign and an empty line inside the overview look like a key line and a block end,
    // and must still be read as overview text.
    f.Overview = "First line\r\nSecond=line\r\n\r\nafter an empty line";
    return f;
}

class PresetTest : public DataFolderTest {
protected:
    void SetUp() override {
        // The base goes first: it makes the folders and empties the hooks, so the resets below
        // cannot reach a hook bound by an earlier test.
        DataFolderTest::SetUp();
        MissionFields = LaunchFields{};
        TerrainMode = 0;
        AtmosphereMode = 0;
        StationVisibility = 0;
        BalloonTrajectory = 0;
        RenderTools = 0;
        Layers = 0;
        VideoMode = 0;
    }
    std::filesystem::path Preset(const std::string &file) const { return root / "Presets" / file; }
    // LoadPreset may rewrite the name it is given, so this helper passes its own copy. Tests that
    // check the rewritten name call LoadPreset directly.
    void Load(std::string name, bool apply = false) { LoadPreset(name, apply, false, false); }
};

TEST_F(PresetTest, SaveThenLoadGivesBackEveryField) {
    const LaunchFields saved = FullMission();
    MissionFields = saved;
    TerrainMode = 1;
    AtmosphereMode = 2;
    SavePreset("Full");
    ASSERT_TRUE(std::filesystem::exists(Preset("Full.ini")));
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the file starts with this text.
    EXPECT_EQ(Read(Preset("Full.ini"))
                  .rfind("\r\n[Preset]\r\n\r\nName=Preset\xBA"
                         "1\r\n",
                         0),
              0u)
        << "in the file's code page the degree sign is one byte";

    // Everything saved is overwritten first; otherwise a load that did nothing would pass.
    MissionFields = DefaultMissionFields();
    TerrainMode = 0;
    AtmosphereMode = 0;
    Load("Full");

    for (const char *name : SetupFieldNames)
        EXPECT_EQ(MissionFields.Text(name), saved.Text(name)) << name;
    for (const char *name : CalcFields)
        EXPECT_EQ(MissionFields.Text(name), saved.Text(name)) << name;
    for (const char *name : {"Parachute", "Abort", "Jettison", "Mass(0)"})
        EXPECT_EQ(MissionFields.Text(name), saved.Text(name)) << name;
    for (int r = 1; r <= PayloadRow; ++r)
        for (const char *name : StageFieldNames) {
            // A std::string, so that the comparisons below compare the text and not the pointers.
            std::string field = name;
            // The payload row has no Dry, Thrust, Delay, Fuel or Isp texts in the file.
            bool stored =
                r != PayloadRow || !(field == "Dry" || field == "Thrust" || field == "Delay" ||
                                     field == "Fuel" || field == "IspS" || field == "IspV");
            if (stored) {
                EXPECT_EQ(MissionFields.RowText(name, r), saved.RowText(name, r))
                    << name << " row " << r;
            }
        }
    for (int r = 1; r <= HoverRow; ++r)
        EXPECT_EQ(MissionFields.StageChecked(r), saved.StageChecked(r)) << r;
    // The count is 5 although row 4 is unchecked, since stage 5 is checked.
    EXPECT_EQ(MissionFields.StagesShown, 5);
    ASSERT_EQ(MissionFields.Targets.size(), 2u);
    EXPECT_EQ(MissionFields.Targets[1].Text, "Tenerife");
    EXPECT_EQ(MissionFields.Overview, saved.Overview);
    EXPECT_EQ(TerrainMode, 1);
    EXPECT_EQ(AtmosphereMode, 2);
    // Targets make the stations and their layers visible.
    EXPECT_EQ(StationVisibility, 255);
    // Masked, because only these bits are promised; other bits of the same word may have any
    // value.
    EXPECT_EQ(RenderTools & 0x30000, 0x30000);
    EXPECT_EQ(Layers & 0x40000, 0x40000);
}

TEST_F(PresetTest, FileLayoutSeparatesTheBlocksWithEmptyLines) {
    MissionFields = DefaultMissionFields();
    MissionFields.StagesShown = 2;
    // An empty mission text leaves out its MissionTime line altogether, whereas an empty model is
    // still written as a key with nothing after it.
    MissionFields.SetText("Mission", "");
    const std::string text = PresetText();
    EXPECT_NE(text.find("EndAltitude=56km\r\n\r\nThrustLimit="), std::string::npos);
    EXPECT_NE(text.find("Mass=1476kg\r\n\r\nPayload=500g\r\nPayloadDiameter=10%\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("PayloadModel=\r\n\r\nStage1=1\r\nStage1Mass=90.0%\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Stage2Model=\r\n\r\nHover=1\r\n"), std::string::npos);
    // Only the stages shown are written, so with two shown no line may mention stage 3.
    EXPECT_EQ(text.find("Stage3"), std::string::npos);
    EXPECT_EQ(text.find("MissionTime"), std::string::npos);
    // Mode 0 is written as no line at all, which fits the load: a file without the line sets the
    // mode to 0.
    EXPECT_EQ(text.find("TerrainMode"), std::string::npos);
    EXPECT_EQ(text.find("PayloadDry"), std::string::npos);
    // The hover block ends the file when there are neither targets nor an overview.
    EXPECT_EQ(text.substr(text.size() - 13), "HoverModel=\r\n");
}

TEST_F(PresetTest, MissingStageLinesUncheckTheirRowsAndKeepTheirFields) {
    MissionFields = FullMission();
    // Rows 3 to 5 keep their texts in memory, but the file gets lines for stages 1 and 2 only.
    MissionFields.StagesShown = 2;
    SavePreset("Two");
    MissionFields = FullMission(); // rows 3 and 5 checked, texts "Mass3%" ...
    Load("Two");
    EXPECT_EQ(MissionFields.StagesShown, 2);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_FALSE(MissionFields.StageChecked(r)) << r;
        // A missing stage line clears the check mark only. The row's texts stay, so the user gets
        // them back on showing the stage again.
        EXPECT_EQ(MissionFields.RowText("Mass", r), "Mass" + std::to_string(r) + "%");
    }
    EXPECT_TRUE(MissionFields.StageChecked(HoverRow));
}

TEST_F(PresetTest, StageCountIsTheHighestCheckedStage) {
    // Stage 2 is off between two checked stages, so the count must be 3 and not the number of
    // check marks, 2. Stage3Mass comes before Mass, so a search for Mass inside longer keys would
    // give the total 5kg instead of 9kg.
    Write(Preset("Gap.ini"), "\r\n[Preset]\r\n\r\nName=Gap\r\nStage1=1\r\nStage2=0\r\n"
                             "Stage3=1\r\nHover=1\r\nStage3Mass=5kg\r\nMass=9kg");
    Load("Gap");
    EXPECT_EQ(MissionFields.StagesShown, 3);
    EXPECT_FALSE(MissionFields.StageChecked(2));
    EXPECT_TRUE(MissionFields.StageChecked(HoverRow));
    EXPECT_EQ(MissionFields.RowText("Mass", 3), "5kg");
    EXPECT_EQ(MissionFields.RowText("Mass", 0), "9kg") << "the total is not a stage's mass";
}

TEST_F(PresetTest, KeysAreMatchedWholeAndMissingOnesKeepTheirFields) {
    // "Time" is not taken from "MissionTime"; no TerrainMode line means mode 0.
    Write(Preset("Keys.ini"), "\r\n[Preset]\r\nMissionTime=3d\r\nDate=2020-01-01\r\n");
    MissionFields.SetText("Time", "10:00:00");
    MissionFields.SetText("Orbit", "400km");
    // Set to something other than 0 to show the difference: a missing text line keeps its field,
    // but a missing mode line resets the mode.
    TerrainMode = 2;
    Load("Keys");
    EXPECT_EQ(MissionFields.Text("Mission"), "3d");
    EXPECT_EQ(MissionFields.Text("Date"), "2020-01-01");
    EXPECT_EQ(MissionFields.Text("Time"), "10:00:00");
    EXPECT_EQ(MissionFields.Text("Orbit"), "400km");
    EXPECT_EQ(TerrainMode, 0);
}

TEST_F(PresetTest, CommaInTheNameBecomesADotInTheNameLineOnly) {
    MissionFields = DefaultMissionFields();
    // A comma is allowed in the file name and is replaced only in the Name line, so after a load
    // the field and the file name can differ.
    MissionFields.SetText("Preset", "Test, two");
    SavePreset("Test, two");
    const std::string text = Read(Preset("Test, two.ini"));
    EXPECT_NE(text.find("\r\nName=Test. two\r\n"), std::string::npos);

    // Saved under another file name: loading shows the name of the Name line.
    std::filesystem::rename(Preset("Test, two.ini"), Preset("Other.ini"));
    std::string name = "Other";
    LoadPreset(name, false, false, false);
    // The caller's name goes on naming the file, while the Preset field takes the text of the Name
    // line.
    EXPECT_EQ(name, "Other");
    EXPECT_EQ(MissionFields.Text("Preset"), "Test. two");
}

TEST_F(PresetTest, FilesWithoutThePresetSectionChangeNothing) {
    MissionFields = DefaultMissionFields();
    // The section name is matched with its case, so [preset] does not count and the Date line
    // above it is ignored.
    Write(Preset("Plain.ini"), "Date=1999-01-01\r\n[preset]\r\n");
    Load("Plain");
    Load("Missing");
    EXPECT_EQ(MissionFields.Text("Date"), "2007-06-26");
}

TEST_F(PresetTest, NameWithExtensionIsAPathInTheCurrentFolder) {
    // Two files of the same name with different dates show which folder was used.
    Write(root / "Here.ini", "\r\n[Preset]\r\nDate=2011-11-11\r\n");
    Write(Preset("Here.ini"), "\r\n[Preset]\r\nDate=1999-09-09\r\n");
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before TearDown removes the folder it points into.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(root);
    std::string name = "Here.ini";
    LoadPreset(name, false, false, false);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(MissionFields.Text("Date"), "2011-11-11");
    // The extension served to choose the path and is taken off the name handed back to the caller.
    EXPECT_EQ(name, "Here");
}

TEST_F(PresetTest, BuiltInPresetWithoutFileIsTheBuiltInMission) {
    // The Presets folder is empty here, so the values can only come from the program itself.
    Load("LEO");
    EXPECT_EQ(MissionFields.Text("Preset"), "LEO");
    EXPECT_EQ(MissionFields.Text("EndAlt"), "250km");
    Load("Default");
    EXPECT_EQ(MissionFields.Text("Preset"), "Default");
    EXPECT_EQ(MissionFields.RowText("Mass", 0), "1476kg");
}

TEST_F(PresetTest, InteractiveLoadPostsAResetAndAsksTheViewerMode) {
    std::vector<int32_t> posted;
    std::string missionType;
    EngineFrontend.PostRunCommand = [&](int32_t c) { posted.push_back(c); };
    PresetHooks.ViewerMode = [] { return std::string("Auto"); };
    PresetHooks.SetMissionTypeFromPreset = [&](const std::string &n) { missionType = n; };
    Write(Preset("Moon trip.ini"), "\r\n[Preset]\r\nDate=2020-02-02\r\n");
    VideoMode = 3;
    Load("Moon trip", true);
    // Exactly one reset is posted, however many fields the load changes.
    EXPECT_EQ(posted, std::vector<int32_t>{RunReset});
    EXPECT_EQ(missionType, "Moon trip");
    EXPECT_EQ(VideoMode, 0) << "recording on events is switched off";

    // Cleared so that only the second load is judged: without the apply flag it fills the fields
    // and posts nothing to the run loop.
    posted.clear();
    Load("Moon trip", false);
    EXPECT_TRUE(posted.empty());
}

// ---- Deleting.

TEST_F(PresetTest, BuiltInPresetsCannotBeDeleted) {
    int questions = 0;
    // The comma expression counts the question and then answers yes, so nothing but the check for
    // built-in names can keep the files.
    PresetHooks.Confirm = [&](const std::string &) { return ++questions, true; };
    // The spellings in other case show that the protection ignores case.
    for (const char *name : {"LEO", "leo", "Default", "GEO", "Moon", "MOON"}) {
        Write(Preset(std::string(name) + ".ini"), "\r\n[Preset]\r\n");
        DeletePreset(name, true);
        DeletePreset(name, false);
        EXPECT_TRUE(std::filesystem::exists(Preset(std::string(name) + ".ini"))) << name;
    }
    MissionFields.SetText("Preset", "");
    // An empty name stands for the Preset field, which is empty too, so there is nothing to delete
    // and nothing to ask.
    DeletePreset("", true);
    EXPECT_EQ(questions, 0);
}

TEST_F(PresetTest, DeleteAsksWithTheFullPathAndCancelKeepsEverything) {
    for (const char *ext : {".ini", ".csv", ".kml"})
        Write(Preset(std::string("Mine") + ext), "x");
    std::string question;
    bool answer = false;
    // Stores the question, then returns the answer. The answer is captured by reference, so
    // changing it below turns the same hook from cancel to yes.
    PresetHooks.Confirm = [&](const std::string &q) { return question = q, answer; };
    DeletePreset("Mine", true);
    EXPECT_EQ(question, "Delete the file \"" + Preset("Mine.ini").string() + "\"?");
    for (const char *ext : {".ini", ".csv", ".kml"})
        EXPECT_TRUE(std::filesystem::exists(Preset(std::string("Mine") + ext))) << ext;

    answer = true;
    MissionFields.SetText("Preset", "Mine");
    // With an empty name the Preset field decides what is deleted, and the track files go together
    // with the preset.
    DeletePreset("", true);
    for (const char *ext : {".ini", ".csv", ".kml"})
        EXPECT_FALSE(std::filesystem::exists(Preset(std::string("Mine") + ext))) << ext;
}

TEST_F(PresetTest, HostileNamesNeverTouchFilesOutsideThePresetsFolder) {
    // The folder must exist, or the names that lead through it would fail for lack of a folder and
    // prove nothing.
    std::filesystem::create_directories(root / "Other");
    const char *victims[] = {"victim.ini", "victim.csv", "victim.kml", "Other/victim.ini"};
    for (const char *v : victims)
        Write(root / v, "\r\n[Preset]\r\nkeep me\r\n");
    // Every question is answered yes, so only the check of the name stands between the call and
    // the file.
    PresetHooks.Confirm = [](const std::string &) { return true; };
    // Steps to the parent with either slash, the bare parent, a path that goes down and up again,
    // and an absolute path.
    const std::string names[] = {"../victim", "..\\victim",         "../Other/victim",
                                 "..",        "Other/../../victim", (root / "victim").string()};
    for (const std::string &name : names) {
        // Saving comes first because it could overwrite a victim's text; the deletes could then
        // remove it. The final comparison of the contents shows either.
        SavePreset(name);
        DeletePreset(name, false);
        DeletePreset(name, true);
        // A name read from a preset file reaches the delete through the Setup window.
        Write(Preset("Trap.ini"), "\r\n[Preset]\r\nName=" + name + "\r\n");
        Load("Trap");
        // A load takes the name as plain text without judging it, so the delete has to check the
        // name itself and cannot rely on where it came from.
        EXPECT_EQ(MissionFields.Text("Preset"), name);
        DeletePreset("", true);
    }
    for (const char *v : victims)
        EXPECT_EQ(Read(root / v), "\r\n[Preset]\r\nkeep me\r\n") << v;
    // A save that stepped out by one level would leave its file here, beside the Presets folder,
    // where only the victims may be.
    for (const auto &entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_regular_file()) {
            EXPECT_NE(entry.path().filename().string().find("victim"), std::string::npos)
                << "no new file beside the Presets folder: " << entry.path();
        }
    }
}

// Records what the status note shows (through the intro's label).
struct ShownNotes : IntroTextSink {
    std::vector<std::string> texts;
    bool Visible() const override { return true; }
    void SetText(const std::string &text) override { texts.push_back(text); }
};

TEST_F(PresetTest, NamesThatCannotBeAFileGiveANoteAndTouchNoFile) {
    MissionFields = FullMission();
    // Room for the extension and the writer's temporary copy.
    const auto longest = static_cast<size_t>(pathconf(PresetsFolder.c_str(), _PC_NAME_MAX) - 28);
    // The text with the zero byte is given its length, 8, because building it from the literal
    // alone would stop at the zero. C2 85 is a control character in UTF-8, so a check of single
    // bytes below 32 would miss it.
    const std::string names[] = {
        "   ",        ".",
        "two\nlines", "cr\rhere",
        "tab\there",  std::string("nul\0here", 8),
        "bell\x07",   "del\x7F",
        "c1\xC2\x85", std::string(longest + 1, 'x'),
        "x/y",        "..",
    };
    ShownNotes shown;
    BindStatusNote(nullptr, &shown, nullptr);
    for (const std::string &name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(IsSafePresetName(name));
        for (bool save : {true, false}) {
            // Cleared before each call, so the count of 1 belongs to this save or this delete
            // alone.
            shown.texts.clear();
            if (save)
                SavePreset(name);
            else
                DeletePreset(name, false);
            ASSERT_EQ(shown.texts.size(), 1u) << save;
            EXPECT_EQ(shown.texts[0], PresetNameProblem(name));
        }
        Load(name); // "." and ".." have an extension: a path, as any other, that holds no preset
    }
    // Unbound here because the sink is a local of this test and the binding would outlive it.
    BindStatusNote(nullptr, nullptr, nullptr);
    // Neither the 24 refused saves and deletes of the 12 names nor the loads may leave a file
    // behind.
    EXPECT_TRUE(std::filesystem::is_empty(root / "Presets"));
    // The longest name whose files fit, and names with blanks or accents inside, are kept.
    for (const std::string &name : {std::string(longest, 'x'), std::string(" Moon trip "),
                                    std::string("Vuelo a\xC3\xA9reo")}) {
        EXPECT_TRUE(IsSafePresetName(name));
        SavePreset(name);
        // The file is looked for under the exact name, so blanks at the ends must not be trimmed
        // on the way.
        EXPECT_TRUE(std::filesystem::exists(Preset(name + ".ini"))) << name;
    }
}

// ---- Companions.

struct FakeTrack {
    std::vector<PresetTrackPoint> points;
    std::vector<std::string> imported;

    // The hooks hold a pointer to this object, so it must stay in place for as long as presets are
    // saved or loaded. Changing points between calls is enough to present another track.
    void Bind() {
        PresetHooks.TrackCount = [this] { return static_cast<int32_t>(points.size()); };
        // Gives -1 for an empty track, an index that the TrackPoint hook refuses.
        PresetHooks.TrackLast = [this] { return static_cast<int32_t>(points.size()) - 1; };
        PresetHooks.TrackPoint = [this](int32_t i, PresetTrackPoint &p) {
            // Out of range, the point is left untouched and the result is false.
            if (i < 0 || i >= static_cast<int32_t>(points.size()))
                return false;
            p = points[i];
            return true;
        };
        PresetHooks.WriteTrackKml = [this](std::string &t) {
            // The number of points goes into the text, so a file shows which track it was written
            // from.
            t = "kml " + std::to_string(points.size());
            return true;
        };
        PresetHooks.WriteTrajectoryCsv = [this](std::string &t) {
            t = "csv " + std::to_string(points.size());
            return true;
        };
        PresetHooks.ImportTrack = [this](const std::string &path) {
            // Only records the file name. The points stay as the test set them, so a load sees
            // that track whichever file it imports.
            imported.push_back(std::filesystem::path(path).filename().string());
            return true;
        };
        PresetHooks.ClearKmlPaths = [this](bool) { points.clear(); };
    }
};

TEST_F(PresetTest, CompanionsFollowTheLoadedTrack) {
    FakeTrack track;
    track.Bind();
    MissionFields = DefaultMissionFields();

    // The last number of a point is its time. The first point starts at 1000, not 0, so both
    // companions are written.
    track.points = {{0.1, 0.2, 30, 1000}, {0.3, 0.4, 50, 1010}};
    SavePreset("Flight");
    EXPECT_EQ(Read(Preset("Flight.kml")), "kml 2");
    EXPECT_EQ(Read(Preset("Flight.csv")), "csv 2");

    // A track whose first point is at time 0 has no trajectory CSV: the old one must go, or
    // the next load would bring the old track back.
    track.points = {{0.1, 0.2, 30, 0}, {0.3, 0.4, 50, 10}, {0.5, 0.6, 70, 20}};
    SavePreset("Flight");
    EXPECT_EQ(Read(Preset("Flight.kml")), "kml 3");
    EXPECT_FALSE(std::filesystem::exists(Preset("Flight.csv")));
    Load("Flight");
    // With the CSV gone, the load falls back to the KML file, which holds the newer track.
    EXPECT_EQ(track.imported, std::vector<std::string>{"Flight.kml"});

    track.points.clear();
    // Saving without a track removes the KML file as well; a file left behind would be imported at
    // the next load.
    SavePreset("Flight");
    EXPECT_FALSE(std::filesystem::exists(Preset("Flight.kml")));
    EXPECT_FALSE(std::filesystem::exists(Preset("Flight.csv")));
}

TEST_F(PresetTest, LoadedTrackPlacesTheLaunchAndAMissingOneIsCleared) {
    FakeTrack track;
    track.Bind();
    std::vector<double> placed;
    EngineFrontend.SetSetupPosition = [&](double lat, double lon, double alt) {
        placed = {lat, lon, alt};
    };
    // Starts at a value the two-point track cannot give, so the 1 found below must have come from
    // the hook.
    int32_t trackIndex = -1;
    PresetHooks.SetTrackIndex = [&](int32_t i) { trackIndex = i; };
    Write(Preset("Balloon.ini"), "\r\n[Preset]\r\n");
    // Both companions exist, and only the CSV may be imported; the KML file is used when there is
    // no CSV.
    Write(Preset("Balloon.csv"), "t");
    Write(Preset("Balloon.kml"), "k");
    track.points = {{0.1, 0.2, 30, 5}, {0.3, 0.4, 50, 6}};

    // Nonzero makes the first point the launch place, 0 the last one. The track index is the last
    // point, 1, even with the balloon on.
    BalloonTrajectory = 255;
    Load("Balloon", true);
    EXPECT_EQ(track.imported, std::vector<std::string>{"Balloon.csv"});
    EXPECT_EQ(trackIndex, 1);
    EXPECT_EQ(placed, (std::vector<double>{0.1, 0.2, 30}));

    BalloonTrajectory = 0;
    Load("Balloon", true);
    EXPECT_EQ(placed, (std::vector<double>{0.3, 0.4, 50})) << "the last point without balloon";

    // No companion: the loaded track is emptied.
    Write(Preset("Bare.ini"), "\r\n[Preset]\r\n");
    // Emptied through the ClearKmlPaths hook, so the track of the preset loaded before does not
    // stay with this one.
    Load("Bare");
    EXPECT_TRUE(track.points.empty());
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(PresetTest, TheFieldsObserverHearsEachFieldAndOneNoticeForALoad) {
    MissionFields = FullMission();
    // Saved before the observer is set, so neither the filling nor the save adds to the list.
    SavePreset("Told");
    std::vector<std::pair<std::string, int>> heard;
    // A plain field is reported with row -1, a field of a stage with its row number.
    MissionFieldsObserver = [&](const std::string &name, int row) { heard.emplace_back(name, row); };
    MissionFields.SetText("Lat", "28.5N");
    MissionFields.SetRowText("Mass", 3, "2kg");
    LaunchFields other;
    other.SetText("Lat", "1N"); // not the mission the windows show
    // A load changes many fields but sends a single notice with an empty name, which tells the
    // windows to read everything again.
    Load("Told");
    Load("Moon"); // built in
    // Unset before the end of the test, because the lambda refers to the local list.
    MissionFieldsObserver = nullptr;
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                         {"Lat", -1}, {"Mass", 3}, {"", -1}, {"", -1}}));
    EXPECT_EQ(MissionFields.Text("Preset"), "Moon");
}

TEST_F(PresetTest, WindowObserversLeaveInAnyOrderAndOnlyTheirOwn) {
    std::vector<std::string> heard;
    // The returned number is the handle for leaving; each observer has to be removed with its own,
    // since the lambdas refer to a local of this test.
    const int first = AddFieldsObserver([&](const std::string &, int) { heard.push_back("first"); });
    const int second =
        AddFieldsObserver([&](const std::string &, int) { heard.push_back("second"); });
    MissionFields.SetText("Lat", "1N");
    RemoveFieldsObserver(first); // the first to come leaves first
    MissionFields.SetText("Lat", "2N");
    RemoveFieldsObserver(second);
    MissionFields.SetText("Lat", "3N");
    // The first change reaches both in the order they were added, the second change only the one
    // that stayed, and the third nobody: three entries in all.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second"}));
}

} // namespace
} // namespace tarvo::test
