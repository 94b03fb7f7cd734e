/*
 * Reads picture files into controls and sets the selection of edit fields. The three loaders share
 * ReadPicture and touch the control only once it has returned a usable image, so a failed load
 * changes nothing.
 */
#include "ui/main/pictures.h"

#include "common/files.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace tarvo {
namespace {

// The picture of folder + file, found whatever the case of its name; a null image on failure.
QImage ReadPicture(const std::string &file, const std::string &folder) {
    // An empty name would otherwise resolve to the folder itself.
    if (file.empty())
        return {};
    const std::string path = ResolvePath((folder.empty() ? ImagesFolder : folder) + file);
    QImageReader reader(QString::fromStdString(path));
    // The format is taken from the file's data, so a wrong extension does not stop the load.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    return img;
}

} // namespace

bool LoadImagePicture(Image &image, const std::string &file, const std::string &folder) {
    const QImage img = ReadPicture(file, folder);
    if (img.isNull())
        return false;
    image.SetPicture(img);
    return true;
}

bool LoadPalettePicture(PictureBox &box, const std::string &file, const std::string &folder) {
    const QImage img = ReadPicture(file, folder);
    if (img.isNull())
        return false;
    box.resize(img.size());
    QImage &surface = box.Image();
    // The surface keeps its pixel format whatever the file holds. A null surface has none to keep,
    // so it gets RGB32.
    surface = img.convertToFormat(surface.isNull() ? QImage::Format_RGB32 : surface.format());
    box.update();
    return true;
}

bool LoadButtonPicture(QWidget &button, const std::string &file, const std::string &folder) {
    const QImage img = ReadPicture(file, folder);
    if (img.isNull())
        return false;
    // PictureTarget is tested first, so a control that is also a Qt button gets its picture by its
    // own method and not as an icon.
    if (auto *t = dynamic_cast<PictureTarget *>(&button))
        t->SetLoadedPicture(img);
    else if (auto *b = qobject_cast<QAbstractButton *>(&button))
        b->setIcon(QIcon(QPixmap::fromImage(img)));
    else if (auto *i = dynamic_cast<Image *>(&button))
        i->SetPicture(img);
    else
        return false;
    return true;
}

// "12.5 km" gives 4, "km" gives 65535 and "120" gives 4, one past its end. Empty text counts as
// all number and gives 1.
int SelectionLength(const std::string &text, bool all) {
    if (all)
        return 65535;
    size_t n = 0;
    while (n < text.size() && (text[n] == '.' || text[n] == ',' || text[n] == '-' ||
                               text[n] == '+' || (text[n] >= '0' && text[n] <= '9')))
        ++n;
    if (n == text.size())
        return static_cast<int>(text.size()) + 1;
    return n == 0 ? 65535 : static_cast<int>(n);
}

void SelectEditText(TextBox *control, bool all, bool focus) {
    if (!control)
        return;
    if (focus && control->Editor())
        control->Editor()->setFocus();
    control->SetSelStart(0);
    control->SetSelLength(SelectionLength(control->Text(), all));
}

} // namespace tarvo
