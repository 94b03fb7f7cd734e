/*
 * Builds a modal form from the caller's compression options and writes the choice back when it is
 * accepted. ChooseCompressor runs the sequence: the constructor fills the controls, exec waits for
 * the user, and Read copies the values out.
 */
#include "video/windows/compressor_dialog.h"

#include "state/settings.h"
#include "video/avi_writer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace tarvo {

CompressorDialog::CompressorDialog(QWidget *owner, const AviCompressOptions &options)
    : QDialog(owner), Codec(new QComboBox(this)), Quality(new QSpinBox(this)),
      KeyFrames(new QSpinBox(this)) {
    setWindowTitle("Video compression");
    for (const VideoCodecRow &row : VideoCodecTable()) {
        // Code 0 and "DIB " are the same full frames: offer them once.
        if (row.fourcc == 0 || !VideoCodecAvailable(row))
            continue;
        Codec->addItem(QString::fromUtf8(row.caption) + " (" +
                           QString::fromStdString(FourCCText(row.fourcc)) + ")",
                       row.fourcc);
    }
    // The list has no entry for code 0, so it is looked up as "DIB ", which stands for the same
    // frames.
    const int32_t code = options.Codec == 0 ? FourCC('D', 'I', 'B', ' ') : options.Codec;
    const int at = Codec->findData(code);
    // findData gives -1 for a codec this machine lacks; the default codec is then selected.
    Codec->setCurrentIndex(at >= 0 ? at : Codec->findData(DefaultVideoCodec));
    Quality->setRange(0, 100);
    Quality->setSuffix(" %");
    // Options hold percent times 100, and the division drops the rest: 7550 shows as 75 and is
    // read back as 7500.
    Quality->setValue(std::clamp(options.Quality / 100, 0, 100));
    KeyFrames->setRange(0, 1000);
    KeyFrames->setValue(std::clamp(options.KeyFrames, 0, 1000));
    // Qt shows this text in place of the range's minimum, so the range has to start at 0.
    KeyFrames->setSpecialValueText("automatic");

    auto *form = new QFormLayout(this);
    form->addRow("Compressor", Codec);
    form->addRow("Quality", Quality);
    form->addRow("Key frame every", KeyFrames);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CompressorDialog::Read(AviCompressOptions &options) const {
    options.Codec = Codec->currentData().toInt();
    options.Quality = Quality->value() * 100;
    options.KeyFrames = KeyFrames->value();
}

bool ChooseCompressor(QWidget *owner, AviCompressOptions &options) {
    CompressorDialog dialog(owner, options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Read(options);
    return true;
}

} // namespace tarvo
