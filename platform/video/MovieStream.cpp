/*
 * Opens a movie with FFmpeg just long enough to read its stream count and length; the result keeps
 * those two numbers and no FFmpeg object. The microsecond length is multiplied by ten, so
 * 2,000,000 becomes 20,000,000 units of 100 ns, and an unknown (negative) length becomes 0.
 */
#include "video/MovieStream.h"

#include "video/Ffmpeg.h"

namespace videolib {

namespace {

struct InputCloser {
    const Ffmpeg* ffmpeg;
    void operator()(AVFormatContext* context) const { ffmpeg->avformat_close_input(&context); }
};

std::string ErrorText(const Ffmpeg& ffmpeg, int code)
{
    char text[256] = {};
    if (ffmpeg.av_strerror(code, text, sizeof text) < 0)
        return "error " + std::to_string(code);
    return text;
}

} // namespace

MovieStream::~MovieStream() = default;

std::unique_ptr<MovieStream> MovieStream::Open(const std::string& path, std::string* error)
{
    const Ffmpeg* ffmpeg = Library();
    if (ffmpeg == nullptr) {
        if (error != nullptr)
            *error = "the movie libraries are missing";
        return nullptr;
    }
    // The level is global to FFmpeg, so this silences its log for the whole process.
    ffmpeg->av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* opened = nullptr;
    int result = ffmpeg->avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        if (error != nullptr)
            *error = path + ": " + ErrorText(*ffmpeg, result);
        return nullptr;
    }
    // From here on every return closes the input. A failed avformat_open_input has already freed
    // its context, so the return above has nothing to close.
    const std::unique_ptr<AVFormatContext, InputCloser> context(opened, InputCloser{ffmpeg});
    result = ffmpeg->avformat_find_stream_info(context.get(), nullptr);
    if (result < 0 || context->nb_streams == 0) {
        if (error != nullptr)
            *error = path + ": could not find codec parameters";
        return nullptr;
    }
    std::unique_ptr<MovieStream> stream(new MovieStream());
    stream->m_streams = static_cast<int>(context->nb_streams);
    // The container's length is in microseconds.
    stream->m_duration = context->duration > 0 ? static_cast<std::int64_t>(context->duration) * 10 : 0;
    return stream;
}

} // namespace videolib
