// The title bar boxes of the tool windows under a window manager that draws the minimise and
// maximise boxes on every utility window: a window that keeps neither box shows neither; one
// that keeps maximise for its full screen can still be maximised.
#include "platform/toolkit/form.h"
#include "platform/toolkit/window_kind.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <string>

namespace tarvo {
namespace {

// A property of the window's native window as xprop reads it ("" when it cannot be read).
std::string Property(const QWidget &w, const char *name) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(w.winId()), name});
    if (!xprop.waitForFinished(5000))
        return {};
    return xprop.readAllStandardOutput().toStdString();
}

// The window manager's answer, once it has one.
std::string AllowedActions(const QWidget &w) {
    std::string actions;
    test::WaitFor([&] {
        actions = Property(w, "_NET_WM_ALLOWED_ACTIONS");
        return actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos;
    });
    return actions;
}

bool Has(const std::string &actions, const char *action) {
    return actions.find(action) != std::string::npos;
}

class TitleBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        if (!test::WindowManager() || QStandardPaths::findExecutable("xprop").isEmpty())
            GTEST_SKIP() << "needs openbox and xprop";
        main_ = std::make_unique<Form>(nullptr);
        main_->setGeometry(0, 0, 600, 400);
        main_->Show();
        test::WaitFramed(*main_);
    }
    std::unique_ptr<Form> Tool(bool maximise) {
        auto w = std::make_unique<Form>(main_.get());
        if (maximise)
            SetTitleBoxes(*w, false, true);
        w->SetClientSize(200, 120);
        w->Show();
        test::WaitFramed(*w);
        return w;
    }
    std::unique_ptr<Form> main_;
};

TEST_F(TitleBoxesTest, AToolWindowWithoutBoxesShowsNeither) {
    const std::unique_ptr<Form> w = Tool(false);
    EXPECT_FALSE(HasMinimiseBox(*w));
    std::string actions = AllowedActions(*w);
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MINIMIZE")) << actions;
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << actions;
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_RESIZE")) << actions;

    const std::string kind = Property(*w, "_NET_WM_WINDOW_TYPE");
    EXPECT_NE(kind.find("= _NET_WM_WINDOW_TYPE_TOOLBAR, _NET_WM_WINDOW_TYPE_UTILITY"),
              std::string::npos)
        << kind;
}

TEST_F(TitleBoxesTest, AWindowThatKeepsMaximiseCanBeMaximised) {
    const std::unique_ptr<Form> w = Tool(true);
    EXPECT_TRUE(HasMaximiseBox(*w));
    const std::string actions = AllowedActions(*w);
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << actions;
    EXPECT_NE(Property(*w, "_MOTIF_WM_HINTS"), "");
    w->SetWindowState(StateMaximized);
    EXPECT_TRUE(test::WaitFor([&] { return w->WindowState() == StateMaximized; }, 5000));
}

} // namespace
} // namespace tarvo
