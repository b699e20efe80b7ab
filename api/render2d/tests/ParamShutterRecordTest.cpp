// The shutter record of the archive's annotation text: read into the shape it names, and the
// shape written back into an instance's text, or taken out of it when no shutter is on.
#include "api/render2d/VParamShutter.h"
#include "api/framework/ShutterParamIds.h"
#include "api/instance/VDataInstanceInfo.h"

#include <gtest/gtest.h>

namespace paramshutterrecordtest {

// The tail that follows the kind digit in the ellipse and rectangle records. Its last character is
// the backslash that ends a record.
const wchar_t kShapeFields[] = L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";

// The sides start at -1 so that a read that writes nothing cannot pass for the empty bounds of
// zeros some cases expect.
RECT BoundsOf(CVParamShutter& shutter)
{
    RECT bounds = {-1, -1, -1, -1};
    shutter.GetParam(corbant::kShutterBounds, &bounds, nullptr);
    return bounds;
}

// The flag comes back through the third argument; the rectangle only gives the call a valid second
// one.
int FlagOf(CVParamShutter& shutter, unsigned int id)
{
    int flag = -1;
    RECT unused;
    shutter.GetParam(id, &unused, &flag);
    return flag;
}

} // namespace paramshutterrecordtest

TEST(ParamShutterRecordTest, ARecordGivesTheShapeItNamesAndItsBounds)
{
    using paramshutterrecordtest::BoundsOf;
    using paramshutterrecordtest::FlagOf;
    struct Case {
        const char* name;
        CString text;
        int answer;
        RECT bounds;
        int ellipse, rectangle;
    };
    // The text starts with the number of records, and the shutter record need not be the first.
    // The polyline's own box is all zeros, so its bounds must come from its three points (5, 6),
    // (50, 7) and (20, 90): left 5, top 6, right 50, bottom 90. A text cut off after SD still
    // answers 2, with empty bounds.
    const Case cases[] = {
        {"ellipse", CString(L"1\\SD  10  20 110 120 1") + paramshutterrecordtest::kShapeFields, 2, {10, 20, 110, 120}, 1, 0},
        {"rectangle", CString(L"2\\AR  1\\SD   3   4  50  60 0") + paramshutterrecordtest::kShapeFields, 2, {3, 4, 50, 60}, 0, 1},
        {"polyline", L"1\\SD   0   0   0   0 2               3   5   6  50   7  20  90\\", 2, {5, 6, 50, 90}, 0, 0},
        {"no record", L"1\\AR   1   2   3   4 0       0|   0   0   0|\\", 0, {0, 0, 0, 0}, 0, 0},
        {"short text", L"1\\SD", 2, {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVParamShutter shutter(nullptr);
        EXPECT_EQ(shutter.PrepareCLOBDataProcessing(c.text), c.answer);
        const RECT bounds = BoundsOf(shutter);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        EXPECT_EQ(FlagOf(shutter, corbant::kShutterEllipse), c.ellipse);
        EXPECT_EQ(FlagOf(shutter, corbant::kShutterRectangle), c.rectangle);
    }
}

TEST(ParamShutterRecordTest, TheShapeIsWrittenBackAndNoShutterTakesTheRecordOut)
{
    // Written without the leading count, as FormatRecord returns them; the count is put in front
    // when they are read.
    const CString records[] = {
        CString(L"SD  10  20 110 120 1") + paramshutterrecordtest::kShapeFields,
        L"SD   0   0   0   0 2               2   5   6  50   7\\",
    };
    for (const CString& record : records) {
        CVParamShutter read(nullptr);
        ASSERT_EQ(read.PrepareCLOBDataProcessing(L"1\\" + record), 2);
        EXPECT_EQ(read.FormatRecord(), record);
        CVDataInstanceInfo instance;
        // One foreign record is there from the start, so the count must go from 1 to 2 when the
        // shutter joins and back to 1 when it leaves.
        instance.SetOldAnnotation(L"1\\AR   1   2   3   4 0       0|   0   0   0|\\");
        ASSERT_EQ(read.UpdatePSToData(&instance, nullptr), 2);
        // The record joins the instance's text, and reads back as the same shape.
        CVParamShutter again(nullptr);
        ASSERT_EQ(again.PrepareCLOBDataProcessing(instance.GetAnnotation()), 2);
        EXPECT_EQ(again.FormatRecord(), record);
        EXPECT_EQ(instance.GetAnnotation().Left(2), CString(L"2\\"));

        // After the reset the record becomes the marker SDREMOVE. The update must act on it by
        // removing the old record, not by storing the marker as one.
        read.Reset(0);
        EXPECT_EQ(read.FormatRecord(), CString(L"SDREMOVE"));
        ASSERT_EQ(read.UpdatePSToData(&instance, nullptr), 2);
        EXPECT_EQ(instance.GetAnnotation().Find(L"\\SD"), -1);
        EXPECT_EQ(instance.GetAnnotation().Left(2), CString(L"1\\"));
    }
    CVParamShutter none(nullptr);
    EXPECT_EQ(none.UpdatePSToData(nullptr, nullptr), 0);
}
