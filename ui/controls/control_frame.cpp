/*
 * Supplies what the controls have in common, from applying designed values to keys, mouse and
 * background. ApplyDesign takes the key table of the derived class, sorts the given entries into
 * it, checks their kinds, runs the setters in table order and then calls Layout. Captions made by
 * AddCaption are remembered, so that one call to a colour or font setter reaches them all, and
 * HoverTip later measures the same labels for cut text. Events pass through event() first, which
 * keeps back Qt's tooltips and offers the rest to the mouse handlers before Qt sees them.
 */
#include "ui/controls/control_frame.h"

#include "common/errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/font_measure.h"
#include "ui/controls/tip.h"
#include "ui/main/scaled_layouts.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace tarvo {

// The readers below use std::get, which throws std::bad_variant_access for a type the value does
// not hold, so this test has to come first. An integer passes for Bool and Double, but a bool does
// not pass for Long or Double.
bool IsDesignKind(const DesignValue &v, DesignKind kind) {
    switch (kind) {
    case DesignKind::Bool:
        return std::holds_alternative<bool>(v) || std::holds_alternative<int32_t>(v);
    case DesignKind::Long:
        return std::holds_alternative<int32_t>(v);
    case DesignKind::Double:
        return std::holds_alternative<double>(v) || std::holds_alternative<int32_t>(v);
    case DesignKind::Text:
        return std::holds_alternative<std::string>(v);
    case DesignKind::Font:
        return std::holds_alternative<QFont>(v);
    case DesignKind::Picture:
        return std::holds_alternative<QImage>(v);
    }
    return false;
}

// Any integer but 0 is true, so a stored -1 and a 1 both read as true.
bool DesignBool(const DesignValue &v) {
    const int32_t *i = std::get_if<int32_t>(&v);
    return i ? *i != 0 : std::get<bool>(v);
}

int32_t DesignLong(const DesignValue &v) {
    return std::get<int32_t>(v);
}

double DesignDouble(const DesignValue &v) {
    const int32_t *i = std::get_if<int32_t>(&v);
    return i ? *i : std::get<double>(v);
}

std::string DesignText(const DesignValue &v) {
    return std::get<std::string>(v);
}

QFont DesignFont(const DesignValue &v) {
    return std::get<QFont>(v);
}

QImage DesignPicture(const DesignValue &v) {
    return std::get<QImage>(v);
}

void PassTip(const std::string &text) {
    TipUpdate(text);
}

void HideShownTip() {
    if (TipVisible())
        TipUpdate(std::string());
}

namespace {

// The space a caption has: its own width unless it sizes itself to its text, and then up to the
// control's edge or the next part to its right on its line.
bool CaptionCut(const QWidget &control, const Label &l) {
    // Captions that show symbol glyphs are left out, as their characters are no readable text for
    // a tip.
    if (l.isHidden() || l.Caption().empty() || l.SymbolGlyphs())
        return false;
    double text = 0;
    // A caption of several lines needs the width of its widest line, not of their sum.
    for (const QString &line : QString::fromStdString(l.Caption()).split(QLatin1Char('\n')))
        text = std::max(text, CurrentFontMeasure().TextWidth(l.font(), line));
    const QRect r = l.geometry();
    // One pixel of excess is tolerated: in a label 50 wide a text of 51 still fits and 52 is cut.
    // The second test catches a label that itself runs past the control's edge.
    if (!l.AutoSize())
        return text > r.width() + 1 || r.right() >= control.width() + 1;
    int limit = control.width();
    for (const QObject *o : control.children()) {
        const auto *part = qobject_cast<const QWidget *>(o);
        if (!part || part == &l || part->isHidden())
            continue;
        const QRect p = part->geometry();
        // A part limits the text if it starts further right and shares at least one pixel row with
        // the label. With a box at x 70, a caption at x 0 may be 71 wide before it counts as cut.
        if (p.x() > r.x() && p.top() <= r.bottom() && p.bottom() >= r.top())
            limit = std::min(limit, p.x());
    }
    return r.x() + text > limit + 1;
}

// A box 44 wide holds 40 pixels of text by this measure. Boxes of several lines are left out.
bool BoxCut(const TextBox &box) {
    if (box.isHidden() || box.MultiLine() || box.Text().empty())
        return false;
    // The frame and the editor's margins take a few pixels of the box.
    return CurrentFontMeasure().TextWidth(box.font(), QString::fromStdString(box.Text())) > box.width() - 4;
}

} // namespace

std::string ControlFrame::HoverTip(const std::string &tip) const {
    std::string whole;
    const auto add = [&whole](const std::string &text) {
        if (!whole.empty())
            whole += "\r\n";
        whole += text;
    };
    // Captions come in the order they were added, then the text boxes in child order. Only direct
    // children are looked at, so a box nested in another part adds nothing.
    for (const Label *l : captions_)
        if (CaptionCut(*this, *l))
            add(l->Caption());
    for (const QObject *o : children())
        if (const auto *box = dynamic_cast<const TextBox *>(o); box && BoxCut(*box))
            add(box->Text());
    // When the cut text and the tip are the same, it is shown once.
    if (whole.empty() || whole == tip)
        return tip;
    return tip.empty() ? whole : whole + "\r\n" + tip;
}

ControlFrame::ControlFrame(QWidget *parent, std::string_view typeName, std::string_view name,
                           int32_t index)
    : QWidget(parent), typeName_(typeName) {
    RegisterFontSubstitutes();
    setObjectName(QString::fromStdString(index < 0 ? std::string(name) : ElementName(name, index)));
    // Qt then no longer clears the background, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and resting or passing over
    // the control would bring up no tip.
    setMouseTracking(true);
}

Label *ControlFrame::AddCaption(const char *name, const std::string &caption) {
    auto *l = new Label(this, caption);
    l->setObjectName(name);
    l->SetOpaque(true);
    l->SetLabelFont(font());
    l->SetAutoSize(true);
    l->SetForeColor(foreColor_);
    l->SetBackColor(labelColor_);
    // captions_ holds plain pointers that the setters and HoverTip follow, so a caption has to
    // live as long as the control.
    captions_.push_back(l);
    return l;
}

void ControlFrame::SetForeColor(int32_t colour) {
    foreColor_ = colour;
    for (Label *l : captions_)
        l->SetForeColor(colour);
}

void ControlFrame::SetLabelColor(int32_t colour) {
    labelColor_ = colour;
    for (Label *l : captions_)
        l->SetBackColor(colour);
    // The background round the parts is painted in this colour too, so the frame itself needs a
    // repaint as well as the labels.
    update();
}

// Runs no layout. A control whose parts depend on the caption's width has to override this and
// call Layout, as DropList does.
void ControlFrame::SetFont(const QFont &f) {
    setFont(f);
    for (Label *l : captions_)
        l->SetLabelFont(f);
}

// Goes through the virtual setter, so that an override in a derived control runs here too.
bool ControlFrame::TrySetForeColor(int32_t colour) {
    SetForeColor(colour);
    return true;
}

bool ControlFrame::TrySetLabelColor(int32_t colour) {
    SetLabelColor(colour);
    return true;
}

bool ControlFrame::TrySetFont(const QFont &f) {
    SetFont(f);
    return true;
}

void ControlFrame::SetTakesSpace(bool on) {
    takesSpace_ = on;
    // Key events reach only the focused widget, so a control that takes Space must be able to get
    // the focus, by Tab or by click.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

std::vector<ControlFrame::DesignKey> ControlFrame::CommonKeys(bool labelColor,
                                                              std::vector<DesignKey> beforeFont) {
    using K = DesignKind;
    // The setters capture this, so the table must not outlive the control. The two edits below
    // count on this order.
    std::vector<DesignKey> keys = {
        {"ToolTip", K::Text, [this](const DesignValue &v) { SetToolTip(DesignText(v)); }},
        {"ForeColor", K::Long, [this](const DesignValue &v) { SetForeColor(DesignLong(v)); }},
        {"LabelColor", K::Long, [this](const DesignValue &v) { SetLabelColor(DesignLong(v)); }},
        {"Font", K::Font, [this](const DesignValue &v) { SetFont(DesignFont(v)); }},
    };
    // Position 2 is "LabelColor". It has to go before the insertion, and "Font" has to stay last
    // for end() - 1 to be the place before it: without LabelColor and with "BackColor" given, the
    // result is ToolTip, ForeColor, BackColor, Font.
    if (!labelColor)
        keys.erase(keys.begin() + 2);
    keys.insert(keys.end() - 1, std::make_move_iterator(beforeFont.begin()),
                std::make_move_iterator(beforeFont.end()));
    return keys;
}

void ControlFrame::ApplyDesign(const std::vector<DesignEntry> &design) {
    const std::vector<DesignKey> keys = DesignKeys();
    std::vector<const DesignEntry *> given(keys.size(), nullptr);
    for (const DesignEntry &e : design) {
        size_t i = 0;
        while (i < keys.size() && e.key != keys[i].key)
            ++i;
        if (i == keys.size())
            throw InvalidArgumentError("\"" + e.key + "\" is no design key of " + typeName_);
        // given runs parallel to keys, which turns the caller's order into the table's. For a key
        // given twice the last entry counts, and its value is the one checked and set.
        given[i] = &e;
    }
    // Every value's kind first, so that a bad one leaves the control as it was.
    for (size_t i = 0; i < keys.size(); ++i)
        if (given[i] && !IsDesignKind(given[i]->value, keys[i].kind))
            throw InvalidArgumentError("\"" + given[i]->key + "\" of " + typeName_ +
                                       " takes another kind of value");
    for (size_t i = 0; i < keys.size(); ++i)
        if (given[i])
            keys[i].set(given[i]->value);
    // Needed even where the size was set before, since Qt holds back the resize event of a hidden
    // widget until it is shown. It also runs for an empty design.
    Layout();
}

int ControlFrame::LineHeight() const {
    // In the default rounding mode 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(std::nearbyint(CurrentFontMeasure().LineHeight(font())));
}

int ControlFrame::BlankWidth() const {
    return static_cast<int>(
        std::nearbyint(CurrentFontMeasure().TextWidth(font(), QStringLiteral(" "))));
}

void ControlFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(labelColor_));
}

void ControlFrame::resizeEvent(QResizeEvent *) {
    Layout();
}

void ControlFrame::keyPressEvent(QKeyEvent *e) {
    // Returning without the base call leaves the event accepted, so Space does not travel on to
    // the parent widget.
    if (takesSpace_ && e->key() == Qt::Key_Space) {
        SpaceDown(e->isAutoRepeat());
        return;
    }
    QWidget::keyPressEvent(e);
}

void ControlFrame::keyReleaseEvent(QKeyEvent *e) {
    if (takesSpace_ && e->key() == Qt::Key_Space) {
        // A held key produces releases marked as auto-repeat. They are swallowed here, so that
        // SpaceUp runs once, when the key really comes up.
        if (!e->isAutoRepeat())
            SpaceUp();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

bool ControlFrame::event(QEvent *e) {
    if (e->type() == QEvent::ToolTip)
        return true;
    // The mapping is the identity because the surface has the control's own coordinates. What the
    // dispatcher does not take goes to QWidget::event, which in turn calls the paint, resize and
    // key handlers above.
    if (DispatchMouse(surface, *this, e, [](QPointF p) { return p; }))
        return true;
    return QWidget::event(e);
}

} // namespace tarvo
