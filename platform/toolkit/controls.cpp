#include "platform/toolkit/controls.h"

#include "common/errors.h"
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/glyphs.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

[[noreturn]] void BadIndex() { throw Error(381, "Invalid property array index"); }

Qt::Alignment QtAlignment(int a) {
    switch (a) {
    case AlignRight: return Qt::AlignRight;
    case AlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QString FromUtf8(const std::string &s) { return QString::fromStdString(s); }

} // namespace

// Label ------------------------------------------------------------------------------------

Label::Label(QWidget *parent, const std::string &caption) : QWidget(parent), caption_(caption) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true); // moves without a button too, as every control gets them
}

void Label::SetCaption(const std::string &caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    Fit();
    update();
}

void Label::SetAlignment(int a) {
    alignment_ = a;
    update();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    Fit();
}

void Label::SetOpaque(bool on) {
    opaque_ = on;
    update();
}

void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    Fit();
    update();
}

void Label::SetSymbolGlyphs(bool on) {
    symbolGlyphs_ = on;
    Fit();
    update();
}

void Label::SetForeColor(int32_t c) {
    foreColor_ = c;
    update();
}

void Label::SetBackColor(int32_t c) {
    backColor_ = c;
    update();
}

bool Label::TrySetBackColor(int32_t c) {
    SetBackColor(c);
    return true;
}

bool Label::TrySetForeColor(int32_t c) {
    SetForeColor(c);
    return true;
}

bool Label::TrySetFont(const QFont &f) {
    SetLabelFont(f);
    return true;
}

void Label::SetLabelFont(const QFont &f) {
    setFont(f);
    Fit();
    update();
}

void Label::Fit() {
    if (!autoSize_)
        return;
    const QString text = FromUtf8(caption_);
    if (symbolGlyphs_) {
        const int cell = static_cast<int>(std::ceil(SymbolCellSize(font())));
        resize(cell * std::max<int>(text.size(), 1), cell);
        return;
    }
    const FontMeasure &m = CurrentFontMeasure();
    const QStringList lines = text.split(QLatin1Char('\n'));
    double w = 0;
    for (const QString &l : lines)
        w = std::max(w, m.TextWidth(font(), QString(l).remove(QLatin1Char('\r'))));
    resize(static_cast<int>(std::ceil(w)),
           static_cast<int>(std::ceil(m.LineHeight(font()) * lines.size())));
}

void Label::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (opaque_)
        p.fillRect(rect(), ToQColor(backColor_));
    const QColor fore = ToQColor(foreColor_);
    const QString text = FromUtf8(caption_);
    if (symbolGlyphs_) {
        const double cell = SymbolCellSize(font());
        const double total = cell * text.size();
        double x = alignment_ == AlignRight    ? width() - total
                   : alignment_ == AlignCenter ? (width() - total) / 2
                                               : 0;
        for (QChar c : text) {
            DrawSymbolGlyph(p, QRectF(x, (height() - cell) / 2, cell, cell), c, fore);
            x += cell;
        }
        return;
    }
    p.setPen(fore);
    p.setFont(font());
    int flags = int(QtAlignment(alignment_)) | Qt::AlignTop | Qt::TextShowMnemonic;
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, QString(text).remove(QLatin1Char('\r')));
}

bool Label::event(QEvent *e) {
    if (DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
        return true;
    return QWidget::event(e);
}

// TextBox ----------------------------------------------------------------------------------

namespace {

// The platform's edit box sets a tab stop every 32 dialog units: eight average character widths
// of its font, the average taken over the 52 letters and rounded. Texts with tab-aligned
// columns (the help text, the log's summary) were laid out for those stops.
void UseEditTabStops(QPlainTextEdit &area) {
    const QFontMetricsF m(area.font());
    const double letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int average = static_cast<int>((letters / 26 + 1) / 2);
    area.setTabStopDistance(8.0 * std::max(1, average));
}

} // namespace

TextBox::TextBox(QWidget *parent, bool multiLine) : QWidget(parent), multiLine_(multiLine) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (multiLine) {
        area_ = new QPlainTextEdit(this);
        area_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        UseEditTabStops(*area_);
        layout->addWidget(area_);
        QObject::connect(area_, &QPlainTextEdit::textChanged, this, [this] {
            if (Change)
                Change();
        });
    } else {
        line_ = new QLineEdit(this);
        layout->addWidget(line_);
        QObject::connect(line_, &QLineEdit::textChanged, this, [this] {
            if (Change)
                Change();
        });
    }
    setFocusProxy(Editor());
    Editor()->installEventFilter(this);
    ShowSelectionColours();
}

bool TextBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == area_ && event->type() == QEvent::FontChange)
        UseEditTabStops(*area_);
    if (watched == Editor() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        focused_ = event->type() == QEvent::FocusIn;
        ShowSelectionColours();
    }
    return QWidget::eventFilter(watched, event);
}

void TextBox::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    ShowSelectionColours();
}

namespace {

// Qt paints a selection whether or not the box has the focus; hiding it is painting it in the
// box's own colours.
void SetSelectionColours(QPalette &pal, bool shown) {
    const QPalette app = QApplication::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight,
                     shown ? app.color(group, QPalette::Highlight) : pal.color(group, QPalette::Base));
        pal.setColor(group, QPalette::HighlightedText,
                     shown ? app.color(group, QPalette::HighlightedText)
                           : pal.color(group, QPalette::Text));
    }
}

} // namespace

void TextBox::ShowSelectionColours() {
    QPalette pal = Editor()->palette();
    SetSelectionColours(pal, focused_ || !hideSelection_);
    Editor()->setPalette(pal);
}

QWidget *TextBox::Editor() const {
    return multiLine_ ? static_cast<QWidget *>(area_) : static_cast<QWidget *>(line_);
}

QString TextBox::Plain() const { return multiLine_ ? area_->toPlainText() : line_->text(); }

std::string TextBox::Text() const {
    QString t = Plain();
    if (multiLine_)
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toStdString();
}

void TextBox::SetText(const std::string &text) {
    QString t = FromUtf8(text);
    if (multiLine_) {
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (t != area_->toPlainText())
            area_->setPlainText(t);
    } else {
        t.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (t != line_->text())
            line_->setText(t);
    }
}

int TextBox::FromQt(int pos) const {
    if (!multiLine_)
        return pos;
    const QString t = Plain();
    return pos + static_cast<int>(t.left(pos).count(QLatin1Char('\n')));
}

int TextBox::ToQt(int pos) const {
    if (!multiLine_)
        return pos;
    const QString t = Plain();
    int counted = 0, i = 0;
    for (; i < t.size() && counted < pos; ++i)
        counted += t[i] == QLatin1Char('\n') ? 2 : 1;
    return i;
}

int TextBox::SelStart() const {
    if (!multiLine_)
        return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    const QTextCursor c = area_->textCursor();
    return FromQt(c.selectionStart());
}

int TextBox::SelLength() const {
    if (!multiLine_)
        return line_->hasSelectedText() ? line_->selectionLength() : 0;
    const QTextCursor c = area_->textCursor();
    return FromQt(c.selectionEnd()) - FromQt(c.selectionStart());
}

std::string TextBox::SelText() const {
    if (!multiLine_)
        return line_->selectedText().toStdString();
    QString s = area_->textCursor().selectedText();
    s.replace(QChar(0x2029), QLatin1String("\r\n"));
    return s.toStdString();
}

void TextBox::Select(int qtStart, int qtEnd) {
    const int len = static_cast<int>(Plain().size());
    qtStart = std::clamp(qtStart, 0, len);
    qtEnd = std::clamp(qtEnd, qtStart, len);
    if (!multiLine_) {
        line_->setSelection(qtStart, qtEnd - qtStart);
        if (qtEnd == qtStart)
            line_->setCursorPosition(qtStart);
        return;
    }
    QTextCursor c = area_->textCursor();
    c.setPosition(qtStart);
    c.setPosition(qtEnd, QTextCursor::KeepAnchor);
    area_->setTextCursor(c);
}

void TextBox::SetSelStart(int start) {
    const int q = ToQt(std::max(start, 0));
    Select(q, q);
}

void TextBox::SetSelLength(int length) {
    const int start = SelStart();
    Select(ToQt(start), ToQt(start + std::max(length, 0)));
}

void TextBox::SetSelText(const std::string &text) {
    QString t = FromUtf8(text);
    if (multiLine_) {
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        area_->textCursor().insertText(t);
    } else {
        line_->insert(t);
    }
}

void TextBox::SetLocked(bool locked) {
    locked_ = locked;
    if (multiLine_)
        area_->setReadOnly(locked);
    else
        line_->setReadOnly(locked);
}

void TextBox::SetAlignment(int a) {
    alignment_ = a;
    if (line_)
        line_->setAlignment(QtAlignment(a) | Qt::AlignVCenter);
}

bool TextBox::TrySetBackColor(int32_t c) {
    SetColours(fore_, c);
    return true;
}

bool TextBox::TrySetForeColor(int32_t c) {
    SetColours(c, back_);
    return true;
}

bool TextBox::TrySetFont(const QFont &f) {
    setFont(f);
    Editor()->setFont(f);
    return true;
}

void TextBox::SetColours(int32_t fore, int32_t back) {
    fore_ = fore;
    back_ = back;
    QPalette pal = Editor()->palette();
    pal.setColor(QPalette::Text, ToQColor(fore));
    pal.setColor(QPalette::Base, ToQColor(back));
    // One palette change: each one resolves and sends its events again.
    SetSelectionColours(pal, focused_ || !hideSelection_);
    Editor()->setPalette(pal);
}

// ListBox ----------------------------------------------------------------------------------

bool ListBox::TrySetBackColor(int32_t c) {
    back_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(c));
    setPalette(pal);
    return true;
}

bool ListBox::TrySetForeColor(int32_t c) {
    fore_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(c));
    setPalette(pal);
    return true;
}

bool ListBox::TrySetFont(const QFont &f) {
    setFont(f);
    return true;
}

ListBox::ListBox(QWidget *parent, int multiSelect) : QListWidget(parent) {
    setSelectionMode(multiSelect == 1   ? QAbstractItemView::MultiSelection
                     : multiSelect == 2 ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (Click)
            Click();
    });
    QObject::connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        if (DblClick)
            DblClick();
    });
}

QListWidgetItem *ListBox::At(int index) const {
    QListWidgetItem *it = index >= 0 ? item(index) : nullptr;
    if (!it)
        BadIndex();
    return it;
}

void ListBox::AddItem(const std::string &text, int index) {
    if (index < -1 || index > count())
        BadIndex();
    auto *it = new QListWidgetItem(FromUtf8(text));
    it->setData(Qt::UserRole, 0);
    insertItem(index == -1 ? count() : index, it);
}

void ListBox::RemoveItem(int index) { delete takeItem(row(At(index))); }

void ListBox::Clear() { clear(); }

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count())
        BadIndex();
    setCurrentRow(index);
}

std::string ListBox::List(int index) const { return At(index)->text().toStdString(); }
void ListBox::SetList(int index, const std::string &text) { At(index)->setText(FromUtf8(text)); }
int32_t ListBox::ItemData(int index) const { return At(index)->data(Qt::UserRole).toInt(); }
void ListBox::SetItemData(int index, int32_t value) { At(index)->setData(Qt::UserRole, value); }
bool ListBox::Selected(int index) const { return At(index)->isSelected(); }
void ListBox::SetSelected(int index, bool selected) { At(index)->setSelected(selected); }
int ListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

int ListBox::TopIndex() const {
    const QModelIndex i = indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

void ListBox::SetTopIndex(int index) { scrollToItem(At(index), QAbstractItemView::PositionAtTop); }

bool ListBox::event(QEvent *e) {
    if (DispatchKey(keys, e))
        return true;
    return QListWidget::event(e);
}

// Image ------------------------------------------------------------------------------------

Image::Image(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
}

void Image::SetPicture(const QImage &picture) {
    picture_ = picture;
    if (!stretch_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void Image::SetStretch(bool on) {
    stretch_ = on;
    if (!on && !picture_.isNull())
        resize(picture_.size());
    update();
}

void Image::paintEvent(QPaintEvent *) {
    if (picture_.isNull())
        return;
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), picture_);
    else
        p.drawImage(0, 0, picture_);
}

bool Image::event(QEvent *e) {
    if (DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
        return true;
    return QWidget::event(e);
}

} // namespace tarvo
