/*
 * Builds a locked text box and wires it to a popup menu, a key table and a hover filter. Text
 * comes in through AppendText and SetText, and goes out through Copy, CopyLog and the save item. A
 * key press is first classified by LogKeys, which decides whether the window acts on it itself or
 * hands it to the shared panel handling. Outside debug mode the text box also carries a hook, and
 * hooked_ records whether it still has to be taken off.
 */
#include "ui/panels/log_window.h"

#include "common/display_settings.h"
#include "panels/log_actions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "ui/controls/control_frame.h"
#include "ui/main/key_map.h"
#include "ui/main/window_hooks.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace tarvo {

namespace {

// A QPointer turns null by itself when the window is destroyed, so LogPanel() does not return a
// dangling pointer.
QPointer<LogWindow> logWindow;

constexpr int kPostedMenuKey = 1, kContextMenuKey = 93, kKeyC = 67, kKeyInsert = 45;
const ShiftStates kOnlyCtrl = OnlyShift(2);

// The text box keeps what it needs for moving and selecting; the menu keys, Ctrl+C and
// Ctrl+Insert are the window's own, and every letter with Ctrl or Alt goes to the main map.
const PanelKeyRule &LogKeys() {
    // C and Insert have two rows each, the Ctrl-only one ahead of the any-shift one: plain Ctrl+C
    // is handled by the window, while Ctrl+Shift+C falls to the second row and stays with the text
    // box.
    static const PanelKeyRule rule = WithRows(
        {
            {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kPostedMenuKey},
            {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, kContextMenuKey},
            {KeyClass::EditLetter, kOnlyCtrl, TestMode::Any, KeyPass::Own, kKeyC},
            {KeyClass::EditLetter, AnyShift, TestMode::Any, KeyPass::Keep, kKeyC},
            {KeyClass::Other, kOnlyCtrl, TestMode::Any, KeyPass::Own, kKeyInsert},
            {KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Keep, kKeyInsert},
            {KeyClass::EditLetter, CtrlOrAlt, TestMode::Any, KeyPass::Forward},
        },
        PanelKeys());
    return rule;
}

// The style shows a separator's caption; the line alone is wanted.
void Separator(Menu &menu) { menu.AddItem("-").Action()->setText(QString()); }

// Null when the editor is not a plain text edit, so the callers test the result before using it.
QPlainTextEdit *AreaOf(TextBox &box) { return qobject_cast<QPlainTextEdit *>(box.Editor()); }

// The box has no horizontal scroll bar: a line cut off at its right edge shows whole in the tip
// while the pointer rests on it.
class CutLineTip : public QObject {
public:
    // The filter is a child of the viewport and is deleted with it. Without mouse tracking Qt
    // would report moves only while a button is held.
    CutLineTip(LogWindow &log, QWidget &viewport) : QObject(&viewport), log_(log) {
        viewport.setMouseTracking(true);
        viewport.installEventFilter(this);
    }

protected:
    // The result is false in every case, so the text box still receives the events for its own
    // selecting and scrolling.
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::MouseMove) {
            const std::string tip =
                log_.LineTip(static_cast<QMouseEvent *>(e)->position().toPoint());
            // A move along the same line yields the same text and is not passed again; moving on
            // to a line that fits passes the empty text.
            if (tip != shown_)
                PassTip(tip);
            shown_ = tip;
        } else if (e->type() == QEvent::Leave) {
            // Forgetting the text lets the same line show its tip again when the pointer comes
            // back.
            shown_.clear();
        }
        return false;
    }

private:
    LogWindow &log_;
    std::string shown_;
};

} // namespace

LogWindow *LogPanel() { return logWindow.data(); }

LogWindow::LogWindow(Form *owner) : PanelForm(owner) {
    logWindow = this;
    SetCaption("Log");
    setObjectName("Log");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);

    Txt = new TextBox(Client(), true);
    Txt->setObjectName("Txt");
    Txt->SetLocked(true);
    Txt->SetColours(SystemColourMarker + 18, SystemColourMarker + 15); // button text and face
    // LineTip depends on NoWrap: it treats a block of the document as a single line on screen.
    if (QPlainTextEdit *area = AreaOf(*Txt)) {
        area->setFrameShape(QFrame::NoFrame);
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (QPlainTextEdit *area = AreaOf(*Txt))
        new CutLineTip(*this, *area->viewport());
    // The selection stays shown while another window has the focus.
    Txt->SetHideSelection(false);
    BuildMenu();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PanelKeyUp;
    // Leaves a margin of 4 at the left and 2 at the top: a client of 300 by 200 gives a box of 296
    // by 198. A client too small for the margins keeps the old geometry, as the size would
    // otherwise be zero or negative.
    Resize = [this] {
        const QWidget *client = Client();
        if (client->width() > 4 && client->height() > 2)
            Txt->setGeometry(4, 2, client->width() - 4, client->height() - 2);
    };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    // In debug mode hooked_ stays false, so neither Closing nor the destructor tries to remove a
    // hook that was not set.
    if (!DebugMode) {
        HookLog(Txt, true);
        hooked_ = true;
    }
}

LogWindow::~LogWindow() {
    if (hooked_)
        HookLog(Txt, false);
}

void LogWindow::BuildMenu() {
    mnMenu = std::make_unique<Menu>("mnMenu", this);
    mnCopy = &mnMenu->AddItem("Copy\tCtrl+C", [this] { Copy(); });
    mnCopyLog = &mnMenu->AddItem("Copy log", [this] { CopyLog(); });
    // The text is read when the item is clicked, so the log is saved as it stands then.
    mnSaveLog = &mnMenu->AddItem("Save log \u2026", [this] { SaveLog(Txt->Text()); });
    Separator(*mnMenu);
    mnExtendedLog = &mnMenu->AddItem("Extended log", [] { ToggleLogSetting(LogExtended); });
    mnHighDefinition = &mnMenu->AddItem("High definition", [] { ToggleLogSetting(LogHighDef); });
    Separator(*mnMenu);
    mnHide = &mnMenu->AddItem("Hide", [this] { Activate({}); });
}

std::string LogWindow::LineTip(QPoint p) const {
    const QPlainTextEdit *area = AreaOf(*Txt);
    if (!area)
        return {};
    // Qt returns the nearest text position even for a point below the last line, hence the check
    // of p against the line's top and bottom further down.
    const QTextCursor at = area->cursorForPosition(p);
    const QTextBlock block = at.block();
    const QRect line = area->cursorRect(at); // lines do not wrap: the block's one line
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || p.y() < line.top() || p.y() > line.bottom() || !layout ||
        layout->lineCount() == 0)
        return {};
    // The line's right edge is the left margin plus its unwrapped width. With a margin of 4 and a
    // text 300 wide, the edge is 304: a viewport of 296 gives a tip, one of 310 gives none.
    const double right = area->document()->documentMargin() + layout->lineAt(0).naturalTextWidth();
    if (right <= area->viewport()->width())
        return {};
    return block.text().toStdString();
}

void LogWindow::Activate(const ActivateArgs &) {
    Form *main = MainForm();
    // With no main window there is nothing to be minimised, and the toggle goes ahead.
    if (main && main->WindowState() == StateMinimized)
        return;
    if (isVisible())
        Hide();
    else
        Show();
}

void LogWindow::Closing(bool &cancel, int mode) {
    // When the close only hides the window, the hook stays, since the window will be shown again.
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookLog(Txt, false);
        // Cleared so that the destructor does not remove the hook a second time.
        hooked_ = false;
    }
}

void LogWindow::ShowLogMenu() {
    // The toggle items do not touch their own marks; these are brought up to date here at each
    // opening.
    mnExtendedLog->SetChecked(LogExtended != 0);
    mnHighDefinition->SetChecked(LogHighDef != 0);
    PopupMenu(*mnMenu, QCursor::pos());
}

void LogWindow::KeyDownHandler(int &keyCode, int &shift) {
    if (PanelKeyPass(LogKeys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        PanelKeyDown(LogKeys(), keyCode, shift);
        return;
    }
    if (keyCode == kPostedMenuKey || keyCode == kContextMenuKey)
        ShowLogMenu();
    else
        Copy();
    // keyCode is a reference: zero tells the caller that the key has been dealt with.
    keyCode = 0;
}

void LogWindow::AppendText(const std::string &text) {
    QPlainTextEdit *area = AreaOf(*Txt);
    if (!area) {
        Txt->SetText(Txt->Text() + text);
        return;
    }
    // At the end whatever is selected; the caret follows, so the newest line is in view.
    QTextCursor end(area->document());
    // A cursor of its own leaves the user's selection out of the insertion, and writing through
    // the document works although the box is locked against typing.
    end.movePosition(QTextCursor::End);
    // "a\r\nb" goes in as two lines with no stray carriage return.
    end.insertText(QString::fromStdString(text).replace("\r\n", "\n"));
    area->setTextCursor(end);
    area->ensureCursorVisible();
}

void LogWindow::SetText(const std::string &text) {
    Txt->SetText(text);
    Txt->SetSelStart(0);
}

void LogWindow::Copy() {
    ClipboardClear();
    ClipboardSetText(Txt->SelText());
}

void LogWindow::CopyLog() {
    ClipboardClear();
    ClipboardSetText(Txt->Text());
}

} // namespace tarvo
