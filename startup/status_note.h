// The status note: every status text of the program goes through ShowStatus. While the intro
// window shows, the text goes to its label; afterwards to the Note window, a small borderless
// floating window over the main window that hides itself after an interval.
//
// Long operations use the note's Active flag (the StatusNote protocol):
//   1. refuse to start while Active is set (StartLongOperation returns false);
//   2. show the first progress text with buttons on: ShowStatus(text, 0, -1, 0, false) sets Active;
//   3. after each piece of work deliver pending input and stop early once Active has turned
//      false (ContinueLongOperation) - the "x" button, the note's timer, the main window's close
//      request and any ShowStatus with buttons 0 clear it;
//   4. further progress texts with buttons -1 (or 1 to keep the state);
//   5. end with a result (2000 ms) or error (5000 ms) text and buttons 0, or ShowStatus("").
//
// The windows themselves belong to the main window's layer; this layer drives them through the
// three small interfaces below, bound once at start-up. Unbound, the intro and main window count
// as hidden and the note as a hidden window that ignores everything, so headless code may call
// ShowStatus freely (the text is dropped).
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Sizes of the note's controls that its layout needs, in pixels.
struct NoteMetrics {
    double labelWidth = 0; // label Txt, auto-sized to its text
    double labelHeight = 0;
    int iconWidth = 16; // image iWarning
    int iconHeight = 16;
    int quitWidth = 0; // label Quit ("x")
    int quitHeight = 0;
    int minimizeWidth = 0; // label Minimize ("_")
};

// Where SetNote puts the note and its controls. All in pixels; left and top of the window in
// screen pixels, the controls relative to the note.
struct NoteLayout {
    int width = 0;
    int height = 0;
    int labelLeft = 0;
    int iconTop = 0;
    int quitLeft = 0;
    int quitTop = 0;
    int minimizeLeft = 0;
    int minimizeTop = 0;
    int left = 0;
    int top = 0;
};

// What the status note needs of the Note window. The window implements it; its own handlers (the
// timer, "x", a click on a passive note) hide it and clear Active themselves.
class StatusNoteWindow {
public:
    virtual ~StatusNoteWindow() = default;

    // Note.Active: true while a cancellable long operation shows its progress on the note.
    bool Active = false;

    // Label Txt and the window caption take the text; the label sizes itself to it.
    virtual void SetText(const std::string &text) = 0;
    virtual NoteMetrics Metrics() const = 0;

    virtual bool IconVisible() const = 0;
    virtual void SetIconVisible(bool visible) = 0;
    // Background colour 0x00BBGGRR.
    virtual int32_t BackColor() const = 0;
    virtual void SetBackColor(int32_t colour) = 0;
    // The "_" and "x" labels.
    virtual void SetButtonsVisible(bool visible) = 0;

    // Moves the controls and the border (0, 0, width, height), moves and sizes the window, makes
    // it topmost and shows it without taking the activation.
    virtual void Place(const NoteLayout &layout) = 0;
    virtual bool Visible() const = 0;
    virtual void Hide() = 0;

    // Timer Tm: when it fires the window hides itself and clears Active.
    virtual void StopTimer() = 0;
    virtual void StartTimer(int32_t milliseconds) = 0;
    // Paints the note at once, before control returns.
    virtual void Repaint() = 0;
};

// The intro window's status label.
class IntroTextSink {
public:
    virtual ~IntroTextSink() = default;
    virtual bool Visible() const = 0;
    virtual void SetText(const std::string &text) = 0;
};

// What the status note needs of the main window and the screen.
class StatusNoteHost {
public:
    virtual ~StatusNoteHost() = default;
    virtual bool MainVisible() const = 0;
    virtual bool MainMinimized() const = 0;
    // The main window's left, top, width and height in twips.
    virtual double MainLeft() const = 0;
    virtual double MainTop() const = 0;
    virtual double MainWidth() const = 0;
    virtual double MainHeight() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // Delivers pending input (long operations call it between steps).
    virtual void DeliverInput() = 0;
};

// Binds the windows; nullptr unbinds. The objects must outlive the binding.
void BindStatusNote(StatusNoteWindow *note, IntroTextSink *intro, StatusNoteHost *host);

// The bound Note window, or a hidden stand-in that ignores every call.
StatusNoteWindow &Note();

// interval: 0 stays until replaced or hidden, 1..65535 ms until the note's timer hides it.
// buttons: 1 keeps Active and the buttons, 0 clears Active and hides "_" and "x", any other
// value sets Active and shows them.
// icon: 1 keeps the icon and background, -1 shows the warning icon on dark red, any other
// value no icon on black.
// refresh: repaint the note at once.
//
// Text not empty: to the intro's label while the intro is visible (the other arguments are
// ignored), else to SetNote while the main window is visible, else dropped. Text empty: hides
// the note when the main window is minimised or the note is visible.
void ShowStatus(const std::string &text, int32_t interval = 0, int16_t buttons = 0,
                int32_t icon = 0, bool refresh = false);

// A notice that must not disturb a running long operation: shown only when Active is false, the
// intro is hidden and the main window visible. Text empty hides the note.
void ShowNote(const std::string &text, int32_t interval = 0, int16_t buttons = 0, int32_t icon = 0,
              bool refresh = false);

// Fills, sizes, places and shows the note. Text empty with the note hidden does nothing; with
// the note visible it lays the note out again (after a font change).
void SetNote(const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
             bool refresh);

// Stops the note's timer, hides it and clears Active.
void HideNote();

// The layout rules of SetNote: label, icon and button sizes to the note's geometry.
// asymmetricRender is clamped to [-0.7, 0.7]; main window rectangle in twips.
NoteLayout ComputeNoteLayout(const NoteMetrics &metrics, bool icon, bool buttons,
                             double asymmetricRender, double mainLeft, double mainTop,
                             double mainWidth, double mainHeight, double twipsPerPixelX,
                             double twipsPerPixelY);

// Background colours of the note: dark red with the warning icon, black without.
constexpr int32_t NoteWarningBackColor = 0x000080;
constexpr int32_t NoteBackColor = 0;

// The protocol's two checks for long operations. StartLongOperation returns false, doing
// nothing, while another long operation holds the note; otherwise shows text with buttons on.
// ContinueLongOperation delivers pending input and tells whether to go on (Active still set).
bool StartLongOperation(const std::string &text);
bool ContinueLongOperation();

} // namespace tarvo
