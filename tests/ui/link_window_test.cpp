// The Link window: its keys round the command box, the Enter that sends a line to a pseudo-
// terminal, the waypoint number, the port lists, the menus and the hiding that only ever
// switches the remote control off.
#include "links/link_hooks.h"
#include "links/link_modes.h"
#include "links/windows/link_window.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/glyphs.h"
#include "platform/toolkit/menu.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "tests/platform/serial/pty_pair.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

// Before the link settings, whose TestMode flag would hide the key rows' TestMode type.
#include "ui/main/key_map.h"

#include "startup/link_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvo {
namespace {

using test::Key;

// The captions of the window's controls that cannot be read: a symbol caption the symbol font
// does not draw (unless the button's picture covers it), and a text caption that runs into the
// part on its right without the hover tip showing it whole.
std::vector<std::string> UnreadableCaptions(QWidget &window) {
    std::vector<std::string> found;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        auto *c = dynamic_cast<ControlFrame *>(w);
        if (!c || !c->isVisibleTo(&window))
            continue;
        const std::string name = c->objectName().toStdString();
        for (QWidget *lw : c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            auto *l = dynamic_cast<Label *>(lw);
            if (!l)
                continue;
            const QString caption = QString::fromStdString(l->Caption());
            if (!l->isVisibleTo(c) || caption.isEmpty())
                continue;
            if (l->SymbolGlyphs()) {
                const auto *b = dynamic_cast<const Button *>(c);
                for (QChar ch : caption)
                    if (!IsSymbolGlyph(ch) && !(b && !b->Image().isNull()))
                        found.push_back(name + ": \"" + QString(ch).toStdString() + "\" is blank");
                continue;
            }
            int limit = c->width();
            for (QWidget *part : c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (part != l && part->isVisibleTo(c) && part->x() > l->x() &&
                    part->y() <= l->geometry().bottom() && part->geometry().bottom() >= l->y())
                    limit = std::min(limit, part->x());
            const double text = QFontMetricsF(l->font()).horizontalAdvance(caption);
            if (l->x() + text + 2 > limit && c->HoverTip().find(l->Caption()) == std::string::npos)
                found.push_back(name + ": \"" + l->Caption() + "\" runs into its box");
        }
    }
    return found;
}

class LinkWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true;
        TestSwitch = true;
        LinkMode = 0;
        LinkPos = 0;
        LinkRows = {};
        AddCmd = 3;
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        main_->show();
        LinkHooks = LinkHookTable{};
        LinkWindowHooks.Popup = [this](Menu &menu, QWidget *, int32_t, int32_t) {
            popped_.push_back(&menu);
        };
        LinkWindowHooks.UpdateMap = [this](bool) { ++mapUpdates_; };
        link_ = std::make_unique<LinkWindow>(main_.get());
        LinkHooks.LogAppend = [this](const std::string &line) { link_->AppendLog(line); };
        LinkHooks.SetModeText = [this](const std::string &c) { link_->Mode->SetText(c); };
        link_->Show();
        test::WaitExposed(*link_);
        link_->activateWindow();
        test::WaitFor([this] { return link_->isActiveWindow(); });
    }
    void TearDown() override {
        LinkHooks = LinkHookTable{};
        StopLink();
        link_.reset();
        LinkWindowHooks = LinkWindowHookTable{};
        SetMainForm(nullptr);
        main_.reset();
        LinkMode = 0;
        LinkPos = 0;
        LinkRows = {};
        AddCmd = 0;
        Waypoints.clear();
        WaypointCount = 0;
        CurrentWaypoint = 0;
        TestSwitch = false;
        DebugMode = false;
        ResetWindowModel();
    }
    QWidget &CmdBox() { return *link_->Cmd->Editor(); }
    QWidget &Line(Edit &e) { return *e.EditBox->Editor(); }

    std::unique_ptr<Form> main_;
    std::unique_ptr<LinkWindow> link_;
    std::vector<std::pair<int, int>> forwarded_;
    std::vector<Menu *> popped_;
    int mapUpdates_ = 0;
    bool highlighted_ = false;
    std::vector<std::string> calls_;
};

// At the designed size every caption of the port rows and of the waypoint strip can be read:
// the plus and minus of the waypoint buttons are shown, and no caption runs into its box.
TEST_F(LinkWindowTest, EveryCaptionCanBeReadAtTheDesignedSize) {
    // The window as the program makes it: with the button pictures of its Images folder.
    const std::string images = ImagesFolder;
    ImagesFolder = std::string(TARVO_SOURCE_DIR) + "/data/Images/";
    link_ = std::make_unique<LinkWindow>(main_.get());
    ImagesFolder = images;
    link_->Show();
    test::WaitExposed(*link_);
    link_->SetClientSize(383, 263);
    test::WaitFor([this] { return link_->Client()->size() == QSize(383, 263); }, 2000);
    link_->Form_Resize();
    for (int row = 0; row < 3; ++row) {
        link_->SetParams(row, false);
        EXPECT_EQ(UnreadableCaptions(*link_), std::vector<std::string>()) << "row " << row;
    }
    EXPECT_EQ(link_->AddPoint->Lbl->Caption(), "+");
    EXPECT_EQ(link_->DelPoint->Lbl->Caption(), "-");
}

TEST_F(LinkWindowTest, PageKeysMoveThePortRowOutsideTheCommandBoxOnly) {
    Line(*link_->Num).setFocus();
    Key(Line(*link_->Num), Qt::Key_PageDown);
    EXPECT_EQ(LinkPos, 1);
    EXPECT_FALSE(link_->Speed[0]->isVisibleTo(link_.get()));
    EXPECT_TRUE(link_->Speed[1]->isVisibleTo(link_.get()));
    Key(Line(*link_->Num), Qt::Key_PageUp);
    Key(Line(*link_->Num), Qt::Key_PageUp);
    EXPECT_EQ(LinkPos, 2);

    CmdBox().setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &CmdBox());
    Key(CmdBox(), Qt::Key_PageDown);
    EXPECT_EQ(LinkPos, 2);
}

TEST_F(LinkWindowTest, TheMainWindowGetsEscAndCtrlLettersOutsideTheCommandBox) {
    Line(*link_->Num).setFocus();
    Key(Line(*link_->Num), Qt::Key_S, Qt::ControlModifier);
    Key(Line(*link_->Num), Qt::Key_Escape);
    Key(Line(*link_->Num), Qt::Key_C, Qt::ControlModifier); // copy stays with the box
    CmdBox().setFocus();
    Key(CmdBox(), Qt::Key_S, Qt::ControlModifier);
    Key(CmdBox(), Qt::Key_Escape);
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{'S', 2}, {27, 0}, {27, 0}}));
}

TEST_F(LinkWindowTest, EnterSendsTheCaretsLineToTheTerminalByteForByte) {
    testing::SocatPair pair;
    LinkRows[0].LinkPort = pair.Path();
    link_->ShowRows();
    link_->Cmd->SetText("G100;\r\nH;");
    link_->Cmd->SetSelStart(2);
    CmdBox().setFocus();
    Key(CmdBox(), Qt::Key_Return);
    EXPECT_EQ(testing::ReadPeer(pair.Peer(), 7), "G100;\r\n");
    EXPECT_EQ(link_->Cmd->Text(), "G100;\r\nH;"); // the text is unchanged
    EXPECT_EQ(LinkMode, 4);

    link_->Cmd->SetSelStart(9); // at the very end: sent, and a new line
    Key(CmdBox(), Qt::Key_Return);
    EXPECT_EQ(testing::ReadPeer(pair.Peer(), 4), "H;\r\n");
    EXPECT_EQ(link_->Cmd->Text(), "G100;\r\nH;\r\n");

    link_->Cmd->SetSelStart(7); // at a line's start: only the line break
    Key(CmdBox(), Qt::Key_Return);
    EXPECT_EQ(link_->Cmd->Text(), "G100;\r\n\r\nH;\r\n");
    EXPECT_EQ(testing::ReadPeer(pair.Peer(), 1, 200), "");
}

TEST_F(LinkWindowTest, TheWaypointNumberIsClampedAndEmptiedWithoutWaypoints) {
    link_->Num->SetText("3");
    link_->Num->Accept();
    EXPECT_EQ(link_->Num->Text(), "");
    Waypoints.assign(5, {});
    WaypointCount = 4;
    for (const auto &[typed, selected] :
         {std::pair{"0", 1}, {"-5", 1}, {"99", 4}, {"2.4", 2}}) {
        link_->Num->SetText(typed);
        link_->Num->Accept();
        EXPECT_EQ(CurrentWaypoint, selected) << typed;
    }
    EXPECT_EQ(mapUpdates_, 4);
    link_->PosX->SetText("12km");
    link_->PosX->Accept();
    EXPECT_EQ(Waypoints[2].X, 12000);
}

TEST_F(LinkWindowTest, PortListsLeaveOutTheOtherRowsSources) {
    LinkRows[1].LinkPort = "APRS";
    link_->ShowRows();
    link_->LinkPort[0]->Init();
    const std::string list = link_->LinkPort[0]->List();
    EXPECT_EQ(list.find("|APRS"), std::string::npos);
    EXPECT_NE(list.find("|Audio|Server|Select"), std::string::npos);
    EXPECT_EQ(list.rfind("None", 0), 0u);
    EXPECT_TRUE(static_cast<QLineEdit &>(Line(*link_->Pass[0])).echoMode() == QLineEdit::Password);
}

// A device path typed into a port box is the row's port, and the letters stay with the box; a
// port whose device is gone keeps its name in the list, with a note.
TEST_F(LinkWindowTest, APortBoxTakesATypedDevicePathAndKeepsAMissingPort) {
    QWidget &box = *link_->LinkPort[0]->EditBox->Editor();
    box.setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == &box; }, 1000));
    static_cast<QLineEdit &>(box).selectAll();
    for (QChar c : QString("/dev/ttyUSB7x")) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &up);
    }
    EXPECT_TRUE(forwarded_.empty()) << forwarded_.size() << " keys reached the main window";
    EXPECT_EQ(link_->LinkPort[0]->Text(), "/dev/ttyUSB7x");
    link_->ReadRows();
    EXPECT_EQ(LinkRows[0].LinkPort, "/dev/ttyUSB7x");

    link_->LinkPort[0]->Init();
    EXPECT_NE(link_->LinkPort[0]->List().find("|/dev/ttyUSB7x\tnot present|"), std::string::npos)
        << link_->LinkPort[0]->List();
    // The settings loader shows the rows (with the saved row selected) before it reads them:
    // the rows read are neither overwritten by the texts shown before nor left unshown.
    link_->ShowRows();
    LinkRows[2].LinkPort = "ttyACM9";
    link_->ReadRows();
    EXPECT_EQ(LinkRows[2].LinkPort, "ttyACM9");
    EXPECT_TRUE(test::WaitFor([&] { return link_->LinkPort[2]->Text() == "ttyACM9"; }, 1000))
        << link_->LinkPort[2]->Text();
    EXPECT_EQ(LinkRows[0].LinkPort, "/dev/ttyUSB7x");
    link_->LinkPort[2]->Init();
    EXPECT_NE(link_->LinkPort[2]->List().find("|ttyACM9\tnot present"), std::string::npos);
}

TEST_F(LinkWindowTest, MenusCheckTheCurrentValuesAndCommandItemsInsertWithoutSending) {
    link_->Mode->SetText("Terminal");
    link_->ShowLinkMenu();
    ASSERT_EQ(popped_.size(), 1u);
    EXPECT_TRUE(link_->mnItems.at("mnTerminal")->Checked());
    EXPECT_FALSE(link_->mnItems.at("mnDisabled")->Checked());

    link_->FillCmdItems({{"G100; (go)", ""}, {"no separator", ""}});
    link_->Cmd->SetText("x");
    link_->mnCmd->Click(0);
    link_->mnCmd->Click(1);
    EXPECT_EQ(link_->Cmd->Text(), "xG100;");
    link_->ShowCmdMenu();
    EXPECT_TRUE((*link_->mnAdd)[3].Checked());
    link_->mnAdd->Click(1);
    EXPECT_EQ(AddCmd, 1);
}

TEST_F(LinkWindowTest, HidingSwitchesARunningRemoteControlOffAndNeverOn) {
    highlighted_ = true;
    LinkHooks.RoverTimer.Enabled = [] { return true; };
    LinkHooks.ControlHighlighted = [this] { return highlighted_; };
    LinkHooks.SetControlHighlighted = [this](bool on) { highlighted_ = on; };
    LinkHooks.RoverPortOpen = [] { return true; };
    LinkHooks.StopRover = [this](bool) { calls_.push_back("StopRover"); };
    LinkHooks.StartRover = [this](bool, bool) { calls_.push_back("StartRover"); };
    LinkMode = 2;
    link_->Activate({});
    EXPECT_FALSE(link_->isVisible());
    EXPECT_FALSE(highlighted_);
    link_->Activate({});
    link_->Activate({}); // hidden again while off: stays off
    EXPECT_FALSE(highlighted_);
    EXPECT_EQ(calls_, (std::vector<std::string>{"StopRover"}));
}

TEST_F(LinkWindowTest, TheBoundaryDragStopsAtTwoLinesInEachBox) {
    link_->Form_Resize();
    const QRect txt = link_->Txt->geometry(), cmd = link_->Cmd->geometry();
    QWidget &client = *link_->Client();
    const auto mouse = [&](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(cmd.x() - 2, y), client.mapToGlobal(QPointF(cmd.x() - 2, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&client, &e);
    };
    mouse(QEvent::MouseMove, cmd.y() - 1, Qt::NoButton);
    EXPECT_TRUE(link_->SplitterDrag);
    mouse(QEvent::MouseButtonPress, cmd.y() - 1, Qt::LeftButton);
    mouse(QEvent::MouseMove, cmd.bottom() - 2, Qt::LeftButton); // past the two-line limit
    EXPECT_EQ(link_->Txt->geometry(), txt);
    EXPECT_EQ(link_->Cmd->geometry(), cmd);
    mouse(QEvent::MouseMove, cmd.y() - 30, Qt::LeftButton);
    EXPECT_EQ(link_->Cmd->y(), cmd.y() - 29);
    EXPECT_EQ(link_->Cmd->y() + link_->Cmd->height(), link_->Ping[1]->y() + link_->Ping[1]->height());
    mouse(QEvent::MouseButtonRelease, cmd.y() - 30, Qt::NoButton);
    EXPECT_FALSE(link_->SplitterDrag);
}

} // namespace
} // namespace tarvo
