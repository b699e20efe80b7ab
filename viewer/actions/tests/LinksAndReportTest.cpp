// The external links and the small host requests against a recording study list (the link
// request read back with xmllint), and the latest final report handed to a stand-in report
// program that writes down its arguments.
#include "viewer/actions/tests/ActionTestHost.h"

#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/Wnd.h"
#include "ui/WinStyles.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace linksandreporttest {

namespace fs = std::filesystem;
using viewertesthost::XPath;
using Action = int (CVSysHotKeyActionProcessor::*)(UINT, UINT);

// Keeps every message with its request document, and the saved-job record's fields.
class StudyList : public IXCommonModule {
public:
    // Data comes as a bare pointer, so the id alone decides its type: 1561 carries a CVSaveJobXml,
    // and other non-null data is read as a ModuleMessageRecord. A message with another kind of
    // data needs its own branch before the second cast.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        sent.push_back(id);
        if (id == 1561 && data != nullptr) {
            const auto* job = static_cast<const CVSaveJobXml*>(data);
            jobKey = job->m_strStudyKey;
            jobHadDocument = job->m_pDocument != nullptr;
            jobObject = job->m_pServerDataObject;
        } else if (auto* record = static_cast<ModuleMessageRecord*>(data); record != nullptr && record->first) {
            // Holding the owner document keeps the request readable after the call has returned. A
            // later message with the same id replaces this entry, while sent keeps both.
            requests[id] = GetOwnerDocument(record->first);
            answered[id] = record->second != nullptr;
        }
        return answer;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<UINT> sent;
    std::map<UINT, IXMLDOMDocumentPtr> requests;
    std::map<UINT, bool> answered;
    CString jobKey;
    // Starts true, so a test that expects false passes only when a 1561 message really came
    // without a document.
    bool jobHadDocument = true;
    void* jobObject = nullptr;
    int answer = 1;
};

class SystemInfo : public actiontesthost::SystemInfo {
public:
    // The two text keys are answered here with out taken as a CString. A key no test has set
    // yields an empty text and still returns 1; other keys go to the shared fake.
    int GetInfo(UINT key, void* out, void* extra) override
    {
        if (key == corbant::kSystemInfoTempFolder || key == corbant::kSystemInfoTorvelProgram) {
            if (out != nullptr)
                *static_cast<CString*>(out) = texts[key];
            return 1;
        }
        return actiontesthost::SystemInfo::GetInfo(key, out, extra);
    }
    std::map<UINT, CString> texts;
};

// A unit that names its study as the base one, as a loaded unit does.
class BaseUnit : public CVDataUnit {
public:
    // The unit only borrows the study. The fixture owns it and must drop the unit before the study
    // goes.
    explicit BaseUnit(CVDataStudyInfo* study) { m_pStudy = study; }
};

class ShowingMonitor : public CVVirtualMonitor {
public:
    ShowingMonitor() : CVVirtualMonitor(0) {}
    // Null until ShowStudy has run, which is how the tests get the state of no study shown.
    CVDataUnit* GetDataUnit() override { return unit.get(); }
    std::unique_ptr<BaseUnit> unit;
};

IXMLDOMNodePtr Element(const std::wstring& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text.c_str());
    return document->GetdocumentElement();
}

// The texts go into the XML unescaped, so they must hold no markup characters. Times are fourteen
// digits, date first, so that 20240302080000 is later than 20240301101010 although its hour is
// earlier.
struct Report {
    const wchar_t* uid;
    const wchar_t* complete;
    const wchar_t* verify;
    const wchar_t* time;
};

class LinksAndReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
        host.Global(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
        host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        // The layout owns the monitor and shown only points into it. The casts back to
        // ShowingMonitor hold because this is the one place that sets shown.
        shown = layout.AddVirtualMonitor(std::make_unique<ShowingMonitor>());
        int active = 0;
        // The number is passed by address. It makes the monitor added above the active one, where
        // the actions look for their study.
        layout.GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        root = viewertesthost::Scratch("links-and-report");
        // Clears what an interrupted run may have left, since an old reports.args would be read as
        // this test's result.
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "disc");
        info.texts[corbant::kSystemInfoTempFolder] = CString((root / "tmp").wstring().c_str());
        const fs::path program = root / "reports";
        // The script writes its argument count and then each argument on its own line into a file
        // named after itself plus ".args". One argument /a/b.dcm gives "1", a newline, "/a/b.dcm"
        // and a newline. The temporary stream closes at the semicolon, so the script is complete
        // before it is made executable.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n";
        fs::permissions(program, fs::perms::owner_all);
        info.texts[corbant::kSystemInfoTorvelProgram] = CString(program.wstring().c_str());
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so study would go before the layout that holds
        // the monitor and its unit. Dropping the unit here keeps it from outliving the study it
        // points to.
        static_cast<ShowingMonitor*>(shown)->unit.reset();
        // Only tests that called MakeFrame have a window to destroy.
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        fs::remove_all(root);
    }
    // A study of one structured-report series with these reports, each a file on the disc.
    void ShowStudy(const std::vector<Report>& reports, int openType = 3)
    {
        std::wstring series = L"<series><series_instance_uid>1.7.9</series_instance_uid><modality>SR</modality>";
        for (const Report& r : reports) {
            // The XML text grows with each report, so its present length gives every file of one
            // study a different name. The UID is kept out of the name because one case uses "../x"
            // as UID.
            const fs::path file = root / "disc" / (std::string("report") + std::to_string(series.size()));
            std::ofstream(file, std::ios::binary) << "report of " << CString(r.uid).str().size();
            series += std::wstring(L"<instance><sop_instance_uid>") + r.uid + L"</sop_instance_uid><file_location>" +
                      file.wstring() + L"</file_location><report_dttm>" + r.time + L"</report_dttm><complete_stat>" +
                      r.complete + L"</complete_stat><verify_stat>" + r.verify + L"</verify_stat></instance>";
            files[r.uid] = file;
        }
        series += L"</series>";
        // The old unit must go first, because the next statement deletes the study it points to.
        static_cast<ShowingMonitor*>(shown)->unit.reset();
        // The tests treat open type 3, the default, as a study whose reports can be opened, and 2
        // as one whose reports are not.
        study = std::make_unique<CVDataStudyInfo>(
            Element(L"<study><study_instance_uid>1.7</study_instance_uid><study_key>K7</study_key></study>"), openType);
        study->CreateSeries(Element(series), 0, 0, 0, 0);
        static_cast<ShowingMonitor*>(shown)->unit = std::make_unique<BaseUnit>(study.get());
    }
    // The arguments the stand-in program wrote down once it ran; empty when it did not.
    std::string Arguments()
    {
        const fs::path args = root / "reports.args";
        std::string text;
        // The program runs on its own, so its file may be missing or half written at first. A text
        // counts as complete when it is longer than the count line "1" with its newline and ends
        // in a newline.
        testkit::WaitUntil([&] {
            std::ifstream in(args);
            text.assign(std::istreambuf_iterator<char>(in), {});
            return text.size() > 2 && text.back() == '\n';
        });
        // Removed after reading, so the next case waits for its own result instead of finding this
        // one.
        fs::remove(args);
        return text;
    }
    void MakeFrame()
    {
        frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
        frame.MoveWindow(0, 0, 800, 600, FALSE);
        // The frame and its monitor share the rectangle 800 by 600 from which the link test's
        // expected numbers follow. The fixture owns the fake monitor; the manager's list gets a
        // plain pointer.
        screen = std::make_unique<viewertesthost::MonitorFake>(RECT{0, 0, 800, 600}, &frame, 1);
        monitors.monitors.push_back(screen.get());
    }

    viewertesthost::ScopedHost host;
    StudyList studyList;
    SystemInfo info;
    viewertesthost::MonitorManagerFake monitors;
    std::unique_ptr<viewertesthost::MonitorFake> screen;
    CWnd frame;
    CVLayoutManager layout;
    CVVirtualMonitor* shown = nullptr;
    std::unique_ptr<CVDataStudyInfo> study;
    std::map<std::wstring, fs::path> files;
    fs::path root;
};

TEST_F(LinksAndReport, EachExternalLinkSendsItsMessageWithTheStudyAndTheFramesMiddleHalf)
{
    using P = CVSysHotKeyActionProcessor;
    CVSysHotKeyActionProcessor processor;
    const struct {
        Action action;
        UINT message;
    } links[] = {{&P::ActionExternalLink1, 1717},
                 {&P::ActionExternalLink2, 1718},
                 {&P::ActionExternalLink3, 1719},
                 {&P::ActionExternalLinkPontrel, 1785}};
    // No study shown: nothing to link, the key passes on.
    for (const auto& l : links)
        EXPECT_EQ((processor.*l.action)(0, 0), 0);
    // No reports are needed here: the links use the study's key, K7, and not its series.
    ShowStudy({});
    // A study but no frame window: no rectangle, nothing sent.
    for (const auto& l : links)
        EXPECT_EQ((processor.*l.action)(0, 0), 0) << l.message;
    EXPECT_TRUE(studyList.sent.empty());

    MakeFrame();
    for (const auto& l : links) {
        // An answer of 2 means the key was handled, 0 that it passes on.
        EXPECT_EQ((processor.*l.action)(0, 0), 2) << l.message;
        ASSERT_TRUE(studyList.requests[l.message]) << l.message;
        EXPECT_FALSE(studyList.answered[l.message]) << "no answer document";
        const IXMLDOMDocumentPtr request = studyList.requests[l.message];
        EXPECT_EQ(XPath(request, "string(/worklist/study_key)"), "K7");
        EXPECT_EQ(XPath(request, "string(/worklist/study/STUDYKEY)"), "K7");
        // The middle half of 800 by 600 starts a quarter in, at 200 and 150, and is 400 wide and
        // 300 high.
        EXPECT_EQ(XPath(request, "concat(//left,',',//top,',',//width,',',//height)"), "200,150,400,300");
        EXPECT_EQ(XPath(request, "string(/worklist/parent_hwnd)"),
                  std::to_string(reinterpret_cast<uintptr_t>(frame.GetSafeHwnd())));
        // The order of the children is checked too, not just their presence. XPath counts from 1,
        // so the study is the fourth child.
        EXPECT_EQ(XPath(request, "name(/worklist/*[1])"), "parent_hwnd");
        EXPECT_EQ(XPath(request, "name(/worklist/*[4])"), "study");
    }
    // The exact list shows one message for each link, in the order of the calls.
    EXPECT_EQ(studyList.sent, (std::vector<UINT>{1717, 1718, 1719, 1785}));
    // A study list that takes no link leaves the key to the unit.
    studyList.answer = 0;
    EXPECT_EQ(processor.ActionExternalLink1(), 0);
}

TEST_F(LinksAndReport, TheTemporaryVolumeGoesWithoutADocumentAndTheReservedRequestsSendNothing)
{
    CVSysHotKeyActionProcessor processor;
    EXPECT_EQ(processor.ActionTempVolume(), 0) << "no study";
    ShowStudy({});
    EXPECT_EQ(processor.ActionTempVolume(), 2);
    ASSERT_EQ(studyList.sent, (std::vector<UINT>{1561}));
    EXPECT_EQ(studyList.jobKey, CString(L"K7"));
    EXPECT_FALSE(studyList.jobHadDocument);
    // With both a study and a frame present, the zeros below cannot come from a missing one.
    MakeFrame();
    studyList.sent.clear();
    EXPECT_EQ(processor.ActionSaveJobToServer(), 0);
    EXPECT_EQ(processor.ActionSendHostCommand(), 0);
    EXPECT_TRUE(studyList.sent.empty());
}

TEST_F(LinksAndReport, TheLatestFinalReportIsCopiedIntoAPrivateFolderAndOpened)
{
    // The first three cases show that time decides and not position, that equal times go to the
    // later entry, and that the status letters count in either case. A report that is not final is
    // no error and answers 2; a UID that cannot serve as a file name answers -1.
    const struct {
        const char* name;
        std::vector<Report> reports;
        const wchar_t* opened; // null: nothing opened
        int result;
    } cases[] = {
        {"the later second", {{L"1.7.9.1", L"C", L"V", L"20240301101010"}, {L"1.7.9.2", L"c", L"v", L"20240302080000"}},
         L"1.7.9.2", 2},
        {"the later first", {{L"1.7.9.1", L"C", L"V", L"20240302080000"}, {L"1.7.9.2", L"C", L"V", L"20240301101010"}},
         L"1.7.9.1", 2},
        {"equal times: the last", {{L"1.7.9.1", L"C", L"V", L"20240301101010"}, {L"1.7.9.2", L"C", L"V", L"20240301101010"}},
         L"1.7.9.2", 2},
        {"unverified", {{L"1.7.9.1", L"C", L"U", L"20240301101010"}}, nullptr, 2},
        {"not a UID: no copy", {{L"../x", L"C", L"V", L"20240301101010"}}, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowStudy(c.reports);
        // Declared outside the block so that the folder can still be checked once the processor is
        // gone.
        fs::path folder;
        {
            // The inner block ends the processor's life before the last check, because its
            // destructor removes the copies. Arguments() has waited for the program by then.
            CVSysHotKeyActionProcessor processor;
            EXPECT_EQ(processor.ActionSRView(), c.result);
            if (c.opened == nullptr) {
                EXPECT_FALSE(fs::exists(root / "reports.args"));
                EXPECT_FALSE(fs::exists(root / "x.dcm"));
                continue;
            }
            const std::string args = Arguments();
            // Guards the cut below: with fewer than three characters, size minus 3 would wrap
            // around to a huge length.
            ASSERT_GT(args.size(), 3u);
            EXPECT_EQ(args.substr(0, 2), "1\n") << "the copy's path is the one argument";
            // Takes off the two characters of the count line in front and the newline at the end.
            // For an 11-character text with /a/b.dcm, 8 characters are left.
            const fs::path copy = args.substr(2, args.size() - 3);
            EXPECT_EQ(copy.filename().wstring(), std::wstring(c.opened) + L".dcm");
            folder = copy.parent_path();
            EXPECT_EQ(folder.parent_path(), root / "tmp") << "a folder of its own in the temporary folder";
            struct stat made {};
            ASSERT_EQ(::stat(folder.c_str(), &made), 0);
            // The mask removes the file type bits from the mode; 0700 leaves the folder to its
            // owner alone.
            EXPECT_EQ(made.st_mode & 0777, 0700u);
            std::ifstream copied(copy, std::ios::binary), original(files[c.opened], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}),
                      std::string(std::istreambuf_iterator<char>(original), {}));
        }
        EXPECT_FALSE(fs::exists(folder)) << "the processor takes its copies with it";
    }
}

TEST_F(LinksAndReport, AStudyOffTheMediumOrWithoutReportsOpensNothing)
{
    CVSysHotKeyActionProcessor processor;
    EXPECT_EQ(processor.ActionSRView(), 2) << "no study";
    // The report itself is final, so the open type 2 is the only reason that nothing opens.
    ShowStudy({{L"1.7.9.1", L"C", L"V", L"20240301101010"}}, 2);
    EXPECT_EQ(processor.ActionSRView(), 2);
    ShowStudy({});
    EXPECT_EQ(processor.ActionSRView(), 2);
    // A report whose file is gone: the copy fails.
    ShowStudy({{L"1.7.9.1", L"C", L"V", L"20240301101010"}});
    // The study still names the report, so it is chosen as before and the failure comes from the
    // copying. That is why the answer is -1 and not the 2 of having nothing to open.
    fs::remove(files[L"1.7.9.1"]);
    EXPECT_EQ(processor.ActionSRView(), -1);
    EXPECT_FALSE(fs::exists(root / "reports.args"));
}

} // namespace linksandreporttest
