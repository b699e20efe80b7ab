// Shutters written into presentation states: the record values of each shape, drawn in any
// direction, made into a state by the pixel tools and accepted by dciodvfy, with the shape's
// edges, centre and radius or vertices as dcmdump reads them.
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"
#include "api/render2d/VParamShutter.h"
#include "DcmTestSession.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

namespace shuttergspstest {

// The fields that follow the shape in the rectangle and ellipse records; the polygon record is
// written out in full without them.
const wchar_t kTail[] = L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";

std::filesystem::path Folder()
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "shutter_gsps";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string RunShutterScript(const std::string& arguments)
{
    std::string output;
    const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "shutter_image.py";
    // A failed script marks the test as failed and prints its output, but the test goes on: ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_EQ(testkit::RunPython(testkit::Quote(script) + " " + arguments, &output), 0) << output;
    return output;
}

// Keeps only lines containing "Error", matched by case, so warnings from the validator do not fail
// a shape.
std::string ErrorLines(const std::string& report)
{
    std::istringstream lines(report);
    std::string errors;
    for (std::string line; std::getline(lines, line);)
        if (line.find("Error") != std::string::npos)
            errors += line + "\n";
    return errors;
}

CString SourceText(CDcmObject& source, unsigned long tag)
{
    CString value;
    source.GetValue(tag, value);
    return value;
}

} // namespace shuttergspstest

TEST(ShutterGSPSTest, EachShapeIsWrittenInOrderAndAccepted)
{
    using namespace shuttergspstest;
    DcmTestSession session(L"SHUTTER_TEST");
    ASSERT_TRUE(session.Started());
    // Looked up only after the session has started; reading the image and writing each state both
    // need it.
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    const std::filesystem::path image = Folder() / "image.dcm";
    RunShutterScript("image " + testkit::Quote(image) + " 64 48");
    CDcmObject source;
    ASSERT_EQ(source.Open(CString(image.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(source.ReadFile(*app), DCM_SUCCESS);

    struct Case {
        const char* name;
        CString record;
        std::string shape;
        std::vector<std::pair<std::string, std::string>> values;
    };
    // The rectangle's corners (50,40) and (10,5) must come out sorted: left 10, right 50, upper 5,
    // lower 40. The ellipse's box from (40,30) to (10,6) has its centre at column 25, row 18,
    // written row first, and its radius 12 is half the shorter side of 24. The polygon's points
    // (10,5), (55,20) and (20,44) are also written row before column.
    const Case cases[] = {
        {"rectangle drawn up and left", CString(L"1\\SD  50  40  10   5 0") + kTail, "RECTANGULAR",
         {{"0018,1602", "10"}, {"0018,1604", "50"}, {"0018,1606", "5"}, {"0018,1608", "40"}}},
        {"ellipse drawn up and left", CString(L"1\\SD  40  30  10   6 1") + kTail, "CIRCULAR",
         {{"0018,1610", "18\\25"}, {"0018,1612", "12"}}},
        {"polygon", L"1\\SD   0   0   0   0 2               3  10   5  55  20  20  44\\", "POLYGONAL",
         {{"0018,1620", "5\\10\\20\\55\\44\\20"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVParamShutter shutter(nullptr);
        // The record has to be parsed before SaveAsGSPS, which passes the parsed shape on.
        ASSERT_EQ(shutter.PrepareCLOBDataProcessing(c.record), 2);
        CXGSPSInfo info;
        info.m_nObjectKind = 1;
        info.m_strSeriesNumber = L"5";
        info.m_strInstanceNumber = L"1";
        info.m_strContentDescription = L"Shutter";
        // The references are taken from the image just read, so that the state points at that
        // image.
        info.m_strReferencedSeriesInstanceUID = SourceText(source, 0x0020000E);
        info.m_strReferencedSOPClassUID = SourceText(source, 0x00080016);
        info.m_strReferencedSOPInstanceUID = SourceText(source, 0x00080018);
        info.m_nReferencedFrame = -1;
        info.m_nWindowCenter = 500;
        info.m_nWindowWidth = 1000;
        info.m_nColumns = 64;
        info.m_nRows = 48;
        // The displayed corners count from 1, so the full 64 by 48 image runs from (1,1) to
        // (64,48).
        info.m_nDisplayedTLHCColumn = 1;
        info.m_nDisplayedTLHCRow = 1;
        info.m_nDisplayedBRHCColumn = 64;
        info.m_nDisplayedBRHCRow = 48;
        info.m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
        info.m_dAspectHorizontal = 1.0;
        info.m_dAspectVertical = 1.0;
        info.m_dMagnification = 1.0;
        // Fills the shutter into info, so it must come before the writer turns the records into an
        // object.
        ASSERT_EQ(shutter.SaveAsGSPS(&info), 2);
        CXGSPSInfo* records[] = {&info};
        CXGSPSObject writer;
        CDcmObject* made = nullptr;
        ASSERT_EQ(writer.MakeGSPSObject(&source, records, 1, made), 1);
        // The new object belongs to the caller; holding it here frees it even when a later ASSERT
        // leaves the test.
        std::unique_ptr<CDcmObject> state(made);
        const std::filesystem::path file = Folder() / (c.shape + ".pr.dcm");
        // WriteFile takes no path, so the name is set first. Each shape gets its own file.
        ASSERT_EQ(state->RenameFile(CString(file.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(state->WriteFile(*app), DCM_SUCCESS);

        std::string report;
        testkit::RunTool("dciodvfy " + testkit::Quote(file), &report);
        EXPECT_EQ(ErrorLines(report), "") << report;
        EXPECT_EQ(testkit::DcmdumpAnyValue(file, "0018,1600"), c.shape);
        for (const auto& [tag, value] : c.values)
            EXPECT_EQ(testkit::DcmdumpAnyValue(file, tag), value) << tag;
    }
    CVParamShutter none(nullptr);
    CXGSPSInfo empty;
    // Preset to a shape, so the check shows that a shutter without a record actively sets the kind
    // to none. A null info is answered with 0.
    empty.m_nShutterKind = GSPS_SHUTTER_RECTANGULAR;
    EXPECT_EQ(none.SaveAsGSPS(&empty), 2);
    EXPECT_EQ(empty.m_nShutterKind, GSPS_SHUTTER_NONE);
    EXPECT_EQ(none.SaveAsGSPS(nullptr), 0);
}
