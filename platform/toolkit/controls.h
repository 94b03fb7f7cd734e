// The simple controls: Label, TextBox, ListBox, Image. Positions and sizes are pixels of the
// container; colours are 0x00BBGGRR or system colours (colour.h); text is UTF-8.
#pragma once

#include "platform/toolkit/colour.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/mouse.h"
#include "platform/toolkit/style_target.h"

#include <QImage>
#include <QListWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace tarvo {

// Alignments of labels and text boxes.
constexpr int AlignLeft = 0;
constexpr int AlignRight = 1;
constexpr int AlignCenter = 2;

// A caption drawn by the control itself. Transparent labels show their container through.
// With AutoSize the label takes the size of its caption (measured with CurrentFontMeasure).
// With SymbolGlyphs each caption character that is a symbol code (glyphs.h) is drawn as its
// glyph, in cells of SymbolCellSize of the font.
class Label : public QWidget, public StyleTarget {
public:
    explicit Label(QWidget *parent = nullptr, const std::string &caption = {});

    bool TrySetBackColor(int32_t c) override;
    bool TrySetForeColor(int32_t c) override;
    std::optional<int32_t> BackColorProperty() const override { return backColor_; }
    std::optional<int32_t> ForeColorProperty() const override { return foreColor_; }
    bool TrySetFont(const QFont &f) override;
    std::optional<QFont> FontProperty() const override { return font(); }

    MouseHandlers mouse; // pixels of the label

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool SymbolGlyphs() const { return symbolGlyphs_; }
    void SetSymbolGlyphs(bool on);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t c);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t c);
    void SetLabelFont(const QFont &f);

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;

private:
    void Fit();

    std::string caption_;
    int alignment_ = AlignLeft;
    bool autoSize_ = false, opaque_ = true, wordWrap_ = false, symbolGlyphs_ = false;
    int32_t foreColor_ = SystemColourMarker + 18;
    int32_t backColor_ = SystemColourMarker + 15;
};

// A single-line or multi-line (chosen when made) text box. In a multi-line box Text gives line
// ends as CR LF and SelStart/SelLength count each as two characters.
class TextBox : public QWidget, public StyleTarget {
public:
    explicit TextBox(QWidget *parent = nullptr, bool multiLine = false);

    bool TrySetBackColor(int32_t c) override;
    bool TrySetForeColor(int32_t c) override;
    std::optional<int32_t> BackColorProperty() const override { return back_; }
    std::optional<int32_t> ForeColorProperty() const override { return fore_; }
    bool TrySetFont(const QFont &f) override;
    std::optional<QFont> FontProperty() const override { return font(); }

    std::function<void()> Change; // after each change of the text

    bool MultiLine() const { return multiLine_; }
    std::string Text() const;
    void SetText(const std::string &text);
    int SelStart() const;
    int SelLength() const;
    std::string SelText() const;
    void SetSelStart(int start);   // clears the selection, as the toolkit did
    void SetSelLength(int length); // from SelStart
    void SetSelText(const std::string &text); // replaces the selection
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    void SetColours(int32_t fore, int32_t back);
    // As on the desktop the toolkit copies, a box shows its selection only while it has the
    // focus, unless told to keep it visible.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);

    QWidget *Editor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowSelectionColours();
    QString Plain() const;
    int ToQt(int pos) const;   // CR LF counted as two -> Qt position
    int FromQt(int pos) const; // Qt position -> CR LF counted as two
    void Select(int qtStart, int qtEnd);

    bool multiLine_;
    bool locked_ = false;
    bool hideSelection_ = true;
    bool focused_ = false;
    int32_t fore_ = SystemColourMarker + 8; // window text
    int32_t back_ = SystemColourMarker + 5; // window background
    int alignment_ = AlignLeft;
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *area_ = nullptr;
};

// A list of texts with an item data value each. Indices count from 0; ListIndex -1 is no
// selection. Bad indices raise Error 381 "Invalid property array index".
// MultiSelect: 0 one item, 1 simple (each click toggles), 2 extended (shift and ctrl).
class ListBox : public QListWidget, public StyleTarget {
public:
    explicit ListBox(QWidget *parent = nullptr, int multiSelect = 0);

    bool TrySetBackColor(int32_t c) override;
    bool TrySetForeColor(int32_t c) override;
    std::optional<int32_t> BackColorProperty() const override { return back_; }
    std::optional<int32_t> ForeColorProperty() const override { return fore_; }
    bool TrySetFont(const QFont &f) override;
    std::optional<QFont> FontProperty() const override { return font(); }

    std::function<void()> Click; // when the chosen item changes
    std::function<void()> DblClick;
    KeyHandlers keys; // with the focus, and posted codes

    // index -1 adds at the end; otherwise inserts before index (0..ListCount).
    void AddItem(const std::string &text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index); // -1 removes the choice
    std::string List(int index) const;
    void SetList(int index, const std::string &text);
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t value);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);

protected:
    bool event(QEvent *e) override;

private:
    QListWidgetItem *At(int index) const;

    int32_t fore_ = SystemColourMarker + 8;
    int32_t back_ = SystemColourMarker + 5;
};

// A picture shown at its own size (the control takes that size) or stretched to the control.
class Image : public QWidget {
public:
    explicit Image(QWidget *parent = nullptr);

    MouseHandlers mouse;

    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

} // namespace tarvo
