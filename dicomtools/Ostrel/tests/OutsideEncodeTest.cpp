// What the processor encodes, the toolkit's and GDCM's decoders decode back to the source.
#include "CodecTestKit.h"
#include "Ostrel/xImageProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace codectest;

namespace {

// One row of the encode table. The kind steers the processor, while the transfer syntax is only
// written into the file for the outside decoders. Neither is derived from the other, so a new row
// must pair them correctly, as DTX_JPEG2000_LOSSLESS goes with the UID ending in 4.90.
struct EncodeCase {
    const char* name;
    int rows, columns, frames, bitsAllocated, bitsStored, samples;
    bool isSigned;
    const char* photometric;
    int planar;
    int kind;
    short quality;
    const char* transferSyntax;
    const char* labelled;  // photometric written into the encoded file
    int tolerance;         // largest sample difference allowed
};

class OutsideEncode : public ::testing::TestWithParam<EncodeCase> {};

// Encodes each frame on its own, wraps the streams in one DICOM file and lets outside programs
// decode it. The yardstick is the source image itself, so the tolerance has to cover all the loss
// of the encoding.
TEST_P(OutsideEncode, DecodesBackToSource)
{
    const EncodeCase& c = GetParam();
    const std::string base = TempPath(std::string("encode-") + c.name);
    Image source = MakeImage(c.rows, c.columns, c.frames, c.bitsAllocated, c.bitsStored,
                             c.samples, c.isSigned, c.photometric, c.planar);
    std::vector<std::vector<std::uint8_t>> streams;
    for (int f = 0; f < c.frames; ++f) {
        // Parameters and processor are made anew for each frame, so no frame depends on settings
        // left by the one before.
        _IMAGE_PROCESS_PARAM param = ParamsOf(source);
        // Describes the input handed to the processor, which is raw pixels; the syntax of the
        // result is given separately when the file is written.
        param.nTransferSyntax = DTS_EXPLICIT_VR_LITTLE_ENDIAN;
        param.nCompressionKind = c.kind;
        param.nQuality = c.quality;
        std::vector<std::uint8_t> raw = source.frameBytes[f];
        BYTE* out = nullptr;
        DWORD length = 0;
        CxImageProcessor processor;
        ASSERT_EQ(processor.CompressFrameData(&param, raw.data(), DWORD(raw.size()), out, length),
                  DTM_SUCCESS);
        ASSERT_NE(out, nullptr);
        // The stream is copied out first, then the buffer from the processor is freed here with
        // delete[].
        streams.emplace_back(out, out + length);
        delete[] out;
    }
    // The header starts as the source's and is then changed where the encoded form differs. In the
    // baseline-rgb row, for example, an RGB source is labelled YBR_FULL_422.
    Image label = source;
    label.photometric = c.labelled;
    label.planar = 0;  // the encoders interleave colour
    WriteEncapsulated(base + "-enc.dcm", label, streams, c.transferSyntax);

    std::vector<std::string> decoders = {"gdcmconv --raw " + base + "-enc.dcm " + base + "-gdcm.dcm"};
    // dcmdjpeg does not decode JPEG 2000, so those kinds are checked by GDCM alone.
    if (c.kind != DTX_JPEG2000 && c.kind != DTX_JPEG2000_LOSSLESS)
        decoders.push_back("dcmdjpeg +px " + base + "-enc.dcm " + base + "-dcmtk.dcm");
    const int sampleBytes = c.bitsAllocated > 8 ? 2 : 1;
    for (const std::string& command : decoders) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(RunTool(command));
        // The output path is recovered as the text after the last space, so it must come last in
        // each command and contain no space itself.
        const std::string output = command.substr(command.rfind(' ') + 1);
        const Image decoded = ReadDicom(output);
        ASSERT_EQ(decoded.frameBytes.size(), std::size_t(c.frames));
        for (int f = 0; f < c.frames; ++f) {
            std::vector<std::uint8_t> expected = source.frameBytes[f];
            // The encoded file holds interleaved colour, so a planar source is rearranged before
            // the comparison.
            if (c.samples == 3 && c.planar == 1)
                expected = Interleaved(expected);
            std::vector<std::uint8_t> got = decoded.frameBytes[f];
            // A decoder may leave the pixels as YCbCr, which cannot be compared with an RGB source
            // until rendered. Rendering covers frame 0 only; later frames become empty and fail
            // the size check, so colour rows use a single frame.
            if (decoded.samples == 3 && decoded.photometric == "YBR_FULL")
                got = f == 0 ? RenderRgb(output) : std::vector<std::uint8_t>{};
            else if (decoded.samples == 3 && decoded.planar == 1)
                got = Interleaved(got);
            ASSERT_EQ(got.size(), expected.size());
            // The largest difference of the frame is gathered before judging, so a failure shows
            // how far off the tolerance is. EXPECT lets the remaining frames and decoders run.
            int worst = 0;
            for (std::size_t i = 0; i < got.size() / sampleBytes; ++i)
                worst = std::max(worst, std::abs(Sample(got, i, sampleBytes) - Sample(expected, i, sampleBytes)));
            EXPECT_LE(worst, c.tolerance) << "frame " << f;
        }
    }
}

// Lossless rows demand 0. The lossy limits are in sample levels and so grow with bit depth: 12 of
// 255 for 8-bit grey, 200 of 4095 for 12 bits and 3000 of 65535 for 16 bits are each about 5
// percent. The baseline colour row allows more, 40 of 255.
const EncodeCase kEncodeCases[] = {
    {"lossless-8", 50, 61, 1, 8, 8, 1, false, "MONOCHROME2", 0, DTX_JPEG_LOSSLESS, 20, "1.2.840.10008.1.2.4.70", "MONOCHROME2", 0},
    {"lossless-16-multi", 64, 64, 3, 16, 16, 1, false, "MONOCHROME2", 0, DTX_JPEG_LOSSLESS, 20, "1.2.840.10008.1.2.4.70", "MONOCHROME2", 0},
    {"lossless-16-signed", 40, 40, 1, 16, 16, 1, true, "MONOCHROME2", 0, DTX_JPEG_LOSSLESS, 20, "1.2.840.10008.1.2.4.70", "MONOCHROME2", 0},
    {"lossless-12", 40, 40, 1, 16, 12, 1, false, "MONOCHROME1", 0, DTX_JPEG_LOSSLESS, 20, "1.2.840.10008.1.2.4.70", "MONOCHROME1", 0},
    {"lossless-rgb-planar", 30, 34, 1, 8, 8, 3, false, "RGB", 1, DTX_JPEG_LOSSLESS, 20, "1.2.840.10008.1.2.4.70", "RGB", 0},
    {"baseline-grey", 64, 64, 2, 8, 8, 1, false, "MONOCHROME2", 0, DTX_JPEG_BASELINE, 1, "1.2.840.10008.1.2.4.50", "MONOCHROME2", 12},
    {"baseline-rgb", 64, 64, 1, 8, 8, 3, false, "RGB", 0, DTX_JPEG_BASELINE, 1, "1.2.840.10008.1.2.4.50", "YBR_FULL_422", 40},
    {"extended-12", 48, 48, 1, 16, 12, 1, false, "MONOCHROME2", 0, DTX_JPEG_EXTENDED, 1, "1.2.840.10008.1.2.4.51", "MONOCHROME2", 200},
    {"j2k-lossless-8", 60, 70, 1, 8, 8, 1, false, "MONOCHROME2", 0, DTX_JPEG2000_LOSSLESS, 1, "1.2.840.10008.1.2.4.90", "MONOCHROME2", 0},
    {"j2k-lossless-16-signed-multi", 64, 64, 3, 16, 16, 1, true, "MONOCHROME2", 0, DTX_JPEG2000_LOSSLESS, 1, "1.2.840.10008.1.2.4.90", "MONOCHROME2", 0},
    {"j2k-lossless-12", 64, 64, 1, 16, 12, 1, false, "MONOCHROME2", 0, DTX_JPEG2000_LOSSLESS, 1, "1.2.840.10008.1.2.4.90", "MONOCHROME2", 0},
    {"j2k-lossless-rgb", 40, 48, 1, 8, 8, 3, false, "RGB", 0, DTX_JPEG2000_LOSSLESS, 1, "1.2.840.10008.1.2.4.90", "RGB", 0},
    {"j2k-lossy-16", 64, 64, 1, 16, 16, 1, false, "MONOCHROME2", 0, DTX_JPEG2000, 4, "1.2.840.10008.1.2.4.91", "MONOCHROME2", 3000},
};

// Hyphens in the table's names are not valid in GoogleTest parameter names, hence the pass through
// TestName.
std::string EncodeCaseName(const ::testing::TestParamInfo<EncodeCase>& info)
{
    return codectest::TestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Tools, OutsideEncode, ::testing::ValuesIn(kEncodeCases), EncodeCaseName);

}  // namespace
