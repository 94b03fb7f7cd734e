// The Help tool panel: the help document beside the program (the program's name with ".pdf")
// in a PDF viewer, or, without a viewer or a document, the built-in list of keys and procedures
// in a window just large enough for it. A user close hides it.
#pragma once

#include "ui/main/windows.h"

#include <QSize>

namespace tarvo {

class PdfView;
class TextBox;

class HelpWindow : public PanelForm {
public:
    explicit HelpWindow(Form *owner);
    ~HelpWindow() override;

    void Activate(const ActivateArgs &args) override;
    // Without a viewer: the window sized to its text, centred on the main window's monitor
    // with center.
    void Resize(bool center);

    TextBox *Txt = nullptr;
    PdfView *Viewer() const { return pdf_; }
    // The document tried; "" is ExeBase + ".pdf".
    std::string Document;

private:
    void LoadHelp();
    void Layout();
    void KeyDownHandler(int &keyCode, int &shift);
    void Closing(bool &cancel, int mode);

    PdfView *pdf_ = nullptr;
    float marginX_ = 10, marginY_ = 5;
    float lineHeight_ = 0;
    bool skip_ = false;
    QSize wanted_; // the client size the text asked for
};

} // namespace tarvo
