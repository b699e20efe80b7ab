// The processor's own rules: native frames, RLE, result codes, colour conversion, damage.
#include "CodecTestKit.h"
#include "Ostrel/ColorConverter.h"
#include "Ostrel/xImageProcessor.h"
#include "ui/Size.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

using namespace codectest;

namespace {

// Sets only what describes the pixels. Tests that encode add nCompressionKind, and nQuality where
// it matters, to the returned value; for them ts is the syntax of the raw input, not of the wanted
// output.
_IMAGE_PROCESS_PARAM Param(int ts, int rows, int columns, int bits, int samples,
                           const wchar_t* photometric, int planar = 0, int pr = 0)
{
    _IMAGE_PROCESS_PARAM p;
    p.nTransferSyntax = ts;
    p.nRows = WORD(rows);
    p.nColumns = WORD(columns);
    p.nBitsAllocated = short(bits);
    p.nSamplesPerPixel = short(samples);
    p.strPhotometric = photometric;
    p.nPlanarConfiguration = short(planar);
    p.nPixelRepresentation = short(pr);
    return p;
}

struct Decoded {
    DCM_TOOLS_MESSAGE result;
    std::vector<std::uint8_t> pixels;
};

// Runs one frame through a fresh processor, so nothing carries over between calls. The pixels are
// copied whatever the result code, which lets tests check the buffer size after a failed decode
// too. Releasing with delete[] fits the default allocation mode only.
Decoded Decode(_IMAGE_PROCESS_PARAM p, std::vector<std::uint8_t> data)
{
    CxImageProcessor processor;
    BYTE* out = nullptr;
    DWORD length = 0;
    Decoded d;
    d.result = processor.DecompressFrameData(&p, data.data(), DWORD(data.size()), out, length, 0);
    if (out)
        d.pixels.assign(out, out + length);
    delete[] out;
    return d;
}

// An RLE frame from segments given as PackBits bytes.
std::vector<std::uint8_t> RleFrame(const std::vector<std::vector<std::uint8_t>>& segments)
{
    // The header is sixteen little-endian 32-bit words: the segment count, then up to fifteen
    // offsets. A sixteenth segment would write its offset over the data at byte 64.
    std::vector<std::uint8_t> frame(64, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            frame[at + i] = std::uint8_t(v >> (8 * i));
    };
    put(0, std::uint32_t(segments.size()));
    for (std::size_t k = 0; k < segments.size(); ++k) {
        // The offset is the frame length before the segment is appended. Segments of 3, 2 and 3
        // bytes therefore start at 64, 67 and 69; no padding to even lengths is added.
        put(4 + 4 * k, std::uint32_t(frame.size()));
        frame.insert(frame.end(), segments[k].begin(), segments[k].end());
    }
    return frame;
}

// Compresses one raw frame and reports the code through result, so callers can assert on it before
// using the stream. The kind of output comes from p.nCompressionKind.
std::vector<std::uint8_t> Encode(_IMAGE_PROCESS_PARAM p, std::vector<std::uint8_t> raw,
                                 DCM_TOOLS_MESSAGE& result)
{
    CxImageProcessor processor;
    BYTE* out = nullptr;
    DWORD length = 0;
    result = processor.CompressFrameData(&p, raw.data(), DWORD(raw.size()), out, length);
    // A null out gives the range from null to null, hence an empty stream, whatever length holds.
    std::vector<std::uint8_t> stream(out, out + (out ? length : 0));
    delete[] out;
    return stream;
}

}  // namespace

TEST(ImageProcessor, NativeFramesAreCopiedInHostOrder)
{
    const std::vector<std::uint8_t> be = {0x12, 0x34, 0xAB, 0xCD};
    Decoded d = Decode(Param(DTS_EXPLICIT_VR_BIG_ENDIAN, 1, 2, 16, 1, L"MONOCHROME2"), be);
    // A native frame has its own result code, not DTM_SUCCESS, although the pixels are delivered.
    EXPECT_EQ(d.result, DTM_NOT_COMPRESSED);
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{0x34, 0x12, 0xCD, 0xAB}));

    // The same big-endian bytes described as 8-bit samples: there are no words to swap, so they
    // must come back unchanged.
    d = Decode(Param(DTS_EXPLICIT_VR_BIG_ENDIAN, 1, 4, 8, 1, L"MONOCHROME2"), be);
    EXPECT_EQ(d.pixels, be);

    // Planar RGB comes out interleaved; a short frame is padded, not overread.
    d = Decode(Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 1, 2, 8, 3, L"RGB", 1), {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{1, 3, 5, 2, 4, 6}));
    // Two bytes arrive for a frame of 1 x 2 x 3 = 6; the four missing ones must be zero.
    d = Decode(Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 1, 2, 8, 3, L"RGB", 0), {9, 8});
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{9, 8, 0, 0, 0, 0}));

    EXPECT_EQ(Decode(Param(DTS_NONE, 1, 1, 8, 1, L"MONOCHROME2"), {0}).result,
              DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX);
}

TEST(ImageProcessor, RleSegmentsArePlacedBySampleAndByte)
{
    // 8-bit RGB, 2 pixels: R (10, 11) literal, G (20, 20) replicated, B (30, 31) literal.
    Decoded d = Decode(Param(DTS_RLE_LOSSLESS, 1, 2, 8, 3, L"RGB"),
                       RleFrame({{1, 10, 11}, {0xFF, 20}, {1, 30, 31}}));
    // A control byte n from 0 to 127 copies the next n + 1 bytes, so 1 takes 10 and 11. A negative
    // n repeats the next byte 1 - n times, so 0xFF (-1) gives 20 twice. The three planes are then
    // interleaved by pixel.
    EXPECT_EQ(d.result, DTM_SUCCESS);
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{10, 20, 30, 11, 20, 31}));
    // 16-bit grey: high bytes first, then low bytes; words come out little-endian.
    d = Decode(Param(DTS_RLE_LOSSLESS, 1, 2, 16, 1, L"MONOCHROME2"), RleFrame({{1, 0x12, 0xAB}, {1, 0x34, 0xCD}}));
    EXPECT_EQ(d.result, DTM_SUCCESS);
    // The first segment holds 0x12 and 0xAB, the second 0x34 and 0xCD, making the words 0x1234 and
    // 0xABCD, each stored low byte first.
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{0x34, 0x12, 0xCD, 0xAB}));
    // A literal run that ends exactly at the end of the segment is taken whole; -128 is skipped.
    d = Decode(Param(DTS_RLE_LOSSLESS, 1, 4, 8, 1, L"MONOCHROME2"), RleFrame({{0x80, 3, 1, 2, 3, 4}}));
    // 0x80 produces nothing and uses no value byte; the 3 after it copies the last four bytes of
    // the segment.
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(ImageProcessor, BrokenRleFramesFail)
{
    // One plane of four pixels, so a valid grey frame needs one segment that expands to exactly
    // four bytes.
    const auto grey = Param(DTS_RLE_LOSSLESS, 2, 2, 8, 1, L"MONOCHROME2");
    // Each plane holds two pixels. In the last check the G segment asks for four copies of 20
    // (0xFD is -3), while R and B are well formed.
    const auto rgb = Param(DTS_RLE_LOSSLESS, 1, 2, 8, 3, L"RGB");
    EXPECT_EQ(Decode(grey, RleFrame({})).result, DTM_ERROR_FAILED_TO_DECOMPRESS);
    EXPECT_EQ(Decode(grey, RleFrame({{0xFC, 7}})).result, DTM_ERROR_FAILED_TO_DECOMPRESS);  // 5 > 4
    // 0xFD asks for four copies, which would fit the plane, but the segment ends before the byte
    // to repeat.
    EXPECT_EQ(Decode(grey, RleFrame({{0xFD}})).result, DTM_ERROR_FAILED_TO_DECOMPRESS);  // no byte
    // Three bytes cannot even hold the 64-byte header.
    EXPECT_EQ(Decode(grey, {1, 2, 3}).result, DTM_ERROR_FAILED_TO_DECOMPRESS);
    std::vector<std::uint8_t> badOffset = RleFrame({{0, 1}});
    // Changes the low byte of the first offset from 0x40 to 0xF0, so the segment would start at
    // 240 in a frame of 66 bytes.
    badOffset[4] = 0xF0;
    EXPECT_EQ(Decode(grey, badOffset).result, DTM_ERROR_FAILED_TO_DECOMPRESS);
    // Colour frames report the decoder's failure too.
    EXPECT_EQ(Decode(rgb, RleFrame({{1, 10, 11}, {0xFD, 20}, {1, 30, 31}})).result,
              DTM_ERROR_FAILED_TO_DECOMPRESS);
}

TEST(ImageProcessor, CompressedFramesNeedAUsableGeometry)
{
    // Two samples per pixel, zero rows and one allocated bit are refused in turn. The streams are
    // mere stubs, yet the code is not DTM_ERROR_FAILED_TO_DECOMPRESS: the geometry has to be
    // judged before the stream is decoded.
    EXPECT_EQ(Decode(Param(DTS_RLE_LOSSLESS, 2, 2, 8, 2, L"MONOCHROME2"), RleFrame({{0, 1}})).result,
              DTM_ERROR_INVALID_IMAGE_FORMAT);
    EXPECT_EQ(Decode(Param(DTS_JPEG_BASELINE, 0, 2, 8, 1, L"MONOCHROME2"), {0xFF, 0xD8}).result,
              DTM_ERROR_INVALID_IMAGE_FORMAT);
    EXPECT_EQ(Decode(Param(DTS_JPEG2000, 2, 2, 1, 1, L"MONOCHROME2"), {0}).result,
              DTM_ERROR_INVALID_IMAGE_FORMAT);
}

TEST(ImageProcessor, JpegStreamOfAnotherSizeOrCutShortFails)
{
    const Image image = MakeImage(32, 32, 1, 8, 8, 1, false, "MONOCHROME2", 0);
    // Describes the raw source for both encodings; only the compression kind changes in the loop.
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 32, 32, 8, 1, L"MONOCHROME2");
    for (int kind : {DTX_JPEG_BASELINE, DTX_JPEG_LOSSLESS}) {
        p.nCompressionKind = kind;
        DCM_TOOLS_MESSAGE result;
        const auto stream = Encode(p, image.frameBytes[0], result);
        ASSERT_EQ(result, DTM_SUCCESS);
        const int ts = kind == DTX_JPEG_BASELINE ? DTS_JPEG_BASELINE : DTS_JPEG_LOSSLESS_14_SV1;
        // The control case: with matching attributes the stream decodes, so the failures below
        // come from the one attribute changed in each.
        EXPECT_EQ(Decode(Param(ts, 32, 32, 8, 1, L"MONOCHROME2"), stream).result, DTM_SUCCESS);
        // The attributes say 64 rows: the stream is refused instead of being decoded into
        // a buffer sized for something else.
        EXPECT_EQ(Decode(Param(ts, 64, 32, 8, 1, L"MONOCHROME2"), stream).result,
                  DTM_ERROR_FAILED_TO_DECOMPRESS);
        // Fewer rows than the stream holds must fail as well, not return the top half of the
        // picture.
        EXPECT_EQ(Decode(Param(ts, 16, 32, 8, 1, L"MONOCHROME2"), stream).result,
                  DTM_ERROR_FAILED_TO_DECOMPRESS);
        EXPECT_EQ(Decode(Param(ts, 32, 32, 8, 3, L"RGB"), stream).result,
                  DTM_ERROR_FAILED_TO_DECOMPRESS);
        // Cut after the header: a failure, never zero rows passed off as success.
        const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + stream.size() * 2 / 3);
        EXPECT_EQ(Decode(Param(ts, 32, 32, 8, 1, L"MONOCHROME2"), cut).result,
                  DTM_ERROR_FAILED_TO_DECOMPRESS);
    }
}

TEST(ImageProcessor, DamagedStreamsOfEveryKindFailWithoutCrashing)
{
    const Image grey = MakeImage(64, 64, 1, 16, 16, 1, false, "MONOCHROME2", 0);
    const struct { int kind, ts; } kinds[] = {{DTX_JPEG_LOSSLESS, DTS_JPEG_LOSSLESS_14_SV1},
                                              {DTX_JPEG_EXTENDED, DTS_JPEG_EXTENDED_2_4},
                                              {DTX_JPEG2000_LOSSLESS, DTS_JPEG2000_LOSSLESS},
                                              {DTX_JPEG2000, DTS_JPEG2000}};
    // A fixed seed repeats the same damage on every run with the same C library, so a failing
    // round can be reproduced.
    std::srand(3);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.ts);
        auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 64, 64, 16, 1, L"MONOCHROME2");
        p.nCompressionKind = k.kind;
        // For DTX_JPEG2000 this is a compression ratio of 5.
        p.nQuality = 5;
        DCM_TOOLS_MESSAGE result;
        const auto stream = Encode(p, grey.frameBytes[0], result);
        ASSERT_EQ(result, DTM_SUCCESS);
        const auto target = Param(k.ts, 64, 64, 16, 1, L"MONOCHROME2");
        // The cuts run from two bytes, hardly more than a start marker, to a stream that lacks
        // only its last three bytes. Even that last one must be reported as a failure.
        for (std::size_t cut : {std::size_t(2), std::size_t(10), stream.size() / 2, stream.size() - 3}) {
            const std::vector<std::uint8_t> part(stream.begin(), stream.begin() + cut);
            EXPECT_EQ(Decode(target, part).result, DTM_ERROR_FAILED_TO_DECOMPRESS) << cut;
        }
        // Random changes may hit bytes whose new value still decodes, so success is allowed here,
        // unlike for the cut streams.
        for (int round = 0; round < 25; ++round) {
            std::vector<std::uint8_t> bad = stream;
            for (int n = 0; n < 5; ++n)
                bad[std::size_t(std::rand()) % bad.size()] = std::uint8_t(std::rand());
            const Decoded d = Decode(target, bad);
            EXPECT_TRUE(d.result == DTM_SUCCESS || d.result == DTM_ERROR_FAILED_TO_DECOMPRESS);
            // The output buffer has the full frame size, 64 x 64 x 2 = 8192 bytes, even when
            // decoding failed.
            EXPECT_EQ(d.pixels.size(), grey.frameBytes[0].size());
        }
    }
}

TEST(ImageProcessor, EncoderChecksItsInput)
{
    // A complete 16-bit frame of 512 bytes, so the first refusals below are due to the parameters
    // and not to missing data.
    const std::vector<std::uint8_t> raw(16 * 16 * 2, 7);
    // One parameter block is changed step by step. A field altered for one check is set back
    // before a later one depends on it; otherwise the wrong rule could produce the error.
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 16, 16, 16, 1, L"MONOCHROME2");
    DCM_TOOLS_MESSAGE result;
    p.nCompressionKind = DTX_JPEG_BASELINE;
    Encode(p, raw, result);
    EXPECT_EQ(result, DTM_ERROR_INVALID_IMAGE_FORMAT);  // baseline is 8-bit
    p.nCompressionKind = DTX_JPEG_LOSSLESS;
    p.strPhotometric = L"YBR_FULL";
    Encode(p, raw, result);
    EXPECT_EQ(result, DTM_ERROR_INVALID_PHOTOMETRIC);
    p.strPhotometric = L"MONOCHROME2";
    // The source itself is declared as compressed, which the encoder does not accept as input.
    p.nTransferSyntax = DTS_JPEG_BASELINE;
    Encode(p, raw, result);
    EXPECT_EQ(result, DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX);
    p.nTransferSyntax = DTS_EXPLICIT_VR_LITTLE_ENDIAN;
    p.nCompressionKind = DTX_RLE;
    Encode(p, raw, result);
    EXPECT_EQ(result, DTM_ERROR_UNSUPPORTED_FORMAT);
    p.nCompressionKind = DTX_JPEG_EXTENDED;
    p.nBitsAllocated = 8;
    // 256 bytes are a full 16 x 16 frame at 8 bits, so the length is not what is refused.
    Encode(p, std::vector<std::uint8_t>(256, 1), result);
    EXPECT_EQ(result, DTM_ERROR_INVALID_IMAGE_FORMAT);  // extended needs more than 8 bits
    p.nBitsAllocated = 16;
    p.nCompressionKind = DTX_JPEG_LOSSLESS;
    Encode(p, std::vector<std::uint8_t>(100, 1), result);  // shorter than the frame
    EXPECT_EQ(result, DTM_ERROR_INVALID_IMAGE_FORMAT);
    p.nBitsAllocated = 32;  // a dose grid: no JPEG codes 32-bit samples
    // 16 x 16 x 4 = 1024 bytes, again a complete frame, which leaves the sample size as the only
    // reason to refuse.
    Encode(p, std::vector<std::uint8_t>(std::size_t(p.nRows) * p.nColumns * 4, 1), result);
    EXPECT_EQ(result, DTM_ERROR_INVALID_IMAGE_FORMAT);
    // Back to a valid description, so that the null data alone causes the last error.
    p.nBitsAllocated = 16;

    CxImageProcessor processor;
    // A value that no allocation returns; treating it as a buffer to free or fill would most
    // likely crash the test.
    BYTE* out = reinterpret_cast<BYTE*>(1);
    DWORD length = 1;
    EXPECT_EQ(processor.CompressFrameData(&p, nullptr, 0, out, length), DTM_ERROR_NO_DATA);
}

// The output is the encoder's alone: what the caller's pointer held before is never freed.
TEST(ImageProcessor, FailedEncodingLeavesTheCallersBufferAlone)
{
    // Ten bits pass the rule that extended needs more than 8, so the refusal comes from the coder
    // itself, as DTM_ERROR_FAILED_TO_COMPRESS and not as a format error.
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 16, 16, 10, 1, L"MONOCHROME2");
    p.nCompressionKind = DTX_JPEG_EXTENDED;  // the 12-bit coder refuses 10 stored bits
    std::vector<std::uint8_t> raw(16 * 16 * 2, 7);
    // An array on the stack: delete[] on it would be undefined behaviour, so the encoder must not
    // release what out points to on entry.
    BYTE callers[4] = {};
    BYTE* out = callers;
    DWORD length = 1;
    CxImageProcessor processor;
    EXPECT_EQ(processor.CompressFrameData(&p, raw.data(), DWORD(raw.size()), out, length),
              DTM_ERROR_FAILED_TO_COMPRESS);
    // A failed call leaves null and zero, which is what lets Encode build its vector and call
    // delete[] without looking at the result.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0U);
}

TEST(ImageProcessor, QualityIsClampedToOneThroughThousand)
{
    const Image image = MakeImage(64, 64, 1, 16, 16, 1, false, "MONOCHROME2", 0);
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 64, 64, 16, 1, L"MONOCHROME2");
    p.nCompressionKind = DTX_JPEG2000;  // the quality is the compression ratio
    // Compresses the same picture at the given quality and returns the stream length. Equal
    // lengths serve as the sign that two settings were treated alike.
    auto size = [&](short quality) {
        p.nQuality = quality;
        DCM_TOOLS_MESSAGE result;
        const auto stream = Encode(p, image.frameBytes[0], result);
        EXPECT_EQ(result, DTM_SUCCESS);
        return stream.size();
    };
    EXPECT_EQ(size(0), size(1));
    EXPECT_EQ(size(5000), size(1000));
    // Without this check the two equalities above would also hold for an encoder that ignored the
    // quality altogether.
    EXPECT_LT(size(20), size(2));
}

TEST(ImageProcessor, LosslessYbrFullIsConvertedToRgb)
{
    // One pixel Y 255, Cb 128, Cr 255 and one mid grey, coded as they stand.
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 1, 2, 8, 3, L"RGB");
    // The pixels are labelled RGB for encoding so that the coder stores the three values without
    // converting them.
    p.nCompressionKind = DTX_JPEG_LOSSLESS;
    DCM_TOOLS_MESSAGE result;
    const auto stream = Encode(p, {255, 128, 255, 100, 128, 128}, result);
    ASSERT_EQ(result, DTM_SUCCESS);
    Decoded d = Decode(Param(DTS_JPEG_LOSSLESS_14_SV1, 1, 2, 8, 3, L"YBR_FULL", 1), stream);
    EXPECT_EQ(d.result, DTM_SUCCESS);
    // For the first pixel R = 255 + 1.402 * 127 clamps to 255, G = 255 - 0.714 * 127 is about
    // 164.3 and B stays 255. With both chroma values at 128 the second becomes 100, 100, 100. The
    // planar value 1 has no effect, since the decoded samples are already interleaved.
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{255, 164, 255, 100, 100, 100}));
    d = Decode(Param(DTS_JPEG_LOSSLESS_14_SV1, 1, 2, 8, 3, L"RGB"), stream);
    // The same stream labelled RGB comes back untouched: the photometric attribute decides on the
    // conversion, not the stream.
    EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{255, 128, 255, 100, 128, 128}));
}

TEST(ImageProcessor, SignedJ2kFrameWithUnsignedStreamDecodesUnsigned)
{
    const Image image = MakeImage(20, 24, 1, 16, 16, 1, false, "MONOCHROME2", 0);
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 20, 24, 16, 1, L"MONOCHROME2");
    p.nCompressionKind = DTX_JPEG2000_LOSSLESS;
    DCM_TOOLS_MESSAGE result;
    const auto stream = Encode(p, image.frameBytes[0], result);
    ASSERT_EQ(result, DTM_SUCCESS);
    // The frame claims pixel representation 1 although the stream was coded as unsigned. The bytes
    // must still match the source; a clamp to the signed range would turn a sample of 40000 into
    // 32767.
    const Decoded d = Decode(Param(DTS_JPEG2000_LOSSLESS, 20, 24, 16, 1, L"MONOCHROME2", 0, 1), stream);
    EXPECT_EQ(d.result, DTM_SUCCESS);
    EXPECT_EQ(d.pixels, image.frameBytes[0]);
}

TEST(ImageProcessor, VirtualMemoryAllocationMode)
{
    const Image image = MakeImage(16, 16, 1, 8, 8, 1, false, "MONOCHROME2", 0);
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 16, 16, 8, 1, L"MONOCHROME2");
    p.nCompressionKind = DTX_JPEG2000_LOSSLESS;
    DCM_TOOLS_MESSAGE result;
    auto stream = Encode(p, image.frameBytes[0], result);
    CxImageProcessor processor;
    // The mode belongs to the processor, so the decode below is done by hand: the Decode helper
    // makes its own processor and releases with delete[].
    processor.SetAllocMode(2);
    EXPECT_EQ(processor.GetAllocMode(), 2);
    auto target = Param(DTS_JPEG2000_LOSSLESS, 16, 16, 8, 1, L"MONOCHROME2");
    BYTE* out = nullptr;
    DWORD length = 0;
    ASSERT_EQ(processor.DecompressFrameData(&target, stream.data(), DWORD(stream.size()), out, length, 0),
              DTM_SUCCESS);
    // Memory from the virtual allocator starts on a page boundary, which tells this mode apart
    // from an ordinary heap block.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out) % 4096, 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + length), image.frameBytes[0]);
    // The buffer has to be released under the mode it was allocated with; delete[] does not match
    // this one.
    CxImageProcessor::FreeBuffer(out, processor.GetAllocMode());
}

TEST(ImageProcessor, BlindDecodersReportTheStreamGeometry)
{
    // A raw code stream and a JP2 file made by OpenJPEG's own compressor.
    const std::string pgm = TempPath("blind.pgm");
    {
        std::ofstream out(pgm, std::ios::binary);
        // A binary PGM header, with width 30 before height 20, followed by 600 one-byte samples.
        out << "P5\n30 20\n255\n";
        // The product wraps at 256, for example 37 * 7 = 259 is stored as 3; the comparison below
        // applies the same cast.
        for (int i = 0; i < 600; ++i)
            out.put(char(i * 7));
    }
    for (const char* ext : {".j2k", ".jp2"}) {
        const std::string coded = TempPath(std::string("blind") + ext);
        // Without a rate option the compressor works losslessly, so the samples can be compared
        // exactly. Three resolutions suit such a small picture.
        ASSERT_TRUE(RunTool("opj_compress -n 3 -i " + pgm + " -o " + coded));
        std::ifstream in(coded, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        CxImageProcessor processor;
        BYTE* out = nullptr;
        DWORD length = 0;
        WORD width = 0, height = 0, samples = 0, bits = 0, bytesPerPixel = 0;
        // No attributes are passed in; the size, sample count and depth must all come from the
        // stream.
        ASSERT_EQ(processor.DecompressBlindJP2KData(bytes.data(), DWORD(bytes.size()), out, length,
                                                    width, height, samples, bits, bytesPerPixel),
                  DTM_SUCCESS);
        EXPECT_EQ(width, 30);
        EXPECT_EQ(height, 20);
        EXPECT_EQ(samples, 1);
        EXPECT_EQ(bits, 8);
        // Must stop the test on a mismatch, because the loop below reads 600 bytes from out.
        ASSERT_EQ(length, 600u);
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(out[i], std::uint8_t(i * 7)) << i;
        delete[] out;
        // The code stream also decodes as a JPEG 2000 frame.
        const Decoded d = Decode(Param(DTS_JPEG2000_LOSSLESS, 20, 30, 8, 1, L"MONOCHROME2"), bytes);
        // This runs for both extensions, so a frame that holds a whole JP2 file is accepted too.
        EXPECT_EQ(d.result, DTM_SUCCESS);
        EXPECT_EQ(d.pixels.size(), 600u);
    }

    // A lossy code stream decodes to exactly what OpenJPEG's own decompressor makes of it.
    {
        const std::string lossy = TempPath("blind-lossy.j2k");
        const std::string back = TempPath("blind-lossy.pgm");
        // -r 8 asks for a ratio of 8 and -I for the irreversible wavelet. The source is then no
        // longer a usable reference, hence the round trip through opj_decompress.
        ASSERT_TRUE(RunTool("opj_compress -n 3 -r 8 -I -i " + pgm + " -o " + lossy));
        ASSERT_TRUE(RunTool("opj_decompress -i " + lossy + " -o " + back));
        std::ifstream in(lossy, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::ifstream ref(back, std::ios::binary);
        // Header tokens, skipping the comment line the decompressor writes.
        std::vector<std::string> tokens;
        // The token count is tested before the read. Once the magic, width, height and maximum are
        // in, another >> would swallow pixel bytes.
        for (std::string token; tokens.size() < 4 && ref >> token;) {
            if (token[0] == '#')
                std::getline(ref, token);
            else
                tokens.push_back(token);
        }
        // Takes the single whitespace byte after the maximum value; the pixels start right behind
        // it.
        ref.get();
        ASSERT_EQ(tokens.size(), 4u);
        std::vector<std::uint8_t> expected(600);
        ref.read(reinterpret_cast<char*>(expected.data()), 600);
        // The stream is false if fewer than 600 bytes could be read.
        ASSERT_TRUE(ref);
        const Decoded d = Decode(Param(DTS_JPEG2000, 20, 30, 8, 1, L"MONOCHROME2"), bytes);
        EXPECT_EQ(d.result, DTM_SUCCESS);
        EXPECT_EQ(d.pixels, expected);
    }

    CxImageProcessor processor;
    BYTE* out = nullptr;
    DWORD length = 0;
    WORD width = 0, height = 0, components = 0, precision = 0, bytesPerPixel = 0;
    std::vector<std::uint8_t> junk = {1, 2, 3, 4};
    // Data without a JPEG start marker gets DTM_ERROR_CODEC_START, a different code from the one
    // for frames that fail in DecompressFrameData.
    EXPECT_EQ(processor.DecompressBlindJPEGData(junk.data(), 4, out, length, width, height,
                                                components, precision, bytesPerPixel),
              DTM_ERROR_CODEC_START);
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 10, 12, 8, 3, L"RGB");
    p.nCompressionKind = DTX_JPEG_BASELINE;
    DCM_TOOLS_MESSAGE result;
    // 10 rows x 12 columns x 3 samples = 360 bytes.
    auto stream = Encode(p, std::vector<std::uint8_t>(360, 99), result);
    ASSERT_EQ(processor.DecompressBlindJPEGData(stream.data(), DWORD(stream.size()), out, length,
                                                width, height, components, precision, bytesPerPixel),
              DTM_SUCCESS);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(components, 3);
    EXPECT_EQ(precision, 8);
    // Counts all components of a pixel, three of one byte each, not the bytes of one sample.
    EXPECT_EQ(bytesPerPixel, 3);
    EXPECT_EQ(length, 360u);
    delete[] out;
}

TEST(ColorConversion, ChoosesByPhotometricAndPlanarConfiguration)
{
    CxImageProcessor processor;
    auto run = [&](_IMAGE_PROCESS_PARAM p, std::vector<std::uint8_t> src, int interleaved,
                   std::size_t outLength) {
        // The fill value 0xEE shows whether the converter wrote to the target at all.
        std::vector<std::uint8_t> dst(outLength, 0xEE);
        BYTE* out = dst.data();
        const DCM_TOOLS_MESSAGE r = processor.ConvertYBRToRGB(&p, src.data(), out, interleaved);
        return std::make_pair(r, dst);
    };
    auto r = run(Param(0, 1, 1, 8, 3, L"YBR_FULL", 0), {255, 128, 255}, 0, 3);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{255, 164, 255}));
    // Read as planes, Y is 255, 0, Cb is 128, 128 and Cr is 255, 128, which gives the pixels (255,
    // 128, 255) and (0, 128, 128).
    r = run(Param(0, 1, 2, 8, 3, L"YBR_FULL", 1), {255, 0, 128, 128, 255, 128}, 0, 6);  // planes
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{255, 164, 255, 0, 0, 0}));
    // The same two pixels stored by pixel. The planar attribute still says 1, but the interleaved
    // argument overrides it.
    r = run(Param(0, 1, 2, 8, 3, L"YBR_FULL", 1), {255, 128, 255, 0, 128, 128}, 1, 6);  // forced interleaved
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{255, 164, 255, 0, 0, 0}));
    // Two pixels take four bytes, Y Y Cb Cr, and share the chroma pair; at 128 both turn grey.
    r = run(Param(0, 1, 2, 8, 3, L"YBR_FULL_422"), {100, 200, 128, 128}, 0, 6);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{100, 100, 100, 200, 200, 200}));
    r = run(Param(0, 1, 2, 8, 3, L"RGB", 1), {1, 2, 3, 4, 5, 6}, 0, 6);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{1, 3, 5, 2, 4, 6}));
    // The partial range maps luma 16 to 0 and 235 to 255.
    r = run(Param(0, 1, 2, 8, 3, L"YBR_PARTIAL_422"), {16, 235, 128, 128}, 0, 6);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255}));
    // An unknown photometric is no error: the call succeeds and leaves the target as it was.
    r = run(Param(0, 1, 1, 8, 3, L"HSV"), {1, 2, 3}, 0, 3);
    EXPECT_EQ(r.first, DTM_SUCCESS);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>(3, 0xEE)));
    // The wrong sample count is found before anything is written.
    r = run(Param(0, 1, 1, 8, 2, L"YBR_FULL"), {1, 2}, 0, 3);
    EXPECT_EQ(r.first, DTM_ERROR_NOT_THREE_SAMPLES);
    EXPECT_EQ(r.second, (std::vector<std::uint8_t>(3, 0xEE)));
}

TEST(ColorConversion, ConverterKinds)
{
    const CColorConverter converter;
    BYTE red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = BYTE(i);
        green[i] = BYTE(255 - i);
        blue[i] = BYTE(i / 2);
    }
    const BYTE src[2] = {10, 200};
    BYTE dst[6] = {};
    // Each index is looked up in the three tables: 10 gives 10, 245, 5 and 200 gives 200, 55, 100.
    EXPECT_TRUE(converter.ConvertToRGB(src, dst, 2, 1, 0, TRUE, FALSE, red, green, blue));
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 6), (std::vector<BYTE>{10, 245, 5, 200, 55, 100}));
    BYTE untouched[6] = {7, 7, 7, 7, 7, 7};
    // With the sixth argument FALSE the single-sample source is not converted, yet the call still
    // returns TRUE.
    EXPECT_TRUE(converter.ConvertToRGB(src, untouched, 2, 1, 0, FALSE, FALSE, red, green, blue));
    EXPECT_EQ(untouched[0], 7);
    // Rounding of the full-range form: 0.5 added, then truncated; dark values clamp at 0.
    const BYTE ybr[3] = {0, 0, 0};
    converter.YBRFullToRGB(ybr, dst, 1, 1, FALSE);
    // Green is 0.344 * 128 + 0.714 * 128, about 135.46; adding 0.5 and truncating gives 135. Red
    // and blue are negative and clamp to 0.
    EXPECT_EQ(std::vector<BYTE>(dst, dst + 3), (std::vector<BYTE>{0, 135, 0}));
}

TEST(ImageProcessor, ResizeChecksWidthAndSamples)
{
    CxImageProcessor processor;
    std::vector<std::uint8_t> grey(8 * 4);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = std::uint8_t(i * 8);
    // Four rows of eight columns, with samples rising by 8 from 0 to 248, so none wraps.
    auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 4, 8, 8, 1, L"MONOCHROME2");
    BYTE* out = nullptr;
    DWORD length = 0;
    EXPECT_EQ(processor.ResizeImage(&p, grey.data(), out, length, CSize(130, 10)), DTM_ERROR_INVALID_SIZE);
    EXPECT_EQ(out, nullptr);
    auto two = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 4, 8, 8, 2, L"MONOCHROME2");
    EXPECT_EQ(processor.ResizeImage(&two, grey.data(), out, length, CSize(4, 2)), DTM_ERROR_INVALID_SAMPLES_PER_PIXEL);

    // Resizing to the same size must reproduce the source exactly.
    ASSERT_EQ(processor.ResizeImage(&p, grey.data(), out, length, CSize(8, 4)), DTM_SUCCESS);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + length), grey);
    delete[] out;
    ASSERT_EQ(processor.ResizeImage(&p, grey.data(), out, length, CSize(4, 2)), DTM_SUCCESS);
    EXPECT_EQ(length, 8u);
    // A row is 8 samples long, so the block takes samples 0, 1, 8 and 9, that is 0, 8, 64 and 72,
    // with the average 36.
    EXPECT_EQ(out[0], (0 + 8 + 64 + 72) / 4);  // each target pixel averages a 2 x 2 block
    delete[] out;

    // 16-bit grey and 8-bit colour; one sample of 4 bytes leaves the target zero.
    std::vector<std::uint8_t> words = {0x00, 0x10, 0x00, 0x30, 0x00, 0x10, 0x00, 0x30};
    auto deep = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 2, 2, 16, 1, L"MONOCHROME2");
    // Both rows hold 0x1000 and 0x3000. At double width, bytes 1 and 7 are the high bytes of the
    // first and fourth pixel, which must keep the edge values 0x10 and 0x30.
    ASSERT_EQ(processor.ResizeImage(&deep, words.data(), out, length, CSize(4, 2)), DTM_SUCCESS);
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(out[1], 0x10);
    EXPECT_EQ(out[7], 0x30);
    delete[] out;
    auto wide = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 2, 2, 32, 1, L"MONOCHROME2");
    std::vector<std::uint8_t> dwords(16, 9);
    // Success is reported for this depth, with 4 x 1 x 4 = 16 bytes allocated.
    ASSERT_EQ(processor.ResizeImage(&wide, dwords.data(), out, length, CSize(4, 1)), DTM_SUCCESS);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + length), std::vector<std::uint8_t>(16, 0));
    delete[] out;
}

TEST(ImageProcessor, RandomRleFramesNeverOverrun)
{
    std::srand(17);
    const auto rgb = Param(DTS_RLE_LOSSLESS, 9, 7, 8, 3, L"RGB", 1);
    const auto deep = Param(DTS_RLE_LOSSLESS, 9, 7, 16, 1, L"MONOCHROME2");
    for (int round = 0; round < 300; ++round) {
        // One to four segments, while the colour frame needs three and the 16-bit frame two, so
        // wrong counts occur as well.
        std::vector<std::vector<std::uint8_t>> segments(1 + std::rand() % 4);
        for (auto& segment : segments) {
            // Lengths from 0 to 79 bytes lie on both sides of the 63 pixels of a plane.
            segment.resize(std::size_t(std::rand() % 80));
            for (auto& b : segment)
                b = std::uint8_t(std::rand());
        }
        std::vector<std::uint8_t> frame = RleFrame(segments);
        // Every third round also overwrites the low byte of one of the first four offsets, which
        // may be a slot the frame does not use.
        if (round % 3 == 0)
            frame[4 + 4 * (std::rand() % 4)] = std::uint8_t(std::rand());
        for (const auto& p : {rgb, deep}) {
            const Decoded d = Decode(p, frame);
            EXPECT_TRUE(d.result == DTM_SUCCESS || d.result == DTM_ERROR_FAILED_TO_DECOMPRESS);
            // 9 x 7 pixels give 189 bytes in colour and 126 at 16 bits, on failure too.
            EXPECT_EQ(d.pixels.size(), std::size_t(9 * 7 * (p.nSamplesPerPixel == 3 ? 3 : 2)));
        }
    }
}

TEST(ImageProcessor, ProcessorsOnSeveralThreadsAgree)
{
    // Each thread has its own processor, as the loader's workers do; the codecs underneath
    // share their one-time set-up.
    const Image image = MakeImage(96, 80, 1, 16, 16, 1, false, "MONOCHROME2", 0);
    const struct { int kind, ts; } kinds[] = {{DTX_JPEG_LOSSLESS, DTS_JPEG_LOSSLESS_14_SV1},
                                              {DTX_JPEG_EXTENDED, DTS_JPEG_EXTENDED_2_4},
                                              {DTX_JPEG2000_LOSSLESS, DTS_JPEG2000_LOSSLESS}};
    std::vector<std::vector<std::uint8_t>> streams, expected;
    for (const auto& k : kinds) {
        auto p = Param(DTS_EXPLICIT_VR_LITTLE_ENDIAN, 96, 80, 16, 1, L"MONOCHROME2");
        p.nCompressionKind = k.kind;
        DCM_TOOLS_MESSAGE result;
        streams.push_back(Encode(p, image.frameBytes[0], result));
        ASSERT_EQ(result, DTM_SUCCESS);
        // The reference is the decoded result and not the source, because the extended kind is
        // lossy.
        expected.push_back(Decode(Param(k.ts, 96, 80, 16, 1, L"MONOCHROME2"), streams.back()).pixels);
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 6; ++round) {
                // Threads start on different streams, so different codecs run side by side. Over
                // six rounds each thread decodes each of the three streams twice.
                const std::size_t k = std::size_t(t + round) % streams.size();
                const Decoded d = Decode(Param(kinds[k].ts, 96, 80, 16, 1, L"MONOCHROME2"), streams[k]);
                if (d.result != DTM_SUCCESS || d.pixels != expected[k])
                    ++mismatches;
            }
        });
    // All threads must have ended before the counter is read and the captured locals go out of
    // scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches, 0);
}
