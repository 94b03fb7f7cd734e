/*
 * Runs a text box with a glyph box that opens a menu of items. Items come from one string split at
 * bars or are added singly, and items_ and data_ stay the same length, with one data value for
 * each item. Typing, the arrow keys and the menu all end in CheckSelected or SelectItem, which set
 * selected_ from the text or the text from an item, and RaiseClick reports the result. The glyph
 * is also a drag handle, whose motion GlyphDrag measures. The menu and its handlers may destroy
 * the control, so code that follows ShowDropMenu must heed its result before it touches a member.
 */
#include "ui/controls/drop_list.h"

#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "ui/controls/edit_field.h"

#include <QAction>
#include <QPainter>
#include <QPointer>

namespace tarvo {
namespace {

using K = DesignKind;

// An empty entry counts too, so "a||b" has a separator between a and b.
bool IsSeparator(const std::string &item) {
    return item.empty() || item == "-";
}

// The item's value: the part before its first TAB.
std::string ItemValue(const std::string &item) {
    // Without a TAB find gives npos and the whole item is the value; "12\tTwelve" gives "12".
    return item.substr(0, item.find('\t'));
}

bool ItemMatches(const std::string &item, const std::string &text) {
    return ItemValue(item) == text;
}

std::vector<std::string> SplitList(const std::string &list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = list.find('|', start);
        // For the last part bar is npos, and substr cuts the huge count down to what is left. A
        // closing bar yields an empty last part: "a|b|" gives three.
        parts.push_back(list.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

const char *StyleGlyph(int32_t style) {
    return style == 1 ? "4" : style == 2 ? "v" : "6";
}

} // namespace

// Can be replaced to run the menu in another way. If it is empty, ShowDropMenu acts as if nothing
// was chosen.
std::function<QAction *(Menu &, QPoint, bool)> DropMenuRunner = PopupMenu;

// GlyphDrag -----------------------------------------------------------------------------------

void GlyphDrag::Begin(QWidget &widget) {
    HidePointer(widget);
    // The place on the screen that each move of the drag is measured from and that End returns the
    // pointer to.
    anchor_ = PointerPos();
    dragging_ = true;
}

void GlyphDrag::Move(int buttons, int shift, double x, double y, const MoveEvent &event) {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    float dx, dy;
    if (buttons != 0 && dragging_) {
        // Against the anchor on the screen: motion the window system merged is not lost, and
        // the move that putting the pointer back makes shows as none.
        const QPoint d = PointerPos() - anchor_;
        // Kept up during a drag as well, so that the first move after it is measured from the
        // latest position and not from one before the drag.
        lastX_ = x;
        lastY_ = y;
        if (d.isNull())
            return;
        // Putting the pointer back after each step means that the next distance is that step alone
        // and that the screen's edge never stops the drag. With the anchor at x 500 and the
        // pointer at 503, the step is 3 and the pointer returns to 500.
        SetPointerPos(anchor_);
        dx = static_cast<float>(d.x() / tx);
        dy = static_cast<float>(d.y() / ty);
    } else {
        // Outside a drag the pointer moves freely, so the step is the change from the last
        // position seen in the widget.
        dx = static_cast<float>((x - lastX_) / tx);
        dy = static_cast<float>((y - lastY_) / ty);
        lastX_ = x;
        lastY_ = y;
    }
    int16_t b = static_cast<int16_t>(buttons), s = static_cast<int16_t>(shift);
    if (event)
        event(b, s, dx, dy);
}

void GlyphDrag::End(QWidget &widget) {
    ShowPointer(widget);
    // A release with no Begin before it must not throw the pointer to an old anchor.
    if (dragging_)
        SetPointerPos(anchor_);
    dragging_ = false;
}

// DropList ------------------------------------------------------------------------------------

DropList::DropList(QWidget *parent, std::string_view name, int32_t index)
    : BoxControl(parent, "DropList", name, index, SkinImage::bPressed, SkinImage::bPressedB,
                 SkinImage::bUnPressed, SkinImage::bUnPressedB),
      FieldMembers(this) {
    Lbl->move(0, 0);
    EditBox = field_.Box;
    EditBox->setGeometry(70, 0, 44, 15);
    EditBox->SetColours(ForeColor(), backColor_);
    GlyphBox &b = AddBox("", "6");
    Btn = b.Btn;
    Chk = b.Chk;
    Border = b.Border;
    Btn->setGeometry(115, 0, 15, 15);

    // The background, the caption and the text box share these two handlers, so the tip is the
    // same over each of them. HoverTip puts text that is cut off in front of it.
    MouseHandlers field;
    field.MouseDown = [](int, int, double, double) { HideShownTip(); };
    field.MouseMove = [this](int, int, double, double) { PassTip(HoverTip()); };
    surface = Lbl->mouse = field;
    field_.MouseDown = field.MouseDown;
    field_.MouseMove = field.MouseMove;

    // The glyph box round the glyph: press, and the menu at the release; no tooltip.
    Btn->mouse.MouseDown = [this](int, int, double, double) {
        HideShownTip();
        SetPressed(true);
    };
    Btn->mouse.MouseUp = [this](int, int, double, double) {
        // False means that the control is gone, and then SetPressed must not be called.
        if (ShowDropMenu())
            SetPressed(false);
    };
    // The glyph: drag to adjust, then the menu.
    Chk->mouse.MouseDown = [this](int button, int shift, double, double) {
        HideShownTip();
        SetPressed(true);
        int16_t b = static_cast<int16_t>(button), s = static_cast<int16_t>(shift);
        if (MouseDown)
            MouseDown(b, s);
        // The anchor is taken after the MouseDown handler has run, so the drag starts from where
        // the pointer is then.
        drag_.Begin(*Chk);
    };
    Chk->mouse.MouseMove = [this](int button, int shift, double x, double y) {
        // Moves without a button go through as well and are reported as plain motion.
        drag_.Move(button, shift, x, y, MouseMove);
    };
    Chk->mouse.MouseUp = [this](int button, int shift, double, double) {
        // The drag ends first, so that the pointer is visible and back at the glyph before the
        // handler runs and the menu opens.
        drag_.End(*Chk);
        int16_t b = static_cast<int16_t>(button), s = static_cast<int16_t>(shift);
        if (MouseUp)
            MouseUp(b, s);
        if (ShowDropMenu())
            SetPressed(false);
    };

    field_.KeyDown = [this](int &code, int &shift) { BoxKeyDown(code, shift); };
    // Typed text is matched to the items when the focus leaves, and Click is raised even if none
    // fits, then with -1.
    field_.LostFocus = [this] {
        if (!Locked())
            CheckSelected(true);
    };
    // At this size Layout puts the square glyph box at 130 - 15 = 115, the place given to Btn
    // above.
    resize(130, 15);
}

void DropList::RaiseClick(int16_t item) {
    if (Click)
        Click(item);
}

void DropList::BoxKeyDown(int &code, int &shift) {
    TextField::RaiseKeyDown(*this, code, shift);
    const bool modified = (shift & 7) != 0;
    switch (code) {
    case 13:
        // Takes the typed text as final, just as losing the focus does, but the focus stays in the
        // box.
        if (!Locked()) {
            field_.SelectNumber();
            CheckSelected(true);
        }
        break;
    case 38:
    case 40: {
        // Has to be read before code is zeroed through the reference, which leaves the caller no
        // arrow key to act on.
        const bool up = code == 38;
        code = 0;
        const std::function<void()> &event = up ? Up : Down;
        if (event)
            event();
        // With a modifier the arrow opens the menu instead of stepping. The result can be ignored
        // here, as nothing below touches the control.
        if (modified)
            ShowDropMenu();
        else
            SelectItem(up ? -1 : 1, true, true, true);
        break;
    }
    default:
        break;
    }
}

void DropList::SetCaption(const std::string &caption) {
    BoxControl::SetCaption(caption);
    // The caption's width is one of the values that place the text box, so a new caption needs a
    // new layout.
    Layout();
}

std::string DropList::Text() const {
    return EditBox->Text();
}

// Shows the value part of an item, without what follows its TAB. selected_ is not looked up here;
// that is left to the caller or to the next CheckSelected.
void DropList::SetText(const std::string &text) {
    EditBox->SetText(ItemValue(text));
    field_.SelectNumber();
}

void DropList::SetList(const std::string &list) {
    // Splitting an empty string would give one empty item, which counts as a separator, so the
    // list is cleared instead.
    if (list.empty()) {
        Clear();
        return;
    }
    list_ = list;
    items_ = SplitList(list);
    // Every item starts with default data, so data has to be set after the list.
    data_.assign(items_.size(), ItemData());
}

// An index out of range gives an empty string, so the -1 of "nothing selected" may be passed.
std::string DropList::Item(int16_t index) const {
    return index >= 0 && index < ListCount() ? items_[index] : std::string();
}

void DropList::SetItem(int16_t index, const std::string &text) {
    if (index >= 0 && index < ListCount())
        items_[index] = text;
}

ItemData DropList::Data(int16_t index) const {
    return index >= 0 && index < ListCount() ? data_[index] : ItemData();
}

void DropList::SetData(int16_t index, const ItemData &value) {
    if (index >= 0 && index < ListCount())
        data_[index] = value;
}

void DropList::SetBorderStyle(bool on) {
    border_ = on;
    // Layout works inside contentsRect, so the margins have to be set before it runs. They keep
    // the parts off the two-pixel frame that paintEvent draws.
    setContentsMargins(on ? QMargins(2, 2, 2, 2) : QMargins());
    Layout();
    update();
}

void DropList::SetStyle(int32_t style) {
    // Another value leaves the style and its glyph as they were.
    if (style < 0 || style > 2)
        return;
    style_ = style;
    Chk->SetCaption(StyleGlyph(style));
}

void DropList::SetForeColor(int32_t colour) {
    BoxControl::SetForeColor(colour);
    // The box takes both colours in one call, so each colour setter passes the other one's present
    // value along.
    EditBox->SetColours(colour, backColor_);
}

void DropList::SetLabelColor(int32_t colour) {
    ControlFrame::SetLabelColor(colour);
    RefreshPics();
}

void DropList::SetBackColor(int32_t colour) {
    backColor_ = colour;
    EditBox->SetColours(ForeColor(), colour);
    Chk->SetBackColor(colour);
    Btn->SetBackColor(colour);
    RefreshPics();
}

void DropList::SetFont(const QFont &font) {
    BoxControl::SetFont(font);
    EditBox->Editor()->setFont(font);
    Layout();
}

void DropList::CheckSelected(bool update) {
    const std::string text = Text();
    selected_ = -1;
    // Searching from the end makes the last of several equal items win: in "a|b|a" the text "a"
    // gives 2. If none matches, selected_ stays -1.
    for (int i = ListCount() - 1; i >= 0; --i)
        if (ItemMatches(items_[i], text)) {
            selected_ = static_cast<int16_t>(i);
            break;
        }
    if (update)
        RaiseClick(selected_);
}

void DropList::SelectItem(int16_t index, bool selectIt, bool relative, bool update) {
    int n = index;
    if (relative) {
        // The text may have been typed since the last selection, so the starting point is looked
        // up afresh, without a Click.
        CheckSelected(false);
        if (selected_ == -1) {
            // With no match to start from, a step in either direction goes to the first item.
            n = 0;
        } else {
            n = selected_ + index;
            if (n >= 0 && n < ListCount() && IsSeparator(items_[n]))
                n = 2 * n - selected_; // hop over that one separator
        }
    }
    // There is no wrapping: a step past either end keeps the text and raises no Click.
    if (!selectIt || ListCount() < 1 || n < 0 || n >= ListCount())
        return;
    SetText(items_[n]);
    // Set from n and not searched for again, which would land on the last of several equal items.
    selected_ = static_cast<int16_t>(n);
    if (update)
        RaiseClick(selected_);
}

// Item 0 stands for false and item 1 for true. No Click is raised, and a list of fewer than two
// items is left alone.
void DropList::SelectBool(bool value) {
    if (ListCount() < 2)
        return;
    SetText(items_[value ? 1 : 0]);
    selected_ = value ? 1 : 0;
}

// Asks the CheckItem handler about each item in turn and raises no Click. With checkAll the last
// item checked remains selected, otherwise the first one ends the search.
void DropList::SelectItems(bool checkAll) {
    for (int i = 0; i < ListCount(); ++i) {
        // The handler gets copies of the index and the text, so changing them does not alter the
        // list or the loop.
        int16_t item = static_cast<int16_t>(i);
        std::string value = items_[i];
        bool isChecked = false;
        if (CheckItem)
            CheckItem(item, value, isChecked);
        if (isChecked) {
            SelectItem(static_cast<int16_t>(i), true, false, false);
            if (!checkAll)
                return;
        }
    }
}

// The name is taken as one item and is not split at bars, unlike the string given to SetList.
void DropList::Add(const std::string &name, const ItemData &value) {
    list_ = list_.empty() ? name : list_ + "|" + name;
    items_.push_back(name);
    data_.push_back(value);
}

// The text in the box and selected_ stay; the next CheckSelected then finds no item and sets -1.
void DropList::Clear() {
    list_.clear();
    items_.clear();
    data_.clear();
}

// Returns false once the control has been destroyed, and true otherwise, even if no menu was shown
// or nothing was chosen.
bool DropList::ShowDropMenu() {
    // The menu runs its own event loop and the handlers may unload the window holding this.
    QPointer<DropList> self(this);
    HideShownTip();
    if (Init)
        Init();
    if (!self)
        return false;
    // Tested after Init, because that handler may fill the list just before it is shown.
    if (ListCount() == 0)
        return true;
    Menu menu("DropList", this);
    const std::string text = Text();
    for (int i = 0; i < ListCount(); ++i) {
        if (IsSeparator(items_[i])) {
            menu.AddItem("-");
            continue;
        }
        MenuItem &entry = menu.AddItem(EscapeMnemonic(items_[i]));
        // Stored as position plus one, since an action without data reads as 0. Item 2 stores 3
        // and comes back as 2, while 0 turns into -1, the same as no choice.
        entry.Action()->setData(i + 1);
        if (ItemMatches(items_[i], text))
            entry.SetChecked(true);
    }
    // The menu opens at the right edge of the glyph box, level with its top for style 1 and with
    // its bottom for the others.
    const QPoint corner(Btn->x() + Btn->width(), Btn->y() + (style_ == 1 ? 0 : Btn->height()));
    QAction *chosen =
        DropMenuRunner ? DropMenuRunner(menu, mapToGlobal(corner), style_ != 1) : nullptr;
    if (!self)
        return false;
    int16_t index = static_cast<int16_t>(chosen ? chosen->data().toInt() - 1 : -1);
    if (index < 0)
        return true;
    // Runs before the text changes, so the handler still finds the old text in the box.
    if (OnClick)
        OnClick(index);
    if (!self)
        return false;
    // Tested again because OnClick is handed index itself and can drop the choice by making it
    // negative.
    if (index < 0)
        return true;
    // The new text is in place before Click is raised, so that its handler reads the chosen value.
    SelectItem(index, true, false, false);
    RaiseClick(index);
    return !self.isNull();
}

void DropList::Layout() {
    const QRect r = contentsRect();
    const int w = r.width(), h = r.height();
    // The glyph box is a square with the height of the control, at the right edge.
    PlaceBox(Box(1), r.x() + w - h, h);
    Btn->move(r.x() + w - h, r.y());
    const int left = TextBoxLeft(w, captionGap_, !Lbl->Caption().empty(), Lbl->width());
    // One pixel stays free before the glyph box: with w 130, h 15 and left 70 the width is 44, so
    // the text box ends at 113 and the glyph box starts at 115. The lower bound keeps a very
    // narrow control from giving a width of zero or less.
    EditBox->setGeometry(r.x() + left, r.y(), std::max(1, w - h - left - 1), h);
    Lbl->move(r.x(), r.y());
    RefreshPics();
}

void DropList::paintEvent(QPaintEvent *e) {
    // The base paints first, as its background would otherwise cover the frame.
    BoxControl::paintEvent(e);
    if (!border_)
        return;
    QPainter p(this); // a sunken 3D frame
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the grey lines, so the two corners they share turn out white.
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(105, 105, 105));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
}

std::vector<ControlFrame::DesignKey> DropList::DesignKeys() {
    // This is the order in which the setters run. "Text" can come before "List" because SetText
    // does not look the text up among the items.
    std::vector<DesignKey> keys = {
        {"Caption", K::Text, [this](const DesignValue &v) { SetCaption(DesignText(v)); }},
        {"Text", K::Text, [this](const DesignValue &v) { SetText(DesignText(v)); }},
        {"List", K::Text, [this](const DesignValue &v) { SetList(DesignText(v)); }},
        {"Numeric", K::Bool, [this](const DesignValue &v) { SetNumeric(DesignBool(v)); }},
        {"Alignment", K::Long, [this](const DesignValue &v) { SetAlignment(DesignLong(v)); }},
        {"BorderStyle", K::Bool, [this](const DesignValue &v) { SetBorderStyle(DesignBool(v)); }},
        {"Style", K::Long, [this](const DesignValue &v) { SetStyle(DesignLong(v)); }},
    };
    for (DesignKey &k : CommonKeys(true, FieldKeys([this](int32_t c) { SetBackColor(c); })))
        keys.push_back(std::move(k));
    return keys;
}

} // namespace tarvo
