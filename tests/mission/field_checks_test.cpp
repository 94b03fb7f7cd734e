// Typed mission fields: what is understood, the note that names a field not understood, and
// the last good text that the field gets back.
#include "engine/launch_fields.h"
#include "mission/field_checks.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Row -1 marks a field of the mission as a whole. Other rows select a line of the stage table, and
// the note's label follows from them: 0 gives "Total", 2 "Stage 2", 6 "Hover" and 7 "Payload".
struct Case {
    const char *name;
    int32_t row;
    const char *text;
    const char *note; // "" understood
};

TEST(FieldChecks, NamesTheFieldAndWhatItExpects) {
    // Empty text is judged per field: Lat, Time and Thrust refuse it, while Alt, Heading and IspS
    // accept it. Text of blanks alone is reported as (empty) too. 1e999 is too large for a double
    // and must be refused as not understood, just as the out-of-range 91N is. Preset and Fuel take
    // free text.
    const Case cases[] = {
        {"Lat", -1, "28.2N", ""},
        {"Lat", -1, "-33º 52' 10\"", ""},
        {"Lat", -1, "abc", "Latitude not understood: abc, expected degrees from 90S to 90N"},
        {"Lat", -1, "1e999", "Latitude not understood: 1e999, expected degrees from 90S to 90N"},
        {"Lat", -1, "91N", "Latitude not understood: 91N, expected degrees from 90S to 90N"},
        {"Lat", -1, "", "Latitude not understood: (empty), expected degrees from 90S to 90N"},
        {"Lon", -1, "1e999", "Longitude not understood: 1e999, expected degrees from 180W to 180E"},
        {"Lon", -1, "179.9W", ""},
        {"Date", -1, "2024-12-31", ""},
        {"Date", -1, "2024-13-45",
         "Launch date not understood: 2024-13-45, expected a date YYYY-MM-DD"},
        {"Time", -1, "", "Launch time not understood: (empty), expected a time HH:MM:SS"},
        {"Time", -1, "12:09:00", ""},
        {"Time", -1, "12:09", ""},
        {"Date", -1, "2024/1/5", ""},
        {"Lat", -1, "28º 30' N", ""},
        {"MoonPark", -1, "R", ""},
        {"Alt", -1, "G", ""},
        {"Time", -1, "noon", "Launch time not understood: noon, expected a time HH:MM:SS"},
        {"Heading", -1, "E", ""},
        {"Heading", -1, "", ""},
        {"Heading", -1, "east", "Heading not understood: east, expected degrees or N, E, S, W"},
        {"Speed", -1, "VO", ""},
        {"Speed", -1, "100 kn", ""},
        {"Alt", -1, "", ""},
        {"StartAlt", -1, "19km", ""},
        {"Burst", -1, "x", "Burst not understood: x, expected a height in m or ft"},
        {"Mission", -1, "2.5d", ""},
        {"Preset", -1, "anything at all", ""},
        {"Mass", 0, "xyz",
         "Total mass not understood: xyz, expected a mass in kg or lb, or a ratio"},
        {"Mass", 3, "10%", ""},
        {"Dry", 2, "1e999",
         "Stage 2 Dry not understood: 1e999, expected a mass in kg or lb, or a ratio"},
        {"Thrust", 1, "",
         "Stage 1 Thrust not understood: (empty), expected a thrust in N, kgf or lbf, or G"},
        {"Thrust", 6, " ",
         "Hover Thrust not understood: (empty), expected a thrust in N, kgf or lbf, or G"},
        {"IspS", 1, "", ""},
        {"Area", 7, "big", "Payload Area not understood: big, expected a number"},
        {"Fuel", 1, "LOX/RP-1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldProblem(c.name, c.row, c.text), c.note)
            << c.name << "(" << c.row << ") " << c.text;
}

// Typing is called before each change and Settle once the entry is done. Settle returns the note,
// or an empty string, and on a refusal writes the remembered text back into the fields itself.
TEST(FieldChecks, ANoteTakesTheFieldBackToItsTextBeforeTheTyping) {
    LaunchFields f = DefaultMissionFields();
    FieldMemory memory;
    f.SetText("Lat", "40N");
    // Typed one key at a time: the good "1" on the way is not what the field goes back to.
    for (const char *typed : {"1", "1e", "1e9", "1e999"}) {
        // The calls see 40N, 1, 1e and 1e9 in turn. Only the first of them, before any key,
        // supplies the text to return to, even though "1" alone would be a valid latitude.
        memory.Typing(f, "Lat", -1);
        f.SetText("Lat", typed);
    }
    EXPECT_EQ(memory.Settle(f, "Lat", -1),
              "Latitude not understood: 1e999, expected degrees from 90S to 90N");
    EXPECT_EQ(f.Text("Lat"), "40N");

    // A good text is kept and becomes the one to go back to.
    memory.Typing(f, "Lat", -1);
    f.SetText("Lat", "12S");
    // Accepting 12S ends this entry, so the refusal of "abc" below must lead back to 12S and no
    // longer to 40N.
    EXPECT_EQ(memory.Settle(f, "Lat", -1), "");
    memory.Typing(f, "Lat", -1);
    f.SetText("Lat", "abc");
    EXPECT_NE(memory.Settle(f, "Lat", -1), "");
    EXPECT_EQ(f.Text("Lat"), "12S");

    // A refused date keeps the date before it.
    const std::string date = f.Text("Date");
    // The date is remembered apart from the latitude settled just before, so each field returns to
    // its own text.
    memory.Typing(f, "Date", -1);
    f.SetText("Date", "2024-13-45");
    EXPECT_NE(memory.Settle(f, "Date", -1), "");
    EXPECT_EQ(f.Text("Date"), date);

    // Stage rows alike; emptied, the thrust comes back.
    const std::string thrust = f.RowText("Thrust", 1);
    // The default thrust must hold some text, or getting it back could not be told from staying
    // empty.
    ASSERT_FALSE(thrust.empty());
    memory.Typing(f, "Thrust", 1);
    f.SetRowText("Thrust", 1, "");
    EXPECT_NE(memory.Settle(f, "Thrust", 1), "");
    EXPECT_EQ(f.RowText("Thrust", 1), thrust);
}

// Typing finds "nonsense" in the field, which is itself not understood and so cannot serve as the
// text to return to. Settle falls back on the longitude of DefaultMissionFields, read into design
// before the field was spoiled.
TEST(FieldChecks, WithNoGoodTextBeforeTheDefaultMissionsTextIsTaken) {
    LaunchFields f = DefaultMissionFields();
    const std::string design = f.Text("Lon");
    f.SetText("Lon", "nonsense"); // from a preset, never typed
    FieldMemory memory;
    memory.Typing(f, "Lon", -1);
    f.SetText("Lon", "nonsense2");
    EXPECT_NE(memory.Settle(f, "Lon", -1), "");
    EXPECT_EQ(f.Text("Lon"), design);
}

} // namespace
} // namespace tarvo
