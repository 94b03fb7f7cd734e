// The intro: the splash window of start-up with the program's title and a status line that
// shows each loader's text, centred on the primary screen over the main window. When start-up
// ends (Tm enabled) it fades out in half a second, click-through, and stays hidden.
#pragma once

#include "platform/toolkit/timer.h"
#include "startup/status_note.h"
#include "ui/main/windows.h"

#include <functional>

namespace tarvo {

class Image;
class Label;
class Shape;

class IntroWindow : public PanelForm, public IntroTextSink {
public:
    explicit IntroWindow(Form *owner);

    Image *Pic;
    Shape *Border;
    Label *Title;
    Label *Txt;
    Timer Tm{200, false};
    // Seconds of a steady clock; tests inject their own.
    std::function<double()> Clock;

    // Loads Images/<file>.jpg (the built-in picture stays when it cannot be read), closes the
    // splash program, lays out, centres, and shows the window unless "quiet" is on the command
    // line or Shift, Ctrl or Alt is held.
    void Load(const std::string &file, bool labels);
    // One tick of the fade-out timer.
    void FadeTick();
    // The alpha last set by the fade (255 before it).
    int32_t Alpha() const { return alpha_; }
    bool Layered() const { return layered_; }

    // IntroTextSink.
    bool Visible() const override;
    void SetText(const std::string &text) override;

private:
    double fadeStart_ = 0;
    int32_t alpha_ = 255;
    bool layered_ = false;
};

// The splash picture used when Images/Splash.jpg cannot be read.
QImage BuiltInSplashPicture();

} // namespace tarvo
