/*
 * Checks how Qt key events become numeric key codes with shift bits, and how a form deals with
 * keys, closing, posted commands, geometry and arrays of controls. The translation cases need no
 * window, while the form tests build real forms and send them synthetic events. With key preview
 * on, a key sent to a child box passes the form's KeyDown first, and a handler that sets the code
 * to 0 keeps it from the box. The main form and the shutting-down flag are global state, so a test
 * that sets one resets it before it ends.
 */
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/keys.h"
#include "qt_app.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <vector>

namespace tarvo {
namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The key code, then the shift set as a sum of bits: Shift 1, Ctrl 2, Alt 4. Down with the
    // three held is therefore {40, 7}.
    VirtualKey expected;
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesTheVirtualKeyAndShiftSet) {
    const KeyCase c = GetParam();
    EXPECT_EQ(TranslateKey(c.qtKey, c.modifiers), c.expected);
}

// The keypad flag chooses between codes but adds no shift bit: Plus gives 107 with it and 187
// without, and Enter with it is still {13, 0}.
constexpr auto K = Qt::KeypadModifier;
constexpr auto S = Qt::ShiftModifier;
constexpr auto C = Qt::ControlModifier;
constexpr auto A = Qt::AltModifier;
constexpr Qt::KeyboardModifiers None{};

// The codes the keyboard maps use.
INSTANTIATE_TEST_SUITE_P(
    KeyboardMaps, KeyTranslation,
    ::testing::Values(
        KeyCase{Qt::Key_Backspace, None, {8, 0}}, KeyCase{Qt::Key_Tab, None, {9, 0}},
        KeyCase{Qt::Key_Backtab, S, {9, 1}}, KeyCase{Qt::Key_Backtab, None, {9, 1}},
        KeyCase{Qt::Key_Return, None, {13, 0}}, KeyCase{Qt::Key_Enter, K, {13, 0}},
        KeyCase{Qt::Key_Pause, None, {19, 0}}, KeyCase{Qt::Key_Pause, C, {3, 2}},
        KeyCase{Qt::Key_Escape, None, {27, 0}},
        KeyCase{Qt::Key_Space, None, {32, 0}}, KeyCase{Qt::Key_PageUp, None, {33, 0}},
        KeyCase{Qt::Key_PageDown, None, {34, 0}}, KeyCase{Qt::Key_End, None, {35, 0}},
        KeyCase{Qt::Key_Home, K, {36, 0}}, KeyCase{Qt::Key_Left, None, {37, 0}},
        KeyCase{Qt::Key_Up, None, {38, 0}}, KeyCase{Qt::Key_Right, C, {39, 2}},
        KeyCase{Qt::Key_Down, S | C | A, {40, 7}}, KeyCase{Qt::Key_Print, None, {44, 0}},
        KeyCase{Qt::Key_Delete, None, {46, 0}}, KeyCase{Qt::Key_0, None, {48, 0}},
        KeyCase{Qt::Key_9, A, {57, 4}}, KeyCase{Qt::Key_Exclam, S, {49, 1}},
        KeyCase{Qt::Key_A, None, {65, 0}}, KeyCase{Qt::Key_Z, S, {90, 1}},
        KeyCase{Qt::Key_Menu, None, {93, 0}}, KeyCase{Qt::Key_5, K, {101, 0}},
        KeyCase{Qt::Key_Asterisk, K, {106, 0}}, KeyCase{Qt::Key_Plus, K, {107, 0}},
        KeyCase{Qt::Key_Minus, K, {109, 0}}, KeyCase{Qt::Key_Plus, S, {187, 1}},
        KeyCase{Qt::Key_Minus, None, {189, 0}}, KeyCase{Qt::Key_F1, None, {112, 0}},
        KeyCase{Qt::Key_F12, S, {123, 1}}, KeyCase{Qt::Key_unknown, None, {0, 0}}));

TEST(KeyTranslationEvent, ReadsKeyAndModifiersOfTheEvent) {
    // The keypad flag selects 109 instead of 189 for Minus, and Ctrl adds the 2.
    const QKeyEvent e(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(TranslateKey(e), (VirtualKey{109, 2}));
    // Ctrl+Pause as X11 reports it: no Qt key, the Break keysym.
    const QKeyEvent brk(QEvent::KeyPress, 0, Qt::ControlModifier, 0x6e, 0xff6b, 0x4);
    EXPECT_EQ(TranslateKey(brk), (VirtualKey{3, 2}));
}

class FormTest : public ::testing::Test {
protected:
    test::AppInit init;
};

TEST_F(FormTest, UserCloseHidesInsteadOfClosing) {
    Form main;
    // The global keeps a pointer to a local form, so it is cleared at the end of the test.
    SetMainForm(&main);
    Form panel(&main);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(panel.parentWidget(), &main);
    panel.Show();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.close() == false); // close refused
    EXPECT_FALSE(panel.isVisible());     // but hidden
    panel.Show();
    EXPECT_TRUE(panel.isVisible());

    // A handler decides; the mode tells a user close from shut-down.
    std::vector<int> modes;
    // The handler cancels a user close and hides the panel itself. In other modes it leaves cancel
    // alone, which lets the close go through.
    panel.QueryUnload = [&](bool &cancel, int mode) {
        modes.push_back(mode);
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            panel.Hide();
        }
    };
    EXPECT_FALSE(panel.close());
    EXPECT_FALSE(panel.isVisible());
    // While this flag is set, close() reports UnloadFromApp. The flag outlasts the form, so it is
    // cleared right after the close.
    SetShuttingDown(true);
    panel.Show();
    EXPECT_TRUE(panel.close());
    SetShuttingDown(false);
    EXPECT_EQ(modes, (std::vector<int>{UnloadFromControlMenu, UnloadFromApp}));
    SetMainForm(nullptr);
}

TEST_F(FormTest, UnloadFromCodeCanBeCancelled) {
    Form f;
    f.Show();
    bool refuse = true;
    // The handler reads refuse by reference, so changing the variable changes its answer without
    // installing a new handler.
    f.Unload = [&](bool &cancel) { cancel = refuse; };
    EXPECT_FALSE(f.UnloadForm());
    EXPECT_TRUE(f.isVisible());
    refuse = false;
    EXPECT_TRUE(f.UnloadForm());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndConsumes) {
    Form f;
    auto *edit = new QLineEdit(f.Client());
    std::vector<int> seen;
    // Code and shift share one number: the shift set is at most 7 and fits the last digit. Shift+B
    // is 66 * 10 + 1 = 661, and F5 without modifiers is 1160.
    f.KeyDown = [&](int &code, int &shift) {
        seen.push_back(code * 10 + shift);
        if (code == 65)
            code = 0; // consume A
    };
    f.SetKeyPreview(true);
    f.Show();
    auto key = [&](int k, Qt::KeyboardModifiers m, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(edit, &press);
    };
    key(Qt::Key_A, Qt::NoModifier, "a");
    key(Qt::Key_B, Qt::ShiftModifier, "B");
    key(Qt::Key_A, Qt::NoModifier, "a");
    // Both A presses were consumed in the preview, so just the B reached the box.
    EXPECT_EQ(edit->text(), "B");
    // A key the box ignores travels up to the form but is previewed once.
    key(Qt::Key_F5, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<int>{650, 661, 650, 1160}));

    // A handler that delivers other keys meanwhile still sees its own key once.
    seen.clear();
    // A copy of the first handler, put back below after two others have taken its place.
    const auto plain = f.KeyDown;
    f.KeyDown = [&](int &code, int &shift) {
        seen.push_back(code * 10 + shift);
        // The test for F6 (117) keeps the nested key from sending yet another one. The nested
        // Shift press has code 16 and is recorded as 161, since pressing Shift counts as Shift
        // held even though the event names no modifier.
        if (code == 117) {
            QKeyEvent other(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(edit, &other);
        }
    };
    key(Qt::Key_F6, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<int>{1170, 161}));

    // ... and one that opens other previewing windows sees it once too.
    seen.clear();
    std::vector<std::unique_ptr<Form>> opened;
    f.KeyDown = [&](int &code, int &shift) {
        seen.push_back(code * 10 + shift);
        // The size limit stops a repeated call from opening more forms, so a second preview of F7
        // would show up in seen alone.
        for (int i = 0; i < 2 && opened.size() < 2; ++i) {
            opened.push_back(std::make_unique<Form>());
            opened.back()->SetKeyPreview(true);
        }
    };
    key(Qt::Key_F7, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<int>{1180}));
    EXPECT_EQ(opened.size(), 2u);
    f.KeyDown = plain;

    // Without preview the form sees only keys that reach it.
    f.SetKeyPreview(false);
    seen.clear();
    // The box uses up the C, so the form never hears of it. It ignores F6, which travels up to the
    // form and is recorded as 1170.
    key(Qt::Key_C, Qt::NoModifier, "c");
    key(Qt::Key_F6, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<int>{1170}));
    EXPECT_EQ(edit->text(), "Bc");
}

TEST_F(FormTest, PostedRunCommandArrivesLaterAtKeyDown) {
    Form f;
    std::vector<int> codes;
    f.KeyDown = [&](int &code, int &) { codes.push_back(code); };
    // Codes from KeyUp are logged negated, so one list shows both the order and the handler that
    // was called. The third argument of PostRunCommand chooses KeyUp.
    f.KeyUp = [&](int &code, int &) { codes.push_back(-code); };
    PostRunCommand(&f, 1);
    PostRunCommand(&f, 2, true);
    EXPECT_TRUE(codes.empty());
    DoEvents();
    EXPECT_EQ(codes, (std::vector<int>{1, -2}));
}

TEST_F(FormTest, GeometryInTwipsAndClientInPixels) {
    Form f;
    // At 15 twips to the pixel, 4500 by 3000 twips is 300 by 200 pixels. Multiples of 15 come back
    // without rounding.
    f.Move(1500, 3000, 4500, 3000);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 3000);
    EXPECT_EQ(f.Width(), 4500);
    EXPECT_EQ(f.Height(), 3000);
    f.Show();
    EXPECT_EQ(f.ScaleWidth(), 300);
    EXPECT_EQ(f.ScaleHeight(), 200);
    EXPECT_TRUE(f.HasBorder());
    // Qt hides a window when setWindowFlags is called on it, so the form must still be visible
    // once its border has gone.
    f.SetBorder(false);
    EXPECT_FALSE(f.HasBorder());
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FormTest, OwnedFormsHideWhileTheMainFormIsMinimised) {
    Form main;
    SetMainForm(&main);
    Form shown(&main), hidden(&main);
    main.Show();
    shown.Show();
    main.SetWindowState(StateMinimized);
    EXPECT_EQ(main.WindowState(), StateMinimized);
    EXPECT_FALSE(shown.isVisible());
    main.SetWindowState(StateNormal);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible()); // a form hidden before stays hidden
    SetMainForm(nullptr);
}

TEST_F(FormTest, ControlArrayGrowsWithGaps) {
    Form f;
    ControlArray<QLineEdit> boxes([&](int) { return new QLineEdit(f.Client()); });
    boxes.Load(0);
    // Loading 4 after 0 leaves 1 to 3 empty: Count is 2 while UBound is 4, and reading index 2
    // throws.
    boxes.Load(4).setText("four");
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.UBound(), 4);
    EXPECT_EQ(boxes[4].text(), "four");
    EXPECT_THROW(boxes.Load(4), InvalidArgumentError);
    EXPECT_THROW(boxes[2], ItemNotFoundError);
    boxes.Unload(0);
    EXPECT_EQ(boxes.LBound(), 4);
    EXPECT_THROW(boxes.Unload(0), ItemNotFoundError);
}

} // namespace
} // namespace tarvo
