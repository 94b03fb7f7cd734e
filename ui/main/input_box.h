// The input box: a modal dialog over the main window that asks for one line of text, with the
// prompt `Txt`, the field `Data` and the buttons `Ok` and `Cancel`. Enter and Escape act
// anywhere in it; the close box cancels and only hides it. The field keeps its text between
// calls. Its size is fixed while it is open; the panel sizing sets it while it is hidden.
#pragma once

#include "ui/main/windows.h"

#include <string>

class QEventLoop;
class QPushButton;

namespace tarvo {

class Label;
class TextBox;

class InputBoxWindow : public PanelForm {
public:
    explicit InputBoxWindow(Form *owner);

    Label *Txt;
    TextBox *Data;
    QPushButton *Ok;
    QPushButton *Cancel;

    // Shows the dialog, centred on the main window and modal, and returns the field's text, or
    // "" when cancelled. title "" is the program title; prompt "" keeps the last prompt; the
    // default fills only an empty field; with clipboard, a clipboard text beginning with
    // "http://" or "mms://" replaces the field. While a long operation holds the status note
    // (Note().Active) it returns "" at once; a passive note is hidden and the dialog opens.
    std::string Exec(const std::string &prompt, const std::string &title,
                     const std::string &defaultText, bool clipboard = false);
    // Ends the dialog: cancel makes Exec return "".
    void Quit(bool cancel);
    // The layout of the client area; nothing while Starting or ArrangeSkipCount != 0.
    void FormResize();

private:
    bool cancel_ = false;
    QEventLoop *loop_ = nullptr;
};

// The input box, built on its first use; nullptr before start-up has passed its load and after
// shutdown.
InputBoxWindow *InputBox();
void SetInputBox(InputBoxWindow *box);

} // namespace tarvo
