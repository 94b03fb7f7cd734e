// The Data panel's values, painter and text copy from fixed states of the vehicle.
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text_builder.h"
#include "panels/data_lines.h"
#include "panels/data_painter.h"
#include "panels/data_text.h"
#include "panels/data_values.h"
#include "panels/panel_canvas.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace tarvo {
namespace {

// Cuts at each CR LF. A final CR LF adds no empty line, since the loop stops once at reaches the
// end, and a tail without one is kept: "a\r\nb\r\n" gives a and b, empty text gives no lines. The
// line indices and the count of 92 below rest on this.
std::vector<std::string> SplitCrLf(const std::string &text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The value of a Wide line's piece at a stop, or of the joined line.
std::string Piece(const DataLine &line, size_t i) { return i < line.size() ? line[i].text : "?"; }

// The code under test works on global state, so SetUp puts back the view, flight, air, mass and
// tool settings and ends with a circular orbit at 300 km. Tests then change just what they are
// about.
class DataPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool loaded = false;
        // The planets are loaded once per process. Body fields that Place does not write, such as
        // the Earth's tilt or the Moon's speed, therefore carry over from one test to the next,
        // and a test that depends on them must set them itself.
        if (!loaded) {
            LoadPlanets(0);
            loaded = true;
        }
        MainView = ViewData{};
        MainView.RelativeTo = 5;
        ReferenceBody = CodeEarth;
        MainPlane = 0;
        FlightPhase = 1;
        EventName = "0s  Launch";
        AirDensity = AirPressure = 0;
        AtmosphereMode = 0;
        TerrainMode = 1;
        Thrust = 0;
        Throttle = 0.7;
        Mass = StageFullMass = 1000;
        StageEmptyMass = 400;
        DataMagneticElements = nullptr;
        // The same two row masks that the tooltip test names DefaultTools and DefaultToolsExt.
        // Together they have 27 bits set.
        DataTools = 981247;
        DataToolsExt = 241209;
        Circular(300e3);
    }
    // Tests bind lambdas that capture their own locals by reference, so the hook must be gone
    // before the next test runs or it would write into a dead stack frame.
    void TearDown() override { DataMagneticElements = nullptr; }

    // The vehicle at altitude h over the Earth's equator (x axis) moving along y at speed.
    static void Place(double h, double speed) {
        const double r = Earth.EquatorialRadius + h;
        // The coordinates give the Earth as seen from the vehicle, so a vehicle on the positive x
        // axis has the Earth at minus r.
        Earth.X = -r, Earth.Y = 0, Earth.Z = 0;
        Earth.Distance = r;
        Earth.Altitude = h;
        Earth.RelVX = 0, Earth.RelVY = speed, Earth.RelVZ = 0, Earth.RelSpeed = speed;
        Earth.SurfSpeed = 0;
        Earth.RadialSpeed = 0;
        Earth.Gravity = Earth.GM / (r * r);
        // Kept consistent with the speed and radius by hand, because the weight row compares it
        // with Gravity.
        Earth.CentripetalAcceleration = speed * speed / r;
    }
    // With speed squared equal to GM / r, the centripetal acceleration becomes GM / r², the same
    // as the gravity set in Place, so no weight is left to carry.
    static void Circular(double h) { Place(h, std::sqrt(Earth.GM / (Earth.EquatorialRadius + h))); }

    // Computes with the Earth and Moon records passed directly, bypassing ChooseDataPair, and with
    // default needs. The result is a snapshot: call it again after changing any state.
    static DataValues Values() {
        DataValues v;
        ComputeDataValues(v, Earth, Moon, DataNeeds{});
        return v;
    }
    static std::vector<std::string> Text() { return SplitCrLf(GetDataPanelText()); }
};

TEST_F(DataPanelTest, BodyPairFollowsTheRelativeToChoice) {
    // The Earth is paired with the Moon, while the Moon, the Sun, Mars and Pluto come back on both
    // sides of the pair. Choice 0 takes its body from the reference, here the Moon.
    struct Case {
        int32_t relativeTo, reference;
        BodyRecord *b, *t;
    } cases[] = {
        {5, CodeSun, &Earth, &Moon}, {8, CodeSun, &Earth, &Moon}, {6, CodeEarth, &Moon, &Moon},
        {7, CodeEarth, &Sun, &Sun},  {11, CodeEarth, &Mars, &Mars}, {16, CodeEarth, &Pluto, &Pluto},
        {0, CodeMoon, &Moon, &Moon}, {3, CodeEarth, &Earth, &Moon}, {2, 17, &Sun, &Sun},
    };
    for (const Case &c : cases) {
        const DataPair p = DataPairFor(c.relativeTo, c.reference);
        // Pointers are compared, so the pair has to refer to the global records themselves and not
        // to copies.
        EXPECT_EQ(p.b, c.b) << c.relativeTo << " " << c.reference;
        EXPECT_EQ(p.t, c.t) << c.relativeTo << " " << c.reference;
    }
}

TEST_F(DataPanelTest, CircularOrbitReadsNoneOfTheWeightCarriedAndFullOrbitalSpeed) {
    const DataValues v = Values();
    EXPECT_EQ(Piece(DataWideLine(6, v, Earth, Moon), 2), "0.000%");
    EXPECT_EQ(Piece(DataWideLine(7, v, Earth, Moon), 2), "100.000%");
    const auto text = Text();
    // The text has a fixed number of lines, and the tests address them by index. An added or
    // removed line shifts the indices after it in the whole fixture.
    ASSERT_EQ(text.size(), 92u);
    EXPECT_EQ(text[10], "\t0.000%");
    EXPECT_EQ(text[12], "\t100.000%");
    // The expected text is formatted from the computed periapsis, not written out as a number, so
    // the test does not depend on how the orbital elements round.
    EXPECT_EQ(text[15], "Apsis\t" + FormatLength(v.periapsis, "000.000", false));
}

TEST_F(DataPanelTest, NoHorizontalSpeedLeavesTheWholeWeight) {
    // At speed 0 the centripetal acceleration is 0 as well, so nothing is taken off the gravity.
    Place(300e3, 0);
    EXPECT_EQ(Piece(DataWideLine(6, Values(), Earth, Moon), 2), "100.000%");
}

TEST_F(DataPanelTest, OpenOrbitsDashTheirUndefinedElements) {
    const double r = Earth.EquatorialRadius + 300e3;
    // The velocity is horizontal, so this point is the periapsis and e = v²r / GM - 1. Here v² is
    // 2.25 * 2GM / r, which gives e = 4.5 - 1 = 3.5 and a negative semi-major axis.
    Place(300e3, 1.5 * std::sqrt(2 * Earth.GM / r)); // hyperbolic, e about 3.5
    DataValues v = Values();
    ASSERT_LT(v.a, 0);
    const DataLine apsis = DataWideLine(9, v, Earth, Moon);
    // The periapsis still exists on an open orbit. The other two values share one piece with it,
    // so their dashes are padded to the columns they would have filled.
    EXPECT_EQ(Piece(apsis, 1), FormatLength(v.periapsis, "0.0", false) + "  " +
                                   "      -          -");
    auto text = Text();
    EXPECT_EQ(text[15], "Apsis\t" + FormatLength(v.periapsis, "000.000", false));
    // Undefined elements are dashed on their own lines and not dropped, which keeps the
    // eccentricity at index 19.
    EXPECT_EQ(text[16], "\t-");
    EXPECT_EQ(text[17], "\t-");
    EXPECT_EQ(text[19], "\t" + FormatNumber(v.e, "0.000000"));
    EXPECT_EQ(text[20], "\t-"); // no mean motion on an open orbit

    // Now v²r / GM is 1600, so e is 1599. Unlike the 3.5 above, an eccentricity this large is
    // dashed too.
    Place(300e3, 40 * std::sqrt(Earth.GM / r)); // e about 1600
    v = Values();
    ASSERT_GE(v.e, 1000);
    const DataLine period = DataWideLine(10, v, Earth, Moon);
    // The size is asserted first because the next line indexes the piece directly, without the
    // guard in Piece.
    ASSERT_EQ(period.size(), 3u);
    EXPECT_EQ(period[2].text, "      -          -");
    text = Text();
    EXPECT_EQ(text[19], "\t-");
    EXPECT_EQ(text[20], "\t-");
}

TEST_F(DataPanelTest, AirWithoutTheWeatherModelShowsDensityAndPressureOnly) {
    AirDensity = 1.2;
    AirPressure = 101325;
    // The temperature is set although it must not show: with mode 0 it has to be dashed even when
    // a value is there.
    AirTemperature = 288;
    AtmosphereMode = 0;
    DataValues v = Values();
    const DataLine air = DataWideLine(22, v, Earth, Moon);
    EXPECT_EQ(air[1].text, FormatMassDensity(1.2, "000.00"));
    EXPECT_EQ(air[2].text, FormatPressure(101325, "000.00"));
    const DataLine temp = DataWideLine(23, v, Earth, Moon);
    EXPECT_EQ(temp[1].text, "-");
    EXPECT_EQ(temp[3].text, "-");
    EXPECT_EQ(DataWideLine(24, v, Earth, Moon)[1].text, "-");
    auto text = Text();
    EXPECT_EQ(text[48], "Air\t" + FormatMassDensity(1.2, "000.000"));
    // Comparing from the tab onwards leaves any label out of the check. A line without a tab would
    // make substr throw, so a changed layout cannot pass unseen.
    for (int i : {50, 51, 52, 53, 54})
        EXPECT_EQ(text[i].substr(text[i].find('\t')), "\t-") << i;

    // The air values stay as they were and the mode alone changes, so the temperature that appears
    // now is due to the mode.
    AtmosphereMode = 2;
    v = Values();
    EXPECT_EQ(DataWideLine(23, v, Earth, Moon)[1].text, FormatTemperature(288, "0.00"));
    text = Text();
    EXPECT_EQ(text[50], "\t" + FormatTemperature(288, "0.00"));
}

TEST_F(DataPanelTest, PayloadWithoutPropellantLeavesTheFractionOutAndGoesOn) {
    // Full and empty mass are equal, so a propellant fraction taken over their difference would be
    // 0 / 0.
    Mass = StageFullMass = StageEmptyMass = 500;
    const DataValues v = Values();
    const DataLine mass = DataWideLine(27, v, Earth, Moon);
    ASSERT_EQ(mass.size(), 4u);
    EXPECT_EQ(mass[1].text, FormatMass(500, "000.00"));
    // The piece is still there but empty, so the line keeps its four pieces.
    EXPECT_EQ(mass[3].text, "");
    const std::string text = GetDataPanelText();
    // The search covers the whole text, labels included, so a new label containing the letters
    // "nan" or "inf" would also trip it.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const auto lines = SplitCrLf(text);
    ASSERT_EQ(lines.size(), 92u);
    // The fraction's line stays as a bare tab, and the speed row after it keeps its index.
    EXPECT_EQ(lines[62], "\t");
    EXPECT_EQ(lines[63], "Max SE\t" + FormatSpeed(MaxSpeedEarth, "000.000"));
}

TEST_F(DataPanelTest, TextIsStableAndEndsWithCrLf) {
    const std::string first = GetDataPanelText();
    const std::string second = GetDataPanelText();
    EXPECT_EQ(first, second);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first.substr(first.size() - 2), "\r\n");
    // The shared text length is back at 0 after a call, which lets the next text start from an
    // empty builder.
    EXPECT_EQ(TextLength, 0);
}

TEST_F(DataPanelTest, EventTextCuts) {
    // When the name holds a double space, the text starts after the first one and runs up to the
    // next, or to the end when whole is set. "12s  Stage 2  ignition" gives "Stage 2", or "Stage 2
    // ignition" as a whole.
    struct Case {
        const char *name;
        bool whole;
        const char *text;
    } cases[] = {
        {"12s  Stage 2  ignition", false, "Stage 2"},
        {"12s  Stage 2  ignition", true, "Stage 2  ignition"},
        {"12s  Stage 2", false, "Stage 2"},
        {"Launch", false, "aunch"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataEventText(c.name, c.whole), c.text) << c.name;
}

TEST_F(DataPanelTest, AutoWithTheMoonKeepsTheEarthRowsOnTheEarth) {
    MainView.RelativeTo = 0;
    ReferenceBody = CodeMoon;
    // These values are far from the Earth's, which are about 7.7 km/s, 300 km and 8.9 m/s² here,
    // so a row that reads the wrong body cannot match by chance.
    Moon.RelSpeed = 1234;
    Moon.Altitude = 5e6;
    Moon.Gravity = 0.5;
    const DataPair p = ChooseDataPair();
    ASSERT_EQ(p.b, &Moon);
    ASSERT_EQ(p.t, &Moon);
    DataValues v;
    ComputeDataValues(v, *p.b, *p.t, DataNeeds{});
    // Rows 4, 12 and 14 must show the Earth even though both records passed in are the Moon. Row 5
    // follows the pair.
    EXPECT_EQ(DataWideLine(4, v, *p.b, *p.t)[1].text, FormatSpeed(Earth.RelSpeed, "000.000"));
    EXPECT_EQ(DataWideLine(5, v, *p.b, *p.t)[1].text, FormatSpeed(1234, "000.000"));
    EXPECT_EQ(DataWideLine(12, v, *p.b, *p.t)[1].text, FormatLength(Earth.Altitude, "000.000", false));
    EXPECT_EQ(DataWideLine(14, v, *p.b, *p.t)[2].text, FormatAcceleration(Earth.Gravity, "000.000"));
}

TEST_F(DataPanelTest, MagneticRowAsksAtTheGeodeticAltitude) {
    // A point at 80 degrees north, 10 km over the ellipsoid.
    const double lat = 80 * std::numbers::pi / 180, h = 10e3;
    const double a = Earth.EquatorialRadius, e2 = Earth.E2;
    // The usual geodetic to Cartesian conversion: n is the radius of curvature in the prime
    // vertical, and the factor 1 - e2 applies to z alone. The point ends up roughly 11 km closer
    // to the centre than the equatorial radius, so a height measured from that radius would come
    // out negative instead of 10 km.
    const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    const double x = (n + h) * std::cos(lat), z = (n * (1 - e2) + h) * std::sin(lat);
    Earth.X = -x, Earth.Y = 0, Earth.Z = -z;
    Earth.Distance = std::hypot(x, z);
    // No tilt and no rotation, so the z axis is the pole and the latitude follows from x and z
    // alone. The sine and cosine are stored apart from the angles and have to agree with them.
    Earth.TiltX = Earth.TiltY = Earth.RotationAngle = 0;
    Earth.TiltSin = 0, Earth.TiltCos = 1;
    WMMQuery asked{};
    DataMagneticElements = [&](WMMQuery *q) {
        // The query is copied before the answer is written into it, so asked holds what the caller
        // sent.
        asked = *q;
        q->Decl = 12.5, q->Incl = 80.25, q->F = 56000;
        return 1;
    };
    const DataValues v = Values();
    // The query takes kilometres, so the 10e3 metres above arrive as 10.
    EXPECT_NEAR(asked.Height, 10, 1e-3);
    EXPECT_NEAR(std::fabs(asked.Latitude), 80, 1e-6);
    // The row shows the inclination with its sign turned, 80.25 as -80.25. The intensity of 56000
    // is divided by 1e9 to give tesla, so it reads 56.000 with a micro prefix, the digits searched
    // for below.
    EXPECT_EQ(DataWideLine(21, v, Earth, Moon)[1].text,
              FormatNumber(12.5, "000.0º") + "   " + FormatNumber(-80.25, "00.0º") + "  " +
                  FormatPrefixed(56000 / 1e9, "0.000") + "T");

    struct Case {
        int32_t reference;
        bool library;
        const char *value; // empty: the field's values
    } cases[] = {{CodeMars, true, "-            -            -"}, {CodeMoon, true, ""}};
    for (const Case &c : cases) {
        ReferenceBody = c.reference;
        const std::string got = DataWideLine(21, Values(), Earth, Moon)[1].text;
        if (*c.value)
            EXPECT_EQ(got, c.value);
        else
            EXPECT_NE(got.find("56.000"), std::string::npos) << got;
    }
    ReferenceBody = CodeEarth;
    DataMagneticElements = nullptr;
    // With no function bound the computation must get through without calling it, and the field
    // values read 0.
    const DataValues none = Values();
    EXPECT_EQ(none.declination, 0);
    EXPECT_EQ(none.intensity, 0);
}

TEST_F(DataPanelTest, VerticalAngleIsTheAxisFromUpAfterTheAscent) {
    ShownAxisX = 0, ShownAxisY = 1, ShownAxisZ = 0; // horizontal
    AxisZenithAngle = 0.25;
    FlightPhase = 1;
    // Called for its effect on the global AxisZenithAngle, which phase 1 must leave at the 0.25
    // set above.
    Values();
    EXPECT_EQ(AxisZenithAngle, 0.25);
    FlightPhase = 4;
    const DataValues v = Values();
    // The vehicle stands on the x axis, so up is x, and an axis along y is a quarter turn away
    // from it. That makes the zenith angle pi / 2 and the pitch 0.
    EXPECT_NEAR(AxisZenithAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(v.pitch, 0, 1e-12);
}

// The painter on the recorder: 7-pixel columns, 13-pixel lines.
class DataPainterTest : public DataPanelTest {
protected:
    // A height of 1000 holds 76 whole lines, so the line budget does not cut even the 54-line
    // layout unless a test resizes the canvas.
    CanvasRecorder canvas{700, 1000, 7, 13};
};

TEST_F(DataPainterTest, TabStopsRoundHalvesToEven) {
    EXPECT_EQ(DataTabStop(50, 0.33), 16); // 16.5
    EXPECT_EQ(DataTabStop(150, 0.33), 50); // 49.5
    EXPECT_EQ(DataTabStop(100, 0.67), 67);
    // 700 / 7 = 100 columns: a Wide value at Tab(c33) stands at x = 32 columns.
    DataTools = 0x8;
    DataToolsExt = 0;
    PaintDataPanel(canvas, 2, Earth, Moon);
    // One selected row paints three texts: its label and a value at each of the two stops.
    ASSERT_EQ(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].x, 4);
    EXPECT_EQ(canvas.texts[0].y, 2);
    // Stops count columns from 1, so column 33 begins 32 widths from the edge, at 224 pixels.
    EXPECT_EQ(canvas.texts[1].x, 32 * 7);
    EXPECT_EQ(canvas.texts[2].x, 66 * 7);
}

TEST_F(DataPainterTest, LongValueContinuesAtItsStopOnTheNextLineUncounted) {
    // 20 columns: c33 = 7 (6.6), c67 = 13 (13.4); "Altitude E" reaches past column 7.
    DataTools = 0x800 | 0x1000;
    DataToolsExt = 0;
    canvas.Resize(140, 13 * 2);
    PaintDataPanel(canvas, 2, Earth, Moon);
    ASSERT_GE(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, "Altitude E");
    // The stop at column 7 begins 6 widths in, and the value keeps that x when it moves one line
    // height down.
    EXPECT_EQ(canvas.texts[1].x, 6 * 7);
    EXPECT_EQ(canvas.texts[1].y, 2 + 13);
    // Both rows are painted: the wrapped lines do not count against the two-line budget.
    bool second = false;
    for (const auto &t : canvas.texts)
        second |= t.text == "Altitude T";
    EXPECT_TRUE(second);
}

TEST_F(DataPainterTest, LineBudget) {
    // A line is painted only if it fits whole: 13 / 13 gives one line, 12 / 13 gives none.
    for (double height : {13.0, 12.0}) {
        canvas.Resize(700, height);
        PaintDataPanel(canvas, 1, Earth, Moon);
        EXPECT_EQ(canvas.LinesSeen().size(), height == 13 ? 1u : 0u) << height;
    }
}

TEST_F(DataPainterTest, LayoutsAndUnknownModes) {
    for (int32_t mode : {0, 4}) {
        PaintDataPanel(canvas, mode, Earth, Moon);
        EXPECT_TRUE(canvas.texts.empty()) << mode;
    }
    PaintDataPanel(canvas, 1, Earth, Moon);
    EXPECT_EQ(canvas.LinesSeen().size(), 3u);
    // The masks have 21 and 19 bits set, one for each Wide row, which gives the 40 lines expected.
    DataTools = 0x1FFFFF;
    DataToolsExt = 0x7FFFF;
    PaintDataPanel(canvas, 2, Earth, Moon);
    EXPECT_EQ(canvas.LinesSeen().size(), 40u);
    DataTools = DataToolsExt = 0;
    PaintDataPanel(canvas, 2, Earth, Moon);
    // Nothing is left of the 40 lines before, so each paint starts the recorded texts afresh.
    EXPECT_TRUE(canvas.texts.empty());
    DataTools = 0x1FFFFF;
    DataToolsExt = 0x7FFFF;
    PaintDataPanel(canvas, 3, Earth, Moon);
    const auto lines = canvas.LinesSeen();
    EXPECT_EQ(lines.size(), 54u);
    // rfind with position 0 matches only at the start of the line, so this looks for rows whose
    // label, after four spaces, is one of these. The blanks after "Speed" keep longer labels that
    // begin with it out of the check.
    for (const std::string &line : lines)
        for (const char *absent : {"Apsis", "Period", "Angles", "Magnetic", "Speed  "})
            EXPECT_EQ(line.rfind(std::string("    ") + absent, 0), std::string::npos) << line;
    EXPECT_EQ(canvas.texts.back().text, FormatLength(MainView.Distance, "000.000", false));
}

TEST_F(DataPainterTest, CompactComputesNothingCostly) {
    int32_t asked = 0;
    // The comma expression counts the call and still returns 1, the same result as the hook in the
    // magnetic row test.
    DataMagneticElements = [&](WMMQuery *) { return ++asked, 1; };
    DataTools = 0x1FFFFF;
    PaintDataPanel(canvas, 1, Earth, Moon);
    EXPECT_EQ(asked, 0);
    PaintDataPanel(canvas, 2, Earth, Moon);
    // One query per paint, although the row shows three field values. With the row's bit cleared
    // below, the count stays where it is.
    EXPECT_EQ(asked, 1);
    DataTools &= ~DataMagneticRow;
    PaintDataPanel(canvas, 2, Earth, Moon);
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace tarvo
