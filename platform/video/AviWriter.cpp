/*
 * Writes bitmaps into an AVI file through FFmpeg, either as raw RGB packets or through an encoder
 * chosen by the format's handler. Create builds a complete Stream in a local pointer and hands it
 * to the writer only when the header is written, so an open writer has a file ready for frames.
 * WriteFrame then takes frames at rising positions, and Close drains the encoder, writes the
 * trailer and closes the file. FFmpeg is reached through a table of loaded entry points, which
 * Create checks before anything else uses it.
 */
#include "video/AviWriter.h"

#include "video/Ffmpeg.h"
#include "video/VideoCodecs.h"

#include "base/CodePage.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The movie libraries; every caller is reached only after Create found them.
const videolib::Ffmpeg& Av() { return videolib::Loaded(); }

} // namespace

namespace aviwriter {

// The rows of a device-independent bitmap: padded to whole 32-bit words.
int DibStride(int width, int bitCount) { return ((bitCount * width + 31) / 32) * 4; }

// Maps the bitmap's depth to FFmpeg's name for the same bytes. 16 bits are read as 5-5-5, not
// 5-6-5, and the fourth byte of a 32-bit pixel is ignored. AV_PIX_FMT_NONE makes Create refuse the
// depth.
AVPixelFormat DibPixelFormat(int bitCount)
{
    switch (bitCount) {
    case 8:
        return AV_PIX_FMT_PAL8;
    case 16:
        return AV_PIX_FMT_RGB555LE;
    case 24:
        return AV_PIX_FMT_BGR24;
    case 32:
        return AV_PIX_FMT_BGR0;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Stored uncompressed, a frame keeps 24 or 32 bits; fewer are widened to 24.
int StoredBitCount(int bitCount) { return bitCount == 32 ? 32 : 24; }

CString Text(const char* what, int code)
{
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, message, sizeof message);
    return CString(base::ToWide(std::string(what) + ": " + message, CP_UTF8).c_str());
}

} // namespace aviwriter

// Everything one open movie owns. The colour table is copied into palette, from which the frames
// are read, so the caller's table has to live only as long as the call to Create.
struct CAviWriter::Stream {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVStream* stream = nullptr;
    AviStreamFormat requested;
    std::vector<uint32_t> palette;
    AVPixelFormat input = AV_PIX_FMT_NONE;
    // Uncompressed frames that need widening go through this buffer, rows bottom first.
    std::vector<BYTE> widened;
    // Position of the last frame written; -1 lets the first frame take position 0.
    long long last = -1;
    std::string path;
    bool headerWritten = false;

    // Also releases a Stream that Create abandoned halfway: the free functions accept null, and
    // the file is closed only if it was opened. No trailer is written here; that is the work of
    // Close.
    ~Stream()
    {
        Av().sws_freeContext(scaler);
        Av().av_frame_free(&frame);
        Av().av_packet_free(&packet);
        Av().avcodec_free_context(&encoder);
        if (format != nullptr) {
            if (format->pb != nullptr)
                Av().avio_closep(&format->pb);
            Av().avformat_free_context(format);
        }
    }
};

CAviWriter::CAviWriter() = default;

// Finishes a movie still open, but the result is lost. A caller who must know whether the file is
// complete calls Close itself.
CAviWriter::~CAviWriter()
{
    if (m_stream)
        Close();
}

BOOL CAviWriter::IsOpen() const { return m_stream != nullptr ? TRUE : FALSE; }

BOOL CAviWriter::Create(const CString& path, const AviStreamFormat& format)
{
    if (videolib::Library() == nullptr) {
        m_error = L"The movie libraries cannot be loaded";
        return FALSE;
    }
    // FFmpeg's notes go to standard error; its errors come back as results.
    static const bool quiet = (Av().av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    m_stream.reset();
    auto s = std::make_unique<Stream>();
    s->requested = format;
    s->input = aviwriter::DibPixelFormat(format.bitCount);
    // A listed codec without an encoder name leaves codec null and is stored uncompressed, though
    // its size step still applies. A handler not in the list at all is refused below.
    const videocodecs::CompressorCodec* listed = format.handler != 0 ? videocodecs::FindCodec(format.handler) : nullptr;
    const videocodecs::CompressorCodec* codec = listed != nullptr && listed->encoder != nullptr ? listed : nullptr;
    // The upper limit keeps the frame size within an int: 16384 x 16384 pixels of 4 bytes are
    // 1,073,741,824 bytes, about half of what an int holds.
    if (format.width <= 0 || format.height <= 0 || format.width > 16384 || format.height > 16384 ||
        s->input == AV_PIX_FMT_NONE || format.rate <= 0) {
        m_error = L"The frame size, depth or rate cannot be stored";
        return FALSE;
    }
    if (format.handler != 0 &&
        (listed == nullptr || format.width % listed->sizeStep != 0 || format.height % listed->sizeStep != 0)) {
        m_error = L"No compressor takes the handler and the frame size";
        return FALSE;
    }
    if (format.bitCount == 8) {
        // Entries the caller does not supply stay opaque black, so a pixel with a high index still
        // has a colour. FFmpeg wants each entry as one 32-bit word with alpha on top: the bytes
        // 0x10, 0x20, 0x30 (blue, green, red) become 0xFF302010.
        s->palette.assign(256, 0xFF000000u);
        for (int i = 0; i < std::min(format.paletteEntries, 256) && format.palette != nullptr; ++i)
            s->palette[i] = 0xFF000000u | format.palette[i * 4] | (format.palette[i * 4 + 1] << 8) |
                            (format.palette[i * 4 + 2] << 16);
    }
    s->path = base::ToNarrow(std::wstring_view(path.GetString(), static_cast<size_t>(path.GetLength())), CP_UTF8);
    int code = Av().avformat_alloc_output_context2(&s->format, nullptr, "avi", s->path.c_str());
    if (code < 0 || s->format == nullptr) {
        m_error = aviwriter::Text("avi muxer", code);
        return FALSE;
    }
    s->stream = Av().avformat_new_stream(s->format, nullptr);
    s->packet = Av().av_packet_alloc();
    s->frame = Av().av_frame_alloc();
    if (s->stream == nullptr || s->packet == nullptr || s->frame == nullptr) {
        m_error = L"Not enough memory";
        return FALSE;
    }
    // One tick is one frame time, so a frame's position serves directly as its timestamp.
    s->stream->time_base = AVRational{1, format.rate};
    AVPixelFormat output = AV_PIX_FMT_NONE;
    if (codec == nullptr) {
        AVCodecParameters* p = s->stream->codecpar;
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->codec_id = AV_CODEC_ID_RAWVIDEO;
        p->codec_tag = 0;
        p->width = format.width;
        p->height = format.height;
        p->bits_per_coded_sample = aviwriter::StoredBitCount(format.bitCount);
        p->format = format.bitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
        // AV_PIX_FMT_NONE here means that no conversion is needed: 24 and 32 bits go into the file
        // as they come, while 8 and 16 bits get a scaler that widens them to 24.
        output = format.bitCount == 32 || format.bitCount == 24 ? AV_PIX_FMT_NONE : AV_PIX_FMT_BGR24;
    } else {
        const AVCodec* encoder = Av().avcodec_find_encoder_by_name(codec->encoder);
        s->encoder = encoder != nullptr ? Av().avcodec_alloc_context3(encoder) : nullptr;
        if (s->encoder == nullptr) {
            m_error = L"The compressor is not installed";
            return FALSE;
        }
        AVCodecContext* e = s->encoder;
        // The encoder's first pixel format is taken, and the scaler set up below converts the
        // bitmaps to it.
        output = encoder->pix_fmts != nullptr ? encoder->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        e->width = format.width;
        e->height = format.height;
        e->pix_fmt = output;
        e->time_base = AVRational{1, format.rate};
        e->framerate = AVRational{format.rate, 1};
        e->codec_tag = format.handler;
        // Without B-frames packets leave the encoder in picture order.
        e->max_b_frames = 0;
        // Every picture stands alone: a key frame each.
        e->gop_size = codec->quality ? 0 : 1;
        e->keyint_min = 1;
        if (codec->quality) {
            // Turns the caller's 0 to 10000, where more is better, into a quantiser from 31 to 2,
            // where less is better. 10000 gives 31 - 29 = 2, 5000 gives 31 - 14 = 17 and 0 gives
            // 31; a negative quality takes 3.
            const int q = format.quality < 0 ? 3 : std::clamp(31 - format.quality * 29 / 10000, 2, 31);
            e->flags |= AV_CODEC_FLAG_QSCALE;
            e->global_quality = FF_QP2LAMBDA * q;
        }
        code = Av().avcodec_open2(e, encoder, nullptr);
        if (code < 0 || Av().avcodec_parameters_from_context(s->stream->codecpar, e) < 0) {
            m_error = aviwriter::Text("compressor", code);
            return FALSE;
        }
        s->stream->codecpar->codec_tag = format.handler;
    }
    // Source and target have the same size, so the scaler changes only the pixel format. The
    // frame's buffer is what the encoder is fed from.
    if (output != AV_PIX_FMT_NONE) {
        s->scaler = Av().sws_getContext(format.width, format.height, s->input, format.width, format.height, output,
                                   SWS_POINT, nullptr, nullptr, nullptr);
        s->frame->format = output;
        s->frame->width = format.width;
        s->frame->height = format.height;
        if (s->scaler == nullptr || Av().av_frame_get_buffer(s->frame, 0) < 0) {
            m_error = L"The frames cannot be converted";
            return FALSE;
        }
    }
    // The file is opened only after format, encoder and scaler have been set up, so a failure in
    // any of those leaves nothing on disk. If the header fails later, the file is closed and
    // removed again.
    code = Av().avio_open(&s->format->pb, s->path.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) {
        m_error = aviwriter::Text("file", code);
        return FALSE;
    }
    // The frames are bitmaps, bottom row first, as AVI keeps uncompressed RGB.
    AVDictionary* options = nullptr;
    Av().av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    code = Av().avformat_write_header(s->format, &options);
    Av().av_dict_free(&options);
    if (code < 0) {
        m_error = aviwriter::Text("avi header", code);
        Av().avio_closep(&s->format->pb);
        std::remove(s->path.c_str());
        return FALSE;
    }
    s->headerWritten = true;
    // Only here does the writer become open. On each earlier return the local Stream is destroyed
    // and IsOpen answers FALSE.
    m_stream = std::move(s);
    return TRUE;
}

// Uncompressed frames are copied into a packet and written at once; the others are converted, sent
// to the encoder, and whatever packets it has ready are written. The position must be greater than
// the last one, though gaps are accepted.
BOOL CAviWriter::WriteFrame(const BYTE* rows, int stride, long long position)
{
    Stream* s = m_stream.get();
    if (s == nullptr || rows == nullptr || position <= s->last) {
        m_error = L"No open movie, no frame, or a position not after the last";
        return FALSE;
    }
    const AviStreamFormat& f = s->requested;
    const int inputStride = aviwriter::DibStride(f.width, f.bitCount);
    // A longer stride is fine, a shorter one would read past the rows. A 24-bit frame 5 pixels
    // wide needs (120 + 31) / 32 = 4 words, 16 bytes a row.
    if (stride < inputStride) {
        m_error = L"The rows are shorter than the frame";
        return FALSE;
    }
    const uint8_t* source[4] = {rows, reinterpret_cast<const uint8_t*>(s->palette.data()), nullptr, nullptr};
    const int sourceStride[4] = {stride, 0, 0, 0};
    int code = 0;
    if (s->encoder == nullptr) {
        const uint8_t* stored = rows;
        int storedStride = stride;
        if (s->scaler != nullptr) {
            // Widened in row order: the bitmap stays bottom row first.
            storedStride = aviwriter::DibStride(f.width, 24);
            s->widened.assign(static_cast<size_t>(storedStride) * f.height, 0);
            uint8_t* target[4] = {s->widened.data(), nullptr, nullptr, nullptr};
            const int targetStride[4] = {storedStride, 0, 0, 0};
            Av().sws_scale(s->scaler, source, sourceStride, 0, f.height, target, targetStride);
            stored = s->widened.data();
        }
        // The file wants rows padded to 32 bits and nothing more. With 16 bytes needed and a
        // stride of 20, the loop below copies the first 16 bytes of each row and skips the other
        // 4.
        const int rowBytes = aviwriter::DibStride(f.width, aviwriter::StoredBitCount(f.bitCount));
        std::vector<BYTE> packed;
        if (storedStride != rowBytes) {
            packed.resize(static_cast<size_t>(rowBytes) * f.height);
            for (int y = 0; y < f.height; ++y)
                std::copy_n(stored + static_cast<size_t>(y) * storedStride, rowBytes, packed.data() + static_cast<size_t>(y) * rowBytes);
            stored = packed.data();
        }
        Av().av_packet_unref(s->packet);
        if (Av().av_new_packet(s->packet, rowBytes * f.height) < 0) {
            m_error = L"Not enough memory";
            return FALSE;
        }
        std::copy_n(stored, static_cast<size_t>(rowBytes) * f.height, s->packet->data);
        s->packet->stream_index = 0;
        s->packet->pts = s->packet->dts = position;
        s->packet->duration = 1;
        s->packet->flags |= AV_PKT_FLAG_KEY;
        // The muxer may have replaced the stream's time base while writing the header, so
        // positions are converted to the one now in force.
        Av().av_packet_rescale_ts(s->packet, AVRational{1, f.rate}, s->stream->time_base);
        code = Av().av_write_frame(s->format, s->packet);
        if (code < 0) {
            m_error = aviwriter::Text("frame", code);
            return FALSE;
        }
        // Moved only after success, so a frame that failed may be tried again at the same
        // position.
        s->last = position;
        return TRUE;
    }
    // The encoder may still hold a reference to the previous picture's buffer; in that case the
    // frame gets a new one instead of overwriting it.
    if (Av().av_frame_make_writable(s->frame) < 0) {
        m_error = L"Not enough memory";
        return FALSE;
    }
    // Bottom row first: read from the last row upwards so the picture comes out upright.
    const uint8_t* flipped[4] = {rows + static_cast<ptrdiff_t>(f.height - 1) * stride, source[1], nullptr, nullptr};
    // With 3 rows of 16 bytes, reading starts at byte 32 and goes on at 16 and 0.
    const int flippedStride[4] = {-stride, 0, 0, 0};
    Av().sws_scale(s->scaler, flipped, flippedStride, 0, f.height, s->frame->data, s->frame->linesize);
    s->frame->pts = position;
    s->frame->pict_type = AV_PICTURE_TYPE_I;
    code = Av().avcodec_send_frame(s->encoder, s->frame);
    // One frame may yield no packet, one or several. EAGAIN means that the encoder wants the next
    // frame first, which is the normal way out; any other negative code, a failed write included,
    // is reported below.
    while (code >= 0) {
        code = Av().avcodec_receive_packet(s->encoder, s->packet);
        if (code == AVERROR(EAGAIN))
            break;
        if (code < 0)
            break;
        s->packet->stream_index = 0;
        s->packet->flags |= AV_PKT_FLAG_KEY;
        Av().av_packet_rescale_ts(s->packet, s->encoder->time_base, s->stream->time_base);
        code = Av().av_write_frame(s->format, s->packet);
        Av().av_packet_unref(s->packet);
    }
    if (code < 0 && code != AVERROR(EAGAIN)) {
        m_error = aviwriter::Text("compressor", code);
        return FALSE;
    }
    s->last = position;
    return TRUE;
}

BOOL CAviWriter::Close()
{
    if (!m_stream)
        return FALSE;
    Stream* s = m_stream.get();
    bool ok = true;
    // A null frame tells the encoder that no more pictures come, after which it hands out the
    // packets it still holds. They have to be in the file before the trailer.
    if (s->encoder != nullptr && Av().avcodec_send_frame(s->encoder, nullptr) >= 0) {
        while (Av().avcodec_receive_packet(s->encoder, s->packet) >= 0) {
            s->packet->stream_index = 0;
            Av().av_packet_rescale_ts(s->packet, s->encoder->time_base, s->stream->time_base);
            ok = Av().av_write_frame(s->format, s->packet) >= 0 && ok;
            Av().av_packet_unref(s->packet);
        }
    }
    // The call stands before "&& ok" so that it runs even after an earlier failure: the file is
    // closed in any case, and one failed step is enough for FALSE.
    ok = Av().av_write_trailer(s->format) >= 0 && ok;
    ok = Av().avio_closep(&s->format->pb) >= 0 && ok;
    // The writer counts as closed from here on, even if finishing failed, and Create can be called
    // again.
    m_stream.reset();
    if (!ok)
        m_error = L"The movie could not be finished";
    return ok ? TRUE : FALSE;
}
