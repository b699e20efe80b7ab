// The default sort of a dimension organisation: frames in index order and grouped by the leading
// indices, checked against numpy's lexicographic sort of the same index values.
#include "StudyTestKit.h"

#include "api/host/XmlHelpers.h"
#include "base/CodePage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"
#include "xml/XMLDOMNodeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace studydimensionsorttest {

// (0020,9056) Stack ID, (0020,9128) Temporal Position Index, (0020,9057) In-Stack Position Number.
constexpr const wchar_t* kPointers = L"2134102\\2134312\\2134103";

// One series of two three-frame instances 5.1.0 and 5.1.1.
void AddFrames(CVDataStudyInfo& study)
{
    // The last digit of each instance UID is its index in the series, which DocumentOrder relies
    // on to name the instance.
    std::wstring xml = L"<series><series_instance_uid>5.1</series_instance_uid><modality>MR</modality>";
    for (int i = 0; i < 2; ++i)
        xml += L"<instance><sop_instance_uid>5.1." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) +
               L"</image_no><frame_info>1</frame_info><frame_info>2</frame_info><frame_info>3</frame_info></instance>";
    xml += L"</series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
    study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
}

CVDataFrameInfo* FrameOf(CVDataStudyInfo& study, int instance, int frame)
{
    // Both indices count from 0, and a missing series or instance is not checked for, so AddFrames
    // has to succeed first.
    return study.GetSeriesInfo(0)->GetInstanceInfo(instance)->GetFrameInfo(frame);
}

// The frames of the sort in document order as "instance.frame", each group closed by "|".
std::string DocumentOrder(CVDataStudyInfo& study, const CString& dimension)
{
    std::string order;
    IXMLDOMNodeListPtr sorts = SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"S");
    for (long s = 0; sorts && s < sorts->Getlength(); ++s) {
        if (GetAttributeText(sorts->Getitem(s), L"U") != dimension)
            continue;
        IXMLDOMNodeListPtr groups = SelectNodes(sorts->Getitem(s), L"I");
        for (long g = 0; groups && g < groups->Getlength(); ++g) {
            IXMLDOMNodeListPtr frames = SelectNodes(groups->Getitem(g), L"F");
            for (long f = 0; frames && f < frames->Getlength(); ++f) {
                const CString sop = GetAttributeText(frames->Getitem(f), L"U2");
                // Only the last character of the UID is read, so this works for up to ten
                // instances.
                order += std::to_string(sop[sop.GetLength() - 1] - L'0') + "." +
                         std::to_string(static_cast<int>(std::wcstol(GetAttributeText(frames->Getitem(f), L"U3"), nullptr, 10))) + " ";
            }
            order += "| ";
        }
    }
    return order;
}

TEST(StudyDimensionSortTest, FramesAreGroupedByTheLeadingIndicesInNumpysOrder)
{
    studytest::Session session;
    CVDataStudyInfo study;
    AddFrames(study);
    // An ASSERT inside AddFrames leaves only that helper. Without this check the test would go on
    // and use a series that does not exist.
    if (HasFatalFailure())
        return;
    // The instances are named in reverse, so a result in the order of naming would not match the
    // expected one.
    study.AddDimensionInfo(L"D1", L"5.1.1");
    study.AddDimensionInfo(L"D1", L"5.1.0");
    ASSERT_EQ(study.SetDimensionIndexProperty(0, kPointers), 2);
    // Stack 1 throughout, two temporal positions of three slices, shuffled over the frames.
    const std::vector<std::vector<int>> values = {{1, 2, 3}, {1, 1, 2}, {1, 2, 1}, {1, 1, 3}, {1, 2, 2}, {1, 1, 1}};
    // k runs over both instances: k = 4 is frame 1 of instance 1 and gets {1, 2, 2}.
    for (int k = 0; k < 6; ++k)
        FrameOf(study, k / 3, k % 3)->GetDimensionSorts().push_back({L"D1", values[static_cast<size_t>(k)]});
    // A frame may carry values for several organisations. These belong to D2 and must not
    // influence the sort of D1.
    FrameOf(study, 0, 0)->GetDimensionSorts().push_back({L"D2", {9, 9, 9}});

    // numpy's stable lexicographic order of the rows, the first column first; a group closes
    // where the first two columns change.
    std::ostringstream rows;
    // Each row becomes text such as "1,2,3;", and the script drops the empty piece after the last
    // semicolon.
    for (const auto& row : values)
        rows << row[0] << "," << row[1] << "," << row[2] << ";";
    std::string oracle;
    // lexsort takes its last key as the primary one, so the columns are reversed to put the stack
    // first. Row number i is printed as i//3 and i%3, the same "instance.frame" form that
    // DocumentOrder builds, and the output ends without a newline because the two strings are
    // compared whole.
    ASSERT_EQ(testkit::RunPython("-c \"import numpy as np,sys\n"
                                 "v=np.array([[int(x) for x in r.split(',')] for r in sys.argv[1].split(';') if r])\n"
                                 "o=np.lexsort(v.T[::-1])\n"
                                 "out=''\n"
                                 "for n,i in enumerate(o):\n"
                                 "    out+='%d.%d '%(i//3,i%3)\n"
                                 "    if n+1==len(o) or tuple(v[o[n+1]][:2])!=tuple(v[i][:2]): out+='| '\n"
                                 "print(out,end='')\" '" + rows.str() + "'",
                                 &oracle),
              0)
        << oracle;

    CString group;
    CString inner;
    // The result is the number of groups. The call also writes the grouping it chose and the
    // remaining inner indices into the two strings, each pointer closed by a slash.
    EXPECT_EQ(study.SortDefaultDimension(L"D1", group, inner), 2);
    EXPECT_EQ(group, L"2134102/2134312/") << "the slice index changes first: stack and time form the groups";
    EXPECT_EQ(inner, L"2134103/");
    EXPECT_EQ(DocumentOrder(study, L"D1"), oracle);
    IXMLDOMNodeListPtr groups = SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"S/I");
    // The count is asserted first because the second group is read right after.
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->Getlength(), 2);
    // Groups are numbered from 0 in document order, so the second carries 1.
    EXPECT_EQ(GetAttributeText(groups->Getitem(1), L"I"), L"1");
    EXPECT_EQ(GetAttributeText(groups->Getitem(1), L"P"), L"2134102/2134312/");
    EXPECT_EQ(GetAttributeText(SelectSingleNode(groups->Getitem(0), L"F"), L"U1"), L"5.1");

    // Asked again, with or without the grouping it named: the groups are counted, not rebuilt.
    CString again;
    CString againInner;
    // The strings go in empty here and come back with the stored grouping. In the call after it
    // they already hold the grouping.
    EXPECT_EQ(study.SortDefaultDimension(L"D1", again, againInner), 2);
    EXPECT_EQ(again, group);
    EXPECT_EQ(study.SortDefaultDimension(L"D1", group, inner), 2);
    // A rebuild that appended instead of counting would show four groups here.
    EXPECT_EQ(SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"S/I")->Getlength(), 2);
    EXPECT_EQ(DocumentOrder(study, L"D1"), oracle);
}

TEST(StudyDimensionSortTest, AGroupHoldsAWholeStackWhenAnIndexInsideTheSliceChangesFirst)
{
    studytest::Session session;
    CVDataStudyInfo study;
    AddFrames(study);
    if (HasFatalFailure())
        return;
    study.AddDimensionInfo(L"E1", L"5.1.0");
    study.AddDimensionInfo(L"E1", L"5.1.1");
    // Stack ID, In-Stack Position Number, Effective Echo Time: the echo changes first in sort
    // order, which alone would make each slice position a group of its own.
    ASSERT_EQ(study.SetDimensionIndexProperty(0, L"2134102\\2134103\\1609858"), 2);
    // Sorted, stack 1 gives rows 5, 1, 3 and stack 2 gives rows 2, 4, 0. Row 5 is frame 2 of
    // instance 1, printed as "1.2".
    const std::vector<std::vector<int>> values = {{2, 2, 1}, {1, 1, 2}, {2, 1, 1}, {1, 2, 1}, {2, 1, 2}, {1, 1, 1}};
    for (int k = 0; k < 6; ++k)
        FrameOf(study, k / 3, k % 3)->GetDimensionSorts().push_back({L"E1", values[static_cast<size_t>(k)]});
    CString group;
    CString inner;
    EXPECT_EQ(study.SortDefaultDimension(L"E1", group, inner), 2);
    // The slice position moves to the inner part together with the echo time, so that a group
    // covers a whole stack. Dropping just the echo would give four groups: two positions in each
    // of two stacks.
    EXPECT_EQ(group, L"2134102/");
    EXPECT_EQ(inner, L"2134103/1609858/");
    // Written out by hand instead of taken from numpy: three frames for each of the two stacks.
    EXPECT_EQ(DocumentOrder(study, L"E1"), "1.2 0.1 1.0 | 0.2 1.1 0.0 | ");
}

TEST(StudyDimensionSortTest, OrganisationsThatCannotBeGroupedSortToNothing)
{
    studytest::Session session;
    CVDataStudyInfo study;
    AddFrames(study);
    if (HasFatalFailure())
        return;
    // All cases share one study, so each uses an organisation name of its own. Values left on the
    // frames by an earlier case then cannot match a later one.
    const struct {
        const wchar_t* dimension;
        const wchar_t* pointers;  // null: no index pointers known
        std::vector<std::vector<int>> values;
        const char* why;
    } cases[] = {
        {L"U", L"2134103", {}, "an organisation the study does not hold"},
        {L"N", nullptr, {{1}, {2}}, "no index pointers"},
        {L"E", L"2134102\\2134103", {}, "no frame carries values"},
        {L"S", L"2134103", {{2}, {1}, {3}}, "one index only: no inner index left"},
        {L"Q", L"2134102\\2134103", {{1, 1}, {1, 1}}, "all frames equal"},
        {L"M", L"2134102\\2134103", {{1, 1}, {1, 1, 1}}, "counts that differ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // "U" is the one name that is never added, which makes it the unknown organisation.
        if (CString(c.dimension) != L"U") {
            study.AddDimensionInfo(c.dimension, L"5.1.0");
            if (c.pointers != nullptr) {
                // The organisation just added is the last one, hence the count minus one. The
                // result is 2 with a single instance too, so it is no count of instances.
                ASSERT_EQ(study.SetDimensionIndexProperty(static_cast<unsigned int>(study.GetNumOfDimension() - 1),
                                                          c.pointers),
                          2);
            }
        }
        // Values go to the first frames of instance 0 and the remaining frames carry none, so a
        // case can have at most three rows.
        for (size_t f = 0; f < c.values.size(); ++f)
            FrameOf(study, 0, static_cast<int>(f))->GetDimensionSorts().push_back({c.dimension, c.values[f]});
        CString group;
        CString inner;
        EXPECT_EQ(study.SortDefaultDimension(c.dimension, group, inner), 0);
        // The study is shared, so this also shows that no earlier case left a group behind.
        EXPECT_EQ(SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"S/I")->Getlength(), 0);
    }
}

// The Dimension Index Values of every frame as dcmdump prints them ("1\\3\\4"), in frame order.
std::vector<std::string> DumpedIndexValues(const std::filesystem::path& file)
{
    std::string dump;
    // The +P option limits the dump to this one tag, including its occurrences inside the
    // per-frame sequences.
    EXPECT_EQ(testkit::RunTool("dcmdump +P 0020,9157 " + testkit::Quote(file), &dump), 0);
    std::vector<std::string> values;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, vr, value;
        // A dump line starts with tag, value representation and value, split by blanks. The index
        // values are joined by backslashes without blanks, so the third word holds them all.
        if (words >> tag >> vr >> value && tag == "(0020,9157)")
            values.push_back(value);
    }
    return values;
}

// The archive's series element for the instance: its dimension organisation in the image
// information and each frame's index pointers and values in its frame information.
IXMLDOMNodePtr EnhancedSeries(const std::vector<std::string>& values, const std::string& organisation)
{
    // Image and frame information are texts whose fields are found by position. The runs of bars
    // and colons are therefore part of the data, and one more or one fewer would move the
    // organisation or the index values to another field.
    std::string xml = "<series><series_instance_uid>1.2.826.0.1.3680043.10.1437.65.4.2</series_instance_uid>"
                      "<modality>MR</modality><instance><sop_instance_uid>1.2.826.0.1.3680043.10.1437.65.4.3"
                      "</sop_instance_uid><image_no>1</image_no><image_info>||||||||||||" +
                      organisation + "|</image_info>";
    // The frame number written here counts from 1, while the frame indices compared later count
    // from 0.
    for (size_t f = 0; f < values.size(); ++f)
        xml += "<frame_info>" + std::to_string(f + 1) + ":::::::::::2134102\\2134312\\2134103:" + values[f] +
               ":::</frame_info>";
    xml += "</instance></series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    // The text is widened character by character, which is right for plain ASCII only.
    EXPECT_TRUE(document->loadXML(CString(std::wstring(xml.begin(), xml.end()).c_str())));
    return document->GetdocumentElement();
}

std::string FrameIndexes(const std::vector<CVDataFrameInfo*>& frames)
{
    // Every number is followed by a blank, the last one too, to match the form the numpy script
    // prints.
    std::string text;
    for (const CVDataFrameInfo* frame : frames)
        text += std::to_string(frame->GetFrameIndex()) + " ";
    return text;
}

TEST(StudyDimensionSortTest, AnEnhancedMRSortsAsNumpyOrdersItsDumpedIndexValues)
{
    studytest::Session session;
    const std::filesystem::path folder = studytest::Scratch("dimension_enhanced_mr");
    const std::filesystem::path file = folder / "mr.dcm";
    ASSERT_EQ(testkit::RunPython(testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "enhanced_mr.py") +
                                 " " + testkit::Quote(file) + " 2 3 4 65"),
              0);
    const std::vector<std::string> values = DumpedIndexValues(file);
    // Two stacks, three temporal positions and four slices make 24 frames. A failed dump stops the
    // test here.
    ASSERT_EQ(values.size(), 24u);
    const CString organisation(L"1.2.826.0.1.3680043.10.1437.65.4.9");
    CVDataStudyInfo study;
    ASSERT_EQ(study.CreateSeries(EnhancedSeries(values, "1.2.826.0.1.3680043.10.1437.65.4.9"), 0, 0, 0, 0), 2);
    ASSERT_EQ(study.GetNumOfDimension(), 1);
    // The pointers come back as attribute keywords, in the order they were given and each closed
    // by a slash.
    EXPECT_EQ(study.GetDimensionIndexProperty(0), L"StackID/TemporalPositionIndex/InStackPositionNumber/");

    // numpy's order of the frames over the dumped values, stack first.
    std::string joined;
    for (const std::string& value : values)
        joined += value + ";";
    std::string oracle;
    // chr(92) is the backslash between the values. Spelling it this way avoids escaping it for
    // C++, the shell and Python at once.
    ASSERT_EQ(testkit::RunPython("-c \"import numpy as np,sys\n"
                                 "v=np.array([[int(x) for x in r.split(chr(92))] for r in sys.argv[1].split(';') if r])\n"
                                 "print(' '.join(str(i) for i in np.lexsort(v.T[::-1])),end=' ')\" '" + joined + "'",
                                 &oracle),
              0)
        << oracle;

    CString group;
    CString inner;
    EXPECT_EQ(study.SortDefaultDimension(organisation, group, inner), 6) << "2 stacks x 3 temporal positions";
    EXPECT_EQ(group, L"2134102/2134312/");
    EXPECT_EQ(inner, L"2134103/");
    const std::filesystem::path document = folder / "dimension.xml";
    // The document goes to disk so that xmllint, a parser independent of the code under test, can
    // count the groups and read the order.
    std::ofstream(document) << base::ToNarrow(study.Dimensions().GetDimensionIndexRoot()->Getxml().str());
    std::string count;
    std::string order;
    ASSERT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(document)), 0);
    ASSERT_EQ(testkit::RunTool("xmllint --xpath 'count(//I)' " + testkit::Quote(document), &count), 0);
    // xmllint prints attributes as U3="5". sed turns each into "5 " and tr removes line breaks,
    // which gives the blank-separated form of the numpy output.
    ASSERT_EQ(testkit::RunTool("xmllint --xpath '//F/@U3' " + testkit::Quote(document) +
                               " | sed 's/ U3=\"\\([0-9]*\\)\"/\\1 /g' | tr -d '\\n'",
                               &order),
              0);
    EXPECT_EQ(std::stoi(count), 6);
    EXPECT_EQ(order, oracle);

    // A repeat finds the groups built; the frames read back in the document's order.
    EXPECT_EQ(study.SortDefaultDimension(organisation, group, inner), 6);
    EXPECT_EQ(SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"//I")->Getlength(), 6);
    // The frames of the six groups are gathered in one list, since each call adds its group's
    // frames behind those already there.
    std::vector<CVDataFrameInfo*> frames;
    for (int g = 0; g < 6; ++g)
        study.GetFrameInfoInDimension(organisation, L"2134102/2134312/2134103/", group, g, &frames);
    EXPECT_EQ(FrameIndexes(frames), oracle);

    // Grouped by stack alone, and one thumbnail frame per stack: the middle of its twelve.
    const CString full = L"2134102/2134312/2134103/";
    EXPECT_EQ(study.SortDimension(organisation, full, L"2134102/"), 2);
    EXPECT_EQ(study.SortDimension(organisation, full, L"2134102/"), 2);
    EXPECT_EQ(SelectNodes(study.Dimensions().GetDimensionIndexRoot(), L"//I")->Getlength(), 8);
    std::vector<CVDataFrameInfo*> stack;
    // Group 1 is the second stack: three temporal positions of four slices, 12 frames.
    study.GetFrameInfoInDimension(organisation, full, L"2134102/", 1, &stack);
    ASSERT_EQ(stack.size(), 12u);
    std::vector<CVDataFrameInfo*> thumbnails;
    study.GetFrameInfoInDimensionForTN(organisation, full, L"2134102/", &thumbnails);
    ASSERT_EQ(thumbnails.size(), 2u);
    // The middle of 12 frames is index 12 / 2 = 6.
    EXPECT_EQ(thumbnails[1], stack[6]);
    std::istringstream sorted(oracle);
    std::vector<int> numpyOrder{std::istream_iterator<int>(sorted), std::istream_iterator<int>()};
    // The first 12 places of numpy's order belong to the first stack, so place 12 is where the
    // second begins.
    EXPECT_EQ(stack.front()->GetFrameIndex(), numpyOrder[12]);

    // Look-ups of what was never built, and groupings that leave no inner index.
    const struct {
        // In turn: an unknown organisation, a group number past the last (0 and 1 exist), a
        // grouping that was not sorted before, and a path containing quotes and a bracket.
        const wchar_t* dimension;
        const wchar_t* full;
        const wchar_t* grouping;
        int group;
    } missing[] = {{L"9.9", L"2134102/", L"2134102/", 0}, {organisation, full, L"2134102/", 2},
                   {organisation, full, L"2134103/", 0}, {organisation, L"\"']/", L"2134102/", 0}};
    for (const auto& c : missing) {
        std::vector<CVDataFrameInfo*> none;
        study.GetFrameInfoInDimension(c.dimension, c.full, c.grouping, c.group, &none);
        // The thumbnail look-up has no group argument. In the row asking for group 2 it would
        // rightly return a frame for each existing stack and the list would not be empty.
        if (c.group == 0)  // the thumbnails take every group
            study.GetFrameInfoInDimensionForTN(c.dimension, c.full, c.grouping, &none);
        EXPECT_TRUE(none.empty()) << c.full << " " << c.grouping;
    }
    EXPECT_EQ(study.SortDimension(organisation, full, full), 0) << "every index in the grouping";
    EXPECT_EQ(study.SortDimension(organisation, full, L"///"), 0) << "no grouping tag";
    EXPECT_EQ(study.SortDimension(L"9.9", full, L"2134102/"), 0);
    // Quotes, a bracket and an "or" have a meaning in XPath. The path has to match no frame
    // instead of widening the match to others.
    EXPECT_EQ(study.SortDimension(organisation, L"\"]' or '1'='1/", L"2134102/"), 0) << "a path no frame has";
}

TEST(StudyDimensionSortTest, IndexValuesThatAreNoNumbersSortWithoutHarm)
{
    CVDataStudyInfo study;
    // One frame each with letters, a normal row, no values, another normal row, and a number
    // beyond the range of int followed by a dash and an empty part.
    ASSERT_EQ(study.CreateSeries(EnhancedSeries({"x\\y\\z", "1\\1\\2", "", "1\\1\\1", "9999999999999\\-\\"}, "D9"),
                                 0, 0, 0, 0),
              2);
    CString group;
    CString inner;
    const int groups = study.SortDefaultDimension(L"D9", group, inner);
    // The number of groups for such input is left open. What is fixed is that it is not negative
    // and that the look-ups for those groups work.
    EXPECT_GE(groups, 0);
    const CString full = L"2134102/2134312/2134103/";
    std::vector<CVDataFrameInfo*> frames;
    for (int g = 0; g < groups; ++g)
        study.GetFrameInfoInDimension(L"D9", full, group, g, &frames);
    // Five frames went in, so more than five would mean that a frame was filed twice.
    EXPECT_LE(frames.size(), 5u);
    EXPECT_GE(study.SortDimension(L"D9", full, L"2134102/"), 0);
}

TEST(StudyDimensionSortTest, OrderingIsLexicographicWithShorterFirstAndEmptyLast)
{
    const std::vector<std::vector<int>> rows = {{2}, {1, 2}, {}, {1}, {1, 2, 0}, {1, 1, 9}, {}};
    std::vector<_FRAMEINFO_FOR_DIMENSION_SORT> records(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        records[i].values = rows[i];
        // The original row number travels with the record, so the order after sorting can be read
        // from it.
        records[i].nFrameIndex = static_cast<int>(i);
    }
    // The comparison returns a signed result, and testing for below 0 turns it into the less-than
    // that the sort needs. Equal records keep their order, which puts row 2 before row 6.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return CVDataStudyInfo::OrderingByDimension(&a, &b) < 0;
    });
    std::string order;
    for (const auto& record : records)
        order += std::to_string(record.nFrameIndex) + " ";
    // {1} comes before {1, 1, 9}, and {1, 2} before {1, 2, 0}, as a prefix sorts first. The two
    // empty rows go last, unlike in the comparison of std::vector, where they would lead.
    EXPECT_EQ(order, "3 5 1 4 0 2 6 ");
    // A null record sorts behind a real one.
    EXPECT_EQ(CVDataStudyInfo::OrderingByDimension(nullptr, &records[0]), 1);
    // The records are already sorted here, so 5 and 6 are the two empty rows, which compare as
    // equal.
    EXPECT_EQ(CVDataStudyInfo::OrderingByDimension(&records[5], &records[6]), 0);
}

} // namespace studydimensionsorttest
