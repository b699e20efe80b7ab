// The pane menu's names of saved presentation states and waveforms: what the reader gave them
// and when they were made, never a bare number, and an ordinal name only where nothing else is.
#include "Ambrel/DcmObject.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DMenuEntryNames.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

namespace menuentrynamestest {

// Parses the text and hands back the root element. Gtest's ASSERT macros need a void function, so
// a parse error is only recorded here and the caller still runs on with whatever root there is.
IXMLDOMElementPtr Element(const CString& xml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document->loadXML(xml));
    return document->GetdocumentElement();
}

class MenuEntryNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed start ends SetUp with a fatal failure, so gtest skips the test body and no name
        // is built without the string table.
        ASSERT_TRUE(session.Started());
        CV2DMLSupport::LoadStringTable();
    }
    void TearDown() override { CV2DMLSupport::UnloadStringTable(); }

    // As a member the session exists before SetUp and outlives TearDown, so the string table is
    // loaded and unloaded within its lifetime.
    DcmTestSession session{L"MENU_NAMES"};
};

TEST_F(MenuEntryNamesTest, StatesAreNamedByLabelDescriptionAndDate)
{
    // Label and description are joined with " - ", but a description that differs from the label
    // only in case is dropped. Time is cut to minutes and needs a full date: "2027" with "0905"
    // adds nothing to "PR". The ordinal stands in only when both texts are empty, and the date
    // still follows it.
    const struct {
        const wchar_t* label;
        const wchar_t* description;
        const wchar_t* date;
        const wchar_t* time;
        const wchar_t* name;
    } cases[] = {
        {L"FINDINGS", L"Two lesions", L"20270102", L"090507.123", L"FINDINGS - Two lesions (2027-01-02 09:05)"},
        {L"FINDINGS", L"findings", L"20270102", L"", L"FINDINGS (2027-01-02)"},
        {L"", L"Follow-up", L"", L"", L"Follow-up"},
        {L"PR", L"", L"2027", L"0905", L"PR"},
        {L"", L"", L"20261231", L"2359", L"Presentation State 3 (2026-12-31 23:59)"},
        {L"", L"", L"", L"", L"Presentation State 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that no attribute carries over from the row before.
        CDcmObject state;
        ASSERT_EQ(state.Create(), DCM_SUCCESS);
        // The content label, description, creation date and creation time of the state. An empty
        // column leaves its attribute out altogether, so those rows test absent attributes, not
        // empty ones.
        for (const auto& [tag, value] : {std::pair{0x00700080UL, c.label}, std::pair{0x00700081UL, c.description},
                                         std::pair{0x00700082UL, c.date}, std::pair{0x00700083UL, c.time}})
            if (*value != L'\0')
                ASSERT_EQ(state.SetValue(tag, CString(value)), DCM_SUCCESS);
        EXPECT_EQ(v2dmenunames::PresentationStateName(&state, 3), CString(c.name));
    }
    // With no object there is no date either, so the bare ordinal name is expected.
    EXPECT_EQ(v2dmenunames::PresentationStateName(nullptr, 1), L"Presentation State 1");
}

TEST_F(MenuEntryNamesTest, WaveformsAreNamedByTheirSeriesAndAcquisition)
{
    CVDataStudyInfo study(Element(L"<study><study_instance_uid>1.9</study_instance_uid></study>"), 0);
    // The series description wins over the modality. The acquisition time is read both with
    // separators and as a bare date: "20240301" has no time part, so only the day is shown, and an
    // empty value drops the brackets too.
    const struct {
        const wchar_t* description;
        const wchar_t* modality;
        const wchar_t* acquired;
        const wchar_t* name;
    } cases[] = {
        {L"12-Lead ECG", L"ECG", L"2024-03-01 10:10:10", L"12-Lead ECG (2024-03-01 10:10)"},
        {L"", L"ECG", L"20240301", L"ECG (2024-03-01)"},
        {L"Rhythm strip", L"ECG", L"", L"Rhythm strip"},
    };
    int series = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter goes into the series and instance UIDs, which keeps the rows apart within
        // the one study they share.
        ++series;
        CString xml;
        // The arguments follow the order of the placeholders: modality comes before description,
        // unlike in the table, and the series number is used twice.
        xml.Format(L"<series><series_instance_uid>1.9.%d</series_instance_uid><modality>%s</modality>"
                   L"<series_desc>%s</series_desc><instance><sop_instance_uid>1.9.%d.1</sop_instance_uid>"
                   L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.9.1.1</sop_class_uid><acq_dttm>%s</acq_dttm>"
                   L"</instance></series>",
                   series, c.modality, c.description, series, c.acquired);
        study.CreateSeries(Element(xml), 0, 0, 1, 0);
        // The study keeps waveform series in a list of their own, as the menu reads them.
        CVDataSeriesInfo* made = study.GetECGSeriesInfoByIndex(study.GetNumOfECGSeries() - 1);
        // Both checks are fatal because the next lines use the pointer and its first instance.
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->GetInstanceCount(), 1);
        EXPECT_EQ(v2dmenunames::WaveformName(made, made->GetInstanceInfo(0), 2), CString(c.name));
    }
    EXPECT_EQ(v2dmenunames::WaveformName(nullptr, nullptr, 2), L"Waveform 2");
}

TEST_F(MenuEntryNamesTest, ReportsAreNamedByTheirTitleTimeAndMarks)
{
    CVDataStudyInfo study(Element(L"<study><study_instance_uid>1.8</study_instance_uid></study>"), 0);
    // The title code wins over the series description, and the report time stands before the
    // marks, completion first and verification second. The last row has neither text nor time, yet
    // its ordinal name still carries the marks.
    const struct {
        const wchar_t* description;
        const wchar_t* fields;
        const wchar_t* name;
    } cases[] = {
        {L"CT report",
         L"<title_codes>Chest CT</title_codes><report_dttm>2024-03-01 10:10:10</report_dttm>"
         L"<complete_stat>C</complete_stat><verify_stat>V</verify_stat>",
         L"Chest CT (2024-03-01 10:10) [C][V]"},
        // A disc's record has no title nor report time: the series and the acquisition name it.
        {L"CT report", L"<acq_dttm>20240301101010</acq_dttm><verify_stat>U</verify_stat>",
         L"CT report (2024-03-01 10:10) [P][U]"},
        // Without marks the record takes partial and unverified.
        {L"", L"", L"Report 2 [P][U]"},
    };
    int series = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++series;
        CString xml;
        // The fields column is inserted as raw XML inside the instance, so a row can leave out
        // whole elements instead of giving them empty.
        xml.Format(L"<series><series_instance_uid>1.8.%d</series_instance_uid><modality>SR</modality>"
                   L"<series_desc>%s</series_desc><instance><sop_instance_uid>1.8.%d.1</sop_instance_uid>"
                   L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.88.11</sop_class_uid>%s</instance></series>",
                   series, c.description, series, c.fields);
        study.CreateSeries(Element(xml), 0, 0, 1, 0);
        CVDataSeriesInfo* made = study.GetSRSeriesInfoByIndex(study.GetNumOfSRSeries() - 1);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->GetInstanceCount(), 1);
        EXPECT_EQ(v2dmenunames::ReportName(made, made->GetInstanceInfo(0), 2), CString(c.name));
    }
    // Without an instance there are no marks at all, unlike the row above that falls back to
    // [P][U].
    EXPECT_EQ(v2dmenunames::ReportName(nullptr, nullptr, 3), L"Report 3");
}

} // namespace menuentrynamestest
