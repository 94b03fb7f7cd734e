/*
 * Joins a caption label to a text box whose keys, mouse moves and focus changes come in through
 * the shared field_ object. The constructor places both parts and hangs lambdas on them; those
 * look up the public events when they fire, so a handler may be set or replaced later. SetCaption
 * and SetFont end in Layout, because the box's left edge follows from the caption's width.
 */
#include "ui/controls/edit_field.h"

#include "platform/toolkit/controls.h"

#include <QLineEdit>
#include <cmath>

namespace tarvo {
namespace {

int16_t Word(int v) {
    return static_cast<int16_t>(v);
}

} // namespace

int TextBoxLeft(int width, float gapPercent, bool hasCaption, int captionWidth) {
    if (!hasCaption)
        return 0;
    // The gap counts from the control's width, not the caption's: width 130, gap 5 and a caption
    // of 30 give 6.5 + 30 = 36.5, which rounds up to 37.
    const float a =
        static_cast<float>(width) * gapPercent / 100.0f + static_cast<float>(captionWidth);
    return static_cast<int>(std::floor(a + 0.5f));
}

Edit::Edit(QWidget *parent, std::string_view name, int32_t index)
    : ControlFrame(parent, "Edit", name, index), FieldMembers(this) {
    Txt = AddCaption("Txt", "Edit");
    Txt->move(0, 0);
    EditBox = field_.Box;
    EditBox->setGeometry(30, 0, 100, 15);
    EditBox->SetColours(ForeColor(), backColor_);
    MouseHandlers m;
    m.MouseDown = [](int, int, double, double) { HideShownTip(); };
    m.MouseMove = [this](int, int, double, double) { PassTip(HoverTip()); };
    surface = m;
    Txt->mouse.MouseDown = m.MouseDown;
    Txt->mouse.MouseMove = [this](int button, int shift, double x, double y) {
        PassTip(HoverTip());
        // The handler gets references to these copies, so what it writes into them goes no
        // further.
        int16_t b = Word(button), s = Word(shift);
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (MouseMove)
            MouseMove(b, s, fx, fy);
    };
    field_.MouseDown = m.MouseDown;
    field_.MouseMove = m.MouseMove;
    field_.KeyDown = [this](int &code, int &shift) { BoxKeyDown(code, shift); };
    field_.KeyUp = [this](int &code, int &shift) {
        int16_t c = Word(code), s = Word(shift);
        if (KeyUp)
            KeyUp(c, s);
    };
    field_.LostFocus = [this] {
        if (Accept)
            Accept();
    };
    resize(130, 15);
}

// The general key event is raised before the switch, which therefore acts on code as it stands
// after the handlers ran.
void Edit::BoxKeyDown(int &code, int &shift) {
    TextField::RaiseKeyDown(*this, code, shift);
    switch (code) {
    case 38:
        // Zeroed whether or not Up is set, so the arrow is swallowed even when nobody listens.
        code = 0;
        if (Up)
            Up();
        break;
    case 40:
        code = 0;
        if (Down)
            Down();
        break;
    case 13:
        // The lock holds back Enter only; the LostFocus lambda calls Accept without asking for it.
        if (!Locked()) {
            field_.SelectNumber();
            if (Accept)
                Accept();
        }
        break;
    default:
        break;
    }
}

std::string Edit::Caption() const {
    return Txt->Caption();
}

void Edit::SetCaption(const std::string &caption) {
    Txt->SetCaption(caption);
    Layout();
}

std::string Edit::Text() const {
    return EditBox->Text();
}

bool Edit::Masked() const {
    // The line editor's echo mode is the only record of masking, so an editor of another class
    // reads as unmasked, and SetMasked leaves it alone.
    const auto *line = qobject_cast<const QLineEdit *>(EditBox->Editor());
    return line && line->echoMode() == QLineEdit::Password;
}

void Edit::SetMasked(bool on) {
    if (auto *line = qobject_cast<QLineEdit *>(EditBox->Editor()))
        line->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void Edit::SetText(const std::string &text) {
    EditBox->SetText(text);
    // Selects after the new text is in, since the number to select is part of that text.
    field_.SelectNumber();
}

void Edit::SetForeColor(int32_t colour) {
    ControlFrame::SetForeColor(colour);
    // SetColours takes both colours at once, so the unchanged one has to be passed again;
    // SetBackColor does the same the other way round.
    EditBox->SetColours(colour, backColor_);
}

void Edit::SetBackColor(int32_t colour) {
    backColor_ = colour;
    EditBox->SetColours(ForeColor(), colour);
}

void Edit::SetFont(const QFont &font) {
    ControlFrame::SetFont(font);
    EditBox->Editor()->setFont(font);
    Layout();
}

void Edit::Layout() {
    const int w = width(), h = height();
    const int left = TextBoxLeft(w, captionGap_, !Txt->Caption().empty(), Txt->width());
    // A caption wider than the control would make the width negative: with w 40 and left 62 it is
    // -22, and the box gets 1.
    EditBox->setGeometry(left, 0, std::max(1, w - left), h);
}

std::vector<ControlFrame::DesignKey> Edit::DesignKeys() {
    using K = DesignKind;
    std::vector<DesignKey> keys = {
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        {"Text", K::Text, [this](const DesignValue &v) { SetText(DesignText(v)); }},
        {"Numeric", K::Bool, [this](const DesignValue &v) { SetNumeric(DesignBool(v)); }},
        {"Alignment", K::Long, [this](const DesignValue &v) { SetAlignment(DesignLong(v)); }},
    };
    // The setters capture this, so the keys must not be used after the control is gone.
    for (DesignKey &k : CommonKeys(true, FieldKeys([this](int32_t c) { SetBackColor(c); })))
        keys.push_back(std::move(k));
    return keys;
}

} // namespace tarvo
