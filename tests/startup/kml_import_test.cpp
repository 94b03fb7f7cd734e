// The airspace import from KML: folder layouts, regions, outlines, floors and colours, the
// rebuild of Airspace.bin, and damaged texts.
#include "startup/kml_import.h"

#include "engine/catalogue_refs.h"
#include "startup/airspaces.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "state/simulation.h"
#include "state/views.h"
#include "tests/common/mutations.h"
#include "world/ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tarvo::test {
namespace {

// Radians per degree. Zone records hold their angles in radians, while KML text gives degrees.
constexpr double Deg = 0.0174532925199433;

// Wraps an outline in a placemark. The extra markup goes ahead of the polygon, which is where the
// tests put a style reference.
std::string Polygon(const std::string &outline, const std::string &extra = "") {
    return "<Placemark>" + extra +
           "<Polygon><outerBoundaryIs><LinearRing><coordinates>" + outline +
           "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>";
}

// The depth of nested folders carries the meaning: class, then group, then item.
std::string Folder(const std::string &name, const std::string &body) {
    return "<Folder><name>" + name + "</name>" + body + "</Folder>";
}

std::string Kml(const std::string &body) {
    return "<?xml version=\"1.0\"?><kml><Document>" + body + "</Document></kml>";
}

// One degree on a side, longitude before latitude, at altitude 1000. The first vertex is repeated
// at the end, so the ring has five points and needs no closing. Its centre is 50.5 N 10.5 E.
const std::string Square = "10,50,1000 11,50,1000 11,51,1000 10,51,1000 10,50,1000";

class KmlImport : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-kml-XXXXXX";
        root = mkdtemp(pattern);
        // The trailing slash is part of the folder setting; the tests put their KML files and
        // Airspace.bin directly under root.
        AirwaysFolder = root.string() + "/";
        CatalogueHooks = {};
        AirspaceHooks = {};
        KmlImportHooks = {};
        AirspaceDetection = 255;
        AirspaceZone = AirspaceGroup = AirspaceItem = -1;
        Reset();
    }
    void TearDown() override {
        FreeAirspaces(false);
        AirspaceZones.clear();
        AirspaceDetection = 0;
        // The hooks hold lambdas that capture a test's local variables by reference, so they must
        // not outlive that test.
        KmlImportHooks = {};
        std::filesystem::remove_all(root);
    }
    // Gives the parser an empty list with one blank zone and one blank group. A parse leaves a
    // spare entry at the end: two groups make a size of 3, one file makes 2 zones. It is static
    // because the outline lambda further down calls it without capturing the fixture.
    static void Reset() {
        FreeAirspaces(false);
        AirspaceCount = 0;
        Airspaces.assign(100, {});
        AirspaceZones.assign(1, {});
        AirspaceGroups.assign(1, {});
    }
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }
};

TEST_F(KmlImport, CoordinateListsBecomeOneCommaList) {
    // A single space or a line break between vertices turns into a comma, while blanks and line
    // breaks at both ends are dropped. Text of nothing but blanks becomes empty.
    const std::pair<std::string, std::string> cases[] = {
        {"1,2,3 4,5,6", "1,2,3,4,5,6"},
        {"\r\n  1,2,3\r\n4,5,6\r\n  ", "1,2,3,4,5,6"},
        {"\n\n1,2,3\n4,5,6\n\n", "1,2,3,4,5,6"},
        {"1,2,3  4,5,6", "1,2,3  4,5,6"}, // double spaces are kept
        {"   ", ""},
        {"", ""},
    };
    for (const auto &[in, out] : cases) {
        // CleanCoordinates edits its argument, so it gets a copy and the input stays available for
        // the failure message.
        std::string t = in;
        CleanCoordinates(t);
        EXPECT_EQ(t, out) << in;
    }
}

TEST_F(KmlImport, ColoursAreHexadecimalMaskedToRedGreenBlue) {
    // KML writes colours as alpha, blue, green, red. Masking with 0xFFFFFF drops the alpha, so
    // 7f00ff00 gives 0x00FF00, and red ends up in the low byte. The last text has 18 digits, more
    // than 64 bits can hold, and must give 0 instead of a clipped number.
    const std::pair<const char *, int32_t> cases[] = {
        {"ff0000ff", 0x0000FF}, {"7f00ff00", 0x00FF00}, {"FFABCDEF", 0xABCDEF},
        {"123", 0x123},         {"zz", 0},              {"", 0},
        {"ff00ff00ff00ff00ff", 0}, // too long for any number
    };
    for (const auto &[text, colour] : cases)
        EXPECT_EQ(KmlColour(text), colour) << text;
}

TEST_F(KmlImport, ThreeLevelsGiveClassGroupAndItems) {
    const std::string label = "<Placemark><Point><coordinates>10.5,50.5,0</coordinates></Point>"
                              "</Placemark>";
    // A later point in the same item must not move the label set by the first one.
    const std::string second = "<Placemark><Point><coordinates>0,0,0</coordinates></Point>"
                               "</Placemark>";
    // A second outline in an item supplies its floor, here 300, and not a second airspace. It has
    // no LinearRing and no Placemark around it, so the reader must do without both.
    const std::string floor = "<Polygon><outerBoundaryIs><coordinates>10,50,300 11,50,300"
                              "</coordinates></outerBoundaryIs></Polygon>";
    const std::string text = Kml(
        "<Style id=\"red\"><PolyStyle><color>ff0000ff</color></PolyStyle></Style>" +
        Folder("Restricted",
               Folder("North", Folder("R-1", label + Polygon(Square, "<styleUrl>#red</styleUrl>") +
                                                  floor + second) +
                                   Folder("R-2", Polygon(Square))) +
                   Folder("South", Folder("R-3", Polygon("1,2,3")))));
    ASSERT_TRUE(ParseAirspaceKmlText("Zone", text));
    // R-1 and R-2 count. R-3 is dropped because a single vertex makes no area, yet its group South
    // stays in the list.
    ASSERT_EQ(AirspaceCount, 2);
    ASSERT_EQ(AirspaceGroups.size(), 3u); // two groups and the spare
    EXPECT_EQ(AirspaceGroups[0].Name, "Restricted - North");
    // Index is the position of a group's first airspace. North holds 0 and 1, so South begins at
    // 2, which equals AirspaceCount because nothing follows.
    EXPECT_EQ(AirspaceGroups[0].Index, 0);
    EXPECT_EQ(AirspaceGroups[1].Name, "Restricted - South");
    EXPECT_EQ(AirspaceGroups[1].Index, 2); // its only outline had one vertex
    ASSERT_EQ(AirspaceZones.size(), 2u);
    EXPECT_EQ(AirspaceZones[0].Name, "Zone");

    const ZoneRecord &r1 = Airspaces[0];
    EXPECT_EQ(r1.Name, "R-1");
    EXPECT_FLOAT_EQ(r1.LabelLongitude, float(10.5 * Deg)); // the region's first point
    EXPECT_FLOAT_EQ(r1.LabelLatitude, float(50.5 * Deg));
    EXPECT_FLOAT_EQ(r1.Ceiling, 1000);
    EXPECT_FLOAT_EQ(r1.Floor, 300);
    EXPECT_EQ(r1.Color, 0x0000FF); // through the style reference
    EXPECT_EQ(r1.PointCount, 5);   // already closed
    EXPECT_FLOAT_EQ(r1.CentreLatitude, float(50.5 * Deg));
    EXPECT_FLOAT_EQ(r1.HalfWidth, float(0.5 * Deg));
    // PointInZone takes latitude first, the reverse of the KML order. The second point fails on
    // latitude, 51.2 being north of the edge at 51.
    EXPECT_TRUE(PointInZone(r1, 50.2 * Deg, 10.7 * Deg));
    EXPECT_FALSE(PointInZone(r1, 51.2 * Deg, 10.7 * Deg));

    const ZoneRecord &r2 = Airspaces[1];
    EXPECT_EQ(r2.Name, "R-2");
    // Without a style reference the colour falls back to white.
    EXPECT_EQ(r2.Color, 0xFFFFFF);
    EXPECT_FLOAT_EQ(r2.Floor, 0);
    EXPECT_FLOAT_EQ(r2.LabelLatitude, r2.CentreLatitude); // no label point: the centre
    EXPECT_FLOAT_EQ(r2.LabelAltitude, 1000);
}

TEST_F(KmlImport, PlacemarksOneLevelHigherAreReadAsClassAirspace) {
    // With two folder levels, the outer one becomes the group and the class is filled in as
    // AIRSPACE.
    const std::string text =
        Kml(Folder("North", Folder("R-1", Polygon(Square) + Polygon(Square))));
    ASSERT_TRUE(ParseAirspaceKmlText("Zone", text));
    ASSERT_GE(AirspaceGroups.size(), 2u);
    EXPECT_EQ(AirspaceGroups[0].Name, "AIRSPACE - North");
    ASSERT_EQ(AirspaceCount, 1); // one item folder, one region: the second outline is its floor
    EXPECT_EQ(Airspaces[0].Name, "R-1");

    // Removes R-1, so that the zero below speaks for the flat file alone.
    Reset();
    ASSERT_TRUE(ParseAirspaceKmlText("Flat", Kml(Folder("Only", Polygon(Square)))));
    EXPECT_EQ(AirspaceCount, 0); // one folder level: no item folder closes
    // Empty text is a failure, whereas the flat file above counts as read although it yields no
    // airspace.
    EXPECT_FALSE(ParseAirspaceKmlText("Empty", ""));
}

TEST_F(KmlImport, LongEdgesGetPointsAtWholeDegreesExceptAcrossTheDateLine) {
    // Parses one outline and returns the stored ring as latitude and longitude in degrees.
    // Rounding to a thousandth absorbs the error of the conversion to radians, so the lists can be
    // compared with ==.
    const auto outline = [](const std::string &k) {
        Reset();
        EXPECT_TRUE(ParseAirspaceKmlText("Z", Kml(Folder("A", Folder("B", Folder("C",
                                                                       Polygon(k)))))));
        EXPECT_EQ(AirspaceCount, 1) << k;
        std::vector<std::pair<double, double>> deg;
        if (AirspaceCount == 1)
            for (const ZonePoint &p : Airspaces[0].Points)
                deg.push_back({std::round(p.Latitude / Deg * 1000) / 1000,
                               std::round(p.Longitude / Deg * 1000) / 1000});
        return deg;
    };
    // 10.5 N 20 E to 13.2 N 20.5 E: 11, 12, 13 N between, longitudes interpolated; the ring is
    // then closed by a copy of the first vertex.
    const auto lat = outline("20,10.5,0 20.5,13.2,0");
    // Longitude follows the share of latitude covered: at 11 N it is 20 + 0.5 * (0.5 / 2.7) =
    // 20.093, at 13 N it is 20 + 0.5 * (2.5 / 2.7) = 20.463.
    const std::vector<std::pair<double, double>> expected = {
        {10.5, 20}, {11, 20.093}, {12, 20.278}, {13, 20.463}, {13.2, 20.5}, {10.5, 20}};
    EXPECT_EQ(lat, expected);
    // By plain subtraction 179 to -179 spans 358 degrees, and stepping along it would draw points
    // right around the globe. Three vertices and the closing copy make four.
    const auto dateLine = outline("179,10,0 -179,10,0 -179,11,0");
    EXPECT_EQ(dateLine.size(), 4u); // no points inserted; closed
    // Walking to 1e30 in whole degrees would practically not end. What remains is the two vertices
    // and the closing copy.
    const auto broken = outline("0,0,0 0,1e30,0"); // a half turn of latitude and more: no steps
    EXPECT_EQ(broken.size(), 3u);
}

TEST_F(KmlImport, AnOutlineAcrossTheDateLineHasItsBoxOnTheOtherSide) {
    // Ten degrees wide and ten high, centred on the date line. Taken as plain numbers the
    // longitudes run from -175 to 175, with their middle at 0 and a half width of 175. On the
    // other side that becomes a centre of 180 and a half width of 180 - 175 = 5.
    const std::string k = "175,-5,0 -175,-5,0 -175,5,0 175,5,0 175,-5,0";
    ASSERT_TRUE(ParseAirspaceKmlText("Z", Kml(Folder("A", Folder("B", Folder("C", Polygon(k)))))));
    ASSERT_EQ(AirspaceCount, 1);
    const ZoneRecord &z = Airspaces[0];
    EXPECT_FLOAT_EQ(z.HalfWidth, float(5 * Deg));
    EXPECT_FLOAT_EQ(z.CentreLongitude, float(180 * Deg)); // 0 moved by 180
    // 180 and -180 are the same meridian and must both hit. 177 and -177 each lie 3 degrees from
    // the centre, within the 5.
    const std::pair<double, double> inside[] = {{0, 180}, {0, -180}, {2, 177}, {-2, -177}};
    for (const auto &[la, lo] : inside)
        EXPECT_TRUE(PointInZone(z, la * Deg, lo * Deg)) << la << " " << lo;
    // Longitude 0 is what a box left on the wrong side would accept. 170 and -170 are 10 degrees
    // from the centre, and 6 N is past the northern edge at 5.
    const std::pair<double, double> outside[] = {{0, 0}, {0, 170}, {6, 180}, {0, -170}};
    for (const auto &[la, lo] : outside)
        EXPECT_FALSE(PointInZone(z, la * Deg, lo * Deg)) << la << " " << lo;
}

TEST_F(KmlImport, UpdateRebuildsTheFileInNameOrderAndSwitchesTheToolBack) {
    // The upper-case B sorts before the lower-case a by character code, so finding a.kml first
    // below shows that the order ignores case.
    Write("B.kml", Kml(Folder("Danger", Folder("East", Folder("D-1", Polygon(Square))))));
    Write("a.kml", Kml(Folder("Prohibited", Folder("West", Folder("P-1", Polygon(Square)) +
                                                               Folder("P-2", Polygon(Square))))));
    Write("notes.txt", "not a kml file");
    std::vector<std::pair<int32_t, int32_t>> tools;
    // Records the calls in sequence: 0 switches the tool off and -1 brings it back.
    KmlImportHooks.SetTools = [&](int32_t bits, int32_t mode) { tools.push_back({bits, mode}); };
    UpdateAirspacesFromKml(true, true);
    EXPECT_EQ(tools, (std::vector<std::pair<int32_t, int32_t>>{{0x4000000, 0}, {0x4000000, -1}}));
    // Reloaded through the reader: title case, the "Last" entries.
    ASSERT_EQ(AirspaceCount, 3);
    // A zone's Index is its first group, and a group's Index is its first airspace. The closing
    // entries hold the totals, 2 groups and 3 airspaces, so a range ends where the next entry's
    // Index begins.
    ASSERT_EQ(AirspaceZones.size(), 3u);
    EXPECT_EQ(AirspaceZones[0].Name, "a");
    EXPECT_EQ(AirspaceZones[1].Name, "B");
    EXPECT_EQ(AirspaceZones[1].Index, 1);
    EXPECT_EQ(AirspaceZones[2].Name, "Last");
    EXPECT_EQ(AirspaceZones[2].Index, 2);
    ASSERT_EQ(AirspaceGroups.size(), 3u);
    EXPECT_EQ(AirspaceGroups[0].Name, "Prohibited - West");
    EXPECT_EQ(AirspaceGroups[1].Index, 2);
    EXPECT_EQ(AirspaceGroups[2].Name, "Last");
    EXPECT_EQ(AirspaceGroups[2].Index, 3);
    EXPECT_EQ(Airspaces[2].Name, "D-1");
    // Airspace 2 lies in group 1, which starts at 2, and group 1 belongs to zone 1.
    EXPECT_EQ(AirspaceZoneOf(2), 1);

    // Without airspace detection nothing needs the airspaces: the tool stays off.
    tools.clear();
    AirspaceDetection = 0;
    // The fixture does not reset these two globals, so the test saves them and puts them back. The
    // checks in between are EXPECTs, which do not return early, so the restore is reached.
    const int32_t layers = Layers, renderTools = RenderTools;
    Layers |= 0x4;
    RenderTools &= ~0x4000000;
    UpdateAirspacesFromKml(true, true);
    EXPECT_EQ(tools, (std::vector<std::pair<int32_t, int32_t>>{{0x4000000, 0}}));
    EXPECT_EQ(AirspaceCount, 0);
    Layers = layers, RenderTools = renderTools;
}

TEST_F(KmlImport, NoFileKeepsTheOldFileAndOffersTheDownload) {
    Write("Airspace.bin", "old bytes");
    std::vector<std::string> asked, opened;
    KmlImportHooks.AppTitle = [] { return std::string("Tarvo"); };
    // Answering yes is what leads on to Explore with the download page.
    KmlImportHooks.Confirm = [&](const std::string &title, const std::string &text) {
        asked.push_back(title + "|" + text);
        return true;
    };
    KmlImportHooks.Explore = [&](const std::string &url) { opened.push_back(url); };
    UpdateAirspacesFromKml(false, true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Tarvo|No airspace KML files found in the \"Airways\" folder.\r\n"
                        "Open the web browser to download them?");
    EXPECT_EQ(opened, std::vector<std::string>{AirspaceDownloadPage});
    // With the second argument false nothing is asked, so the number of questions stays at one.
    UpdateAirspacesFromKml(false, false);
    EXPECT_EQ(asked.size(), 1u);
    std::ifstream in(root / "Airspace.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old bytes");
}

TEST_F(KmlImport, DamagedTextsNeverReadOutOfRange) {
    // Besides the ordinary parts this holds an empty Point and a coordinate of 1e39, which fits a
    // double but exceeds the range of a float.
    const std::string text = Kml(
        "<Style id=\"s\"><color>ff00ff00</color></Style>" +
        Folder("A", Folder("B", Folder("C", "<Placemark><Point><coordinates>1,2,3</coordinates>"
                                            "</Point></Placemark>" +
                                                Polygon(Square, "<styleUrl>#s</styleUrl>") +
                                                "<Point></Point>") +
                                    Folder("D", Polygon("1e39,1,2 3,4,5")))));
    // A fixed seed gives the same sequence of damaged texts on each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t = text;
        if (i % 3 == 0) {
            // Every third text is cut to a random shorter length, possibly to nothing.
            t.resize(rng() % t.size());
        } else {
            // Four characters are overwritten with ones that matter to the parser. The literal has
            // ten characters, so index 10 picks its terminator and plants a zero byte in the text.
            for (int j = 0; j < 4; ++j)
                t[rng() % t.size()] = "<>/,F \n#\"0"[rng() % 11];
        }
        Reset();
        // The result is ignored because a damaged text may or may not parse; what counts is that
        // the lists stay consistent.
        ParseAirspaceKmlText("Fuzz", t);
        ASSERT_LE(size_t(AirspaceCount), Airspaces.size());
        for (int32_t a = 0; a < AirspaceCount; ++a)
            ASSERT_EQ(size_t(Airspaces[size_t(a)].PointCount), Airspaces[size_t(a)].Points.size());
    }
    for (const std::string &t : tarvo::testing::Mutations(text, 300)) {
        Reset();
        ASSERT_NO_THROW(ParseAirspaceKmlText("Fuzz", t));
        ASSERT_LE(size_t(AirspaceCount), Airspaces.size());
    }
}

} // namespace
} // namespace tarvo::test
