// The path file: its byte rules, the size of every plain run, two paths read back as written,
// an independent Python reader and writer of the layout both ways, and damaged and hostile
// files read as far as they go.
#include "track_files_support.h"

#include "links/path_file.h"

#include <functional>

namespace tarvo {
namespace {

using test::FileBytes;
using test::HaveProgram;
using test::RunCommand;
using test::WriteBytes;

const std::string kPeer = std::string(TARVO_SOURCE_DIR) + "/tests/links/path_file_peer.py";

// Builds the text from numbers because a literal converted to std::string would end at its first
// zero byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// A run of every kind of member, with something in each array.
SavedPath RichPath(int k) {
    SavedPath p;
    p.Setup.Preset = "Flight " + std::to_string(k);
    p.Setup.Lat = "12.5";
    p.Setup.Location = "Kourou \xC3\xA9"; // é
    p.Setup.Jettison = -1;
    // A fresh setup already has a target at index 0, so Moon becomes element 1.
    p.Setup.Targets.push_back({"Moon", 6});
    for (int r = 1; r <= 7; ++r) {
        p.Setup.StageRows[r].Stage = r % 2;
        p.Setup.StageRows[r].Fuel = "APCPx" + std::to_string(r);
        p.Setup.StageRows[r].Model = "m" + std::to_string(r);
    }
    p.TimeStep = 0.05;
    p.LaunchTime = 1e8 + k;
    p.LaunchLatitude = 0.09;
    p.BrakingDistance = 77;
    p.AbortStage = 3;
    p.Jettison = -1;
    p.ParachuteArea = -4.5;
    p.TargetRefs = {{0, 0}, {12, 6}};
    // The counts stay within their arrays, since larger ones come back lowered. For arrays whose
    // element 0 is not counted, such as this one, two elements make a count of 1.
    p.TargetRefCount = 1;
    p.StageList.resize(2);
    // The data goes into element 1 and leaves element 0 as created, so a reader that mixes up the
    // two is caught.
    p.StageList[1].Cost = 1e6;
    p.StageList[1].FuelName = "LOX/LH2";
    p.StageList[1].SurfaceEmissivity = 0.25;
    p.StageList[1].CurvePoints = {{0, 100}, {10, 50}};
    p.StageList[1].CurvePointCount = 2;
    p.StageList[1].DragTable = {0.3, 0.4};
    p.StageList[1].DragCount = 2;
    p.StageList[1].LiftDragRatio = 1;
    p.StageList[1].SourceRow = 5;
    p.Snapshots.resize(3);
    p.Snapshots[1].SimTime = 100;
    p.Snapshots[1].Name = "1m40s  Stage";
    p.Snapshots[1].ReleasedObjects = {{}, {1, 2, 3, 4, 5, 6}};
    p.Snapshots[1].ReleasedObjectCount = 1;
    p.Snapshots[1].Pluto.RotationRate = 9;
    p.Snapshots[1].Latches[14] = 1;
    p.Snapshots[1].HeadingMode = 2;
    p.Snapshots[1].AttitudeDelta[8] = -1;
    p.Snapshots[1].TotalImpulse = 123;
    p.SnapshotCount = 2;
    p.CurrentSnapshot = 2;
    p.SnapPointsTime = 100;
    p.Points.resize(4);
    p.Points[1].Time = 10;
    p.Points[1].BodyCode = 6;
    p.Points[1].StationCount = 2;
    p.PointEnd = 2;
    p.PointCount = 1;
    p.PathPointsTime = 10;
    return p;
}

// The size of one record: the file less the 4-byte count of paths at its start.
size_t Size(const SavedPath &p) {
    return EncodePathFile({p}, 1).size() - 4;
}

TEST(PathFile, ByteRules) {
    SavedPath p;
    p.Setup.Lat = "12.5";
    const std::string file = EncodePathFile({p}, 1);
    EXPECT_EQ(file.substr(0, 4), Bytes({1, 0, 0, 0}));
    // Preset, TimeStep, Date, Time and Location are empty; then Lat.
    EXPECT_EQ(file.substr(4, 10), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A string is a 2-byte length, low byte first, and its characters. Lat starts at 14 because
    // the count takes 4 bytes and the five empty strings before it 2 each.
    EXPECT_EQ(file.substr(14, 6), Bytes({4, 0, 0x31, 0x32, 0x2E, 0x35}));
    // After the 23 strings and the Jettison state, the Targets list holds its element 0 alone:
    // one dimension, one element, lower bound 0, an empty text and its item data.
    const size_t targets = 4 + 22 * 2 + 6 + 4;
    EXPECT_EQ(file.substr(targets, 16), Bytes({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // StageRows: seven rows from lower bound 1.
    EXPECT_EQ(file.substr(targets + 16, 10), Bytes({1, 0, 7, 0, 0, 0, 1, 0, 0, 0}));
    // The arrays of a fresh record were never created, 00 00 each: TargetRefs, its count,
    // StageList, Snapshots, three counts, Points, four counts.
    const size_t rows = targets + 16 + 10 + 7 * (4 + 29 * 2);
    // rows comes to 58 + 16 + 10 + 7 * 62 = 518, a row being 4 bytes for Stage and 29 empty
    // strings; the file is then 518 + 144 + 40 = 702 bytes.
    EXPECT_EQ(file.size(), rows + 144 + 2 + 4 + 2 + 2 + 12 + 2 + 16);
    EXPECT_EQ(file.substr(rows + 144), std::string(40, '\0'));

    // UTF-8 inside, Windows-1252 in the file.
    p.Setup.Lat = "\xC3\xA9";
    // The length counts bytes in the file's encoding: the two UTF-8 bytes of the letter become the
    // single byte E9, so the length is 1.
    EXPECT_EQ(EncodePathFile({p}, 1).substr(14, 3), Bytes({1, 0, 0xE9}));
}

TEST(PathFile, EveryPlainRunHasItsSize) {
    // What each change adds to the record: the plain runs of the layout, and the bytes of an
    // array's bounds or a string's length beside them.
    const int kArray = 8; // the count and the lower bound, once an array has elements
    // The changes are applied one after another to the same record, so their order matters: a
    // thrust point needs the stage added before it. The first element of an array adds kArray
    // beyond its own size, and the 2 bytes an empty array takes are there already. A first
    // snapshot therefore adds 8 + 1616 bytes and a second one 1616; the target row adds no bounds
    // because element 0 exists.
    struct Run {
        const char *what;
        std::function<void(SavedPath &)> change;
        size_t bytes;
    } runs[] = {
        {"a target ref", [](SavedPath &p) { p.TargetRefs.resize(1); }, kArray + 8},
        {"a stage: 128, string, 136, array, 4, array, 20",
         [](SavedPath &p) { p.StageList.resize(1); }, kArray + 128 + 2 + 136 + 2 + 4 + 2 + 20},
        {"a thrust point", [](SavedPath &p) { p.StageList[0].CurvePoints.resize(1); }, kArray + 16},
        {"a drag value", [](SavedPath &p) { p.StageList[0].DragTable.resize(1); }, kArray + 8},
        {"a snapshot: twelve bodies, array, 16, string, 92, 72, 72, 208",
         [](SavedPath &p) { p.Snapshots.resize(1); },
         kArray + 12 * 96 + 2 + 16 + 2 + 92 + 72 + 72 + 208},
        {"a released object", [](SavedPath &p) { p.Snapshots[0].ReleasedObjects.resize(1); },
         kArray + 48},
        {"a path point", [](SavedPath &p) { p.Points.resize(1); }, kArray + 96},
        {"a second path point", [](SavedPath &p) { p.Points.resize(2); }, 96},
        {"a target row", [](SavedPath &p) { p.Setup.Targets.resize(2); }, 2 + 4},
        {"a spare snapshot", [](SavedPath &p) { p.Snapshots.resize(2); }, 1616},
    };
    // The untouched record, on which the later differences build, comes to 46 + 4 + 16 + 444 + 144
    // + 8 + 32 = 694 bytes.
    SavedPath p;
    // The fresh record: 23 strings, Jettison, Targets with element 0, seven stage rows, the
    // 144 bytes of members 2 to 20, four empty arrays and 4 + 12 + 16 bytes of counts.
    EXPECT_EQ(Size(p), 23 * 2 + 4 + (2 + kArray + 2 + 4) + (2 + kArray + 7 * (4 + 29 * 2)) + 144 +
                           4 * 2 + 4 + 12 + 16);
    for (const Run &run : runs) {
        const size_t before = Size(p);
        run.change(p);
        EXPECT_EQ(Size(p) - before, run.bytes) << run.what;
    }
}

TEST(PathFile, TwoPathsReadBackAsWritten) {
    std::vector<SavedPath> paths = {RichPath(1), RichPath(2)};
    paths[1].Setup.Targets.clear(); // an array never created stays so
    paths[1].TargetRefs.clear();
    paths[1].TargetRefCount = 0;
    const std::string file = EncodePathFile(paths, 2);
    const PathFileContent back = DecodePathFile(file);
    EXPECT_FALSE(back.damaged);
    EXPECT_EQ(back.declared, 2);
    ASSERT_EQ(back.paths.size(), 2u);
    // Encoding the result again covers the members not checked by name. It cannot notice two
    // members swapped in both directions, which is what the values below are for.
    EXPECT_EQ(EncodePathFile(back.paths, 2), file);
    const SavedPath &p = back.paths[0];
    EXPECT_EQ(p.Setup.Location, "Kourou \xC3\xA9");
    EXPECT_EQ(p.Setup.StageRows[7].Fuel, "APCPx7");
    EXPECT_EQ(p.Setup.Targets[1].Text, "Moon");
    EXPECT_EQ(p.Setup.Targets[1].Data, 6);
    EXPECT_EQ(p.LaunchTime, 1e8 + 1);
    EXPECT_EQ(p.ParachuteArea, -4.5);
    EXPECT_EQ(p.TargetRefs[1].Index, 12);
    EXPECT_EQ(p.StageList[1].FuelName, "LOX/LH2");
    EXPECT_EQ(p.StageList[1].SourceRow, 5);
    EXPECT_EQ(p.StageList[1].CurvePoints[1].Thrust, 50);
    EXPECT_EQ(p.StageList[1].DragTable[1], 0.4);
    EXPECT_EQ(p.StageList[1].LiftDragRatio, 1);
    EXPECT_EQ(p.Snapshots.size(), 3u);
    EXPECT_EQ(p.Snapshots[1].Name, "1m40s  Stage");
    EXPECT_EQ(p.Snapshots[1].ReleasedObjects[1].VelocityZ, 6);
    EXPECT_EQ(p.Snapshots[1].Pluto.RotationRate, 9);
    EXPECT_EQ(p.Snapshots[1].Latches[14], 1);
    EXPECT_EQ(p.Snapshots[1].HeadingMode, 2);
    EXPECT_EQ(p.Snapshots[1].TotalImpulse, 123);
    EXPECT_EQ(p.Points.size(), 4u);
    EXPECT_EQ(p.Points[1].StationCount, 2);
    EXPECT_EQ(p.PathPointsTime, 10);
    EXPECT_TRUE(back.paths[1].Setup.Targets.empty());
}

// Runs path_file_peer.py, a second implementation of the layout, so an error made alike in our
// writer and reader still shows. The skip in SetUp keeps the test body from running without
// Python.
class PathFilePeer : public test::TrackFilesTest {
protected:
    void SetUp() override {
        TrackFilesTest::SetUp();
        if (!HaveProgram("/usr/bin/python3"))
            GTEST_SKIP() << "no python3";
    }
    test::Output Peer(const std::string &arguments) {
        return RunCommand("/usr/bin/python3 " + kPeer + " " + arguments);
    }
};

TEST_F(PathFilePeer, ReadsEveryMemberOfOurFile) {
    std::vector<SavedPath> paths = {RichPath(1), RichPath(2)};
    const std::string ours = Path("ours.bin");
    WriteBytes(ours, EncodePathFile(paths, 2));
    const test::Output decoded = Peer("decode " + ours);
    ASSERT_EQ(decoded.status, 0) << decoded.text;
    // In the peer's output an array is a pair: [0] is its lower bound, [1] its elements counted
    // from 0. StageRows[1][6] is therefore row 7, and StageList[1][1] the second stage. Each text
    // ends with a line break so that a value matches in full; without it =3 would also match =30.
    for (const char *line : {
             "path[0].Setup.Preset='Flight 1'\n",
             "path[1].Setup.Location='Kourou \xC3\xA9'\n",
             "path[0].Setup.Lat='12.5'\n",
             "path[0].Setup.Jettison=-1\n",
             "path[0].Setup.Targets[1][1][0]='Moon'\n",
             "path[0].Setup.StageRows[0]=1\n", // the lower bound
             "path[0].Setup.StageRows[1][6].Model='m7'\n",
             "path[0].plain[1]=100000001.0\n", // LaunchTime
             "path[0].plain[15]=77.0\n",       // BrakingDistance
             "path[0].plain[16]=3\n",          // AbortStage
             "path[0].plain[18]=-4.5\n",       // ParachuteArea
             "path[0].TargetRefs[1][1][0]=12\n",
             "path[0].StageList[1][1].head[14]=1000000.0\n",
             "path[0].StageList[1][1].head[15]=5\n", // SourceRow
             "path[0].StageList[1][1].FuelName='LOX/LH2'\n",
             "path[0].StageList[1][1].middle[16]=0.25\n",
             "path[0].StageList[1][1].CurvePoints[1][1][1]=50.0\n",
             "path[0].StageList[1][1].tail[2]=1.0\n",
             "path[0].SnapshotList[1][1].Name='1m40s  Stage'\n",
             "path[0].SnapshotList[1][1].Pluto[11]=9.0\n",
             "path[0].SnapshotList[1][1].ReleasedObjects[1][1][5]=6.0\n",
             "path[0].SnapshotList[1][1].values[4]=100.0\n",
             "path[0].SnapshotList[1][1].AttitudeDelta[8]=-1.0\n",
             "path[0].SnapshotList[1][1].tail[23]=123.0\n",
             "path[0].SnapshotList[1][1].tail[38]=1\n",
             "path[0].SnapshotList[1][1].tail[39]=2\n",
             "path[0].snapshot fields[2]=100\n",
             "path[0].Points[1][1][12]=2\n",
             "path[1].point fields[2]=10\n",
         })
        EXPECT_NE(decoded.text.find(line), std::string::npos) << line;
    // Equal bytes after the peer's own reading and writing also cover the members that the list
    // above leaves out.
    const test::Output again = Peer("reencode " + ours + " " + Path("again.bin"));
    ASSERT_EQ(again.status, 0) << again.text;
    EXPECT_EQ(FileBytes(Path("again.bin")), FileBytes(ours));
}

TEST_F(PathFilePeer, ItsFileLoadsWithItsValues) {
    const test::Output made = Peer("sample " + Path("peer.bin"));
    ASSERT_EQ(made.status, 0) << made.text;
    const std::string file = FileBytes(Path("peer.bin"));
    const PathFileContent c = DecodePathFile(file);
    EXPECT_FALSE(c.damaged);
    ASSERT_EQ(c.paths.size(), 2u);
    // Nothing may be lost or adjusted on the way: the peer's bytes have to come out of our writer
    // unchanged.
    EXPECT_EQ(EncodePathFile(c.paths, 2), file);
    const SavedPath &p = c.paths[1];
    EXPECT_EQ(p.Setup.Lat, "12.5");
    EXPECT_EQ(p.Setup.Location, "Kourou \xC3\xA9");
    EXPECT_EQ(p.Setup.StageRows[7].IspV, "IspV7");
    EXPECT_EQ(p.Setup.StageRows[3].Stage, 1);
    EXPECT_TRUE(p.Setup.Targets.empty());
    EXPECT_EQ(c.paths[0].Setup.Targets[1].Text, "Moon");
    EXPECT_EQ(c.paths[0].Setup.Jettison, -1);
    // Many of the numbers follow the position in the layout, so a shifted member shows:
    // BrakingDistance is plain[15] for the peer and reads 2015.5, and Cost, head[14], reads
    // 2014.125.
    EXPECT_EQ(p.TimeStep, 2000.5);
    EXPECT_EQ(p.ReservedValue, 2010.5);
    EXPECT_EQ(p.BrakingDistance, 2015.5);
    EXPECT_EQ(p.AbortStage, 3);
    EXPECT_EQ(p.Jettison, -1);
    EXPECT_EQ(p.ParachuteArea, 2019.25);
    EXPECT_EQ(c.paths[0].TargetRefs[1].Kind, 6);
    ASSERT_EQ(p.StageList.size(), 2u);
    EXPECT_EQ(p.StageList[1].Cost, 2014.125);
    EXPECT_EQ(p.StageList[1].SourceRow, 7);
    EXPECT_EQ(p.StageList[1].FuelName, "LOX/RP-1");
    EXPECT_EQ(p.StageList[1].SurfaceEmissivity, 16);
    EXPECT_EQ(p.StageList[1].CurvePoints[1].Time, 10);
    EXPECT_EQ(p.StageList[1].DragTable[2], 0.5);
    EXPECT_EQ(p.StageList[1].DragCount, 3);
    EXPECT_EQ(p.StageList[1].LiftDragRatio, 4.5);
    ASSERT_EQ(p.Snapshots.size(), 3u);
    const Snapshot &s = p.Snapshots[1];
    EXPECT_EQ(s.Earth.X, 1);
    EXPECT_EQ(s.Pluto.RotationRate, 22);
    EXPECT_EQ(s.ReleasedObjects[1].Z, 3);
    EXPECT_EQ(s.ReleasedObjectCount, 1);
    EXPECT_EQ(s.FlightPhase, 1);
    EXPECT_EQ(s.Name, "1m40s");
    EXPECT_EQ(s.ThrustCurveIndex, -1);
    EXPECT_EQ(s.SimTime, 100);
    EXPECT_EQ(s.ShipAcceleration, 9.8);
    EXPECT_EQ(s.Attitude[8], 8);
    EXPECT_EQ(s.TotalImpulse, 23);
    EXPECT_EQ(s.Latches[14], 14);
    EXPECT_EQ(s.HeadingMode, 2);
    EXPECT_EQ(p.SnapshotCount, 2);
    EXPECT_EQ(p.SnapPointsTime, 100);
    EXPECT_EQ(p.Points[0].Time, 10);
    EXPECT_EQ(p.Points[0].BodyCode, 5);
    EXPECT_EQ(p.PointEnd, 2);
    EXPECT_EQ(p.PointCount, 1);
    EXPECT_EQ(p.PathPointsTime, 10);
}

TEST(PathFile, AFileCutShortKeepsThePathsReadInFull) {
    const std::vector<SavedPath> paths = {RichPath(1), RichPath(2)};
    const std::string file = EncodePathFile(paths, 2);
    // The offset at which the second path starts; a cut there or later leaves the first one whole.
    const size_t first = 4 + Size(paths[0]);
    // The whole || test chooses the step: 1 byte while the cut is below 64 or fewer than 64 bytes
    // remain, otherwise 97, which keeps the number of decodings small.
    for (size_t cut = 0; cut < file.size(); cut += cut < 64 || file.size() - cut < 64 ? 1 : 97) {
        const PathFileContent c = DecodePathFile(std::string_view(file).substr(0, cut));
        EXPECT_TRUE(c.damaged) << cut;
        EXPECT_EQ(c.paths.size(), cut >= first ? 1u : 0u) << cut;
    }
    EXPECT_FALSE(DecodePathFile(file).damaged);
}

TEST(PathFile, HostileCountsStopTheReading) {
    SavedPath p = RichPath(1);
    const std::string one = EncodePathFile({p}, 1);
    // Overwrites bytes in a copy of the file without changing its length. replace returns a
    // reference to the local f, but the auto return type makes a copy of it.
    auto patched = [&](size_t at, std::string bytes) {
        std::string f = one;
        return f.replace(at, bytes.size(), bytes);
    };
    // Targets is the first array in a record, so the first match is its header: the dimensions,
    // then the element count at offset 2 and the lower bound at offset 6. TargetRefs, further on,
    // starts with the same bytes.
    const size_t at = one.find(Bytes({1, 0, 2, 0, 0, 0, 0, 0, 0, 0})); // Targets: 2 from 0
    ASSERT_NE(at, std::string::npos);
    // paths is the number of whole paths that must survive. It is 1 in the first case, where only
    // N is wrong: the one record is read in full before the data runs out.
    struct Case {
        const char *what;
        std::string file;
        size_t paths;
    } cases[] = {
        {"N far beyond the file", patched(0, Bytes({0xFF, 0xFF, 0xFF, 0x7F})), 1},
        {"an element count far beyond the file", patched(at + 2, Bytes({0xFF, 0xFF, 0xFF, 0xFF})),
         0},
        {"a lower bound far beyond the file", patched(at + 6, Bytes({0, 0, 0, 0x40})), 0},
        {"a negative lower bound", patched(at + 6, Bytes({0xFF, 0xFF, 0xFF, 0xFF})), 0},
        {"three dimensions", patched(at, Bytes({3, 0})), 0},
        {"a string past the end", patched(4, Bytes({0xFF, 0xFF})), 0},
        {"a file of three bytes", one.substr(0, 3), 0},
        {"more stage rows than a setup has",
         [] {
             // This file follows the byte rules throughout; it must be refused for the number of
             // its rows alone, far more than the seven of a setup.
             SavedPath many;
             many.Setup.StageRows.resize(70);
             return EncodePathFile({many}, 1);
         }(),
         0},
    };
    for (const Case &c : cases) {
        const PathFileContent content = DecodePathFile(c.file);
        EXPECT_TRUE(content.damaged) << c.what;
        EXPECT_EQ(content.paths.size(), c.paths) << c.what;
    }
    EXPECT_TRUE(DecodePathFile(EncodePathFile({}, 0)).paths.empty());
    // A negative count is taken as no paths to read rather than as damage, unlike the oversized
    // count in the first case.
    EXPECT_FALSE(DecodePathFile(patched(0, Bytes({0xFE, 0xFF, 0xFF, 0xFF}))).damaged); // N -2
}

TEST(PathFile, CountsBeyondTheirArraysAreBroughtWithinThem) {
    SavedPath p = RichPath(1);
    // There are 3 snapshots and 4 points, so 50 and 60 come back as 3, 9 and 20 as 4.
    p.SnapshotCount = 50;
    p.CurrentSnapshot = 60;
    p.PointEnd = 9;
    p.PointCount = 20;
    // Two limits are in play: CurvePointCount may reach the array's size, 2, while TargetRefCount
    // and ReleasedObjectCount stop at 1, the last index of their two elements, because element 0
    // is not counted.
    p.TargetRefCount = 5;
    p.StageList[1].CurvePointCount = 7;
    p.Snapshots[1].ReleasedObjectCount = 4;
    // at(0) throws if no path was read, so excessive counts must not make the file unreadable.
    const SavedPath back = DecodePathFile(EncodePathFile({p}, 1)).paths.at(0);
    EXPECT_EQ(back.SnapshotCount, 3);
    EXPECT_EQ(back.CurrentSnapshot, 3);
    EXPECT_EQ(back.PointEnd, 4);
    EXPECT_EQ(back.PointCount, 4);
    EXPECT_EQ(back.TargetRefCount, 1);
    EXPECT_EQ(back.StageList[1].CurvePointCount, 2);
    EXPECT_EQ(back.Snapshots[1].ReleasedObjectCount, 1);
}

} // namespace
} // namespace tarvo
