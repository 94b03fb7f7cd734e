// The frame every control of the program's own set stands on: one widget of its own, named as
// the control (an element of a control array "Mass(3)"), made of toolkit parts laid out in
// pixels, with the common members and the design properties its window sets when it builds it.
//
// Design. A window's construction code gives each control its designed key and value pairs;
// ApplyDesign applies them through the setters in the control's own key order (not the order
// given), each key left out keeping its default, and ends with the layout. A key the control
// does not have, or a value of the wrong kind, raises InvalidArgumentError before anything is
// applied.
//
// Colours are 0x00BBGGRR or system colours (0x80000000 + n). Qt's own tooltips never show over
// a control: the program's tips come from the Tip window (tip.h).
#pragma once

#include "platform/toolkit/mouse.h"
#include "platform/toolkit/style_target.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo {

class Label;

constexpr int32_t ButtonTextColour = static_cast<int32_t>(0x80000012);
constexpr int32_t ButtonFaceColour = static_cast<int32_t>(0x8000000F);

using DesignValue = std::variant<bool, int32_t, double, std::string, QFont, QImage>;

// The kind a design key takes: a truth value also as a stored -1 or 0, a real also as an integer.
enum class DesignKind { Bool, Long, Double, Text, Font, Picture };

struct DesignEntry {
    std::string key;
    DesignValue value;
};

class ControlFrame : public QWidget, public StyleTarget {
public:
    // typeName is the default caption ("Check"); index >= 0 names an element of an array.
    ControlFrame(QWidget *parent, std::string_view typeName, std::string_view name,
                 int32_t index = -1);

    const std::string &TypeName() const { return typeName_; }

    // The tooltip text: the control's tag text.
    virtual std::string ToolTip() const { return tag_; }
    // What a rest of the pointer shows: the whole text of each caption and text box that the
    // control cuts off (a line each), then the tip, so that a cut text can still be read.
    std::string HoverTip(const std::string &tip) const;
    std::string HoverTip() const { return HoverTip(ToolTip()); }
    virtual void SetToolTip(const std::string &text) { tag_ = text; }
    int32_t ForeColor() const { return foreColor_; }
    virtual void SetForeColor(int32_t colour);
    int32_t LabelColor() const { return labelColor_; }
    virtual void SetLabelColor(int32_t colour);
    QFont Font() const { return font(); }
    virtual void SetFont(const QFont &font);
    QWidget *hWnd() { return this; }

    // The look walks reach ForeColor, LabelColor and Font of every control; the controls with a
    // BackColor or a SymbolFont add theirs.
    bool TrySetForeColor(int32_t colour) override;
    bool TrySetLabelColor(int32_t colour) override;
    std::optional<int32_t> ForeColorProperty() const override { return foreColor_; }
    bool TrySetFont(const QFont &f) override;
    std::optional<QFont> FontProperty() const override { return font(); }

    void ApplyDesign(const std::vector<DesignEntry> &design);

    // The layout of the parts at the control's size; every resize runs it.
    virtual void Layout() = 0;

    // What a design key does: the setter that takes its value.
    struct DesignKey {
        const char *key;
        DesignKind kind;
        std::function<void(const DesignValue &)> set;
    };

protected:
    // The control's keys in the order they are read.
    virtual std::vector<DesignKey> DesignKeys() = 0;
    // The common keys from "ToolTip" on, in their order; beforeFont go in before "Font".
    std::vector<DesignKey> CommonKeys(bool labelColor = true,
                                      std::vector<DesignKey> beforeFont = {});

    // A caption label: auto-sized, opaque, in the control's font and colours, which the
    // ForeColor, LabelColor and Font setters keep it in.
    Label *AddCaption(const char *name, const std::string &caption);

    // The control's own surface (the background round its parts).
    MouseHandlers surface;
    // Space on the focused control; repeat for the keyboard's auto-repeat.
    virtual void SpaceDown(bool repeat) { (void)repeat; }
    virtual void SpaceUp() {}
    bool TakesSpace() const { return takesSpace_; }
    void SetTakesSpace(bool on);

    // One text line and one blank of the control's font, in pixels (halves to even).
    int LineHeight() const;
    int BlankWidth() const;

    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    std::string typeName_;
    std::string tag_;
    int32_t foreColor_ = ButtonTextColour;
    int32_t labelColor_ = ButtonFaceColour;
    bool takesSpace_ = false;
    std::vector<Label *> captions_;
};

// Whether a value is of the kind; and the value as that kind (once it is).
bool IsDesignKind(const DesignValue &v, DesignKind kind);
bool DesignBool(const DesignValue &v);
int32_t DesignLong(const DesignValue &v);
double DesignDouble(const DesignValue &v);
std::string DesignText(const DesignValue &v);
QFont DesignFont(const DesignValue &v);
QImage DesignPicture(const DesignValue &v);

// The tip calls of every control: a mouse move passes its text, a press hides a shown tip.
void PassTip(const std::string &text);
void HideShownTip();

} // namespace tarvo
