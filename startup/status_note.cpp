/*
 * Routes status texts to the intro or the note window, and sizes and places the note over the main
 * window. ShowStatus prefers a visible intro and otherwise calls SetNote when the main window is
 * visible; ShowNote gives way to an active note or a visible intro. Window, intro and host are
 * bound pointers that may be null. The note's Active flag is shared state: SetNote sets it along
 * with the buttons, HideNote clears it, and the long-operation functions read it to tell whether
 * to go on.
 */
#include "startup/status_note.h"

#include "common/value_helpers.h"
#include "startup/startup.h"
#include "state/views.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

// Stands in for the Note window until one is bound: hidden, ignores everything.
class HiddenNote final : public StatusNoteWindow {
public:
    void SetText(const std::string &) override {}
    NoteMetrics Metrics() const override { return {}; }
    bool IconVisible() const override { return false; }
    void SetIconVisible(bool) override {}
    int32_t BackColor() const override { return NoteBackColor; }
    void SetBackColor(int32_t) override {}
    void SetButtonsVisible(bool) override {}
    void Place(const NoteLayout &) override {}
    bool Visible() const override { return false; }
    void Hide() override {}
    void StopTimer() override {}
    void StartTimer(int32_t) override {}
    void Repaint() override {}
};

HiddenNote hiddenNote;
StatusNoteWindow *boundNote = nullptr;
IntroTextSink *boundIntro = nullptr;
StatusNoteHost *boundHost = nullptr;

bool IntroVisible() {
    return boundIntro && boundIntro->Visible();
}
bool MainVisible() {
    return boundHost && boundHost->MainVisible();
}
bool MainMinimized() {
    return boundHost && boundHost->MainMinimized();
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double x) {
    return static_cast<int>(std::nearbyint(x));
}

} // namespace

// The pointers are kept without ownership, so a bound object must outlive its binding; null
// returns to the neutral behaviour.
void BindStatusNote(StatusNoteWindow *note, IntroTextSink *intro, StatusNoteHost *host) {
    boundNote = note;
    boundIntro = intro;
    boundHost = host;
}

StatusNoteWindow &Note() {
    return boundNote ? *boundNote : hiddenNote;
}

// Sizes are in pixels, while the main window's rectangle is in twips and is divided by the twips
// per pixel. A 200 by 20 label with buttons 15 wide and 15 high and no icon gives width 220 + 37 =
// 257 and height 30. The margin is capped at 4, so quitLeft is 238 and minimizeLeft 221.
NoteLayout ComputeNoteLayout(const NoteMetrics &m, bool icon, bool buttons, double asymmetricRender,
                             double mainLeft, double mainTop, double mainWidth, double mainHeight,
                             double twipsPerPixelX, double twipsPerPixelY) {
    NoteLayout l;
    l.width = Round(m.labelWidth + 20);
    l.height = Round(m.labelHeight + 10);
    l.iconTop = Round((l.height - m.iconHeight) / 2.0);
    if (buttons)
        l.width += m.quitWidth + 5 + m.minimizeWidth + 2;
    l.labelLeft = 10;
    if (icon) {
        l.width += m.iconWidth;
        l.labelLeft = m.iconWidth + 10;
    }
    int margin = std::min(Round((l.height - m.quitHeight) / 2.0), 4);
    l.quitLeft = l.width - m.quitWidth - margin;
    l.quitTop = margin;
    l.minimizeLeft = l.quitLeft - 2 - m.minimizeWidth;
    l.minimizeTop = margin;

    // Guard a screen that reports no metrics yet: the note then lands at the window's origin.
    double tx = twipsPerPixelX > 0 ? twipsPerPixelX : 15;
    double ty = twipsPerPixelY > 0 ? twipsPerPixelY : 15;
    // The shift moves the note's centre between 15% and 85% of the main window's width; 0 centres
    // it, and a non-finite value counts as 0.
    double a = ClampDouble(std::isfinite(asymmetricRender) ? asymmetricRender : 0, -0.7, 0.7);
    l.left = Round((mainLeft + mainWidth / 2 * (a + 1)) / tx - l.width / 2.0);
    l.top = Round((mainTop + mainHeight / 2.2) / ty - l.height / 2.0);
    return l;
}

// An empty text keeps the current one and only updates a note that is already visible. The value 1
// for icon or buttons leaves that part as it is; icon -1 selects the warning look.
void SetNote(const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
             bool refresh) {
    StatusNoteWindow &note = Note();
    if (!text.empty())
        note.SetText(text);
    else if (!note.Visible())
        return;

    if (icon != 1) {
        note.SetIconVisible(icon == -1);
        int32_t back = icon == -1 ? NoteWarningBackColor : NoteBackColor;
        if (note.BackColor() != back)
            note.SetBackColor(back);
    }
    if (buttons != 1) {
        note.Active = buttons != 0;
        note.SetButtonsVisible(note.Active);
    }

    double left = 0, top = 0, width = 0, height = 0, tx = 15, ty = 15;
    if (boundHost) {
        left = boundHost->MainLeft();
        top = boundHost->MainTop();
        width = boundHost->MainWidth();
        height = boundHost->MainHeight();
        tx = boundHost->TwipsPerPixelX();
        ty = boundHost->TwipsPerPixelY();
    }
    // Placed after text, icon and buttons are set, because the layout depends on the label's
    // metrics and on which parts show.
    note.Place(ComputeNoteLayout(note.Metrics(), note.IconVisible(), note.Active, AsymmetricRender,
                                 left, top, width, height, tx, ty));

    // The old timer is stopped first, so an earlier interval can't cut the new text short;
    // interval 0 leaves no timer running.
    note.StopTimer();
    if (interval != 0)
        note.StartTimer(interval);
    if (refresh)
        note.Repaint();
}

void HideNote() {
    StatusNoteWindow &note = Note();
    note.StopTimer();
    note.Hide();
    note.Active = false;
}

// An empty text hides the note and clears Active. An error is echoed before a target is chosen, so
// it is passed on even when neither the intro nor the main window is visible.
void ShowStatus(const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
                bool refresh) {
    if (text.empty()) {
        if (MainMinimized() || Note().Visible())
            HideNote();
        return;
    }
    // An error shown during start-up is kept for the main window, whatever shows it now.
    if (icon == -1)
        EchoStartupStatus(text, icon);
    if (IntroVisible())
        boundIntro->SetText(text);
    else if (MainVisible())
        SetNote(text, interval, buttons, icon, refresh);
}

void ShowNote(const std::string &text, int32_t interval, int16_t buttons, int32_t icon,
              bool refresh) {
    if (text.empty()) {
        HideNote();
        return;
    }
    if (!Note().Active && !IntroVisible() && MainVisible())
        SetNote(text, interval, buttons, icon, refresh);
}

// Refuses while a note is active, so one operation can't take over another's note. Buttons -1
// makes SetNote mark the note active.
bool StartLongOperation(const std::string &text) {
    if (Note().Active)
        return false;
    ShowStatus(text, 0, -1, 0, false);
    return true;
}

// Input is delivered before Active is read, so a HideNote it triggers ends the operation at this
// very call.
bool ContinueLongOperation() {
    if (boundHost)
        boundHost->DeliverInput();
    return Note().Active;
}

} // namespace tarvo
