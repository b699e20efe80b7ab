/*
 * Opens a movie with FFmpeg and turns its video stream into bottom-up BGRA pictures. Open probes
 * the file, measures a missing duration by reading the stream through, proves that one picture
 * decodes and then reopens everything at the start. After that a caller reads packets, sends those
 * of the video stream, receives pictures and converts them; Receive fills the one frame that
 * ConvertBottomUp and the frame sizes refer to. Times handed out count from the movie's start,
 * while the container's own start time is kept apart and added again for a seek.
 */
#include "video/MovieDecoder.h"

#include "video/Ffmpeg.h"
#include "video/MoviePacket.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>

namespace videolib {

namespace {

// FFmpeg asks this while it waits for input; a 1 makes the blocked call give up. Without an abort
// flag the answer is 0.
int AnswerAbort(void* opaque)
{
    const auto* abort = static_cast<const std::atomic<bool>*>(opaque);
    return abort != nullptr && abort->load() ? 1 : 0;
}

std::string MovieErrorText(const Ffmpeg& ffmpeg, int code)
{
    char text[256] = {};
    // av_strerror fails for codes it has no text for; these are taken as negated errno values.
    if (ffmpeg.av_strerror(code, text, sizeof text) < 0)
        return std::strerror(AVUNERROR(code));
    return text;
}

// Movies only: a still picture's codec (a JPEG under a movie's header) plays nothing.
bool IsMovieCodec(AVCodecID id)
{
    // A type not listed here, Motion JPEG among them, gets no decoder in OpenVideo, and the movie
    // counts as one without video.
    switch (id) {
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC: return true;
    default: return false;
    }
}

// Lines of FFmpeg's log gathered on this thread while a dump runs; elsewhere the log goes as
// FFmpeg's own callback would write it (quiet at the level set).
struct CollectedLog {
    std::string text;
    // FFmpeg's note of whether the next piece starts a new line. It has to last between calls,
    // because one line of a dump may arrive in several pieces.
    int prefix = 1;
};
thread_local CollectedLog* tCollectedLog = nullptr;

// The level set with av_log_set_level is applied by FFmpeg's default callback, not before this one
// is called. So a dump's lines still arrive here while the log is quiet, and the level has to be
// checked by hand.
void CollectOrForwardLog(void* context, int level, const char* format, va_list arguments)
{
    const Ffmpeg& ffmpeg = Loaded();
    if (tCollectedLog == nullptr) {
        ffmpeg.av_log_default_callback(context, level, format, arguments);
        return;
    }
    // What FFmpeg's log shows at its usual level: the dump's debugging details stay out.
    if (level > AV_LOG_INFO)
        return;
    char line[1024] = {};
    ffmpeg.av_log_format_line2(context, level, format, arguments, line, sizeof line, &tCollectedLog->prefix);
    tCollectedLog->text += line;
}

// For time bases as well as rates: 1/90000 gives about 0.0000111 and 30000/1001 about 29.97. An
// unknown rate may come as 0/0 and gives 0 instead of a division by zero.
double SecondsOf(AVRational rational)
{
    return rational.den != 0 ? static_cast<double>(rational.num) / rational.den : 0.0;
}

} // namespace

// Takes a decoder in any state, as the free functions accept null; Open relies on this when it
// returns halfway.
MovieDecoder::~MovieDecoder()
{
    const Ffmpeg* ffmpeg = Library();
    if (ffmpeg == nullptr)
        return;
    ffmpeg->sws_freeContext(m_scaler);
    ffmpeg->av_frame_free(&m_frame);
    ffmpeg->avcodec_free_context(&m_codec);
    if (m_format != nullptr)
        ffmpeg->avformat_close_input(&m_format);
}

// Sets noVideo when the input could be read but holds no picture to play, which tells that case
// from a file that does not open. The decoder keeps the abort pointer, so the flag must outlive
// it.
std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& utf8Path, const std::atomic<bool>* abort,
                                                 std::string* error, bool* noVideo)
{
    if (noVideo != nullptr)
        *noVideo = false;
    const Ffmpeg* ffmpeg = Library();
    if (ffmpeg == nullptr) {
        if (error != nullptr)
            *error = "the movie libraries are missing";
        return nullptr;
    }
    ffmpeg->av_log_set_level(AV_LOG_QUIET);
    // Once, before any of this decoder's threads run.
    static const bool hooked = (ffmpeg->av_log_set_callback(&CollectOrForwardLog), true);
    (void)hooked;
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder());
    // Has to be set before OpenInput, which passes the pointer on to FFmpeg's interrupt callback.
    decoder->m_abort = abort;
    if (!decoder->OpenInput(utf8Path, error))
        return nullptr;
    if (decoder->m_format->duration <= 0) {
        // A stream without a container (an elementary stream) tells its length only once read
        // through; the input is opened afresh afterwards, as a raw stream may not seek back.
        decoder->EstimateDuration();
        // Opening again resets m_duration to what the container says, here 0, so the estimate is
        // carried across in a local. The same is done for the second opening below.
        const std::int64_t estimated = decoder->m_duration;
        ffmpeg->avformat_close_input(&decoder->m_format);
        if (!decoder->OpenInput(utf8Path, error))
            return nullptr;
        decoder->m_duration = estimated;
    }
    if (!decoder->OpenVideo(error)) {
        if (noVideo != nullptr)
            *noVideo = true;
        return nullptr;
    }
    // A stream cut before its first whole picture would leave an empty window: one picture
    // must decode. Everything opens afresh after it, at the start.
    if (!decoder->DecodesAPicture()) {
        if (error != nullptr)
            *error = utf8Path + ": no picture decodes";
        if (noVideo != nullptr)
            *noVideo = true;
        return nullptr;
    }
    const std::int64_t duration = decoder->m_duration;
    decoder->Close();
    if (!decoder->OpenInput(utf8Path, error) || !decoder->OpenVideo(error))
        return nullptr;
    decoder->m_duration = duration;
    return decoder;
}

// The dump goes to FFmpeg's log on the calling thread, so pointing this thread's collector at a
// local for the length of the call catches exactly its lines. Other threads' messages are not
// mixed in.
std::string MovieDecoder::StreamLayout(const std::string& utf8Path) const
{
    if (m_format == nullptr)
        return std::string();
    CollectedLog collected;
    tCollectedLog = &collected;
    Loaded().av_dump_format(m_format, 0, utf8Path.c_str(), 0);
    tCollectedLog = nullptr;
    return collected.text;
}

bool MovieDecoder::OpenInput(const std::string& path, std::string* error)
{
    const Ffmpeg& ffmpeg = Loaded();
    m_format = ffmpeg.avformat_alloc_context();
    if (m_format == nullptr) {
        if (error != nullptr)
            *error = path + ": out of memory";
        return false;
    }
    // The context is allocated by hand so that the interrupt callback is in place before the open,
    // which can itself block.
    m_format->interrupt_callback.callback = AnswerAbort;
    m_format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(m_abort);
    // No forced format: probing finds the stream behind a DICOM header. A failed open frees
    // the context.
    int result = ffmpeg.avformat_open_input(&m_format, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        m_format = nullptr;
        if (error != nullptr)
            *error = path + ": " + MovieErrorText(ffmpeg, result);
        return false;
    }
    result = ffmpeg.avformat_find_stream_info(m_format, nullptr);
    // The context stays open on this failure and is released by the destructor.
    if (result < 0 || m_format->nb_streams == 0) {
        if (error != nullptr)
            *error = path + ": could not find codec parameters";
        return false;
    }
    m_fileSize = m_format->pb != nullptr ? ffmpeg.avio_size(m_format->pb) : -1;
    // Microseconds, as is the duration. In a container that starts at 1,400,000 a picture stamped
    // 1.4 s is shown at time 0.
    m_start = m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
    m_duration = m_format->duration > 0 ? m_format->duration : 0;
    return true;
}

// Reads packets to the end without decoding them, and keeps the span from the earliest start to
// the latest end. The reader is left at the end of the input, so the caller has to open it again.
void MovieDecoder::EstimateDuration()
{
    const Ffmpeg& ffmpeg = Loaded();
    const int video = ffmpeg.av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* packet = ffmpeg.av_packet_alloc();
    if (packet == nullptr)
        return;
    std::int64_t end = AV_NOPTS_VALUE;
    std::int64_t first = AV_NOPTS_VALUE;
    std::int64_t frames = 0;
    // 25 pictures a second, used when the stream tells no rate.
    double frameSeconds = 0.04;
    if (video >= 0) {
        AVStream* stream = m_format->streams[video];
        const double rate = SecondsOf(ffmpeg.av_guess_frame_rate(m_format, stream, nullptr));
        frameSeconds = rate > 0 ? 1.0 / rate : frameSeconds;
    }
    // From the first key picture on: a parser may hand the bytes before the stream (a DICOM
    // header) over as a packet of their own.
    bool keyed = false;
    while ((m_abort == nullptr || !m_abort->load()) && ffmpeg.av_read_frame(m_format, packet) >= 0) {
        keyed = keyed || (packet->flags & AV_PKT_FLAG_KEY) != 0;
        if ((packet->stream_index == video || video < 0) && keyed) {
            const AVStream* stream = m_format->streams[packet->stream_index];
            const std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (stamp != AV_NOPTS_VALUE) {
                const double base = SecondsOf(stream->time_base);
                // In microseconds: a stamp of 180000 at a time base of 1/90000 is 2,000,000.
                const auto at = static_cast<std::int64_t>(static_cast<double>(stamp) * base * 1e6);
                const auto length =
                    static_cast<std::int64_t>(static_cast<double>(std::max<std::int64_t>(packet->duration, 0)) * base * 1e6);
                // Packets come in decoding order, so with B-frames the stamps jump back and forth;
                // the first and last packet alone would not give the true ends.
                first = first == AV_NOPTS_VALUE ? at : std::min(first, at);
                end = end == AV_NOPTS_VALUE ? at + length : std::max(end, at + length);
            }
            ++frames;
        }
        ffmpeg.av_packet_unref(packet);
    }
    ffmpeg.av_packet_free(&packet);
    // Packets without times last their count at the stream's rate.
    const auto counted = static_cast<std::int64_t>(static_cast<double>(frames) * frameSeconds * 1e6);
    // Stamps win over the count as soon as one packet had any. Without them 250 packets of 0.04 s
    // make 10,000,000 microseconds.
    m_duration = std::max<std::int64_t>(end != AV_NOPTS_VALUE ? end - first : counted, 0);
}

// Needs a fresh decoder or one just closed: the codec and frame pointers are overwritten without
// being freed. What a failure leaves behind is released by the destructor.
bool MovieDecoder::OpenVideo(std::string* error)
{
    const Ffmpeg& ffmpeg = Loaded();
    m_video = ffmpeg.av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audio = m_video >= 0 ? ffmpeg.av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_video, nullptr, 0) : -1;
    // Audio packets are dropped by the demuxer as well; the audio stream is only noted by its
    // number.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = static_cast<int>(i) == m_video ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecID id = m_video >= 0 ? m_format->streams[m_video]->codecpar->codec_id : AV_CODEC_ID_NONE;
    const AVCodec* codec = IsMovieCodec(id) ? ffmpeg.avcodec_find_decoder(id) : nullptr;
    // Covers three cases at once: no video stream, a codec that is not a movie's, and a movie
    // codec this FFmpeg has no decoder for.
    if (codec == nullptr) {
        if (error != nullptr)
            *error = "could not open codecs";
        return false;
    }
    AVStream* stream = m_format->streams[m_video];
    m_codec = ffmpeg.avcodec_alloc_context3(codec);
    m_frame = ffmpeg.av_frame_alloc();
    if (m_codec == nullptr || m_frame == nullptr || ffmpeg.avcodec_parameters_to_context(m_codec, stream->codecpar) < 0) {
        if (error != nullptr)
            *error = "could not open codecs";
        return false;
    }
    m_codec->pkt_timebase = stream->time_base;
    m_codec->workaround_bugs = 1;
    m_codec->error_concealment = 3;
    AVDictionary* options = nullptr;
    ffmpeg.av_dict_set(&options, "threads", "auto", 0);
    const int opened = ffmpeg.avcodec_open2(m_codec, codec, &options);
    ffmpeg.av_dict_free(&options);
    if (opened < 0 || m_codec->width <= 0 || m_codec->height <= 0) {
        if (error != nullptr)
            *error = "could not open codecs";
        return false;
    }
    m_timeBase = SecondsOf(stream->time_base);
    const double rate = SecondsOf(ffmpeg.av_guess_frame_rate(m_format, stream, nullptr));
    // Without a known rate the period keeps the value it had.
    m_period = rate > 0 ? 1.0 / rate : m_period;
    return true;
}

void MovieDecoder::Close()
{
    const Ffmpeg& ffmpeg = Loaded();
    ffmpeg.sws_freeContext(m_scaler);
    // sws_freeContext takes the pointer by value and cannot clear it. Left as it was, the next
    // conversion would use a freed scaler; the other free functions set their pointers to null
    // themselves.
    m_scaler = nullptr;
    ffmpeg.av_frame_free(&m_frame);
    ffmpeg.avcodec_free_context(&m_codec);
    if (m_format != nullptr)
        ffmpeg.avformat_close_input(&m_format);
}

// Feeds video packets until the first picture comes out. This uses up input and changes the
// decoder's state, so Open starts afresh after it.
bool MovieDecoder::DecodesAPicture()
{
    MoviePacket packet;
    int again = 0;
    while (m_abort == nullptr || !m_abort->load()) {
        const ReadResult read = Read(packet);
        if (read == kAgain) {
            // Counts all retries together, not only those in a row, so an input that keeps failing
            // without reaching its end cannot hold up Open for ever.
            if (++again > 1000)
                return false;
            continue;
        }
        if (read == kRead && packet.Stream() != m_video)
            continue;
        // At the end the decoder gives what it holds back.
        if (read == kRead)
            Send(packet);
        else
            Send(MoviePacket());
        if (Receive(nullptr) == 1)
            return true;
        // At the end or after a read error the decoder has just been asked for its held pictures;
        // if none came, none will.
        if (read != kRead)
            return false;
    }
    return false;
}

int MovieDecoder::Width() const
{
    return m_codec != nullptr ? m_codec->width : 0;
}

int MovieDecoder::Height() const
{
    return m_codec != nullptr ? m_codec->height : 0;
}

bool MovieDecoder::HasDiscontinuousTimestamps() const
{
    return (m_format->iformat->flags & AVFMT_TS_DISCONT) != 0;
}

std::int64_t MovieDecoder::BitRate() const
{
    return m_format->bit_rate;
}

std::int64_t MovieDecoder::FileSize() const
{
    return m_fileSize;
}

std::int64_t MovieDecoder::ReaderPosition() const
{
    // Seeking by 0 from the current place moves nothing and returns the position; -1 means the
    // format has no byte stream of its own.
    return m_format->pb != nullptr ? Loaded().avio_seek(m_format->pb, 0, SEEK_CUR) : -1;
}

std::string MovieDecoder::FormatName() const
{
    return m_format->iformat->name;
}

bool MovieDecoder::IsRealTime() const
{
    const std::string name = FormatName();
    if (name == "rtp" || name == "rtsp" || name == "sdp")
        return true;
    const std::string url = m_format->url != nullptr ? m_format->url : "";
    // rfind with position 0 can match only at the beginning, so this tests what the address starts
    // with.
    return m_format->pb != nullptr && (url.rfind("rtp:", 0) == 0 || url.rfind("udp:", 0) == 0);
}

MovieDecoder::ReadResult MovieDecoder::Read(MoviePacket& packet)
{
    const Ffmpeg& ffmpeg = Loaded();
    AVPacket* raw = packet.Raw();
    if (raw == nullptr)
        return kFailed;
    // Releases what the packet held, so a caller can pass the same one in a loop.
    ffmpeg.av_packet_unref(raw);
    const int result = ffmpeg.av_read_frame(m_format, raw);
    if (result >= 0)
        return kRead;
    // Some demuxers return another error at the end of the input, so the byte stream's own end
    // mark is checked as well. An I/O error is final; anything else is worth another try.
    if (result == AVERROR_EOF || (m_format->pb != nullptr && m_format->pb->eof_reached))
        return kEnd;
    if (m_format->pb != nullptr && m_format->pb->error != 0)
        return kFailed;
    return kAgain;
}

// Seconds from the movie's start, or NaN for a packet without a usable time, which callers must
// test for since NaN compares false with everything. A pts of 270000 at 1/90000 is 3 s; with a
// container start of 1,000,000 the result is 2.0.
double MovieDecoder::PacketTime(const MoviePacket& packet) const
{
    const AVPacket* raw = packet.Raw();
    if (raw == nullptr || raw->pts == AV_NOPTS_VALUE || raw->stream_index < 0 ||
        raw->stream_index >= static_cast<int>(m_format->nb_streams))
        return std::numeric_limits<double>::quiet_NaN();
    const double base = SecondsOf(m_format->streams[raw->stream_index]->time_base);
    return static_cast<double>(raw->pts) * base - static_cast<double>(m_start) / 1e6;
}

bool MovieDecoder::Seek(std::int64_t minimum, std::int64_t target, std::int64_t maximum, bool byBytes)
{
    // Times come in from the movie's start; the demuxer counts from the container's start.
    const auto shift = [this, byBytes](std::int64_t value) {
        // The extreme values stand for no limit on that side. Adding the start to them could
        // overflow or turn them into a real limit; byte positions have no start time to add.
        if (byBytes || value == INT64_MIN || value == INT64_MAX)
            return value;
        return value + m_start;
    };
    const int flags = byBytes ? AVSEEK_FLAG_BYTE : 0;
    return Loaded().avformat_seek_file(m_format, -1, shift(minimum), shift(target), shift(maximum), flags) >= 0;
}

int MovieDecoder::SetReadPaused(bool paused)
{
    return paused ? Loaded().av_read_pause(m_format) : Loaded().av_read_play(m_format);
}

// EAGAIN also gives true, although the decoder has then not taken the packet: its finished
// pictures must be received first. EOF is the answer to sending after the stream was ended.
bool MovieDecoder::Send(const MoviePacket& packet)
{
    // An empty packet asks for the pictures the decoder holds back.
    const int result = Loaded().avcodec_send_packet(m_codec, packet.IsEmpty() ? nullptr : packet.Raw());
    return result >= 0 || result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

// Returns 1 with a picture, 0 when the decoder needs another packet, and -1 at the end or on an
// error. Each call replaces the picture of the one before, so it has to be converted first.
int MovieDecoder::Receive(MovieFrameInfo* info)
{
    const int result = Loaded().avcodec_receive_frame(m_codec, m_frame);
    if (result == AVERROR(EAGAIN))
        return 0;
    if (result < 0)
        return -1;
    if (info != nullptr) {
        const std::int64_t stamp = m_frame->best_effort_timestamp;
        info->timed = stamp != AV_NOPTS_VALUE;
        info->time = info->timed ? stamp * m_timeBase - static_cast<double>(m_start) / 1e6 : 0.0;
        info->position = m_frame->pkt_pos;
        info->repeat = m_frame->repeat_pict;
    }
    return 1;
}

// Converts the picture last received. The target must hold FrameHeight rows of stride bytes, and a
// row takes at least 4 bytes a pixel.
bool MovieDecoder::ConvertBottomUp(std::uint8_t* target, int stride)
{
    const Ffmpeg& ffmpeg = Loaded();
    const int width = m_frame->width;
    const int height = m_frame->height;
    if (target == nullptr || width <= 0 || height <= 0 || stride < width * 4)
        return false;
    // The scaler is kept between pictures and rebuilt only when size or pixel format changes,
    // which may happen in the middle of a stream.
    m_scaler = ffmpeg.sws_getCachedContext(m_scaler, width, height, static_cast<AVPixelFormat>(m_frame->format), width,
                                           height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (m_scaler == nullptr)
        return false;
    // Written from the last row up, a negative stride turns the picture over in the same pass.
    std::uint8_t* planes[4] = {target + static_cast<std::ptrdiff_t>(height - 1) * stride, nullptr, nullptr, nullptr};
    // For 480 rows of 2560 bytes the top row of the picture goes to offset 479 x 2560 = 1,226,240
    // and the last one to 0.
    const int strides[4] = {-stride, 0, 0, 0};
    ffmpeg.sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides);
    return true;
}

// The size of the picture last received, which is what ConvertBottomUp works with; Width gives the
// codec's size instead.
int MovieDecoder::FrameWidth() const
{
    return m_frame != nullptr ? m_frame->width : 0;
}

int MovieDecoder::FrameHeight() const
{
    return m_frame != nullptr ? m_frame->height : 0;
}

// Needed after a seek, as pictures and references from the old place would otherwise spoil the new
// ones. It also lets a decoder that was asked for its held pictures take packets again.
void MovieDecoder::Flush()
{
    Loaded().avcodec_flush_buffers(m_codec);
}

} // namespace videolib
