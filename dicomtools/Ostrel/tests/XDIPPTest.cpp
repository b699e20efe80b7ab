// The display pipeline on decoded frames and raw buffers: fit and zoom arithmetic, state
// operations, result copies, and rendering compared with DCMTK's dcmj2pnm for the same
// window and geometry.
#include "Ostrel/XDIPP.h"

#include "PixelToolsTestUtil.h"

#include "api/instance/LData.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace ostrel_test;

// A 12-bit grey image as 16-bit words.
std::vector<std::uint16_t> Ramp(int width, int height)
{
    std::vector<std::uint16_t> v(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Smooth ramps with blocks: interpolation differs only at the block edges.
            v[static_cast<size_t>(y * width + x)] = static_cast<std::uint16_t>(100 + x * 5 + y * 3 + ((x / 8 + y / 8) % 2) * 40);
        }
    }
    return v;
}

struct Frame {
    std::vector<std::uint16_t> values;
    CLData data;
    Frame(int width, int height, const char* photometric) : values(Ramp(width, height))
    {
        data.m_pPixels = reinterpret_cast<BYTE*>(values.data());
        data.m_nPixelLength = static_cast<DWORD>(values.size() * 2);
        data.m_nColumns = width;
        data.m_nRows = height;
        data.m_nSamplesPerPixel = 1;
        data.m_nBitsAllocated = 16;
        data.m_nBitsStored = 12;
        data.m_strPhotometric = CString(photometric);
    }
};

std::vector<std::uint8_t> Result(CXDIPP& pipeline, CSize& size)
{
    int channels = 0;
    EXPECT_EQ(DTM_SUCCESS, pipeline.GetResultImageInfo(size, channels));
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(size.cx * size.cy * channels));
    unsigned char* p = bottomUp.data();
    EXPECT_EQ(DTM_SUCCESS, pipeline.GetResultImage(p, static_cast<int>(bottomUp.size())));
    // Top row first, as the PGM is.
    std::vector<std::uint8_t> top(bottomUp.size());
    const size_t row = static_cast<size_t>(size.cx * channels);
    for (int r = 0; r < size.cy; ++r) {
        std::copy_n(bottomUp.begin() + static_cast<long>((size.cy - 1 - r) * row), row, top.begin() + static_cast<long>(r * row));
    }
    return top;
}

TEST(DisplayPipeline, FitZoomRotateAndState)
{
    Frame frame(512, 512, "MONOCHROME2");
    CXDIPP pipeline;
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Render());
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(256, 512), 4095, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(0.5, pipeline.GetZoomFactor());
    EXPECT_EQ(CPoint(0, 0), pipeline.GetPanOffset());
    pipeline.UpdateZoom_ABS(1.0);
    pipeline.UpdateZoom_Offset(10);
    EXPECT_NEAR(1.1, pipeline.GetZoomFactor(), 1e-9);
    pipeline.UpdateZoom_ABS(9.95);
    pipeline.UpdateZoom_Offset(10);
    EXPECT_DOUBLE_EQ(10.0, pipeline.GetZoomFactor());
    pipeline.UpdateZoom_ABS(0.12);
    pipeline.UpdateZoom_Offset(-5);
    EXPECT_DOUBLE_EQ(0.1, pipeline.GetZoomFactor());
    pipeline.UpdateRotate_Offset(-90);
    EXPECT_EQ(-90, pipeline.GetRotation());
    pipeline.UpdateRotate_ABS(450);
    EXPECT_EQ(90, pipeline.GetRotation());
    pipeline.UpdatePan_Offset(CPoint(3, 4));
    pipeline.UpdatePan_Offset(CPoint(3, 4));
    EXPECT_EQ(CPoint(6, 8), pipeline.GetPanOffset());
    pipeline.UpdateHFlip_Toggle();
    EXPECT_EQ(1, pipeline.GetHFlip());
    pipeline.UpdateViewSize(CSize(512, 512));
    EXPECT_DOUBLE_EQ(1.0, pipeline.GetZoomFactor());
}

TEST(DisplayPipeline, ResultCopyNeverExceedsTheImage)
{
    Frame frame(64, 64, "MONOCHROME2");
    CXDIPP pipeline;
    ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(64, 64), 4095, 0, 0, 0, 0));
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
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
    pipeline.Inverse();
    pipeline.Inverse();
    pipeline.Render();
    const auto inverted = Result(pipeline, size);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(255 - plain[i], inverted[i]);
    }
    frame.data.m_nPixelLength = 10;  // shorter than the frame
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Initialize(&frame.data, CSize(8, 8), 4095, 0, 0, 0, 0));
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Initialize(nullptr, CSize(8, 8), 4095, 0, 0, 0, 0));
}

TEST(DisplayPipeline, DrawCentresTheResultInTheView)
{
    Frame frame(16, 16, "MONOCHROME2");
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
    dc.FillSolidRect(0, 0, 32, 16, RGB(10, 20, 30));
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, pipeline.Draw(&dc));
    pipeline.UpdateVOILUT_ABS(0, 100);  // everything above the window: white
    ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
    ASSERT_EQ(DTM_SUCCESS, pipeline.Draw(&dc));
    EXPECT_EQ(RGB(10, 20, 30), dc.GetPixel(7, 8));  // left margin of the 32-wide view
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(8, 8));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(23, 8));
    EXPECT_EQ(RGB(10, 20, 30), dc.GetPixel(24, 8));
    dc.SelectObject(old);
}

// One geometry: pipeline settings and the dcmj2pnm options that give the same picture.
struct Geometry {
    const char* name;
    int rotation;
    int flip;
    double zoom;
    const char* options;
};

class PipelineAgainstDcmtk : public ::testing::TestWithParam<Geometry> {};

TEST_P(PipelineAgainstDcmtk, WindowedGeometryMatches)
{
    const Geometry g = GetParam();
    const std::string dir = ScratchDir(std::string("pipeline_") + g.name);
    const int width = 64;
    const int height = 48;
    for (const char* photometric : {"MONOCHROME2", "MONOCHROME1"}) {
        Frame frame(width, height, photometric);
        WriteBytes(dir + "/pixels.raw", Words(frame.values));
        const std::string file =
            MakeDicom(dir, "grey16.dump",
                      {{"@PHOTOMETRIC@", photometric}, {"@ROWS@", std::to_string(height)},
                       {"@COLUMNS@", std::to_string(width)}, {"@INTERCEPT@", "0"}, {"@SLOPE@", "1"}, {"@PIXELS@", "pixels.raw"}},
                      "image.dcm");
        const int centre = 350;
        const int window = 600;
        const std::string pgm = dir + "/out.pgm";
        ASSERT_TRUE(RunTool("dcmj2pnm +Ww " + std::to_string(centre) + " " + std::to_string(window) + " " + g.options + " "
                            + Quote(file) + " " + Quote(pgm)));
        int pw = 0, ph = 0;
        const auto expected = ReadPGM(pgm, pw, ph);
        ASSERT_FALSE(expected.empty());

        CXDIPP pipeline;
        ASSERT_EQ(DTM_SUCCESS, pipeline.Initialize(&frame.data, CSize(width, height), 4095, 0, 0, 0, 0));
        pipeline.UpdateVOILUT_ABS(centre, window);
        pipeline.UpdateZoom_ABS(g.zoom);
        pipeline.UpdateRotate_ABS(g.rotation);
        if (g.flip) {
            pipeline.UpdateHFlip_Toggle();
        }
        ASSERT_EQ(DTM_SUCCESS, pipeline.Render());
        CSize size;
        const auto actual = Result(pipeline, size);
        ASSERT_EQ(pw, size.cx) << photometric;
        ASSERT_EQ(ph, size.cy) << photometric;
        int worst = 0;
        long total = 0;
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                const int d = std::abs(actual[static_cast<size_t>(y * pw + x)] - expected[static_cast<size_t>(y * pw + x)]);
                const bool edge = x == 0 || y == 0 || x == pw - 1 || y == ph - 1;
                if (g.zoom == 1.0 || !edge) {
                    worst = std::max(worst, d);
                }
                total += d;
            }
        }
        // The windowing's inversion of MONOCHROME1 rounds one level apart from DCMTK's.
        const int tolerance = std::string(photometric) == "MONOCHROME1" ? 2 : 1;
        if (g.zoom == 1.0) {
            EXPECT_LE(worst, tolerance) << photometric << " " << g.name;
        } else {
            // Both interpolate linearly, DCMTK with another sampling phase: close on the
            // smooth ramps, apart at the block edges.
            EXPECT_LE(double(total) / (pw * ph), 2.0) << photometric << " " << g.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Geometries, PipelineAgainstDcmtk,
                         ::testing::Values(Geometry{"plain", 0, 0, 1.0, ""}, Geometry{"r90", 90, 0, 1.0, "+Rr"},
                                           Geometry{"r180", 180, 0, 1.0, "+Rtd"}, Geometry{"r270", 270, 0, 1.0, "+Rl"},
                                           Geometry{"flip", 0, 1, 1.0, "+Lh"}, Geometry{"flip90", 90, 1, 1.0, "+Lv +Rr"},
                                           Geometry{"zoom2", 0, 0, 2.0, "+Sxf 2"}),
                         [](const ::testing::TestParamInfo<Geometry>& info) { return std::string(info.param.name); });

}  // namespace
