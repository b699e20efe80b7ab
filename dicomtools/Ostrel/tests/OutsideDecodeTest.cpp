// Frames compressed by outside programs decode to the pixels that outside decoders produce.
#include "CodecTestKit.h"
#include "Ostrel/xImageProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace codectest;

namespace {

// One row of the decode table: the shape of the source image, then the two outside commands and
// the slack allowed. The tolerance counts sample levels and is inclusive, so a difference of 1
// passes under a tolerance of 1.
struct DecodeCase {
    const char* name;
    int rows, columns, frames, bitsAllocated, bitsStored, samples;
    bool isSigned;
    const char* photometric;
    int planar;
    const char* compress;   // command with %in and %out
    const char* reference;  // command with %in and %out
    int tolerance;
};

// Fills both placeholders: "dcmdrle %in %out" with a.dcm and b.dcm becomes "dcmdrle a.dcm b.dcm".
// Every search starts again at the front of the string, so a path that holds its own placeholder
// would keep the loop running for ever. The paths are not quoted here.
std::string Expand(std::string command, const std::string& in, const std::string& out)
{
    for (auto [key, value] : {std::pair<std::string, std::string>{"%in", in}, {"%out", out}}) {
        for (std::size_t at; (at = command.find(key)) != std::string::npos;)
            command.replace(at, key.size(), value);
    }
    return command;
}

// Compares decoded frames sample by sample; reports the first difference beyond tolerance.
void ExpectSamples(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs,
                   int sampleBytes, int tolerance)
{
    // Equal sizes must be established first, because the loop takes its bound from ours and uses
    // the same index on theirs. ASSERT and FAIL leave only this function, so the calling test goes
    // on to its next frame.
    ASSERT_EQ(ours.size(), theirs.size());
    const std::size_t samples = ours.size() / sampleBytes;
    for (std::size_t i = 0; i < samples; ++i) {
        // Both samples are held as int, so the difference can go below zero without wrapping
        // before abs is taken.
        const int a = Sample(ours, i, sampleBytes);
        const int b = Sample(theirs, i, sampleBytes);
        if (std::abs(a - b) > tolerance)
            FAIL() << "sample " << i << ": ours " << a << ", theirs " << b;
    }
}

// Runs one compressed frame through our processor and hands back the pixels. The status travels
// through the result parameter because GoogleTest's ASSERT macros need a function returning void,
// which leaves the check to the caller.
std::vector<std::uint8_t> Decode(const Image& compressed, int frame, DCM_TOOLS_MESSAGE& result)
{
    _IMAGE_PROCESS_PARAM param = ParamsOf(compressed);
    CxImageProcessor processor;
    // The processor gets a private, writable copy, since the image itself is const here.
    std::vector<std::uint8_t> bytes = compressed.frameBytes[frame];
    // Starting from null and zero means that a call which fails without setting them ends in an
    // empty vector.
    BYTE* out = nullptr;
    DWORD length = 0;
    result = processor.DecompressFrameData(&param, bytes.data(), DWORD(bytes.size()), out, length, 0);
    // The pixels are copied before the buffer is released with delete[], which this function has
    // to do itself. With a null buffer the range is empty and the delete does nothing.
    std::vector<std::uint8_t> pixels(out, out + (out ? length : 0));
    delete[] out;
    return pixels;
}

// The reference decoders keep colour planes apart or as YCbCr in some cases; bring their
// output to interleaved RGB, the form our decoder delivers.
std::vector<std::uint8_t> ReferenceFrame(const Image& reference, int frame, const std::string& path)
{
    // This test comes before the planar one because a YBR_FULL image may also be planar, and it
    // then needs colour conversion, not just reordering. RenderRgb is given no frame number, so it
    // serves frame 0 alone; a later frame yields an empty vector and fails the size comparison.
    // Table rows with YBR_FULL therefore keep to one frame.
    if (reference.samples == 3 && reference.photometric == "YBR_FULL")
        return frame == 0 ? RenderRgb(path) : std::vector<std::uint8_t>{};
    // Two pixels stored as R1 R2 G1 G2 B1 B2 have to become R1 G1 B1 R2 G2 B2 before they can be
    // compared by index.
    if (reference.samples == 3 && reference.planar == 1)
        return Interleaved(reference.frameBytes[frame]);
    return reference.frameBytes[frame];
}

class OutsideDecode : public ::testing::TestWithParam<DecodeCase> {};

// Writes a source image, has an outside tool compress it, then decodes that one compressed file
// twice: with the outside decoder and with ours. The source pixels are never compared, so loss in
// the compression step does not count as a difference.
TEST_P(OutsideDecode, MatchesReferenceDecoder)
{
    const DecodeCase& c = GetParam();
    // The case name is part of each file name, so rows need distinct names to keep from
    // overwriting one another's files.
    const std::string base = TempPath(std::string("decode-") + c.name);
    const Image source = MakeImage(c.rows, c.columns, c.frames, c.bitsAllocated, c.bitsStored,
                                   c.samples, c.isSigned, c.photometric, c.planar);
    WriteDicom(base + "-src.dcm", source);
    ASSERT_TRUE(RunTool(Expand(c.compress, base + "-src.dcm", base + "-enc.dcm"))) << c.compress;
    ASSERT_TRUE(RunTool(Expand(c.reference, base + "-enc.dcm", base + "-ref.dcm"))) << c.reference;
    const Image compressed = ReadDicom(base + "-enc.dcm");
    const Image reference = ReadDicom(base + "-ref.dcm");
    // Stops the case when the syntax chosen by the tool maps to 0, before any frame is decoded
    // under it.
    ASSERT_NE(TransferSyntaxCode(compressed.transferSyntax), 0) << compressed.transferSyntax;
    // Decode indexes frameBytes by frame number, so the count has to match before the loop starts.
    ASSERT_EQ(compressed.frameBytes.size(), std::size_t(c.frames));
    // Sample width follows the allocated bits, not the stored ones: 12 bits stored in 16 take two
    // bytes.
    const int sampleBytes = c.bitsAllocated > 8 ? 2 : 1;
    for (int f = 0; f < c.frames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        DCM_TOOLS_MESSAGE result;
        const auto ours = Decode(compressed, f, result);
        ASSERT_EQ(result, DTM_SUCCESS);
        ExpectSamples(ours, ReferenceFrame(reference, f, base + "-ref.dcm"), sampleBytes,
                      c.tolerance);
    }
}

// With +px dcmdjpeg writes colour by pixel. The other two commands make no such request, and
// ReferenceFrame interleaves their output if it comes back in planes.
constexpr const char* kDjpeg = "dcmdjpeg +px %in %out";
constexpr const char* kDrle = "dcmdrle %in %out";
constexpr const char* kGraw = "gdcmconv --raw %in %out";

// Tolerance reflects how far two decoders may differ on the same stream, not how lossy the stream
// is. That is why the lossy JPEG 2000 rows can demand 0 while the baseline JPEG rows allow 1.
const DecodeCase kCases[] = {
    {"baseline-grey", 70, 90, 1, 8, 8, 1, false, "MONOCHROME2", 0, "dcmcjpeg +eb %in %out", kDjpeg, 1},
    {"baseline-rgb-422", 64, 80, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb %in %out", kDjpeg, 1},
    {"baseline-rgb-444", 48, 50, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb +s4 %in %out", kDjpeg, 1},
    {"baseline-planar-multi", 40, 48, 3, 8, 8, 3, false, "RGB", 1, "dcmcjpeg +eb %in %out", kDjpeg, 1},
    {"extended-12", 60, 70, 2, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpeg +ee %in %out", kDjpeg, 0},
    {"sv1-8", 50, 61, 1, 8, 8, 1, false, "MONOCHROME2", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 0},
    {"sv1-16", 64, 64, 3, 16, 16, 1, false, "MONOCHROME2", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 0},
    {"sv1-16-signed", 64, 64, 1, 16, 16, 1, true, "MONOCHROME2", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 0},
    {"sv1-12-signed", 33, 47, 1, 16, 12, 1, true, "MONOCHROME2", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 0},
    {"sv1-ybr-full", 30, 32, 1, 8, 8, 3, false, "YBR_FULL", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 2},
    {"sv1-rgb", 40, 41, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +e1 %in %out", kDjpeg, 0},
    {"p14-12", 50, 50, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpeg +el +sv 6 %in %out", kDjpeg, 0},
    {"p14-16-multi", 32, 40, 4, 16, 16, 1, false, "MONOCHROME1", 0, "dcmcjpeg +el +sv 4 %in %out", kDjpeg, 0},
    {"p14-rgb-planar", 30, 30, 1, 8, 8, 3, false, "RGB", 1, "dcmcjpeg +el +sv 7 %in %out", kDjpeg, 0},
    {"rle-grey", 70, 33, 1, 8, 8, 1, false, "MONOCHROME2", 0, "dcmcrle %in %out", kDrle, 0},
    {"rle-16-signed-multi", 64, 64, 3, 16, 16, 1, true, "MONOCHROME2", 0, "dcmcrle %in %out", kDrle, 0},
    {"rle-12", 40, 45, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcrle %in %out", kDrle, 0},
    {"rle-8-signed", 20, 30, 1, 8, 8, 1, true, "MONOCHROME2", 0, "dcmcrle %in %out", kDrle, 0},
    {"rle-rgb", 32, 50, 2, 8, 8, 3, false, "RGB", 0, "dcmcrle %in %out", kDrle, 0},
    {"rle-rgb-planar", 32, 50, 1, 8, 8, 3, false, "RGB", 1, "dcmcrle %in %out", kDrle, 0},
    // The toolkit's renderer truncates each colour product on its own: up to 2 levels apart.
    {"rle-ybr-full", 30, 40, 1, 8, 8, 3, false, "YBR_FULL", 0, "dcmcrle %in %out", kDrle, 2},
    {"rle-ybr-full-planar", 30, 40, 1, 8, 8, 3, false, "YBR_FULL", 1, "dcmcrle %in %out", kDrle, 2},
    {"j2k-grey", 60, 70, 1, 8, 8, 1, false, "MONOCHROME2", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-16-multi", 64, 64, 3, 16, 16, 1, false, "MONOCHROME2", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-16-signed", 64, 64, 1, 16, 16, 1, true, "MONOCHROME2", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-12", 45, 50, 1, 16, 12, 1, false, "MONOCHROME2", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-12-signed", 45, 50, 1, 16, 12, 1, true, "MONOCHROME2", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-rgb", 40, 48, 2, 8, 8, 3, false, "RGB", 0, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-rgb-planar", 40, 48, 1, 8, 8, 3, false, "RGB", 1, "gdcmconv --j2k %in %out", kGraw, 0},
    {"j2k-lossy-16", 64, 64, 1, 16, 16, 1, false, "MONOCHROME2", 0, "gdcmconv --j2k --lossy -r 10 %in %out", kGraw, 0},
    {"j2k-lossy-rgb", 64, 64, 1, 8, 8, 3, false, "RGB", 0, "gdcmconv --j2k --lossy -r 10 %in %out", kGraw, 0},
};

// GoogleTest does not accept hyphens in parameter names, and the table's names contain them, so
// they go through TestName. The results must also stay unique within the suite.
std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info)
{
    return codectest::TestName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Tools, OutsideDecode, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
