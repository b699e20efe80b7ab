// The fast lossless decoder against the toolkit's general one, on streams of every predictor
// and several point transforms, 8 and 16 bits, noise and smooth pictures; and on cut and
// damaged streams, which must fail cleanly.
#include "codecs/IjgCodec.h"
#include "codecs/JpegHeader.h"
#include "codecs/JpegLosslessGrey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace codecs;

namespace {

// Samples as bytes (1 or 2 little-endian per sample): noise over the whole range, or a smooth
// ramp with a little noise, as a CT slice looks to the predictor.
std::vector<std::uint8_t> LosslessPicture(int width, int height, int bytes, bool smooth, unsigned seed)
{
    // A fixed seed makes every run produce the same picture, because the standard prescribes the
    // output of mt19937. A failing case can therefore be repeated from its trace alone.
    std::mt19937 random(seed);
    const int top = bytes == 1 ? 255 : 65535;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * bytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int value = static_cast<int>(random() % static_cast<unsigned>(top + 1));
            // The smooth picture replaces the noise value drawn above, so it uses two random
            // numbers per sample where noise uses one. The ramp wraps at top / 2: with one byte, x
            // = 4 and y = 0 give 148 % 127 = 21, plus 0 to 8 of noise. The wraps leave a few steep
            // edges among the small differences.
            if (smooth)
                value = std::min(top, (x * 37 + y * 11) % (top / 2) + static_cast<int>(random() % 9));
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * bytes;
            out[i] = static_cast<std::uint8_t>(value & 0xFF);
            if (bytes == 2)
                out[i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    }
    return out;
}

std::vector<std::uint8_t> Ijg(const std::vector<std::uint8_t>& stream, std::size_t length, CodecStatus& status)
{
    // The general decoder needs a parsed header first. If that parse fails, the status is
    // HeaderError and the returned buffer is still all zeros at the length asked for, so callers
    // must look at the status as well as the bytes.
    JpegHeader header;
    std::vector<std::uint8_t> out(length);
    status = ReadJpegHeader(stream.data(), stream.size(), header) ? IjgDecode(stream.data(), stream.size(), header,
                                                                              out.data(), out.size())
                                                                  : CodecStatus::HeaderError;
    return out;
}

}  // namespace

TEST(JpegLosslessGrey, DecodesEveryPredictorAsTheToolkitDoes)
{
    for (const int bytes : {1, 2}) {
        for (const bool smooth : {false, true}) {
            for (int predictor = 1; predictor <= 7; ++predictor) {
                for (const int pointTransform : {0, 3}) {
                    SCOPED_TRACE(testing::Message() << bytes << " bytes, smooth " << smooth << ", predictor "
                                                    << predictor << ", point transform " << pointTransform);
                    // Both sides are odd, and the width is no multiple of 8, so a decoder that
                    // assumes even or block-sized rows would show up here.
                    const int width = 37;
                    const int height = 23;
                    // The seed changes with predictor and depth (predictor 1 gives 8 for one byte
                    // and 9 for two), while both point transforms of a case start from the same
                    // picture.
                    const auto source = LosslessPicture(width, height, bytes, smooth, predictor * 7 + bytes);
                    std::vector<std::uint8_t> stream;
                    ASSERT_EQ(IjgEncodeLossless(source.data(), width, height, 1, bytes, stream, predictor,
                                                pointTransform),
                              CodecStatus::Ok);
                    std::vector<std::uint8_t> ours(source.size());
                    ASSERT_EQ(DecodeLosslessGrey(stream.data(), stream.size(), ours.data(), ours.size()),
                              CodecStatus::Ok);
                    CodecStatus status;
                    // Ijg fills status while this comparison is evaluated, so the status check has
                    // to stay below it.
                    EXPECT_EQ(ours, Ijg(stream, source.size(), status));
                    EXPECT_EQ(status, CodecStatus::Ok);
                    // A point transform of 3 drops the low three bits before coding: 45 becomes 5
                    // and comes back as 40. Only a transform of 0 can return the source itself;
                    // the other case is held to the general decoder's result.
                    if (pointTransform == 0) {
                        EXPECT_EQ(ours, source);
                    }
                }
            }
        }
    }
}

TEST(JpegLosslessGrey, CutAndDamagedStreamsFailWithoutHarm)
{
    const auto source = LosslessPicture(64, 40, 2, true, 5);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(IjgEncodeLossless(source.data(), 64, 40, 1, 2, stream), CodecStatus::Ok);
    std::vector<std::uint8_t> out(source.size());
    // The picture needs 64 * 40 * 2 = 5120 bytes. Offering 5119 must be refused for its size,
    // although the buffer really has the room.
    EXPECT_EQ(DecodeLosslessGrey(stream.data(), stream.size(), out.data(), out.size() - 1), CodecStatus::SizeMismatch);
    // Cut inside the headers: left to the general decoder; inside the data: cut short.
    for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{40}, stream.size() / 2,
                                   stream.size() - 40, stream.size() - 2, stream.size() - 1}) {
        SCOPED_TRACE(keep);
        // The prefix gets a vector of its own, so the bytes that followed the cut are not there to
        // be read by accident. With keep at 0 the vector is empty and its data pointer may be
        // null.
        const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keep));
        const CodecStatus status = DecodeLosslessGrey(cut.data(), cut.size(), out.data(), out.size());
        EXPECT_TRUE(status == CodecStatus::Unsupported || status == CodecStatus::DataError);
        // The three short cuts may end in either status. From half the stream on, the headers are
        // complete and the loss must be reported as DataError, even when only the last byte of the
        // end marker is gone.
        if (keep > stream.size() / 4) {
            EXPECT_EQ(status, CodecStatus::DataError);
        }
    }
    // Damaged bytes anywhere: any answer but a crash or a write past the buffer.
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> damaged = stream;
        // One byte takes a random value and a second becomes 0xFF, the lead byte of a marker, so
        // that false markers turn up often. The status is ignored on purpose: a round passes by
        // returning, and the seed of 11 repeats the same 300 streams each run.
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        damaged[random() % damaged.size()] = 0xFF;
        DecodeLosslessGrey(damaged.data(), damaged.size(), out.data(), out.size());
    }
    // Forms left to the general decoder: colour, restart intervals, other processes.
    const auto rgb = LosslessPicture(16, 8, 1, false, 3);
    std::vector<std::uint8_t> colour;
    // The samples stay zero, 16 * 8 * 3 = 384 bytes of them, since only the component count of 3
    // has to cause the refusal.
    std::vector<std::uint8_t> rgbSource(rgb.size() * 3);
    ASSERT_EQ(IjgEncodeLossless(rgbSource.data(), 16, 8, 3, 1, colour), CodecStatus::Ok);
    std::vector<std::uint8_t> colourOut(rgbSource.size());
    EXPECT_EQ(DecodeLosslessGrey(colour.data(), colour.size(), colourOut.data(), colourOut.size()),
              CodecStatus::Unsupported);
    std::vector<std::uint8_t> restarts = stream;
    const std::uint8_t dri[] = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x40};
    // The segment goes in right after the two-byte start of image. It declares a restart interval
    // of 0x0040 = 64 samples, one row of this picture. The scan itself holds no restart markers,
    // so the declaration alone must lead to Unsupported.
    restarts.insert(restarts.begin() + 2, std::begin(dri), std::end(dri));
    EXPECT_EQ(DecodeLosslessGrey(restarts.data(), restarts.size(), out.data(), out.size()), CodecStatus::Unsupported);
}
