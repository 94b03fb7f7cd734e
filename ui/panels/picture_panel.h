// A panel whose client area is one picture box that the panel paints: the Data window and the
// input graph. It makes the picture (pixel scale, the panel's font, pointer tracking) and its
// drawing surface, hooks the window unless in debug mode, keeps the picture over the client
// area and hides the window on a user close.
#pragma once

#include "ui/main/window_hooks.h"
#include "ui/main/windows.h"

#include <functional>
#include <memory>

namespace tarvo {

class PictureBox;
class PictureCanvas;

class PicturePanel : public PanelForm {
public:
    // caption the window's title, name its object name; hook the message hook it installs.
    PicturePanel(Form *owner, const char *caption, const char *name, HookKind hook);
    ~PicturePanel() override;

    PictureBox *Pic;
    PictureCanvas &Canvas() { return *canvas_; }

protected:
    // The picture over the whole client area; redraw when the window is visible.
    void FitPicture(const std::function<void()> &redraw);

private:
    void Closing(bool &cancel, int mode);
    std::unique_ptr<PictureCanvas> canvas_;
    HookKind hook_;
    bool hooked_ = false;
};

} // namespace tarvo
