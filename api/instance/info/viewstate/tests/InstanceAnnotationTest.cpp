// Editing the archive's annotation text of an instance and spreading it over the frames.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

namespace instanceannotationtest {

// A record with 22 separators whose frame index sits between the last two.
CString Record22(const wchar_t* code, int frame)
{
    CString record = code;
    // Twenty separators come from this loop and two from the tail. Split on the bar, the code is
    // field 0, the fillers are fields 1 to 20 and the frame is field 21.
    for (int i = 0; i < 20; ++i)
        record += L"|v";
    CString tail;
    tail.Format(L"|%d|", frame);
    return record + tail;
}

// A record with 15 separators: its frame comes from the frame-index list.
CString Record15(const wchar_t* code)
{
    CString record = code;
    // No field here names a frame, and the record ends in a filler rather than in a separator.
    for (int i = 0; i < 15; ++i)
        record += L"|w";
    return record;
}

TEST(InstanceAnnotationTest, AddingReplacingAndRemovingRecords)
{
    struct Step {
        const wchar_t* record;
        const wchar_t* expected;
    };
    struct Case {
        const char* what;
        const wchar_t* start;
        std::vector<Step> steps;
    };
    // The number before the first backslash counts the records, so it must move with them: two LN
    // records added to an empty text give 1, then 2. With a list behind the records, the shutter
    // goes after AR and the list gains a 0, an entry for the third record. SDREMOVE is a command
    // and not stored as a record; taking out the last record leaves an empty text, not a count of
    // 0.
    const Case cases[] = {
        {"lines counted", L"", {{L"LN|1|\\", L"1\\LN|1|\\"}, {L"LN|2|\\", L"2\\LN|1|\\LN|2|\\"}}},
        {"a shutter after the records and before the frame-index list",
         L"2\\LN|1|\\AR|2|\\   0   1\\",
         {{L"SD|r|\\", L"3\\LN|1|\\AR|2|\\SD|r|\\   0   1    0\\"}}},
        {"a shutter without a list", L"1\\LN|1|\\", {{L"SD|r|\\", L"2\\LN|1|\\SD|r|\\"}}},
        {"a second shutter replaces the first", L"2\\LN|1|\\SD|r|\\", {{L"SD|e|\\", L"2\\LN|1|\\SD|e|\\"}}},
        {"removing the only record", L"1\\SD|r|\\", {{L"SDREMOVE", L""}}},
        {"removing the shutter among others", L"3\\LN|1|\\SD|r|\\AR|2|\\", {{L"SDREMOVE", L"2\\LN|1|\\AR|2|\\"}}},
        {"removing without a shutter", L"1\\LN|1|\\", {{L"SDREMOVE", L"1\\LN|1|\\"}}},
        {"removing from an empty text", L"", {{L"SDREMOVE", L""}}},
        // The shutter's text also ends another record: only the shutter record changes.
        {"replace only the shutter record", L"2\\TXSD|r|\\SD|r|\\", {{L"SD|n|\\", L"2\\TXSD|r|\\SD|n|\\"}}},
        {"remove only the shutter record", L"2\\LN|aSD|r\\SD|r", {{L"SDREMOVE", L"1\\LN|aSD|r\\"}}},
    };
    for (const Case& c : cases) {
        CVDataInstanceInfo instance;
        instance.SetOldAnnotation(c.start);
        // The steps of a case build on each other in one instance, and the text is checked after
        // each.
        for (const Step& step : c.steps) {
            instance.AddOldAnnotation(step.record);
            EXPECT_EQ(instance.GetOldAnnotation(), step.expected) << c.what;
        }
    }
}

TEST(InstanceAnnotationTest, MergingTexts)
{
    CVDataInstanceInfo instance;
    // Merging into an empty text adds nothing.
    instance.AddOldAnnotation3(L"2\\A|\\B|\\");
    EXPECT_EQ(instance.GetOldAnnotation(), L"");
    instance.SetOldAnnotation(L"3\\X|\\Y|\\Z|\\");
    // The counts are summed, 3 + 2 = 5, and the new records follow the old ones in their own
    // order.
    instance.AddOldAnnotation3(L"2\\A|\\B|\\");
    EXPECT_EQ(instance.GetOldAnnotation(), L"5\\X|\\Y|\\Z|\\A|\\B|\\");
    // Without a backslash there is no count to read, so the text stays as it was.
    instance.AddOldAnnotation3(L"no separator");
    EXPECT_EQ(instance.GetOldAnnotation(), L"5\\X|\\Y|\\Z|\\A|\\B|\\");
    instance.AddOldAnnotation2(L"   0\\");
    EXPECT_EQ(instance.GetOldAnnotation().Right(5), L"   0\\");
}

// The caller owns the returned instance. Each frame_info child, even an empty one, becomes one
// frame.
CVDataInstanceInfo* InstanceOfFrames(int frames)
{
    IXMLDOMNodePtr node = CreateXMLDocument(L"instance", FALSE);
    for (int i = 0; i < frames; ++i)
        AppendChildElement(node, L"frame_info", L"", 0);
    return new CVDataInstanceInfo(0, node, nullptr, 0);
}

TEST(InstanceAnnotationTest, SpreadingRecordsOverTheFrames)
{
    std::unique_ptr<CVDataInstanceInfo> instance(InstanceOfFrames(3));
    ASSERT_EQ(instance->GetFrameCount(), 3);
    // Six records and six list entries of four characters each. The AR record is the fourth, so it
    // takes the fourth entry, 1, while records with 22 separators use their own frame field. The
    // SL record reaches no frame.
    const CString text = L"6\\" + Record22(L"LN", 2) + L"\\SL|x\\" + Record22(L"PL", 2) + L"\\" + Record15(L"AR") +
                         L"\\" + Record22(L"LN", 7) + L"\\" + Record22(L"AN", 1) + L"\\   0   0   0   1   0   0\\";
    instance->SetFrameAnnotation(text);
    // Polyline records belong to frame 0; the area record takes entry 3 of the list.
    EXPECT_EQ(instance->GetFrameInfo(0)->GetFrameAnnotation(), L"1\\" + Record22(L"PL", 2) + L"\\");
    // The record naming frame 7 is left out; the one after it still reaches frame 1.
    EXPECT_EQ(instance->GetFrameInfo(1)->GetFrameAnnotation(),
              L"2\\" + Record15(L"AR") + L"\\" + Record22(L"AN", 1) + L"\\");
    EXPECT_EQ(instance->GetFrameInfo(2)->GetFrameAnnotation(), L"1\\" + Record22(L"LN", 2) + L"\\");

    std::unique_ptr<CVDataInstanceInfo> levels(InstanceOfFrames(2));
    // None of these three codes is handed to a frame, whatever the case of its letters.
    levels->SetFrameAnnotation(L"3\\SL|a\\sd|b\\PS|c\\");
    for (int f = 0; f < 2; ++f)
        EXPECT_EQ(levels->GetFrameInfo(f)->GetFrameAnnotation(), L"") << f;
    levels->SetFrameAnnotation(L"");
    levels->SetFrameAnnotation(L"no count");
    // The count claims four records but one is present, and there is no list: the record falls to
    // frame 0 and the frame's own count is 1. That count also shows that the empty text and the
    // one without a count left no record behind.
    levels->SetFrameAnnotation(L"4\\" + Record15(L"AR") + L"\\");
    EXPECT_EQ(levels->GetFrameInfo(0)->GetFrameAnnotation(), L"1\\" + Record15(L"AR") + L"\\");
}

} // namespace instanceannotationtest
