// The displayed area and the bitmap position of a marker against DCMTK's rendering of the
// same presentation state.
#include "Param2DFixture.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The image is wider than it is high and the marker lies off both centre lines, so each of the
// eight transforms tested below puts it at a different bitmap position.
constexpr int kWidth = 40, kHeight = 30, kMarkerColumn = 7, kMarkerRow = 5;

struct Pgm {
    int width = 0, height = 0;
    // Both stay -1 when no pixel is brighter than 128, while a width of 0 tells the caller that
    // there is no usable bitmap.
    int markerColumn = -1, markerRow = -1;
};

Pgm ReadPgm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Pgm pgm;
    in >> magic >> pgm.width >> pgm.height >> maxValue;
    // One whitespace byte parts the PGM header from the pixels, and the formatted reads leave it
    // in the stream. If it stayed there, the marker would be found one column too far right.
    in.get();
    // Stream buffer iterators skip no whitespace, so pixels whose value happens to be 10 or 32 are
    // kept.
    const std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (magic != "P5" || pixels.size() < static_cast<size_t>(pgm.width * pgm.height))
        return Pgm();
    for (int i = 0; i < pgm.width * pgm.height; ++i)
        if (pixels[static_cast<size_t>(i)] > 128) {
            // In a bitmap 40 wide, index 207 gives column 7 and row 5. If several pixels are
            // bright, the last one in row order wins.
            pgm.markerColumn = i % pgm.width;
            pgm.markerRow = i / pgm.width;
        }
    return pgm;
}

struct PresentationCase {
    int rotation;
    bool flip;
    // Corners that cover the whole image, as the system writes them for this transform.
    int x1, y1, x2, y2;
};

class Param2DPresentationState : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(Dir());
        const auto script = std::filesystem::path(PELIDOR_TEST_DATA) / "marker_image.py";
        ASSERT_EQ(testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(Image()) +
                                     " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " +
                                     std::to_string(kMarkerColumn) + " " + std::to_string(kMarkerRow)),
                  0);
        ASSERT_EQ(testkit::RunTool("dcmpsmk " + testkit::Quote(Image()) + " " + testkit::Quote(Dir() / "ps.dcm")), 0);
    }
    static std::filesystem::path Dir() { return std::filesystem::path(PELIDOR_TEST_TMP) / "pstate"; }
    static std::filesystem::path Image() { return Dir() / "marker.dcm"; }

    static Pgm Render(const PresentationCase& c)
    {
        const auto state = Dir() / "case.dcm";
        const auto bitmap = Dir() / "case.pgm";
        // Every case edits a fresh copy, so the changes of one transform never reach the next.
        // Without the overwrite option the copy would throw from the second case on.
        std::filesystem::copy_file(Dir() / "ps.dcm", state, std::filesystem::copy_options::overwrite_existing);
        std::ostringstream modify;
        // The -i options insert or replace rotation and flip, and the -m options change the
        // corners in the first displayed area item. The escaped backslash writes the single one
        // that separates DICOM values: rotation 90 gives 1\30 for the top left and 40\1 for the
        // bottom right corner.
        modify << "dcmodify -nb -i '(0070,0042)=" << c.rotation << "' -i '(0070,0041)=" << (c.flip ? "Y" : "N")
               << "' -m '(0070,005a)[0].(0070,0052)=" << c.x1 << "\\" << c.y1 << "' -m '(0070,005a)[0].(0070,0053)="
               << c.x2 << "\\" << c.y2 << "' " << testkit::Quote(state);
        if (testkit::RunTool(modify.str()) != 0)
            return Pgm();
        // case.pgm is reused, so a failure here must return early, or the bitmap of the case
        // before would be read as this one's.
        if (testkit::RunTool("dcmp2pgm -p " + testkit::Quote(state) + " " + testkit::Quote(Image()) + " " +
                             testkit::Quote(bitmap)) != 0)
            return Pgm();
        return ReadPgm(bitmap);
    }
};

} // namespace

TEST_F(Param2DPresentationState, AreaSizeAndMarkerMatchDcmp2pgm)
{
    // Corners count from 1 as column, row. With the flip, the corner pairs of 90 and 270 change
    // places, while those of 0 and 180 stay the same.
    const PresentationCase cases[] = {
        {0, false, 1, 1, kWidth, kHeight},
        {90, false, 1, kHeight, kWidth, 1},
        {180, false, kWidth, kHeight, 1, 1},
        {270, false, kWidth, 1, 1, kHeight},
        {0, true, 1, 1, kWidth, kHeight},
        {90, true, kWidth, 1, 1, kHeight},
        {180, true, kWidth, kHeight, 1, 1},
        {270, true, 1, kHeight, kWidth, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + (c.flip ? " flipped" : ""));
        const Pgm pgm = Render(c);
        ASSERT_GT(pgm.width, 0) << "dcmp2pgm gave no bitmap";
        ASSERT_GE(pgm.markerColumn, 0);

        TestParamSet2D set(pgm.width, pgm.height);
        TestParam2D& p = set.Param();
        p.SetImage(kWidth, kHeight);
        auto record = std::make_unique<CXGSPSInfo>();
        record->m_nRotation = c.rotation;
        record->m_nHorizontalFlip = c.flip ? 1 : 0;
        record->m_nDisplayedTLHCColumn = c.x1;
        record->m_nDisplayedTLHCRow = c.y1;
        record->m_nDisplayedBRHCColumn = c.x2;
        record->m_nDisplayedBRHCRow = c.y2;
        record->m_nSizeMode = 100;
        p.SetPresentationState(std::move(record));
        ASSERT_EQ(p.UpdateDisplayArea(), 2);
        const RECT area = p.Area();
        // The area is measured along the image's own axes, so a quarter turn swaps which side is
        // compared: at 90 degrees the area is 40 by 30 and the bitmap 30 by 40. The absolute
        // values are needed because the edges may run backwards in a turned image.
        const bool quarter = p.Rotation() == 90 || p.Rotation() == 270;
        const int shownWidth = std::abs(area.right - area.left), shownHeight = std::abs(area.bottom - area.top);
        EXPECT_EQ(quarter ? shownHeight : shownWidth, pgm.width);
        EXPECT_EQ(quarter ? shownWidth : shownHeight, pgm.height);

        // At zoom 1 in a view of the bitmap's size the area is the whole image again, rows
        // from the bottom; the marker's point is a corner of its pixel in the bitmap.
        p.SetGeometry(1.0, 0, 0, p.Rotation(), p.Mirror());
        p.CalcDisplayArea();
        const CPoint dib = p.ConvertImage2DIB(CPoint(kMarkerColumn, kMarkerRow));
        const int rowFromBottom = pgm.height - 1 - pgm.markerRow;
        // Turning or mirroring decides which corner of the pixel the point becomes, so either edge
        // is accepted. Untransformed, the point may be at x 7 or 8 and y 24 or 25, as row 5 of 30
        // is row 24 from the bottom.
        EXPECT_TRUE(dib.x == pgm.markerColumn || dib.x == pgm.markerColumn + 1)
            << dib.x << " for bitmap column " << pgm.markerColumn;
        EXPECT_TRUE(dib.y == rowFromBottom || dib.y == rowFromBottom + 1)
            << dib.y << " for bitmap row from the bottom " << rowFromBottom;
    }
}
