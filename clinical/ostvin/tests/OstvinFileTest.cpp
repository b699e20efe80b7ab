// Audiometry files: three results per ear saved where xmllint finds them and reopened equal,
// the template's layout read and tidied, lookups by frequency, and a cut file refused.
#include "ostvin/OstvinFile.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path OstvinScratch(const std::string& name)
{
    // Emptying the folder first keeps files of an earlier run from passing for this run's output;
    // remove_all accepts a folder that does not exist.
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString OstvinWide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

// A null _bstr_t gives a null pointer, which becomes an empty string here. Null and empty texts
// therefore compare equal in these tests, as when an empty masking value comes back from a file as
// null.
std::string OstvinNarrow(const _bstr_t& text)
{
    const wchar_t* s = text;
    return s ? base::ToNarrow(s, CP_UTF8) : std::string();
}

std::string OstvinXPath(const fs::path& file, const std::string& expression)
{
    std::string out;
    // The error output is merged into the result and the exit code is not looked at, so a failed
    // query shows its message in the comparison that follows.
    testkit::RunTool("xmllint --xpath " + testkit::Quote(expression) + " " + testkit::Quote(file) + " 2>&1", &out);
    // The tool ends its output with a newline, which would make every comparison with a plain text
    // fail.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The offset keeps the two ears apart, so a swap of left and right shows up. With offset 10 the
// loop passes 10, 15 and 20 as the first value and 105, 155 and 205 as the third; with offset 30
// the first values are 30, 35 and 40.
void FillEar(OstvinTestValue& ear, int offset)
{
    const wchar_t* hz[] = {L"500", L"1000", L"2000"};
    for (int i = 0; i < 3; ++i) {
        const std::wstring base = std::to_wstring(offset + i * 5);
        ear.EarTest.AddResult(hz[i], base.c_str(), L"40", (base + L"5").c_str(), L"", L"20");
    }
    ear.SpeechTest.Threshold = L"25";
    ear.SpeechTest.NumberCorrect = L"18";
    ear.BoneVibratorCalibration = L"B-71";
}

void ExpectSameEar(const OstvinTestValue& a, const OstvinTestValue& b)
{
    // A different count ends this helper before the loop reads an index that the other side lacks.
    // ASSERT leaves only the helper, and the calling test goes on.
    ASSERT_EQ(a.EarTest.GetCount(), b.EarTest.GetCount());
    for (int i = 0; i < a.EarTest.GetCount(); ++i) {
        OstvinEarTestResult x, y;
        a.EarTest.GetResult(i, x);
        b.EarTest.GetResult(i, y);
        EXPECT_EQ(OstvinNarrow(x.Hz), OstvinNarrow(y.Hz));
        EXPECT_EQ(OstvinNarrow(x.AC), OstvinNarrow(y.AC));
        EXPECT_EQ(OstvinNarrow(x.ACMasking), OstvinNarrow(y.ACMasking));
        EXPECT_EQ(OstvinNarrow(x.BC), OstvinNarrow(y.BC));
        EXPECT_EQ(OstvinNarrow(x.BCMasking), OstvinNarrow(y.BCMasking));
        EXPECT_EQ(OstvinNarrow(x.SoundField), OstvinNarrow(y.SoundField));
    }
    // Only the speech fields that FillEar sets are compared.
    EXPECT_EQ(OstvinNarrow(a.SpeechTest.Threshold), OstvinNarrow(b.SpeechTest.Threshold));
    EXPECT_EQ(OstvinNarrow(a.SpeechTest.NumberCorrect), OstvinNarrow(b.SpeechTest.NumberCorrect));
    EXPECT_EQ(OstvinNarrow(a.BoneVibratorCalibration), OstvinNarrow(b.BoneVibratorCalibration));
}

} // namespace

TEST(OstvinFile, ResultsSavedAndReopened)
{
    const fs::path dir = OstvinScratch("ostvin_saved");
    const fs::path path = dir / "hearing.xml";
    OstvinFile file;
    ASSERT_TRUE(file.New());
    file.m_PatientInfo.ID = L"A-1";
    FillEar(file.m_OstvinStudyInfo.LeftValue, 10);
    FillEar(file.m_OstvinStudyInfo.RightValue, 30);
    ASSERT_TRUE(file.SaveAs(OstvinWide(path)));
    // The second save meets the elements of the first, and the two counts of 1 below hold only if
    // they are replaced and not added to.
    ASSERT_TRUE(file.SaveAs(OstvinWide(path))) << "a second save into the same study";
    std::string lint;
    // With --noout the tool prints only errors, and exit code 0 means that the file is
    // well-formed.
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(path) + " 2>&1", &lint), 0) << lint;
    EXPECT_EQ(OstvinXPath(path, "string(/TESSARIN_VYX/DocumentInfo/ID)"), "HT1001");
    EXPECT_EQ(OstvinXPath(path, "count(/TESSARIN_VYX/StudyInfo/LeftValue)"), "1");
    EXPECT_EQ(OstvinXPath(path, "count(/TESSARIN_VYX/StudyInfo/RightValue)"), "1");
    EXPECT_EQ(OstvinXPath(path, "count(/TESSARIN_VYX/StudyInfo/LeftValue/EarTest/Result)"), "3");
    // XPath counts from 1, so Result[2] is the loop's i = 1, which is 1000 Hz.
    EXPECT_EQ(OstvinXPath(path, "string(/TESSARIN_VYX/StudyInfo/LeftValue/EarTest/Result[2]/@Hz)"), "1000");
    // The third right result has i = 2, so its value is 30 + 2 * 5 = 40.
    EXPECT_EQ(OstvinXPath(path, "string(/TESSARIN_VYX/StudyInfo/RightValue/EarTest/Result[3]/AC)"), "40");
    EXPECT_EQ(OstvinXPath(path, "string(/TESSARIN_VYX/StudyInfo/LeftValue/SpeechTest/Threshold)"), "25");
    EXPECT_EQ(OstvinXPath(path, "count(/TESSARIN_VYX/StudyInfo/Measurement)"), "0") << "empty skeletons go";

    OstvinFile back;
    ASSERT_TRUE(back.Open(OstvinWide(path)));
    EXPECT_EQ(OstvinNarrow(back.m_PatientInfo.ID), "A-1");
    // A separate object read from disk is compared, so values that merely stayed in memory cannot
    // satisfy the test.
    ExpectSameEar(back.m_OstvinStudyInfo.LeftValue, file.m_OstvinStudyInfo.LeftValue);
    ExpectSameEar(back.m_OstvinStudyInfo.RightValue, file.m_OstvinStudyInfo.RightValue);
}

TEST(OstvinFile, TemplateLayoutLookupsAndCutFiles)
{
    const fs::path dir = OstvinScratch("ostvin_template");
    const fs::path path = dir / "old.xml";
    // The unnamed stream closes at the end of this statement, so the file is complete before Open
    // reads it. Here the ears lie under Measurement, and the two results differ in how the
    // frequency is spelt, 1000hz and 1000, which the lookups below rely on.
    std::ofstream(path) << "<?xml version=\"1.0\"?><TESSARIN_VYX><DocumentInfo><ID>HT1001</ID></DocumentInfo>"
                           "<PatientInfo/><OrderInfo/><StudyInfo><Measurement><LeftValue><EarTest>"
                           "<Result Hz=\"1000hz\"><AC>15</AC><BC>10</BC></Result><Result Hz=\"1000\"><AC>20</AC></Result>"
                           "</EarTest><SpeechTest><Threshold>30</Threshold></SpeechTest>"
                           "<BoneVibratorCalibration>C</BoneVibratorCalibration></LeftValue>"
                           "<RightValue><EarTest/><SpeechTest/><BoneVibratorCalibration/></RightValue>"
                           "</Measurement></StudyInfo></TESSARIN_VYX>";
    OstvinFile file;
    ASSERT_TRUE(file.Open(OstvinWide(path)));
    const OstvinEarTest& left = file.m_OstvinStudyInfo.LeftValue.EarTest;
    ASSERT_EQ(left.GetCount(), 2);
    EXPECT_EQ(OstvinNarrow(file.m_OstvinStudyInfo.LeftValue.SpeechTest.Threshold), "30");
    CString ac, acm, bc, bcm, sf;
    // The CString form ignores case: 1000HZ finds the result stored as 1000hz, with 15.
    EXPECT_EQ(left.GetResultEx(L"1000HZ", ac, acm, bc, bcm, sf), 1);
    EXPECT_EQ(OstvinNarrow(_bstr_t(ac)), "15");
    _bstr_t bac, bacm, bbc, bbcm, bsf;
    // The _bstr_t form wants the exact text, so 1000HZ finds nothing while 1000 finds the second
    // result, with 20.
    EXPECT_EQ(left.GetResultEx(_bstr_t(L"1000HZ"), bac, bacm, bbc, bbcm, bsf), 0);
    EXPECT_EQ(left.GetResultEx(_bstr_t(L"1000"), bac, bacm, bbc, bbcm, bsf), 1);
    EXPECT_EQ(OstvinNarrow(bac), "20");
    OstvinEarTestResult r;
    // Filled beforehand, so that the check after the failed call can tell a cleared record from an
    // untouched one.
    r.AC = L"kept?";
    // Two results have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(left.GetResult(2, r), 0);
    EXPECT_EQ(OstvinNarrow(r.AC), "") << "the record form clears its output";
    EXPECT_EQ(left.GetResult(-1, ac, acm, bc, bcm, sf, sf), 0);

    const fs::path moved = dir / "moved.xml";
    ASSERT_TRUE(file.SaveAs(OstvinWide(moved)));
    // Saving moves the ears out of Measurement to directly under StudyInfo: both results survive
    // and the old wrapper is gone.
    EXPECT_EQ(OstvinXPath(moved, "count(/TESSARIN_VYX/StudyInfo/LeftValue/EarTest/Result)"), "2");
    EXPECT_EQ(OstvinXPath(moved, "count(/TESSARIN_VYX/StudyInfo/Measurement)"), "0");

    // A cut file: refused with a log entry, the record empty, the file as it was.
    const fs::path cut = dir / "cut.xml";
    std::ifstream in(moved, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    // Half of the bytes cannot include the root's end tag, so the text is not well-formed XML.
    const std::string half = whole.str().substr(0, whole.str().size() / 2);
    std::ofstream(cut, std::ios::binary) << half;
    OstvinFile broken;
    EXPECT_FALSE(broken.Open(OstvinWide(cut)));
    EXPECT_EQ(broken.m_OstvinStudyInfo.LeftValue.EarTest.GetCount(), 0);
    EXPECT_NE(broken.GetLogData().nCode, 0);
    std::ifstream again(cut, std::ios::binary);
    std::ostringstream after;
    after << again.rdbuf();
    EXPECT_EQ(after.str(), half);
}
