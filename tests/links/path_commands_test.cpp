// The path menu's load and save commands on the headless engine: path files saved and loaded
// back, the selection after a load, the temporary path of an empty list, names of the Paths
// folder, tracks handed to the importer, damaged files, failed saves, and the elements of an
// orbit read back by a real SGP4.
#include "../engine/engine_test_support.h"
#include "track_files_support.h"

#include "common/file_dialogs.h"
#include "links/path_commands.h"
#include "links/path_file.h"
#include "links/path_list.h"
#include "startup/startup.h"
#include "world/kepler.h"

#include <sys/stat.h>

#include <sstream>

namespace tarvo {
namespace {

using test::FileBytes;
using test::WriteBytes;

// Answers every dialog with the next path (cancelled when there is none) and notes its kind.
class Dialogs : public FileDialogHost {
public:
    std::vector<std::string> answers;
    // Each request is noted even when it is cancelled: kind, file, filter index, extension and
    // folder, separated by spaces, so an empty part shows as two spaces in a row.
    std::vector<std::string> asked;
    bool Show(FileDialogKind kind, FileDialogRecord &d, std::vector<std::string> &answer) override {
        asked.push_back((kind == FileDialogKind::Save ? "save " : "open ") + d.file + " " +
                        std::to_string(d.filterIndex) + " " + d.defaultExtension + " " +
                        d.initialFolder);
        if (answers.empty())
            return false;
        answer = {answers.front()};
        answers.erase(answers.begin());
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return "Mission X"; }
};

// Runs the commands in a fresh folder with an empty path list and a launch snapshot. Status texts
// go to note, file dialogs are answered by dialogs, and redraws and posted run commands are listed
// in calls.
class PathCommandsTest : public test::EngineWorld {
protected:
    test::NoteTexts note;
    Dialogs dialogs;
    std::filesystem::path dir;
    std::string savedPaths;
    std::vector<std::string> calls;

    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        TakeSnapshot(false, true, false); // the launch snapshot of the first step
        // mkdtemp writes the generated name into its argument, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/tarvo-paths-XXXXXX";
        dir = mkdtemp(pattern);
        savedPaths = PathsFolder;
        PathsFolder = dir.string() + "/";
        DialogHost = &dialogs;
        BindStatusNote(nullptr, &note, nullptr);
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = 0;
        SavedPathSelected = false;
        PathFileName.clear();
        EngineFrontend.RedrawViews = [this](int32_t f) {
            calls.push_back("redraw " + std::to_string(f));
        };
        EngineFrontend.PostRunCommand = [this](int32_t c) {
            calls.push_back("post " + std::to_string(c));
        };
    }
    // The status note and the dialog host point at members of this fixture and are unbound before
    // it goes away.
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        DialogHost = nullptr;
        PathsFolder = savedPaths;
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = -1;
        SavedPathSelected = false;
        BeginLoadedTrack();
        FinishLoadedTrack();
        std::filesystem::remove_all(dir);
        EngineWorld::TearDown();
    }
    std::string Path(const std::string &name) const { return (dir / name).string(); }
    std::string LastNote() const { return note.texts.empty() ? "" : note.texts.back(); }
    void AddNamed(const char *name) {
        // AddSavedPath records the current launch, so the name is set first; it comes back as
        // Launch.Preset when a load selects the path.
        Launch.Preset = name;
        AddSavedPath(false);
    }
};

TEST_F(PathCommandsTest, TwoPathsSavedAndLoadedBackSelectTheSecond) {
    AddNamed("First");
    AddNamed("Second");
    const std::string file = EncodePathFile(SavedPaths, 2);
    std::string name = "Flight1";
    SavePath(name);
    EXPECT_EQ(name, Path("Flight1.bin"));
    EXPECT_EQ(FileBytes(name), file);

    ClearSavedPaths(false);
    // With nothing recorded and the clock at 0, a load selects a path and takes over its setup.
    // Further down SavedPathEnd is 5, and there the load leaves Launch alone.
    SavedPathEnd = 0;
    SimTime = 0;
    std::string load = "Flight1";
    ASSERT_TRUE(LoadPath(load, true));
    EXPECT_EQ(load, Path("Flight1.bin"));
    EXPECT_EQ(SavedPathCount, 2);
    EXPECT_EQ(CurrentSavedPath, 1);
    EXPECT_TRUE(SavedPathSelected);
    EXPECT_EQ(Launch.Preset, "Second");
    EXPECT_EQ(PathFileName, "Flight1");
    EXPECT_EQ(calls.back(), "redraw -2");
    EXPECT_EQ(EncodePathFile(SavedPaths, 2), file);

    // One path: the index wraps to it.
    SavedPaths.resize(1);
    SavedPathCount = 1;
    Launch.Preset = "Other";
    WriteBytes(Path("One.bin"), EncodePathFile(SavedPaths, 1));
    SimTime = 0;
    std::string one = Path("One.bin");
    ASSERT_TRUE(LoadPath(one, false));
    EXPECT_EQ(CurrentSavedPath, 0);
    EXPECT_EQ(Launch.Preset, "First");

    // Something recorded already: the list is replaced, the run left alone.
    SavedPathEnd = 5;
    Launch.Preset = "Live";
    // load was rewritten by the first load and now holds the full path, which is accepted as well
    // as the bare name.
    ASSERT_TRUE(LoadPath(load, false));
    EXPECT_EQ(SavedPathCount, 2);
    EXPECT_EQ(CurrentSavedPath, 0);
    EXPECT_FALSE(SavedPathSelected);
    EXPECT_EQ(Launch.Preset, "Live");
}

TEST_F(PathCommandsTest, SavingAnEmptyListWritesTheRunAndChangesNothing) {
    SimTime = 50; // later than the launch snapshot: the record ends with the present
    CurrentSavedPath = -1;
    Launch.Preset = "Alone";
    // The temporary path must not leak into the run, so its state is copied here for comparison.
    // The file holds one snapshot more than memory: the present at SimTime 50, at index count.
    const std::vector<Snapshot> snapshots = Snapshots;
    const int32_t count = SnapshotCount, current = CurrentSnapshot;
    const std::string event = EventName;
    dialogs.answers = {Path("alone.bin")};
    // An empty name opens the dialog, which proposes the preset name, here Mission X.
    std::string name;
    SavePath(name);
    EXPECT_EQ(dialogs.asked.at(0), "save Mission X 2 bin " + PathsFolder);
    EXPECT_EQ(SavedPathCount, 0);
    EXPECT_TRUE(SavedPaths.empty());
    EXPECT_EQ(CurrentSavedPath, -1);
    EXPECT_FALSE(SavedPathSelected);
    EXPECT_EQ(SnapshotCount, count);
    EXPECT_EQ(CurrentSnapshot, current);
    EXPECT_EQ(EventName, event);
    for (size_t i = 0; i < snapshots.size(); ++i)
        EXPECT_EQ(Snapshots.at(i).SimTime, snapshots[i].SimTime);
    const PathFileContent c = DecodePathFile(FileBytes(Path("alone.bin")));
    ASSERT_EQ(c.paths.size(), 1u);
    EXPECT_EQ(c.paths[0].Setup.Preset, "Alone");
    EXPECT_EQ(c.paths[0].SnapshotCount, count + 1);
    EXPECT_EQ(c.paths[0].Snapshots[static_cast<size_t>(count)].SimTime, 50);
}

TEST_F(PathCommandsTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    AddNamed("New");
    const std::string old = Path("Kept.bin");
    WriteBytes(old, "old content");
    ::chmod(old.c_str(), 0444);
    std::string name = "Kept";
    SavePath(name);
    EXPECT_EQ(FileBytes(old), "old content");
    EXPECT_EQ(LastNote(), "Error writing Kept.bin");
    // A read-only folder: the old file stays.
    ::chmod(old.c_str(), 0644);
    ::chmod(dir.c_str(), 0555);
    note.texts.clear();
    // The file is writable again, so the failure now has to come from its folder. name is set anew
    // because SavePath can replace it with a full path, and the folder gets its write permission
    // back before the checks so that TearDown can delete it.
    SavePath(name = "Kept");
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(FileBytes(old), "old content");
    EXPECT_EQ(LastNote(), "Error writing Kept.bin");
    for (const char *kind : {"Kept.tle", "Kept.kml"}) {
        WriteBytes(Path(kind), "old");
        ::chmod(Path(kind).c_str(), 0444);
        // The extension of the answer picks the format, so the same failure is tried on both kinds
        // of document.
        dialogs.answers = {Path(kind)};
        SimTime = 10;
        SavedPathIndex = 3; // something for the document to show
        std::string ask;
        SavePath(ask);
        EXPECT_EQ(FileBytes(Path(kind)), "old") << kind;
        EXPECT_EQ(LastNote(), std::string("Error writing ") + kind);
    }
}

TEST_F(PathCommandsTest, NamesMustStayInThePathsFolder) {
    AddNamed("P");
    for (const char *bad : {"../escape", "sub/name", "a\\b"}) {
        note.texts.clear();
        std::string name = bad;
        SavePath(name);
        std::string load = bad;
        EXPECT_FALSE(LoadPath(load, false)) << bad;
        // One note from the refused save and one from the refused load.
        EXPECT_EQ(note.texts.size(), 2u) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.bin"));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::string missing = "Missing";
    EXPECT_FALSE(LoadPath(missing, true));
    EXPECT_EQ(SavedPathCount, 1);
    std::string cancelled;
    EXPECT_FALSE(LoadPath(cancelled, true));
    // No answer is queued, so the dialog is cancelled. File name and extension are empty, hence
    // the double spaces around the filter index 2.
    EXPECT_EQ(dialogs.asked.back(), "open  2  " + PathsFolder);
}

TEST_F(PathCommandsTest, ADamagedFileKeepsThePathsReadInFullAndSaysSo) {
    AddNamed("A");
    AddNamed("B");
    const std::string file = EncodePathFile(SavedPaths, 2);
    // The missing 10 bytes belong to the second path, so the first is read in full; the count of 2
    // at the start of the file still tells how many were expected.
    WriteBytes(Path("Cut.bin"), file.substr(0, file.size() - 10));
    ClearSavedPaths(false);
    std::string name = "Cut";
    ASSERT_TRUE(LoadPath(name, false));
    EXPECT_EQ(SavedPathCount, 1);
    EXPECT_EQ(SavedPaths.size(), 1u);
    EXPECT_EQ(LastNote(), "Damaged path file Cut.bin: 1 of 2 paths read");

    // A file with no whole path leaves the paths in memory as they were.
    WriteBytes(Path("Stub.bin"), file.substr(0, 40));
    name = "Stub";
    EXPECT_FALSE(LoadPath(name, false));
    EXPECT_EQ(SavedPaths.size(), 1u);
    EXPECT_EQ(SavedPathCount, 1);
    EXPECT_EQ(LastNote(), "Damaged path file Stub.bin: 0 of 2 paths read");
}

TEST_F(PathCommandsTest, OtherFilesGoToTheTrackImporter) {
    const std::string kml = "<kml><Document><Placemark><LineString><coordinates>"
                            "10,50,100 10.1,50.1,2000</coordinates></LineString></Placemark>"
                            "</Document></kml>";
    WriteBytes(Path("track.kml"), kml);
    // At SimTime 0 the import posts run command 5, at 30 it redraws the views. calls is compared
    // as a whole, so neither action may come with the other.
    SimTime = 0;
    std::string path = Path("track.kml");
    ASSERT_TRUE(LoadPath(path, true));
    EXPECT_EQ(TrackCount, 2);
    EXPECT_EQ(calls, std::vector<std::string>{"post 5"});
    calls.clear();
    SimTime = 30;
    ASSERT_TRUE(LoadPath(path, true));
    EXPECT_EQ(calls, std::vector<std::string>{"redraw -2"});
    EXPECT_EQ(SavedPathCount, 0);
}

TEST_F(PathCommandsTest, TheElementsOfAnOrbitPropagateToTheVehicle) {
    if (!test::HaveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "no python3";
    // The vehicle on a low orbit, given in the Earth's equatorial frame.
    const double r[3] = {6778137, 0, 0}, v[3] = {0, 4765, 6033};
    // The vehicle is 6778.137 km from the centre, 400 km above the equatorial radius, and moves at
    // about 7688 m/s on an orbit tilted by nearly 52 degrees.
    double x = r[0], y = r[1], z = r[2];
    // With the copy's centre at the origin the conversion turns the vector without shifting it,
    // which the velocity needs as much as the position.
    BodyRecord centred = Earth;
    centred.X = centred.Y = centred.Z = 0;
    EquatorialToScene(centred, x, y, z);
    // The scene is measured from the vehicle, so the Earth's centre lies at the negated position.
    // The relative velocity below keeps its sign.
    Earth.X = -x, Earth.Y = -y, Earth.Z = -z;
    x = v[0], y = v[1], z = v[2];
    EquatorialToScene(centred, x, y, z);
    Earth.RelVX = x, Earth.RelVY = y, Earth.RelVZ = z;
    dialogs.answers = {Path("orbit.tle")};
    std::string name;
    SavePath(name);
    const test::Output out = test::RunCommand("/usr/bin/python3 " + std::string(TARVO_SOURCE_DIR) +
                                              "/tests/world/tle_sgp4.py " + Path("orbit.tle"));
    ASSERT_EQ(out.status, 0) << out.text;
    std::istringstream in(out.text);
    double px = 0, py = 0, pz = 0;
    in >> px >> py >> pz;
    double rb[3], vb[3];
    VehicleStateInBodyFrame(Earth, rb, vb);
    // The script prints kilometres, the vehicle's state is in metres. If the output held no
    // numbers, the p values stay 0 and the distance of thousands of kilometres fails the limit of
    // 15.
    const double dx = px - rb[0] / 1000, dy = py - rb[1] / 1000, dz = pz - rb[2] / 1000;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 15) << out.text;
}

} // namespace
} // namespace tarvo
