// The tooltip window: one small frameless topmost box, shared by every control and many
// windows, that shows a text just below the pointer once the pointer has rested for
// ToolTipDelay seconds, and never takes the focus or the activation.
//
// Callers pass their text on every mouse move (TipUpdate) and hide a shown tip on a press
// (TipUpdate("") when TipVisible). The window notices by itself when the pointer has left the
// window it was shown over (the Focus timer). A tip comes only for 0 < ToolTipDelay <= 60; the
// delay is floor(ToolTipDelay * 1000 + 0.5) ms, at least 1.
//
// Placement: the box is the text's measured width + 12 by its height + 6 (CR LF starts a line,
// nothing wraps), centred on the pointer x and just below the pointer image, kept on the
// virtual screen (right then left, bottom then top).
#pragma once

#include "platform/toolkit/form.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class PictureBox;

// What the tip reads of the window system and its clock; tests give fakes.
class TipSystem {
public:
    virtual ~TipSystem() = default;
    virtual QPoint PointerPos() const = 0;
    virtual QWidget *WindowAt(QPoint screen) const = 0; // the top-level window, or nullptr
    virtual int PointerExtentBelowHotSpot() const = 0;  // -1 when unknown
    virtual int64_t Now() const = 0;                    // milliseconds of a steady clock
    // Calls pump once after ms milliseconds, replacing an earlier request; ms < 0 cancels.
    virtual void WakeAfter(int ms, std::function<void()> pump) = 0;
};

// The window system's pointer and windows, and a real clock.
TipSystem &RealTipSystem();

class TipWindow : public Form {
public:
    // owner nullptr makes it a window of its own (tests).
    TipWindow(Form *owner, TipSystem &system);

    // A timer of the window: running, its interval and when it next fires.
    struct TipTimer {
        int interval;
        bool running = false;
        int64_t due = 0;
    };
    TipTimer Delay{1000}, Focus{100};
    QImage Back; // 2 x 32, the background gradient

    // The window's one operation; show is true only from the Delay timer.
    void Update(const std::string &text, bool show);
    bool Visible() const { return isVisible(); }

    // Fires the timers that are due on the system's clock.
    void Pump();

    const std::string &TipText() const { return text_; }
    QPoint ArmedPoint() const { return armed_; }
    QPoint ShownPoint() const { return shown_; }
    QWidget *WatchedWindow() const { return watched_; }
    // The persistent drawing of the box.
    const QImage &Drawing() const;

private:
    void Show();
    void Hide();
    void Start(TipTimer &t);
    void Schedule();

    TipSystem &system_;
    PictureBox *surface_;
    std::string text_;
    QPoint armed_, shown_{INT32_MIN, INT32_MIN};
    QWidget *watched_ = nullptr;
};

// The program's tip window, made at its first use (owned by the main form).
TipWindow &Tip();
bool TipLoaded();
// Runs the window's query-unload and deletes it (shutdown); nothing when it is not loaded.
void UnloadTip();
// The system the next tip window is made with (nullptr: the real one); an existing tip window
// is unloaded first.
void UseTipSystem(TipSystem *system);

// Tip().Update(text, false); whether a tip is shown (false while the window is not loaded).
void TipUpdate(const std::string &text);
bool TipVisible();

} // namespace tarvo
