// The examination section: measurement texts and their seconds forms, the diagnosis lists by
// value id, the section as written (checked with xmllint) and the older layout.
#include "DraskenTestKit.h"

#include "ecg/VyxREExamination.h"

#include "utility/VyxXml.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

using draskentest::Narrow;
using draskentest::Scratch;
using draskentest::Wide;
using draskentest::XPath;

TEST(VyxREExamination, ValueIds)
{
    VyxREExamination exam;
    exam.Clear();
    exam.HeartRate = L"72";
    exam.QRSDuration = L"96";
    exam.PRInterval = L"160.7";
    exam.QTInterval = L"-5";
    exam.RV5 = L"1.8";
    exam.Pacemaker = L"No";
    exam.AddDiagnosis(L"Sinus rhythm", L"c1");
    exam.AddDiagnosis(L"Left axis", L"c2");
    exam.AddConfirmedDiagnosis(L"Normal");
    exam.AddConfirmedDiagnosis(L"");
    exam.AddConfirmedDiagnosis(L"Borderline");

    struct Case {
        unsigned id;
        int index;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {10001, 0, 1, "72"}, {10006, 0, 1, "96"}, {10007, 0, 1, "0.096"}, {10005, 0, 1, "0.160"},
        {10009, 0, 1, "-0.005"}, {10003, 0, 1, ""}, {10002, 0, 1, ""}, {10014, 0, 1, "1.8"},
        {10022, 0, 1, "No"}, {10017, 1, 1, "Left axis"}, {10018, 0, 1, "c1"}, {10019, 2, 1, "Borderline"},
        {10020, 1, 1, "Left axis"}, {10020, 2, 1, "Normal"}, {10020, 4, 1, "Borderline"}, {10020, 5, 1, ""},
        {10017, -1, 1, ""}, {10019, 7, 1, ""},
    };
    for (const Case& c : cases) {
        _bstr_t out(L"before");
        EXPECT_EQ(exam.GetValueEx(c.id, c.index, out), c.result) << c.id << "/" << c.index;
        EXPECT_EQ(Narrow(out), c.text) << c.id << "/" << c.index;
    }
    _bstr_t out(L"kept");
    EXPECT_EQ(exam.GetValue(10099, out), 0);
    EXPECT_EQ(Narrow(out), "kept");
    _bstr_t statement(L"s");
    _bstr_t comment(L"c");
    EXPECT_EQ(exam.GetDiagnosis(2, statement, comment), 0);
    EXPECT_EQ(Narrow(statement), "s");
    EXPECT_EQ(Narrow(comment), "c");
}

TEST(VyxREExamination, SectionAsWrittenAndRead)
{
    const fs::path dir = Scratch("examination_section");
    VyxXml xml;
    // What a template holds: some elements in place and one empty diagnosis.
    ASSERT_TRUE(xml.Load2(L"<Examination><HeartRate Unit=\"bpm\"/><Diagnosis><Statement/><Comment/></Diagnosis>"
                          L"<ConfirmedDiagnosis/></Examination>"));
    VyxREExamination exam;
    ASSERT_TRUE(exam.ReadFromXML(xml, xml.GetNode2(L"Examination", 0)));
    EXPECT_EQ(exam.GetDiagnosisCount(), 1);
    exam.Clear();
    exam.HeartRate = L"60";
    exam.QTCB = L"410";
    ASSERT_TRUE(exam.WriteToXML(xml, xml.GetNode2(L"Examination", 0)));
    ASSERT_TRUE(xml.SaveAs(Wide(dir / "a.xml")));
    EXPECT_EQ(XPath(dir / "a.xml", "count(/Examination/Diagnosis)"), "0");
    EXPECT_EQ(XPath(dir / "a.xml", "count(/Examination/ConfirmedDiagnosis)"), "1");
    EXPECT_EQ(XPath(dir / "a.xml", "count(/Examination/ConfirmedDiagnosis/*)"), "0");
    EXPECT_EQ(XPath(dir / "a.xml", "string(/Examination/HeartRate/@Unit)"), "bpm");
    EXPECT_EQ(XPath(dir / "a.xml", "string(/Examination/QTCB/@Unit)"), "ms");
    EXPECT_EQ(XPath(dir / "a.xml", "count(/Examination/RRInterval/@Unit)"), "0");
    EXPECT_EQ(XPath(dir / "a.xml", "name(/Examination/*[1])"), "HeartRate");
    EXPECT_EQ(XPath(dir / "a.xml", "name(/Examination/*[last()])"), "ConfirmedDiagnosis");

    exam.AddDiagnosis(L"", L"");
    exam.AddDiagnosis(L"AV block", L"first degree");
    exam.AddConfirmedDiagnosis(L"Checked");
    ASSERT_TRUE(exam.WriteToXML(xml, xml.GetNode2(L"Examination", 0)));
    ASSERT_TRUE(xml.SaveAs(Wide(dir / "b.xml")));
    EXPECT_EQ(XPath(dir / "b.xml", "count(/Examination/Diagnosis)"), "2");
    EXPECT_EQ(XPath(dir / "b.xml", "string(/Examination/Diagnosis[2]/Comment)"), "first degree");
    EXPECT_EQ(XPath(dir / "b.xml", "string(/Examination/ConfirmedDiagnosis/Statement)"), "Checked");
    VyxREExamination back;
    ASSERT_TRUE(back.ReadFromXML(xml, xml.GetNode2(L"Examination", 0)));
    EXPECT_EQ(back.GetDiagnosisCount(), 2);
    EXPECT_EQ(back.GetConfirmedDiagnosisCount(), 1);
    EXPECT_EQ(Narrow(back.QTCB), "410");

    VyxXml closed;
    EXPECT_FALSE(back.WriteToXML(closed, nullptr));
    EXPECT_FALSE(back.ReadFromXML(xml, nullptr));
}

TEST(VyxREExamination, OlderLayout)
{
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<StudyInfo><Measurement><HeartRate>80</HeartRate><QRSDuration>100</QRSDuration>"
                          L"<RV5>9</RV5><Diagnosis><Statement>Old one</Statement><Comment>x</Comment></Diagnosis>"
                          L"<ConfirmedDiagnosis><Statement>Yes</Statement></ConfirmedDiagnosis>"
                          L"<Severity>2</Severity></Measurement><Pacemaker>Yes</Pacemaker></StudyInfo>"));
    VyxREExamination exam;
    exam.Clear();
    ASSERT_TRUE(exam.ReadRE1001(xml, xml.GetNode2(L"StudyInfo", 0)));
    EXPECT_EQ(Narrow(exam.HeartRate), "80");
    EXPECT_EQ(Narrow(exam.RV5), "");
    EXPECT_EQ(Narrow(exam.Severity), "2");
    EXPECT_EQ(Narrow(exam.Pacemaker), "Yes");
    EXPECT_EQ(exam.GetDiagnosisCount(), 1);
    EXPECT_EQ(exam.GetConfirmedDiagnosisCount(), 1);

    VyxXml bare;
    ASSERT_TRUE(bare.Load2(L"<StudyInfo><Pacemaker>No</Pacemaker></StudyInfo>"));
    VyxREExamination none;
    none.Clear();
    ASSERT_TRUE(none.ReadRE1001(bare, bare.GetNode2(L"StudyInfo", 0)));
    EXPECT_EQ(Narrow(none.Pacemaker), "No");
    EXPECT_EQ(Narrow(none.HeartRate), "");
    EXPECT_EQ(none.GetDiagnosisCount(), 0);
}
