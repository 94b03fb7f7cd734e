#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/glyphs.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "platform/toolkit/timer.h"
#include "pixels.h"
#include "qt_app.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPainter>
#include <QTimer>

namespace tarvo {
namespace {

using namespace test;



class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<int32_t, SystemColourCount> table{};
        table.fill(RGB(200, 200, 200));
        table[8] = 0;
        table[18] = 0;
        SetSystemColours(table);
    }
    void TearDown() override { ResetSystemColours(); }
    test::AppInit init;
};

// One form with every control type, rendered offscreen.
TEST_F(ControlsTest, FormOfEveryControlRenders) {
    Form form;
    form.resize(400, 300);
    QWidget *c = form.Client();

    auto *pic = new PictureBox(c);
    pic->setGeometry(10, 10, 100, 60);
    pic->SetScaleMode(ScalePixels);
    pic->SetBackColor(White);
    pic->Line(0, 0, 99, 59, Blue, LineShape::FilledBox);

    auto *label = new Label(c, "Label");
    label->setGeometry(120, 10, 80, 20);
    label->SetBackColor(Yellow);

    auto *clear = new Label(c, "");
    clear->setGeometry(120, 40, 80, 20);
    clear->SetOpaque(false);

    auto *glyph = new Label(c, "a");
    glyph->SetSymbolGlyphs(true);
    QFont symbol;
    symbol.setPixelSize(16);
    glyph->SetLabelFont(symbol);
    glyph->SetAutoSize(true);
    glyph->move(210, 10);
    glyph->SetBackColor(White);
    glyph->SetForeColor(Red);

    auto *shape = new Shape(c);
    shape->setGeometry(10, 80, 50, 30);
    shape->SetBorderColor(Red);
    shape->SetFillStyle(FillSolid);
    shape->SetFillColor(Green);

    auto *line = new LineControl(c);
    line->SetPoints(70, 80, 130, 80);
    line->SetBorderColor(Blue);

    auto *image = new Image(c);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    image->SetPicture(picture);
    image->move(150, 80);

    auto *text = new TextBox(c);
    text->setGeometry(10, 130, 150, 24);
    text->SetText("single");
    auto *notes = new TextBox(c, true);
    notes->setGeometry(10, 160, 150, 60);
    auto *list = new ListBox(c);
    list->setGeometry(200, 130, 150, 80);
    list->AddItem("one");

    Timer timer(0);
    form.Show();
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(PixelAt(shot, 10, 10), Blue);       // picture box persistent drawing
    EXPECT_EQ(PixelAt(shot, 109, 69), Blue);
    EXPECT_EQ(PixelAt(shot, 198, 28), Yellow);     // opaque label background
    EXPECT_EQ(PixelAt(shot, 150, 50), PixelAt(shot, 150, 65)); // transparent label
    EXPECT_EQ(glyph->size(), QSize(16, 16));
    EXPECT_EQ(PixelAt(shot, 10, 80), Red);         // shape border
    EXPECT_EQ(PixelAt(shot, 59, 109), Red);
    EXPECT_EQ(PixelAt(shot, 35, 95), Green);       // shape fill
    EXPECT_EQ(PixelAt(shot, 70, 80), Blue);        // line control, both ends
    EXPECT_EQ(PixelAt(shot, 130, 80), Blue);
    EXPECT_EQ(PixelAt(shot, 155, 84), Green);      // image at its own size
    EXPECT_EQ(image->size(), QSize(12, 8));
    // The check glyph puts red ink inside its cell and leaves the corners white.
    int red = 0;
    for (int y = 10; y < 26; ++y)
        for (int x = 210; x < 226; ++x)
            red += PixelAt(shot, x, y) == Red;
    EXPECT_GT(red, 10);
    EXPECT_EQ(PixelAt(shot, 210, 10), White);
}

TEST_F(ControlsTest, LabelAutoSizeUsesTheFontMeasure) {
    const FixedFontMeasure measure(7, 13);
    SetFontMeasure(&measure);
    Label label(nullptr, "OOO");
    label.SetAutoSize(true);
    EXPECT_EQ(label.size(), QSize(21, 13));
    label.SetCaption("O\r\nOOOO");
    EXPECT_EQ(label.size(), QSize(28, 26));
    SetFontMeasure(nullptr);
}

TEST_F(ControlsTest, TextBoxSelectionCountsCrLfAsTwo) {
    TextBox box(nullptr, true);
    box.SetText("ab\r\ncd");
    EXPECT_EQ(box.Text(), "ab\r\ncd");
    box.SetSelStart(4);
    box.SetSelLength(2);
    EXPECT_EQ(box.SelText(), "cd");
    EXPECT_EQ(box.SelStart(), 4);
    box.SetSelText("XY");
    EXPECT_EQ(box.Text(), "ab\r\nXY");
    box.SetSelStart(1);
    box.SetSelLength(3);
    EXPECT_EQ(box.SelText(), "b\r\n");
    box.SetLocked(true);
    EXPECT_TRUE(static_cast<QPlainTextEdit *>(box.Editor())->isReadOnly());

    TextBox one;
    int changes = 0;
    one.Change = [&] { ++changes; };
    one.SetText("x\r\ny");
    EXPECT_EQ(one.Text(), "x y");
    one.SetText("x y"); // unchanged text raises no Change
    EXPECT_EQ(changes, 1);
}

// A selection made while the box has no focus (a field set by code) must not show until the
// user comes to the box, unless the box keeps it visible.
TEST_F(ControlsTest, TextBoxShowsItsSelectionOnlyWithTheFocus) {
    // A window that is not active draws in the inactive colours.
    const QPalette app = QApplication::palette();
    const int32_t active = FromQColor(app.color(QPalette::Active, QPalette::Highlight));
    const int32_t inactive = FromQColor(app.color(QPalette::Inactive, QPalette::Highlight));
    auto highlighted = [&](TextBox &box) {
        const QImage image = box.grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int32_t c = PixelAt(image, x, y);
                n += c == active || c == inactive;
            }
        return n;
    };
    auto focus = [](TextBox &box, QEvent::Type type) {
        QFocusEvent event(type);
        QApplication::sendEvent(box.Editor(), &event);
    };
    for (bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine ? "multi-line" : "one line");
        TextBox box(nullptr, multiLine);
        box.resize(160, 40);
        box.SetColours(Black, White);
        box.SetText("12345 km");
        box.SetSelStart(0);
        box.SetSelLength(5);
        EXPECT_EQ(highlighted(box), 0);
        focus(box, QEvent::FocusIn);
        EXPECT_GT(highlighted(box), 20);
        box.SetColours(Black, Yellow); // a colour change while focused keeps it shown
        EXPECT_GT(highlighted(box), 20);
        focus(box, QEvent::FocusOut);
        box.SetSelStart(0); // set again by code while the focus is elsewhere
        box.SetSelLength(5);
        EXPECT_EQ(highlighted(box), 0);
        box.SetHideSelection(false);
        EXPECT_GT(highlighted(box), 20);
    }
}

TEST_F(ControlsTest, ListBoxItemsDataAndErrors) {
    ListBox list(nullptr, 2);
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.AddItem("b");
    list.AddItem("a", 0);
    list.AddItem("c", -1);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), "a");
    EXPECT_EQ(list.List(2), "c");
    EXPECT_EQ(list.ListIndex(), -1);
    list.SetItemData(1, 42);
    EXPECT_EQ(list.ItemData(1), 42);
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    list.SetSelected(2, true);
    EXPECT_EQ(list.SelCount(), 2);
    list.RemoveItem(0);
    EXPECT_EQ(list.List(0), "b");
    EXPECT_EQ(list.ItemData(0), 42);
    try {
        list.List(5);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.Number(), 381);
    }
    EXPECT_THROW(list.AddItem("x", 9), Error);
    EXPECT_THROW(list.SetListIndex(-2), Error);
}

// The wheel and context-menu hooks post codes 1 and 2 to lists and picture boxes; real keys
// reach the same handlers, and a code set to 0 keeps the key from the control.
TEST_F(ControlsTest, ListAndPictureKeysAndPostedCodes) {
    ListBox list;
    PictureBox pic;
    list.AddItem("a");
    list.AddItem("b");
    list.SetListIndex(0);
    std::vector<int> seen;
    auto logDown = [&](int &code, int &shift) {
        seen.push_back(code * 10 + shift);
        if (code == 40 && shift == 0)
            code = 0;
    };
    list.keys.KeyDown = logDown;
    list.keys.KeyUp = [&](int &code, int &) { seen.push_back(-code); };
    pic.keys.KeyDown = logDown;
    PostRunCommand(&list, 1, true);
    PostRunCommand(&pic, 2);
    DoEvents();
    EXPECT_EQ(seen, (std::vector<int>{-1, 20}));
    seen.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&list, &down);
    EXPECT_EQ(list.ListIndex(), 0); // consumed
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(&list, &shiftDown);
    EXPECT_EQ(list.ListIndex(), 1); // passed on to the list
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(&pic, &pageUp);
    EXPECT_EQ(seen, (std::vector<int>{400, 401, 330}));
}

TEST_F(ControlsTest, TimerTicksOnlyWhileEnabled) {
    Timer timer(5, false);
    int ticks = 0;
    timer.Tick = [&] { ++ticks; };
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Running());
    QElapsedTimer clock;
    clock.start();
    while (ticks < 2 && clock.elapsed() < 20000)
        DoEvents();
    EXPECT_GE(ticks, 2);
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
}

// Sends keys to the popup once it is open.
void ChooseInPopup(std::vector<int> keys) {
    QTimer::singleShot(0, [keys] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        for (int k : keys) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
        }
    });
}

TEST_F(ControlsTest, PopupMenuItemArraysByIndex) {
    Menu menu;
    MenuItem &first = menu.AddItem("&Open\tCtrl+O");
    MenuItem &separator = menu.AddItem("-");
    std::vector<int> chosen;
    MenuArray &presets = menu.AddArray([&](int i) { chosen.push_back(i); });
    MenuItem &last = menu.AddItem("Last");
    presets.Load(9, EscapeMnemonic("R&D"));
    presets.Load(4, "Four");
    presets.Load(6, "Six").SetChecked(true);
    EXPECT_EQ(presets.Indices(), (std::vector<int>{4, 6, 9}));

    // The array keeps its place and its index order among the other items.
    std::vector<std::string> shown;
    for (QAction *a : menu.QtMenu()->actions())
        if (a->isVisible())
            shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"&Open\tCtrl+O", "-", "Four", "Six", "R&&D", "Last"}));
    EXPECT_TRUE(first.Action()->shortcut().isEmpty()); // the hint registers no shortcut
    EXPECT_TRUE(presets[6].Checked());
    EXPECT_FALSE(presets[4].Checked());
    // A separator draws no text of its own; an item unchecked again shows no empty box.
    EXPECT_TRUE(separator.Action()->text().isEmpty());
    EXPECT_EQ(separator.Caption(), "-");
    presets[4].SetChecked(true);
    presets[4].SetChecked(false);
    EXPECT_FALSE(presets[4].Action()->isCheckable());
    EXPECT_FALSE(presets[4].Checked());

    // Down from the top: Open, Four, Six (the separator is skipped). Choosing Six keeps its mark.
    ChooseInPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QAction *picked = PopupMenu(menu, QPoint(100, 100));
    EXPECT_EQ(picked, presets[6].Action());
    EXPECT_EQ(chosen, (std::vector<int>{6}));
    EXPECT_TRUE(presets[6].Checked());

    // Disabled and hidden items are passed over.
    presets[4].SetEnabled(false);
    presets[6].SetVisible(false);
    ChooseInPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    PopupMenu(menu, QPoint(100, 100));
    EXPECT_EQ(chosen, (std::vector<int>{6, 9}));

    presets.Unload(9);
    EXPECT_FALSE(presets.Exists(9));
    EXPECT_THROW(presets[9], ItemNotFoundError);
    EXPECT_THROW(presets.Load(4, "again"), InvalidArgumentError);
    presets.Load(5, "Five");
    EXPECT_EQ(menu.QtMenu()->actions().indexOf(presets[5].Action()) + 1,
              menu.QtMenu()->actions().indexOf(presets[6].Action()));
    (void)last;

    // Escape closes the menu without a choice.
    ChooseInPopup({Qt::Key_Escape});
    EXPECT_EQ(PopupMenu(menu, QPoint(100, 100)), nullptr);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(ControlsTest, FormMenuBarAndSubmenus) {
    Form form;
    Menu &file = form.AddMenu("&File");
    int saved = 0;
    file.AddItem("&Save", [&] { ++saved; });
    Menu &recent = file.AddSubmenu("Recent");
    recent.AddArray().Load(0, "a.ini");
    ASSERT_NE(form.MenuBar(), nullptr);
    EXPECT_EQ(form.MenuBar()->actions().size(), 1);
    file.QtMenu()->actions()[0]->trigger();
    EXPECT_EQ(saved, 1);
    form.resize(300, 200);
    form.Show();
    EXPECT_LT(form.ScaleHeight(), 200); // the client lies below the menu bar
    EXPECT_GE(form.Client()->y(), form.MenuBar()->height());
}

} // namespace
} // namespace tarvo
