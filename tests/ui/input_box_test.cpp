// The input box: its texts, the field it keeps, the clipboard prefill, the ways to close it,
// its manners towards the status note, and its layout.
#include "ui/main/input_box.h"

#include "fake_note_host.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/font_measure.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "ui/main/docking.h"
#include "ui/main/note.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

namespace tarvo {
namespace {

// Exec of the box returns only when the dialog is closed, so a test cannot act on it in the next
// line. Type and ClickOk therefore return functions, which the fixture's Exec runs from a timer
// while the dialog is open.
class InputBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        savedExe_ = ExeBase;
        ExeBase = "/opt/sim/Tarvo";
        // The layout stands still while Starting is set, so it must be off here.
        Starting = false;
        ArrangeSkipCount = 0;
        main_ = std::make_unique<Form>();
        main_->setGeometry(100, 100, 800, 600);
        SetMainForm(main_.get());
        box_ = std::make_unique<InputBoxWindow>(main_.get());
        note_ = std::make_unique<NoteWindow>(main_.get());
        // The status note keeps plain pointers to the note window and the host. TearDown unbinds
        // them before either is destroyed.
        BindStatusNote(note_.get(), nullptr, &host_);
    }
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        note_.reset();
        box_.reset();
        SetMainForm(nullptr);
        main_.reset();
        ExeBase = savedExe_;
        // The clipboard outlives the fixture, so a text left there could reach a later test.
        QApplication::clipboard()->clear();
    }

    // Exec, with act run once the dialog is up (nothing when it never comes up).
    std::string Exec(const std::function<void()> &act, const std::string &prompt = "",
                     const std::string &title = "", const std::string &def = "",
                     bool clipboard = false) {
        shown_ = false;
        QTimer poll;
        poll.setInterval(10);
        // The dialog's own event loop keeps this timer running. A tick before the dialog is
        // visible does nothing and the next one tries again. If the dialog never opens, Exec
        // returns, poll goes out of scope and shown_ stays false.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!box_->isVisible())
                return;
            // Stopped before act runs, because act may itself process events, as WaitFramed does,
            // and a further tick would then run it a second time.
            poll.stop();
            shown_ = true;
            act();
        });
        poll.start();
        return box_->Exec(prompt, title, def, clipboard);
    }
    // The text and the key are captured by value, since the function runs long after Type has
    // returned. Only the closing key is sent as an event; the text is set directly.
    std::function<void()> Type(const std::string &text, int qtKey) {
        return [this, text, qtKey] {
            box_->Data->SetText(text);
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
            QApplication::sendEvent(box_->Data->Editor(), &press);
        };
    }
    std::function<void()> ClickOk() {
        return [this] { box_->Ok->click(); };
    }

    std::string savedExe_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<InputBoxWindow> box_;
    std::unique_ptr<NoteWindow> note_;
    test::FakeNoteHost host_;
    // Whether the dialog came up during the last Exec. An empty result alone cannot tell a
    // cancelled dialog from one that never opened.
    bool shown_ = false;
};

TEST_F(InputBoxTest, TitleAndPromptTheProgramTitleAndTheLastPrompt) {
    QPoint centre;
    int titleBar = 0;
    Exec(
        [&] {
            // The frame's size is known only once the window manager has added it, so the place is
            // measured here, while the dialog is still open.
            test::WaitFramed(*box_);
            centre = box_->frameGeometry().center();
            titleBar = box_->geometry().top() - box_->frameGeometry().top();
            box_->Ok->click();
        },
        "Address of the stream:", "");
    // Centred on the main window, to the pixel after the twips and the centre are rounded; a
    // window manager may add its title bar below the place the dialog took.
    const QPoint off = centre - main_->frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 2);
    EXPECT_LE(std::abs(off.y()), 2 + titleBar);
    // An empty title gives the program's title.
    EXPECT_EQ(box_->Caption(), "Tarvo2.0");
    EXPECT_EQ(box_->Txt->Caption(), "Address of the stream:");
    Exec(ClickOk(), "", "Open URL");
    EXPECT_EQ(box_->Caption(), "Open URL");
    // An empty prompt keeps the one from the call before, although the title has changed.
    EXPECT_EQ(box_->Txt->Caption(), "Address of the stream:");
}

TEST_F(InputBoxTest, TheDefaultFillsOnlyAnEmptyFieldAndAnAcceptedTextComesBack) {
    std::string seen;
    EXPECT_EQ(Exec(
                  [&] {
                      seen = box_->Data->Text();
                      box_->Data->SetText("mms://media.example/live");
                      box_->Ok->click();
                  },
                  "", "", "mms://"),
              "mms://media.example/live");
    // The field was empty on the first call, so the default filled it before the act ran.
    EXPECT_EQ(seen, "mms://");
    Exec(
        [&] {
            seen = box_->Data->Text();
            box_->Cancel->click();
        },
        "", "", "mms://");
    // The same default is passed again but ignored, because the field still holds the text
    // accepted before.
    EXPECT_EQ(seen, "mms://media.example/live");
}

TEST_F(InputBoxTest, OnlyAWebOrStreamAddressOnTheClipboardReplacesTheField) {
    // The match is on the exact beginning of the text: capitals, another scheme or a leading space
    // are enough to refuse it.
    struct Case {
        const char *clip;
        bool taken;
    } cases[] = {{"http://a", true},
                 {"mms://b", true},
                 {"HTTP://a", false},
                 {"ftp://a", false},
                 {" http://a", false}};
    for (const Case &c : cases) {
        // Set again for each call, because an accepted address stays in the field and would hide
        // the next result.
        box_->Data->SetText("typed");
        QApplication::clipboard()->setText(c.clip);
        EXPECT_EQ(Exec(ClickOk(), "", "", "", true), c.taken ? c.clip : "typed") << c.clip;
        box_->Data->SetText("typed");
        EXPECT_EQ(Exec(ClickOk(), "", "", "", false), "typed") << c.clip;
    }
}

TEST_F(InputBoxTest, EnterAndOkGiveTheTextEscapeCancelAndTheCloseBoxGiveNothing) {
    // The acts put a text in the field before they close the box, so an empty result comes from
    // the way of closing. The exception is "Enter, empty", where an accepted empty text looks the
    // same to the caller as a cancelled one.
    struct Case {
        const char *what;
        std::function<void()> act;
        std::string result;
    } cases[] = {
        {"OK",
         [this] {
             box_->Data->SetText("a");
             box_->Ok->click();
         },
         "a"},
        {"Enter", Type("b", Qt::Key_Return), "b"},
        {"Enter, empty", Type("", Qt::Key_Return), ""},
        {"Escape", Type("c", Qt::Key_Escape), ""},
        {"Cancel",
         [this] {
             box_->Data->SetText("d");
             box_->Cancel->click();
         },
         ""},
        {"close box",
         [this] {
             box_->Data->SetText("e");
             box_->close();
         },
         ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Exec(c.act), c.result) << c.what;
        // Without this check the rows that expect an empty text would also pass if the dialog had
        // never opened.
        EXPECT_TRUE(shown_) << c.what;
        EXPECT_FALSE(box_->isVisible()) << c.what;
    }
}

TEST_F(InputBoxTest, APassiveNoteMakesWayALongOperationKeepsTheDialogShut) {
    SetNote("Saved", 2000, 0, 0, false);
    ASSERT_TRUE(note_->isVisible());
    // Starts as true, so the check below fails if the act never runs.
    bool noteDuringDialog = true;
    EXPECT_EQ(Exec([&] {
                  noteDuringDialog = note_->isVisible();
                  box_->Data->SetText("x");
                  box_->Ok->click();
              }),
              "x");
    EXPECT_TRUE(shown_);
    EXPECT_FALSE(noteDuringDialog);

    ASSERT_TRUE(StartLongOperation("Downloading \xE2\x80\xA6"));
    // The field still holds "x" from the dialog before, but a refused Exec returns an empty text
    // and never runs the act.
    EXPECT_EQ(Exec(ClickOk()), "");
    EXPECT_FALSE(shown_);
    EXPECT_TRUE(Note().Active);
    EXPECT_TRUE(note_->isVisible());
    // The note's state is global, so the operation must not stay active for the next test.
    HideNote();
}

TEST_F(InputBoxTest, TheSizeIsFixedWhileOpenAndThePanelSizingSetsItWhileHidden) {
    box_->resize(300, 120);
    // Read back instead of assuming 300 x 120, so the later comparisons use the size the window
    // really took.
    const QSize open = box_->size();
    QSize during;
    Exec([&] {
        box_->resize(500, 300); // what a drag on the frame asks for
        during = box_->size();
        box_->Ok->click();
    });
    EXPECT_TRUE(shown_);
    // The size asked for while the dialog is open must have no effect at all, not even in one
    // direction.
    EXPECT_EQ(during, open);
    // Hidden again, the panels font's sizing takes effect.
    EXPECT_TRUE(ResizeClient(*box_, box_->ScaleWidth() + 100, box_->ScaleHeight() + 40, false));
    EXPECT_EQ(box_->size(), open + QSize(100, 40));
}

TEST_F(InputBoxTest, LayoutFollowsTheClientSizeAndTheLineHeight) {
    FixedFontMeasure measure(7, 13); // h = 15, buttons 70 x 20
    SetFontMeasure(&measure);
    box_->show();
    // A resize may arrive later, so this waits for the client size and then lays out by hand. The
    // checks that follow see the final numbers.
    const auto clientTo = [&](int w, int h) {
        box_->resize(w, h);
        test::WaitFor([&] { return box_->ScaleWidth() == w && box_->ScaleHeight() == h; });
        box_->FormResize();
    };
    clientTo(400, 120);
    EXPECT_EQ(box_->Txt->pos(), QPoint(25, 20));
    // 20 pixels are left free on both sides and below: the top is 120 - 15 - 20 = 85 and the width
    // 400 - 2 * 20 = 360.
    EXPECT_EQ(box_->Data->geometry(), QRect(20, 120 - 15 - 20, 360, 15));
    EXPECT_EQ(box_->Ok->geometry(), QRect(400 - 70 - 20, 20, 70, 20));
    // The second button is one button height and a gap of 10 below the first: 20 + 20 + 10 = 50.
    EXPECT_EQ(box_->Cancel->geometry(), QRect(400 - 70 - 20, 50, 70, 20));
    // Too narrow for the field: it stays where it was.
    clientTo(40, 120);
    // 40 - 2 * 20 leaves a width of 0, so the field keeps its old 360.
    EXPECT_EQ(box_->Data->geometry(), QRect(20, 85, 360, 15));
    // The buttons still follow the right edge, here to x = -50.
    EXPECT_EQ(box_->Ok->geometry(), QRect(40 - 70 - 20, 20, 70, 20));
    // While starting, nothing moves.
    Starting = true;
    clientTo(300, 100);
    // A width of 300 would put the button at 300 - 70 - 20 = 210, but it stays at -50.
    EXPECT_EQ(box_->Ok->geometry(), QRect(40 - 70 - 20, 20, 70, 20));
    Starting = false;
    box_->hide();
    // The measure is a local variable, so the global pointer to it must be cleared before the test
    // ends.
    SetFontMeasure(nullptr);
}

} // namespace
} // namespace tarvo
