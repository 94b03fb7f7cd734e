// DropList: a caption, a one-line text box and, at the right edge, a square glyph box whose
// release opens a popup menu of the items under the control (right edges aligned; Style 1 at
// its top right corner, like a submenu). Up and Down step through the items (over one
// separator, no wrap-around), with Shift, Ctrl or Alt they open the menu. Dragging the glyph
// hides the pointer, keeps it at the press point and reports the distances moved.
//
// Items: the List text split at every "|", empty parts kept; "-" and "" are separators; a TAB
// starts a part shown only in the menu. Text is its default member.
#pragma once

#include "common/value_helpers.h"
#include "ui/controls/glyph_boxes.h"
#include "ui/controls/text_field.h"

#include <QPoint>
#include <functional>
#include <variant>

class QAction;

namespace tarvo {

class Menu;
class TextBox;

// An item's data value: empty until set.
using ItemData = std::variant<std::monostate, int32_t, double, std::string>;

// Runs a popup menu modally at a screen point (rightAligned: the menu's right edge there) and
// gives the chosen entry, nullptr when dismissed. Tests replace it.
extern std::function<QAction *(Menu &menu, QPoint at, bool rightAligned)> DropMenuRunner;

// The drag of a glyph: the pointer hidden at the press and put back to the press point after
// every move; each move reported as the pixels moved divided by the twips per pixel.
class GlyphDrag {
public:
    // Press: hides the pointer over widget; the pointer's screen position becomes the anchor.
    void Begin(QWidget &widget);
    using MoveEvent = std::function<void(int16_t &button, int16_t &shift, float &dx, float &dy)>;
    // A move at local (x, y) with buttons held raises event with the distances: during a drag
    // from the anchor (and the pointer goes back to it), without a button from the previous
    // move. The echo of putting the pointer back raises nothing.
    void Move(int buttons, int shift, double x, double y, const MoveEvent &event);
    // Release: the pointer shows again, at the anchor.
    void End(QWidget &widget);
    QPoint Anchor() const { return anchor_; }

private:
    QPoint anchor_;
    double lastX_ = 0, lastY_ = 0;
    bool dragging_ = false;
};

class DropList : public BoxControl, public TextControl, public FieldMembers {
public:
    explicit DropList(QWidget *parent, std::string_view name = "DropList", int32_t index = -1);

    TextBox *EditBox; // the part named "Edit"
    PictureBox *Btn;
    Label *Chk;
    Shape *Border;

    // Events besides FieldEvents; the arguments by reference. Reformat is never raised.
    std::function<void(int16_t &item)> Click, OnClick;
    std::function<void()> Init, Reformat;
    std::function<void(int16_t &button, int16_t &shift)> MouseDown, MouseUp;
    GlyphDrag::MoveEvent MouseMove;
    std::function<void(int16_t &item, std::string &value, bool &isChecked)> CheckItem;

    void SetCaption(const std::string &caption);
    std::string Text() const override;
    void SetText(const std::string &text) override; // the part before a TAB
    const std::string &List() const { return list_; }
    void SetList(const std::string &list);
    int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }
    std::string Item(int16_t index) const;
    void SetItem(int16_t index, const std::string &text); // List is left as it is
    ItemData Data(int16_t index) const;
    void SetData(int16_t index, const ItemData &value);
    bool BorderStyle() const { return border_; }
    void SetBorderStyle(bool on);
    int32_t Style() const { return style_; }
    void SetStyle(int32_t style); // 0 "6", 1 "4", 2 "v"; another value is ignored
    void SetForeColor(int32_t colour) override;
    void SetLabelColor(int32_t colour) override; // the glyph box keeps its background
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t colour);
    bool TrySetBackColor(int32_t colour) override {
        SetBackColor(colour);
        return true;
    }
    std::optional<int32_t> BackColorProperty() const override { return BackColor(); }
    void SetFont(const QFont &font) override;
    void SetPressed(bool pressed = true) { ShowPressed(1, pressed, true); }
    int16_t ListIndex() const { return selected_; }

    void SelectItem(int16_t index = -1, bool selectIt = true, bool relative = false,
                    bool update = false);
    void SelectBool(bool value);
    void SelectItems(bool checkAll = false);
    void CheckSelected(bool update = false);
    void Refresh() { update(); }
    void Add(const std::string &name = {}, const ItemData &value = int32_t{0});
    void Clear();

    void Layout() override;

protected:
    std::vector<DesignKey> DesignKeys() override;
    int32_t FlatReleasedColour() const override { return backColor_; }
    void paintEvent(QPaintEvent *e) override;

private:
    // The menu of the items; false when a handler unloaded the control meanwhile.
    bool ShowDropMenu();
    void BoxKeyDown(int &keyCode, int &shift);
    void RaiseClick(int16_t item);

    std::string list_;
    std::vector<std::string> items_;
    std::vector<ItemData> data_;
    int16_t selected_ = -1;
    int32_t style_ = 0;
    int32_t backColor_ = static_cast<int32_t>(0x80000005);
    bool border_ = false;
    float captionGap_ = 5;
    GlyphDrag drag_;
};

} // namespace tarvo
