// A movie file opened for playing: the demuxer is chosen by probing (so the MPEG stream behind a
// DICOM header is found), the best video stream's decoder is opened, and decoded pictures are
// converted to bottom-up BGRA rows. Times are seconds from the movie's start. One reading
// thread and one decoding thread may use it at once: reading and seeking on one, decoding on
// the other.
#pragma once

#include "video/VideoExport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct SwsContext;

namespace videolib {

class MoviePacket;

// What a decoded picture carries besides its pixels.
struct MovieFrameInfo {
    double time = 0.0;         // seconds from the start; 0 when the picture has no timestamp
    bool timed = false;        // whether it had one
    std::int64_t position = -1; // byte position of its packet
    int repeat = 0;            // fields to repeat
};

class PLATFORM_VIDEO_EXPORT MovieDecoder {
public:
    enum ReadResult { kRead = 1, kEnd = 0, kAgain = -1, kFailed = -2 };

    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Null when the libraries are missing, the file can't be opened, holds no stream the
    // demuxer knows, or no movie (MPEG-1, -2, -4, H.264 or HEVC video) whose first picture
    // decodes; error says why (noVideo tells the last apart). FFmpeg's blocking reads end early once abort is set. A container that gives
    // no length is read once to its end here.
    static std::unique_ptr<MovieDecoder> Open(const std::string& utf8Path, const std::atomic<bool>* abort,
                                              std::string* error, bool* noVideo = nullptr);

    int Width() const;
    int Height() const;
    int VideoStream() const { return m_video; }
    // The audio stream that belongs to the video, -1 without one; it is never decoded.
    int AudioStream() const { return m_audio; }
    std::int64_t DurationMicroseconds() const { return m_duration; }
    // Seconds a picture lasts by the stream's rate.
    double FramePeriod() const { return m_period; }
    // Whether the container's timestamps jump (program and transport streams): seek by bytes.
    bool HasDiscontinuousTimestamps() const;
    std::int64_t BitRate() const;
    std::int64_t FileSize() const;
    std::int64_t ReaderPosition() const;
    std::string FormatName() const;
    // The streams as FFmpeg's format dump describes them ("Input #0, ..." and its lines).
    std::string StreamLayout(const std::string& utf8Path) const;
    bool IsRealTime() const;

    // Reading thread.
    ReadResult Read(MoviePacket& packet);
    // The packet's presentation time in seconds from the start; NaN when it has none.
    double PacketTime(const MoviePacket& packet) const;
    // Seconds (or bytes) from the start; false when the demuxer refused.
    bool Seek(std::int64_t minimum, std::int64_t target, std::int64_t maximum, bool byBytes);
    // The demuxer's answer (negative: not supported).
    int SetReadPaused(bool paused);

    // Decoding thread. Send answers false on an error of this packet (the next may decode).
    bool Send(const MoviePacket& packet);
    // 1 a picture, 0 none before more input, -1 the decoder's end.
    int Receive(MovieFrameInfo* info);
    // The last received picture's size.
    int FrameWidth() const;
    int FrameHeight() const;
    // The last received picture as bottom-up BGRA rows of stride bytes (at least width x 4);
    // false when the scaler can't convert its pixel format.
    bool ConvertBottomUp(std::uint8_t* target, int stride);
    void Flush();

private:
    MovieDecoder() = default;
    bool OpenInput(const std::string& path, std::string* error);
    bool OpenVideo(std::string* error);
    void EstimateDuration();
    bool DecodesAPicture();
    void Close();

    const std::atomic<bool>* m_abort = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_video = -1;
    int m_audio = -1;
    std::int64_t m_start = 0;    // container start, microseconds
    std::int64_t m_duration = 0; // microseconds
    std::int64_t m_fileSize = -1;
    double m_period = 0.04;
    double m_timeBase = 0.0;
};

} // namespace videolib
