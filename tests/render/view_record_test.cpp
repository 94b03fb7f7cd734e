// The view record's settings text: reading with the load fixes, writing, and the built-in
// records.
#include "startup/view_text.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tarvo {
namespace {

TEST(ViewRecord, MainViewWithoutStoredTextWritesItsDefaults) {
    SetDefaultViews();
    ParseView(MainView, "", 0, 0, true); // what the settings reader does for a missing key
    // The full form has 18 fields. The short form below leaves out the first seven, up to and
    // including the distance, and starts at the field of view.
    EXPECT_EQ(FormatView(MainView, true), "0,0,0,0,0,0,3000000,45,1,0,1,0,0,0,0,0,0,0");
    EXPECT_EQ(FormatView(MainView, false), "45,1,0,1,0,0,0,0,0,0,0");
}

TEST(ViewRecord, LoadFixes) {
    struct Case {
        const char *text;
        double yaw, distance, fieldOfView, scale;
        int32_t follow;
    };
    // A zero distance becomes 3000000, a field of view of zero or less becomes 45, a scale of zero
    // or less becomes 1, and a follow value of zero or less becomes 1. In the last case 1e999
    // overflows and reads as 0, so the distance fix then turns it into 3000000; "x" takes the same
    // path to a field of view of 45, and -3 to a follow value of 1.
    const Case cases[] = {
        {"", 0, 3000000, 45, 1, 1},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 0, 3000000, 45, 1, 1},
        // A bad field of view forces the scale to 1 whatever the text gave.
        {"10,-20,5,1,2,3,500,-5,3,0,2,0,0,0,0,0,0,0", 10, 500, 45, 1, 2},
        {"10,-20,5,1,2,3,500,30,-2,0,2,0,0,0,0,0,0,0", 10, 500, 30, 1, 2},
        // Fewer fields read as 0, extra fields are ignored.
        {"7,2,3", 7, 3000000, 45, 1, 1},
        {"1,0,0,0,0,0,250,60,1.5,0,5,6,7,8,0,0,0,0,99,junk", 1, 250, 60, 1.5, 5},
        // Numbers by their leading part; not finite reads as 0.
        {"12abc,0,0,0,0,0,1e999,x,,0,-3", 12, 3000000, 45, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A new zeroed record for each text, so no value can be left over from the case before.
        ViewData v{};
        ParseView(v, c.text, 1, 3, true);
        EXPECT_EQ(v.Yaw, c.yaw);
        EXPECT_EQ(v.Distance, c.distance);
        EXPECT_EQ(v.FieldOfView, c.fieldOfView);
        EXPECT_EQ(v.Scale, c.scale);
        EXPECT_EQ(v.Follow, c.follow);
    }
}

TEST(ViewRecord, ModeAndIndexOnlyFromAText) {
    ViewData v{};
    v.Mode = 4;
    v.Index = 2;
    // An empty text still gets the load fixes but leaves the mode and index alone; a text as short
    // as "0" is enough to set both from the arguments.
    ParseView(v, "", 1, 0, true);
    EXPECT_EQ(v.Mode, 4);
    EXPECT_EQ(v.Index, 2);
    ParseView(v, "0", 1, 5, true);
    EXPECT_EQ(v.Mode, 1);
    EXPECT_EQ(v.Index, 5);
}

TEST(ViewRecord, FlagsAndIntegerFields) {
    ViewData v{};
    // The last four fields are flags read from words or numbers: "yes", -1 and "True" are set,
    // "OFF" is not, whatever the letter case.
    ParseView(v, "0,0,0,0,0,0,1,45,1,0,2.5,3.5,-1.5,1e20,yes,-1,OFF,True", 1, 0, true);
    EXPECT_EQ(v.Follow, 2); // halves to even
    EXPECT_EQ(v.LookAt, 4);
    EXPECT_EQ(v.RelativeTo, -2);
    EXPECT_EQ(v.Target, 0); // beyond 32 bits
    EXPECT_EQ(v.Free, 255);
    EXPECT_EQ(v.Flat, 255);
    EXPECT_EQ(v.Ortho, 0);
    EXPECT_EQ(v.AutoZoom, 255);
    // A set flag is 255 in the record but 1 in the text, and the integer fields are written as
    // they were rounded: 2.5 as 2, 3.5 as 4, -1.5 as -2.
    EXPECT_EQ(FormatView(v, true), "0,0,0,0,0,0,1,45,1,0,2,4,-2,0,1,1,0,1");
}

TEST(ViewRecord, ShortFormStartsAtTheFieldOfView) {
    ViewData v{};
    v.Yaw = 33;
    v.Distance = 77;
    // With the last argument false the first field goes to the field of view, so the yaw and
    // distance set above must survive. The ship scale keeps its -1, since the fix for the scale
    // does not apply to it.
    ParseView(v, "20,0.5,-1,9,4,5,6,1,0,0,0", 1, 0, false);
    EXPECT_EQ(v.Yaw, 33);
    EXPECT_EQ(v.Distance, 77);
    EXPECT_EQ(v.FieldOfView, 20);
    EXPECT_EQ(v.Scale, 0.5);
    EXPECT_EQ(v.ShipScale, -1);
    EXPECT_EQ(v.Follow, 9);
    EXPECT_EQ(v.Target, 6);
    EXPECT_EQ(v.Free, 255);
}

TEST(ViewRecord, RoundTripUnderACommaLocale) {
    const char *old = std::setlocale(LC_ALL, nullptr);
    // A copy is needed because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where it exists, "," would be the decimal point
    ViewData v{};
    v.Yaw = -123.456789012345;
    v.Pitch = -0.1;
    v.Roll = 1e-7;
    v.OffsetX = 1.5e11;
    v.OffsetY = -6378137.25;
    v.OffsetZ = 0.333333333333333;
    v.Distance = 3.84e8;
    // Very small but above zero, so the load fix must not replace it with 45.
    v.FieldOfView = 1.0 / 3600;
    v.Scale = 0.75;
    v.ShipScale = -2;
    v.Follow = 17;
    v.LookAt = 16;
    v.RelativeTo = 8;
    v.Target = 9;
    v.Flat = 255;
    v.AutoZoom = 255;
    const std::string text = FormatView(v, true);
    // Only the writing runs under the comma locale. It is put back before the first check, and the
    // text is read under the saved one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text.find(' '), std::string::npos);
    ViewData back{};
    ParseView(back, text, 1, 0, true);
    // Writing the record again compares all 18 fields at the precision of the text; the checks
    // below compare some of them with the original values.
    EXPECT_EQ(FormatView(back, true), text);
    EXPECT_DOUBLE_EQ(back.Yaw, v.Yaw);
    EXPECT_DOUBLE_EQ(back.OffsetX, v.OffsetX);
    EXPECT_DOUBLE_EQ(back.FieldOfView, v.FieldOfView);
    EXPECT_EQ(back.Follow, 17);
    EXPECT_EQ(back.Flat, 255);
    EXPECT_EQ(back.Free, 0);
}

TEST(ViewRecord, BuiltInRecords) {
    // These records are globals shared with the other tests, so they are emptied first to show
    // that the values come from SetDefaultViews.
    ModelView = {};
    Views.clear();
    SetDefaultViews();
    EXPECT_EQ(MainView.Follow, 1);
    EXPECT_EQ(MainView.Distance, 3000000);
    EXPECT_EQ(ModelView.Mode, 2);
    EXPECT_EQ(ModelView.Yaw, -30);
    EXPECT_EQ(Model2View.Mode, 3);
    EXPECT_EQ(Model2View.OffsetY, 20);
    EXPECT_EQ(Model2View.Yaw, -135);
    // The size is asserted, not just expected, because reading Views[0] from an empty vector would
    // be undefined.
    ASSERT_EQ(Views.size(), 1u);
    EXPECT_EQ(ViewCount, 1);
    EXPECT_EQ(Views[0].Mode, 1);
    EXPECT_EQ(Views[0].Distance, 0); // takes the main view's settings when first opened
    ASSERT_EQ(Graph3Ds.size(), 1u);
    EXPECT_EQ(Graph3Ds[0].Mode, 4);
    EXPECT_EQ(Graph3Ds[0].Ortho, 255);
    EXPECT_EQ(Graph3Ds[0].Distance, 250);
}

} // namespace
} // namespace tarvo
