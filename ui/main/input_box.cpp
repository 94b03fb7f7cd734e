/*
 * Asks the user for one line of text and hands it back to the caller. One window is kept and
 * reused: Exec fills it, centres it on the main window, shows it modally and waits in a nested
 * event loop. The buttons, Enter, Escape and the close box all end in Quit, which stores the
 * outcome, hides the window and ends that loop. Cancelling and confirming an empty box both return
 * an empty string.
 */
#include "ui/main/input_box.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/font_measure.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "ui/main/app_shell.h"
#include "ui/main/docking.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <cmath>

namespace tarvo {
namespace {

// Not an owner: it turns null when the window is destroyed, and the next InputBox() then builds a
// new one.
QPointer<InputBoxWindow> loadedBox;

constexpr int KeyEnter = 13, KeyEscape = 27;

bool StartsWith(const std::string &text, const char *prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

InputBoxWindow::InputBoxWindow(Form *owner) : PanelForm(owner) {
    SetCaption("Input");
    SetKeyPreview(true);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    QWidget *c = Client();
    Txt = new Label(c, "Text");
    Txt->SetAutoSize(true);
    Txt->SetOpaque(false);
    Data = new TextBox(c);
    Ok = new QPushButton("OK", c);
    Cancel = new QPushButton("Cancel", c);
    Ok->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    QObject::connect(Ok, &QPushButton::clicked, [this] { Quit(false); });
    QObject::connect(Cancel, &QPushButton::clicked, [this] { Quit(true); });

    KeyDown = [this](int &key, int &) {
        if (key == KeyEnter || key == KeyEscape) {
            const bool cancel = key == KeyEscape;
            key = 0;
            Quit(cancel);
        }
    };
    // The close box and Alt+F4 cancel and only hide; the shutdown unloads it.
    QueryUnload = [this](bool &cancel, int mode) {
        if (mode == UnloadFromApp) {
            cancel_ = true; // an open dialog gives nothing
            if (loop_)
                loop_->quit();
            return;
        }
        cancel = true;
        Quit(true);
    };
    Resize = [this] { FormResize(); };
    // Until the panel sizing applies the panels font: 45 "O" wide, 9 lines high.
    const QFont &font = this->font();
    const FontMeasure &m = CurrentFontMeasure();
    resize(static_cast<int>(std::lround(45 * m.TextWidth(font, "O"))),
           static_cast<int>(std::lround(9 * m.LineHeight(font))));
}

std::string InputBoxWindow::Exec(const std::string &prompt, const std::string &title,
                                 const std::string &defaultText, bool clipboard) {
    // A long operation owns the note; a passive result note only gives way to the dialog.
    if (Note().Active)
        return "";
    if (Note().Visible())
        HideNote();
    const std::string caption = title.empty() ? AppTitle() : title;
    if (Caption() != caption)
        SetCaption(caption);
    if (!prompt.empty() && Txt->Caption() != prompt)
        Txt->SetCaption(prompt);
    // Text left from an earlier call stays and wins over the default; a matching clipboard address
    // below replaces either.
    if (Data->Text().empty() && !defaultText.empty())
        Data->SetText(defaultText);
    if (clipboard) {
        const std::string clip = QGuiApplication::clipboard()->text().toStdString();
        if (StartsWith(clip, "http://") || StartsWith(clip, "mms://"))
            Data->SetText(clip);
    }
    // Centred in twips: with the main window at 3000 and 9000 wide, a 3000 wide dialog goes to
    // 3000 + 6000 / 2 = 6000.
    if (Form *main = MainForm())
        Move(main->Left() + (main->Width() - Width()) / 2,
             main->Top() + (main->Height() - Height()) / 2);
    cancel_ = false;
    setWindowModality(Qt::ApplicationModal);
    // A fixed dialog frame while it is open. The panel sizing resizes it only while it is hidden
    // (the dialog is modal), so the bounds are lifted again when it closes.
    setMinimumSize(size());
    setMaximumSize(size());
    Show();
    activateWindow();
    if (Data->Editor())
        Data->Editor()->setFocus();
    QEventLoop loop;
    loop_ = &loop;
    // QEventLoop forgets a quit that comes before exec, so a dialog already hidden again must not
    // start the wait.
    if (isVisible())
        loop.exec();
    // The loop lives on this stack frame, so a later Quit must not find its address.
    loop_ = nullptr;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return cancel_ ? std::string() : Data->Text();
}

void InputBoxWindow::Quit(bool cancel) {
    cancel_ = cancel;
    Hide();
    if (loop_)
        loop_->quit();
}

void InputBoxWindow::FormResize() {
    if (Starting || ArrangeSkipCount != 0)
        return;
    const int h = static_cast<int>(std::lround(CurrentFontMeasure().LineHeight(font()) + 2));
    const int W = ScaleWidth(), H = ScaleHeight();
    Txt->move(25, 20);
    if (W > 40)
        Data->setGeometry(20, H - h - 20, W - 40, h);
    // Integer arithmetic: a line height h of 18 gives buttons 24 high and 84 wide. Cancel then
    // starts at 54, 10 pixels below the end of OK at 44.
    const int hb = (4 * h) / 3, wb = (7 * hb) / 2;
    Ok->setGeometry(W - wb - 20, 20, wb, hb);
    Cancel->setGeometry(W - wb - 20, hb + 30, wb, hb);
}

// Builds the window on first use; the result is null when the build has registered no box through
// SetInputBox.
InputBoxWindow *InputBox() {
    if (!loadedBox)
        BuildWindow("InputBox");
    return loadedBox.data();
}

void SetInputBox(InputBoxWindow *box) {
    loadedBox = box;
}

} // namespace tarvo
