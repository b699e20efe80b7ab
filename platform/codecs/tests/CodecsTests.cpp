/*
 * Tests the JPEG and JPEG 2000 codecs by encoding generated pictures and decoding them again.
 * Lossless streams must return the source bytes exactly, while lossy ones are held to a largest
 * error or a size limit. Cut, overwritten and wrongly sized inputs check which status comes back
 * and at which step, Open or Decode. Random damage uses fixed seeds, so a failure can be repeated
 * with the same C library.
 */
#include "codecs/J2kDecoder.h"
#include "codecs/J2kEncoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/JpegEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace codecs;

namespace {

// A smooth picture with some texture: compresses, but not to nothing.
std::vector<std::uint8_t> Picture(int width, int height, int components, int bytes, int bits)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * components * bytes);
    const unsigned mask = (1u << bits) - 1;
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // The factor spreads the ramp over the sample range: 2 for 8 bits (255 / 255 + 1),
                // 17 for 12 bits and 258 for 16. Values past the range wrap through the mask,
                // which gives the picture hard edges, and the product term adds the texture.
                const unsigned v = ((x * 7 + y * 3 + c * 50) * (mask / 255 + 1) +
                                    ((x * y) % 13)) & mask;
                // Low byte first, the order in which the decoders hand out samples of two bytes.
                out[i++] = static_cast<std::uint8_t>(v);
                if (bytes == 2)
                    out[i++] = static_cast<std::uint8_t>(v >> 8);
            }
    return out;
}

// A gentle colour ramp for the lossy codecs, whose error grows at hard edges.
std::vector<std::uint8_t> Smooth(int width, int height, int components)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * components);
    std::size_t i = 0;
    // At 64 x 48 with three components the largest value is 20 + 126 + 47 + 40 = 233, so nothing
    // wraps; a much larger picture would pass 255 and gain hard edges.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                out[i++] = static_cast<std::uint8_t>(20 + x * 2 + y + c * 20);
    return out;
}

// Opens and decodes in one step. A failed Open returns an empty vector, but a failed Decode still
// returns the full-sized buffer, so callers must look at status to tell whether the samples count.
std::vector<std::uint8_t> DecodeJpeg(const std::vector<std::uint8_t>& stream, int bytes,
                                     CodecStatus& status)
{
    JpegDecoder decoder;
    status = decoder.Open(stream.data(), stream.size());
    if (status != CodecStatus::Ok)
        return {};
    std::vector<std::uint8_t> out(decoder.OutputLength(bytes));
    std::size_t written = 0;
    status = decoder.Decode(out.data(), out.size(), bytes, written);
    return out;
}

// The largest difference between two bytes is 255, so the 1 << 20 for unequal sizes fails every
// limit used here, including when a failed Open gave an empty picture.
int MaxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return a.size() == b.size() ? worst : 1 << 20;
}

}  // namespace

TEST(Jpeg, LosslessRoundTripsExactly)
{
    // The last case keeps 12-bit values in two-byte samples. The encoder is told only the bytes,
    // so the header is expected to say 16 bits there, not 12.
    struct Case { int components, bytes, bits; } cases[] = {{1, 1, 8}, {3, 1, 8}, {1, 2, 16}, {1, 2, 12}};
    for (const Case& c : cases) {
        // The trace number names the case: 308 is three components of 8 bits, 112 one component of
        // 12.
        SCOPED_TRACE(c.components * 100 + c.bits);
        const auto source = Picture(33, 17, c.components, c.bytes, c.bits);
        std::vector<std::uint8_t> stream;
        ASSERT_EQ(EncodeJpegLossless(source.data(), 33, 17, c.components, c.bytes, stream),
                  CodecStatus::Ok);
        JpegHeader header;
        ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
        EXPECT_EQ(header.process, JpegProcess::Lossless);
        EXPECT_EQ(header.predictor, 1);
        EXPECT_EQ(header.precision, c.bytes * 8);
        CodecStatus status;
        EXPECT_EQ(DecodeJpeg(stream, c.bytes, status), source);
        EXPECT_EQ(status, CodecStatus::Ok);
    }
}

TEST(Jpeg, BaselineAndExtendedStayClose)
{
    const auto grey = Picture(64, 48, 1, 1, 8);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(EncodeJpegBaseline(grey.data(), 64, 48, 1, 95, stream), CodecStatus::Ok);
    CodecStatus status;
    // The grey picture has wrapped edges and so gets a wider limit, 12, than the smooth colour
    // ramp below, 6.
    EXPECT_LE(MaxDifference(DecodeJpeg(stream, 1, status), grey), 12);
    EXPECT_EQ(status, CodecStatus::Ok);

    const auto rgb = Smooth(64, 48, 3);
    ASSERT_EQ(EncodeJpegBaseline(rgb.data(), 64, 48, 3, 95, stream), CodecStatus::Ok);
    JpegHeader header;
    ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
    // Without factors asked for, colour is expected to be halved across but not down.
    EXPECT_EQ(header.maxHorizontalSampling, 2);
    EXPECT_EQ(header.maxVerticalSampling, 1);
    EXPECT_LE(MaxDifference(DecodeJpeg(stream, 1, status), rgb), 6);

    const auto twelve = Picture(40, 24, 1, 2, 12);
    std::vector<std::uint16_t> words(40 * 24);
    // The bytes are low byte first, so this copy gives the right words only on a little-endian
    // machine.
    std::memcpy(words.data(), twelve.data(), twelve.size());
    ASSERT_EQ(EncodeJpegExtended12(words.data(), 40, 24, 1, stream), CodecStatus::Ok);
    ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
    EXPECT_EQ(header.process, JpegProcess::Extended);
    EXPECT_EQ(header.precision, 12);
    const auto decoded = DecodeJpeg(stream, 2, status);
    // This must stop the test on failure: the loop below indexes decoded, which is empty when Open
    // failed.
    ASSERT_EQ(status, CodecStatus::Ok);
    // Each sample is put together from its two bytes, so 0x34 and 0x0A give 0x0A34, or 2612. The
    // tolerance of 64 is in steps of the 12-bit range, 0 to 4095.
    for (std::size_t i = 0; i < words.size(); ++i)
        ASSERT_NEAR(decoded[2 * i] | (decoded[2 * i + 1] << 8), words[i], 64) << i;
}

TEST(Jpeg, DamagedStreamsFailCleanly)
{
    const auto grey = Picture(64, 64, 1, 1, 8);
    const auto deep = Picture(64, 64, 1, 2, 16);
    std::vector<std::uint8_t> baseline, lossless;
    ASSERT_EQ(EncodeJpegBaseline(grey.data(), 64, 64, 1, 90, baseline), CodecStatus::Ok);
    ASSERT_EQ(EncodeJpegLossless(deep.data(), 64, 64, 1, 2, lossless), CodecStatus::Ok);
    for (const auto* stream : {&baseline, &lossless}) {
        // The bytes per sample follow from which stream this is: the baseline one holds 8-bit
        // samples, the lossless one 16-bit.
        const int bytes = stream == &baseline ? 1 : 2;
        CodecStatus status;
        // Cut in the middle of the entropy-coded data.
        std::vector<std::uint8_t> cut(stream->begin(), stream->begin() + stream->size() / 2);
        // The headers are still whole in this half, so Open succeeds and the missing data must be
        // noticed by Decode.
        DecodeJpeg(cut, bytes, status);
        EXPECT_EQ(status, CodecStatus::DataError);
        // Cut inside the header.
        std::vector<std::uint8_t> stub(stream->begin(), stream->begin() + 20);
        DecodeJpeg(stub, bytes, status);
        EXPECT_EQ(status, CodecStatus::HeaderError);
        // Random damage: any outcome but a crash or a hang.
        std::srand(7);
        for (int round = 0; round < 30; ++round) {
            std::vector<std::uint8_t> bad = *stream;
            for (int k = 0; k < 8; ++k)
                bad[std::rand() % bad.size()] = static_cast<std::uint8_t>(std::rand());
            // The status is not compared, since an overwritten byte may hit a header, the coded
            // data, or leave the value as it was.
            DecodeJpeg(bad, bytes, status);
        }
    }
}

TEST(Jpeg, OutputSmallerThanStreamIsRefused)
{
    const auto grey = Picture(32, 32, 1, 1, 8);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(EncodeJpegBaseline(grey.data(), 32, 32, 1, 90, stream), CodecStatus::Ok);
    JpegDecoder decoder;
    ASSERT_EQ(decoder.Open(stream.data(), stream.size()), CodecStatus::Ok);
    // One row short of the 32 x 32 picture.
    std::vector<std::uint8_t> small(32 * 31);
    // Starts at 1 so that the zero checked below can only come from Decode, even though it refuses
    // the buffer.
    std::size_t written = 1;
    EXPECT_EQ(decoder.Decode(small.data(), small.size(), 1, written), CodecStatus::SizeMismatch);
    EXPECT_EQ(written, 0u);
}

TEST(J2k, LosslessRoundTripsAndLossyStaysClose)
{
    // The last two are large enough to be interleaved in several bands.
    struct Case {
        int components, bytes, bits;
        bool isSigned;
        bool jp2;
        int width = 70, height = 45;
    } cases[] = {{1, 1, 8, false, false},
                 {3, 1, 8, false, true},
                 {1, 2, 16, false, false},
                 {1, 2, 16, true, false},
                 {1, 2, 12, false, true},
                 {3, 1, 8, false, false, 1203, 1001},
                 {1, 2, 16, true, false, 1701, 1333}};
    for (const Case& c : cases) {
        // The trace number holds the whole case: 17011116 is width 1701, signed, one component, 16
        // bits.
        SCOPED_TRACE(c.components * 100 + c.bits + (c.isSigned ? 1000 : 0) + c.width * 10000);
        const auto source = Picture(c.width, c.height, c.components, c.bytes, c.bits);
        J2kEncodeParams p;
        p.width = c.width;
        p.height = c.height;
        p.components = c.components;
        p.bitsAllocated = c.bytes * 8;
        // The precision is the full sample width, so the 12-bit picture is also coded as 16 bits.
        // For signed cases the same bytes are merely read as signed numbers, and the comparison
        // stays one of bytes.
        p.precision = c.bytes * 8;
        p.isSigned = c.isSigned;
        p.jp2 = c.jp2;
        std::vector<std::uint8_t> stream;
        ASSERT_EQ(EncodeJ2k(source.data(), p, stream), CodecStatus::Ok);
        J2kDecoder decoder;
        ASSERT_EQ(decoder.Open(stream.data(), stream.size()), CodecStatus::Ok);
        EXPECT_EQ(decoder.Info().isJp2, c.jp2);
        EXPECT_EQ(decoder.Info().isSigned, c.isSigned);
        EXPECT_EQ(decoder.Info().width, c.width);
        std::vector<std::uint8_t> out(source.size());
        ASSERT_EQ(decoder.Decode(out.data(), out.size(), c.components, c.bytes), CodecStatus::Ok);
        EXPECT_EQ(out, source);

        // The same parameters are used again with only the loss switched on. At ratio 4 the 3150
        // bytes of the first case should come to about 788; anything below 1050 passes, which
        // leaves room for headers and rate control.
        p.lossless = false;
        p.ratio = 4;
        ASSERT_EQ(EncodeJ2k(source.data(), p, stream), CodecStatus::Ok);
        EXPECT_LT(stream.size(), source.size() / 3);
    }
}

TEST(J2k, DamagedStreamsFailCleanly)
{
    const auto source = Picture(128, 128, 1, 2, 16);
    J2kEncodeParams p;
    p.width = p.height = 128;
    p.bitsAllocated = p.precision = 16;
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(EncodeJ2k(source.data(), p, stream), CodecStatus::Ok);
    std::vector<std::uint8_t> out(source.size());
    {
        std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + stream.size() / 2);
        J2kDecoder decoder;
        // Half a stream still has its whole header, so Open must succeed and only Decode may
        // report the missing data.
        ASSERT_EQ(decoder.Open(cut.data(), cut.size()), CodecStatus::Ok);
        EXPECT_EQ(decoder.Decode(out.data(), out.size(), 1, 2), CodecStatus::DataError);
        // Known to be the first part of a stream arriving in steps, the same bytes decode.
        J2kDecoder partial;
        // Set before Open, so the decoder knows from the start that the stream may end early.
        partial.SetPartial(true);
        ASSERT_EQ(partial.Open(cut.data(), cut.size()), CodecStatus::Ok);
        EXPECT_EQ(partial.Decode(out.data(), out.size(), 1, 2), CodecStatus::Ok);
    }
    {
        J2kDecoder decoder;
        const std::uint8_t junk[16] = {0xFF, 0x4F, 0xFF, 0x51, 0, 1};
        EXPECT_EQ(decoder.Open(junk, sizeof junk), CodecStatus::HeaderError);
        // Raw samples are no stream at all. The same decoder is opened again on purpose here,
        // right after a failed Open.
        EXPECT_EQ(decoder.Open(source.data(), 100), CodecStatus::HeaderError);
    }
    {
        J2kDecoder decoder;
        ASSERT_EQ(decoder.Open(stream.data(), stream.size()), CodecStatus::Ok);
        // Two bytes short is one sample missing.
        EXPECT_EQ(decoder.Decode(out.data(), out.size() - 2, 1, 2), CodecStatus::SizeMismatch);
        // The length would suit three components, but the stream has one. It is also three times
        // what out really holds, so the refusal has to come before anything is written.
        EXPECT_EQ(decoder.Decode(out.data(), out.size() * 3, 3, 2), CodecStatus::SizeMismatch);
    }
    std::srand(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint8_t> bad = stream;
        for (int k = 0; k < 6; ++k)
            bad[std::rand() % bad.size()] = static_cast<std::uint8_t>(std::rand());
        J2kDecoder decoder;
        // Damage can leave a header that opens with other dimensions; only streams that still
        // claim this width and one component go on to Decode.
        if (decoder.Open(bad.data(), bad.size()) == CodecStatus::Ok &&
            decoder.Info().width == 128 && decoder.Info().components == 1)
            decoder.Decode(out.data(), out.size(), 1, 2);
    }
}

TEST(Jpeg, BaselineTakesTheSamplingAndQualityAsked)
{
    const auto rgb = Smooth(64, 48, 3);
    struct Case {
        int h, v, quality;
        int maxH, maxV;
    };
    // 0 and 0 keep the library's factors (two by two for luminance); 1 and 1 sample every
    // component fully; quality outside 0..100 is clamped.
    const Case cases[] = {{1, 1, 150, 1, 1}, {1, 1, -5, 1, 1}, {2, 1, 90, 2, 1}, {0, 0, 90, 2, 2}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream;
        ASSERT_EQ(EncodeJpegBaselineSampled(rgb.data(), 64, 48, c.h, c.v, c.quality, stream), CodecStatus::Ok)
            << c.h << " " << c.quality;
        JpegHeader header;
        ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
        EXPECT_EQ(header.maxHorizontalSampling, c.maxH);
        EXPECT_EQ(header.maxVerticalSampling, c.maxV);
        CodecStatus status;
        // Only the status matters here, since the header above has already shown the sampling, and
        // the samples are not compared.
        DecodeJpeg(stream, 1, status);
        EXPECT_EQ(status, CodecStatus::Ok);
    }
    std::vector<std::uint8_t> stream;
    // JPEG allows sampling factors from 1 to 4, so 5 is refused as Unsupported, unlike the
    // failures below, which give EncodeError.
    EXPECT_EQ(EncodeJpegBaselineSampled(rgb.data(), 64, 48, 5, 1, 90, stream), CodecStatus::Unsupported);
    // Two by two for all three components is more blocks than a baseline scan may hold.
    EXPECT_EQ(EncodeJpegBaselineSampled(rgb.data(), 64, 48, 2, 2, 90, stream), CodecStatus::EncodeError);
    EXPECT_EQ(EncodeJpegBaselineSampled(nullptr, 64, 48, 1, 1, 90, stream), CodecStatus::EncodeError);
}
