// Panel sizes in text cells: the cell rule, each sizer's client, the Data panel's modes and the
// start-up layout pass, with fixed text measures.
#include "platform/toolkit/font_measure.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/views.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// "O", "C" 7 px, three tabs 21 px, line 13 px.
constexpr FontMeasures At9{9, 7, 7, 21, 13};

// The cell rule changes just above 9 points while the measured text stays the same. Up to 9 points
// a cell is 19 by 20 pixels, so the Editor gets 22 × 19 + 3 = 421 by 13 × 20 + 3 = 263. Above that
// the width is 7 × 7 / 3 = 16.33, and 22 × 16.33 + 3 = 362.33 gives 362.
TEST(TextCells, NinePointsAndBelowTakeThePaddedCellAboveTheScaledOne) {
    test::UiApp();
    const FixedFontMeasure fixed(7, 13);
    SetFontMeasure(&fixed);
    struct Case {
        double points;
        int width, height; // the Editor: 22 × 13 cells
    } cases[] = {{8, 421, 263}, {9, 421, 263}, {9.75, 362, 251}, {10, 362, 251}};
    for (const Case &c : cases) {
        QWidget w;
        QFont f = w.font();
        f.setPointSizeF(c.points);
        w.setFont(f);
        const FontMeasures m = MeasuresOf(w);
        EXPECT_EQ(SizerClient(Sizer::Editor, m), (ClientSize{c.width, c.height})) << c.points;
        // FormWidthFor must agree with the sizer's width for the same 22 columns.
        EXPECT_EQ(FormWidthFor(w, 22), c.width) << c.points;
    }
    // The measure is a local behind a global pointer, so the pointer is cleared before the local
    // goes.
    SetFontMeasure(nullptr);
}

// Most panels take whole or half cells plus 3 pixels: Setup opens from 9.5 to 26 columns, 26 × 19
// + 3 = 497, with its height unchanged. Search sets a width only, so its height is nullopt.
TEST(TextCells, EverySizerAsksForItsClient) {
    const FontMeasures link{10, 8, 8, 24, 14}; // the Map follows the Link panel's own font
    struct Case {
        Sizer sizer;
        bool toggle;
        ClientSize client;
    } cases[] = {
        {Sizer::Log, false, {273, 332}}, // 25.5 × 13 = 331.5: halves to even
        {Sizer::Graph, false, {381, 164}},
        {Sizer::Setup, false, {184, 143}}, // 9.5 × 19 + 3 = 183.5: half up
        {Sizer::Setup, true, {497, 143}},
        {Sizer::Editor, false, {421, 263}},
        {Sizer::Link, false, {364, 263}},
        {Sizer::Options, false, {326, 518}},
        {Sizer::Colors, false, {174, 518}},
        {Sizer::Preset, false, {858, 423}},
        {Sizer::Notepad, false, {560, 442}},
        {Sizer::Search, false, {126, std::nullopt}},
        {Sizer::Axes, false, {136, 263}},
        {Sizer::Calc, false, {117, 143}},
        {Sizer::Burn, false, {469, 283}},
        {Sizer::Burn, true, {621, 283}},
        {Sizer::Map, false, {358, 322}}, // 19 × 8 × 7 / 3 + 3 = 357.67; 0.9 × 358 = 322.2
        {Sizer::Graph2, false, {381, 164}},
        {Sizer::InputBox, false, {315, 117}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SizerClient(c.sizer, At9, c.toggle, &link), c.client)
            << SizerPanel(c.sizer) << " " << c.toggle;
    // The two rounding rules part at an even whole part plus one half.
    const FontMeasures half{9, 6.5, 6.5, 19.5, 13};
    // 45 × 6.5 = 292.5, which half up would make 293.
    EXPECT_EQ(SizerClient(Sizer::InputBox, half)->width, 292); // 292.5, halves to even
    // The cell is 18.5 pixels wide here and 19 × 18.5 + 3 = 354.5, which halves to even would make
    // 354.
    EXPECT_EQ(SizerClient(Sizer::Link, half)->width, 355);     // 354.5, half up
    EXPECT_FALSE(SizerClient(Sizer::Map, At9));                // no Link panel to measure
    EXPECT_FALSE(SizerClient(Sizer::Data, At9));
}

// Mode -1 steps down from the stored mode and wraps from 1 to 3, mode 0 keeps the stored one, and
// a positive mode is taken itself; the result stays within 1 to 3.
TEST(DataPanel, ModesStepAndStayInRange) {
    int32_t mode = 3;
    std::vector<int32_t> steps;
    for (int i = 0; i < 3; ++i)
        steps.push_back(mode = NextDataMode(-1, mode));
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 1, 3}));
    struct Case {
        int32_t mode, stored, used;
    } cases[] = {
        {0, 2, 2}, {1, 3, 1}, {0, 0, 1}, {0, 99, 3}, {0, INT32_MIN, 1}, {-1, INT32_MIN, 3},
        {-1, 9, 3}, {7, 1, 3},
    };
    // For -1 the step comes before the upper bound: 9 steps to 8 and is held at 3, while bounding
    // first would give 2. INT32_MIN has to reach 3 without overflowing in the step.
    for (const Case &c : cases)
        EXPECT_EQ(NextDataMode(c.mode, c.stored), c.used) << c.mode << " " << c.stored;
    // 15 × 7 + 4 = 109 wide and 3 × 13 + 4 = 43 high; the ten rows do not count in mode 1.
    EXPECT_EQ(DataClient(1, 10, At9), (ClientSize{109, 43}));
    EXPECT_EQ(DataClient(2, 0, At9), (ClientSize{179, 4}));
    // Mode 2 grows by a text line per row: 5 × 13 + 4 = 69, and no rows leave just the 4 pixels.
    EXPECT_EQ(DataClient(2, 5, At9), (ClientSize{179, 69}));
    EXPECT_EQ(DataClient(3, 10, At9), (ClientSize{102, 706}));
}

TEST(DataPanel, RowsAreTheSetBitsOfBothWords) {
    const int32_t tools = DataTools, ext = DataToolsExt;
    DataTools = 0b1011;
    DataToolsExt = int32_t(0x80000001u); // the sign bit is a row too
    // Three bits from 0b1011 and two from 0x80000001.
    EXPECT_EQ(DataRowCount(), 5);
    DataTools = tools, DataToolsExt = ext;
}

// Unlike NextDataMode alone, SizeDataPanel also writes the corrected mode back to DataMode and
// resizes the registered window, so this case needs a real window on the screen.
TEST(DataPanel, SizingAStandInTakesAStoredModeOutOfRangeToTheNearest) {
    test::UiApp();
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    const FixedFontMeasure fixed(7, 13);
    SetFontMeasure(&fixed);
    PanelForm data(nullptr);
    data.Move(200 * 15, 200 * 15, 300 * 15, 300 * 15);
    data.Show();
    test::WaitExposed(data);
    // The frame appears some time after the window does; sizing before that would mix with the
    // window manager's own changes.
    test::WaitFor([&] { return data.frameGeometry() != data.geometry(); });
    RegisterWindow("Data", &data);
    const int32_t tools = DataTools, ext = DataToolsExt, stored = DataMode;
    DataTools = 0b111, DataToolsExt = 0;
    DataMode = 0;
    // The window manager's answer to one resize must not overtake the next request.
    const auto settle = [&data] { test::WaitSettled(data); };
    settle();
    SizeDataPanel(0); // mode 1: 15 × 3
    EXPECT_EQ(DataMode, 1);
    test::WaitFor([&] { return data.ScaleWidth() == 109 && data.ScaleHeight() == 43; });
    settle();
    EXPECT_EQ(data.ScaleWidth(), 109);
    EXPECT_EQ(data.ScaleHeight(), 43);
    SizeDataPanel(2); // 25 × 3 rows
    // With three rows modes 1 and 2 are both 43 pixels high, so only the width shows that the
    // resize has arrived.
    test::WaitFor([&] { return data.ScaleWidth() == 179; });
    EXPECT_EQ(data.ScaleWidth(), 179);
    EXPECT_EQ(data.ScaleHeight(), 43);
    // The panel is a local, so its registration has to end before it does.
    RegisterWindow("Data", nullptr);
    DataTools = tools, DataToolsExt = ext, DataMode = stored;
    SetFontMeasure(nullptr);
}

// The columns and rows are counts, and the cell size follows from the client: (300 - 3) / 9.5 =
// 31.26 gives 31-pixel cells, and 9.5 × 31 + 3 = 297.5 becomes 298. The nearest size is taken, so
// 600 at 26 columns grows to 601.
TEST(CellSnap, TheClientBecomesWholeCellsPlusTheMargin) {
    struct Case {
        int w, h;
        double cols, rows;
        ClientSize snapped;
    } cases[] = {
        {184, 143, 9.5, 7, {184, 143}}, // the Setup sizer's own size stays
        {250, 160, 9.5, 7, {250, 157}},
        {251, 150, 9.5, 7, {250, 150}}, // 9.5 × 26 + 3: the half cell's pixel rounds up
        {300, 143, 9.5, 7, {298, 143}}, // 31-pixel cells: 297.5 rounds up
        {497, 143, 26, 7, {497, 143}},
        {600, 200, 26, 7, {601, 199}},
        {40, 20, 9.5, 7, {41, 17}},
    };
    for (const Case &c : cases) {
        const ClientSize once = SnappedClient(c.w, c.h, c.cols, c.rows);
        EXPECT_EQ(once, c.snapped) << c.w << "x" << c.h << " in " << c.cols;
        // Snapping a snapped size must change nothing, or a window that snaps in its own resize
        // handler would creep.
        EXPECT_EQ(SnappedClient(once.width, *once.height, c.cols, c.rows), once)
            << "a second snap of " << c.w << "x" << c.h;
    }
}

TEST(CellSnap, AWindowSnapsLaysOutOnceAndIgnoresItsOwnResizeAndTheStart) {
    test::UiApp();
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    const FixedFontMeasure fixed(7, 13);
    SetFontMeasure(&fixed);
    PanelForm form(nullptr);
    QFont f = form.font();
    f.setPointSizeF(9);
    form.setFont(f);
    form.Move(200 * 15, 200 * 15, 300 * 15, 300 * 15);
    form.Show();
    test::WaitExposed(form);
    test::WaitFor([&] { return form.frameGeometry() != form.geometry(); });
    bool resizing = false;
    int layouts = 0;
    // The handler runs again for the resize that the snap itself causes; the shared resizing flag
    // is set during the layout and turns that inner call away.
    form.Resize = [&] {
        SnapToCells(form, resizing, 9.5, 7, [&] {
            EXPECT_TRUE(resizing);
            ++layouts;
        });
    };
    // The window manager's answer to one resize must not overtake the next request.
    const auto settle = [&form] { test::WaitSettled(form); };
    settle();
    SizeForm(form, 9.5, 7); // 9 points: 19 by 20 pixel cells
    test::WaitFor([&] { return form.ScaleWidth() == 184 && form.ScaleHeight() == 143; });
    settle();
    EXPECT_EQ(form.ScaleWidth(), 184);
    EXPECT_EQ(form.ScaleHeight(), 143);

    // (251 - 3) / 9.5 rounds to 26 and (159 - 3) / 7 to 22, giving 9.5 × 26 + 3 = 250 by 7 × 22 +
    // 3 = 157.
    ResizeClient(form, 251, 159, false); // a hand resize to an odd size
    test::WaitFor([&] { return form.ScaleWidth() == 250 && form.ScaleHeight() == 157; });
    settle();
    EXPECT_EQ(form.ScaleWidth(), 250);
    EXPECT_EQ(form.ScaleHeight(), 157);
    EXPECT_FALSE(resizing);
    const int before = layouts;
    // At least one layout for SizeForm and one for the hand resize; the window manager may cause
    // more, so the exact number is left open.
    EXPECT_GE(before, 2);

    Starting = true;
    // 26 columns do not fit a width of 250, so a snap that did run would show in the width checked
    // below.
    EXPECT_FALSE(SnapToCells(form, resizing, 26, 7, nullptr));
    Starting = false;
    resizing = true;
    EXPECT_FALSE(SnapToCells(form, resizing, 26, 7, nullptr));
    resizing = false;
    EXPECT_EQ(layouts, before);
    EXPECT_EQ(form.ScaleWidth(), 250);
    // The handler refers to resizing and layouts, which are destroyed before the form, so it is
    // taken off first.
    form.Resize = nullptr;
    SetFontMeasure(nullptr);
}

// The registration order differs from the expected one on purpose, which shows that the order
// comes from LayoutPanels.
TEST(LayoutPanels, RunsTheResizeHandlersInLayoutOrderSkippingMissingWindows) {
    test::UiApp();
    std::vector<std::string> calls;
    const char *registered[] = {"Search", "Colors", "Setup", "Editor", "Burn", "Data"};
    std::vector<std::unique_ptr<PanelForm>> panels;
    for (const char *name : registered) {
        panels.push_back(std::make_unique<PanelForm>(nullptr));
        panels.back()->Resize = [&calls, name] { calls.push_back(name); };
        RegisterWindow(name, panels.back().get());
    }
    LayoutPanels();
    // Data has a handler and is registered, yet this pass does not call it.
    EXPECT_EQ(calls, (std::vector<std::string>{"Setup", "Editor", "Colors", "Burn", "Search"}));
    for (const char *name : registered)
        RegisterWindow(name, nullptr);
}

} // namespace
} // namespace tarvo
