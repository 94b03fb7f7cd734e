// FFmpeg's libraries, opened at the first recording, conversion or screenshot instead of being
// linked: linked, they and their eighty-odd dependencies were mapped and relocated at every
// start of the program, used or not.
//
//     if (const FfmpegLibrary *ff = Ffmpeg(&why))
//         ff->avcodec_find_encoder(id);
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace tarvo {

// The entries the program calls, each with the library that exports it.
#define TARVO_FFMPEG_ENTRIES(X)                                                                    \
    X(avutil, av_frame_alloc)                                                                      \
    X(avutil, av_frame_free)                                                                       \
    X(avutil, av_frame_get_buffer)                                                                 \
    X(avutil, av_frame_make_writable)                                                              \
    X(avutil, av_image_fill_black)                                                                 \
    X(avutil, av_log_set_level)                                                                    \
    X(avutil, av_mallocz)                                                                          \
    X(avutil, av_strerror)                                                                         \
    X(swscale, sws_getContext)                                                                     \
    X(swscale, sws_scale)                                                                          \
    X(swscale, sws_freeContext)                                                                    \
    X(avcodec, av_packet_alloc)                                                                    \
    X(avcodec, av_packet_free)                                                                     \
    X(avcodec, av_packet_rescale_ts)                                                               \
    X(avcodec, av_packet_unref)                                                                    \
    X(avcodec, avcodec_alloc_context3)                                                             \
    X(avcodec, avcodec_find_encoder)                                                               \
    X(avcodec, avcodec_free_context)                                                               \
    X(avcodec, avcodec_open2)                                                                      \
    X(avcodec, avcodec_parameters_from_context)                                                    \
    X(avcodec, avcodec_receive_packet)                                                             \
    X(avcodec, avcodec_send_frame)                                                                 \
    X(avformat, av_write_frame)                                                                    \
    X(avformat, av_write_trailer)                                                                  \
    X(avformat, avformat_alloc_output_context2)                                                    \
    X(avformat, avformat_free_context)                                                             \
    X(avformat, avformat_new_stream)                                                               \
    X(avformat, avformat_write_header)                                                             \
    X(avformat, avio_closep)                                                                       \
    X(avformat, avio_flush)                                                                        \
    X(avformat, avio_open)

struct FfmpegLibrary {
#define TARVO_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    TARVO_FFMPEG_ENTRIES(TARVO_FFMPEG_POINTER)
#undef TARVO_FFMPEG_POINTER
};

// The entries, the libraries opened on the first call (of the major versions the program was
// built against); nullptr when a library or an entry is missing, with why in error. Safe from
// any thread.
const FfmpegLibrary *Ffmpeg(std::string *error = nullptr);

} // namespace tarvo
