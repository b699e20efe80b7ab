// Decoder of one JPEG stream (ITU-T T.81): baseline, extended and progressive DCT of 8 and 12
// bits, and lossless (processes 14 and 15) of 2 to 16 bits.
#pragma once

#include "codecs/CodecStatus.h"
#include "codecs/JpegHeader.h"

#include <cstddef>
#include <cstdint>

namespace codecs {

// The colour model that the image's own description (DICOM Photometric Interpretation) gives a
// three-component stream.
enum class JpegColourLabel { None, Rgb, YCbCr };

class JpegDecoder {
public:
    // Reads the stream's header. The bytes must stay valid until Decode has returned.
    CodecStatus Open(const std::uint8_t* data, std::size_t length);

    const JpegHeader& Header() const { return m_header; }

    // Decoded samples per pixel (the stream's components).
    int OutputComponents() const { return m_header.components; }

    // A three-component DCT stream without JFIF or Adobe markers is taken to be coded in the
    // labelled model, unless its colour components are subsampled (then it is YCbCr).
    void SetColourLabel(JpegColourLabel label) { m_label = label; }

    // Colour of the DCT processes comes out as RGB when the stream announces YCbCr; lossless
    // and single-component streams come out as coded.
    bool ConvertsToRgb() const { return m_header.IsDct() && m_header.components == 3; }

    // Bytes that Decode writes with the given bytes per sample.
    std::size_t OutputLength(int bytesPerSample) const;

    // Decodes the whole image into out: rows top first, components interleaved, every sample
    // of bytesPerSample bytes (1, or 2 little-endian). Nothing is written past outLength; a
    // buffer shorter than the image fails with SizeMismatch before decoding. A stream that
    // is corrupt or ends early fails with DataError (rows already decoded stay in out).
    CodecStatus Decode(std::uint8_t* out, std::size_t outLength, int bytesPerSample,
                       std::size_t& written) const;

private:
    // One stream (the whole, or a stripe of it with its own header) into out.
    CodecStatus DecodeStream(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                             std::uint8_t* out, int bytesPerSample) const;
    // The stream's stripes decoded side by side; false when it has none or one failed (the
    // whole stream then says why).
    bool DecodeStripes(std::uint8_t* out, int bytesPerSample) const;

    const std::uint8_t* m_data = nullptr;
    std::size_t m_length = 0;
    JpegHeader m_header;
    JpegColourLabel m_label = JpegColourLabel::None;
};

}  // namespace codecs
