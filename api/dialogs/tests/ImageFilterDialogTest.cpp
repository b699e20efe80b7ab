// The image filter dialog run modally offscreen: each radio's preview against scipy's and
// numpy's filtering of the same grey and colour input, resized as the dialog resizes; the
// preview sizes; the track bar's strengths; a 1 x 1 image through every filter.
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/render2d/VDlgImageFilter.h"
#include "api/render2d/VImageFilter.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace imagefilterdialogtest {

namespace fs = std::filesystem;

// Queues the steps, then blocks in DOMODAL, whose message loop runs them. OK is sent after the
// steps even if an ASSERT inside them returned early, so the test does not hang on an open dialog.
INT_PTR RunDialog(CVDlgImageFilter& dialog, const std::function<void(CVDlgImageFilter&)>& steps)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] {
        steps(dialog);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

// Sets the strength first and the filter second, so the preview made for the radio already uses
// the new position. A negative position leaves the track bar where the previous call put it.
void Choose(CVDlgImageFilter& d, int radio, int position)
{
    const HWND slider = ::GetDlgItem(d.m_hWnd, CVDlgImageFilter::kStrength);
    // TBM_SETPOS moves the thumb without telling the parent, so the scroll message a user's drag
    // would cause is sent by hand.
    if (position >= 0) {
        ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
        ::SendMessageW(d.m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
    }
    d.CheckRadioButton(CVDlgImageFilter::kNone, CVDlgImageFilter::kHistogram, radio);
    ::SendMessageW(d.m_hWnd, WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED), 0);
}

// Copies the pixels out because the bitmap is released on return. Without a preview the result is
// empty and size and bits are left as they were, so callers initialise bits.
std::vector<unsigned char> PreviewBytes(const CVDlgImageFilter& d, CSize* size, int* bits)
{
    const std::unique_ptr<CVDib> preview = d.CopyPreview();
    if (!preview)
        return {};
    *size = preview->GetDimensions();
    *bits = preview->GetBitCount();
    const unsigned char* p = preview->GetBMPImage();
    return std::vector<unsigned char>(p, p + preview->GetImageBitSize());
}

// A file that cannot be opened gives an empty vector, which the caller's size check then reports.
std::vector<unsigned char> ReadRaw(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Fills the caller's vector and a bitmap with identical pixels, one for the script and one for the
// dialog.
CVDib MakeSource(CSize size, int channels, std::vector<unsigned char>& bytes)
{
    // No padding is added at the row ends. The sizes compared with the script suit this: rows of
    // 40 bytes in grey and 36 * 3 = 108 in colour are multiples of four.
    bytes.resize(static_cast<size_t>(size.cx) * size.cy * channels);
    unsigned seed = 12345;
    for (size_t i = 0; i < bytes.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Smooth structure plus noise, so that every filter changes something.
        const size_t pixel = i / static_cast<size_t>(channels);
        const int x = static_cast<int>(pixel % static_cast<size_t>(size.cx));
        const int y = static_cast<int>(pixel / static_cast<size_t>(size.cx));
        // The sum wraps at 256, which adds sharp edges to the slopes. At 40 x 30 it can reach 195
        // + 87 + 80 + 59 = 421, stored as 165.
        bytes[i] = static_cast<unsigned char>((x * 5 + y * 3 + static_cast<int>(i % 3) * 40 + (seed >> 16) % 60) & 0xFF);
    }
    CVDib dib(size, channels == 1 ? 8 : 24);
    std::copy(bytes.begin(), bytes.end(), dib.GetBMPImage());
    return dib;
}

// The name is also the base name of the script's result file. The channels are those expected of
// the preview, which can be fewer than the source has.
struct Case {
    const char* name;
    int radio;
    int position; // -1: leave the track bar
    int channels;
};

// Lets the script filter the source at full size, then compares each preview in the dialog with
// that result after reducing or enlarging it to the preview size.
void CheckAgainstOracle(CSize size, int channels, const std::vector<Case>& cases)
{
    // The channel count is part of the folder name, so the grey and the colour test do not
    // overwrite each other's files.
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / ("filter-previews-" + std::to_string(channels));
    fs::create_directories(folder);
    std::vector<unsigned char> bytes;
    CVDib source = MakeSource(size, channels, bytes);
    std::ofstream(folder / "source.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string report;
    // Error output is merged into the report, so a script failure shows its cause in the test log.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "filter_previews.py") +
                                   " " + testkit::Quote(folder) + " " + std::to_string(size.cx) + " " +
                                   std::to_string(size.cy) + " " + std::to_string(channels) + " 2>&1",
                               &report),
              0)
        << report;
    const CSize target = CVDlgImageFilter::PreviewSize(size);
    CVDlgImageFilter dialog(channels, source, nullptr);
    RunDialog(dialog, [&](CVDlgImageFilter& d) {
        // All cases share one dialog, so each starts from the state the previous one left,
        // including the track bar. Their order is therefore part of the test.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Choose(d, c.radio, c.position);
            CSize got;
            int bits = 0;
            const std::vector<unsigned char> preview = PreviewBytes(d, &got, &bits);
            EXPECT_EQ(got, target);
            EXPECT_EQ(bits, c.channels == 1 ? 8 : 24);
            std::vector<unsigned char> filtered = ReadRaw(folder / (std::string(c.name) + ".raw"));
            // Catches a missing or truncated result before it is read as an image. It ends the
            // remaining cases too, since it returns from the steps.
            ASSERT_EQ(filtered.size(), static_cast<size_t>(size.cx) * size.cy * c.channels);
            std::vector<unsigned char> expected(static_cast<size_t>(target.cx) * target.cy * c.channels, 0);
            unsigned char* out = expected.data();
            CSize resized = target;
            // Uses the library's own resizing, so a difference found below comes from the filter
            // and not from the interpolation.
            ASSERT_EQ(CVImageFilter().ResizeImage(filtered.data(), c.channels, size.cx, size.cy, resized, out, 1), 1);
            ASSERT_EQ(preview.size(), expected.size());
            // Grey values of colour pixels may round the other way in the library's conversion.
            const int tolerance = channels == 3 && c.channels == 1 ? 1 : 0;
            int worst = 0;
            // The bytes are promoted to int before subtracting, so 3 - 5 is -2 and counts as 2.
            // Only the largest difference is kept, giving one failure per case instead of one per
            // byte.
            for (size_t i = 0; i < preview.size(); ++i)
                worst = std::max(worst, std::abs(preview[i] - expected[i]));
            EXPECT_LE(worst, tolerance);
        }
    });
}

} // namespace imagefilterdialogtest

TEST(ImageFilterDialog, GreyPreviewsEqualScipyAndNumpyOnTheSameInput)
{
    using imagefilterdialogtest::Case;
    using D = CVDlgImageFilter;
    // With -1 the position carries over. The bar's initial place gives average2; positions 0 and 2
    // give strengths 1 and 3. Sharpen then inherits 2 and is compared with sharpen3, and after
    // sharpen1 emboss inherits 0 and is compared with emboss1. Moving a case changes what the -1
    // cases expect.
    imagefilterdialogtest::CheckAgainstOracle(
        CSize(40, 30), 1,
        {{"none", D::kNone, -1, 1}, {"median", D::kMedian, -1, 1}, {"edge", D::kEdgeEnhance, -1, 1},
         {"average2", D::kAverage, -1, 1}, {"average1", D::kAverage, 0, 1}, {"average3", D::kAverage, 2, 1},
         {"sharpen3", D::kSharpen, -1, 1}, {"sharpen1", D::kSharpen, 0, 1}, {"emboss1", D::kEmboss, -1, 1},
         {"emboss2", D::kEmboss, 1, 1}, {"gamma", D::kGamma, -1, 1}, {"histogram", D::kHistogram, -1, 1},
         // Grey of a grey image keeps the preview before it.
         {"histogram", D::kGrayscale, -1, 1}});
}

TEST(ImageFilterDialog, ColourPreviewsEqualScipyAndGreyOnesComeOutAtEightBits)
{
    using imagefilterdialogtest::Case;
    using D = CVDlgImageFilter;
    // The last two cases expect one channel from a three-channel source, so they are checked at 8
    // bits and with a tolerance of 1. The others must match exactly.
    imagefilterdialogtest::CheckAgainstOracle(
        CSize(36, 44), 3,
        {{"none", D::kNone, -1, 3}, {"median", D::kMedian, -1, 3}, {"average3", D::kAverage, 2, 3},
         {"sharpen2", D::kSharpen, 1, 3}, {"edge", D::kEdgeEnhance, -1, 3}, {"grayscale", D::kGrayscale, -1, 1},
         {"emboss3", D::kEmboss, 2, 1}});
}

TEST(ImageFilterDialog, PreviewSizesAndATinyImage)
{
    EXPECT_EQ(CVDlgImageFilter::PreviewSize(CSize(720, 400)), CSize(360, 200));
    // Scaling 1168 down to 292 is a factor of a quarter, and 406 / 4 = 101.5. The expected width
    // is 100, a multiple of four.
    EXPECT_EQ(CVDlgImageFilter::PreviewSize(CSize(406, 1168)), CSize(100, 292));
    // An image without width has no preview size, and the height must not be divided by it.
    EXPECT_EQ(CVDlgImageFilter::PreviewSize(CSize(0, 10)), CSize(0, 0));
    for (const int channels : {1, 3}) {
        SCOPED_TRACE(channels);
        std::vector<unsigned char> bytes;
        CVDib tiny = imagefilterdialogtest::MakeSource(CSize(1, 1), channels, bytes);
        CVDlgImageFilter dialog(channels, tiny, nullptr);
        imagefilterdialogtest::RunDialog(dialog, [&](CVDlgImageFilter& d) {
            // Steps through the radios by id, which relies on their being consecutive from kNone
            // to kHistogram. A single pixel has no neighbours, so each filter meets the border on
            // all sides.
            for (int radio = CVDlgImageFilter::kNone; radio <= CVDlgImageFilter::kHistogram; ++radio) {
                imagefilterdialogtest::Choose(d, radio, 2);
                CSize size;
                int bits = 0;
                const std::vector<unsigned char> preview = imagefilterdialogtest::PreviewBytes(d, &size, &bits);
                // The single pixel is enlarged to a full square, so small images are scaled up as
                // well as large ones down.
                EXPECT_EQ(size, CSize(292, 292)) << radio;
            }
            // Gamma takes no strength, so its track bar is disabled; choosing sharpen next must
            // enable it again.
            imagefilterdialogtest::Choose(d, CVDlgImageFilter::kGamma, -1);
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CVDlgImageFilter::kStrength)));
            imagefilterdialogtest::Choose(d, CVDlgImageFilter::kSharpen, -1);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d.m_hWnd, CVDlgImageFilter::kStrength)));
        });
    }
}
