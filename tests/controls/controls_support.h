// Support for the controls' tests: one application at 96 dpi, a fixed palette, the fixed text
// measure (7-pixel characters, 13-pixel lines), the real skins of a status note window
// registered as "Note", tips switched off, and mouse and key events injected into the parts.
#pragma once

#include "../ui/ui_test_support.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/font_measure.h"
#include "state/settings.h"
#include "ui/controls/tip.h"
#include "ui/main/note.h"
#include "ui/main/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <memory>

namespace tarvo::test {

constexpr int32_t FaceColour = 0xF0F0F0; // system colour 15, button face
constexpr int32_t ButtonText = 0x000000; // system colour 18

inline std::array<int32_t, SystemColourCount> FixedPalette() {
    std::array<int32_t, SystemColourCount> t{};
    t.fill(0x808080);
    t[5] = 0xFFFFFF; // window
    t[8] = 0x000000; // window text
    t[15] = FaceColour;
    t[18] = ButtonText;
    return t;
}

class ControlsTest : public ::testing::Test {
protected:
    // Before the members of a derived fixture: its widgets need the application.
    ControlsTest() { UiApp(); }
    void SetUp() override {
        UiApp();
        SetSystemColours(FixedPalette());
        SetFontMeasure(&measure_);
        savedStyle_ = PanelsStyle;
        savedDelay_ = ToolTipDelay;
        savedVideo_ = VideoMode;
        PanelsStyle = 0;
        ToolTipDelay = 0; // no tip windows between the cases
        VideoMode = 0;
        note_ = std::make_unique<NoteWindow>(nullptr);
        RegisterWindow("Note", note_.get());
    }
    void TearDown() override {
        RegisterWindow("Note", nullptr);
        note_.reset();
        UnloadTip();
        SetFontMeasure(nullptr);
        ResetSystemColours();
        PanelsStyle = savedStyle_;
        ToolTipDelay = savedDelay_;
        VideoMode = savedVideo_;
    }
    NoteWindow &Note() { return *note_; }

    FixedFontMeasure measure_{7, 13};

private:
    std::unique_ptr<NoteWindow> note_;
    int32_t savedStyle_ = 0, savedVideo_ = 0;
    double savedDelay_ = 1;
};

// Mouse events as the window system delivers them to the widget that keeps the mouse.
inline void SendMouse(QWidget &w, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(2, 2);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

inline void Click(QWidget &w, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonPress, button);
    SendMouse(w, QEvent::MouseButtonRelease, button);
}

// Press, release, double click, release.
inline void DoubleClick(QWidget &w) {
    Click(w);
    SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

inline void SendKey(QWidget &w, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "", autoRepeat);
    QApplication::sendEvent(&w, &e);
}

// xdotool's keys and pointer, as a user's, under openbox. xdotool's requests are done when it
// has quit (it closes its display in sync), so one round trip brings in the events they made.
inline bool HaveXdotool() {
    return !QStandardPaths::findExecutable("xdotool").isEmpty() && WindowManager();
}
inline void Xdotool(const QStringList &args) {
    QProcess::execute("xdotool", args);
    Sync();
}

} // namespace tarvo::test
