/*
 * Checks the pictures and headers that CxDcmParser::MakeThumbNail returns, using small DICOM
 * fixtures built on the spot. An ImageDesc becomes dump lines, which Make joins with raw pixel
 * bytes into a file; Open loads that file into a parser, and the MakeThumbnail helper copies the
 * returned buffers into a Thumbnail. Results are compared with DCMTK and djpeg output where
 * rounding or compression matters, and with exact tables where the window arithmetic does. The
 * test fixture holds what these steps share: a scratch directory, the toolkit session and an
 * application object that SetUp registers before any parser is initialized with it.
 */
#include "Ostrel/xDcmParser.h"

#include "CodecTestKit.h"
#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include "Ambrel/DcmApp.h"
#include "ui/Size.h"
#include "ui/WinDef.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace ostrel_test;
using Bytes = std::vector<std::uint8_t>;

// The image attributes of a fixture, written as dump lines.
struct ImageDesc {
    // The defaults describe one row of eight unsigned 12-bit samples in 16-bit words, so a table
    // case needs just eight values and a thumbnail request of 8 x 1, which involves no scaling.
    int rows = 1;
    int columns = 8;
    int frames = 1;
    int samples = 1;
    std::string photometric = "MONOCHROME2";
    int bits = 16;
    int stored = 12;
    int high = 11;
    int pixrep = 0;
    // False leaves out the Rows line while the pixel data stays complete, which gives a file that
    // opens but has no usable frame.
    bool rowsLine = true;
    std::string extra;  // further attribute lines
};

// Optional lines are written only when they carry meaning: Planar Configuration 0 (samples
// interleaved as RGBRGB) for more than one sample, Number of Frames for more than one frame. The
// extra lines go last, so they must be complete lines ending in a newline.
std::string AttributeLines(const ImageDesc& s)
{
    std::string lines = "(0028,0002) US " + std::to_string(s.samples) + "\n(0028,0004) CS [" + s.photometric + "]\n";
    if (s.samples > 1) {
        lines += "(0028,0006) US 0\n";
    }
    if (s.frames > 1) {
        lines += "(0028,0008) IS [" + std::to_string(s.frames) + "]\n";
    }
    if (s.rowsLine) {
        lines += "(0028,0010) US " + std::to_string(s.rows) + "\n";
    }
    lines += "(0028,0011) US " + std::to_string(s.columns) + "\n(0028,0100) US " + std::to_string(s.bits) +
             "\n(0028,0101) US " + std::to_string(s.stored) + "\n(0028,0102) US " + std::to_string(s.high) +
             "\n(0028,0103) US " + std::to_string(s.pixrep) + "\n";
    return lines + s.extra;
}

// Samples as stored: 16-bit two's complement words, or bytes.
Bytes Stored(const std::vector<int>& values, int bits)
{
    Bytes out;
    for (int v : values) {
        // Low byte first, and the mask also works for negative values: -1000 is 0xFC18 and is
        // stored as 18 FC. Any depth above 8 yields exactly two bytes, so 32-bit fixtures have to
        // pass their raw bytes directly.
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        if (bits > 8) {
            out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    }
    return out;
}

// Owns copies of what the parser returned, so it stays valid after the parser's buffers are freed.
// The bits and header stay empty after a failure, and the header is also empty for JPEG streams,
// which come without one.
struct Thumbnail {
    DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
    Bytes bits;
    Bytes header;  // the header block: BITMAPINFOHEADER and the palette

    BITMAPINFOHEADER Info() const
    {
        BITMAPINFOHEADER info{};
        // A missing or short header yields an all-zero structure instead of a read past the end,
        // so a later check of biWidth fails cleanly.
        if (header.size() >= sizeof(info)) {
            std::memcpy(&info, header.data(), sizeof(info));
        }
        return info;
    }
};

// Wraps the call with its four output arguments and checks the contract common to every request: a
// failure leaves both pointers null. A caller therefore only has to look at the result code, and
// tests of bad requests get the null checks for free.
Thumbnail MakeThumbnail(CxDcmParser& parser, int frame, int width, int height, DCM_TOOLS_XFERSYNTAX format,
                        int minMax = 0, WORD quality = 20)
{
    BYTE* bits = nullptr;
    DWORD bitsLength = 0;
    BITMAPINFOHEADER* header = nullptr;
    DWORD headerLength = 0;
    Thumbnail t;
    t.result = parser.MakeThumbNail(frame, CSize(width, height), format, minMax, bits, bitsLength, header,
                                    headerLength, quality);
    // Both buffers are taken over before the result is examined, so the early return below frees
    // them too. The header is held as a BYTE array because the block is longer than a
    // BITMAPINFOHEADER when a palette follows it.
    const std::unique_ptr<BYTE[]> ownedBits(bits);
    const std::unique_ptr<BYTE[]> ownedHeader(reinterpret_cast<BYTE*>(header));
    if (t.result != DTM_SUCCESS) {
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(header, nullptr);
        return t;
    }
    t.bits.assign(bits, bits + bitsLength);
    if (header != nullptr) {
        t.header.assign(ownedHeader.get(), ownedHeader.get() + headerLength);
    }
    return t;
}

int MaxDifference(const Bytes& a, const Bytes& b)
{
    // A size mismatch scores 256, above the largest possible byte difference of 255, so it fails
    // every tolerance. This is also how a reference picture that came back empty is noticed when
    // its own result code was not checked.
    int worst = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    }
    return worst;
}

// Parsers are locals of the test bodies and hold on to m_app from Initialize, so they are gone by
// the time TearDown releases it.
class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the directory, so tests that reuse a fixture name, such as
        // "grey" or "frames", do not overwrite each other's files.
        m_dir = ScratchDir(std::string("thumb_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(m_session.Started());
        ASSERT_EQ(m_app.Register(L"OSTREL_THUMB"), DCM_SUCCESS);
    }
    // GoogleTest runs this even when an assertion in SetUp failed, in which case the registration
    // may not have taken place.
    void TearDown() override { m_app.Release(); }

    std::string Make(const std::string& name, const ImageDesc& desc, const Bytes& pixels)
    {
        // The raw file has to exist before the dump is converted, because the dump refers to the
        // pixels by this file name. The name is given without a directory, as are the palette
        // files in the colour test.
        WriteBytes(m_dir + "/" + name + ".raw", pixels);
        return MakeDicom(m_dir, "thumbnail.dump",
                         {{"@ATTRIBUTES@", AttributeLines(desc)},
                          {"@VR@", desc.bits > 8 ? "OW" : "OB"},
                          {"@PIXELS@", name + ".raw"}},
                         name + ".dcm");
    }

    void Open(CxDcmParser& parser, const std::string& file)
    {
        // A fatal assertion leaves only this helper, not the calling test, so after a failed
        // Initialize the test goes on and reports further failures. The first one is the one to
        // read.
        ASSERT_EQ(parser.Initialize(&m_app, CString(file.c_str()), 0), DTM_SUCCESS);
    }

    // What an outside decoder makes of a JPEG stream: PGM or PPM pixels.
    Bytes Djpeg(const std::string& name, const Bytes& stream, int& width, int& height, int& channels)
    {
        const std::string jpeg = m_dir + "/" + name + ".jpg";
        const std::string pnm = m_dir + "/" + name + ".pnm";
        WriteBytes(jpeg, stream);
        EXPECT_TRUE(RunTool("djpeg -pnm -outfile " + Quote(pnm) + " " + Quote(jpeg)));
        return ReadPNM(pnm, width, height, channels);
    }

    std::string m_dir;
    ToolkitSession m_session;
    CDcmApp m_app;
};

// Three frames of a 12-bit image with a header window, each frame different.
ImageDesc MultiFrameSpec()
{
    ImageDesc desc;
    desc.rows = 24;
    desc.columns = 32;
    desc.frames = 3;
    desc.extra = "(0028,1050) DS [2048]\n(0028,1051) DS [4096]\n";
    return desc;
}

Bytes MultiFramePixels(const ImageDesc& desc)
{
    std::vector<int> values;
    for (int f = 0; f < desc.frames; ++f) {
        for (int y = 0; y < desc.rows; ++y) {
            for (int x = 0; x < desc.columns; ++x) {
                // The factors make neighbouring pixels and frames differ, and the remainder keeps
                // values within 12 bits. For x = 31, y = 23, f = 2 the sum is 3007 + 3013 + 2600 =
                // 8620, which wraps to 428.
                values.push_back((x * 97 + y * 131 + f * 1300) % 4096);
            }
        }
    }
    return Stored(values, desc.bits);
}

TEST_F(ThumbnailTest, EveryFrameOfAMultiFrameImageAsABitmap)
{
    const ImageDesc desc = MultiFrameSpec();
    const std::string file = Make("frames", desc, MultiFramePixels(desc));
    CxDcmParser parser;
    Open(parser, file);
    std::vector<Bytes> frames;
    for (int f = 0; f < desc.frames; ++f) {
        // 32 x 24 is the image's own size, so only the window is applied and the pixels can be
        // compared one to one.
        const Thumbnail t = MakeThumbnail(parser, f, 32, 24, DTX_RAW);
        ASSERT_EQ(t.result, DTM_SUCCESS) << f;
        ASSERT_EQ(t.bits.size(), 32U * 24U);
        // DCMTK renders the same frame through the same window (its linear function rounds
        // where the table truncates).
        const std::string pgm = m_dir + "/frame" + std::to_string(f) + ".pgm";
        // dcmj2pnm counts frames from 1 while the parser counts from 0. The window given here
        // repeats the one in the fixture's header, centre 2048 and width 4096.
        ASSERT_TRUE(RunTool("dcmj2pnm +F " + std::to_string(f + 1) + " +Ww 2048 4096 " + Quote(file) + " " + Quote(pgm)));
        int width = 0;
        int height = 0;
        const Bytes rendered = ReadPGM(pgm, width, height);
        ASSERT_EQ(width, 32);
        ASSERT_EQ(height, 24);
        // Both pictures are compared in PGM order, with the top row first.
        EXPECT_LE(MaxDifference(t.bits, rendered), 1) << f;
        frames.push_back(t.bits);
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);

    const Thumbnail full = MakeThumbnail(parser, 2, 32, 24, DTX_RAW);
    // 40 bytes of BITMAPINFOHEADER plus 256 palette entries of 4 bytes each make 1064.
    ASSERT_EQ(full.header.size(), 1064U);
    const BITMAPINFOHEADER info = full.Info();
    EXPECT_EQ(info.biSize, 40U);
    EXPECT_EQ(info.biWidth, 32);
    EXPECT_EQ(info.biHeight, 24);
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 8);
    EXPECT_EQ(info.biCompression, 0U);
    // Zero is valid here for an uncompressed bitmap, and a biClrUsed of 0 means the full 256
    // entries for 8 bits per pixel.
    EXPECT_EQ(info.biSizeImage, 0U);
    EXPECT_EQ(info.biClrUsed, 0U);
    for (int i = 0; i < 256; ++i) {
        // Each entry is blue, green, red and a reserved zero, so equal colour bytes make index i
        // the grey level i.
        const std::uint8_t* quad = full.header.data() + 40 + 4 * i;
        ASSERT_EQ(quad[0], i);
        ASSERT_EQ(quad[1], i);
        ASSERT_EQ(quad[2], i);
        ASSERT_EQ(quad[3], 0);
    }

    // Halving both sides averages each 2 x 2 block of the full-size picture.
    const Thumbnail half = MakeThumbnail(parser, 2, 16, 12, DTX_RAW);
    ASSERT_EQ(half.result, DTM_SUCCESS);
    ASSERT_EQ(half.bits.size(), 16U * 12U);
    EXPECT_EQ(half.Info().biWidth, 16);
    EXPECT_EQ(half.Info().biHeight, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Picks one of the four source pixels. For x = 3, y = 1 these are columns 6 and 7 of
            // rows 2 and 3, at indices 70, 71, 102 and 103.
            const auto at = [&](int dx, int dy) { return int(full.bits[size_t((2 * y + dy) * 32 + 2 * x + dx)]); };
            const double mean = (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1)) / 4.0;
            // The tolerance of 1 allows for either rounding or truncating the mean.
            ASSERT_NEAR(half.bits[size_t(y * 16 + x)], mean, 1.0) << x << "," << y;
        }
    }
}

TEST_F(ThumbnailTest, JpegBaselineStreamsThatDjpegReads)
{
    const ImageDesc grey = MultiFrameSpec();
    const std::string greyFile = Make("grey", grey, MultiFramePixels(grey));
    CxDcmParser greyParser;
    Open(greyParser, greyFile);
    const Thumbnail bitmap = MakeThumbnail(greyParser, 1, 32, 24, DTX_RAW);
    const Thumbnail jpeg = MakeThumbnail(greyParser, 1, 32, 24, DTX_JPEG_BASELINE, 0, 5);
    ASSERT_EQ(jpeg.result, DTM_SUCCESS);
    EXPECT_TRUE(jpeg.header.empty());
    int width = 0;
    int height = 0;
    int channels = 0;
    const Bytes decoded = Djpeg("grey", jpeg.bits, width, height, channels);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(channels, 1);
    // Baseline JPEG is lossy, so the decoded stream can only be near the bitmap of the same frame,
    // which serves as the reference instead of the stored 12-bit values.
    EXPECT_LE(MaxDifference(decoded, bitmap.bits), 10);

    // Colour: RGB as it stands, and YBR handed to the encoder as the RGB it decodes to.
    for (const char* photometric : {"RGB", "YBR_FULL"}) {
        ImageDesc colour;
        colour.rows = 24;
        colour.columns = 32;
        colour.samples = 3;
        colour.photometric = photometric;
        colour.bits = 8;
        colour.stored = 8;
        colour.high = 7;
        std::vector<int> values;
        for (int y = 0; y < colour.rows; ++y) {
            for (int x = 0; x < colour.columns; ++x) {
                // Smooth gradients with a constant third component keep the compression loss
                // small. The largest values are 31 * 8 = 248 and 23 * 10 = 230, so nothing wraps
                // within a byte.
                values.insert(values.end(), {x * 8, y * 10, 128});
            }
        }
        CxDcmParser parser;
        Open(parser, Make(std::string("colour_") + photometric, colour, Stored(values, 8)));
        // The raw thumbnail is the reference for both colour models. For YBR_FULL this means the
        // comparison is with converted RGB, not with the stored triples.
        const Thumbnail rgb = MakeThumbnail(parser, 0, 32, 24, DTX_RAW);
        const Thumbnail stream = MakeThumbnail(parser, 0, 32, 24, DTX_JPEG_BASELINE, 0, 5);
        ASSERT_EQ(stream.result, DTM_SUCCESS) << photometric;
        const Bytes pixels = Djpeg(std::string("colour_") + photometric, stream.bits, width, height, channels);
        EXPECT_EQ(width, 32) << photometric;
        EXPECT_EQ(height, 24) << photometric;
        EXPECT_EQ(channels, 3) << photometric;
        EXPECT_LE(MaxDifference(pixels, rgb.bits), 16) << photometric;
    }
}

TEST_F(ThumbnailTest, JpegLosslessStreamsDecodeToTheBitmap)
{
    ImageDesc grey;
    grey.rows = 24;
    grey.columns = 32;
    grey.bits = 8;
    grey.stored = 8;
    grey.high = 7;
    ImageDesc colour = grey;
    colour.samples = 3;
    colour.photometric = "RGB";
    for (const ImageDesc& desc : {grey, colour}) {
        std::vector<int> values;
        for (int i = 0; i < desc.rows * desc.columns * desc.samples; ++i) {
            // 37 is odd, so every run of 256 samples goes through all byte values once and
            // neighbours differ strongly, a pattern that would expose any loss.
            values.push_back((i * 37) % 256);
        }
        const std::string name = desc.samples == 1 ? "grey" : "colour";
        CxDcmParser parser;
        Open(parser, Make(name, desc, Stored(values, 8)));
        const Thumbnail bitmap = MakeThumbnail(parser, 0, 32, 24, DTX_RAW);
        const Thumbnail lossless = MakeThumbnail(parser, 0, 32, 24, DTX_JPEG_LOSSLESS);
        ASSERT_EQ(lossless.result, DTM_SUCCESS) << name;
        EXPECT_TRUE(lossless.header.empty());
        // DCMTK decodes the stream wrapped as JPEG Lossless SV1 back to the bitmap's pixels.
        codectest::Image image;
        image.rows = 24;
        image.columns = 32;
        image.samples = desc.samples;
        image.photometric = desc.photometric;
        const std::string wrapped = m_dir + "/" + name + "_lossless.dcm";
        // A bare JPEG stream cannot be read by dcmj2pnm, so it becomes the single fragment of a
        // DICOM file whose attributes must match the stream's size and samples.
        codectest::WriteEncapsulated(wrapped, image, {lossless.bits}, "1.2.840.10008.1.2.4.70");
        const std::string pnm = m_dir + "/" + name + "_lossless.pnm";
        ASSERT_TRUE(RunTool("dcmj2pnm " + Quote(wrapped) + " " + Quote(pnm)));
        int width = 0;
        int height = 0;
        int channels = 0;
        // Compared exactly, and with the bitmap instead of the stored samples, because grey pixels
        // have already passed through the window: a stored 255 comes out as 127. This call also
        // fills in the channel count checked next.
        EXPECT_EQ(ReadPNM(pnm, width, height, channels), bitmap.bits) << name;
        EXPECT_EQ(channels, desc.samples);
    }
}

TEST_F(ThumbnailTest, GreyWindowTables)
{
    // One picture of eight pixels with its expected grey levels. Inside a window running from low
    // to high the level is (value - low) * 255 / width, truncated; values at or below low give 0
    // and values at or above high give 255.
    struct Case {
        const char* name;
        ImageDesc desc;
        std::vector<int> stored;
        std::vector<int> expected;
        int minMax = 0;
        // -1 for both leaves the header's window, or the computed one, in force.
        int overrideWidth = -1;
        int overrideCentre = -1;
    };
    ImageDesc eightBit;
    eightBit.bits = 8;
    eightBit.stored = 8;
    eightBit.high = 7;
    ImageDesc ct;
    ct.pixrep = 1;
    ct.extra = "(0028,1050) DS [40]\n(0028,1051) DS [400]\n(0028,1052) DS [-1024]\n(0028,1053) DS [1]\n";
    ImageDesc ctZeroSlope = ct;
    ctZeroSlope.extra = "(0028,1050) DS [40]\n(0028,1051) DS [400]\n(0028,1052) DS [-1024]\n(0028,1053) DS [0]\n";
    ImageDesc monochrome1;
    monochrome1.photometric = "MONOCHROME1";
    monochrome1.extra = "(0028,1050) DS [500]\n(0028,1051) DS [400]\n";
    ImageDesc padded;
    // The padding value 1000 is also the window centre, so an unpadded pixel there would be
    // mid-grey and the black result can only come from the padding rule.
    padded.extra = "(0028,0120) US 1000\n(0028,1050) DS [1000]\n(0028,1051) DS [2000]\n(0028,1052) DS [0]\n";
    ImageDesc paddedInverted = padded;
    paddedInverted.photometric = "MONOCHROME1";
    ImageDesc plain;
    ImageDesc rescaled;
    rescaled.extra = "(0028,1052) DS [0]\n(0028,1053) DS [1]\n";
    ImageDesc modalityLUT;
    // The descriptor announces 256 entries, starting at stored value 0, of 16 bits each. Entry v
    // holds v / 2 rounded down, so the largest stored value of the case, 98, has the entry 49.
    modalityLUT.extra = "(0028,3000) SQ (Sequence with undefined length)\n(fffe,e000) na (Item with undefined length)\n"
                        "(0028,3002) US 256\\0\\16\n(0028,3006) US ";
    for (int v = 0; v < 256; ++v) {
        modalityLUT.extra += (v != 0 ? "\\" : "") + std::to_string(v / 2);
    }
    modalityLUT.extra += "\n(fffe,e00d) na (ItemDelimitationItem)\n(fffe,e0dd) na (SequenceDelimitationItem)\n";
    ImageDesc clamped;
    // 16 bits are stored but the high bit is 11, so the words can hold 3000, which lies outside
    // the signed 12-bit range of -2048 to 2047. The case with these limits and the one without
    // differ only in that pixel.
    clamped.pixrep = 1;
    clamped.stored = 16;
    clamped.high = 11;
    clamped.extra = "(0028,0106) SS -2048\n(0028,0107) SS 2047\n(0028,1050) DS [0]\n(0028,1051) DS [4096]\n";
    ImageDesc unclamped = clamped;
    unclamped.extra = "(0028,1050) DS [0]\n(0028,1051) DS [4096]\n";
    ImageDesc farIntercept;
    farIntercept.extra = "(0028,1050) DS [40]\n(0028,1051) DS [400]\n(0028,1052) DS [200000]\n";
    ImageDesc farCentre;
    farCentre.extra = "(0028,1050) DS [-300000]\n(0028,1051) DS [10]\n";
    ImageDesc header4096;
    header4096.extra = "(0028,1050) DS [2048]\n(0028,1051) DS [4096]\n";

    // With intercept -1024 and window 40/400 the range is -160 to 240. Stored 1064 becomes 40, and
    // 200 * 255 / 400 = 127.5 gives 127; 864 becomes -160 and gives 0; 1264 becomes 240 and gives
    // 255.
    const std::vector<int> ctStored{1064, 864, 1264, 1000, -1000, 2047, 1063, 1100};
    const std::vector<int> ctExpected{127, 0, 255, 86, 0, 255, 126, 150};
    const std::vector<int> paddedStored{1000, 999, 1001, 0, 2000, 1000, 500, 1500};
    const std::vector<int> clampStored{3000, 2047, -3000, 0, 1000, -2048, 2046, -1};
    // MONOCHROME1 results are 255 minus the level, so 500 in the window 300 to 700 gives 255 - 127
    // = 128. Padding is set after that inversion and stays 0. The rescaled case has no window in
    // its header and spans its own values, 100 to 300, so 150 gives 63. The plain case spans 0 to
    // 2400, so 600 gives 63 as well.
    const Case cases[] = {
        {"8-bit MONOCHROME2 without window: centre 255, width 511", eightBit,
         {255, 0, 100, 254, 255, 10, 200, 128}, {127, 0, 49, 126, 127, 4, 99, 63}},
        {"CT: intercept -1024, window 40/400", ct, ctStored, ctExpected},
        {"a zero slope counts as 1", ctZeroSlope, ctStored, ctExpected},
        {"MONOCHROME1: low end white, above the window black", monochrome1,
         {300, 100, 700, 4000, 500, 699, 301, 0}, {255, 255, 0, 0, 128, 1, 255, 255}},
        {"padding is black in MONOCHROME2", padded, paddedStored, {0, 127, 127, 0, 255, 0, 63, 191}},
        {"padding is black in MONOCHROME1", paddedInverted, paddedStored, {0, 128, 128, 255, 0, 0, 192, 64}},
        {"min/max window of 0 to 4095 is narrowed to 0 to 3000", plain,
         {0, 4095, 3000, 1500, 2999, 1, 100, 4000}, {0, 255, 255, 127, 254, 0, 8, 255}, 1},
        {"window from the rescaled pixel values", rescaled,
         {100, 300, 200, 150, 250, 100, 299, 101}, {0, 255, 127, 63, 191, 0, 253, 1}},
        {"window from the Modality LUT's outputs", modalityLUT,
         {0, 98, 50, 2, 60, 20, 40, 80}, {0, 255, 255, 5, 255, 100, 207, 255}},
        {"default window without rescale or LUT", plain,
         {0, 99, 2400, 1200, 2399, 4095, 1, 600}, {0, 10, 255, 127, 254, 255, 0, 63}},
        {"smallest and largest pixel values clamp to the high bit's range", clamped, clampStored,
         {254, 254, 0, 127, 189, 0, 254, 127}},
        {"without them nothing is clamped", unclamped, clampStored, {255, 254, 0, 127, 189, 0, 254, 127}},
        {"a rescale past the table ends at its last entry", farIntercept,
         {0, 1, 4095, 2000, 100, 7, 8, 9}, {255, 255, 255, 255, 255, 255, 255, 255}},
        {"a window centre far below the table", farCentre,
         {0, 1, 4095, 2000, 100, 7, 8, 9}, {255, 255, 255, 255, 255, 255, 255, 255}},
        {"the parser's window overrides the header's", header4096,
         {40, 0, 240, 100, 239, 4095, 39, 41}, {127, 102, 255, 165, 254, 255, 126, 128}, 0, 400, 40},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxDcmParser parser;
        Open(parser, Make("case" + std::to_string(n++), c.desc, Stored(c.stored, c.desc.bits)));
        // Width comes first, then centre. The last case sets 400 and 40, a range of -160 to 240,
        // so stored 0 gives 160 * 255 / 400 = 102 where the header's window would give 0.
        parser.SetWindowValue(c.overrideWidth, c.overrideCentre);
        const Thumbnail t = MakeThumbnail(parser, 0, 8, 1, DTX_RAW, c.minMax);
        ASSERT_EQ(t.result, DTM_SUCCESS);
        EXPECT_EQ(t.bits, Bytes(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(ThumbnailTest, ColourPicturesAre24BitWithA40ByteHeader)
{
    std::vector<std::uint16_t> red(256);
    std::vector<std::uint16_t> green(256);
    std::vector<std::uint16_t> blue(256, 32768);
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads a byte over 16 bits, from 0 to 65535. Red rises while green
        // falls, so swapped channels would show up in the result.
        red[size_t(i)] = std::uint16_t(i * 257);
        green[size_t(i)] = std::uint16_t((255 - i) * 257);
    }
    WriteBytes(m_dir + "/red.raw", Words(red));
    WriteBytes(m_dir + "/green.raw", Words(green));
    WriteBytes(m_dir + "/blue.raw", Words(blue));
    ImageDesc palette;
    palette.photometric = "PALETTE COLOR";
    palette.bits = 8;
    palette.stored = 8;
    palette.high = 7;
    // Each descriptor gives 256 entries, first index 0, 16 bits. The tables themselves are read
    // from the raw files written above, which must exist before Make runs.
    palette.extra = "(0028,1101) US 256\\0\\16\n(0028,1102) US 256\\0\\16\n(0028,1103) US 256\\0\\16\n"
                    "(0028,1201) OW =red.raw\n(0028,1202) OW =green.raw\n(0028,1203) OW =blue.raw\n";
    const std::vector<int> indices{0, 1, 64, 128, 200, 254, 255, 17};
    Bytes paletteExpected;
    for (int v : indices) {
        // A 16-bit entry is scaled by 255 / 65536 and truncated, so index 255 gives 254, not 255,
        // and index 64 gives 16448 * 255 / 65536 = 63. Blue is 32768 throughout and gives 127.
        paletteExpected.insert(paletteExpected.end(),
                               {std::uint8_t(v * 257 * 255 / 65536), std::uint8_t((255 - v) * 257 * 255 / 65536), 127});
    }
    ImageDesc rgb;
    rgb.samples = 3;
    rgb.photometric = "RGB";
    rgb.bits = 8;
    rgb.stored = 8;
    rgb.high = 7;
    std::vector<int> rgbValues;
    for (int i = 0; i < 24; ++i) {
        rgbValues.push_back(i * 10);
    }
    ImageDesc rgb16 = rgb;
    rgb16.bits = 16;
    rgb16.stored = 16;
    rgb16.high = 15;
    std::vector<int> rgb16Values;
    for (int i = 0; i < 24; ++i) {
        // All values are nonzero and the largest, 47000, fits in 16 bits, so a black picture
        // cannot come from the input. The request still succeeds, with 24 bytes for eight pixels.
        rgb16Values.push_back(i * 2000 + 1000);
    }
    struct Case {
        const char* name;
        ImageDesc desc;
        Bytes pixels;
        Bytes expected;
    };
    const Case cases[] = {
        {"palette colour through its tables", palette, Stored(indices, 8), paletteExpected},
        {"RGB copied unchanged", rgb, Stored(rgbValues, 8), Stored(rgbValues, 8)},
        {"16-bit RGB (depth 48) is black", rgb16, Stored(rgb16Values, 16), Bytes(24, 0)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxDcmParser parser;
        Open(parser, Make("colour" + std::to_string(n++), c.desc, c.pixels));
        const Thumbnail t = MakeThumbnail(parser, 0, 8, 1, DTX_RAW);
        ASSERT_EQ(t.result, DTM_SUCCESS);
        EXPECT_EQ(t.bits, c.expected);
        // A 24-bit bitmap needs no palette, so the header block is the bare 40-byte structure.
        ASSERT_EQ(t.header.size(), 40U);
        EXPECT_EQ(t.Info().biBitCount, 24);
        EXPECT_EQ(t.Info().biWidth, 8);
        EXPECT_EQ(t.Info().biHeight, 1);
    }
}

TEST_F(ThumbnailTest, BadRequestsGiveTheirFailureCodes)
{
    const ImageDesc desc = MultiFrameSpec();
    CxDcmParser parser;
    Open(parser, Make("frames", desc, MultiFramePixels(desc)));
    struct Case {
        const char* name;
        int frame;
        int width;
        int height;
        DCM_TOOLS_XFERSYNTAX format;
        DCM_TOOLS_MESSAGE expected;
    };
    // Cases with one bad argument pin its own code. -4 is a multiple of 4, so only its sign can
    // reject it, and frame 3 is the first index past the three frames. The RLE case has a bad size
    // and a bad format, which fixes the order of the two checks.
    const Case cases[] = {
        {"width 0", 0, 0, 24, DTX_RAW, DTM_ERROR_INVALID_SIZE},
        {"height 0", 0, 32, 0, DTX_RAW, DTM_ERROR_INVALID_SIZE},
        {"negative width", 0, -4, 24, DTX_JPEG_BASELINE, DTM_ERROR_INVALID_SIZE},
        {"width not a multiple of 4", 0, 130, 24, DTX_RAW, DTM_ERROR_INVALID_SIZE},
        {"width 130 as JPEG", 0, 130, 24, DTX_JPEG_BASELINE, DTM_ERROR_INVALID_SIZE},
        {"size is checked before the format", 0, 0, 0, DTX_RLE, DTM_ERROR_INVALID_SIZE},
        {"format not a thumbnail format", 0, 32, 24, DTX_EXPLICIT_VR_LITTLE_ENDIAN, DTM_ERROR_UNSUPPORTED_FORMAT},
        {"JPEG 2000 is not offered", 0, 32, 24, DTX_JPEG2000, DTM_ERROR_UNSUPPORTED_FORMAT},
        {"frame index at the frame count", 3, 32, 24, DTX_RAW, DTM_ERROR_INVALID_FRAME_INDEX},
        {"negative frame index", -1, 32, 24, DTX_RAW, DTM_ERROR_INVALID_FRAME_INDEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeThumbnail(parser, c.frame, c.width, c.height, c.format).result, c.expected);
    }
    // The accepted counterpart to width 130: 128 is a multiple of 4, and it is four times the
    // image's width, so enlarging is allowed.
    const Thumbnail wide = MakeThumbnail(parser, 0, 128, 24, DTX_RAW);
    ASSERT_EQ(wide.result, DTM_SUCCESS);
    EXPECT_EQ(wide.Info().biWidth, 128);
    EXPECT_EQ(wide.bits.size(), 128U * 24U);

    // Never initialized, so there is no data set to draw from.
    CxDcmParser empty;
    EXPECT_EQ(MakeThumbnail(empty, 0, 32, 24, DTX_RAW).result, DTM_ERROR_FAILED_TO_PARSE_DICOM);

    ImageDesc noRows = desc;
    noRows.rowsLine = false;
    CxDcmParser missing;
    // Opening succeeds without Rows; the fault is reported only when a frame is requested.
    Open(missing, Make("norows", noRows, MultiFramePixels(desc)));
    EXPECT_EQ(MakeThumbnail(missing, 0, 32, 24, DTX_RAW).result, DTM_ERROR_FAILED_TO_GET_FRAME);

    // A palette image whose tables are missing fails the conversion.
    ImageDesc palette;
    palette.photometric = "PALETTE COLOR";
    palette.bits = 8;
    palette.stored = 8;
    palette.high = 7;
    CxDcmParser noTables;
    Open(noTables, Make("notables", palette, Bytes(8, 1)));
    EXPECT_EQ(MakeThumbnail(noTables, 0, 8, 1, DTX_RAW).result, DTM_ERROR_INVALID_PHOTOMETRIC);

    // 32-bit samples (dose grids) are refused, never windowed as two 16-bit halves.
    ImageDesc dose;
    dose.bits = 32;
    dose.stored = 32;
    dose.high = 31;
    CxDcmParser wideSamples;
    // 32 bytes are one row of eight 4-byte samples, so the pixel data has the right length and the
    // refusal rests on the bit depth.
    Open(wideSamples, Make("dose", dose, Bytes(32, 7)));
    EXPECT_EQ(MakeThumbnail(wideSamples, 0, 8, 4, DTX_RAW).result, DTM_ERROR_INVALID_BITS_ALLOCATED);
}

}  // namespace
