// Pictures as the capture set takes them: top-down rows, BGR to RGB, sizes over 512 scaled with
// a width that is a multiple of 4 and pixels within 2 levels of numpy's bilinear resampling; the
// capture of every 3D frame and the save of raw MPR frames.
#include "CineBarFixture.h"

#include "api/framework/Param2DIds.h"
#include "api/render2d/VCapturePixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace capture_pixels_test {

// The longer side becomes 512 and the other is scaled and rounded down: 600x400 gives 400 * 512 /
// 600 = 341.3, so 341. A scaled width is then lowered to a multiple of 4: 530x1000 gives 271.4,
// then 271, then 268. Heights are not lowered that way, as 153 and 9 show, and a picture that
// already fits keeps its size, even a width of 1.
TEST(CapturePixels, LargePicturesAreScaledTo512WithAWidthOfFour)
{
    const struct {
        int width, height, newWidth, newHeight;
    } cases[] = {{600, 400, 512, 341}, {512, 512, 512, 512}, {1000, 300, 512, 153}, {530, 1000, 268, 512},
                 {513, 10, 512, 9},    {1024, 1024, 512, 512}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        int w = 0;
        int h = 0;
        CVCapturePixels::TargetSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.newWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.newHeight) << c.width << "x" << c.height;
    }
}

TEST(CapturePixels, RowsComeTopDownAndColoursAsRGB)
{
    // Two rows of two pixels, bottom-up, rows padded to 4 bytes.
    const unsigned char bgr24[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    _FRAME_INFO info;
    std::vector<unsigned char> pixels;
    // A row is 6 bytes of pixels and 2 of padding, so the second stored row starts at byte 8. It
    // is the top row, and its first pixel 7, 8, 9 comes out as 9, 8, 7.
    ASSERT_TRUE(CVCapturePixels::Convert(bgr24, 2, 2, 24, 8, info, pixels));
    EXPECT_EQ(info.nSamplesPerPixel, 3);
    EXPECT_EQ(info.strPhotometric, CString(L"RGB"));
    EXPECT_EQ(pixels, (std::vector<unsigned char>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    // The fourth byte of each pixel, 99 here, is dropped, which leaves three samples per pixel.
    const unsigned char bgra[] = {1, 2, 3, 99, 4, 5, 6, 99};
    ASSERT_TRUE(CVCapturePixels::Convert(bgra, 2, 1, 32, 8, info, pixels));
    EXPECT_EQ(pixels, (std::vector<unsigned char>{3, 2, 1, 6, 5, 4}));
    // Grey rows hold 2 pixels in a stride of 4; the two padding zeros must not reach the output.
    const unsigned char grey[] = {10, 20, 0, 0, 30, 40, 0, 0};
    ASSERT_TRUE(CVCapturePixels::Convert(grey, 2, 2, 8, 4, info, pixels));
    EXPECT_EQ(info.nSamplesPerPixel, 1);
    EXPECT_EQ(info.strPhotometric, CString(L"MONOCHROME2"));
    EXPECT_EQ(pixels, (std::vector<unsigned char>{30, 40, 10, 20}));
    for (int bits : {1, 4, 16})
        EXPECT_FALSE(CVCapturePixels::Convert(grey, 2, 2, bits, 4, info, pixels)) << bits;
    EXPECT_FALSE(CVCapturePixels::Convert(grey, 0, 0, 8, 4, info, pixels));
    EXPECT_FALSE(CVCapturePixels::Convert(nullptr, 2, 2, 8, 4, info, pixels));
    // Two 24-bit pixels need 6 bytes, more than the stride of 4.
    EXPECT_FALSE(CVCapturePixels::Convert(grey, 2, 2, 24, 4, info, pixels)) << "a stride shorter than a row";
}

TEST(CapturePixels, ResizedPixelsMatchNumpyBilinear)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pelidor-resize-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The second case is the one whose width is lowered, from 271 to 268. The reference keeps the
    // scale 512 / 1000 there, so the last source columns must be left out, not squeezed in.
    const struct {
        int width, height, channels;
    } cases[] = {{600, 400, 3}, {530, 1000, 1}, {1024, 1024, 3}};
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels);
        std::vector<unsigned char> source(static_cast<size_t>(c.width) * c.height * c.channels);
        // Smooth ramps with some noise, so that both interpolation and rounding show.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < c.channels; ++k)
                    source[(static_cast<size_t>(y) * c.width + x) * c.channels + k] =
                        static_cast<unsigned char>((x * 3 + y * 2 + k * 50 + static_cast<int>(random() % 9)) & 0xFF);
        _FRAME_INFO info;
        info.nColumns = static_cast<WORD>(c.width);
        info.nRows = static_cast<WORD>(c.height);
        info.nSamplesPerPixel = static_cast<short>(c.channels);
        // FitTo512 changes both the pixels and the size in info, so it works on a copy and the
        // source stays available for the reference.
        std::vector<unsigned char> pixels = source;
        ASSERT_TRUE(CVCapturePixels::FitTo512(info, pixels));
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the script reads it.
        std::ofstream(folder / "in.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(source.data()), static_cast<std::streamsize>(source.size()));
        std::ofstream(folder / "out.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // The reference maps pixel centres: output n lies at (n + 0.5) / s - 0.5 in the source,
        // clipped to its edges. From 1024 to 512, s is 0.5 and output 0 lies at 0.5, halfway
        // between source pixels 0 and 1. The lower index is capped at size - 2 so that its
        // neighbour i + 1 exists. The script prints the largest difference with its fraction cut
        // off.
        const std::string script =
            "import numpy as np, sys\n"
            "w, h, c, nw, nh = map(int, sys.argv[2:7])\n"
            "src = np.fromfile(sys.argv[1] + '/in.raw', np.uint8).reshape(h, w, c).astype(np.float64)\n"
            "out = np.fromfile(sys.argv[1] + '/out.raw', np.uint8).reshape(nh, nw, c).astype(np.float64)\n"
            "s = 512.0 / max(w, h)\n"
            "def axis(n, size):\n"
            "    p = np.clip((np.arange(n) + 0.5) / s - 0.5, 0, size - 1)\n"
            "    i = np.minimum(np.floor(p).astype(int), max(size - 2, 0))\n"
            "    return i, p - i\n"
            "xi, xf = axis(nw, w)\n"
            "yi, yf = axis(nh, h)\n"
            "top = src[yi][:, xi] * (1 - xf)[None, :, None] + src[yi][:, xi + 1] * xf[None, :, None]\n"
            "bot = src[yi + 1][:, xi] * (1 - xf)[None, :, None] + src[yi + 1][:, xi + 1] * xf[None, :, None]\n"
            "ref = top * (1 - yf)[:, None, None] + bot * yf[:, None, None]\n"
            "print(int(np.abs(ref - out).max()))\n";
        std::ofstream(folder / "check.py") << script;
        std::string output;
        // The size that FitTo512 left in info is passed on as nw and nh; the reshape in the script
        // fails if it does not agree with the number of bytes written.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(folder / "check.py") + " " +
                                       testkit::Quote(folder) + " " + std::to_string(c.width) + " " +
                                       std::to_string(c.height) + " " + std::to_string(c.channels) + " " +
                                       std::to_string(info.nColumns) + " " + std::to_string(info.nRows),
                                   &output),
                  0)
            << output;
        EXPECT_LE(std::stoi(output), 2);
    }
    std::filesystem::remove_all(folder);
}

// ---- 3D capture and MPR save ----

// Answers the doubles of zoom and spacing and the raw MPR frames.
class MPRParams : public view_fixture::Params {
public:
    // GetParam casts the caller's void pointer to this struct, so the order and types of its
    // members must match what the caller passes for a raw frame.
    struct Raw {
        int bytesPerPixel;
        unsigned char* pixels;
        int width;
        int height;
    };
    // Frames and sizes run in parallel: sizes needs an entry for each frame, as the index is
    // checked against frames alone.
    std::vector<std::vector<unsigned char>> frames;
    std::vector<CSize> sizes;
    // The index of a frame that is answered with null pixels; -1 matches no frame.
    int nullFrame = -1;
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The id arrives packed, so the parameter id and the frame index are taken out of it
        // separately.
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DZoom: *static_cast<double*>(value) = 2.0; return 2;
        // The caller must pass room for two doubles here, row spacing first.
        case corbant::kImage2DPixelSpacing:
            static_cast<double*>(value)[0] = 0.5;
            static_cast<double*>(value)[1] = 0.25;
            return 2;
        case corbant::kImage2DRawMPRFrame: {
            // An index out of range answers 0, but nullFrame still answers 2 with null pixels, so
            // the caller has to look at the pointer as well. The pixels stay owned by frames.
            const int k = CVParamIDGen::FetchParamIndex(id);
            auto* raw = static_cast<Raw*>(value);
            if (k < 0 || k >= static_cast<int>(frames.size()))
                return 0;
            *raw = Raw{2, k == nullFrame ? nullptr : frames[static_cast<size_t>(k)].data(),
                       sizes[static_cast<size_t>(k)].cx, sizes[static_cast<size_t>(k)].cy};
            return 2;
        }
        default: return view_fixture::Params::GetParam(id, value, extra);
        }
    }
};

struct UnitBed : cine_fixture::CineBed {
    cine_fixture::StudyData data{std::filesystem::temp_directory_path() /
                                 ("pelidor-mpr-" + std::to_string(::getpid()))};
    MPRParams params;
    explicit UnitBed(const CString& unitName)
    {
        services.relations.data = &data.unit;
        services.dcmApp = &data.app;
        // This object takes the place of the parameter set that the base bed prepared, so it needs
        // the unit set again.
        params.unit = &unit;
        services.relations.params = &params;
        view.SetUnitName(unitName);
    }
};

TEST(CaptureOfAllFrames, A32BitFrameOf3DBecomesRGBWithTheSpacingOverTheZoom)
{
    UnitBed bed(L"VR");
    bed.view.pictureBits = 32;
    CVWndCineControl& bar = bed.MakeBar(1, 3);
    // ProcessButton takes no argument and acts on the hovered button; index 7 is the one expected
    // to capture all frames.
    bar.SetHoverIndex(7);
    bar.ProcessButton();
    const auto& frames = bed.captures.set.frames;
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& frame = frames[static_cast<size_t>(i)];
        EXPECT_TRUE(frame.tagged);
        EXPECT_EQ(frame.number, i);
        EXPECT_EQ(frame.count, 3);
        EXPECT_EQ(frame.info.nSamplesPerPixel, 3);
        // The spacing is divided by the zoom: 0.5 / 2.0 = 0.25 for rows and 0.25 / 2.0 = 0.125 for
        // columns, written with six decimals.
        EXPECT_EQ(frame.info.strPixelSpacingRow, CString(L"0.250000"));
        EXPECT_EQ(frame.info.strPixelSpacingColumn, CString(L"0.125000"));
        // The study's header does hold an orientation, so this checks that it is taken away before
        // the frame is added.
        EXPECT_FALSE(frame.hasOrientation);
    }
    // The recording flag must be back at 0 once the last frame is taken.
    EXPECT_EQ(bar.GetRecordingFlag(), 0);
}

TEST(MPRSave, SixteenBitFramesAreFlippedAndCRIsMonochrome1)
{
    for (const wchar_t* modality : {L"CR", L"CT"}) {
        SCOPED_TRACE(CStringA(modality).GetString());
        UnitBed bed(L"MPR");
        // The modality is set on the volume's common header, separate from the instance header
        // that StudyData reads from its file and that says CT.
        bed.data.unit.GetVolumeData()->GetCommonDcmObject()->SetValue(0x00080060, CString(modality));
        // Frame 1 is smaller: it is centred on a canvas of its second byte.
        bed.params.sizes = {CSize(4, 3), CSize(2, 1)};
        // Frame 0 has 4 * 3 pixels of 2 bytes, so 24 bytes. Frame 1 has 2 * 1 pixels and uses the
        // first four of its eight bytes: 1, 9 and 2, 0.
        bed.params.frames = {std::vector<unsigned char>(24), {1, 9, 2, 0, 3, 0, 4, 0}};
        for (int i = 0; i < 24; ++i)
            bed.params.frames[0][static_cast<size_t>(i)] = static_cast<unsigned char>(i);
        CVWndCineControl& bar = bed.MakeBar(1, 2);
        EXPECT_EQ(bar.CineDICOMSave(), 2);
        const auto& frames = bed.captures.set.frames;
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].label, CString(L"MPR16"));
        EXPECT_EQ(frames[0].info.strPhotometric, CString(CString(modality) == L"CR" ? L"MONOCHROME1" : L"MONOCHROME2"));
        EXPECT_EQ(frames[0].info.nBitsAllocated, 16);
        EXPECT_EQ(frames[0].info.nPixelRepresentation, 1);
        // Rows reversed: the last source row (bytes 16..23) comes first.
        EXPECT_EQ(frames[0].pixels[0], 16);
        // A row takes 8 bytes, so byte 16 starts the third row, which is source row 0.
        EXPECT_EQ(frames[0].pixels[16], 0);
        EXPECT_EQ(frames[1].info.nColumns, 4);
        EXPECT_EQ(frames[1].info.nRows, 3);
        // The middle row holds the small frame at x 1 and 2; the rest is its second byte (9).
        const std::vector<unsigned char> middle(frames[1].pixels.begin() + 8, frames[1].pixels.begin() + 16);
        // The offsets are (4 - 2) / 2 = 1 across and (3 - 1) / 2 = 1 down. Both bytes of a filler
        // pixel are 9, so the row reads filler, 1 9, 2 0, filler.
        EXPECT_EQ(middle, (std::vector<unsigned char>{9, 9, 1, 9, 2, 0, 9, 9}));
    }
}

TEST(MPRSave, ANullFrameAddsNothingAtAll)
{
    UnitBed bed(L"MPR");
    bed.params.sizes = {CSize(2, 2), CSize(2, 2), CSize(2, 2)};
    bed.params.frames = {std::vector<unsigned char>(8, 1), std::vector<unsigned char>(8, 2),
                         std::vector<unsigned char>(8, 3)};
    // With the null frame last, the test shows that all frames are looked at before the first one
    // is added.
    bed.params.nullFrame = 2;
    CVWndCineControl& bar = bed.MakeBar(1, 3);
    EXPECT_EQ(bar.CineDICOMSave(), 0);
    EXPECT_TRUE(bed.captures.set.frames.empty());
    EXPECT_TRUE(bed.layout.commands.empty());
    // Outside "MPR" there is nothing to save.
    UnitBed other(L"VR");
    EXPECT_EQ(other.MakeBar(1, 3).CineDICOMSave(), 0);
}

} // namespace capture_pixels_test
