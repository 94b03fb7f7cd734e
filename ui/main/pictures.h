// Loading picture files into images, picture boxes and buttons, and selecting an edit field's
// text or its leading number.
//
// The picture procedures take a file name and a folder; the empty folder is ImagesFolder. A
// name is found whatever its case on disk. Any failure (missing file, unreadable picture)
// leaves the control's old picture and raises nothing. Each returns whether it loaded.
#pragma once

#include <string>

class QImage;
class QWidget;

namespace tarvo {

class Image;
class PictureBox;
class TextBox;

// A control of the program's own set that shows a loaded picture (the button's Image); the
// controls stand above this folder, so they come in through it.
class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    virtual void SetLoadedPicture(const QImage &picture) = 0;
};

bool LoadImagePicture(Image &image, const std::string &file, const std::string &folder = {});
bool LoadPalettePicture(PictureBox &box, const std::string &file, const std::string &folder = {});
// A PictureTarget (the program's own button), a Qt button (its icon) or an Image.
bool LoadButtonPicture(QWidget &button, const std::string &file, const std::string &folder = {});

// The selection length SelectEditText gives the text: 65535 with all; else the length of the
// leading number (".", ",", "-", "+", digits), 65535 when the text does not start with one, the
// text's length + 1 when it is all number.
int SelectionLength(const std::string &text, bool all);
// Selects from 0 over SelectionLength; with focus gives the control the focus first. Nothing
// for no control.
void SelectEditText(TextBox *control, bool all, bool focus);

} // namespace tarvo
