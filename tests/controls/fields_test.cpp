// Edit and DropList: SelectNumber with the focus given by Tab and by a click, the key tables of
// both controls with keys injected into their text boxes, the drop menu through an injected
// runner (entries, checks, places, refusals) and once for real, and the item list.
#include "controls_support.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/color_field.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace tarvo {
namespace {

using test::SendKey;

// Both events go straight to the widget with sendEvent, so their handlers have run when Key
// returns and a case can read the log on its next line. Enter is sent with "\r" as its text, the
// arrows with none.
void Key(QWidget &editor, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString &text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&editor, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&editor, &up);
}

// The cast is unchecked, so it holds only for a box whose Editor() really is a QLineEdit.
QLineEdit &LineOf(TextBox &box) {
    return *static_cast<QLineEdit *>(box.Editor());
}

// A shown form with the fields, so that focus moves for real.
class Fields : public test::ControlsTest {
protected:
    // The base part runs first, because the palette, the font measure and the note must be in
    // place before a control is built. The callbacks are set last, after ApplyDesign, so that
    // nothing the designs raise gets into the log.
    void SetUp() override {
        ControlsTest::SetUp();
        form_ = std::make_unique<Form>(nullptr);
        form_->setGeometry(100, 100, 400, 200);
        first = new Edit(form_->Client(), "First");
        first->setGeometry(10, 10, 200, 15);
        first->ApplyDesign({{"Caption", std::string("First")}});
        edit = new Edit(form_->Client(), "Mass");
        edit->setGeometry(10, 40, 200, 15);
        edit->ApplyDesign(
            {{"Caption", std::string("Mass")}, {"Text", std::string("1476kg")}, {"Numeric", true}});
        // Item 1 is the separator and takes an index like the others: Default 0, Clouds 2, Day 3,
        // Night 4, White 5. The Click and OnClick numbers in the cases count this way.
        list = new DropList(form_->Client(), "Sky");
        list->setGeometry(10, 70, 200, 15);
        list->ApplyDesign({{"Caption", std::string("Sky")},
                           {"Text", std::string("Default")},
                           {"List", std::string("Default|-|Clouds|Day|Night|White")}});
        savedRunner_ = DropMenuRunner;
        // Stands in for the popup: it notes the place, the alignment and the entries, then answers
        // at once with the action numbered by choose. Separators count there too, so 3 is "Day".
        // With choose at -1, or past the end, it returns null, which the control takes as a menu
        // closed without a choice.
        DropMenuRunner = [this](Menu &menu, QPoint at, bool right) -> QAction * {
            menus.push_back({at, right, {}});
            for (QAction *a : menu.QtMenu()->actions())
                menus.back().entries.push_back(a->isSeparator() ? std::string("-")
                                                                : (a->isChecked() ? "[x] " : "") +
                                                                      a->text().toStdString());
            const auto actions = menu.QtMenu()->actions();
            return choose >= 0 && choose < actions.size() ? actions[choose] : nullptr;
        };
        log.clear();
        auto add = [this](const char *what) {
            return [this, what] { log += std::string(what) + " "; };
        };
        edit->Accept = add("Accept");
        edit->Up = add("Up");
        edit->Down = add("Down");
        edit->GotFocus = add("GotFocus");
        // The code comes by reference, and setting it to 0 takes the key away from the control.
        // With swallowUp the up arrow (38) is still logged here, but Up must not follow.
        edit->KeyDown = [this](int16_t &code, int16_t &) {
            log += "KeyDown(" + std::to_string(code) + ") ";
            if (code == 38 && swallowUp)
                code = 0;
        };
        list->Up = add("Up");
        list->Down = add("Down");
        list->Init = add("Init");
        list->Click = [this](int16_t &item) { log += "Click(" + std::to_string(item) + ") "; };
        // OnClick is asked before the choice is applied; writing -1 into item refuses it, so the
        // text stays and Click is not raised.
        list->OnClick = [this](int16_t &item) {
            log += "OnClick(" + std::to_string(item) + ") ";
            if (refuse)
                item = -1;
        };
    }
    // The runner is a global holding a lambda that captures this fixture, so it has to be put back
    // before the fixture goes. The form is dropped before the base part releases the note, the
    // palette and the font measure its controls were built with.
    void TearDown() override {
        DropMenuRunner = savedRunner_;
        form_.reset();
        ControlsTest::TearDown();
    }
    // Qt gives a widget the keyboard focus only in the active window, so a case that calls Focus
    // calls Show first. A wait that runs out is not reported here; it shows up in the expectations
    // that follow.
    void Show() {
        form_->Show();
        test::WaitFramed(*form_);
        form_->activateWindow();
        test::WaitFor([this] { return form_->isActiveWindow(); });
    }
    // Passes the Tab reason, so the box sees the focus arrive as it would from the keyboard.
    void Focus(QWidget &w) {
        w.setFocus(Qt::TabFocusReason);
        test::WaitFor([&] { return w.hasFocus(); });
    }

    struct MenuCall {
        QPoint at;
        bool rightAligned;
        std::vector<std::string> entries;
    };
    // Raw pointers to controls built on the form's client; the fixture releases form_ and deletes
    // none of them itself.
    Edit *first, *edit;
    DropList *list;
    std::string log;
    std::vector<MenuCall> menus;
    // An index into the menu's actions; -1, the starting value, dismisses each menu.
    int choose = -1;
    bool refuse = false, swallowUp = false;
    std::unique_ptr<Form> form_;

private:
    std::function<QAction *(Menu &, QPoint, bool)> savedRunner_;
};

TEST_F(Fields, FocusSelectsTheLeadingNumberOfANumericField) {
    Show();
    struct Case {
        const char *text;
        bool numeric;
        const char *selected;
    } cases[] = {
        {"1476kg", true, "1476"},
        {"-12.5\xC2\xBA", true, "-12.5"},
        {"1,000.5 m/s", true, "1,000.5"},
        {"1e5", true, "1"},
        {"10%", true, "10"},
        {"5V", true, "5"},
        {"Round Nose", true, "Round Nose"},
        {"1476kg", false, "1476kg"},
        {"", true, ""},
        {"2000", true, "2000"},
    };
    for (const Case &c : cases) {
        // The focus has to leave the field first: setting it on a widget that already has it
        // brings no new focus event, and the selection under test is made when the focus arrives.
        Focus(LineOf(*first->EditBox));
        edit->SetNumeric(c.numeric);
        edit->SetText(c.text);
        Focus(LineOf(*edit->EditBox));
        EXPECT_EQ(LineOf(*edit->EditBox).selectedText().toStdString(), c.selected) << c.text;
        EXPECT_EQ(edit->SelStart(), 0) << c.text;
    }
    EXPECT_NE(log.find("GotFocus"), std::string::npos);
}

TEST_F(Fields, TabAndAClickSelectTheNumberAndTypingKeepsTheUnit) {
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool and openbox";
    Show();
    Focus(LineOf(*first->EditBox));
    test::Xdotool({"key", "--clearmodifiers", "Tab"});
    ASSERT_TRUE(test::WaitFor([&] { return LineOf(*edit->EditBox).hasFocus(); }));
    EXPECT_EQ(LineOf(*edit->EditBox).selectedText(), "1476");
    // The typed digits replace just the selected "1476", so the unit after it survives and the
    // text becomes "2000kg".
    test::Xdotool({"type", "--delay", "20", "2000"});
    EXPECT_TRUE(test::WaitFor([&] { return edit->Text() == "2000kg"; }));
    EXPECT_EQ(edit->Text(), "2000kg");

    // Focus back on the first field (leaving commits), then a click into the middle of the text.
    Focus(LineOf(*first->EditBox));
    EXPECT_NE(log.find("Accept"), std::string::npos);
    log.clear();
    // A point inside the box, 30 pixels in and halfway down its 15. A plain line edit would leave
    // a caret there and no selection; this control must end up with the number selected.
    const QPoint at = edit->EditBox->mapToGlobal(QPoint(30, 7));
    test::Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(test::WaitFor([&] { return LineOf(*edit->EditBox).hasFocus(); }));
    EXPECT_TRUE(test::WaitFor([&] { return LineOf(*edit->EditBox).selectedText() == "2000"; }))
        << LineOf(*edit->EditBox).selectedText().toStdString();
    EXPECT_EQ(log.find("Accept"), std::string::npos) << log; // not left yet
    test::Xdotool({"key", "--clearmodifiers", "shift+Tab"});
    EXPECT_TRUE(test::WaitFor([&] { return log.find("Accept") != std::string::npos; }));
}

TEST_F(Fields, EditKeysUpDownEnterAndLeaving) {
    Show();
    QLineEdit &line = LineOf(*edit->EditBox);
    Focus(line);
    line.setCursorPosition(2);
    // Cleared after Focus, which has just logged GotFocus.
    log.clear();
    Key(line, Qt::Key_Up);
    Key(line, Qt::Key_Down);
    EXPECT_EQ(log, "KeyDown(38) Up KeyDown(40) Down ");
    EXPECT_EQ(line.cursorPosition(), 2); // the caret never moves
    EXPECT_EQ(edit->Text(), "1476kg");

    log.clear();
    swallowUp = true;
    Key(line, Qt::Key_Up);
    EXPECT_EQ(log, "KeyDown(38) ");
    swallowUp = false;

    log.clear();
    // Position 6 is the end of "1476kg". Moving the caret drops the selection, so the one found
    // after Enter must have been made by Enter.
    line.setCursorPosition(6);
    Key(line, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(log, "KeyDown(13) Accept ");
    EXPECT_EQ(line.selectedText(), "1476"); // reselected
    // Leaving raises Accept again although Enter has just done so and the text has not changed
    // since; a handler must stand being called twice with the same value.
    Focus(LineOf(*first->EditBox));
    EXPECT_EQ(log, "KeyDown(13) Accept Accept ");

    // Locked, the field still reports the key through KeyDown, but Enter no longer commits.
    edit->SetLocked(true);
    Focus(line);
    log.clear();
    Key(line, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(log, "KeyDown(13) ");
    edit->SetLocked(false);

    // Writing Text raises Change when it differs and reselects, also without the focus.
    int changes = 0;
    edit->Change = [&] { ++changes; };
    // The focus is moved away so that the selection checked below comes from writing the text and
    // not from entering the field.
    Focus(LineOf(*first->EditBox));
    edit->SetText("33atm");
    edit->SetText("33atm");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(line.selectedText(), "33");
    // The result tells whether the text differed: true for "33atm" to "12atm", false when the same
    // text is written again.
    EXPECT_TRUE(SetEditText(*edit, "12atm"));
    EXPECT_FALSE(SetEditText(*edit, "12atm"));
}

TEST_F(Fields, EditLayoutLeavesAFivePercentGapAndAtLeastOnePixel) {
    Edit e(form_->Client());
    e.setGeometry(0, 0, 100, 15);
    e.ApplyDesign({{"Caption", std::string("Edit")}}); // 4 x 7 = 28 wide
    // The gap is 5% of the width of 100, so the box starts at 28 + 5 = 33 and keeps the other 67
    // pixels.
    EXPECT_EQ(e.EditBox->geometry(), QRect(33, 0, 67, 15));
    // Without a caption the gap goes as well, and the box takes the full width.
    e.SetCaption("");
    EXPECT_EQ(e.EditBox->geometry(), QRect(0, 0, 100, 15));
    e.resize(30, 15);
    // The caption alone is wider than the 30-pixel control, which would leave the box a negative
    // width; it is held at 1.
    e.SetCaption("A long caption"); // 98 wide
    EXPECT_EQ(e.EditBox->width(), 1);
    e.resize(110, 15);
    e.SetCaption("Edit"); // 5.5 + 28 = 33.5: half up
    EXPECT_EQ(e.EditBox->x(), 34);
    // This case tells the rounding rules apart: half up gives 33, while rounding a half to the
    // even number would give 32. The 33.5 above becomes 34 under both.
    EXPECT_EQ(TextBoxLeft(90, 5, true, 28), 33); // 4.5 + 28 = 32.5
}

TEST_F(Fields, DropListKeysStepOverOneSeparatorWithoutWrapping) {
    Show();
    QLineEdit &line = LineOf(*list->EditBox);
    Focus(line);
    struct Case {
        const char *start;
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        const char *log;
    } cases[] = {
        {"Default", Qt::Key_Down, Qt::NoModifier, "Clouds", "Down Click(2) "},
        {"Clouds", Qt::Key_Up, Qt::NoModifier, "Default", "Up Click(0) "},
        {"Clouds", Qt::Key_Down, Qt::NoModifier, "Day", "Down Click(3) "},
        {"White", Qt::Key_Down, Qt::NoModifier, "White", "Down "},
        {"Default", Qt::Key_Up, Qt::NoModifier, "Default", "Up "},
        {"Cloudy", Qt::Key_Down, Qt::NoModifier, "Default", "Down Click(0) "},
        {"Cloudy", Qt::Key_Up, Qt::NoModifier, "Default", "Up Click(0) "},
        {"Day", Qt::Key_Down, Qt::ControlModifier, "Day", "Down Init "},
        {"Day", Qt::Key_Up, Qt::ShiftModifier, "Day", "Up Init "},
        {"Day", Qt::Key_Up, Qt::AltModifier, "Day", "Up Init "},
    };
    for (const Case &c : cases) {
        list->SetText(c.start);
        log.clear();
        menus.clear();
        Key(line, c.key, c.mods);
        EXPECT_EQ(list->Text(), c.text) << c.start << " " << c.key;
        EXPECT_EQ(log, c.log) << c.start << " " << c.key;
        // Init is raised when the menu is about to open, so a log with Init must go with exactly
        // one runner call, and one without it with none.
        EXPECT_EQ(menus.size(), std::string(c.log).find("Init") != std::string::npos ? 1u : 0u);
    }
    // Enter: the index of the item equal to the text, -1 for a typed value; leaving the same.
    list->SetText("Night");
    log.clear();
    Key(line, Qt::Key_Return, Qt::NoModifier, "\r");
    list->SetText("Dusk");
    Key(line, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(log, "Click(4) Click(-1) ");
    log.clear();
    // Leaving commits "Dusk" once more as -1 before the edit field reports its focus, which fixes
    // the order of the two log entries.
    Focus(LineOf(*edit->EditBox));
    EXPECT_EQ(log, "Click(-1) GotFocus ");
    list->SetLocked(true);
    Focus(line);
    log.clear();
    Key(line, Qt::Key_Return, Qt::NoModifier, "\r");
    Focus(LineOf(*edit->EditBox));
    EXPECT_EQ(log, "GotFocus "); // a locked list raises nothing
}

TEST_F(Fields, TheMenuShowsTheItemsChecksTheTextAndAppliesAChoice) {
    list->setGeometry(10, 70, 200, 15);
    // The form is not shown in this case, and Qt holds back the resize events of hidden widgets,
    // so the layout is asked for directly.
    list->Layout();
    // The control's top right corner on the screen. Adding its height of 15 gives the bottom right
    // corner, where styles 0 and 2 put the menu's right edge.
    const QPoint right = list->mapToGlobal(QPoint(200, 0));
    // A release on the glyph box opens it: five entries, one separator, "Default" checked.
    test::Click(*list->Btn);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].entries,
              (std::vector<std::string>{"[x] Default", "-", "Clouds", "Day", "Night", "White"}));
    EXPECT_EQ(menus[0].at, right + QPoint(0, 15));
    EXPECT_TRUE(menus[0].rightAligned);
    EXPECT_EQ(log, "Init ");

    struct Case {
        const char *what;
        int32_t style;
        QPoint at;
        bool right;
    } places[] = {{"style 1: at the top right corner", 1, right, false},
                  {"style 2: below, right edges aligned", 2, right + QPoint(0, 15), true},
                  {"style 3 changes nothing", 3, right + QPoint(0, 15), true},
                  {"style 0 again", 0, right + QPoint(0, 15), true}};
    const char *glyphs[] = {"6", "4", "v", "v", "6"};
    for (const Case &c : places) {
        menus.clear();
        list->SetStyle(c.style);
        // The case's index is shifted by one: glyphs[0] belongs to the style 0 the list starts
        // with, so the first case, style 1, reads "4". Style 3 is refused and the "v" of style 2
        // stays.
        EXPECT_EQ(list->Chk->Caption(), glyphs[&c - places + 1]) << c.what;
        test::Click(*list->Btn);
        ASSERT_EQ(menus.size(), 1u) << c.what;
        EXPECT_EQ(menus[0].at, c.at) << c.what;
        EXPECT_EQ(menus[0].rightAligned, c.right) << c.what;
    }
    EXPECT_EQ(list->Style(), 0);

    // A choice: OnClick, the value into the text box, Click; a refusal and a dismissal.
    log.clear();
    choose = 3; // "Day"
    test::Click(*list->Btn);
    EXPECT_EQ(list->Text(), "Day");
    // The order matters to the handlers: OnClick can still refuse, whereas Click comes once the
    // choice has been accepted.
    EXPECT_EQ(log, "Init OnClick(3) Click(3) ");
    log.clear();
    refuse = true;
    choose = 2;
    test::Click(*list->Btn);
    EXPECT_EQ(list->Text(), "Day");
    EXPECT_EQ(log, "Init OnClick(2) ");
    refuse = false;
    log.clear();
    choose = -1;
    test::Click(*list->Btn);
    EXPECT_EQ(log, "Init ");

    // Ampersands shown as they are, TAB hints, and only the value into the box.
    list->SetList("A & B|Fast\t10 Hz");
    list->SetText("A & B");
    menus.clear();
    choose = 1;
    test::Click(*list->Btn);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].entries, (std::vector<std::string>{"[x] A && B", "Fast\t10 Hz"}));
    EXPECT_EQ(list->Text(), "Fast");
    // An empty list: Init, and no menu.
    list->Clear();
    menus.clear();
    log.clear();
    test::Click(*list->Btn);
    EXPECT_EQ(log, "Init ");
    EXPECT_TRUE(menus.empty());
}

TEST_F(Fields, TheItemListSplitsAtEveryBarAndAddExtendsBoth) {
    list->SetList("a||b");
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Item(1), "");
    // SetItem changes the item alone; the string that List returns keeps its old "b". Add later
    // extends that same string, which is why it reads "a||b|d" and not "a||c|d".
    list->SetItem(2, "c");
    EXPECT_EQ(list->Item(2), "c");
    EXPECT_EQ(list->List(), "a||b");
    EXPECT_EQ(list->Item(7), "");
    list->SetItem(-1, "x"); // out of range: nothing
    // An item made by SetList has no data at all (monostate), whereas one added without data gets
    // an int32_t 0. Code that reads the variant has to expect both.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(list->Data(0)));
    list->SetData(0, 2.5);
    EXPECT_EQ(std::get<double>(list->Data(0)), 2.5);
    list->Add("d", std::string("four"));
    EXPECT_EQ(list->List(), "a||b|d");
    EXPECT_EQ(list->Item(3), "d");
    EXPECT_EQ(std::get<std::string>(list->Data(3)), "four");
    list->Add("e");
    EXPECT_EQ(std::get<int32_t>(list->Data(4)), 0);
    // True selects item 1, here the empty one between the bars, so the empty text is a real choice
    // and ListIndex confirms it.
    list->SelectBool(true);
    EXPECT_EQ(list->Text(), "");
    EXPECT_EQ(list->ListIndex(), 1);
    // An empty string makes an empty list and not one empty item, and the first Add then writes no
    // leading bar.
    list->SetList("");
    EXPECT_EQ(list->ListCount(), 0);
    list->Add("solo");
    EXPECT_EQ(list->List(), "solo");
    list->SelectBool(true); // fewer than two items: nothing
    EXPECT_EQ(list->Text(), "");

    // SelectItems asks item by item; unless CheckAll the first checked one ends it.
    list->SetList("Off|On|Auto");
    std::vector<int> asked;
    list->CheckItem = [&](int16_t &item, std::string &value, bool &checked) {
        asked.push_back(item);
        checked = value != "Off";
    };
    list->SelectItems();
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->Text(), "On");
    asked.clear();
    // Asked for all items, each checked one is selected in turn and the last stays: On is replaced
    // by Auto.
    list->SelectItems(true);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->Text(), "Auto");
    // CheckSelected searches from the last item.
    list->SetList("x|y|x");
    list->SetText("x");
    list->CheckSelected();
    EXPECT_EQ(list->ListIndex(), 2);
    list->SelectItem(1); // Index alone: no event
    EXPECT_EQ(list->Text(), "y");
    // The log is not cleared anywhere in this case, so this covers every selection made above by
    // code: none of them raises Click or OnClick.
    EXPECT_EQ(log.find("Click"), std::string::npos);
}

TEST_F(Fields, TheRealMenuOpensUnderTheControlWithRightEdgesAligned) {
    if (!test::HaveXdotool())
        GTEST_SKIP() << "needs xdotool and openbox";
    DropMenuRunner = PopupMenu;
    Show();
    QRect shown;
    // Set up before the click, because the real runner returns only when the menu has closed. The
    // geometry is read before the keys are sent, since Return closes the popup.
    test::WhenReady([] { return QApplication::activePopupWidget() != nullptr; }, [&] {
        if (QWidget *popup = QApplication::activePopupWidget())
            shown = popup->geometry();
        QProcess::execute("xdotool", {"key", "Down", "Down", "Return"});
    });
    test::Click(*list->Btn);
    const QPoint corner = list->mapToGlobal(QPoint(list->width(), list->height()));
    // QRect::right() is the last pixel inside, one less than the edge, hence the + 1; top() needs
    // none.
    EXPECT_EQ(shown.right() + 1, corner.x());
    EXPECT_EQ(shown.top(), corner.y());
    EXPECT_EQ(list->Text(), "Clouds"); // the second entry: the separator is no entry
    EXPECT_EQ(log, "Init OnClick(2) Click(2) ");
}

// A text the control cuts off is shown whole by the tip, above the control's own tip; one that
// fits leaves the tip as it was.
TEST_F(Fields, AResizedControlsCutTextsShowWholeInItsTip) {
    auto *sensor = new DropList(form_->Client(), "Sensor");
    sensor->setGeometry(10, 100, 120, 15);
    // At 7 pixels a character the caption takes 42 and the text 119, together 161: too much for a
    // width of 120, but not for the 380 set later. The first caption of the check box below needs
    // 18 x 7 = 126.
    sensor->ApplyDesign({{"Caption", std::string("Sensor")},
                         {"Text", std::string("TOSHIBA TCM8230MD")},
                         {"ToolTip", std::string("Onboard sensor")}});
    auto *wind = new Check2(form_->Client(), "Wind");
    wind->setGeometry(10, 130, 120, 15);
    wind->ApplyDesign(
        {{"Caption", std::string("Wind speed vectors")}, {"Caption2", std::string("Labels")}});
    Show();

    EXPECT_EQ(sensor->HoverTip(), "TOSHIBA TCM8230MD\r\nOnboard sensor");
    // With no tip of its own, the cut text stands alone, without a line break after it.
    EXPECT_EQ(wind->HoverTip(""), "Wind speed vectors");
    EXPECT_EQ(list->HoverTip(), list->ToolTip()); // "Default" in 200 pixels

    sensor->setGeometry(10, 100, 380, 15);
    wind->setGeometry(10, 130, 380, 15);
    EXPECT_EQ(sensor->HoverTip(), "Onboard sensor");
    EXPECT_EQ(wind->HoverTip("Show the wind"), "Show the wind");

    // A colour row of a narrow list: its name first, above the row's and the sample's tips.
    auto *row = new Color(form_->Client(), "Value", 3);
    row->setGeometry(10, 160, 120, 17);
    row->SetCaption("3D viewer text background");
    row->SetToolTip("3D viewer text background colour");
    row->SetStyle(Color::FontSample);
    // A child made after its parent is on the screen stays hidden until it is shown itself, and
    // without this the resize below would be held back.
    row->show();
    EXPECT_EQ(row->RowTip(row->ToolTip()),
              "3D viewer text background\r\n3D viewer text background colour");
    EXPECT_EQ(row->RowTip(""), "3D viewer text background");
    row->setGeometry(10, 160, 380, 17);
    EXPECT_EQ(row->RowTip(row->FontToolTip()), row->FontToolTip());
}

} // namespace
} // namespace tarvo
