/*
 * Checks the name tables and the global start state that InitNames sets up. The tests change
 * views, graphs, link handles or loaded tables, run InitNames and see what is reset and what
 * survives. Counters and arrays must return to their start sizes together, while window handles
 * and loaded texts are kept. Open links have to be stopped before their handles are cleared.
 */
#include "settings_test_support.h"

#include "engine/drag_curves.h"
#include "propulsion/propellant_table.h"
#include "state/views.h"

namespace tarvo::test {
namespace {

class NamesTest : public SettingsTest {};

TEST_F(NamesTest, BodyAndApsisNamesByBodyCode) {
    struct Case {
        int32_t code;
        const char *body, *apoapsis, *periapsis;
    };
    // Codes 4 and 17 lie just outside the named bodies and 8 lies among them without a name. These
    // and negative codes give empty texts instead of reading outside a table.
    const Case cases[] = {
        {5, "Earth", "Apogee", "Perigee"},
        {6, "Moon", "Aposelene", "Periselene"},
        {7, "Sun", "Aphelion", "Perihelion"},
        {12, "Jupiter", "Apozene", "Perizene"},
        {16, "Pluto", "Apohadion", "Perihadion"},
        {8, "", "", ""},
        {-1, "", "", ""},
        {4, "", "", ""},
        {17, "", "", ""},
        {-2, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BodyName(c.code), c.body);
        EXPECT_EQ(ApoapsisName(c.code), c.apoapsis);
        EXPECT_EQ(PeriapsisName(c.code), c.periapsis);
    }
}

TEST_F(NamesTest, ClassAndSizeLists) {
    ASSERT_EQ(AsteroidClasses.size(), 13u);
    EXPECT_EQ(AsteroidClasses[0], "All asteroids");
    EXPECT_EQ(AsteroidClasses[12], "Scattered disk");
    ASSERT_EQ(CometClasses.size(), 6u);
    EXPECT_EQ(CometClasses[5], "Not a comet");
    ASSERT_EQ(ObjectKindNames.size(), 14u);
    EXPECT_EQ(ObjectKindNames[7], "Radio station");
    EXPECT_EQ(ObjectKindNames[13], "Ghost");
    ASSERT_EQ(VideoSizes.size(), 21u);
    EXPECT_EQ(VideoSizes.front(), "1920 x 1080");
    EXPECT_EQ(VideoSizes.back(), "320 x 240");
    // Months and weekdays count from 1, so December is 12 and Sunday is 7.
    EXPECT_STREQ(MonthNames[12], "Dec");
    EXPECT_STREQ(WeekdayNames[7], "Sun");
}

TEST_F(NamesTest, SecondRunGivesTheSameStartState) {
    // Arrays and counters grow together here, so a reset of just one of them would show below.
    Views.resize(3);
    ViewCount = 3;
    Graph3Ds.resize(2);
    Graph3DCount = 2;
    Graph3DPlots.resize(2);
    MainView.Distance = 12;
    ModelView.Yaw = 99;
    DataMode = 5;
    TimeScale = 3;
    FrameRate = 12;
    CurrentSavedPath = 4;
    InitNames();
    EXPECT_EQ(ViewCount, 1);
    EXPECT_EQ(Graph3DCount, 1);
    EXPECT_EQ(Views.size(), 1u);
    EXPECT_EQ(Graph3Ds.size(), 1u);
    ASSERT_EQ(Graph3DPlots.size(), 1u);
    EXPECT_EQ(Graph3DPlots[0].PlotStyle, 1359349);
    EXPECT_EQ(Graph3DPlots[0].ValueScale, 1);
    EXPECT_EQ(MainView.Distance, 3000000);
    EXPECT_EQ(MainView.Follow, 1);
    EXPECT_EQ(ModelView.Yaw, -30);
    EXPECT_EQ(Model2View.OffsetY, 20);
    EXPECT_EQ(Graph3Ds[0].Ortho, 255);
    EXPECT_EQ(Graph3Ds[0].Distance, 250);
    EXPECT_EQ(DataMode, 2);
    EXPECT_EQ(TimeScale, 10);
    EXPECT_EQ(FrameRate, 60);
    EXPECT_EQ(CurrentSavedPath, -1);
    EXPECT_EQ(AviOptions.Flags, 12);
    EXPECT_EQ(MissionDuration, 216000);
}

TEST_F(NamesTest, ViewWindowsKeepTheirHandles) {
    // The addresses of two locals serve as window handles. They are compared but not dereferenced.
    int window = 0, surface = 0;
    MainView.Form = &window;
    MainView.DC = &surface;
    MainView.Width = 640;
    Views[0].Form = &window;
    InitNames();
    EXPECT_EQ(MainView.Form, &window);
    EXPECT_EQ(MainView.DC, &surface);
    EXPECT_EQ(MainView.Width, 640);
    EXPECT_EQ(Views[0].Form, &window);
    // The handle survives although the view's other settings go back to their defaults.
    EXPECT_EQ(Views[0].Mode, ViewWindow);
    // The handles point at locals of this test and would dangle after it, so the views are
    // replaced before it ends.
    MainView = DefaultMainView();
    Views.assign(1, DefaultViewWindow());
}

TEST_F(NamesTest, KeepsLoadedTablesAndStopsOpenLinksFirst) {
    PropellantTable = "table";
    DragCurveText = "curves";
    int stops = 0;
    // Runs inside InitNames while the old handles are still set, because the hook needs them to
    // close the links.
    SettingsHooks.StopLinks = [&] {
        EXPECT_EQ(TcpSocket, 5);
        EXPECT_EQ(TrackingEnds[1].PortHandle, 3);
        ++stops;
    };
    TcpSocket = 5;
    TrackingEnds[1].PortHandle = 3;
    InitNames();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(TcpSocket, -1);
    EXPECT_EQ(TrackingEnds[1].PortHandle, -1);
    EXPECT_EQ(PropellantTable, "table");
    EXPECT_EQ(DragCurveText, "curves");
    InitNames();
    // After the first run the handles are -1, so nothing is open and the hook is not called again.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(LinkReply.Byte1, 1);
    EXPECT_EQ(LinkReply.Y, 1);
}

} // namespace
} // namespace tarvo::test
