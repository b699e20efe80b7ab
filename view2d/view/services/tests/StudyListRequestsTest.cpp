// The view's study-list documents (report search and send, instance keys, review scores) read
// back with xmllint; the key images' marks and the export template's names and numbers.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/WorklistMsg.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/WinUserConst.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace studylistrequeststest {

namespace fs = std::filesystem;

class ListedStudy : public plimsortest::Study {
public:
    ListedStudy()
    {
        Record().SetStudyKey(L"88");
        Record().SetPatientID(L"P^1");
        Record().SetPatientName(L"DOE^JANE");
        Record().SetModality(L"CT");
        Record().SetAccessionNo(L"A7");
        Record().SetStudyDate(L"20120304");
        Record().SetStudyDescription(L"Chest");
    }
};

// The output of xmllint's XPath over the saved document; "!" when xmllint finds nothing.
std::string XPath(const fs::path& file, const std::string& xpath)
{
    const std::string command = "xmllint --xpath '" + xpath + "' '" + file.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            out += buffer.data();
        if (::pclose(pipe) != 0)
            return "!";
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The key-image marks as the images' records would give them.
class MarkedSet : public CV2DParamSet {
public:
    MarkedSet() : CV2DParamSet(0) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const auto found = marks.find(CVParamIDGen::FetchParamIndex(id));
        if (CVParamIDGen::FetchID(id) != 31040 || found == marks.end())
            return CV2DParamSet::GetParam(id, value, extra);
        *static_cast<int*>(value) = found->second;
        return 2;
    }
    std::map<int, int> marks;
};

// Privilege 302 (hidden images) only when the test grants it.
class PrivilegedView : public CV2DView {
public:
    PrivilegedView() : CV2DView(0) {}
    int CheckViewPrivilege(int code) override { return code == 302 && hiddenAllowed ? 1 : 0; }
    bool hiddenAllowed = false;
};

class StudyListRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        CV2DMLSupport::LoadStringTable();
        char name[] = "/tmp/studylistXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        std::wstring xml = L"<series><series_instance_uid>7.1</series_instance_uid><series_key>S7</series_key>"
                           L"<modality>CT</modality>";
        for (int i = 0; i < 4; ++i)
            xml += L"<instance><sop_instance_uid>7.1." + std::to_wstring(i) + L"</sop_instance_uid><instance_key>K" +
                   std::to_wstring(i) + L"</instance_key><file_location>/a/" + std::to_wstring(i) +
                   L".dcm</file_location>" + (i == 1 ? L"<oncall_path>/oncall/1</oncall_path>" : L"") +
                   L"<instance_size>" + std::to_wstring(100 + i) + L"</instance_size><image_no>" +
                   std::to_wstring(i + 1) +
                   L"</image_no><image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
        study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        unit = std::make_unique<CVDataUnit>(&study, CString(L"7.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), 4);
        for (int i = 0; i < 4; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
            set.AppendImage(image);
        }
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        SetMessageBoxHook(
            [](LPCWSTR text, LPCWSTR, UINT, void* user) {
                static_cast<StudyListRequests*>(user)->boxes.push_back(text);
                return IDOK;
            },
            this);
    }
    void TearDown() override
    {
        SetMessageBoxHook(nullptr, nullptr);
        std::error_code error;
        fs::remove_all(folder, error);
        set.RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
        CV2DMLSupport::UnloadStringTable();
    }
    void Select(int index)
    {
        int on = 1;
        set.SetParam(CVParamIDGen::GenID(CString(), 0, 10401, index), &on, nullptr);
    }
    void Mark(int index, int mark) { set.marks[index] = mark; }
    // Keeps the request document of each message as a file for xmllint.
    void KeepRequests(const std::function<void(UINT, _WORKLIST_MSG&)>& answer = {})
    {
        host.studyList.onSend = [this, answer](UINT id, void* data) {
            auto* record = static_cast<_WORKLIST_MSG*>(data);
            if (id == 1954 || record == nullptr)
                return 1;
            const fs::path file = folder / (std::to_string(id) + ".xml");
            SaveXMLFile(record->request, CString(file.wstring().c_str()));
            if (answer)
                answer(id, *record);
            return 1;
        };
    }
    fs::path Sent(UINT id) const { return folder / (std::to_string(id) + ".xml"); }

    plimsortest::Host host;
    ListedStudy study;
    std::unique_ptr<CVDataUnit> unit;
    MarkedSet set;
    PrivilegedView view;
    fs::path folder;
    std::vector<std::wstring> boxes;
};

class KeyedOpenStudy : public ListedStudy {
public:
    explicit KeyedOpenStudy(int type) { Record().SetOpenType(type); }
};

TEST_F(StudyListRequests, ResultDocumentNamesTheSourceKind)
{
    struct Case {
        int openType;
        const char* component;
        const char* ver;
    };
    for (const Case c :
         {Case{3, "DICOMDIR", "!"}, Case{4, "DICOMLOCAL", "!"}, Case{1, "SERVER", "p"}, Case{2, "SERVER", "!"}}) {
        KeyedOpenStudy open(c.openType);
        IXMLDOMNodePtr root = CV2DViewServices::BuildStudyReportsDocument(open);
        const fs::path file = folder / "result.xml";
        ASSERT_TRUE(SaveOwnerDocument(root, CString(file.wstring().c_str())));
        EXPECT_EQ(XPath(file, "string(/worklist/response/@component)"), c.component) << c.openType;
        EXPECT_EQ(XPath(file, "string(/worklist/response/study/@ver)") == ""
                      ? "!"
                      : XPath(file, "string(/worklist/response/study/@ver)"),
                  std::string(c.ver))
            << c.openType;
        EXPECT_EQ(XPath(file, "name(/worklist/response/study/*[1])"), "study_instance_uid");
        EXPECT_EQ(XPath(file, "name(/worklist/response/study/*[7])"), "study_key");
        EXPECT_EQ(XPath(file, "string(/worklist/response/study/study_dttm)"), "20120304");
    }
}

TEST_F(StudyListRequests, StudyReportsSendTheSelectedImagesWithTheReports)
{
    KeepRequests([](UINT id, _WORKLIST_MSG& record) {
        if (id == 1509)
            record.answer->loadXML(L"<worklist><response><study><report_info><report_key>R1</report_key>"
                                   L"<text>fine</text></report_info></study></response></worklist>");
    });
    Select(0);
    Select(1);
    Select(3);
    unit->GetInstanceInfo(3)->ViewState().SetOldHide(256);
    // A hidden image needs privilege 302, which the plain view does not hold.
    EXPECT_EQ(view.SearchStudyReports(), 2);
    ASSERT_EQ(host.studyList.sent, (std::vector<UINT>{1509, 1603}));
    const fs::path search = Sent(1509);
    EXPECT_EQ(XPath(search, "string(/worklist/request/@object)"), "REPORT");
    EXPECT_EQ(XPath(search, "string(/worklist/request/@action)"), "SEARCH");
    EXPECT_EQ(XPath(search, "string(/worklist/request/study/study_key)"), "88");
    const fs::path sent = Sent(1603);
    EXPECT_EQ(XPath(sent, "string(//study/report/report_key)"), "R1");
    EXPECT_EQ(XPath(sent, "count(//series/instance)"), "2");
    EXPECT_EQ(XPath(sent, "string(//instance[2]/instance_key)"), "K1");
    EXPECT_EQ(XPath(sent, "string(//instance[1]/file_location)"), "/a/0.dcm");
    EXPECT_EQ(XPath(sent, "string(//instance[1]/instance_size)"), "100");
    // The archive's login is never handed on.
    EXPECT_EQ(XPath(sent, "count(//instance/login_info)"), "2");
    EXPECT_EQ(XPath(sent, "string(//instance/login_info)"), "");
    EXPECT_EQ(XPath(sent, "count(//instance[1]/oncall_path)"), "0");
    EXPECT_EQ(XPath(sent, "string(//instance[2]/oncall_path)"), "/oncall/1");
    EXPECT_EQ(XPath(sent, "count(//instance[1]/*)"), "9");
    view.hiddenAllowed = true;
    EXPECT_EQ(view.SearchStudyReports(), 2);
    EXPECT_EQ(XPath(Sent(1603), "string(//instance[3]/instance_key)"), "K3");
}

TEST_F(StudyListRequests, StudyReportsWithoutAnImageSayWhy)
{
    KeepRequests();
    EXPECT_EQ(view.SearchStudyReports(), 0);
    EXPECT_EQ(host.studyList.sent, (std::vector<UINT>{1509}));
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(CString(boxes[0].c_str()), CV2DMLSupport::GetString(1138));
}

TEST_F(StudyListRequests, InstanceKeysEndWithTheSeparatorAndSkipHiddenImages)
{
    KeepRequests();
    struct Case {
        std::vector<int> selected;
        int hidden;
        const char* keys;
    };
    for (const Case& c : {Case{{0, 1, 2}, -1, "K0|K1|K2|"}, Case{{}, -1, ""}, Case{{0, 2}, 2, "K0|"}}) {
        for (int i = 0; i < 4; ++i) {
            int off = 0;
            set.SetParam(CVParamIDGen::GenID(CString(), 0, 10401, i), &off, nullptr);
            unit->GetInstanceInfo(i)->ViewState().SetOldHide(i == c.hidden ? 256 : 0);
        }
        for (int i : c.selected)
            Select(i);
        EXPECT_EQ(view.SendSelectedInstanceKeys(), 1);
        const fs::path sent = Sent(1728);
        EXPECT_EQ(XPath(sent, "string(/worklist/inst_keys)"), c.keys);
        EXPECT_EQ(XPath(sent, "name(/worklist/*[5])"), "study_desc");
        EXPECT_EQ(XPath(sent, "string(/worklist/study_desc)"), "Chest");
    }
}

TEST_F(StudyListRequests, ReviewScoresAreAppendedFromTheAnswer)
{
    KeepRequests([](UINT id, _WORKLIST_MSG& record) {
        if (id == 1995)
            record.answer->loadXML(L"<worklist><review_score><review_code>1</review_code><review_desc>Agree"
                                   L"</review_desc></review_score><x><review_score><review_code>2</review_code>"
                                   L"</review_score></x></worklist>");
    });
    view.LoadPeerReviewScores();
    EXPECT_EQ(XPath(Sent(1995), "string(/worklist/request/@action)"), "GET_REVIEW_SCORE");
    ASSERT_EQ(view.State().PeerReviewScores().size(), 2U);
    EXPECT_EQ(view.State().PeerReviewScores()[0].description, CString(L"Agree"));
    EXPECT_EQ(view.State().PeerReviewScores()[1].code, CString(L"2"));
    EXPECT_EQ(view.State().PeerReviewScores()[1].description, CString());
}

TEST_F(StudyListRequests, KeyImageMarksOneAndFiveOnly)
{
    EXPECT_EQ(CV2DView::HasKeyImage(&set), 0);
    Mark(1, 2);
    EXPECT_EQ(CV2DView::HasKeyImage(&set), 0);
    Mark(2, 5);
    EXPECT_EQ(CV2DView::HasKeyImage(&set), 5);
    Mark(0, 1);
    EXPECT_EQ(CV2DView::HasKeyImage(&set), 1);
    EXPECT_EQ(CV2DView::HasKeyImage(nullptr), 0);
}

TEST_F(StudyListRequests, ExportTemplateNamesStayInTheirFolder)
{
    const CString out = CString(folder.wstring().c_str()) + L"/";
    struct Case {
        const wchar_t* patientId;
        const wchar_t* date;
        const wchar_t* pathTemplate;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"A^B", L"2012-03-04", L"%pi_%sd_%seq.jpg", L"AB_20120304_0000.jpg"},
        {L"../../x", L"20120304", L"%pi_%seq.jpg", L"____x_0000.jpg"},
        {L"a\\b\tc", L"2012.03.04", L"%pi%sd.jpg", L"a_b_c20120304.jpg"},
        {L"P", L"20120304", L"%an-%mo-%ino.jpg", L"A7-CT-2.jpg"},
    };
    for (const Case& c : cases) {
        study.SetPatientID(c.patientId);
        study.SetStudyDate(c.date);
        int digits = 0;
        const CString path =
            CV2DViewServices::KeyImageExportPath(out + c.pathTemplate, *unit->GetInstanceInfo(1), digits);
        EXPECT_EQ(path, out + c.expected) << plimsortest::Narrow(c.pathTemplate);
    }
}

TEST_F(StudyListRequests, SequenceNumbersFollowTheFilesThere)
{
    const CString out = CString(folder.wstring().c_str()) + L"/";
    study.SetPatientID(L"A^B");
    study.SetStudyDate(L"20120304");
    const CString pathTemplate = out + L"%pi_%sd_%seq.jpg";
    int digits = 0;
    CVDataInstanceInfo& instance = *unit->GetInstanceInfo(0);
    const CString first = CV2DViewServices::KeyImageExportPath(pathTemplate, instance, digits);
    EXPECT_EQ(first, out + L"AB_20120304_0000.jpg");
    std::ofstream(fs::path(first.GetString())) << "x";
    EXPECT_EQ(CV2DViewServices::KeyImageExportPath(pathTemplate, instance, digits), out + L"AB_20120304_0001.jpg");
    std::ofstream(folder / "AB_20120304_0123.jpg") << "x";
    std::ofstream(folder / "AB_20120305_0999.jpg") << "x";
    digits = 0;
    EXPECT_EQ(CV2DView::GetNextSequenceNumber(out + L"AB_20120304_%seq.jpg", digits), 124);
    EXPECT_EQ(digits, 3);
    EXPECT_EQ(CV2DViewServices::KeyImageExportPath(pathTemplate, instance, digits), out + L"AB_20120304_0124.jpg");
    int untouched = 7;
    EXPECT_EQ(CV2DView::GetNextSequenceNumber(out + L"none_%seq.jpg", untouched), 0);
    EXPECT_EQ(untouched, 7);
    // Without a sequence the name is numbered rather than written over.
    std::ofstream(folder / "AB.jpg") << "x";
    EXPECT_EQ(CV2DViewServices::KeyImageExportPath(out + L"%pi.jpg", instance, digits), out + L"AB_1.jpg");
}

} // namespace studylistrequeststest
