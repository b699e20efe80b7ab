// Ultrasound regions under the mouse, DICOM times and the SUV factor of PET headers written by
// pydicom against numpy's.
#include "AnnotateFixture.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Fendrix/VRegionCalManager.h"
#include "Fendrix/VUILens.h"
#include "api/instance/VDataInstanceInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace calibrationtest {

using annotatetest::Host;
using annotatetest::ViewParam;

// Edges are in image pixels. The defaults describe a usable region, with units of Cm and both
// deltas above zero, so a test overrides only what it wants to spoil.
_REGION_CALIBRATION Region(int left, int top, int right, int bottom, int kind, int unitX = 3, int unitY = 3,
                           double dx = 0.01, double dy = 0.02)
{
    _REGION_CALIBRATION r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    r.xUnits = static_cast<WORD>(unitX);
    r.yUnits = static_cast<WORD>(unitY);
    r.xDelta = dx;
    r.yDelta = dy;
    r.regionKind = static_cast<WORD>(kind);
    return r;
}

class CalibrationTest : public ::testing::Test {
protected:
    Host host;
    ViewParam param;
};

// Window = image * 2 + (10, 20): the image region (0, 0)-(100, 100) covers (10, 20)-(210, 220).
TEST_F(CalibrationTest, OverlappingRegionsAreRankedByKind)
{
    auto view = host.View(param);
    struct Case {
        int firstKind, secondKind, firstUnit;
        int expected;  // index of the region chosen, -1 for none
    };
    const Case cases[] = {
        {1, 3, 3, 1},  // kind 3 is preferred over kind 1
        {0, 1, 3, 0},  // kind 1 does not replace kind 0
        {0, 2, 3, 1},  // kind 2 does
        {3, 2, 3, 1},  // and replaces kind 3
        {2, 2, 3, 0},  // the same kind again is skipped
        {1, 3, 0, 1},  // an unusable first region leaves the choice to the second
    };
    for (const Case& c : cases) {
        // A new manager for each case keeps regions of earlier cases out of the ranking. The order
        // of the two Add calls matters, since the second region has to displace the first.
        CVRegionCalManager regions(&view->Manager());
        regions.Add(Region(0, 0, 100, 100, c.firstKind, c.firstUnit, c.firstUnit));
        regions.Add(Region(0, 0, 100, 100, c.secondKind));
        // Window (60, 70) is image ((60 - 10) / 2, (70 - 20) / 2) = (25, 25), inside both regions,
        // so only kind and usability can decide.
        const CRegionCal* found = regions.GetRegionAt(POINT{60, 70});
        const CRegionCal* expected = c.expected < 0 ? nullptr : regions.GetAt(c.expected);
        // Pointers are compared: the lookup must return the manager's own entry, and comparing
        // contents could not tell two regions of the same kind apart.
        EXPECT_EQ(found, expected) << c.firstKind << " then " << c.secondKind;
    }
}

TEST_F(CalibrationTest, RegionEdgesAndUnusableRegions)
{
    auto view = host.View(param);
    CVRegionCalManager regions(&view->Manager());
    regions.Add(Region(0, 0, 100, 100, 1));
    // This region covers window x 410 to 610, so the point (450, 60) below falls inside it and is
    // refused only for its xDelta of 0.
    regions.Add(Region(200, 0, 300, 100, 1, 3, 3, 0.0, 0.1));
    EXPECT_NE(regions.GetRegionAt(POINT{10, 20}), nullptr);   // left and top inside
    EXPECT_EQ(regions.GetRegionAt(POINT{210, 60}), nullptr);  // right edge outside
    EXPECT_EQ(regions.GetRegionAt(POINT{60, 220}), nullptr);  // bottom edge outside
    EXPECT_EQ(regions.GetRegionAt(POINT{450, 60}), nullptr);  // a zero delta is never used
    const CRegionCal* first = regions.GetAt(0);
    ASSERT_NE(first, nullptr);
    // The stored rectangle is in window pixels, with left at index 0 and bottom at index 3: 100 *
    // 2 + 20 = 220.
    EXPECT_EQ(first->windowRect[0], 10);
    EXPECT_EQ(first->windowRect[3], 220);
}

TEST_F(CalibrationTest, UnitTexts)
{
    // Codes outside 1 to 12 give an empty text, checked just below, just above and at -1.
    const std::map<int, const wchar_t*> texts = {{0, L""},          {1, L"%"},     {2, L"dB"},    {3, L"Cm"},
                                                 {4, L"sec"},       {5, L"hertz"}, {6, L"dB/sec"}, {7, L"Cm/sec"},
                                                 {8, L"Cm2"},       {9, L"Cm2/sec"}, {10, L"Cm3"}, {11, L"Cm3/sec"},
                                                 {12, L"deg"},      {13, L""},     {-1, L""}};
    for (const auto& [code, text] : texts)
        EXPECT_EQ(CVRegionCalManager::GetUnitString(code), CString(text)) << code;
}

TEST_F(CalibrationTest, AnImageWithoutRegionsAnswersNothingAndLeavesTheOutputs)
{
    auto view = host.View(param);
    // The text and the 7.0 are markers: a lookup that returns 0 must not clear or overwrite the
    // caller's values. The exact float comparison is fine because nothing is computed.
    CString x = L"kept";
    CString y;
    float dx = 7.0F;
    float dy = 0.0F;
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(view->Manager().InitializeUSCalibration(), 0);
    EXPECT_EQ(view->Manager().GetCaliInfo(CPoint(50, 50), x, y, dx, dy, rect), 0);
    EXPECT_EQ(x, CString(L"kept"));
    EXPECT_EQ(dx, 7.0F);
}

TEST(DicomTime, SecondsSinceMidnight)
{
    // Hours, minutes and seconds are added up: 101530 is 10 * 3600 + 15 * 60 + 30 = 36930. Minutes
    // and seconds may be left out in whole pairs, so 1 and 10153 give 0, as do empty and
    // non-numeric texts. A result of 0 therefore does not tell midnight from an unreadable time.
    const std::map<std::wstring, double> times = {
        {L"101530", 36930.0}, {L"101530.5", 36930.5}, {L"1530", 55800.0}, {L"10", 36000.0},
        {L"1015", 36900.0},   {L"10:15:30", 36930.0}, {L"", 0.0},         {L"1", 0.0},
        {L"10153", 0.0},      {L"ab", 0.0},          {L"235959.999", 86399.999}};
    for (const auto& [text, seconds] : times)
        EXPECT_DOUBLE_EQ(CVUIAnnotateManager::MakeTime2Sec(CString(text.c_str())), seconds)
            << std::string(text.begin(), text.end());
}

TEST(SUV, FactorsOfPydicomHeadersAgreeWithNumpy)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelidor-suv-oracle";
    // An ASSERT that fails further down leaves the test before the final removal, so headers from
    // such a run are cleared here.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string text;
    ASSERT_EQ(testkit::RunPython(std::string(PELIDOR_FENDRIX_TESTS) + "/suv_oracle.py " +
                                     testkit::Quote(folder),
                                 &text),
              0)
        << text;
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    CDcmApp app;
    ASSERT_EQ(app.Register(L"SUV_TEST"), DCM_SUCCESS);
    std::istringstream lines(text);
    int cases = 0;
    // The script prints a name and the expected factor for each header, and the name plus .dcm is
    // the file to open.
    for (std::string name; lines >> name;) {
        double expected = 0.0;
        lines >> expected;
        // Declared inside the loop, so each header is destroyed before the application is released
        // and DcmExit is called.
        CDcmObject header;
        ASSERT_EQ(header.Open(CString((folder / (name + ".dcm")).wstring().c_str())), DCM_SUCCESS) << name;
        ASSERT_EQ(header.ReadFile(app), DCM_SUCCESS) << name;
        const double factor = CVUIAnnotateManager::SUVFactor(&header);
        const CString suv = CVUIAnnotateManager::SUVText(&header, 1000.0, 5000.0, 250.0);
        // The lens's suffix for a pixel of 1234 takes the same factor.
        const CString lens = CVUILens::SUVSuffix(&header, 1234);
        // An expected 0 marks a header that yields no factor. Both texts must then be empty
        // instead of showing an SUV of 0.00.
        if (expected == 0.0) {
            EXPECT_EQ(factor, 0.0) << name;
            EXPECT_TRUE(suv.IsEmpty()) << name;
            EXPECT_TRUE(lens.IsEmpty()) << name;
        } else {
            CString lensWanted;
            // Pixel values are multiplied by the factor and shown with two decimals: a factor of
            // 0.001 would turn 1234 into 1.23.
            lensWanted.Format(L", SUV = %.2f", 1234 * expected);
            EXPECT_EQ(lens, lensWanted) << name;
            // The tolerance is relative, so small and large factors are held to the same
            // precision.
            EXPECT_NEAR(factor, expected, 1e-6 * expected) << name;
            CString wanted;
            wanted.Format(L"\nSUV_Min : %.2f\nSUV_Max : %.2f\nSUV_SD : %.2f", 1000.0 * expected, 5000.0 * expected,
                          250.0 * expected);
            EXPECT_EQ(suv, wanted) << name;
        }
        ++cases;
    }
    // Without this count the test would pass even if the script printed nothing, as the loop would
    // not run.
    EXPECT_EQ(cases, 10);
    app.Release();
    CDcmApp::DcmExit();
    EXPECT_EQ(CVUIAnnotateManager::SUVFactor(nullptr), 0.0);
    std::filesystem::remove_all(folder);
}

} // namespace calibrationtest
