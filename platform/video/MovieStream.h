// A movie file opened for its length only: the demuxer is chosen by probing, so the MPEG stream
// inside a DICOM file is found without parsing DICOM. Nothing is decoded.
#pragma once

#include "video/VideoExport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace videolib {

class PLATFORM_VIDEO_EXPORT MovieStream {
public:
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // Null when the movie libraries are missing, the file cannot be opened or holds no stream
    // the demuxer knows; error then says why.
    static std::unique_ptr<MovieStream> Open(const std::string& path, std::string* error = nullptr);

    // The container's length in units of 100 ns; 0 when unknown.
    std::int64_t Duration() const { return m_duration; }
    int StreamCount() const { return m_streams; }

private:
    MovieStream() = default;

    std::int64_t m_duration = 0;
    int m_streams = 0;
};

} // namespace videolib
