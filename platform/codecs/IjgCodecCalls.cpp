// The IJG codecs, handed on to the toolkit's codec library (opened by the first of them).
#include "codecs/IjgCodec.h"

#include "codecs/ToolkitCodecCalls.h"
#include "codecs/ToolkitCodecLibrary.h"

namespace codecs {

// The already parsed header goes along with the stream. Nothing is checked here, so outLength has
// to be exact when it arrives.
CodecStatus IjgDecode(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                      std::uint8_t* out, std::size_t outLength)
{
    return ToolkitCodecs().ijgDecode(data, length, header, out, outLength);
}

// Hands the caller's vector on by reference, so the library fills it directly.
CodecStatus IjgEncodeExtended12(const std::uint16_t* pixels, int width, int height,
                                int quality, std::vector<std::uint8_t>& stream)
{
    return ToolkitCodecs().ijgEncodeExtended12(pixels, width, height, quality, stream);
}

// The defaults, predictor 1 and point transform 0, stand in the header's declaration; here both
// have their values and are passed on explicitly.
CodecStatus IjgEncodeLossless(const std::uint8_t* pixels, int width, int height,
                              int components, int bytesPerSample,
                              std::vector<std::uint8_t>& stream, int predictor,
                              int pointTransform)
{
    return ToolkitCodecs().ijgEncodeLossless(pixels, width, height, components, bytesPerSample, stream, predictor,
                                             pointTransform);
}

}  // namespace codecs
