// The zoomed layouts on a stand-in window: a client area with a named widget for every control
// the layout knows (picture boxes holding their own), checked against the designed numbers.
#include "ui/main/scaled_layouts.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <map>
#include <memory>
#include <set>

namespace tarvo {
namespace {

// A window with the controls of a layout for the given state; names in `missing` are left out.
class StandIn {
public:
    // The widgets come from the design itself: DesignOf lists the placements for this state, and
    // each becomes a bare QWidget under its own name, which is how ApplyLayout and Get can find it
    // later. state_ is a copy, and its client is filled in before DesignOf or ApplyLayout receives
    // it.
    StandIn(LayoutKind kind, const LayoutView &state, std::set<std::string> missing = {})
        : kind_(kind), state_(state) {
        // Qt needs an application object before the first QWidget is made, so this call has to
        // come first.
        test::UiApp();
        client_ = std::make_unique<QWidget>();
        state_.client = client_.get();
        design_ = DesignOf(kind, state_);
        for (const DesignPlacement &p : design_.controls) {
            // An index below 0 marks a control that stands alone; the others get the element
            // spelling, such as "Stage(3)", and entries of `missing` have to match that spelling
            // exactly.
            const std::string name = p.index < 0 ? p.name : ElementName(p.name, p.index);
            if (missing.count(name))
                continue;
            // The Qt parent owns the widget, so nothing here deletes it.
            auto *w = new QWidget(Container(p.container));
            w->setObjectName(QString::fromStdString(name));
        }
        // These three layouts also move a selection frame, which is added by hand here. Its 1 x 1
        // start rectangle lets a test tell a frame that was left alone from one that was placed.
        const bool framed =
            kind == LayoutKind::Stages || kind == LayoutKind::Editor || kind == LayoutKind::Link;
        if (framed && !missing.count("Cursor")) {
            auto *cursor = new QWidget(client_.get());
            cursor->setObjectName("Cursor");
            cursor->setGeometry(0, 0, 1, 1);
        }
    }

    // The search goes through all levels below its root, so from the client it also reaches
    // controls inside containers; `in` narrows it to one container. Returns null when no widget
    // has the name.
    QWidget *Get(const std::string &name, int32_t index = -1, const std::string &in = "") const {
        QWidget *root = in.empty() ? client_.get() : Container(in);
        return root->findChild<QWidget *>(
            QString::fromStdString(index < 0 ? name : ElementName(name, index)));
    }
    // A control that is not there gives a rectangle of -1s, so a comparison fails with a readable
    // message instead of a null pointer being followed.
    QRect At(const std::string &name, int32_t index = -1, const std::string &in = "") const {
        QWidget *w = Get(name, index, in);
        return w ? w->geometry() : QRect(-1, -1, -1, -1);
    }
    // Lays the window out at a client size (the design size by default).
    void Layout(int w = 0, int h = 0) {
        // The resize comes first because the layout scales to the client's current size. Width and
        // height fall back to the design size separately.
        client_->resize(w ? w : design_.width, h ? h : design_.height);
        ApplyLayout(kind_, state_);
    }
    const DesignLayout &Design() const { return design_; }

private:
    // Finds or makes the parent for a placement; an empty name means the client itself. A widget
    // that already has the name is reused, so a container that is itself a placed control is not
    // made twice. Results are cached, which is why a const method writes to a mutable map.
    QWidget *Container(const std::string &name) const {
        if (name.empty())
            return client_.get();
        auto &c = containers_[name];
        if (!c) {
            c = client_->findChild<QWidget *>(QString::fromStdString(name));
            if (!c) {
                c = new QWidget(client_.get());
                c->setObjectName(QString::fromStdString(name));
            }
        }
        return c;
    }

    LayoutKind kind_;
    LayoutView state_;
    // Owns the whole widget tree through Qt's parent links; the pointers in containers_ only refer
    // into it.
    std::unique_ptr<QWidget> client_;
    DesignLayout design_;
    mutable std::map<std::string, QWidget *> containers_;
};

// One flag sets all three toggles, so a case need not say which of them its window has. For
// Stages, num is the number of stages in use and pos the row that the frame surrounds.
LayoutView State(bool pressed = false, int32_t num = 0, int32_t pos = 1) {
    LayoutView v;
    v.ShowOverview = v.ShowParameters = v.ShowLog = pressed;
    v.Num = num;
    v.Pos = pos;
    return v;
}

struct WindowCase {
    const char *what;
    LayoutKind kind;
    LayoutView state;
    int32_t width, height; // the design size
};

// The Stages heights show how the state changes the design: 63 without stages, 63 + 2 * 20 = 103
// with two, and 63 + 5 * 20 = 163 with the parameters, when all five rows count although Num is 2.
const WindowCase Windows[] = {
    {"Setup with the overview", LayoutKind::Setup, State(true), 523, 143},
    {"Setup without", LayoutKind::Setup, State(false), 193, 143},
    {"Stages with parameters", LayoutKind::Stages, State(true, 2, 3), 523, 163},
    {"Stages of 2 stages", LayoutKind::Stages, State(false, 2), 333, 103},
    {"Stages of none", LayoutKind::Stages, State(false, 0), 333, 63},
    {"Preset", LayoutKind::Preset, State(), 903, 423},
    {"Options", LayoutKind::Options, State(), 343, 518},
    {"Editor", LayoutKind::Editor, State(), 443, 263},
    {"Burn with the log", LayoutKind::Burn, State(true), 653, 283},
    {"Burn without", LayoutKind::Burn, State(false), 493, 283},
    {"Link", LayoutKind::Link, State(false, 0, 0), 383, 263},
    {"Axes", LayoutKind::Axes, State(), 143, 263},
    {"Calc", LayoutKind::Calc, State(), 123, 143},
};

TEST(ScaledLayouts, AtTheDesignSizeEveryControlKeepsItsDesignRectangle) {
    for (const WindowCase &c : Windows) {
        // Each case gets a fresh window, so no geometry carries over from the one before.
        StandIn window(c.kind, c.state);
        EXPECT_EQ(window.Design().width, c.width) << c.what;
        EXPECT_EQ(window.Design().height, c.height) << c.what;
        window.Layout();
        // At the design size the scale is 1, so even the rounding must leave the numbers alone.
        // Passing the container keeps the lookup from finding a control of the same name
        // elsewhere.
        for (const DesignPlacement &p : window.Design().controls)
            EXPECT_EQ(window.At(p.name, p.index, p.container),
                      QRect(p.left, p.top, p.width, p.height))
                << c.what << ": " << p.container << " " << p.name << "(" << p.index << ")";
    }
}

// Rectangles as the windows were designed, and as they are zoomed.
TEST(ScaledLayouts, ControlsLandWhereTheDesignPutsThem) {
    struct Case {
        LayoutKind kind;
        LayoutView state;
        int width, height; // client; 0 the design size
        // The name has to be spelled as the layout spells it; one that is not found compares as a
        // rectangle of -1s.
        const char *container, *name;
        int32_t index;
        // Relative to the control's parent, as QWidget geometry is, so a control on a tab counts
        // from the tab's corner. Example: Lat is designed at (100, 45, 90, 15) in 523 x 143; at
        // 627 x 171 its left is 100 * 627 / 523 = 119.9, so 120, and its top 45 * 171 / 143 =
        // 53.8, so 54.
        QRect expected;
    } cases[] = {
        {LayoutKind::Setup, State(true), 627, 171, "", "Lat", -1, {120, 54, 108, 18}},
        {LayoutKind::Setup, State(true), 419, 115, "", "Lat", -1, {80, 36, 72, 12}},
        {LayoutKind::Setup, State(true), 0, 0, "", "Brake", -1, {200, 125, 95, 15}},
        {LayoutKind::Options, State(), 411, 621, "", "TabScreen", -1, {0, 30, 411, 591}},
        {LayoutKind::Options,
         State(),
         411,
         621,
         "TabScreen",
         "AbsoulteTemp",
         -1,
         {216, 102, 192, 18}},
        {LayoutKind::Options,
         State(),
         0,
         0,
         "TabSimulation",
         "LogAirspaces",
         -1,
         {195, 405, 130, 15}},
        {LayoutKind::Options,
         State(),
         0,
         0,
         "TabEvents",
         "AsteroidFaraway",
         -1,
         {190, 470, 150, 15}},
        {LayoutKind::Options,
         State(),
         0,
         0,
         "TabEvents",
         "StationAvailable",
         -1,
         {5, 390, 165, 15}},
        {LayoutKind::Options, State(), 0, 0, "TabTools", "Trace", -1, {170, 465, 85, 15}},
        {LayoutKind::Options, State(), 0, 0, "TabScreen", "VideoFPS", -1, {26, 145, 134, 15}},
        {LayoutKind::Options,
         State(),
         0,
         0,
         "TabOptions",
         "AirwaysAltitude",
         -1,
         {180, 465, 160, 15}},
        {LayoutKind::Calc, State(), 63, 73, "", "Calc", -1, {15, 63, 31, 9}},
        {LayoutKind::Preset, State(), 0, 0, "", "StgActive", 6, {225, 120, 15, 15}},
        {LayoutKind::Preset, State(), 0, 0, "", "StgEmmisivity", 7, {490, 311, 35, 15}},
        {LayoutKind::Preset, State(), 0, 0, "", "lStageD", -1, {451, 200, 10, 15}},
        {LayoutKind::Preset, State(), 0, 0, "", "pBasicDesign", -1, {245, 10, 374, 13}},
        {LayoutKind::Burn, State(false), 0, 0, "Pic", "iWarning", -1, {5, 5, 16, 16}},
        {LayoutKind::Link, State(), 0, 0, "", "Ping", 2, {5, 225, 120, 15}},
        {LayoutKind::Link, State(), 0, 0, "", "LinkPort", 2, {5, 65, 120, 15}},
        {LayoutKind::Axes, State(), 0, 0, "", "UThrustR", -1, {123, 105, 18, 15}},
        {LayoutKind::Axes, State(), 0, 0, "", "RThrust", -1, {5, 65, 110, 15}},
        {LayoutKind::Editor, State(), 0, 0, "", "IspV", -1, {350, 245, 90, 15}},
        {LayoutKind::Editor, State(), 0, 0, "", "Component", 6, {60, 105, 150, 15}},
        {LayoutKind::Stages, State(true), 0, 0, "", "IspV", 7, {490, 125, 30, 15}},
    };
    for (const Case &c : cases) {
        StandIn window(c.kind, c.state);
        window.Layout(c.width, c.height);
        EXPECT_EQ(window.At(c.name, c.index, c.container), c.expected)
            << c.container << " " << c.name << "(" << c.index << ") at " << c.width << " x "
            << c.height;
    }
}

TEST(ScaledLayouts, ScaleControlRoundsHalvesUpAndKeepsValuesItCannotCompute) {
    test::UiApp();
    // The order matters: locals are destroyed in reverse, so the control leaves its parent before
    // the parent goes. The other way round, the parent would delete a child that lives on the
    // stack.
    QWidget parent, control(&parent);
    // After the design rectangle come the client size and then the design size. Here the factors
    // are 1 / 2 across and 3 / 2 down, so the left is 5 * 1 / 2 = 2.5 and the top 7 * 3 / 2 =
    // 10.5.
    ScaleControl(control, 5, 7, 3, 1, 1, 3, 2, 2, KeepVisibility);
    EXPECT_EQ(control.geometry(), QRect(3, 11, 2, 2)); // 2.5, 10.5, 1.5, 1.5 all round up
    // Tells rounding halves up from rounding them away from zero, which would give -3.
    ScaleControl(control, -5, 4, 6, 8, 1, 1, 2, 1, KeepVisibility);
    EXPECT_EQ(control.pos(), QPoint(-2, 4)); // -2.5 rounds up to -2
    // A design width of 0 gives no factor: left and width keep their design values.
    ScaleControl(control, 7, 10, 9, 20, 100, 50, 0, 100, KeepVisibility);
    // The height still has its factor of 50 / 100, so the top goes from 10 to 5 and the height
    // from 20 to 10: the two axes are independent.
    EXPECT_EQ(control.geometry(), QRect(7, 5, 9, 10));
}

TEST(ScaledLayouts, VisibilityModes) {
    test::UiApp();
    struct Case {
        bool hidden, enabled;
        int32_t mode;
        bool hiddenAfter, enabledAfter;
    } cases[] = {
        {true, false, KeepVisibility, true, false},
        {false, true, KeepVisibility, false, true},
        {false, true, HideControl, true, false},
        {true, false, ShowControl, false, true},
    };
    for (const Case &c : cases) {
        QWidget parent, control(&parent);
        control.setHidden(c.hidden);
        control.setEnabled(c.enabled);
        ScaleControl(control, 1, 2, 3, 4, 10, 10, 10, 10, c.mode);
        // isHidden reads the control's own flag. isVisible would be false in every case, because
        // the parent is never shown.
        EXPECT_EQ(control.isHidden(), c.hiddenAfter) << c.mode;
        EXPECT_EQ(control.isEnabled(), c.enabledAfter) << c.mode;
        // The rectangle is set in every mode, for a control that ends up hidden as well.
        EXPECT_EQ(control.geometry(), QRect(1, 2, 3, 4));
    }
}

TEST(ScaledLayouts, StagesWithParametersReleasedShowOnlyTheStagesInUse) {
    StandIn window(LayoutKind::Stages, State(false, 2, 1));
    // Shown beforehand, so that the check at the end proves the layout hid it.
    window.Get("Cursor")->show();
    window.Layout(333, 103);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(window.Get("Stage", i)->isHidden(), i > 2) << i;
        EXPECT_EQ(window.Get("Fuel", i)->isEnabled(), i <= 2) << i;
        EXPECT_EQ(window.Get("Mass", i)->isHidden(), i > 2) << i;
    }
    EXPECT_FALSE(window.Get("Mass", 6)->isHidden());
    // Rows start at 5 + 20 * row. With two stages in use the hover row moves up to row 3, at 65,
    // and the payload row to row 4, at 85.
    EXPECT_EQ(window.At("Mass", 6).top(), 65);   // the hover row
    EXPECT_EQ(window.At("Mass", 7).top(), 85);   // the payload row
    EXPECT_EQ(window.At("Parachute").top(), 85); // the bottom row
    EXPECT_GE(window.At("Area", 1).left(), 333); // the parameter column is out of sight
    EXPECT_TRUE(window.Get("Cursor")->isHidden());
}

TEST(ScaledLayouts, StagesWithParametersPressedFrameTheSelectedRow) {
    StandIn window(LayoutKind::Stages, State(true, 2, 3));
    // Hidden beforehand to prove that the layout shows it again: with the parameters pressed all
    // five rows appear, although only two stages are in use.
    window.Get("Stage", 4)->hide();
    window.Layout(523, 163);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(window.Get("Stage", i)->isHidden()) << i;
        EXPECT_TRUE(window.Get("Delay", i)->isEnabled()) << i;
    }
    EXPECT_EQ(window.At("Mass", 7).top(), 145);
    EXPECT_FALSE(window.Get("Cursor")->isHidden());
    EXPECT_EQ(window.At("Cursor"), QRect(3, 63, 330, 20)); // round Mass(3) at top 65
    // Zoomed, the frame follows the placed controls: at cells of 30 pixels.
    window.Layout(784, 244);
    const QRect stage1 = window.At("Stage", 1), sel = window.At("SelFuel", 1);
    EXPECT_EQ(window.At("Cursor"),
              QRect(stage1.left() - 2, window.At("Mass", 3).top() - 2,
                    sel.left() + sel.width() - stage1.left() + 5, stage1.height() + 5));
}

TEST(ScaledLayouts, EditorAndLinkFramesAtTheDesignSizeKeepTheirVisibility) {
    // Editor rows count from 1: position 1 puts the frame's top at 3 and position 6 at 103, two
    // pixels above Component(6), whose top is 105.
    for (int32_t pos : {1, 6}) {
        StandIn editor(LayoutKind::Editor, State(false, 0, pos));
        editor.Get("Cursor")->hide();
        editor.Layout();
        EXPECT_EQ(editor.At("Cursor"), QRect(3, 20 * pos - 17, 211, 20)) << pos;
        EXPECT_TRUE(editor.Get("Cursor")->isHidden());
    }
    // Link rows count from 0, so position 2 gives 23 + 40 = 63. The frame is left unhidden here,
    // the opposite of the Editor case, so both states are seen to survive.
    for (int32_t pos : {0, 2}) {
        StandIn link(LayoutKind::Link, State(false, 0, pos));
        link.Layout();
        EXPECT_EQ(link.At("Cursor"), QRect(2, 23 + 20 * pos, 126, 20)) << pos;
        EXPECT_FALSE(link.Get("Cursor")->isHidden());
    }
}

TEST(ScaledLayouts, ControlsBeyondTheDesignWidthGoOutOfSightWithTheirVisibility) {
    StandIn burn(LayoutKind::Burn, State(false));
    burn.Get("Txt")->hide();
    burn.Layout(493 * 2, 283 * 2);
    // Without the log the text is put past the right edge rather than hidden, so its hidden flag
    // still holds what was set before the layout.
    EXPECT_GT(burn.At("Txt").left(), 493 * 2);
    EXPECT_TRUE(burn.Get("Txt")->isHidden());
    StandIn setup(LayoutKind::Setup, State(false));
    setup.Layout();
    EXPECT_GT(setup.At("Overview").left(), 193);
    EXPECT_GT(setup.At("TimeStep").left(), 193);
    EXPECT_FALSE(setup.Get("Overview")->isHidden());
}

TEST(ScaledLayouts, MissingControlsAreSkippedAndTheRestIsPlaced) {
    // Row 0 of Stages holds only Mass(0); a window without some elements, or without its
    // frame's row, lays out the others.
    StandIn stages(LayoutKind::Stages, State(true, 5, 4), {"Stage(3)", "Mass(4)", "Sep"});
    // Twice the design size of 523 x 163, so the expected rectangles are the designed ones
    // doubled: Stage(2) goes from (5, 45, 60, 15) to (10, 90, 120, 30).
    stages.Layout(1046, 326);
    EXPECT_EQ(stages.At("Mass", 0), QRect(10, 10, 210, 30));
    EXPECT_EQ(stages.At("Stage", 2), QRect(10, 90, 120, 30));
    EXPECT_EQ(stages.At("Cursor"), QRect(0, 0, 1, 1)); // no Mass(4): the frame stays
    StandIn preset(LayoutKind::Preset, State(), {"StgMass(2)"});
    preset.Layout();
    EXPECT_EQ(preset.Get("StgActive", 7), nullptr);
    EXPECT_EQ(preset.At("pStg", 7), QRect(243, 136, 45, 15));
    LayoutOptions(LayoutView{}); // no window: nothing
}

} // namespace
} // namespace tarvo
