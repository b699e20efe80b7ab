// An AVI file of one video stream of key frames, over FFmpeg. Frames are device-independent
// bitmaps (rows bottom first, 8, 16, 24 or 32 bits a pixel); without a compressor they are
// stored as they are, with one from ListVideoCompressors they are encoded by it.
#pragma once

#include "video/VideoExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <memory>

struct AviStreamFormat {
    int width = 0;
    int height = 0;
    int bitCount = 24;
    // For 8 bits or fewer: the colour table, blue-green-red-reserved entries.
    const BYTE* palette = nullptr;
    int paletteEntries = 0;
    // Frame times a second.
    int rate = 20;
    // 0: uncompressed.
    DWORD handler = 0;
    // 0 to 10000 as the compressors take it; -1 the compressor's own.
    int quality = -1;
};

class PLATFORM_VIDEO_EXPORT CAviWriter {
public:
    CAviWriter();
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    // Creates the file; FALSE (and no file) for a format no compressor or stream takes, or a
    // file that cannot be written. GetError says why.
    BOOL Create(const CString& path, const AviStreamFormat& format);
    // One frame as a key frame at the position in frame times (later than the last one); the
    // rows are stride bytes apart, bottom row first.
    BOOL WriteFrame(const BYTE* rows, int stride, long long position);
    // Writes the index and closes the file; FALSE when that fails.
    BOOL Close();
    BOOL IsOpen() const;
    const CString& GetError() const { return m_error; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    CString m_error;
};
