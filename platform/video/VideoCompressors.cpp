/*
 * Holds a fixed table of compressors and lists the entries this machine can run. FindCodec
 * searches the whole table without asking whether the encoder exists; ListVideoCompressors does
 * ask.
 */
#include "video/VideoCompressors.h"
#include "video/VideoCodecs.h"

#include "video/Ffmpeg.h"

namespace videocodecs {

const std::vector<CompressorCodec>& Codecs()
{
    // Built once, on the first call, and not changed later, so the pointers FindCodec gives stay
    // valid while the program runs.
    static const std::vector<CompressorCodec> codecs = {
        {MakeFourCC('D', 'I', 'V', 'X'), L"DivX MPEG-4 (FFmpeg mpeg4)", "mpeg4", true, 2},
        {MakeFourCC('M', 'S', 'V', 'C'), L"Microsoft Video 1", "msvideo1", false, 4},
        // Full frames: stored as they are, no encoder needed.
        {MakeFourCC('D', 'I', 'B', ' '), L"Full Frames (Uncompressed)", nullptr, false, 1},
    };
    return codecs;
}

const CompressorCodec* FindCodec(DWORD handler)
{
    for (const CompressorCodec& codec : Codecs())
        if (codec.handler == handler)
            return &codec;
    return nullptr;
}

} // namespace videocodecs

std::vector<VideoCompressor> ListVideoCompressors()
{
    std::vector<VideoCompressor> list;
    // Without the libraries the list is empty: even full frames, which need no encoder, are not
    // offered.
    if (videolib::Library() == nullptr)
        return list;
    for (const videocodecs::CompressorCodec& codec : videocodecs::Codecs())
        if (codec.encoder == nullptr || videolib::Loaded().avcodec_find_encoder_by_name(codec.encoder) != nullptr)
            list.push_back({codec.handler, CString(codec.description), codec.quality, codec.sizeStep});
    return list;
}
