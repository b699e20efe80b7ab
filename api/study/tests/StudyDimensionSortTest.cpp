// The default sort of a dimension organisation: frames in index order and grouped by the leading
// indices, checked against numpy's lexicographic sort of the same index values.
#include "StudyTestKit.h"

#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"
#include "xml/XMLDOMNodeList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace studydimensionsorttest {

// (0020,9056) Stack ID, (0020,9128) Temporal Position Index, (0020,9057) In-Stack Position Number.
constexpr const wchar_t* kPointers = L"2134102\\2134312\\2134103";

// One series of two three-frame instances 5.1.0 and 5.1.1.
void AddFrames(CVDataStudyInfo& study)
{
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
    return study.GetSeriesInfo(0)->GetInstanceInfo(instance)->GetFrameInfo(frame);
}

// The frames of the sort in document order as "instance.frame", each group closed by "|".
std::string DocumentOrder(CVDataStudyInfo& study, const CString& dimension)
{
    std::string order;
    IXMLDOMNodeListPtr sorts = SelectNodes(study.GetDimensionIndexRoot(), L"S");
    for (long s = 0; sorts && s < sorts->Getlength(); ++s) {
        if (GetAttributeText(sorts->Getitem(s), L"U") != dimension)
            continue;
        IXMLDOMNodeListPtr groups = SelectNodes(sorts->Getitem(s), L"I");
        for (long g = 0; groups && g < groups->Getlength(); ++g) {
            IXMLDOMNodeListPtr frames = SelectNodes(groups->Getitem(g), L"F");
            for (long f = 0; frames && f < frames->Getlength(); ++f) {
                const CString sop = GetAttributeText(frames->Getitem(f), L"U2");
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
    if (HasFatalFailure())
        return;
    study.AddDimensionInfo(L"D1", L"5.1.1");
    study.AddDimensionInfo(L"D1", L"5.1.0");
    ASSERT_EQ(study.SetDimensionIndexProperty(0, kPointers), 2);
    // Stack 1 throughout, two temporal positions of three slices, shuffled over the frames.
    const std::vector<std::vector<int>> values = {{1, 2, 3}, {1, 1, 2}, {1, 2, 1}, {1, 1, 3}, {1, 2, 2}, {1, 1, 1}};
    for (int k = 0; k < 6; ++k)
        FrameOf(study, k / 3, k % 3)->GetDimensionSorts().push_back({L"D1", values[static_cast<size_t>(k)]});
    FrameOf(study, 0, 0)->GetDimensionSorts().push_back({L"D2", {9, 9, 9}});

    // numpy's stable lexicographic order of the rows, the first column first; a group closes
    // where the first two columns change.
    std::ostringstream rows;
    for (const auto& row : values)
        rows << row[0] << "," << row[1] << "," << row[2] << ";";
    std::string oracle;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c \"import numpy as np,sys\n"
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
    EXPECT_EQ(study.SortDefaultDimension(L"D1", group, inner), 2);
    EXPECT_EQ(group, L"2134102/2134312/") << "the slice index changes first: stack and time form the groups";
    EXPECT_EQ(inner, L"2134103/");
    EXPECT_EQ(DocumentOrder(study, L"D1"), oracle);
    IXMLDOMNodeListPtr groups = SelectNodes(study.GetDimensionIndexRoot(), L"S/I");
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->Getlength(), 2);
    EXPECT_EQ(GetAttributeText(groups->Getitem(1), L"I"), L"1");
    EXPECT_EQ(GetAttributeText(groups->Getitem(1), L"P"), L"2134102/2134312/");
    EXPECT_EQ(GetAttributeText(SelectSingleNode(groups->Getitem(0), L"F"), L"U1"), L"5.1");

    // Asked again, with or without the grouping it named: the groups are counted, not rebuilt.
    CString again;
    CString againInner;
    EXPECT_EQ(study.SortDefaultDimension(L"D1", again, againInner), 2);
    EXPECT_EQ(again, group);
    EXPECT_EQ(study.SortDefaultDimension(L"D1", group, inner), 2);
    EXPECT_EQ(SelectNodes(study.GetDimensionIndexRoot(), L"S/I")->Getlength(), 2);
    EXPECT_EQ(DocumentOrder(study, L"D1"), oracle);
}

TEST(StudyDimensionSortTest, OrganisationsThatCannotBeGroupedSortToNothing)
{
    studytest::Session session;
    CVDataStudyInfo study;
    AddFrames(study);
    if (HasFatalFailure())
        return;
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
        if (CString(c.dimension) != L"U") {
            study.AddDimensionInfo(c.dimension, L"5.1.0");
            if (c.pointers != nullptr) {
                ASSERT_EQ(study.SetDimensionIndexProperty(static_cast<unsigned int>(study.GetNumOfDimension() - 1),
                                                          c.pointers),
                          2);
            }
        }
        for (size_t f = 0; f < c.values.size(); ++f)
            FrameOf(study, 0, static_cast<int>(f))->GetDimensionSorts().push_back({c.dimension, c.values[f]});
        CString group;
        CString inner;
        EXPECT_EQ(study.SortDefaultDimension(c.dimension, group, inner), 0);
        EXPECT_EQ(SelectNodes(study.GetDimensionIndexRoot(), L"S/I")->Getlength(), 0);
    }
}

} // namespace studydimensionsorttest
