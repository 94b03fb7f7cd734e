// The Setup window's target list over a small catalogue of two radio stations and two
// locations: the list follows the fields, the display bits come back as they were, drops of
// names are taken and other data refused, the clipboard and the keys edit the rows.
#include "engine/launch_fields.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/push_button.h"
#include "ui/main/services.h"
#include "ui/mission/setup_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <map>

namespace tarvo {
namespace {

// Each name maps to the kind that is stored as its target's data. A name that is not listed, such
// as Mars, gets kind 0 from the TargetKind hook and is not taken into the list.
const std::map<std::string, int32_t> Catalogue = {
    {"Kiruna", 7}, {"Wallops", 7}, {"Tenerife", 8}, {"Kourou", 8}};

class SetupTargetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        saved_ = MissionFields;
        // The fields and hooks are ready before the window is built, so the window never meets
        // leftovers of an earlier test.
        MissionFields = DefaultMissionFields();
        SimTime = 1;
        DebugMode = true;
        tools_ = RenderTools;
        services_ = MainServices;
        render_ = RenderHooks;
        PresetHooks.TargetKind = [](const std::string &name) {
            auto it = Catalogue.find(name);
            return it == Catalogue.end() ? 0 : it->second;
        };
        // Works on the real RenderTools bits so that the tests can read the outcome: mode 1 flips
        // the given bits, 0 clears them and other modes set them.
        MainServices.SetTools = [](int32_t bits, int32_t mode) {
            if (mode == 1)
                RenderTools ^= bits;
            else if (mode == 0)
                RenderTools &= ~bits;
            else
                RenderTools |= bits;
        };
        // Captures the fixture, so TearDown has to put the saved table back before the fixture is
        // gone.
        RenderHooks.ActivateSearch = [this] { ++searches_; };
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        setup_ = std::make_unique<SetupWindow>(main_.get());
    }
    void TearDown() override {
        // The window goes before the main form it was built on, and the fields are restored only
        // after that, so no live window reacts to them.
        setup_.reset();
        SetMainForm(nullptr);
        main_.reset();
        MissionFields = saved_;
        RenderTools = tools_;
        MainServices = services_;
        RenderHooks = render_;
        // This table was not saved in SetUp; it goes back to an empty one.
        PresetHooks = PresetHookTable{};
        SimTime = 0;
        DebugMode = false;
        Selected = {};
        ResetWindowModel();
    }
    // Reads the rows from the list widget, not from MissionFields, so comparisons cover the
    // refresh of the list too.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < setup_->Targets->ListCount(); ++i)
            rows.push_back(setup_->Targets->List(i));
        return rows;
    }
    void Add(std::initializer_list<const char *> names) {
        for (const char *n : names) {
            std::string name = n;
            setup_->AddItem(name, -1);
        }
    }
    // Replaces the selection: the old one is cleared first, then the rows, counted from 0, are
    // added one by one.
    void Select(std::initializer_list<int> rows) {
        setup_->SetSelection(false);
        for (int r : rows)
            setup_->Targets->SetSelected(r, true);
    }

    LaunchFields saved_;
    int32_t tools_ = 0;
    MainServiceTable services_;
    RenderHookTable render_;
    int searches_ = 0;
    std::unique_ptr<Form> main_;
    std::unique_ptr<SetupWindow> setup_;
};

TEST_F(SetupTargetsTest, ShowingAndHidingTheListLeavesTheDisplayBitsAsTheyWere) {
    // Covers all four combinations of the two display bits under the mask 0x30000; the other bits
    // keep the values they had before the test.
    for (int32_t start : {0, 0x10000, 0x20000, 0x30000}) {
        RenderTools = (tools_ & ~0x30000) | start;
        // Each call toggles, so the first shows the list and the second hides it. While it is
        // shown at least one of the two bits is on; hiding must bring back exactly the starting
        // pair.
        setup_->SetTargets(1, true);
        EXPECT_FALSE(setup_->Targets->isHidden());
        EXPECT_TRUE(setup_->Overview->isHidden());
        EXPECT_FALSE(setup_->MoveUp->isHidden());
        EXPECT_NE(RenderTools & 0x30000, 0) << std::hex << start;
        setup_->SetTargets(1, true);
        EXPECT_TRUE(setup_->Targets->isHidden());
        EXPECT_FALSE(setup_->Overview->isHidden());
        EXPECT_EQ(RenderTools & 0x30000, start) << std::hex << start;
    }
    EXPECT_EQ(searches_, 4); // no Search window: each showing asks for it

    RenderTools = tools_ & ~0x30000;
    searches_ = 0;
    // With false as the second argument the check still flips, but no search is asked for and the
    // display bits end up as they began.
    setup_->SetTargets(1, false);
    EXPECT_TRUE(Check("Setup.Targets").Checked());
    setup_->SetTargets(1, false);
    EXPECT_FALSE(Check("Setup.Targets").Checked());
    EXPECT_EQ(RenderTools & 0x30000, 0);
    EXPECT_EQ(searches_, 0);
}

TEST_F(SetupTargetsTest, TheListShowsTheFieldsTargetsAndSelectsTheRowAddedLast) {
    {
        // Changes made during the replacing reach the window when this object goes out of scope,
        // so the rows are checked after the block.
        FieldsReplacing replacing;
        MissionFields.Targets = {{"Kiruna", 7}, {"Tenerife", 8}};
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Kiruna", "Tenerife"}));
    EXPECT_EQ(setup_->Targets->ItemData(1), 8);
    // Kiruna is already in the list, so only two of the three names are added and the count
    // becomes 4.
    Add({"Wallops", "Kourou", "Kiruna"});
    ASSERT_EQ(MissionFields.Targets.size(), 4u);
    // -1 picks the last row, here row 3. An index past the end, such as 99 below, leaves the
    // selection as it is.
    setup_->SelectItem(-1, false);
    EXPECT_EQ(setup_->Targets->ListIndex(), 3);
    EXPECT_EQ(setup_->Targets->SelCount(), 1);
    EXPECT_TRUE(setup_->Targets->Selected(3));
    EXPECT_EQ(Selected.Kind, 0); // not selected in the scene
    setup_->SelectItem(99, false);
    EXPECT_TRUE(setup_->Targets->Selected(3));
    setup_->SetSelection(true);
    EXPECT_EQ(setup_->Targets->SelCount(), 4);
}

TEST_F(SetupTargetsTest, CopyAndPasteGoThroughTheClipboardAsLines) {
    Add({"Kiruna", "Tenerife", "Wallops"});
    setup_->SetSelection(true);
    setup_->CopyTargets();
    EXPECT_EQ(ClipboardText(), "Kiruna\r\nTenerife\r\nWallops\r\n");
    // All three names are listed already, so pasting them back adds nothing.
    setup_->PasteTargets();
    EXPECT_EQ(Rows().size(), 3u);
    ClipboardSetText("Kourou\r\nMars\r\n\r\nWallops\r\n");
    setup_->DeleteTargets();
    EXPECT_TRUE(Rows().empty());
    setup_->PasteTargets();
    // Mars is skipped as unknown, and the reading ends at the blank line: Wallops comes after it
    // and is not taken, although its row was deleted.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Kourou"});
}

TEST_F(SetupTargetsTest, TheKeysMoveAndDeleteTheSelectedRows) {
    Add({"Kiruna", "Tenerife", "Wallops", "Kourou"});
    Select({1, 3});
    test::Key(*setup_->Targets, Qt::Key_Up, Qt::AltModifier);
    // Rows 1 and 3 each change places with the row above, and the selection travels with them to
    // rows 0 and 2, so a repeated key keeps moving the same names.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Tenerife", "Kiruna", "Kourou", "Wallops"}));
    EXPECT_TRUE(setup_->Targets->Selected(0));
    EXPECT_TRUE(setup_->Targets->Selected(2));
    setup_->MoveTargets(true); // row 0 among them: nothing
    EXPECT_EQ(Rows()[0], "Tenerife");
    test::Key(*setup_->Targets, Qt::Key_Delete);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Kiruna", "Wallops"}));
    // Wallops has become row 1 and still carries its kind 7: the data moves and stays with its
    // name.
    EXPECT_EQ(MissionFields.Targets[1].Data, 7);
}

// A drag over the list and its drop, as a stand-in drag source sends them.
struct Dropped {
    bool accepted;
    Qt::DropAction action;
};
// Sends one event straight to the widget and reads the answer from it, which works because
// sendEvent returns only after the event is handled. DragMove stands for the drag arriving and is
// sent as a drag-enter event; other types send the drop.
Dropped DragOverAndDrop(QWidget &target, const QMimeData &data, QEvent::Type type) {
    const QPoint at(5, 5);
    if (type == QEvent::DragMove) {
        QDragEnterEvent over(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(&target, &over);
        return {over.isAccepted(), over.dropAction()};
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

TEST_F(SetupTargetsTest, DropsOfNamesAreTakenAndOtherDataRefused) {
    // A scroll area receives its drag events on the viewport, so the events go there and not to
    // the list itself.
    QWidget &viewport = *setup_->Targets->viewport();
    QMimeData names;
    names.setData(TargetNamesMimeType, "Kiruna\r\nMars\r\nKourou\r\n");
    QMimeData text;
    // Plain text arrives with bare line feeds, while the private type above uses CR LF; both have
    // to be split into names.
    text.setText("Wallops\nKiruna\n");
    QMimeData other;
    other.setData("image/png", "\x89PNG");
    struct Case {
        const char *what;
        const QMimeData *data;
        bool taken;
        // The rows add up, since all cases share one window: the text case adds Wallops only,
        // because Kiruna came with the first drop. Reordering the cases changes the expected
        // lists.
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the private type", &names, true, {"Kiruna", "Kourou"}},
        {"plain text", &text, true, {"Kiruna", "Kourou", "Wallops"}},
        {"an image", &other, false, {"Kiruna", "Kourou", "Wallops"}},
    };
    for (const Case &c : cases) {
        const Dropped over = DragOverAndDrop(viewport, *c.data, QEvent::DragMove);
        EXPECT_EQ(over.accepted, c.taken) << c.what;
        EXPECT_EQ(over.action, c.taken ? Qt::MoveAction : Qt::IgnoreAction) << c.what;
        const Dropped drop = DragOverAndDrop(viewport, *c.data, QEvent::Drop);
        EXPECT_EQ(drop.accepted, c.taken) << c.what;
        if (c.taken) { // a refused drop is told by not accepting it
            EXPECT_EQ(drop.action, Qt::MoveAction) << c.what;
        }
        EXPECT_EQ(Rows(), c.rows) << c.what;
    }
}

} // namespace
} // namespace tarvo
