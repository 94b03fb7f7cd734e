// The main menu on the screen: a right click on the main view opens it; with Panels open, each
// item shows its label at the left and its key hint right-aligned.
#include "app/bind_areas.h"
#include "platform/toolkit/gl_surface.h"
#include "shot_folder.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace tarvo {
namespace {

// Columns of a menu row that hold text: pixels much darker than the row's background.
std::vector<bool> InkColumns(const QImage &img, const QRect &row) {
    const QColor back = img.pixelColor(row.right() - 1, row.top() + 1);
    std::vector<bool> ink(row.width(), false);
    for (int x = 0; x < row.width(); ++x)
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            if (std::abs(img.pixelColor(row.left() + x, y).lightness() - back.lightness()) > 80)
                ink[x] = true;
    return ink;
}

bool AnyInk(const std::vector<bool> &ink, double from, double to) {
    const int n = static_cast<int>(ink.size());
    for (int x = static_cast<int>(from * n); x < static_cast<int>(to * n); ++x)
        if (ink[x])
            return true;
    return false;
}

TEST(MainMenuScreen, ARightClickOnTheMainViewOpensItWithRightAlignedHints) {
    test::UiApp();
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    const MainServiceTable saved = MainServices;
    // Kept for the program's life: the view's mouse binding stays attached to it.
    static MainWindow *main = new MainWindow;
    BindMouseHooksSync(*main);
    BindMenus(*main);
    main->SetWindowState(StateNormal);
    main->Move(1500, 1500, 9000, 7500);
    main->show();
    test::WaitExposed(*main);

    QImage panels;
    std::vector<std::pair<std::string, QRect>> rows;
    QMenu *top = nullptr;
    const auto menuOpen = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    test::WhenReady(menuOpen, [&] {
        // The top level is open: go to "Panels" and open it.
        if ((top = menuOpen())) {
            for (QAction *a : top->actions())
                if (a->text() == "Panels")
                    top->setActiveAction(a);
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(top, &right);
        }
    });
    test::WhenReady([&] { return top && menuOpen() && menuOpen() != top; }, [&] {
        if (auto *sub = menuOpen(); sub && sub != top) {
            panels = sub->grab().toImage();
            for (QAction *a : sub->actions())
                rows.emplace_back(a->text().toStdString(), sub->actionGeometry(a));
        }
        while (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
    const QPoint at(main->View->width() / 2, main->View->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, main->View->mapToGlobal(at),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, main->View->mapToGlobal(at),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(main->View, &press);
    QApplication::sendEvent(main->View, &release); // the menu runs here until it is closed

    ASSERT_FALSE(panels.isNull()) << "the Panels submenu did not open";
    const test::ShotFolder shots;
    shots.Save(panels, "main_menu_panels.png");
    for (const char *wanted : {"Data\tF2", "Toolbar\tF12", "Log\tF3"}) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const auto &r) { return r.first == wanted; });
        ASSERT_NE(row, rows.end()) << wanted;
        const std::vector<bool> ink = InkColumns(panels, row->second);
        EXPECT_TRUE(AnyInk(ink, 0.0, 0.35)) << wanted << ": the label at the left";
        EXPECT_TRUE(AnyInk(ink, 0.75, 1.0)) << wanted << ": the hint at the right";
        EXPECT_FALSE(AnyInk(ink, 0.45, 0.65)) << wanted << ": nothing between them";
    }
    main->hide();
    MainServices = saved;
}

} // namespace
} // namespace tarvo
