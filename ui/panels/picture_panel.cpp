/*
 * Sets up the picture, then the canvas over it, then the message hook, in that order because the
 * canvas keeps a reference to the picture. The hook comes off at a real close or in the
 * destructor, whichever is first, with hooked_ preventing a second removal.
 */
#include "ui/panels/picture_panel.h"

#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "ui/panels/picture_canvas.h"

namespace tarvo {

PicturePanel::PicturePanel(Form *owner, const char *caption, const char *name, HookKind hook)
    : PanelForm(owner), hook_(hook) {
    SetCaption(caption);
    setObjectName(name);
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);

    Pic = new PictureBox(Client());
    Pic->setObjectName("Pic");
    Pic->SetScaleMode(ScalePixels);
    Pic->SetFont(f);
    Pic->setMouseTracking(true);
    canvas_ = std::make_unique<PictureCanvas>(*Pic);
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    if (!DebugMode) {
        HookX(hook_, this, true);
        hooked_ = true;
    }
}

PicturePanel::~PicturePanel() {
    if (hooked_)
        HookX(hook_, this, false);
}

void PicturePanel::FitPicture(const std::function<void()> &redraw) {
    const QWidget *client = Client();
    Pic->setGeometry(0, 0, client->width(), client->height());
    // A hidden panel only takes the new size; painting is left until it is shown.
    if (isVisible())
        redraw();
}

void PicturePanel::Closing(bool &cancel, int mode) {
    // A close that merely hides keeps the hook in place.
    if (CloseHides(cancel, mode))
        return;
    if (hooked_) {
        HookX(hook_, this, false);
        hooked_ = false;
    }
}

} // namespace tarvo
