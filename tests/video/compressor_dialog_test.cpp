// The compressor dialog: what it offers, OK and Cancel, and the choice kept by the settings.
#include "common/settings_text.h"
#include "startup/settings_file.h"
#include "state/settings.h"
#include "tests/ui/ui_test_support.h"
#include "video/windows/compressor_dialog.h"
#include "video/avi_writer.h"
#include "video/recorder.h"
#include "video/video_hooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>

namespace tarvo {
namespace {

using namespace test;

// The dialog edits quality in percent while the options hold it a hundred times finer, so 6000
// must show as 60. The key-frame count passes through unchanged.
TEST(CompressorDialog, OffersTheTableOnceAndStartsFromTheOptions) {
    UiApp();
    AviCompressOptions o;
    o.Codec = FourCC('M', 'J', 'P', 'G');
    o.Quality = 6000;
    o.KeyFrames = 9;
    CompressorDialog d(nullptr, o);
    EXPECT_EQ(d.Codec->currentData().toInt(), o.Codec);
    EXPECT_EQ(d.Quality->value(), 60);
    EXPECT_EQ(d.KeyFrames->value(), 9);
    std::vector<int32_t> offered;
    for (int i = 0; i < d.Codec->count(); ++i)
        offered.push_back(d.Codec->itemData(i).toInt());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 0), 0);
    // Codes are compared with the list built above: a row available here must appear exactly once,
    // however often the table names its code. Rows with code 0 are left out because the dialog
    // never lists that code.
    for (const VideoCodecRow &row : VideoCodecTable()) {
        if (row.fourcc != 0 && VideoCodecAvailable(row)) {
            EXPECT_EQ(std::count(offered.begin(), offered.end(), row.fourcc), 1)
                << FourCCText(row.fourcc);
        }
    }
    // No compression (code 0) shows as full frames; an unknown code as the default.
    o.Codec = 0;
    EXPECT_EQ(CompressorDialog(nullptr, o).Codec->currentData().toInt(),
              FourCC('D', 'I', 'B', ' '));
    o.Codec = FourCC('Z', 'Z', 'Z', 'Z');
    EXPECT_EQ(CompressorDialog(nullptr, o).Codec->currentData().toInt(), DefaultVideoCodec);
}

// Answers the next modal dialog: picks FFV1, 40 % and 5 key frames, then OK or Cancel.
void AnswerDialog(bool ok) {
    // The cast gives null until the active modal widget is a compressor dialog, so the answer is
    // held back until there is one to fill in.
    test::WhenReady([] { return dynamic_cast<CompressorDialog *>(QApplication::activeModalWidget()); },
                    [ok] {
        auto *d = dynamic_cast<CompressorDialog *>(QApplication::activeModalWidget());
        // A fatal assertion inside a lambda leaves only the lambda; the test itself runs on after
        // it.
        ASSERT_NE(d, nullptr);
        d->Codec->setCurrentIndex(d->Codec->findData(FourCC('F', 'F', 'V', '1')));
        d->Quality->setValue(40);
        d->KeyFrames->setValue(5);
        ok ? d->accept() : d->reject();
    });
}

TEST(CompressorDialog, OkKeepsTheChoiceAcrossARestartAndCancelKeepsTheOld) {
    UiApp();
    const AviCompressOptions saved = AviOptions;
    const VideoHookTable hooks = VideoHooks;
    // Recording asks for its codec through this hook. Pointing it at the real dialog, with no
    // parent, lets the test go the whole way from VideoRecord to the stored options.
    VideoHooks.ChooseCompressor = [](AviCompressOptions &o) {
        return ChooseCompressor(nullptr, o);
    };
    AviOptions = {};

    // The answer has to be arranged before VideoRecord, because the modal dialog holds that call
    // until it is closed.
    AnswerDialog(false);
    VideoRecord(6, "");
    // The dialog's fields were already set to FFV1, 40 and 5 when it was cancelled, so the
    // defaults here show that nothing is copied back without OK.
    EXPECT_EQ(AviOptions.Codec, DefaultVideoCodec);
    EXPECT_EQ(AviOptions.Quality, 7500);

    AnswerDialog(true);
    VideoRecord(6, "");
    EXPECT_EQ(AviOptions.Codec, FourCC('F', 'F', 'V', '1'));
    EXPECT_EQ(AviOptions.Quality, 4000);
    EXPECT_EQ(AviOptions.KeyFrames, 5);

    // Written at shutdown, read at the next start.
    FileText = BuildSettingsText();
    // Emptied first, so that the values checked below can come only from the settings text.
    AviOptions = {};
    // Only the three video keys are read back; the other window settings of the process stay as
    // they are.
    for (const SettingKey &k : WindowKeys())
        if (k.key == "VideoCodec" || k.key == "VideoQuality" || k.key == "VideoKeyframes")
            k.read();
    EXPECT_EQ(AviOptions.Codec, FourCC('F', 'F', 'V', '1'));
    EXPECT_EQ(AviOptions.Quality, 4000);
    EXPECT_EQ(AviOptions.KeyFrames, 5);

    // The text, the options and the hooks are globals shared with the other tests of this program,
    // so they are put back.
    FileText.clear();
    AviOptions = saved;
    VideoHooks = hooks;
}

} // namespace
} // namespace tarvo
