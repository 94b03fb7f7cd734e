/*
 * A text window whose one box shows either a set of notes or a file, with LastFile telling which:
 * empty means the notes. Update switches between the two, parking the notes in notes_ while a file
 * shows, so Load, ClearAll and the notes accessors depend on LastFile being right. Menu entries,
 * keys and dropped files end in the same methods. Enter can send the text and caret to Calc, whose
 * answer is put back into the box as an undoable edit. Box positions count UTF-16 units while Calc
 * counts UTF-8 bytes, so offsets are converted on the way in and out.
 */
#include "tools/windows/notepad_window.h"

#include "common/files.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/window_kind.h"
#include "startup/startup.h"
#include "tools/data_file_apply.h"
#include "tools/notepad_file.h"
#include "ui/main/app_shell.h"
#include "ui/main/key_map.h"
#include "ui/main/placement.h"
#include "ui/main/window_hooks.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUrl>

namespace tarvo {

namespace {

constexpr int kKeyReturn = 13, kKeyTab = 9, kKeyEscape = 27, kKeyPrint = 44, kKeyInsert = 45;
constexpr int kKeyMenu = 93, kKeyF1 = 112, kKeyF12 = 123;
constexpr int kAllFiles = 11;

// Text box positions (UTF-16 units, CR LF two) and byte offsets of the same UTF-8 text.
int32_t BoxPosition(const std::string &text, int32_t bytes) {
    // The offset is capped at the text's length, so one past the end gives the end position. In
    // "é+1" byte offset 2 gives position 1, as "é" takes two bytes but one unit.
    return int32_t(
        QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(size_t(bytes), text.size())))
            .size());
}
// The reverse: position 1 in "é+1" gives byte offset 2. A position beyond the text gives its full
// byte length.
int32_t ByteOffset(const std::string &text, int32_t position) {
    return int32_t(QString::fromUtf8(text).left(position).toUtf8().size());
}

} // namespace

NotepadWindow::NotepadWindow(Form *owner) : PanelForm(owner), mnMenu("", this), Calc(NotepadCalc) {
    setObjectName("Notepad");
    SetCaption("Notepad");
    SetTitleBoxes(*this, false, false); // nothing here needs the window maximised
    KeepOnWorkAreaWhenShown(*this);
    setFont(QFont("Tahoma", 8));
    // The QFont constructor takes whole points, so the fractional size is set on a copy.
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    QPalette white = Client()->palette();
    white.setColor(QPalette::Window, Qt::white);
    Client()->setPalette(white);
    // Without this Qt would not paint the white palette colour behind the box, and the margins
    // left by Resize would show the parent's background.
    Client()->setAutoFillBackground(true);

    Txt = new TextBox(Client(), true);
    Txt->setObjectName("Txt");
    QPlainTextEdit *area = Area();
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFrameShape(QFrame::NoFrame);
    // The selection stays visible without the focus.
    QPalette p = area->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    area->setPalette(p);
    Txt->SetColours(SystemColourMarker + 18, SystemColourMarker + 15);
    area->setAcceptDrops(true);
    area->viewport()->setAcceptDrops(true);
    // A scroll area gets its mouse and drag events through its viewport, so the filter sits there
    // and sees a drop before the editor does.
    area->viewport()->installEventFilter(this);
    // Leaves 4 units free at the left and 2 at the top: a 300 by 100 client area gives a 296 by 98
    // box. The floor of 0 keeps a tiny window from asking for a negative size.
    Resize = [this] {
        Txt->setGeometry(4, 2, std::max(0, ScaleWidth() - 4), std::max(0, ScaleHeight() - 2));
    };
    Move(Left(), Top(), 8400, 6000);

    KeyDown = [this](int &k, int &s) { OnKeyDown(k, s); };
    KeyUp = [this](int &k, int &s) { OnKeyUp(k, s); };
    BuildMenu();
    FileDialog.initialFolder = CurDir;
    if (!DebugMode)
        HookNotepad(Txt, true);
    SetTextFont();
}

// Undoes the constructor's hook under the same condition. Txt still exists here, since Qt deletes
// child widgets in the base destructor, after this body.
NotepadWindow::~NotepadWindow() {
    if (!DebugMode)
        HookNotepad(Txt, false);
}

// The cast is unchecked: Txt must exist and its editor must be a QPlainTextEdit.
QPlainTextEdit *NotepadWindow::Area() const {
    return static_cast<QPlainTextEdit *>(Txt->Editor());
}

void NotepadWindow::BuildMenu() {
    Menu &m = mnMenu;
    m.AddItem("Undo\tCtrl+Z", [this] { Area()->undo(); });
    m.AddItem("Cut\tCtrl+X", [this] { Area()->cut(); });
    m.AddItem("Copy\tCtrl+C", [this] { Area()->copy(); });
    m.AddItem("Paste\tCtrl+V", [this] { Area()->paste(); });
    m.AddItem("Delete\tDel", [this] { SelText(*Txt, "", true); });
    m.AddItem("Select all\tCtrl+A", [this] { SelPos(*Txt, 0, -1); });
    m.AddItem("-");
    m.AddItem("Clear all\tCtrl+N", [this] { ClearAll(); });
    m.AddItem("-");
    Menu &edit = m.AddSubmenu("Edit");
    for (const DataFileItem &item : DataFileItems()) {
        // The callback keeps a reference to the item, so the list behind DataFileItems() has to
        // live as long as the menu.
        MenuItem &i = edit.AddItem(item.caption, [this, &item] {
            if (item.hidden)
                return;
            if (item.file) {
                std::string file = item.file();
                Load(file);
                return;
            }
            // A copy, because Load writes the chosen path back into its argument. An empty name or
            // one with "*" brings up the dialog; another name is loaded directly.
            std::string name = item.name;
            Load(name, item.filter, item.folder ? item.folder() : "", name.empty());
        });
        i.SetVisible(!item.hidden);
    }
    edit.AddItem("-");
    edit.AddItem("Functions", [this] { InsertFunctions(); });
    edit.AddItem("Variables", [this] { InsertVariables(); });
    m.AddItem("Load …\tCtrl+L", [this] {
        std::string none;
        Load(none);
    });
    m.AddItem("Save …\tCtrl+S", [this] {
        std::string none;
        Save(none);
    });
    m.AddItem("Apply", [this] { Apply(); });
    m.AddItem("-");
    mnFixedFont = &m.AddItem("Fixed font", [this] {
        mnFixedFont->SetChecked(!mnFixedFont->Checked());
        SetTextFont();
    });
    mnUseCalc =
        &m.AddItem("Use calc\tAlt+Enter", [this] { mnUseCalc->SetChecked(!mnUseCalc->Checked()); });
    m.AddItem("Hide", [this] { PanelForm::Activate({}); });
}

// Replaces the selection, or inserts at the caret when there is none. With CanUndo false,
// switching undo off also empties Qt's undo stack, so earlier edits can't be undone afterwards
// either.
void NotepadWindow::SelText(TextBox &T, const std::string &Text, bool CanUndo) {
    auto *area = static_cast<QPlainTextEdit *>(T.Editor());
    if (CanUndo) {
        T.SetSelText(Text);
        return;
    }
    area->setUndoRedoEnabled(false);
    T.SetSelText(Text);
    area->setUndoRedoEnabled(true);
}

// Start 0 with Length -1 selects the whole text; twice the byte count is an upper bound that is
// sure to reach the end. Other negative lengths become 0, so (5, -1) just puts the caret at 5.
void NotepadWindow::SelPos(TextBox &T, int32_t Start, int32_t Length) {
    if (Length == -1 && Start == 0) {
        T.SetSelStart(0);
        T.SetSelLength(int(T.Text().size()) * 2);
        return;
    }
    T.SetSelStart(Start);
    T.SetSelLength(std::max(Length, 0));
}

// Changes what the box is tied to, but reads no file: for a file name the caller fills the box.
// Going from the notes to a.txt stores the notes, a.txt to b.txt leaves them alone, and "" brings
// them back. The undo stack is cleared then, or an undo could bring the file's text into the
// notes.
void NotepadWindow::Update(const std::string &File) {
    if (File == LastFile)
        return;
    if (LastFile.empty())
        notes_ = Txt->Text();
    LastFile = File;
    if (!File.empty()) {
        SetCaption(FileNameOf(ToSlashes(File)));
        return;
    }
    IsShort = false;
    IsUtf8 = false;
    Txt->SetText(notes_);
    Area()->document()->clearUndoRedoStacks();
    notes_.clear();
    SetCaption("Notepad");
}

// Returns from a file to the notes without saving the file. With the notes already showing, Update
// returns at once and the box keeps its text.
void NotepadWindow::ClearAll() {
    Update("");
}

// File is both input and result: after a dialog it holds the chosen path. Cancelling the dialog
// leaves the box, LastFile and File as they were.
void NotepadWindow::Load(std::string &File, int32_t Filter, const std::string &DefaultDir,
                         bool ClearName) {
    if (File.empty() || File.find('*') != std::string::npos) {
        std::string chosen = OpenFileDialog(FileDialog, File, Filter, DefaultDir, ClearName);
        if (chosen.empty())
            return;
        File = chosen;
    }
    // Has to come before the box is emptied, because Update copies the notes out of it. Loading
    // the same file again passes straight through Update, and the text is still read anew.
    Update(File);
    Txt->SetText("");
    NotepadFile file;
    const bool ok = ReadNotepadFile(File, file);
    // Both flags are kept for Save, which hands them back to SaveNotepadFile with the text.
    IsShort = file.isShort;
    IsUtf8 = file.utf8;
    Txt->SetText(file.text);
    Area()->document()->clearUndoRedoStacks();
    Txt->SetSelStart(0);
    if (!ok) {
        // A file that is there but could not be read is not tied to the box: an Apply or a
        // save would write the empty box over it. A missing one stays, so it can be created.
        if (FileExists(File))
            Update("");
        MsgBox("Error loading file", MbExclamation, AppTitle(), this);
    }
}

// An empty File asks for a name, offering that of the current file. LastFile and the caption
// change only after a successful write, so a failure leaves the box tied to what it was.
void NotepadWindow::Save(std::string &File) {
    if (File.empty()) {
        std::string chosen = SaveFileDialog(FileDialog, FileNameOf(ToSlashes(LastFile)), kAllFiles,
                                            "", FolderOf(ToSlashes(LastFile)));
        if (chosen.empty())
            return;
        File = chosen;
    }
    const std::string text = Txt->Text();
    if (!SaveNotepadFile(File, text, IsShort, IsUtf8)) {
        MsgBox("Error saving file", MbCritical, AppTitle(), this);
        return;
    }
    // Saved from the notes, the box shows the file from now on; the notes keep their text.
    if (LastFile.empty())
        notes_ = text;
    LastFile = File;
    SetCaption(FileNameOf(ToSlashes(File)));
}

// With the notes showing, Save asks for a name; if that is cancelled LastFile stays empty and
// nothing is reloaded. Save gets a copy of the name because it writes to its argument. TestSwitch
// skips the saving but not the reload.
void NotepadWindow::Apply() {
    if (!TestSwitch) {
        std::string file = LastFile;
        Save(file);
    }
    if (!LastFile.empty())
        ReloadDataFile(LastFile);
}

// Calc's answer comes in byte offsets: insertAt refers to the old text, selStart and selLength to
// the text after the insertion, so the box is read again in between. The length is the difference
// of two converted ends: in "é=2", selStart 3 and selLength 1 become positions 2 and 3, hence
// length 1.
void NotepadWindow::Evaluate() {
    const std::string text = Txt->Text();
    const NotepadEdit edit = Calc.Evaluate(text, ByteOffset(text, Txt->SelStart()));
    if (!edit.apply)
        return;
    Txt->SetSelStart(BoxPosition(text, edit.insertAt));
    SelText(*Txt, edit.text, true);
    const std::string after = Txt->Text();
    const int32_t start = BoxPosition(after, edit.selStart);
    Txt->SetSelStart(start);
    if (edit.selLength > 0)
        Txt->SetSelLength(BoxPosition(after, edit.selStart + edit.selLength) - start);
}

void NotepadWindow::InsertFunctions() {
    SelText(*Txt, FunctionListText(), true);
}

void NotepadWindow::InsertVariables() {
    SelText(*Txt, Calc.VarList(), true);
}

// Starts from the window's font and swaps just the family, so the size follows the window.
// mnFixedFont is tested because a font change can arrive before the menu is built.
void NotepadWindow::SetTextFont() {
    QFont f = font();
    if (mnFixedFont && mnFixedFont->Checked())
        f.setFamily("Lucida Console");
    Txt->setFont(f);
    Area()->setFont(f);
}

// Gives the notes even while a file is showing, when they are held in notes_.
std::string NotepadWindow::NotepadText() const {
    return LastFile.empty() ? Txt->Text() : notes_;
}

// While a file shows, the new notes wait in notes_ and appear when Update("") returns to them.
void NotepadWindow::SetNotepadText(const std::string &text) {
    if (!LastFile.empty()) {
        notes_ = text;
        return;
    }
    Txt->SetText(text);
    Area()->document()->clearUndoRedoStacks();
}

void NotepadWindow::ShowMenu() {
    // A right click reaches the window twice (the button's release and the context-menu
    // request); the second arrives while the first menu is open.
    if (menuOpen_)
        return;
    menuOpen_ = true;
    PopupMenu(mnMenu, QCursor::pos());
    menuOpen_ = false;
}

// A selection goes to the clipboard and is then replaced by itself; without one, the text already
// on the clipboard is inserted. An empty clipboard changes nothing.
void NotepadWindow::PasteSelection() {
    QClipboard *clipboard = QApplication::clipboard();
    if (!Txt->SelText().empty())
        clipboard->setText(QString::fromStdString(Txt->SelText()));
    const QString pasted = clipboard->text();
    if (!pasted.isEmpty())
        SelText(*Txt, pasted.toStdString(), true);
}

// Setting keyCode to 0 marks the key as consumed. The modifiers are compared for equality, so
// Ctrl+Shift+A does not count as Ctrl+A.
void NotepadWindow::OnKeyDown(int &keyCode, int &shift) {
    const bool ctrl = shift == CtrlMask, alt = shift == AltMask;
    const bool useCalc = mnUseCalc->Checked();
    if (keyCode == 1 || keyCode == kKeyMenu) {
        keyCode = 0;
        ShowMenu();
        return;
    }
    if (keyCode == kKeyReturn) {
        if (alt) {
            mnUseCalc->SetChecked(!useCalc);
            keyCode = 0;
            return;
        }
        // Use calc swaps the roles of Enter and Ctrl+Enter: when on, Enter evaluates and
        // Ctrl+Enter is left to the box; when off, the reverse. Shift+Enter evaluates either way,
        // after pasting, so that Calc sees the pasted text.
        const bool evaluating = (shift == 0 && useCalc) || (ctrl && !useCalc) || shift == ShiftMask;
        if (!evaluating)
            return;
        if (shift == ShiftMask)
            PasteSelection();
        Evaluate();
        // The evaluating key adds no line break of its own; at a line start it is a plain one.
        keyCode = 0;
        // The flag is reset here so that it counts for one key press.
        if (Calc.Evaluated)
            Calc.Evaluated = false;
        else
            SelText(*Txt, "\r\n", true);
        return;
    }
    if (ctrl && (keyCode == 'A' || keyCode == 'L' || keyCode == 'S' || keyCode == 'N')) {
        const int key = keyCode;
        keyCode = 0;
        std::string none;
        if (key == 'A')
            SelPos(*Txt, 0, -1);
        else if (key == 'L')
            Load(none);
        else if (key == 'S')
            Save(none);
        else
            ClearAll();
        return;
    }
    if (alt && keyCode == kKeyInsert) {
        keyCode = 0;
        InsertVariables();
        return;
    }
    if (alt && keyCode == kKeyF1) {
        keyCode = 0;
        InsertFunctions();
        return;
    }
    // These keys belong to the main window. It gets a copy of the code, and the key is consumed
    // whatever it does with it, so Tab puts no tab into the text. Alt+F1 has been taken above.
    if ((keyCode >= kKeyF1 && keyCode <= kKeyF12) || keyCode == kKeyEscape || keyCode == kKeyTab) {
        int key = keyCode;
        MainKeyDown(key, shift);
        keyCode = 0;
    }
}

// Windows reports Print Screen on release rather than on press, so it is passed on from here.
void NotepadWindow::OnKeyUp(int &keyCode, int &shift) {
    if (keyCode == kKeyPrint) {
        MainKeyUp(keyCode, shift);
        keyCode = 0;
    }
}

bool NotepadWindow::eventFilter(QObject *watched, QEvent *e) {
    // The viewport is watched from before Txt exists.
    if (!Txt || watched != Area()->viewport())
        return PanelForm::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Serves both event types, since QDragEnterEvent derives from QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(e);
        const QMimeData *data = drag->mimeData();
        if (data && (data->hasUrls() || data->hasText()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(e);
        const QMimeData *data = drop->mimeData();
        if (data && data->hasUrls()) {
            // The first local file is loaded and the rest are ignored. When the list has web
            // addresses alone, the drop goes on to the text case below.
            for (const QUrl &url : data->urls())
                if (url.isLocalFile()) {
                    drop->acceptProposedAction();
                    std::string file = url.toLocalFile().toStdString();
                    Load(file);
                    return true;
                }
        }
        if (data && data->hasText()) {
            drop->acceptProposedAction();
            // The text goes to the caret or over the selection; the drop point is not used.
            SelText(*Txt, data->text().toStdString(), true);
            return true;
        }
        drop->ignore();
        return true;
    }
    default:
        return PanelForm::eventFilter(watched, e);
    }
}

// The constructor's own setFont calls arrive here before Txt is made, hence the test.
void NotepadWindow::changeEvent(QEvent *e) {
    PanelForm::changeEvent(e);
    // The panels' font applier sets the window's font: the text box follows.
    if (e->type() == QEvent::FontChange && Txt)
        SetTextFont();
}

} // namespace tarvo
