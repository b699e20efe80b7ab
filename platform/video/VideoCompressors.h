// The video compressors a movie can be written with, in place of the installed codecs: each
// under its four-character handler code and its description.
#pragma once

#include "video/VideoExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <vector>

// The handler code of four characters, first character in the lowest byte.
constexpr DWORD MakeFourCC(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<unsigned char>(a)) | (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

struct VideoCompressor {
    DWORD handler = 0;
    CString description;
    // The compressor takes a quality setting.
    bool quality = false;
    // Width and height must be multiples of this.
    int sizeStep = 1;
};

// The compressors this machine's FFmpeg offers (MPEG-4 part 2 as "DIVX", Microsoft Video 1 as
// "MSVC") and full frames as "DIB "; a compressor whose encoder is missing is not listed.
PLATFORM_VIDEO_EXPORT std::vector<VideoCompressor> ListVideoCompressors();
