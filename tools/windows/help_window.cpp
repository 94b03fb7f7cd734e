#include "tools/windows/help_window.h"

#include "platform/pdf/pdf_view.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/window_kind.h"
#include "startup/startup.h"
#include "tools/help_text.h"
#include "ui/main/key_map.h"
#include "ui/main/placement.h"
#include "tools/windows/window_pixels.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr int kEscape = 27, kF1 = 112, kKeyC = 67;

// Escape and F1 hide the window; C is the text box's (copy); the other edit letters with Ctrl
// or Alt go to the main map like every other letter.
const PanelKeyRule &HelpKeys() {
    static const PanelKeyRule rule = WithRows(
        {
            {KeyClass::Escape, AnyShift, TestMode::Any, KeyPass::Own},
            {KeyClass::FunctionKey, AnyShift, TestMode::Any, KeyPass::Own, kF1},
            {KeyClass::EditLetter, AnyShift, TestMode::Any, KeyPass::Keep, kKeyC},
            {KeyClass::EditLetter, CtrlOrAlt, TestMode::Any, KeyPass::Forward},
        },
        PanelKeys());
    return rule;
}

QPlainTextEdit *AreaOf(TextBox &box) { return qobject_cast<QPlainTextEdit *>(box.Editor()); }

// The width of a line as the text box draws it: tabs go to the next tab stop.
double LineWidth(const QFont &font, const QString &line, double tabStop) {
    const FontMeasure &m = CurrentFontMeasure();
    double x = 0;
    const QStringList parts = line.split('\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && tabStop > 0)
            x = (std::floor(x / tabStop) + 1) * tabStop;
        x += m.TextWidth(font, parts[i]);
    }
    return x;
}

// The keys stand in a column two tab stops wide: one tab follows a long key, two a short one.
// A key that is too wide for that in the font at hand (with a blank after it) widens the stops,
// so that every action still starts in the same column.
void FitKeyColumn(QPlainTextEdit &area, const QStringList &lines) {
    const FontMeasure &m = CurrentFontMeasure();
    const double blank = m.TextWidth(area.font(), QStringLiteral(" ")); // the least gap
    double stop = area.tabStopDistance();
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        const double key = m.TextWidth(area.font(), line.left(tab)) + blank;
        const bool twoTabs = line.mid(tab, 2) == QLatin1String("\t\t");
        stop = std::max(stop, std::ceil(twoTabs ? key : key / 2));
    }
    if (stop != area.tabStopDistance())
        area.setTabStopDistance(stop);
}

// The shown lines: a line break at the very end starts no line of its own.
int ShownLines(const QPlainTextEdit &area) {
    int n = area.document()->blockCount();
    if (n > 1 && area.document()->lastBlock().text().isEmpty())
        --n;
    return n;
}

} // namespace

HelpWindow::HelpWindow(Form *owner) : PanelForm(owner) {
    SetCaption("Help");
    setObjectName("Help");
    SetTitleBoxes(*this, false, false); // nothing here needs the window maximised
    SetKeyPreview(true);

    Txt = new TextBox(Client(), true);
    Txt->setObjectName("Txt");
    Txt->SetLocked(true);
    Txt->SetHideSelection(false);
    Txt->SetColours(SystemColourMarker + 18, SystemColourMarker + 15); // button text and face
    if (QPlainTextEdit *area = AreaOf(*Txt)) {
        area->setFrameShape(QFrame::NoFrame);
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        area->document()->setDocumentMargin(0);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    Txt->hide();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PanelKeyUp;
    PanelForm::Resize = [this] { Layout(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::Activate(const ActivateArgs &) {
    if (isVisible()) {
        Hide();
        return;
    }
    const bool fresh = !pdf_ && Txt->Text().empty();
    LoadHelp();
    Show();
    // The caret stands at the end; the text is read from its first line.
    if (QPlainTextEdit *area = AreaOf(*Txt); area && !pdf_)
        area->verticalScrollBar()->setValue(0);
    // A window shown for the first time learns its real frame only once the window manager
    // has framed it: sized again then, when the text does not fit yet.
    // Only then: later openings leave a window the user sized alone.
    if (fresh && !pdf_)
        QTimer::singleShot(300, this, [this] {
            if (!pdf_ && isVisible() && Client()->size() != wanted_)
                Resize(true);
        });
}

void HelpWindow::Closing(bool &cancel, int mode) {
    if (CloseHides(cancel, mode))
        return;
    delete pdf_;
    pdf_ = nullptr;
}

void HelpWindow::LoadHelp() {
    if (pdf_)
        return;
    pdf_ = PdfView::Create(Client());
    if (pdf_) {
        const std::string file = Document.empty() ? ExeBase + ".pdf" : Document;
        if (pdf_->LoadFile(file)) {
            const QRect main = MainForm() ? OuterPixels(*MainForm()) : OuterPixels(*this);
            MoveInPixels(*this, main.right() + 1 - 915, main.bottom() + 1 - 725, 910, 720);
            KeepInScreen(*this, 5);
            Txt->hide();
            pdf_->show();
            Layout();
            return;
        }
        delete pdf_; // a viewer without the document is removed again
        pdf_ = nullptr;
    }
    if (Txt->isVisible())
        return;
    if (!Txt->Text().empty()) { // built before: kept
        Txt->show();
        return;
    }
    Txt->SetText(BuiltInHelpText());
    Txt->SetSelStart(65535);
    Resize(true);
    Txt->show();
}

void HelpWindow::Resize(bool center) {
    QPlainTextEdit *area = AreaOf(*Txt);
    if (pdf_ || !area)
        return;
    marginX_ = 10;
    marginY_ = 5;
    const QFont f = area->font();
    lineHeight_ = static_cast<float>(CurrentFontMeasure().LineHeight(f));
    const QStringList lines = QString::fromStdString(Txt->Text()).split(QRegularExpression("\r?\n"));
    FitKeyColumn(*area, lines);
    double textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, LineWidth(f, line, area->tabStopDistance()));
    const double textHeight = lines.size() * double(lineHeight_);
    // The form's own size is current even while hidden; its client follows only when shown.
    const QRect outer = OuterPixels(*this);
    const int frameW = outer.width() - width();
    const int frameH = outer.height() - height();
    const int width = frameW + int(std::ceil(2 * marginX_ + textWidth));
    const int height = frameH + int(std::ceil(2 * marginY_ + textHeight - lineHeight_));
    int left = outer.left(), top = outer.top();
    if (center) {
        const QRect monitor = ScreenOf(MainForm()).monitor;
        left = monitor.left() + (monitor.width() - width) / 2;
        top = monitor.top() + (monitor.height() - height) / 2;
    }
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skip_ = true;
    wanted_ = QSize(width - frameW, height - frameH);
    MoveInPixels(*this, left, top, width, height);
    Layout();
}

void HelpWindow::Layout() {
    const int w = Client()->width(), h = Client()->height();
    if (pdf_) {
        pdf_->setGeometry(0, 0, w, h);
        return;
    }
    Txt->setGeometry(int(marginX_), int(marginY_), std::max(0, w - int(marginX_)),
                     std::max(0, h - 2 * int(marginY_)));
    if (skip_) {
        skip_ = false;
        return;
    }
    if (QPlainTextEdit *area = AreaOf(*Txt)) {
        const bool over = double(lineHeight_) * ShownLines(*area) > Txt->height();
        area->setVerticalScrollBarPolicy(over ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

void HelpWindow::KeyDownHandler(int &keyCode, int &shift) {
    if (PanelKeyPass(HelpKeys(), keyCode, shift, TestSwitch) != KeyPass::Own) {
        PanelKeyDown(HelpKeys(), keyCode, shift);
        return;
    }
    keyCode = 0;
    Activate({});
}

} // namespace tarvo
