// The one-line study descriptions of the bars: each variant's codes, separators and ends, in
// the order the configuration lists them.
#include "viewer/module/StudyFieldText.h"

#include "api/config/VToolboxDataManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "xml/XMLDOMNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace studyfieldtexttest {

// The texts are compared as UTF-8, so the expected values can be plain narrow strings.
std::string Narrow(const CString& text) { return base::ToNarrow(text.str(), CP_UTF8); }

IXMLDOMNodePtr Element(const CString& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return document->GetdocumentElement();
}

// A study of three series whose body parts are A, a and B.
std::unique_ptr<CVDataStudyInfo> MakeStudy(const wchar_t* status, const wchar_t* name)
{
    // Each field has a value of its own, so a result shows which field it was taken from. Status
    // and name are left to the caller, because the cases also need them empty.
    CString xml;
    xml.Format(L"<study><study_key>K1</study_key><study_instance_uid>1.2.3</study_instance_uid>"
               L"<patient_id>PID7</patient_id><patient_name>%s</patient_name><patient_sex>F</patient_sex>"
               L"<patient_birth_dttm>19700102</patient_birth_dttm><patient_age>054Y</patient_age>"
               L"<modality>CT</modality><study_id>S9</study_id><access_no>ACC</access_no>"
               L"<study_desc>CHEST</study_desc><study_comments>note</study_comments></study>",
               name);
    auto study = std::make_unique<CVDataStudyInfo>(Element(xml), 0);
    study->Record().SetStudyStatus(CString(status));
    int n = 0;
    // The UIDs count from 0 and the series numbers from 1, so the series at index 1 has number 2
    // and the description "desc 2". The parts A and a differ only in case, to show that they are
    // listed once.
    for (const wchar_t* part : {L"A", L"a", L"B"}) {
        CString series;
        series.Format(L"<series><series_instance_uid>1.2.3.%d</series_instance_uid><series_no>%d</series_no>"
                      L"<series_desc>desc %d</series_desc><modality>CT</modality><bodypart>%s</bodypart>"
                      L"<instance><sop_instance_uid>1.2.3.%d.1</sop_instance_uid>"
                      L"<file_location>a.dcm</file_location></instance></series>",
                      n, n + 1, n + 1, part, n);
        study->CreateSeries(Element(series), 0, 0, 0, 0);
        ++n;
    }
    return study;
}

// The code lists of the three kinds of text. Both title variants read the first one.
struct Lists {
    std::vector<int> title, exam, related;
};

// Codes are added one at a time in the order given, and that order, repeats included, is what the
// texts are expected to follow.
std::unique_ptr<CVToolboxDataManager> MakeToolbox(const Lists& lists)
{
    auto toolbox = std::make_unique<CVToolboxDataManager>();
    for (int code : lists.title)
        toolbox->AddISTitleBarInfo(code);
    for (int code : lists.exam)
        toolbox->AddExamInfo(code);
    for (int code : lists.related)
        toolbox->AddRelatedExamInfo(code);
    return toolbox;
}

TEST(StudyFieldText, VariantsJoinTheirCodesInListOrder)
{
    using V = StudyFieldVariant;
    // A title starts with two blanks and has a comma between values, an opened exam ends with two
    // blanks if it has any value, and a related exam puts a comma after each value. Empty values
    // take their separator with them: codes 0, 1, 2 with only the ID filled give two blanks and
    // PID7. Some codes are passed over by variant, as 13, 14 and 21 for opened exams and 1 and 2
    // for related ones.
    const struct {
        V variant;
        std::vector<int> codes;
        const wchar_t* status;
        const wchar_t* name;
        bool withSeries;
        const char* text;
    } cases[] = {
        {V::VirtualMonitorTitle, {0, 1, 2}, L"Read", L"DOE^JO", true, "  Read, PID7, DOE JO"},
        {V::VirtualMonitorTitle, {0, 1, 2}, L"", L"", true, "  PID7"},
        {V::EnhancedToolbarTitle, {2, 1, 2}, L"", L"X", true, "  X, PID7, X"},
        {V::VirtualMonitorTitle, {6}, L"", L"", true, "  A/B"},
        {V::VirtualMonitorTitle, {13, 14}, L"", L"", true, "  2, desc 2"},
        {V::VirtualMonitorTitle, {13, 14}, L"", L"", false, "  "},
        {V::VirtualMonitorTitle, {}, L"", L"", true, "  "},
        {V::VirtualMonitorTitle, {-1, 22, 99, 5}, L"", L"", true, "  CT"},
        {V::OpenedExamEntry, {1, 13, 14, 21, 3}, L"", L"", true, "PID7, F  "},
        {V::OpenedExamEntry, {7, 10}, L"", L"", true, "054Y, ACC  "},
        {V::OpenedExamEntry, {}, L"", L"", true, ""},
        {V::OpenedExamEntry, {13, 14, 21}, L"", L"", true, ""},
        {V::RelatedExamEntry, {1, 2, 5, 8, 21}, L"", L"N", true, "CT, S9, note, "},
        {V::RelatedExamEntry, {}, L"", L"", true, ""},
    };
    for (const auto& c : cases) {
        // Only the list that the variant reads is filled, so a variant reading another list would
        // give an empty form.
        Lists lists;
        (c.variant == V::OpenedExamEntry ? lists.exam : c.variant == V::RelatedExamEntry ? lists.related : lists.title) =
            c.codes;
        const auto toolbox = MakeToolbox(lists);
        const auto study = MakeStudy(c.status, c.name);
        // The middle series is passed, so the series number and description cannot come from the
        // first one by accident.
        CVDataSeriesInfo* series = c.withSeries ? study->GetSeriesInfo(1) : nullptr;
        EXPECT_EQ(Narrow(MakeStudyFieldText(c.variant, study.get(), series, toolbox.get())), c.text)
            << static_cast<int>(c.variant) << " " << c.codes.size();
    }
}

TEST(StudyFieldText, EachVariantReadsItsOwnList)
{
    // Each list holds a different code: 1 is the patient ID, 5 the modality and 8 the study ID. A
    // variant that read the wrong list would show the wrong value.
    const auto toolbox = MakeToolbox({{1}, {5}, {8}});
    const auto study = MakeStudy(L"", L"");
    EXPECT_EQ(Narrow(MakeStudyFieldText(StudyFieldVariant::VirtualMonitorTitle, study.get(), nullptr, toolbox.get())),
              "  PID7");
    EXPECT_EQ(Narrow(MakeStudyFieldText(StudyFieldVariant::OpenedExamEntry, study.get(), nullptr, toolbox.get())),
              "CT  ");
    EXPECT_EQ(Narrow(MakeStudyFieldText(StudyFieldVariant::RelatedExamEntry, study.get(), nullptr, toolbox.get())),
              "S9, ");
}

TEST(StudyFieldText, MissingStudyOrListGivesTheEmptyForms)
{
    // The lists are filled on purpose, so the empty forms below come from the missing study and
    // not from missing codes.
    const auto toolbox = MakeToolbox({{0, 1, 2}, {0, 1}, {0, 5}});
    using V = StudyFieldVariant;
    EXPECT_EQ(Narrow(MakeStudyFieldText(V::VirtualMonitorTitle, nullptr, nullptr, toolbox.get())), "  ");
    // Here the toolbox is missing as well, and the title still keeps its two leading blanks.
    EXPECT_EQ(Narrow(MakeStudyFieldText(V::EnhancedToolbarTitle, nullptr, nullptr, nullptr)), "  ");
    EXPECT_EQ(Narrow(MakeStudyFieldText(V::OpenedExamEntry, nullptr, nullptr, toolbox.get())), "");
    EXPECT_EQ(Narrow(MakeStudyFieldText(V::RelatedExamEntry, nullptr, nullptr, toolbox.get())), "");
    // The range runs past both ends of the codes used above, so unknown codes are tried without a
    // study too.
    for (int code = -2; code < 24; ++code)
        EXPECT_TRUE(StudyFieldValue(code, nullptr, nullptr).IsEmpty()) << code;
}

} // namespace studyfieldtexttest
