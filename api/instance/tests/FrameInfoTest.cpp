// The frame record: geometry against numpy, offsets, annotation records, display texts and
// numbers, the viewed state and the loader's progress fields.
#include "Ylvane/XTime.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/study/VDataSeriesInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

namespace frameinfotest {

namespace fs = std::filesystem;

// The value between the brackets of dcmdump's line for the tag.
CString DcmdumpText(const fs::path& file, const std::string& tag)
{
    // The output stays empty or without brackets when the tag is missing, and the caller then gets
    // an empty text. Only the first bracketed value is used.
    std::string output;
    testkit::RunTool("dcmdump -q +L +P " + tag + " " + testkit::Quote(file), &output);
    const size_t open = output.find('[');
    // If no opening bracket was found, the search starts past the end and fails too, so both
    // failures end in the same empty result.
    const size_t close = output.find(']', open);
    return open == std::string::npos || close == std::string::npos
               ? CString()
               : CString(output.substr(open + 1, close - open - 1).c_str());
}

TEST(FrameInfoTest, GeometryOfCTAndMRSlicesEqualsNumpy)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "geometry";
    // Cleared first, so files left by an earlier run cannot mix with those the script writes.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "geometry.py") + " " +
                                     testkit::Quote(folder),
                                 &output),
              0)
        << output;
    std::istringstream lines(output);
    std::string name;
    int files = 0;
    while (lines >> name) {
        // One line of the script gives a file name and 21 numbers: position in 0 to 2, orientation
        // in 3 to 8, rows and columns in 9 and 10, row and column spacing in 11 and 12, the normal
        // in 13 to 15, the dot product in 16, the main axis in 17 and the centre in 18 to 20.
        double v[21];
        for (double& value : v)
            lines >> value;
        ++files;
        CVDataInstanceInfo instance;
        // SIZE holds the width first, so the columns come before the rows; the spacing below is
        // swapped in the same way, as x is the distance between columns.
        instance.Identity().SetImageSize(SIZE{static_cast<LONG>(v[10]), static_cast<LONG>(v[9])});
        CVDataFrameInfo frame(&instance, 0, 1);
        frame.FillImagePosition(DcmdumpText(folder / name, "0020,0032"));
        frame.FillImageOrientation(DcmdumpText(folder / name, "0020,0037"));
        frame.SetPixelSpace(CVPoint2D<double>{v[12], v[11]});
        // Called once position, orientation and spacing are in, and before the normal, the dot
        // product and the axis are read.
        frame.CalcMainAxis();
        double position[3];
        frame.GetPosition(&position[0], &position[1], &position[2]);
        double orientation[6];
        frame.GetOrientation(orientation);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(position[i], v[i], 1e-9) << name;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(orientation[i], v[3 + i], 1e-9) << name;
        const CVVect4D normal = frame.GetCrossProduct();
        EXPECT_NEAR(normal.x, v[13], 1e-9) << name;
        EXPECT_NEAR(normal.y, v[14], 1e-9) << name;
        EXPECT_NEAR(normal.z, v[15], 1e-9) << name;
        EXPECT_NEAR(frame.GetDotProduct(), v[16], 1e-9) << name;
        EXPECT_EQ(frame.GetMainAxis(), static_cast<int>(v[17])) << name;
        const CVVect4D centre = frame.CalcImageCenter();
        EXPECT_NEAR(centre.x, v[18], 1e-9) << name;
        EXPECT_NEAR(centre.y, v[19], 1e-9) << name;
        EXPECT_NEAR(centre.z, v[20], 1e-9) << name;
    }
    // Guards against a script that prints nothing, in which case the loop would check nothing and
    // the test would pass.
    EXPECT_EQ(files, 8);
}

TEST(FrameInfoTest, MainAxisAndFramesWithoutOrientation)
{
    struct Case {
        const wchar_t* orientation;
        int axis;
    };
    // The axis is the largest component of the normal, the cross product of the row and column
    // directions. Row (0,1,0) and column (0,0,-1) give (-1,0,0), so axis 0 regardless of the sign.
    // Row (0,0,1) and column (1,-1,0) give (1,1,0), a tie between x and y that goes to y. The zero
    // orientation and the text with three numbers land on axis 2.
    const Case cases[] = {
        {L"1\\0\\0\\0\\1\\0", 2}, {L"1\\0\\0\\0\\0\\-1", 1}, {L"0\\1\\0\\0\\0\\-1", 0},
        {L"0\\0\\1\\1\\-1\\0", 1}, {L"0\\0\\0\\0\\0\\0", 2},   {L"1\\0\\0\\", 2},
    };
    for (const Case& c : cases) {
        CVDataFrameInfo frame(0);
        frame.FillImageOrientation(c.orientation);
        frame.CalcMainAxis();
        EXPECT_EQ(frame.GetMainAxis(), c.axis) << c.orientation;
    }
    // Unreadable numbers keep the slot of the number three places before.
    CVDataFrameInfo reused(0);
    // The fourth number is unreadable and takes the first, 1; the fifth is read as 1; the sixth is
    // empty and takes the third, 0.
    reused.FillImageOrientation(L"1\\0\\0\\x\\1\\");
    double o[6];
    reused.GetOrientation(o);
    EXPECT_EQ(o[3], 1.0);
    EXPECT_EQ(o[4], 1.0);
    EXPECT_EQ(o[5], 0.0);

    CVDataInstanceInfo instance;
    instance.Identity().SetImageSize(SIZE{512, 512});
    // With a position but no orientation the row and column directions are zero. The normal and
    // the dot product are then zero, and the centre equals the position, however large the image
    // is.
    CVDataFrameInfo bare(&instance, 0, 1);
    bare.FillImagePosition(L"10\\-20.5\\30\\");
    bare.SetPixelSpace(CVPoint2D<double>{0.5, 0.5});
    bare.CalcMainAxis();
    EXPECT_EQ(bare.GetMainAxis(), 2);
    EXPECT_EQ(bare.GetDotProduct(), 0.0);
    const CVVect4D normal = bare.GetCrossProduct();
    EXPECT_EQ(normal.x, 0.0);
    EXPECT_EQ(normal.y, 0.0);
    EXPECT_EQ(normal.z, 0.0);
    const CVVect4D centre = bare.CalcImageCenter();
    EXPECT_EQ(centre.x, 10.0);
    EXPECT_EQ(centre.y, -20.5);
    EXPECT_EQ(centre.z, 30.0);
    // An empty text leaves the earlier position in place.
    bare.FillImagePosition(L"");
    EXPECT_EQ(bare.Get3DPosition().y, -20.5);
}

TEST(FrameInfoTest, OffsetsAndSizesPerLocation)
{
    CVDataFrameInfo frame(0);
    frame.SetFrameOffset(100, 0);
    frame.SetFrameSize(50, 0);
    // An index without an entry, beyond the end or negative, reads as 0.
    EXPECT_EQ(frame.GetFrameOffset(5), 0u);
    EXPECT_EQ(frame.GetFrameOffset(-1), 0u);
    EXPECT_EQ(frame.GetFrameSize(0), 50u);
    // Grows both lists to two locations by repeating the first entry; a second call with the same
    // number changes nothing.
    frame.UpdateSizeForOnCall(2);
    EXPECT_EQ(frame.GetFrameOffsets(), (std::vector<DWORD>{100, 100}));
    EXPECT_EQ(frame.GetFrameSizes(), (std::vector<DWORD>{50, 50}));
    frame.UpdateSizeForOnCall(2);
    EXPECT_EQ(frame.GetFrameSizes().size(), 2u);
    // Writing past the end grows the list, and the skipped index 2 is filled with 0.
    frame.SetFrameSize(7, 3);
    EXPECT_EQ(frame.GetFrameSizes(), (std::vector<DWORD>{50, 50, 0, 7}));
}

TEST(FrameInfoTest, AnnotationRecordsOfAFrame)
{
    CVDataFrameInfo frame(4);
    // A record without its closing backslash gets one, while the next, which already has it, gets
    // no second. The count in front rises with each record.
    frame.AddFrameAnnotation(L"A|0|");
    EXPECT_EQ(frame.GetFrameAnnotation(), L"1\\A|0|\\");
    frame.AddFrameAnnotation(L"B|0|\\");
    EXPECT_EQ(frame.GetFrameAnnotation(), L"2\\A|0|\\B|0|\\");

    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    };
    // The last field of each record is replaced by this frame's index, 4: A|x|1| becomes A|x|4|. A
    // record without separators has no such field and stays, and the count in front is left as
    // found even when it says 3 for a single record.
    const Case cases[] = {
        {L"2\\A|x|1|\\B|y|4|\\", L"2\\A|x|4|\\B|y|4|\\"},
        {L"", L""},
        {L"1\\plain\\", L"1\\plain\\"},
        {L"3\\A|x|1|\\", L"3\\A|x|4|\\"},
    };
    for (const Case& c : cases) {
        frame.SetFrameAnnotation(c.before);
        frame.ModifyFrameAnnotation();
        EXPECT_EQ(frame.GetFrameAnnotation(), c.after) << c.before;
    }
    frame.SetFrameAnnotation(L"no count");
    // The text does not begin with a count, so the new record is dropped.
    frame.AddFrameAnnotation(L"C|1|");
    EXPECT_EQ(frame.GetFrameAnnotation(), L"no count");
}

TEST(FrameInfoTest, DisplayTextsAndNumbers)
{
    EXPECT_EQ(CVDataFrameInfo::ReformDate(L"20240305", 1), L"2024-03-05");
    EXPECT_EQ(CVDataFrameInfo::ReformTime(L"101530", 1), L"10:15:30");
    EXPECT_EQ(CVDataFrameInfo::ReformDate(L"", 1), L"");
    EXPECT_EQ(CVDataFrameInfo::ReformTime(L"", 0), L"");
    // Compared with what the time class itself returns, not with a fixed text.
    EXPECT_EQ(CVDataFrameInfo::ReformDate(L"20240305", 0), CXTime(L"20240305", 0, 0, 0).GetZeltoTimeFormatYMD());

    // 0.15 has no exact binary form, so a tolerance is needed; 0.3125 is 5/16 and 2000 is whole,
    // so those two can be compared exactly.
    EXPECT_NEAR(CVDataFrameInfo::ConvertToDecimalValue(L"1.5e-1"), 0.15, 1e-15);
    EXPECT_EQ(CVDataFrameInfo::ConvertToDecimalValue(L"0.3125"), 0.3125);
    EXPECT_EQ(CVDataFrameInfo::ConvertToDecimalValue(L"2E3"), 2000.0);

    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    };
    // The value is a single double, so a format is used only if it holds exactly one
    // floating-point conversion; any other would make printf-style formatting read an argument of
    // the wrong type or one that was not passed. The rejected ones, such as %s, %d, two
    // conversions or a lone percent sign at the end, fall back to six decimals. A doubled percent
    // sign is plain text: %%%.1f gives %1.5.
    const Case cases[] = {
        {nullptr, L"1.500000"},     {L"", L"1.500000"},        {L"%.2f mm", L"1.50 mm"},
        {L"%s", L"1.500000"},       {L"%n%f", L"1.500000"},    {L"%d", L"1.500000"},
        {L"%f %f", L"1.500000"},    {L"%%%.1f", L"%1.5"},      {L"%8.3lf", L"   1.500"},
        {L"%.1e", L"1.5e+00"},      {L"50%", L"1.500000"},     {L"%.1f%", L"1.500000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVDataFrameInfo::ChangeDCMInfoFormat(1.5, c.format), c.text) << (c.format ? c.format : L"null");
    // Leading blanks are skipped and the unit is dropped. 2.25 is exact in binary, so one decimal
    // is a true tie, and the expected 2.2 is the even neighbour.
    EXPECT_EQ(CVDataFrameInfo::ConvertStr2NUM(L"  2.25mm ", L"%.1f"), L"2.2");
    // Blanks alone give an empty text, not a formatted zero.
    EXPECT_EQ(CVDataFrameInfo::ConvertStr2NUM(L"   ", L"%.1f"), L"");
}

// Records each command sent to the layout manager. The values behind the pointers are copied at
// once, so the test can read them after the sender's variables are gone.
class FakeLayout : public IVLayoutManager {
public:
    int DoCommand(UINT command, void* first, void* second, void* text) override
    {
        // The first two pointers are read as int and the third as CString without a null check, so
        // this fake fits only commands that pass all of them in these types.
        calls.push_back({static_cast<int>(command), *static_cast<int*>(first), *static_cast<int*>(second),
                         *static_cast<CString*>(text)});
        return 1;
    }
    struct Call {
        int command;
        int series;
        int instance;
        CString study;
    };
    std::vector<Call> calls;
};

// Two instances, a and b, with three frames each: six frames for the series.
IXMLDOMNodePtr TwoInstancesOfThreeFrames()
{
    IXMLDOMNodePtr series = CreateXMLDocument(L"series", FALSE);
    for (int i = 0; i < 2; ++i) {
        IXMLDOMNodePtr instance = AppendChildElement(series, L"instance", L"", 0);
        AppendChildElement(instance, L"sop_instance_uid", i == 0 ? L"a" : L"b", 0);
        for (int f = 0; f < 3; ++f)
            AppendChildElement(instance, L"frame_info", L"", 0);
    }
    return series;
}

TEST(FrameInfoTest, ViewedReportsFirstAndLastFrames)
{
    ScopedLookups lookups;
    FakeLayout layout;
    lookups.SetViewer(corbant::kViewerLayoutManager, &layout);
    // The series needs no study here; its instances and frames come from the node alone.
    CVDataSeriesInfo series(TwoInstancesOfThreeFrames(), nullptr, 0, CString(), 0);
    CVDataInstanceInfo* a = series.GetInstanceInfo(0);
    CVDataInstanceInfo* b = series.GetInstanceInfo(1);
    ASSERT_EQ(a->GetFrameCount(), 3);

    struct Step {
        CVDataInstanceInfo* instance;
        int frame;
        int series;
        int instanceChanged;
    };
    // What counts is how many frames have been viewed, not their index. The series flag is 1 at
    // the first and the sixth frame viewed; the instance flag is 1 at the first and the third
    // frame of that instance. So frame 1 as the third of a reports a change of a alone, and b's
    // frame 1, the first of b, does the same for b.
    const Step steps[] = {
        {a, 0, 1, 1}, {a, 2, 0, 0}, {a, 1, 0, 1}, {b, 1, 0, 1}, {b, 0, 0, 0}, {b, 2, 1, 1},
    };
    for (const Step& step : steps) {
        step.instance->GetFrameInfo(step.frame)->Viewed();
        // Must hold before back() is used, which is undefined on an empty vector.
        ASSERT_FALSE(layout.calls.empty());
        EXPECT_EQ(layout.calls.back().command, corbant::kLayoutViewedStateChanged);
        EXPECT_EQ(layout.calls.back().series, step.series) << step.frame;
        EXPECT_EQ(layout.calls.back().instance, step.instanceChanged) << step.frame;
    }
    EXPECT_EQ(layout.calls.size(), 6u);
    // A frame already viewed sends no second command and is not counted again.
    a->GetFrameInfo(0)->Viewed();
    EXPECT_EQ(layout.calls.size(), 6u);
    EXPECT_EQ(series.GetViewedFrameCount(), 6);
    // Without an instance there is nobody to report to, and the frame stays unviewed.
    CVDataFrameInfo orphan(0);
    orphan.Viewed();
    EXPECT_EQ(orphan.IsViewed(), 0);
}

TEST(FrameInfoTest, ProgressFieldsWrittenWhileRead)
{
    CVDataFrameInfo frame(0);
    std::atomic<bool> done{false};
    // One thread writes and one reads, without a lock in the test, so the frame itself must keep
    // each field whole.
    std::thread loader([&] {
        for (unsigned int i = 1; i <= 20000; ++i) {
            frame.SetDownloadedOffset(i);
            // The remainder runs from 0 to 100, which is why the reader may insist on at most 100.
            frame.SetProgressivePercent(i % 101);
            frame.SetLastNotifiedStep(static_cast<int>(i));
            frame.SetMemoryKey(i);
            // The message changes every 1000 rounds between empty and the error text. The last
            // round, 20000, is divisible by 2000, so the error text is what remains.
            if (i % 1000 == 0)
                frame.SetLoaderErrorMsg(i % 2000 == 0 ? L"Err:File not found" : L"");
        }
        done = true;
    });
    DWORD last = 0;
    while (!done) {
        const DWORD offset = frame.GetDownloadedOffset();
        // The writer only counts upward, so an offset lower than the one read before would be a
        // wrong value.
        EXPECT_GE(offset, last);
        last = offset;
        const CString message = frame.GetLoaderErrorMsg();
        // A text read while it is being replaced would show up as something other than these two.
        EXPECT_TRUE(message.IsEmpty() || message == L"Err:File not found");
        EXPECT_LE(frame.GetProgressivePercent(), 100u);
    }
    loader.join();
    EXPECT_EQ(frame.GetDownloadedOffset(), 20000u);
    EXPECT_EQ(frame.GetLoaderErrorMsg(), L"Err:File not found");
    // None of the setters used above touches this value, so it still has its initial -1.
    EXPECT_EQ(frame.GetProgressiveLoadingValue(), -1);
}

TEST(FrameInfoTest, CopiedViewingStateAndTheOphthalmicLocation)
{
    CVDataFrameInfo source(0);
    source.SetPixelSpace(CVPoint2D<double>{0.3, 0.4});
    source.SetWindowing(40, 400);
    source.SetWindowingUpdatedFlag(1);
    CVDataFrameInfo target(1);
    // Read before the copy: a new frame starts with a slope of 1, so unscaled values pass
    // unchanged.
    EXPECT_EQ(target.GetRescaleSlope(), 1.0);
    EXPECT_EQ(target.CopyPSInfo(&source), 2);
    EXPECT_EQ(target.GetWindowingCenter(), 40);
    EXPECT_EQ(target.GetWindowingWidth(), 400);
    EXPECT_EQ(target.IsWindowingUpdated(), 1);
    EXPECT_EQ(target.GetPixelSpace().y, 0.4);
    // The copy carries the current windowing and its flag, but the target's original windowing
    // stays at 0.
    EXPECT_EQ(target.GetOriginalWindowingWidth(), 0);

    // An empty location prints each label; an unset segment number and depth show as -1, and the
    // lists show nothing.
    auto location = std::make_unique<CVOphthalmicFrameLocation>();
    EXPECT_EQ(location->PrintValue(), L"Ophthalmic Frame Location - Referenced SOP Class UID: \n"
                                      L"Ophthalmic Frame Location - Referenced SOP Instance UID: \n"
                                      L"Ophthalmic Frame Location - Referenced Frame number: \n"
                                      L"Ophthalmic Frame Location - Referenced  Segment Number: -1\n"
                                      L"Ophthalmic Frame Location - Referenced Coordinates: \n"
                                      L"Ophthalmic Frame Location - Depth of Transverse Image: -1.000000\n"
                                      L"Ophthalmic Frame Location - Image Orientation: \n");
    // 4 is outside the accepted range, so it is refused with 0 and the orientation stays at none,
    // while 2 is taken and prints as NONLINEAR.
    EXPECT_EQ(location->SetImageOrientation(4), 0);
    EXPECT_EQ(location->GetImageOrientation(), IMAGE_ORIENTATION_NONE);
    EXPECT_EQ(location->SetImageOrientation(2), 1);
    location->AddReferenceCoordinate(3, 7);
    // Frame numbers start at 1, so 0 is refused, and so is a null UID below.
    EXPECT_EQ(location->GetImageSOPInstanceReference().AddReferencedFrameNumber(0), 0);
    EXPECT_EQ(location->GetImageSOPInstanceReference().AddReferencedFrameNumber(5), 1);
    EXPECT_EQ(location->GetImageSOPInstanceReference().GetSOPInstanceReference().SetReferencedSOPInstanceUID(nullptr), 0);
    // Taken before the move further down, after which the pointer is empty. Each entry of a list
    // is followed by a backslash, the last one too.
    const CString text = location->PrintValue();
    EXPECT_NE(text.Find(L"Referenced Frame number: 5\\\n"), -1);
    EXPECT_NE(text.Find(L"Referenced Coordinates: 3.000000\\7.000000\\\n"), -1);
    EXPECT_NE(text.Find(L"Image Orientation: NONLINEAR\n"), -1);
    target.SetOphthalmicFrameLocation(std::move(location));
    EXPECT_NE(target.GetOphthalmicFrameLocation(), nullptr);
}

} // namespace frameinfotest
