// The Notepad tool panel: one text box that holds the notes kept between runs, or a data file
// of the program opened for editing (Apply saves it and has its owner read it again), and the
// calculator that evaluates the caret's line on Enter.
//
// The notes stay in their own buffer while a file is shown, so the shutdown never writes a
// file's text into the notes. Positions of SelText and SelPos are those of the text box
// (characters, a line break counting two).
#pragma once

#include "common/file_dialogs.h"
#include "platform/toolkit/menu.h"
#include "tools/notepad_calc.h"
#include "ui/main/windows.h"

#include <string>

class QPlainTextEdit;

namespace tarvo {

class TextBox;

class NotepadWindow : public PanelForm {
public:
    explicit NotepadWindow(Form *owner);
    ~NotepadWindow() override;

    TextBox *Txt = nullptr;
    Menu mnMenu;
    MenuItem *mnFixedFont = nullptr, *mnUseCalc = nullptr;
    std::string LastFile; // the file shown; "" for the notes
    bool IsShort = false; // the file had LF line ends alone
    bool IsUtf8 = false;  // the file is kept as UTF-8
    FileDialogRecord FileDialog;
    NotepadCalculator &Calc;

    void SelText(TextBox &T, const std::string &Text, bool CanUndo);
    void SelPos(TextBox &T, int32_t Start, int32_t Length);
    void Update(const std::string &File);
    // File "" or a pattern: the open dialog. Filter 11 is "All files".
    void Load(std::string &File, int32_t Filter = 11, const std::string &DefaultDir = {},
              bool ClearName = false);
    // File "": the save dialog.
    void Save(std::string &File);
    void Apply();
    void ClearAll();
    void Evaluate();
    void InsertFunctions();
    void InsertVariables();
    // The text box takes the window's font, in the fixed face while "Fixed font" is checked.
    void SetTextFont();

    // The notes, whichever file the box shows.
    std::string NotepadText() const;
    void SetNotepadText(const std::string &text);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void BuildMenu();
    void OnKeyDown(int &keyCode, int &shift);
    void OnKeyUp(int &keyCode, int &shift);
    void ShowMenu();
    // Shift+Enter: the selection goes to the clipboard and the clipboard's text replaces it.
    void PasteSelection();
    QPlainTextEdit *Area() const;

    std::string notes_; // the notes while a file is shown
    bool menuOpen_ = false;
};

} // namespace tarvo
