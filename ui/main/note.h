// The status note window: a small borderless window over the main window with one line of
// text, the warning icon of error notes and, while a long operation runs (Active), the "_"
// (minimise the program) and "x" (cancel) labels. Its layout and showing are the status note
// procedures' (startup/status_note.h), which reach it through StatusNoteWindow.
//
// Mouse: only an active note can be dragged, the first move with the left button taking the
// anchor; a click on a passive note closes it. Keys go to the main window's key map. The
// window also holds the ten skin bitmaps of the custom controls.
#pragma once

#include "platform/toolkit/timer.h"
#include "startup/status_note.h"
#include "ui/main/windows.h"

#include <QImage>

namespace tarvo {

class Image;
class Label;
class Shape;

class NoteWindow : public PanelForm, public StatusNoteWindow {
public:
    explicit NoteWindow(Form *owner);

    Label *Txt;
    Image *iWarning;
    Label *Minimize; // "_", Tag "Minimize"
    Label *Quit;     // "x", Tag "Cancel"
    Shape *Border;
    Timer Tm{0, false};
    // Skins: buttons 8 x 16 (normal, pressed, focus; "B" the black style), check boxes 15 x 15.
    QImage bUnPressed, bPressed, bFocus, bUnPressedB, bPressedB, bFocusB;
    QImage cUnPressed, cPressed, cUnPressedB, cPressedB;

    // Hides the note, stops the timer and clears Active (the timer, "x", a click).
    void CloseNote();

    // The mouse on the window, in pixels of the window.
    void NoteMouseMove(int button, double x, double y);
    void NoteMouseUp();

    // StatusNoteWindow.
    void SetText(const std::string &text) override;
    NoteMetrics Metrics() const override;
    bool IconVisible() const override;
    void SetIconVisible(bool visible) override;
    int32_t BackColor() const override;
    void SetBackColor(int32_t colour) override;
    void SetButtonsVisible(bool visible) override;
    void Place(const NoteLayout &layout) override;
    bool Visible() const override;
    void Hide() override;
    void StopTimer() override;
    void StartTimer(int32_t milliseconds) override;
    void Repaint() override;

private:
    void SetUpLabelButton(Label *label, const char *tag, const std::function<void()> &action);
    bool dragging_ = false;
    float anchorX_ = 0, anchorY_ = 0;
    int32_t back_ = 0;
};

// The warning icon drawn when Images/Warning.ico cannot be read.
QImage BuiltInWarningIcon();

} // namespace tarvo
