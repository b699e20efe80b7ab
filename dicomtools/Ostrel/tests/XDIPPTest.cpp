// The display pipeline: fit and zoom arithmetic, state operations, result copies, loads
// from files, objects and decoded frames with their failures, and rendering compared with
// DCMTK's dcmj2pnm for a table of images, windows and geometries.
#include "Ostrel/XDIPP.h"

#include "Ostrel/xDcmParser.h"

#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include "Ostrel/LData.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ostrel_test;

// Width and height differ so that a quarter turn shows in the size of the result.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A 12-bit grey value: smooth ramps with blocks, so that interpolation differs only at the
// block edges.
int RampValue(int x, int y)
{
    // Over 64 x 48 pixels the values run from 100 at (0, 0) to 572 at (63, 39), where the block
    // term adds 40: 100 + 315 + 117 + 40. The image table below scales this range, so a change
    // here can push its values out of their bit depth or window.
    return 100 + x * 5 + y * 3 + ((x / 8 + y / 8) % 2) * 40;
}

// A 12-bit grey image as 16-bit words.
std::vector<std::uint16_t> PipelineRamp(int width, int height)
{
    std::vector<std::uint16_t> v(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            v[static_cast<size_t>(y * width + x)] = static_cast<std::uint16_t>(RampValue(x, y));
        }
    }
    return v;
}

// A decoded frame together with the words it points at. The data member holds a pointer into the
// vector, so the two must live together and the vector must not be resized; overwriting single
// values is fine and shows through the pointer.
struct Frame {
    std::vector<std::uint16_t> values;
    CLData data;
    Frame(int width, int height, const char* photometric) : values(PipelineRamp(width, height))
    {
        data.m_pPixels = reinterpret_cast<BYTE*>(values.data());
        // The length is in bytes, two for each 16-bit word.
        data.m_nPixelLength = static_cast<DWORD>(values.size() * 2);
        data.m_nColumns = width;
        data.m_nRows = height;
        data.m_nSamplesPerPixel = 1;
        data.m_nBitsAllocated = 16;
        data.m_nBitsStored = 12;
        data.m_strPhotometric = CString(photometric);
    }
};

// The result image top row first, red first, as the PNM files hold it.
std::vector<std::uint8_t> Result(CXDIPP& pipeline, CSize& size, int& channels)
{
    EXPECT_EQ(DTM_SUCCESS, pipeline.GetResultImageInfo(size, channels));
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(size.cx * size.cy * channels));
    unsigned char* p = bottomUp.data();
    EXPECT_EQ(DTM_SUCCESS, pipeline.GetResultImage(p, static_cast<int>(bottomUp.size())));
    std::vector<std::uint8_t> top(bottomUp.size());
    const size_t row = static_cast<size_t>(size.cx * channels);
    for (int r = 0; r < size.cy; ++r) {
        // Rows are packed without padding. With 48 rows, output row 0 comes from row 47 of the
        // copy and row 47 from row 0.
        std::copy_n(bottomUp.begin() + static_cast<long>((size.cy - 1 - r) * row), row, top.begin() + static_cast<long>(r * row));
    }
    // Blue and red change places and green stays. A grey result has one channel and is left as it
    // is.
    if (channels == 3) {
        for (size_t i = 0; i + 2 < top.size(); i += 3) {
            std::swap(top[i], top[i + 2]);
        }
    }
    return top;
}

// For callers that know the channel count or do not care about it.
std::vector<std::uint8_t> Result(CXDIPP& pipeline, CSize& size)
{
    int channels = 0;
    return Result(pipeline, size, channels);
}

TEST(DisplayPipeline, FitZoomRotateAndState)
{
    Frame frame(512, 512, "MONOCHROME2");
    CXDIPP pipeline;
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Render());
    // The fit takes the tighter side: 256 / 512 = 0.5 against 512 / 512 = 1, so the zoom is 0.5.
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(256, 512), 4095, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(0.5, pipeline.GetZoomFactor());
    EXPECT_EQ(CPoint(0, 0), pipeline.GetPanOffset());
    pipeline.UpdateZoom_ABS(1.0);
    // The offset is in hundredths and is added to the zoom, not multiplied with it: 1.0 + 0.10 =
    // 1.1.
    pipeline.UpdateZoom_Offset(10);
    EXPECT_NEAR(1.1, pipeline.GetZoomFactor(), 1e-9);
    // 9.95 + 0.10 would be 10.05 and is held at the upper limit of 10.
    pipeline.UpdateZoom_ABS(9.95);
    pipeline.UpdateZoom_Offset(10);
    EXPECT_DOUBLE_EQ(10.0, pipeline.GetZoomFactor());
    // 0.12 - 0.05 would be 0.07 and is held at the lower limit of 0.1.
    pipeline.UpdateZoom_ABS(0.12);
    pipeline.UpdateZoom_Offset(-5);
    EXPECT_DOUBLE_EQ(0.1, pipeline.GetZoomFactor());
    // A negative angle keeps its sign here, while an absolute one beyond a full turn is reduced:
    // 450 - 360 = 90.
    pipeline.UpdateRotate_Offset(-90);
    EXPECT_EQ(-90, pipeline.GetRotation());
    pipeline.UpdateRotate_ABS(450);
    EXPECT_EQ(90, pipeline.GetRotation());
    // Pan offsets add up, so the same step twice gives (6, 8).
    pipeline.UpdatePan_Offset(CPoint(3, 4));
    pipeline.UpdatePan_Offset(CPoint(3, 4));
    EXPECT_EQ(CPoint(6, 8), pipeline.GetPanOffset());
    pipeline.UpdateHFlip_Toggle();
    EXPECT_EQ(1, pipeline.GetHFlip());
    // A new view size fits the image again and replaces the zoom set before: 512 / 512 = 1, not
    // the 0.1 from above.
    pipeline.UpdateViewSize(CSize(512, 512));
    EXPECT_DOUBLE_EQ(1.0, pipeline.GetZoomFactor());
}

// A pixel is shown in its spacing's proportion, in the aspect ratio's without a spacing: the
// rendered image's size at zoom 1.
TEST(DisplayPipeline, PixelsKeepTheirShape)
{
    // The width stays at 64 and the height is scaled by row over column spacing: 48 * 0.6 / 0.8 =
    // 36 and 48 * 0.8 / 0.6 = 64. Without a spacing the vertical over the horizontal aspect takes
    // its place: 48 * 4 / 3 = 64. The column value comes first in this table, though DICOM's Pixel
    // Spacing puts the row first.
    const struct {
        double column, row, horizontal, vertical;
        CSize shown;
    } cases[] = {
        {0.8, 0.6, 1.0, 1.0, CSize(64, 36)},  // 48 rows of 0.6 mm under 64 columns of 0.8 mm
        {0.6, 0.8, 1.0, 1.0, CSize(64, 64)},
        {0.5, 0.5, 1.0, 1.0, CSize(64, 48)},
        {0.0, 0.0, 3.0, 4.0, CSize(64, 64)},  // no spacing: the aspect ratio's 4 : 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " \\ " << c.column << ", aspect " << c.vertical << " : "
                                        << c.horizontal);
        Frame frame(kWidth, kHeight, "MONOCHROME2");
        frame.data.m_dColumnSpacing = c.column;
        frame.data.m_dRowSpacing = c.row;
        frame.data.m_dAspectHorizontal = c.horizontal;
        frame.data.m_dAspectVertical = c.vertical;
        CXDIPP pipeline;
        ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(512, 512), 4095, 0, 0, 0, 0));
        // Initialize has fitted the image to the 512 x 512 view, so the zoom has to be set back to
        // 1 before sizes can be compared.
        pipeline.UpdateZoom_ABS(1.0);
        ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
        CSize size;
        Result(pipeline, size);
        EXPECT_EQ(size, c.shown);
    }
}

TEST(DisplayPipeline, ResultCopyNeverExceedsTheImage)
{
    Frame frame(64, 64, "MONOCHROME2");
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(64, 64), 4095, 0, 0, 0, 0));
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    // The buffer is 100 bytes longer than the image and filled with a marker. The call is told the
    // full length, so the marker right behind the 4096 image bytes shows whether the copy stops at
    // the image's end.
    std::vector<std::uint8_t> big(64 * 64 + 100, 0x5A);
    unsigned char* p = big.data();
    EXPECT_EQ(DTM_SUCCESS, pipeline.GetResultImage(p, static_cast<int>(big.size())));
    EXPECT_EQ(0x5A, big[64 * 64]);
}

TEST(DisplayPipeline, InverseAndBadFrames)
{
    Frame frame(8, 8, "MONOCHROME2");
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(8, 8), 4095, 0, 0, 0, 0));
    pipeline.Render();
    CSize size;
    const auto plain = Result(pipeline, size);
    // Called twice on purpose: the result is still inverted, so Inverse switches the inversion on
    // and does not toggle it.
    pipeline.Inverse();
    pipeline.Inverse();
    pipeline.Render();
    const auto inverted = Result(pipeline, size);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(255 - plain[i], inverted[i]);
    }
    // The frame needs 8 * 8 * 2 = 128 bytes. A length that is too small must be refused before a
    // pixel is read.
    frame.data.m_nPixelLength = 10;  // shorter than the frame
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Initialize(&frame.data, CSize(8, 8), 4095, 0, 0, 0, 0));
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Initialize(nullptr, CSize(8, 8), 4095, 0, 0, 0, 0));
}

TEST(DisplayPipeline, DrawCentresTheResultInTheView)
{
    Frame frame(16, 16, "MONOCHROME2");
    // The frame's data points at these words, so overwriting them after construction is enough; no
    // pointer needs setting again.
    for (auto& v : frame.values) {
        v = 4095;
    }
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(32, 16), 4095, 0, 0, 0, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(32, 16, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    // A colour that the image cannot contain, so a pixel that still has it was not touched by
    // Draw.
    dc.FillSolidRect(0, 0, 32, 16, RGB(10, 20, 30));
    // Initialize alone leaves nothing to draw; a Render has to come first.
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Draw(&dc));
    pipeline.UpdateVOILUT_ABS(0, 100);  // everything above the window: white
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    ASSERT_EQ(DTM_SUCCESS, pipeline.Draw(&dc));
    // The 16 columns of the image sit in the middle of 32, which leaves (32 - 16) / 2 = 8 on each
    // side. The image covers columns 8 to 23, and the four probes lie just outside and just inside
    // its edges.
    EXPECT_EQ(RGB(10, 20, 30), dc.GetPixel(7, 8));  // left margin of the 32-wide view
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(8, 8));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(23, 8));
    EXPECT_EQ(RGB(10, 20, 30), dc.GetPixel(24, 8));
    // GDI does not delete a bitmap while it is selected into a device context, and bitmap is
    // destroyed before dc, so the old one goes back in first.
    dc.SelectObject(old);
}

// ---------------------------------------------------------------------------------------
// Images made by dump2dcm and read by the pipeline.

using PixelMaker = std::function<std::vector<std::uint8_t>(int width, int height)>;

// Little-endian words of f(x, y).
PixelMaker WordsOf(std::function<int(int, int)> f)
{
    // f is captured by value because the maker is stored in a spec and called long after this
    // function has returned.
    return [f](int width, int height) {
        std::vector<std::uint16_t> v(static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The cast keeps the low 16 bits, so negative values become two's complement
                // words: -1 is stored as 0xFFFF.
                v[static_cast<size_t>(y * width + x)] = static_cast<std::uint16_t>(f(x, y));
            }
        }
        return Words(v);
    };
}

// Bytes of f(x, y, sample), samples interleaved.
PixelMaker BytesOf(int samples, std::function<int(int, int, int)> f)
{
    // Both captures are copies, as the returned maker outlives the arguments.
    return [samples, f](int width, int height) {
        std::vector<std::uint8_t> v;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int s = 0; s < samples; ++s) {
                    // The cast keeps the low 8 bits, so a function that goes beyond 255 wraps
                    // round.
                    v.push_back(static_cast<std::uint8_t>(f(x, y, s)));
                }
            }
        }
        return v;
    };
}

// One image of the file table: its attributes, pixels and further lines.
struct PipelineImageSpec {
    // The defaults describe one frame of unsigned 12-bit grey in 16-bit words holding the ramp, so
    // a test sets just what differs. pixels, samples, bits and the size must be changed together,
    // as nothing derives one from another.
    std::string photometric = "MONOCHROME2";
    int samples = 1;
    int bits = 16;
    int stored = 12;
    int pixelRepresentation = 0;
    int frames = 1;
    // Needs no trailing newline: a line that is added later brings its own in front.
    std::string extraLines;
    PixelMaker pixels = WordsOf(RampValue);
    std::map<std::string, std::vector<std::uint8_t>> files;  // further =file references
    int rows = kHeight;
    int columns = kWidth;
};

std::string MakePipelineImage(const std::string& dir, const PipelineImageSpec& desc, const std::string& name = "image.dcm")
{
    std::vector<std::uint8_t> pixels;
    for (int f = 0; f < desc.frames; ++f) {
        // The maker is called once for each frame, so one that counts its calls can make every
        // frame different.
        const std::vector<std::uint8_t> frame = desc.pixels(desc.columns, desc.rows);
        pixels.insert(pixels.end(), frame.begin(), frame.end());
    }
    // Pixel data must have an even length; an odd number of 8-bit samples gets one zero byte more.
    if (pixels.size() & 1) {
        pixels.push_back(0);
    }
    WriteBytes(dir + "/pixels.raw", pixels);
    // The raw files have to be there before MakeDicom runs, since the dump lines name them.
    for (const auto& [file, bytes] : desc.files) {
        WriteBytes(dir + "/" + file, bytes);
    }
    std::string extra = desc.extraLines;
    if (desc.frames > 1) {
        extra += "\n(0028,0008) IS [" + std::to_string(desc.frames) + "]";
    }
    // The high bit follows from the stored bits (12 gives 11). Samples above 8 bits are written as
    // words, the others as bytes.
    return MakeDicom(dir, "display.dump",
                     {{"@MODALITY@", "OT"}, {"@PHOTOMETRIC@", desc.photometric}, {"@SAMPLES@", std::to_string(desc.samples)},
                      {"@ROWS@", std::to_string(desc.rows)}, {"@COLUMNS@", std::to_string(desc.columns)},
                      {"@BITS@", std::to_string(desc.bits)}, {"@STORED@", std::to_string(desc.stored)},
                      {"@HIGH@", std::to_string(desc.stored - 1)}, {"@PIXREP@", std::to_string(desc.pixelRepresentation)},
                      {"@EXTRALINES@", extra}, {"@VR@", desc.bits > 8 ? "OW" : "OB"}},
                     name);
}

class PipelineFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.Started());
        m_dir = ScratchDir(std::string("pipeline_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Each call writes the image file anew and opens frame 0 by its path. A test may pass the same
    // pipeline again and again, which shows whether state of an earlier image is left behind.
    int Load(CXDIPP& pipeline, const PipelineImageSpec& desc, CSize view = CSize(kWidth, kHeight))
    {
        return pipeline.Initialize(m_app.Get(), CString(MakePipelineImage(m_dir, desc).c_str()), view, 0);
    }

    // Width and level of the pipeline's default window: max - min and their middle.
    static std::pair<int, int> DefaultWindow(CXDIPP& pipeline)
    {
        // Reads the window in force, so after UpdateVOILUT_ABS(800, 2000) the pair is (2000, 800):
        // the setter takes the level first, this returns the width first.
        int width = 0;
        int level = 0;
        pipeline.GetWindowingFactor(width, level);
        return {width, level};
    }

    AppSession m_app;
    std::string m_dir;
};

TEST_F(PipelineFiles, FramesOfOneSourceAndHandedInPixels)
{
    PipelineImageSpec desc;
    desc.frames = 2;
    int calls = 0;
    // The counter is captured by reference and goes up with each frame written: frame 0 gets the
    // plain ramp, frame 1 the ramp plus 500.
    desc.pixels = [&calls](int width, int height) {
        const int add = 500 * calls++;
        return WordsOf([add](int x, int y) { return RampValue(x, y) + add; })(width, height);
    };
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, desc));
    // The window reaches from -200 to 1800 and holds both frames, 100 to 1072, without clipping.
    // It is the same for both, as windows fitted to each frame would hide the offset of 500.
    pipeline.UpdateVOILUT_ABS(800, 2000);
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize size;
    const auto first = Result(pipeline, size);
    // No path here: this form takes another frame from the source that the pipeline has already
    // opened.
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(m_app.Get(), CSize(kWidth, kHeight), 1));
    pipeline.UpdateVOILUT_ABS(800, 2000);
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    const auto second = Result(pipeline, size);
    EXPECT_GT(second[0], first[0]);  // 500 brighter
    // Frames count from 0, so with two of them index 2 is the first invalid one.
    EXPECT_EQ(DTM_ERROR_INVALID_FRAME_INDEX, pipeline.Initialize(m_app.Get(), CSize(kWidth, kHeight), 2));

    // The same values handed in render as the file's first frame.
    CxDcmParser parser;
    // The parser supplies the attributes and the vector the pixels. The parser is declared before
    // the pipeline that uses its header and so outlives it.
    ASSERT_EQ(DTM_SUCCESS, parser.Initialize(m_app.Get(), CString((m_dir + "/image.dcm").c_str()), 1));
    std::vector<std::uint16_t> values = PipelineRamp(kWidth, kHeight);
    CXDIPP handed;
    ASSERT_EQ(DTM_SUCCESS, handed.Initialize(m_app.Get(), parser.GetHeader(), reinterpret_cast<unsigned char*>(values.data()),
                                             CSize(kWidth, kHeight), 636, 100, 0));
    handed.UpdateVOILUT_ABS(800, 2000);
    ASSERT_EQ(DTM_SUCCESS, handed.Render());
    EXPECT_EQ(first, Result(handed, size));
    EXPECT_EQ(std::make_pair(2000, 800), DefaultWindow(handed));
}

// Each image is measured on its own: a narrow image after a wide one gets its own range.
TEST_F(PipelineFiles, RangeIsMeasuredPerImageWithoutPadding)
{
    // One pipeline serves all the images on purpose: a range or padding value kept from the one
    // before would show in the next result.
    CXDIPP pipeline;
    PipelineImageSpec wide;
    wide.pixels = WordsOf([](int x, int) { return x * 60; });  // 0 ... 3780
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, wide));
    EXPECT_EQ(std::make_pair(3780, 1890), DefaultWindow(pipeline));
    PipelineImageSpec narrow;
    // The middle is rounded down: (1000 + 1063) / 2 = 1031.
    narrow.pixels = WordsOf([](int x, int) { return 1000 + x; });  // 1000 ... 1063
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, narrow));
    EXPECT_EQ(std::make_pair(63, 1031), DefaultWindow(pipeline));

    // Signed padding -2000 to -1500 is left out; so is unsigned padding 4095.
    PipelineImageSpec padded;
    padded.pixelRepresentation = 1;
    padded.extraLines = "(0028,0120) SS -2000\n(0028,0121) SS -1500";
    // Row 0 holds -2000 to -1937, all inside the padding range. The other rows give -10 to 53, so
    // the width is 63 and the level 43 / 2 = 21. Counting the padding would stretch the width to
    // 2053.
    padded.pixels = WordsOf([](int x, int y) { return y == 0 ? -2000 + x : x - 10; });  // -10 ... 53
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, padded));
    EXPECT_EQ(std::make_pair(63, 21), DefaultWindow(pipeline));
    padded.pixelRepresentation = 0;
    padded.extraLines = "(0028,0120) US 4095";
    // Without row 0 the range is 200 to 263: width 63, level 463 / 2 = 231.
    padded.pixels = WordsOf([](int x, int y) { return y == 0 ? 4095 : 200 + x; });
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, padded));
    EXPECT_EQ(std::make_pair(63, 231), DefaultWindow(pipeline));
    // The next image has no padding: its 4095 counts again.
    padded.extraLines.clear();
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, padded));
    // Row 0 counts now: 4095 - 200 = 3895, and (200 + 4095) / 2 = 2147.
    EXPECT_EQ(std::make_pair(3895, 2147), DefaultWindow(pipeline));
}

// Signed 12-bit values: 0x0FFF is -1 by sign extension, 4095 through a Modality LUT.
TEST_F(PipelineFiles, SignedTwelveBitsWithAndWithoutModalityLUT)
{
    PipelineImageSpec desc;
    desc.pixelRepresentation = 1;
    // Column 0 is needed as a second value. Against 0, the word 0x0FFF gives a width of 1 when
    // read as -1 and of 4095 when read as 4095.
    desc.pixels = WordsOf([](int x, int) { return x == 0 ? 0 : 0x0FFF; });
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, desc));
    EXPECT_EQ(1, DefaultWindow(pipeline).first);  // -1 ... 0
    // The table maps each index to itself, so the result shows how the stored word was used as an
    // index: 0x0FFF has to reach entry 4095.
    std::vector<std::uint16_t> identity(4096);
    for (int i = 0; i < 4096; ++i) {
        identity[static_cast<size_t>(i)] = static_cast<std::uint16_t>(i);
    }
    desc.files["mlut.raw"] = Words(identity);
    desc.extraLines = "(0028,3000) SQ (Sequence with undefined length #=1)\n"
                      "  (fffe,e000) na (Item with undefined length #=3)\n"
                      "    (0028,3002) US 4096\\0\\12\n    (0028,3004) LO [US]\n    (0028,3006) OW =mlut.raw\n"
                      "  (fffe,e00d) na (ItemDelimitationItem)\n(fffe,e0dd) na (SequenceDelimitationItem)";
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, desc));
    EXPECT_EQ(4095, DefaultWindow(pipeline).first);  // 0 ... 4095
}

// Bad files are refused with a code and the image shown before stays.
TEST_F(PipelineFiles, BadInputFailsAndKeepsThePreviousImage)
{
    CXDIPP pipeline;
    // The good image that every refused load below must leave in place.
    ASSERT_EQ(DTM_SUCCESS, Load(pipeline, PipelineImageSpec()));
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize before;
    const auto shown = Result(pipeline, before);

    struct Bad {
        const char* name;
        std::function<void(PipelineImageSpec&)> change;
    };
    // Each case spoils a default spec in one respect. A size of zero would make the default maker
    // return no pixels at all, so those cases bring 100 bytes of their own. The same 100 bytes are
    // the short data, where 64 * 48 * 2 = 6144 are needed.
    const Bad cases[] = {
        {"no columns", [](PipelineImageSpec& s) { s.columns = 0; s.pixels = [](int, int) { return std::vector<std::uint8_t>(100, 1); }; }},
        {"no rows", [](PipelineImageSpec& s) { s.rows = 0; s.pixels = [](int, int) { return std::vector<std::uint8_t>(100, 1); }; }},
        {"bits allocated 32", [](PipelineImageSpec& s) { s.bits = 32; s.stored = 32; }},
        {"stored above allocated", [](PipelineImageSpec& s) { s.bits = 8; s.stored = 12; s.pixels = BytesOf(1, [](int, int, int) { return 1; }); }},
        {"short pixel data", [](PipelineImageSpec& s) { s.pixels = [](int, int) { return std::vector<std::uint8_t>(100, 1); }; }},
        {"rgb of 16 bits", [](PipelineImageSpec& s) { s.samples = 3; s.photometric = "RGB"; s.extraLines = "(0028,0006) US 0"; }},
    };
    for (const Bad& bad : cases) {
        // A fresh spec for each case, so that one defect does not carry over into the next.
        PipelineImageSpec desc;
        bad.change(desc);
        EXPECT_NE(DTM_SUCCESS, Load(pipeline, desc)) << bad.name;
    }
    EXPECT_NE(DTM_SUCCESS, pipeline.Initialize(m_app.Get(), CString((m_dir + "/none.dcm").c_str()), CSize(8, 8), 0));
    WriteBytes(m_dir + "/junk.dcm", std::vector<std::uint8_t>(300, 0x41));
    EXPECT_NE(DTM_SUCCESS, pipeline.Initialize(m_app.Get(), CString((m_dir + "/junk.dcm").c_str()), CSize(8, 8), 0));
    // The cast selects the overload that takes an object; a bare nullptr does not say which one is
    // meant.
    EXPECT_EQ(DTM_ERROR_INVALID_DCMAPP, pipeline.Initialize(m_app.Get(), static_cast<CDcmObject*>(nullptr), CSize(8, 8), 0));
    EXPECT_NE(DTM_SUCCESS, pipeline.Initialize(m_app.Get(), CSize(8, 8), 0));  // the junk holds no frame
    EXPECT_EQ(DTM_ERROR_INVALID_DCMAPP, pipeline.ApllyGSPSObject(m_app.Get(), static_cast<CDcmObject*>(nullptr)));

    // Rendered again without a new load: pixels and size must still be those of the first image,
    // after all the failures above.
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize after;
    EXPECT_EQ(shown, Result(pipeline, after));
    EXPECT_EQ(before, after);
}

// A presentation state made by dcmpsmk, its window, rotation and flip changed, applied from
// its file and as an object: the result is dcmp2pgm's rendering of the image with it.
TEST_F(PipelineFiles, PresentationStateMatchesDcmp2pgm)
{
    PipelineImageSpec desc;
    desc.extraLines = "(0028,1050) DS [200]\n(0028,1051) DS [300]";
    const std::string image = MakePipelineImage(m_dir, desc);
    const std::string state = m_dir + "/state.dcm";
    const std::string pgm = m_dir + "/state.pgm";
    ASSERT_TRUE(RunTool("dcmpsmk +Vw " + Quote(image) + " " + Quote(state)));
    // The state gets a window other than the image's own (350 and 600 against 200 and 300), a
    // quarter turn and a mirror. If the pipeline passed over one of them, the comparison would
    // fail.
    ASSERT_TRUE(RunTool("dcmodify -nb -m '(0028,3110)[0].(0028,1050)=350' -m '(0028,3110)[0].(0028,1051)=600' "
                        "-i '(0070,0042)=90' -i '(0070,0041)=Y' " + Quote(state)));
    ASSERT_TRUE(RunTool("dcmp2pgm -p " + Quote(state) + " " + Quote(image) + " " + Quote(pgm)));
    int width = 0;
    int height = 0;
    const auto expected = ReadPGM(pgm, width, height);
    // The turn swaps the sides: a 64 x 48 image comes out 48 wide and 64 high.
    ASSERT_EQ(kHeight, width);
    ASSERT_EQ(kWidth, height);

    CXDIPP pipeline;
    // A state applies to an image, so without one the call is refused.
    EXPECT_EQ(DTM_ERROR_INVALID_DCMAPP, pipeline.ApllyGSPSObject(m_app.Get(), CString(state.c_str())));  // no image yet
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(m_app.Get(), CString(image.c_str()), CSize(kWidth, kHeight), 0));
    // Before the state is applied the image's own window is in force, width 300 and level 200.
    EXPECT_EQ(std::make_pair(300, 200), DefaultWindow(pipeline));
    ASSERT_EQ(DTM_SUCCESS, pipeline.ApllyGSPSObject(m_app.Get(), CString(state.c_str())));
    EXPECT_EQ(270, pipeline.GetRotation());  // turned after the mirror, as the creator does
    EXPECT_EQ(1, pipeline.GetHFlip());
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize size;
    const auto fromFile = Result(pipeline, size);
    // Checked before the loop, which indexes the result by the length of the expected picture.
    ASSERT_EQ(CSize(kHeight, kWidth), size);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LE(std::abs(fromFile[i] - expected[i]), 1) << i % static_cast<size_t>(width) << ", " << i / static_cast<size_t>(width);
    }

    CxDcmParser reader;
    ASSERT_EQ(DTM_SUCCESS, reader.Initialize(m_app.Get(), CString(state.c_str()), 1));
    CXDIPP again;
    ASSERT_EQ(DTM_SUCCESS, again.Initialize(m_app.Get(), CString(image.c_str()), CSize(kWidth, kHeight), 0));
    // Now the state comes as an object. The result must equal the one from the file exactly, not
    // just within one level.
    ASSERT_EQ(DTM_SUCCESS, again.ApllyGSPSObject(m_app.Get(), reader.GetHeader()));
    ASSERT_EQ(DTM_SUCCESS, again.Render());
    EXPECT_EQ(fromFile, Result(again, size));
    EXPECT_NE(DTM_SUCCESS, again.ApllyGSPSObject(m_app.Get(), CString((m_dir + "/none.dcm").c_str())));

    // A decoded frame after the file: the parser's data set is not that frame's.
    Frame frame(kWidth, kHeight, "MONOCHROME2");
    // After this the pipeline shows a frame that came without a data set, so the state has nothing
    // to be applied to.
    ASSERT_EQ(DTM_SUCCESS, again.Initialize(&frame.data, CSize(kWidth, kHeight), 4095, 0, 0, 0, 0));
    EXPECT_EQ(DTM_ERROR_INVALID_DCMAPP, again.ApllyGSPSObject(m_app.Get(), reader.GetHeader()));
}

// A grey image with a supplemental palette shows the palette's colour where it maps the
// value, and elsewhere the grey that DCMTK shows for the image without colour.
TEST_F(PipelineFiles, SupplementalPaletteShowsColourOverGrey)
{
    PipelineImageSpec desc;
    // Red is full and the other two are zero for the 64 mapped values, 100 to 163. Coloured pixels
    // are pure red and cannot be mistaken for grey.
    desc.files["on.raw"] = Words(std::vector<std::uint16_t>(64, 65535));
    desc.files["off.raw"] = Words(std::vector<std::uint16_t>(64, 0));
    desc.extraLines = "(0028,1101) US 64\\100\\16\n(0028,1102) US 64\\100\\16\n(0028,1103) US 64\\100\\16\n"
                      "(0028,1201) OW =on.raw\n(0028,1202) OW =off.raw\n(0028,1203) OW =off.raw";
    const std::string file = MakePipelineImage(m_dir, desc);
    const std::string pgm = m_dir + "/grey.pgm";
    // The reference is the grey picture with level 350 and width 600. The pipeline gets the same
    // window below, or the unmapped pixels could not agree.
    ASSERT_TRUE(RunTool("dcmj2pnm +Ww 350 600 " + Quote(file) + " " + Quote(pgm)));
    int width = 0;
    int height = 0;
    const auto grey = ReadPGM(pgm, width, height);
    ASSERT_EQ(kWidth * kHeight, width * height);

    CxDcmParser parser;
    ASSERT_EQ(DTM_SUCCESS, parser.Initialize(m_app.Get(), CString(file.c_str()), 0));
    BYTE* pixels = nullptr;
    DWORD length = 0;
    ASSERT_EQ(DTM_SUCCESS, parser.GetAFrame(0, pixels, length, 0));
    const std::unique_ptr<BYTE[]> owned(pixels);
    Frame frame(kWidth, kHeight, "MONOCHROME2");
    DcmFileObject object;
    ASSERT_TRUE(object.Load(file));
    CXDIPP pipeline;
    // The object supplies the palette and the frame the pixels, which are the same ramp as in the
    // file. The argument 3 is the kind of conversion, here the supplemental palette.
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&object, &frame.data, CSize(kWidth, kHeight), 4095, 0, 3, 0, 0, 0));
    pipeline.UpdateVOILUT_ABS(350, 600);
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize size;
    int channels = 0;
    const auto shown = Result(pipeline, size, channels);
    // The result has three channels although the image is grey; the indexing below relies on that.
    ASSERT_EQ(3, channels);
    ASSERT_EQ(CSize(kWidth, kHeight), size);
    int coloured = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            const int value = RampValue(x, y);
            // The first mapped value is 100 and there are 64 entries, so 163 is the last one
            // coloured and 164 is grey again.
            if (value >= 100 && value < 164) {
                ++coloured;
                EXPECT_GE(shown[3 * i], 250) << x << ", " << y;
                EXPECT_EQ(0, shown[3 * i + 1] + shown[3 * i + 2]) << x << ", " << y;
            } else {
                // Outside the palette all three channels must carry DCMTK's grey.
                for (int c = 0; c < 3; ++c) {
                    ASSERT_LE(std::abs(shown[3 * i + static_cast<size_t>(c)] - grey[i]), 1) << x << ", " << y;
                }
            }
        }
    }
    // Makes sure the colour branch ran at all. The first 8 x 8 block alone, with values 100 to
    // 156, gives 64 such pixels.
    EXPECT_GT(coloured, 20);
}

// ---------------------------------------------------------------------------------------
// Rendering against dcmj2pnm: every image of the table in every geometry.

// How a table image reaches the pipeline.
enum class Route {
    File,    // Initialize with the file's path
    Object,  // Initialize with the object read whole
    Frame,   // Initialize with a decoded frame; the kind says which conversion runs
};

// One image of the table with the window for both renderers. dcmtkWindow and the level and width
// pair must describe the same window, or the comparison means nothing. Entries are filled by
// position, so new fields belong at the end, with a default.
struct ImageCase {
    const char* name;
    // A function and not a finished spec: each call builds a new one, so the test can ask for it
    // several times without sharing state.
    std::function<PipelineImageSpec()> desc;
    std::string dcmtkWindow;  // dcmj2pnm's VOI options
    int level = 0;            // the pipeline's window; width 0 keeps the image's own
    int width = 0;
    Route route = Route::File;
    // Used on the frame route; the other two routes do not pass it on.
    int kind = 0;
    // dcmj2pnm's scaler moves signed 8-bit values by a few levels against its own unzoomed
    // picture, so zoomed pictures of such images are not compared.
    bool zoomedByDcmtk = true;
};

// One geometry: pipeline settings and the dcmj2pnm options that give the same picture.
struct Geometry {
    const char* name;
    int rotation;
    int flip;
    double zoom;
    const char* options;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside the
// type. With it a failure shows the case's name instead of the bytes of the struct.
void PrintTo(const ImageCase& image, std::ostream* out)
{
    *out << image.name;
}

void PrintTo(const Geometry& geometry, std::ostream* out)
{
    *out << geometry.name;
}

// Lookup table entries f(0), f(1) and so on, cut to 16 bits by the cast.
std::vector<std::uint16_t> Table(int entries, const std::function<int(int)>& f)
{
    std::vector<std::uint16_t> t(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        t[static_cast<size_t>(i)] = static_cast<std::uint16_t>(f(i));
    }
    return t;
}

// Wraps the given lines into a sequence of one item. items must end in a newline, as the delimiter
// follows directly; the result has none at its end, like the other extra lines.
std::string Sequence(const std::string& tag, const std::string& items)
{
    return "(" + tag + ") SQ (Sequence with undefined length #=1)\n  (fffe,e000) na (Item with undefined length #=3)\n"
           + items + "  (fffe,e00d) na (ItemDelimitationItem)\n(fffe,e0dd) na (SequenceDelimitationItem)";
}

// A rectangle and a diagonal in a 1-bit overlay plane, first pixel in the lowest bit.
std::vector<std::uint8_t> OverlayBits()
{
    std::vector<std::uint8_t> bits(kWidth * kHeight / 8, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((y >= 10 && y < 20 && x >= 8 && x < 40) || x == y) {
                const int i = y * kWidth + x;
                // Pixel (1, 1) is number 65 and so goes to byte 8 as 1 << 1 = 0x02. The OR keeps
                // the pixels already set in that byte.
                bits[static_cast<size_t>(i / 8)] = static_cast<std::uint8_t>(bits[static_cast<size_t>(i / 8)] | (1 << (i % 8)));
            }
        }
    }
    return bits;
}

// Entries without a level and width keep the window or table that the image brings along; their
// dcmj2pnm option picks that same one, or is empty for colour. Where numbers are given they stand
// on both sides. The pixel functions scale the ramp, 100 to 572, to suit each case.
const ImageCase kImages[] = {
    {"mr_unsigned16_own_window",
     [] {
         PipelineImageSpec s;
         s.stored = 16;
         // The values reach 57200, so a reader that takes the words as signed would turn the
         // bright part negative.
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 100; });  // beyond 32767
         s.extraLines = "(0028,1050) DS [35000]\n(0028,1051) DS [50000]";
         return s;
     },
     "+Wi 1"},
    {"ct_signed16_rescale",
     [] {
         PipelineImageSpec s;
         s.stored = 16;
         s.pixelRepresentation = 1;
         // Stored values run from -800 to 1088 and after the rescale from -1824 to 64, so the
         // window from -1600 to 0 clips at both ends.
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 4 - 1200; });
         s.extraLines = "(0028,1052) DS [-1024]\n(0028,1053) DS [1]";
         return s;
     },
     "+Ww -800 1600", -800, 1600},
    {"ct_signed12_rescale_object",
     [] {
         PipelineImageSpec s;
         s.pixelRepresentation = 1;
         // The values from -1200 to 1632 fit into 12 signed bits. The mask clears the upper four
         // bits, so the sign has to be taken from bit 11: -1200 is stored as 0x0B50.
         s.pixels = WordsOf([](int x, int y) { return (RampValue(x, y) * 6 - 1800) & 0x0FFF; });  // no sign bits above
         s.extraLines = "(0028,1052) DS [-100]\n(0028,1053) DS [2]";
         return s;
     },
     "+Ww 0 4000", 0, 4000, Route::Object},
    {"ct_unsigned12_negative_rescale",
     [] {
         PipelineImageSpec s;
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 6; });
         // A fractional slope: 600 to 3432 becomes -724 to 692, which puts negative values into an
         // unsigned image.
         s.extraLines = "(0028,1052) DS [-1024]\n(0028,1053) DS [0.5]";
         return s;
     },
     "+Ww -300 1400", -300, 1400},
    {"mr_modality_lut",
     [] {
         PipelineImageSpec s;
         // A falling table: brighter stored values give smaller outputs, 19600 down to 17712 for
         // the ramp. The smallest entry, 20000 - 4095 * 4 = 3620, still fits into an unsigned
         // word.
         s.files["mlut.raw"] = Words(Table(4096, [](int i) { return 20000 - i * 4; }));
         s.extraLines = Sequence("0028,3000", "    (0028,3002) US 4096\\0\\16\n    (0028,3004) LO [OD]\n"
                                              "    (0028,3006) OW =mlut.raw\n");
         return s;
     },
     "+Ww 18400 2000", 18400, 2000},
    // The header's VOI LUT Function: the window through the sigmoid.
    {"mr_sigmoid",
     [] {
         PipelineImageSpec s;
         s.stored = 12;
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 6; });
         s.extraLines = "(0028,1050) DS [1500]\n(0028,1051) DS [1200]\n(0028,1056) CS [SIGMOID]";
         return s;
     },
     "+Wi 1"},
    {"frame_sigmoid",
     [] {
         PipelineImageSpec s;
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 6; });
         s.extraLines = "(0028,1050) DS [2000]\n(0028,1051) DS [3000]\n(0028,1056) CS [SIGMOID]";
         return s;
     },
     "+Wi 1", 2000, 3000, Route::Frame},
    {"grey8",
     [] {
         PipelineImageSpec s;
         s.bits = 8;
         s.stored = 8;
         // Divided by 3 the ramp runs from 33 to 190 and fits into a byte.
         s.pixels = BytesOf(1, [](int x, int y, int) { return RampValue(x, y) / 3; });
         return s;
     },
     "+Ww 128 256", 128, 256},
    {"grey8_signed",
     [] {
         PipelineImageSpec s;
         s.bits = 8;
         s.stored = 8;
         s.pixelRepresentation = 1;
         // The same picture shifted by 128, from -95 to 62. The mask leaves the two's complement
         // byte.
         s.pixels = BytesOf(1, [](int x, int y, int) { return (RampValue(x, y) / 3 - 128) & 0xFF; });
         return s;
     },
     "+Ww 0 256", 0, 256, Route::File, 0, false},
    {"cr_voi_lut",
     [] {
         PipelineImageSpec s;
         s.pixels = WordsOf([](int x, int y) { return RampValue(x, y) * 6; });
         // A curved table that a linear window could not imitate: 2048 maps to 1024. The last
         // entry is 4094, inside the 12 bits of the descriptor.
         s.files["voi.raw"] = Words(Table(4096, [](int i) { return i * i / 4096; }));
         s.extraLines = Sequence("0028,3010", "    (0028,3002) US 4096\\0\\12\n    (0028,3003) LO [CURVE]\n"
                                              "    (0028,3006) OW =voi.raw\n");
         return s;
     },
     "+Wl 1"},
    {"monochrome1",
     [] {
         PipelineImageSpec s;
         s.photometric = "MONOCHROME1";
         return s;
     },
     "+Ww 350 600", 350, 600},
    {"rgb",
     [] {
         PipelineImageSpec s;
         s.photometric = "RGB";
         s.samples = 3;
         s.bits = 8;
         s.stored = 8;
         s.extraLines = "(0028,0006) US 0";
         // Each channel has its own pattern, a ramp across, a ramp down and blocks, so swapped
         // channels or swapped axes would show. The largest value is 63 * 4 = 252.
         s.pixels = BytesOf(3, [](int x, int y, int c) { return c == 0 ? x * 4 : c == 1 ? y * 5 : ((x / 8 + y / 8) % 2) * 200; });
         return s;
     },
     ""},
    {"frame_monochrome2",
     [] { return PipelineImageSpec(); },
     "+Ww 350 600", 350, 600, Route::Frame},
    {"frame_monochrome1",
     [] {
         PipelineImageSpec s;
         s.photometric = "MONOCHROME1";
         return s;
     },
     "+Ww 350 600", 350, 600, Route::Frame},
    {"frame_palette_colour",
     [] {
         PipelineImageSpec s;
         s.photometric = "PALETTE COLOR";
         s.bits = 8;
         s.stored = 8;
         s.pixels = BytesOf(1, [](int x, int y, int) { return (RampValue(x, y) / 3) & 0xFF; });
         // Red rises, green falls and blue repeats every 64 entries, so the three tables cannot be
         // exchanged unnoticed. The largest blue entry is 63 * 1024 = 64512, still within 16 bits.
         s.files["red.raw"] = Words(Table(256, [](int i) { return i * 257; }));
         s.files["green.raw"] = Words(Table(256, [](int i) { return (255 - i) * 257; }));
         s.files["blue.raw"] = Words(Table(256, [](int i) { return (i % 64) * 1024; }));
         s.extraLines = "(0028,1101) US 256\\0\\16\n(0028,1102) US 256\\0\\16\n(0028,1103) US 256\\0\\16\n"
                        "(0028,1201) OW =red.raw\n(0028,1202) OW =green.raw\n(0028,1203) OW =blue.raw";
         return s;
     },
     "", 0, 0, Route::Frame, 2},
    {"frame_overlay_plane",
     [] {
         PipelineImageSpec s;
         s.files["overlay.raw"] = OverlayBits();
         // Rows and columns here are kHeight and kWidth written out; they must change with those
         // constants, as OverlayBits is sized by them.
         s.extraLines = "(6000,0010) US 48\n(6000,0011) US 64\n(6000,0040) CS [G]\n(6000,0050) SS 1\\1\n"
                        "(6000,0100) US 1\n(6000,0102) US 0\n(6000,3000) OW =overlay.raw";
         return s;
     },
     "+Ww 350 600", 350, 600, Route::Frame, 5},
};

// flip90 needs a vertical mirror in dcmj2pnm where flip needs a horizontal one: a quarter turn
// swaps the axes, so a horizontal mirror on one side of the turn equals a vertical one on the
// other.
const Geometry kGeometries[] = {
    {"plain", 0, 0, 1.0, ""},           {"r90", 90, 0, 1.0, "+Rr"},       {"r180", 180, 0, 1.0, "+Rtd"},
    {"r270", 270, 0, 1.0, "+Rl"},       {"flip", 0, 1, 1.0, "+Lh"},       {"flip90", 90, 1, 1.0, "+Lv +Rr"},
    {"zoom2", 0, 0, 2.0, "+Sxf 2"},
};

class PipelineAgainstDcmtk : public PipelineFiles,
                             public ::testing::WithParamInterface<std::tuple<ImageCase, Geometry>> {
protected:
    // Loads the file by the case's route.
    int LoadCase(CXDIPP& pipeline, const ImageCase& image, const std::string& file)
    {
        const CSize view(kWidth, kHeight);
        if (image.route == Route::File) {
            return pipeline.Initialize(m_app.Get(), CString(file.c_str()), view, 0);
        }
        CxDcmParser& parser = m_source;
        EXPECT_EQ(DTM_SUCCESS, parser.Initialize(m_app.Get(), CString(file.c_str()), image.route == Route::Object ? 1 : 0));
        if (image.route == Route::Object) {
            return pipeline.Initialize(m_app.Get(), parser.GetHeader(), view, 0);
        }
        BYTE* pixels = nullptr;
        DWORD length = 0;
        EXPECT_EQ(DTM_SUCCESS, parser.GetAFrame(0, pixels, length, 0));
        // GetAFrame hands over a buffer that the caller has to free; this also frees it when
        // Initialize fails.
        const std::unique_ptr<BYTE[]> owned(pixels);
        // The attributes come from the spec and not from the parsed file, so they must match what
        // MakePipelineImage has written.
        const PipelineImageSpec desc = image.desc();
        CLData frame;
        frame.m_pPixels = pixels;
        frame.m_nPixelLength = length;
        frame.m_nColumns = desc.columns;
        frame.m_nRows = desc.rows;
        frame.m_nSamplesPerPixel = static_cast<WORD>(desc.samples);
        frame.m_nBitsAllocated = static_cast<WORD>(desc.bits);
        frame.m_nBitsStored = static_cast<WORD>(desc.stored);
        frame.m_strPhotometric = CString(desc.photometric.c_str());
        DcmFileObject object;
        EXPECT_TRUE(object.Load(file));
        return pipeline.Initialize(&object, &frame, view, 4095, 0, image.kind, 0, 0, 0);
    }

    CxDcmParser m_source;  // holds the object that a pipeline on an object borrows
};

TEST_P(PipelineAgainstDcmtk, RenderingMatches)
{
    const auto& [image, g] = GetParam();
    // Skips the one pairing for which dcmj2pnm gives no usable reference; the unzoomed geometries
    // of that image still run.
    if (g.zoom != 1.0 && !image.zoomedByDcmtk) {
        GTEST_SKIP() << "dcmj2pnm's zoomed picture of this image differs from its own unzoomed one";
    }
    const std::string file = MakePipelineImage(m_dir, image.desc());
    const std::string pnm = m_dir + "/out.pnm";
    ASSERT_TRUE(RunTool("dcmj2pnm " + image.dcmtkWindow + " " + g.options + " " + Quote(file) + " " + Quote(pnm)));
    int pw = 0;
    int ph = 0;
    int pc = 0;
    const auto expected = ReadPNM(pnm, pw, ph, pc);
    ASSERT_FALSE(expected.empty());

    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, LoadCase(pipeline, image, file));
    // A width of 0 marks images that keep their own window, so the pipeline must not be given one.
    if (image.width != 0) {
        pipeline.UpdateVOILUT_ABS(image.level, image.width);
    }
    // Zoom, turn and mirror are set after the load, because loading fits the image to the view and
    // would replace the zoom.
    pipeline.UpdateZoom_ABS(g.zoom);
    pipeline.UpdateRotate_ABS(g.rotation);
    if (g.flip) {
        pipeline.UpdateHFlip_Toggle();
    }
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    CSize size;
    int channels = 0;
    const auto actual = Result(pipeline, size, channels);
    // These three have to hold before the loops, which index the pipeline's result with the width
    // and channels of the PNM file.
    ASSERT_EQ(pw, size.cx);
    ASSERT_EQ(ph, size.cy);
    ASSERT_EQ(pc, channels);

    // Tolerance: one grey level. The windows are wide (256 and more): the windowing ramps
    // over the width from centre - width / 2, DICOM (and DCMTK) over width - 1 from
    // centre - 0.5, which parts by up to 255 / width levels. MONOCHROME1 two, as the
    // windowing inverts after rounding where DCMTK inverts before. Zoomed, DCMTK replicates
    // source pixels where the image creator interpolates linearly between pixel centres, so
    // the two sample one picture up to one output pixel apart: a zoomed value is compared
    // with the range of DCMTK's values around it.
    const int tolerance = image.desc().photometric == "MONOCHROME1" ? 2 : 1;
    // Unzoomed, the neighbourhood is the pixel itself, so low and high are both DCMTK's value
    // there. Zoomed, it is up to 3 x 3 pixels, fewer at the border.
    const int reach = g.zoom == 1.0 ? 0 : 1;
    const size_t stride = static_cast<size_t>(pw * pc);
    auto index = [&](int x, int y, int c) { return static_cast<size_t>(y) * stride + static_cast<size_t>(x * pc + c); };
    int worst = 0;
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            for (int c = 0; c < pc; ++c) {
                // Starts as an empty range, low above high, so the first neighbour sets both ends.
                // The pixel itself is among the neighbours, so the range is never left empty.
                int low = 255;
                int high = 0;
                for (int ny = std::max(y - reach, 0); ny <= std::min(y + reach, ph - 1); ++ny) {
                    for (int nx = std::max(x - reach, 0); nx <= std::min(x + reach, pw - 1); ++nx) {
                        low = std::min<int>(low, expected[index(nx, ny, c)]);
                        high = std::max<int>(high, expected[index(nx, ny, c)]);
                    }
                }
                const int value = actual[index(x, y, c)];
                // The distance to the range, 0 inside it: with 100 to 110, a value of 112 gives 2
                // and one of 97 gives 3.
                const int d = std::max({low - value, value - high, 0});
                // Reports the first pixel out of tolerance and no more: worst is raised after this
                // check and stays above the tolerance from then on. A wrong picture would
                // otherwise print thousands of lines.
                if (d > tolerance && worst <= tolerance) {
                    ADD_FAILURE() << "first at (" << x << ", " << y << ") channel " << c << ": " << value << " outside "
                                  << low << " ... " << high;
                }
                worst = std::max(worst, d);
            }
        }
    }
    EXPECT_LE(worst, tolerance);
}

// Every image meets every geometry, 16 x 7 = 112 tests. Test names must be unique and made of
// letters, digits and underscores, and so must the names in the two tables; rgb turned by 90
// degrees becomes rgb_r90.
INSTANTIATE_TEST_SUITE_P(Table, PipelineAgainstDcmtk, ::testing::Combine(::testing::ValuesIn(kImages), ::testing::ValuesIn(kGeometries)),
                         [](const ::testing::TestParamInfo<PipelineAgainstDcmtk::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
