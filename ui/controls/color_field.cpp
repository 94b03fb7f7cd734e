/*
 * Shows one row with a colour swatch, a font sample and a caption, and reports which part was
 * clicked. The parts' hidden flags are the state: Style and Selected read them back, so showing or
 * hiding a part elsewhere changes both answers. Mouse releases go through Released, which picks
 * the event from the part and the button. Layout places the parts from the row's height and from
 * what is shown, so SetStyle and SetCaption end with it.
 */
#include "ui/controls/color_field.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvo {
namespace {

constexpr int32_t WindowText = static_cast<int32_t>(0x80000008);

// A label with a single 1-pixel border in its text colour, as the swatch and the sample have.
class FramedLabel : public Label {
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent *e) override {
        Label::paintEvent(e);
        QPainter p(this);
        p.setPen(ToQColor(ForeColor()));
        // With a 1-pixel pen Qt draws the outline one pixel wider and higher than the size given;
        // without the - 1 the right and bottom edges would fall outside the label.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

} // namespace

Color::Color(QWidget *parent, std::string_view name, int32_t index)
    : ControlFrame(parent, "Color", name, index) {
    // Behind the other parts: made first.
    Cursor = new Shape(this);
    Cursor->setObjectName("Cursor");
    Cursor->SetOpaque(true);
    Cursor->SetBackColor(0xD0D0D0);
    Cursor->SetBorderColor(0xB0B0B0);
    Cursor->setGeometry(0, 0, 100, 17);
    Cursor->hide();
    LinR = new LineControl(this);
    LinR->setObjectName("LinR");
    LinR->SetBorderColor(0x808080);
    LinR->hide();
    LinL = new LineControl(this);
    LinL->setObjectName("LinL");
    LinL->SetBorderColor(0x808080);
    LinL->hide();

    Fore = new FramedLabel(this);
    Fore->setObjectName("Fore");
    Fore->SetBackColor(0xFFFFFF);
    Fore->SetForeColor(WindowText);
    Fore->setGeometry(1, 1, 15, 15);
    Fnt = new FramedLabel(this, "A");
    Fnt->setObjectName("Fnt");
    Fnt->SetForeColor(WindowText);
    Fnt->SetAlignment(AlignCenter);
    Fnt->setGeometry(18, 1, 15, 15);
    Fnt->hide();
    Lbl = new Label(this, "Color");
    Lbl->setObjectName("Lbl");
    Lbl->SetOpaque(false);
    Lbl->SetAutoSize(true);
    Lbl->move(38, 2);
    for (Label *l : {Fore, Fnt, Lbl})
        l->SetLabelFont(font());

    MouseHandlers row;
    row.MouseDown = [](int, int, double, double) { HideShownTip(); };
    row.MouseMove = [this](int, int, double, double) { PassTip(RowTip(ToolTip())); };
    // The handlers are assigned by copy, so m is changed and handed on in turn: row and caption
    // raise Click, the swatch ClickColor, and the sample ClickFont with its own tip. The order of
    // these steps matters.
    MouseHandlers m = row;
    m.MouseUp = [this](int button, int, double, double) { Released(button, Click); };
    surface = Lbl->mouse = m;
    m.MouseUp = [this](int button, int, double, double) { Released(button, ClickColor); };
    Fore->mouse = m;
    m.MouseMove = [this](int, int, double, double) { PassTip(RowTip(fontTip_)); };
    m.MouseUp = [this](int button, int, double, double) { Released(button, ClickFont); };
    Fnt->mouse = m;

    Lbl->SetForeColor(ButtonTextColour);
    // Setting the current colour again passes it on to the caption and the sample, which were made
    // after the base class.
    SetLabelColor(LabelColor());
    resize(100, 17);
}

void Color::Released(int button, const std::function<void()> &own) {
    // The right button raises ClickMenu on whichever part it is released; other buttons raise the
    // part's own event.
    const std::function<void()> &event = button == RightButton ? ClickMenu : own;
    if (event)
        event();
}

// A name longer than the row is shown whole above the tip, so that it can still be read in a
// narrow list.
std::string Color::RowTip(const std::string &tip) const {
    const std::string &name = Lbl->Caption();
    // A label at 38 that is 80 wide ends at 118, so in a row of 100 its name is added. A name
    // equal to the tip is not shown twice.
    if (Lbl->isHidden() || name.empty() || Lbl->x() + Lbl->width() <= width() || name == tip)
        return tip;
    return tip.empty() ? name : name + "\r\n" + tip;
}

std::string Color::Caption() const {
    return Lbl->Caption();
}

void Color::SetCaption(const std::string &caption) {
    Lbl->SetCaption(caption);
    Layout();
}

void Color::SetToolTip(const std::string &text) {
    ControlFrame::SetToolTip(text);
    std::string lower = text;
    // "Grid lines" gives "Font used for the grid lines". The cast is needed because tolower is
    // undefined for negative char values.
    if (!lower.empty())
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    fontTip_ = "Font used for the " + lower;
}

void Color::SetColor(int32_t colour) {
    // The full value is kept, while the swatch gets its low 24 bits.
    colour_ = colour;
    Fore->SetBackColor(colour & 0xFFFFFF);
}

int32_t Color::Style() const {
    // isHidden tells what was set for the part itself, so the answer is right even before the
    // window is shown, when isVisible would be false.
    return (Fnt->isHidden() ? 0 : FontSample) | (Fore->isHidden() ? Header : 0);
}

void Color::SetStyle(int32_t style) {
    Fnt->setVisible(style & FontSample);
    Fore->setVisible(!(style & Header));
    LinR->setVisible(style & Header);
    Layout();
}

void Color::SetForeColor(int32_t colour) {
    ControlFrame::SetForeColor(colour);
    Fore->SetForeColor(colour);
    Fnt->SetForeColor(colour);
    // The value 1 leaves the cursor alone and just refreshes the caption's colour.
    Active(1);
}

void Color::SetLabelColor(int32_t colour) {
    ControlFrame::SetLabelColor(colour);
    for (Label *l : {Lbl, Fnt})
        l->SetBackColor(colour);
}

void Color::SetFont(const QFont &f) {
    ControlFrame::SetFont(f);
    for (Label *l : {Fore, Fnt, Lbl})
        l->SetLabelFont(f);
}

// 0 removes the cursor, 1 keeps it as it is, and other values show it. The caption is black while
// selected and otherwise takes the sample's text colour, which therefore matters even when the
// sample is hidden.
void Color::Active(int32_t value) {
    if (value == 0)
        Cursor->hide();
    else if (value != 1)
        Cursor->show();
    Lbl->SetForeColor(Selected() ? 0x000000 : Fnt->ForeColor());
}

bool Color::Selected() const {
    return !Cursor->isHidden();
}

void Color::Layout() {
    const int s = std::max(height(), 3);
    const bool swatch = !Fore->isHidden(), sample = !Fnt->isHidden();
    Cursor->setGeometry(0, 0, width(), height());
    Fore->setGeometry(4, 2, s - 4, s - 4);
    // At height 17 with the swatch, c is 21; the caption then starts at 17 + 21 + 2 + 5 = 45 with
    // the sample, or at 26 without it.
    const int c = swatch ? s + 4 : 4;
    Fnt->setGeometry(c, 1, s - 2, s - 2);
    Lbl->move((sample ? s + c + 2 : c) + 5, 2);
    const int d = (s - 4) / 2;
    const int x2 = width() - d;
    // The limit keeps a long caption from turning the line backwards: it shrinks to a point at x2
    // instead. At height 17, d is 6, so in a row of 100 the line ends at 94.
    const int x1 = std::min(Lbl->x() + Lbl->width() + d, x2);
    LinR->SetPoints(x1, d + 3, x2, d + 3);
}

std::vector<ControlFrame::DesignKey> Color::DesignKeys() {
    using K = DesignKind;
    // The first common key has to be "ToolTip": it is placed between "Caption" and "Color", and
    // the rest follow after "Style".
    std::vector<DesignKey> common = CommonKeys();
    std::vector<DesignKey> keys = {
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        common[0], // "ToolTip"
        {"Color", K::Long, [this](const DesignValue &v) { SetColor(DesignLong(v)); }},
        {"Style", K::Long, [this](const DesignValue &v) { SetStyle(DesignLong(v)); }},
    };
    keys.insert(keys.end(), common.begin() + 1, common.end());
    return keys;
}

} // namespace tarvo
