/*
 * Writes a list of pictures as the frames of one AVI file, one frame per picture. ImagesToVideo
 * gets the paths from a dialog and hands them to ConvertImagesToVideo, which creates the frame and
 * the file at the first picture and reuses both for the rest. Each round updates the status,
 * checks for a stop, then loads, scales and writes.
 */
#include "video/images_to_video.h"

#include "common/file_dialogs.h"
#include "common/files.h"
#include "platform/image/picture.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "video/avi_writer.h"
#include "video/frame_format.h"

namespace tarvo {

void ImagesToVideo() {
    if (Note().Active)
        return;
    // Static, so the next call hands the dialog the same record.
    static FileDialogRecord dialog;
    std::vector<std::string> paths;
    if (!OpenFilesDialog(dialog, paths, 9, VideosFolder, true) || paths.empty())
        return;
    ConvertImagesToVideo(paths);
}

std::string ConvertImagesToVideo(const std::vector<std::string> &paths) {
    const size_t n = paths.size();
    AviWriter writer;
    VideoFrame frame;
    std::string output, note;
    bool failed = false;
    int64_t shown = -1;
    for (size_t i = 0; i < n; ++i) {
        // Counts pictures already done: three pictures show 0, 33 and 66 percent. The status is
        // renewed only when the number changes.
        const int64_t percent = int64_t(i) * 100 / int64_t(n);
        if (percent != shown) {
            ShowStatus("Converting images to video, please wait \xE2\x80\xA6 (" +
                           std::to_string(percent) + "%)",
                       0, -1, 0, false);
            shown = percent;
        }
        if (!ContinueLongOperation())
            break;
        const std::optional<RgbPicture> picture = LoadPictureRgb(paths[i]);
        if (!picture || picture->Width < 1 || picture->Height < 1)
            break;
        if (i == 0) {
            MakeFrame(frame, picture->Width, picture->Height);
            output = FreeFileName(StripExtension(ChangeExtension(paths[0], "avi")), "avi");
            std::string error;
            writer.Open(output, frame.Width(), frame.Height(), VideoFPS, AviOptions, error, note);
        }
        if (!PictureToFrame(*picture, frame) || !writer.Write(frame)) {
            ShowStatus("Conversion failed", 5000, 0, -1);
            failed = true;
            break;
        }
    }
    writer.Close();
    // After a failure the note is left alone, so that its message stays up.
    if (!failed) {
        HideNote();
        if (!note.empty())
            ShowStatus(note, 5000);
    }
    return output;
}

} // namespace tarvo
