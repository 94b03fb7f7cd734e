// The compressor dialog: the encoders of the table that this machine has, a quality in percent
// and a key-frame interval, starting from the options given.
#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;
class QWidget;

namespace tarvo {

struct AviCompressOptions;

class CompressorDialog : public QDialog {
public:
    CompressorDialog(QWidget *owner, const AviCompressOptions &options);

    // The dialog's present choice (codec, quality x 100, key frames).
    void Read(AviCompressOptions &options) const;

    QComboBox *Codec;
    QSpinBox *Quality;   // percent
    QSpinBox *KeyFrames; // 0: the compressor's own choice
};

// Modal to owner; true on OK with the choice copied into options, false on Cancel (options
// unchanged).
bool ChooseCompressor(QWidget *owner, AviCompressOptions &options);

} // namespace tarvo
