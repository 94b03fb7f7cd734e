// The tooltip as a new user meets it, under openbox with xdotool's pointer and keys: resting on
// the toolbar's Play shows its hint after the default delay just under the pointer, the
// keyboard focus stays where it was even when the tip itself is clicked, and a key hides it.
#include "app/bind_areas.h"
#include "controls_support.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/main/key_map.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

namespace tarvo {
namespace {

void Xdotool(const QStringList &args) {
    test::Xdotool(args);
}

// Counts the button releases that reach a window or its children.
class Clicks : public QObject {
public:
    explicit Clicks(QWidget &w) : window_(w) { qApp->installEventFilter(this); }
    ~Clicks() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::MouseButtonRelease && w &&
            (w == &window_ || window_.isAncestorOf(w)))
            ++count;
        return false;
    }

private:
    QWidget &window_;
};

void PointerTo(QPoint p) {
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

class TipOnScreen : public test::ControlsTest {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    void SetUp() override {
        ControlsTest::SetUp();
        SetFontMeasure(nullptr);
        savedServices_ = MainServices;
        savedDebug_ = DebugMode;
        DebugMode = false;
        ToolTipDelay = 1;
        UseTipSystem(nullptr);
        UpdateScreenMetrics();
    }
    void TearDown() override {
        UnloadTip();
        MainServices = savedServices_;
        DebugMode = savedDebug_;
        ControlsTest::TearDown();
    }
    MainServiceTable savedServices_;
    bool savedDebug_ = false;
};

TEST_F(TipOnScreen, RestingOnPlayShowsItsHintUnderThePointerAndTheFocusStays) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || !test::WindowManager())
        GTEST_SKIP() << "needs xdotool and openbox";
    MainWindow main;
    Form *oldMain = MainForm();
    const std::function<void()> oldUnloadForms = StartupHooks.UnloadForms;
    StartupWindow *row = FindStartupWindow("ToolBar");
    ASSERT_NE(row, nullptr);
    // Put back however the case ends (an ASSERT returns early).
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&] {
        row->Unload();
        SetMainForm(oldMain);
        StartupHooks.UnloadForms = oldUnloadForms;
    }};
    SetMainForm(&main);
    BindToolbar(main);
    BindTip(main);
    row->Load();
    auto *bar = dynamic_cast<ToolBar *>(FindWindow("ToolBar"));
    ASSERT_NE(bar, nullptr);
    bar->move(100, 400);
    bar->Form::Show();
    test::WaitFramed(*bar);

    // A window of the program holding the keyboard focus; its keys go to the key map.
    Form editor(&main);
    editor.SetCaption("Editor");
    editor.setGeometry(600, 100, 300, 120);
    TextBox box(editor.Client());
    box.setGeometry(10, 10, 200, 24);
    editor.SetKeyPreview(true);
    editor.KeyDown = [](int &key, int &shift) { MainKeyDown(key, shift); };
    editor.Show();
    test::WaitFramed(editor);
    editor.activateWindow();
    box.Editor()->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == box.Editor(); }));

    Label &play = bar->Bt[ToolBar::Play];
    const QPoint rest = play.mapToGlobal(play.rect().center());
    PointerTo(rest + QPoint(-4, -4));
    PointerTo(rest);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::WaitFor([] { return TipVisible(); })) << "no tip";
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 900);
    EXPECT_LE(waited, 2500);
    TipWindow &tip = Tip();
    EXPECT_EQ(tip.TipText(), "Play or pause simulation");
    int dy = PointerExtentBelowHotSpot();
    if (dy < 0)
        dy = 32;
    const QRect at = tip.frameGeometry();
    EXPECT_EQ(at.top(), rest.y() + dy);
    EXPECT_EQ(at.left(), rest.x() - at.width() / 2);
    EXPECT_EQ(tip.geometry(), at) << "frameless";
    EXPECT_EQ(QApplication::focusWidget(), box.Editor());
    EXPECT_EQ(QApplication::activeWindow(), &editor);

    // Clicked at once, before the watch sees the pointer on it. A user is that quick only now
    // and then; so that the click surely lands on the tip, the watch holds off until it has.
    tip.Focus.running = false;
    Clicks clicks(tip);
    const QPoint onTip = at.center();
    Xdotool({"mousemove", QString::number(onTip.x()), QString::number(onTip.y()), "click", "1"});
    // On a busy machine the toolbar may see the pointer leave Play, and hide the tip, before the
    // click comes: then there was no tip to click.
    ASSERT_TRUE(test::WaitFor([&] { return clicks.count == 1 || !TipVisible(); }))
        << "the click missed the tip";
    test::Sync();
    EXPECT_EQ(QApplication::focusWidget(), box.Editor());
    EXPECT_EQ(QApplication::activeWindow(), &editor);
    if (clicks.count == 1) {
        ASSERT_TRUE(TipVisible());
        tip.Focus.running = true;
        tip.Focus.due = 0;
        tip.Pump(); // the watch looks again
        EXPECT_TRUE(test::WaitFor([] { return !TipVisible(); })) << "the pointer left the toolbar";
    }

    // Back on Play at another point: shown again; a key hides it.
    PointerTo(rest + QPoint(2, 1));
    ASSERT_TRUE(test::WaitFor([] { return TipVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), box.Editor());
    Xdotool({"key", "--clearmodifiers", "shift"});
    EXPECT_TRUE(test::WaitFor([] { return !TipVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), box.Editor());

    editor.Hide();
}

} // namespace
} // namespace tarvo
