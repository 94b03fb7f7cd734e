/*
 * Turns equally sized BGR frames into an AVI file through a table of FFmpeg functions that is
 * looked up at run time. Open builds the muxer, its stream and, except for full frames, an encoder
 * with a picture and a scaler; Write feeds one frame at a time; Close flushes the encoder, writes
 * the trailer and releases everything. A non-null format means that the header has been written,
 * because each failure inside Open ends in Free. The frame counter serves both as timestamp and as
 * the number of frames written.
 */
#include "video/avi_writer.h"

#include "state/settings.h"
#include "video/ffmpeg_library.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

const std::vector<VideoCodecRow> &VideoCodecTable() {
    // The table is built once and not changed afterwards, so the row pointers handed out by
    // FindVideoCodec stay valid. Several codes may share one encoder and differ only in the tag
    // written to the file.
    static const std::vector<VideoCodecRow> table = {
        {DefaultVideoCodec, "Video 1", AV_CODEC_ID_MSVIDEO1, AV_PIX_FMT_RGB555, 4, false},
        {FourCC('M', 'J', 'P', 'G'), "Motion JPEG", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, 1,
         true},
        {FourCC('D', 'I', 'B', ' '), "Full frames (uncompressed)", AV_CODEC_ID_RAWVIDEO,
         AV_PIX_FMT_BGR24, 1, false},
        {0, "Full frames (uncompressed)", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24, 1, false},
        {FourCC('X', 'V', 'I', 'D'), "MPEG-4 (XVID)", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, 2,
         true},
        {FourCC('F', 'M', 'P', '4'), "MPEG-4 (FMP4)", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, 2,
         true},
        {FourCC('D', 'I', 'V', 'X'), "MPEG-4 (DIVX)", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, 2,
         true},
        {FourCC('D', 'X', '5', '0'), "MPEG-4 (DX50)", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P, 2,
         true},
        {FourCC('c', 'v', 'i', 'd'), "Cinepak", AV_CODEC_ID_CINEPAK, AV_PIX_FMT_RGB24, 4, false},
        {FourCC('F', 'F', 'V', '1'), "FFV1 (lossless)", AV_CODEC_ID_FFV1, AV_PIX_FMT_BGR0, 1,
         false},
    };
    return table;
}

const VideoCodecRow *FindVideoCodec(int32_t fourcc) {
    for (const VideoCodecRow &r : VideoCodecTable())
        if (r.fourcc == fourcc)
            return &r;
    return nullptr;
}

bool VideoCodecAvailable(const VideoCodecRow &row) {
    // Full frames go into the file as they are, without an encoder.
    if (row.codecId == AV_CODEC_ID_RAWVIDEO)
        return true;
    // Without the libraries only the raw rows count as available, since they were answered above.
    const FfmpegLibrary *ff = Ffmpeg();
    return ff && ff->avcodec_find_encoder(static_cast<AVCodecID>(row.codecId)) != nullptr;
}

std::string FourCCText(int32_t fourcc) {
    if (fourcc == 0)
        return "0";
    std::string s;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte is the first character, so FourCC('D', 'I', 'B', ' ') comes back as "DIB
        // ". The shift is done unsigned so that a code with its top bit set does not drag sign
        // bits along.
        const char c = char((uint32_t(fourcc) >> (8 * i)) & 0xFF);
        s += c >= 32 && c < 127 ? c : '?';
    }
    return s;
}

int QualityToQuantiser(int32_t quality) {
    // After clamping, the result is rounded to the nearest step: 10000 gives 31 - 305000 / 10000 =
    // 1, 5000 gives 31 - 155000 / 10000 = 16, and 0 gives 31.
    const int32_t q = std::clamp(quality, 0, 10000);
    return 31 - (q * 30 + 5000) / 10000;
}

struct AviWriter::Impl {
    const FfmpegLibrary *ff = nullptr; // set by the first Open that found the libraries
    AVFormatContext *format = nullptr;
    AVStream *stream = nullptr;
    AVCodecContext *encoder = nullptr; // none for full frames
    AVFrame *picture = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *scaler = nullptr;
    const uint8_t *blackedFor = nullptr; // the picture buffer whose padding is black
    int32_t width = 0, height = 0;       // the frame's
    int32_t encodedWidth = 0, encodedHeight = 0;
    // Number of the next frame, in ticks of 1/fps. It grows only after a successful write and
    // returns to 0 in Free, so FramesWritten reads 0 once the file is closed.
    int64_t next = 0;
    bool failed = false;

    // Stamps the packet for the stream and writes it. Encoder packets are first converted to the
    // stream's time base, which the muxer may have changed while writing the header. The I/O
    // context's error is tested as well, because a failed flush does not show in the result of
    // av_write_frame.
    bool WritePacket(AVPacket *p) {
        p->stream_index = stream->index;
        if (encoder)
            ff->av_packet_rescale_ts(p, encoder->time_base, stream->time_base);
        const int r = ff->av_write_frame(format, p);
        // Each frame reaches the file at once, so a full disk shows at that frame.
        ff->avio_flush(format->pb);
        return r >= 0 && format->pb->error == 0;
    }
    // Writes each packet the encoder has ready. EAGAIN means it wants another frame first and EOF
    // that it has been flushed; both are normal ends, so a frame that yields no packet yet still
    // counts as success.
    bool Drain() {
        for (;;) {
            const int r = ff->avcodec_receive_packet(encoder, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            const bool ok = WritePacket(packet);
            // Released before the result is looked at, so the shared packet is empty on both ways
            // out.
            ff->av_packet_unref(packet);
            if (!ok)
                return false;
        }
    }
    // Works for a half-finished Open too, since the FFmpeg free functions used here accept null.
    // The frame, packet and encoder calls reset their own pointers; scaler and format must be
    // cleared by hand. The stream belongs to the format, and the file has to be closed before the
    // format that points to it goes.
    void Free() {
        if (ff) {
            ff->sws_freeContext(scaler);
            ff->av_frame_free(&picture);
            ff->av_packet_free(&packet);
            ff->avcodec_free_context(&encoder);
            if (format) {
                if (format->pb)
                    ff->avio_closep(&format->pb);
                ff->avformat_free_context(format);
            }
        }
        scaler = nullptr;
        format = nullptr;
        stream = nullptr;
        blackedFor = nullptr;
        next = 0;
    }
};

AviWriter::AviWriter() : impl_(std::make_unique<Impl>()) {}
AviWriter::~AviWriter() {
    Close();
}

bool AviWriter::IsOpen() const {
    return impl_->format != nullptr;
}
int32_t AviWriter::FramesWritten() const {
    return int32_t(impl_->next);
}
int32_t AviWriter::EncodedWidth() const {
    // Free leaves the encoded size alone, so it can still be asked for after Close.
    return impl_->encodedWidth;
}
int32_t AviWriter::EncodedHeight() const {
    return impl_->encodedHeight;
}

namespace {

std::string AvError(const FfmpegLibrary *ff, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, text, sizeof text);
    return text;
}

int32_t Padded(int32_t n, int32_t align) {
    // Rounds up to the next multiple: 641 with align 4 gives 644 / 4 * 4 = 644, while 640 gives
    // 643 / 4 * 4 = 640.
    return (n + align - 1) / align * align;
}

} // namespace

bool AviWriter::Open(const std::string &path, int32_t width, int32_t height, int32_t fps,
                     const AviCompressOptions &options, std::string &error, std::string &note) {
    // A file still open from an earlier call is finished first, so one writer can be used for
    // several files in turn.
    Close();
    Impl &m = *impl_;
    error.clear();
    note.clear();
    if (width < 1 || height < 1) {
        error = "empty picture";
        return false;
    }
    if (!m.ff)
        m.ff = Ffmpeg(&error);
    const FfmpegLibrary *ff = m.ff;
    if (!ff)
        return false;
    // fps becomes the denominator of the time base below and must not be zero.
    fps = std::max(fps, 1);
    // The libraries' own remarks would go to standard error; failures come back as results.
    ff->av_log_set_level(AV_LOG_ERROR);
    const VideoCodecRow *row = FindVideoCodec(options.Codec);
    // The default's own encoder is not checked here; if it is absent too, the encoder branch below
    // ends with "no encoder".
    if (!row || !VideoCodecAvailable(*row)) {
        note = "Video compressor " + FourCCText(options.Codec) + " is not available; " +
               FindVideoCodec(DefaultVideoCodec)->caption + " is used";
        row = FindVideoCodec(DefaultVideoCodec);
    }
    const bool fullFrames = row->codecId == AV_CODEC_ID_RAWVIDEO;
    m.width = width;
    m.height = height;
    m.encodedWidth = fullFrames ? width : Padded(width, row->align);
    m.encodedHeight = fullFrames ? height : Padded(height, row->align);

    int r = ff->avformat_alloc_output_context2(&m.format, nullptr, "avi", path.c_str());
    if (r < 0 || !m.format) {
        error = AvError(ff, r);
        m.Free();
        return false;
    }
    m.stream = ff->avformat_new_stream(m.format, nullptr);
    m.packet = ff->av_packet_alloc();
    if (!m.stream || !m.packet) {
        error = "out of memory";
        m.Free();
        return false;
    }
    // One tick lasts one frame, which lets plain frame numbers serve as timestamps.
    m.stream->time_base = AVRational{1, fps};
    m.stream->avg_frame_rate = AVRational{fps, 1};
    m.stream->r_frame_rate = AVRational{fps, 1};
    AVCodecParameters *par = m.stream->codecpar;
    if (fullFrames) {
        // The frame's own rows, bottom-up and padded, are what such a stream holds.
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->width = width;
        par->height = height;
        par->format = AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = 24;
        // The raw video code of FFmpeg recognises this marker with its terminating zero, hence
        // sizeof (9 bytes) and not the 8 letters. The extra zeroed bytes are the padding FFmpeg
        // expects behind extradata. It is allocated with av_mallocz because the stream's
        // parameters own it and free it together with the format.
        static const char bottomUp[] = "BottomUp";
        par->extradata = static_cast<uint8_t *>(ff->av_mallocz(sizeof bottomUp + 64));
        if (!par->extradata) {
            error = "out of memory";
            m.Free();
            return false;
        }
        std::memcpy(par->extradata, bottomUp, sizeof bottomUp);
        par->extradata_size = sizeof bottomUp;
    } else {
        const AVCodec *codec = ff->avcodec_find_encoder(static_cast<AVCodecID>(row->codecId));
        m.encoder = codec ? ff->avcodec_alloc_context3(codec) : nullptr;
        m.picture = ff->av_frame_alloc();
        if (!m.encoder || !m.picture) {
            error = "no encoder";
            m.Free();
            return false;
        }
        AVCodecContext *c = m.encoder;
        c->width = m.encodedWidth;
        c->height = m.encodedHeight;
        c->pix_fmt = static_cast<AVPixelFormat>(row->pixelFormat);
        c->time_base = AVRational{1, fps};
        c->framerate = AVRational{fps, 1};
        // Without B-frames the packets leave the encoder in display order, which suits AVI, as it
        // stores no presentation times.
        c->max_b_frames = 0;
        if (options.KeyFrames > 0) {
            c->gop_size = options.KeyFrames;
            c->keyint_min = options.KeyFrames; // Video 1 takes its interval from here
        }
        // The quantiser is given in lambda units: quality 7500 maps to 8 and is stored as 8 *
        // FF_QP2LAMBDA. Rows without the scale ignore the quality option.
        if (row->qualityScale) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = FF_QP2LAMBDA * QualityToQuantiser(options.Quality);
        }
        if (row->codecId == AV_CODEC_ID_MJPEG)
            c->color_range = AVCOL_RANGE_JPEG;
        // This flag and the settings above must be in place before avcodec_open2, which reads
        // them.
        if (m.format->oformat->flags & AVFMT_GLOBALHEADER)
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = ff->avcodec_open2(c, codec, nullptr);
        if (r < 0) {
            error = AvError(ff, r);
            m.Free();
            return false;
        }
        // Copied only after opening, when the encoder's extradata exists. The tag is set
        // afterwards because this call overwrites it; it keeps the chosen code in the file, so
        // XVID and DIVX stay distinct although one encoder makes both.
        ff->avcodec_parameters_from_context(par, c);
        par->codec_tag = uint32_t(row->fourcc);
        m.picture->format = c->pix_fmt;
        m.picture->width = c->width;
        m.picture->height = c->height;
        // Source and target have the frame's size, not the padded one: only the pixel format
        // changes, and the padding columns and rows are never touched by the scaler.
        m.scaler = ff->sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, c->pix_fmt,
                                      SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (ff->av_frame_get_buffer(m.picture, 0) < 0 || !m.scaler) {
            error = "out of memory";
            m.Free();
            return false;
        }
    }
    // The file is created only now, so an encoder that cannot be set up leaves an existing file at
    // this path untouched.
    r = ff->avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
        error = AvError(ff, r);
        m.Free();
        return false;
    }
    r = ff->avformat_write_header(m.format, nullptr);
    if (r < 0) {
        error = AvError(ff, r);
        m.Free();
        return false;
    }
    ff->avio_flush(m.format->pb);
    return true;
}

bool AviWriter::Write(const VideoFrame &frame) {
    Impl &m = *impl_;
    if (!m.format || frame.Width() != m.width || frame.Height() != m.height)
        return false;
    const FfmpegLibrary *ff = m.ff;
    if (!m.encoder) {
        // The packet merely borrows the frame's bytes for the duration of the write, hence the
        // const_cast. Its data pointer is cleared afterwards so that nothing refers to the frame
        // once Write has returned.
        AVPacket *p = m.packet;
        ff->av_packet_unref(p);
        p->data = const_cast<uint8_t *>(frame.bits.data());
        p->size = int(frame.bits.size());
        p->pts = p->dts = m.next;
        p->duration = 1;
        p->flags = AV_PKT_FLAG_KEY;
        const bool ok = m.WritePacket(p);
        p->data = nullptr;
        p->size = 0;
        if (ok)
            ++m.next;
        return ok;
    }
    // The encoder may still hold the last picture: then it gets a buffer of its own.
    if (ff->av_frame_make_writable(m.picture) < 0)
        return false;
    // A new buffer needs its padding blacked again, while a reused one keeps it. Filling comes
    // before scaling, which then covers the picture area.
    if (m.blackedFor != m.picture->data[0]) {
        const ptrdiff_t lines[4] = {m.picture->linesize[0], m.picture->linesize[1],
                                    m.picture->linesize[2], m.picture->linesize[3]};
        ff->av_image_fill_black(m.picture->data, lines,
                                static_cast<AVPixelFormat>(m.picture->format),
                                m.encoder->color_range, m.picture->width, m.picture->height);
        m.blackedFor = m.picture->data[0];
    }
    // Starting at row 0 with a negative stride makes the scaler walk backwards through memory,
    // which turns the bottom-up frame into the top-down picture the encoder expects.
    const uint8_t *src[4] = {frame.Row(0), nullptr, nullptr, nullptr};
    const int srcStride[4] = {-frame.Stride(), 0, 0, 0};
    ff->sws_scale(m.scaler, src, srcStride, 0, m.height, m.picture->data, m.picture->linesize);
    m.picture->pts = m.next;
    // The quantiser travels with each picture (zero: the encoder's own choice).
    m.picture->quality = m.encoder->global_quality;
    if (ff->avcodec_send_frame(m.encoder, m.picture) < 0 || !m.Drain())
        return false;
    ++m.next;
    return true;
}

bool AviWriter::Close() {
    Impl &m = *impl_;
    if (!m.format)
        return false;
    const FfmpegLibrary *ff = m.ff;
    bool ok = true;
    // A null frame tells the encoder that no more input follows. The packets it still holds must
    // be written before the trailer, which completes the index.
    if (m.encoder)
        ok = ff->avcodec_send_frame(m.encoder, nullptr) >= 0 && m.Drain();
    // The call stands left of && so that the trailer is attempted even when draining failed; the
    // earlier failure still decides the result.
    ok = ff->av_write_trailer(m.format) >= 0 && ok;
    ok = m.format->pb && m.format->pb->error == 0 && ok;
    m.Free();
    return ok;
}

} // namespace tarvo
