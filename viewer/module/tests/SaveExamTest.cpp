// Saving exams in a host with a stand-in worklist module that answers the save request and the
// state change, and the web agent posting the key-image document to the form client's stand-in
// server: the requests sent, the questions asked, and the posted document checked by dciodvfy,
// dcmdump and pydicom.
#include "FormServerProcess.h"

#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfirmSaveOption.h"
#include "api/dialogs/VKeyImageSaveDlg.h"
#include "api/framework/IWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/tests/LoaderTestHost.h"
#include "viewer/module/VUlvant.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace saveexamtest {

namespace fs = std::filesystem;

// The worklist side: every save request and state change with its context, answered as set.
class WorklistStub : public IXCommonModule {
public:
    // The context is kept as a bare address, to be compared with a study pointer and never
    // followed. The request is held by a smart pointer, so its document can still be read after
    // the call that sent it.
    struct Sent {
        UINT id;
        void* context;
        IXMLDOMDocumentPtr request;
    };
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        // Only these two message ids are noted, and only with a record. Any other id leaves no
        // trace in the list, so a test that expects an empty list says nothing about other
        // messages.
        if ((id == 1540 || id == 1756) && record != nullptr)
            sent.push_back({id, record->context, record->request});
        // The default answer 0 counts as accepted for both ids. The tests refuse a state change
        // with -1 and a save with 7, 9 or 302, where 302 leads to a different message from the
        // other two.
        return id == 1540 ? saveAnswer : id == 1756 ? stateAnswer : -1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    // The ids come back in order of arrival, so one comparison with a literal list checks both how
    // many requests went out and their order.
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (const Sent& s : sent)
            ids.push_back(s.id);
        return ids;
    }
    std::vector<Sent> sent;
    int saveAnswer = 0;
    int stateAnswer = 0;
};

// The server-side settings a save asks for. The web address starts empty, so no server is on offer
// until a test fills it in.
class Site : public InfoFromServerFake {
public:
    int IsMainDBCheck() override { return 1; }
    // This is the limit that the status cases work against: studies are opened at 200, below it,
    // and the case that raises one to 400 expects no request at all.
    int GetStandardSaveStatus() override { return 300; }
    int GetWebServerURL(CString& text) override
    {
        // The caller's string is overwritten even when the address is empty. The return value
        // tells the two situations apart: 0 for none, 1 for one given.
        text = url;
        return text.IsEmpty() ? 0 : 1;
    }
    CString GetStorePath() override { return L"/Quellar/Quellar.dll?DcmStore"; }
    CString url;
};

// One property set answering the integer and real values it is given.
class ValuesFake : public CVProperties {
public:
    explicit ValuesFake(const wchar_t* name) : CVProperties(name) {}
    // The reals are looked up first, so an id must stand in one map only. The map decides the type
    // written through the pointer, and the caller has to pass storage of that type. An id in
    // neither map returns 0 and leaves the caller's value as it was.
    int GetProperty(UINT id, void* out, void*) override
    {
        if (const auto real = reals.find(id); real != reals.end()) {
            *static_cast<float*>(out) = real->second;
            return 2;
        }
        const auto number = numbers.find(id);
        if (number == numbers.end())
            return 0;
        *static_cast<int*>(out) = number->second;
        return 2;
    }
    std::map<UINT, int> numbers;
    std::map<UINT, float> reals;
};

// Only the two set names used here are answered, and any other name gets a null pointer. The sets
// belong to this object, so the pointers handed out last as long as it does.
class PropertiesFake : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override
    {
        return name == L"OPTION" ? &options : name == L"2D" ? &twoD : nullptr;
    }
    ValuesFake options{L"OPTION"};
    ValuesFake twoD{L"2D"};
};

// Modal dialogs answer as set, without windows; the kinds shown and the wait cursor are noted.
class WindowsFake : public corbant::IWindowSystem {
public:
    // The dialog is told apart by its class and nothing in it is operated. An OK therefore
    // confirms whatever choices the dialog object already holds when it gets here.
    INT_PTR DoModal(CDialog* dialog) override
    {
        shown.push_back(dynamic_cast<CVDlgConfirmSaveOption*>(dialog) != nullptr ? "confirm"
                        : dynamic_cast<CVKeyImageSaveDlg*>(dialog) != nullptr    ? "key images"
                                                                                 : "other");
        return answer;
    }
    HWND GetSafeHwnd(CWnd*) override { return nullptr; }
    HCURSOR LoadCursorResource(HINSTANCE, WORD, int) override { return nullptr; }
    void SetCursor(HCURSOR) override {}
    void DestroyCursor(HCURSOR) override {}
    void ShowArrowCursor() override {}
    // Begin and end are counted against each other, so a path through the save that leaves without
    // ending the cursor shows up as a count other than 0.
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; }
    POINT GetCursorPos() override { return POINT{0, 0}; }
    HINSTANCE GetAppInstance() override { return nullptr; }
    INT_PTR answer = IDCANCEL;
    std::vector<std::string> shown;
    int waits = 0;
};

// The unit is put in the shown state on construction, because the mammography case is about a unit
// that is shown and not merely present.
class ShownUnit : public CVFunctionUnit {
public:
    ShownUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

// The active virtual monitor, showing the unit of the study under test.
class ShowingMonitor : public CVVirtualMonitor {
public:
    ShowingMonitor() : CVVirtualMonitor(0) { GetInfo().SetMonitors({0}); }
    // Only the data unit query is answered here and the rest goes to the base class. The caller
    // gets a borrowed pointer while the monitor keeps the unit, so a test changes the exam being
    // saved by replacing the unit.
    int GetValue(UINT id, void* out, void* in) override
    {
        if (id != corbant::kQueryDataUnitValue || out == nullptr)
            return CVVirtualMonitor::GetValue(id, out, in);
        *static_cast<CVDataUnit**>(out) = unit.get();
        return 2;
    }
    int SetValue(UINT, void*, void*) override { return 1; }
    // Until a test sets the pointer, this finds nothing under the name either, which is the normal
    // situation for the other cases.
    CVFunctionUnit* FindFUByName(CString name) override { return name == L"Mammo" ? mammo : nullptr; }
    int Destroy() override { return 1; }
    std::unique_ptr<CVDataUnit> unit;
    CVFunctionUnit* mammo = nullptr;
};

// The document is local to this function, and callers go on using the returned node after it has
// gone out of scope.
IXMLDOMNodePtr Element(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return document->GetdocumentElement();
}

std::string Text(const IXMLDOMDocumentPtr& document, const wchar_t* xpath)
{
    CString text;
    GetNodeTextByXPath(document, xpath, text);
    return std::string(CStringA(text).GetString());
}

// A missing node gives the marker text instead of an empty string. An expected empty value
// therefore also proves that the node itself was found.
std::string AttributeOf(const IXMLDOMDocumentPtr& document, const wchar_t* xpath, const wchar_t* name)
{
    IXMLDOMNodePtr node = SelectSingleNode(document, xpath);
    return node ? std::string(CStringA(GetAttributeText(node, name)).GetString()) : std::string("<none>");
}

class SaveExamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.StartDicom());
        previousWindows = corbant::SetWindowSystem(&windows);
        CVViewerMLSupport::LoadStringTable();
        // The host is given plain addresses of fixture members from here on. The casts to an
        // interface matter where a class has several bases, since the address of one base can
        // differ from that of the whole object.
        host.SetGlobal(corbant::kGlobalInfoFromServer, &site);
        host.SetGlobal(corbant::kGlobalStudyListModule, &worklist);
        host.lookups.SetViewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
        host.lookups.SetViewer(corbant::kViewerLayoutManager, &layout);
        host.lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        host.lookups.SetViewer(corbant::kViewerUploadAgent, static_cast<IVUlvant*>(&agent));
        // With 10127 at 0 the save runs without the confirmation dialog, and cases that want the
        // dialog set it to 1. Property 12038 is the display time of the notice in seconds.
        properties.twoD.numbers[10127] = 0;
        properties.options.reals[12038] = 0.0f;
        // The layout takes ownership of the monitor. The member is only a borrowed pointer for the
        // tests to adjust it through.
        monitor = layout.AddVirtualMonitor(std::make_unique<ShowingMonitor>());
        int active = 0;
        // Monitor 0 is made the active one in two places, the layout parameters and the layout
        // core, so that both name the same monitor.
        layout.GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        layout.Core().SetCurrentMonitorIndex(0);
        // Each question is noted with its type and answered by its text. A text without a set
        // answer gets 1, and the tests use 2 for No. The hook captures the fixture, so it must be
        // removed before the fixture goes away.
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            asked.emplace_back(text, type);
            const auto answer = answers.find(text);
            return answer != answers.end() ? answer->second : 1;
        });
        // The study has to exist before the unit that shows it. Being the first one opened, it
        // also becomes the current study.
        study = Open(L"101", L"1.2.826.0.1.3680043.10.771.1", L"PID1", 0);
        monitor->unit = std::make_unique<CVDataUnit>(study, 0u, 0, 0);
    }
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        CXTimeMsg::Release();
        corbant::SetWindowSystem(previousWindows);
        // The unit is released through the borrowed monitor pointer, so this comes before the
        // layout that owns the monitor is shut down.
        monitor->unit.reset();
        layout.UnInitialize();
    }
    // A study of the archive with a three-frame MR image and two CT images.
    CVDataStudyInfo* Open(const CString& key, const CString& uid, const CString& patient, int openType)
    {
        CString text;
        text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                    L"<patient_name>Doe^Jane</patient_name><patient_id>%s</patient_id><patient_sex>F</patient_sex>"
                    L"<study_id>S1</study_id><study_dttm>2024-01-02 09:05:07</study_dttm></study>",
                    static_cast<LPCWSTR>(key), static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(patient));
        // The record is created with plain new and passed on to the data manager below. The
        // fixture does not delete it.
        auto* record = new CVDataStudyInfo(Element(text), openType);
        // The series numbers are 3 and 7, and the key-image test relies on 7 being the highest.
        // Series index 0 is the MR series with its frames, index 1 the CT series, whose second
        // image has no image number.
        const CString series[] = {
            L"<series><series_instance_uid>%s.1</series_instance_uid><series_no>3</series_no><modality>MR</modality>"
            L"<instance><sop_instance_uid>%s.1.1</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.4.1"
            L"</sop_class_uid><image_no>1</image_no><frame_info>1</frame_info><frame_info>2</frame_info>"
            L"<frame_info>3</frame_info></instance></series>",
            L"<series><series_instance_uid>%s.2</series_instance_uid><series_no>7</series_no><modality>CT</modality>"
            L"<instance><sop_instance_uid>%s.2.1</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.2"
            L"</sop_class_uid><image_no>4</image_no></instance><instance><sop_instance_uid>%s.2.2</sop_instance_uid>"
            L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid></instance></series>"};
        for (const CString& form : series) {
            CString element;
            // The UID is passed three times because the CT text has three places for it. The MR
            // text has two, and the surplus argument is ignored by the formatting.
            element.Format(form, static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid));
            record->CreateSeries(Element(element), 0, 0, 1, 0);
        }
        // 200 lies below the save status of 300 given by the site, so a freshly opened study may
        // be saved.
        record->Record().SetStudyStatus(200);
        // The record serves as its own server handle. That lets the tests recognise a study by
        // comparing the context of a request with the study pointer.
        record->Record().SetWDataObject(record);
        data.AddLoadedStudy(record);
        data.RegisterOpenedStudy(uid);
        // Only the first study opened becomes current. Studies opened later by a test join the
        // list without changing which exam or patient counts as current.
        if (data.GetCurrentStudyUID().IsEmpty())
            data.SetCurrentStudyUID(uid);
        return record;
    }
    // A changed windowing, which the study's presentation state then carries.
    static void ChangeWindowing(CVDataStudyInfo* record)
    {
        // The change is marked at two levels, the series and the frame. The series flag is the one
        // that leads to a save request: a later test clears it alone and expects state changes
        // again.
        record->GetSeriesInfo(1)->SetPSUpdatedFlag(1);
        record->GetSeriesInfo(1)->GetInstanceInfo(0)->GetFrameInfo(0)->SetWindowingUpdatedFlag(1);
    }
    std::vector<CString> AskedTexts() const
    {
        std::vector<CString> texts;
        for (const auto& [text, type] : asked)
            texts.push_back(text);
        return texts;
    }
    // Expected questions are looked up by id in the same table the code under test uses, so a
    // reworded text does not break a test. The table must be loaded first, which SetUp does.
    static CString Say(UINT id) { return CVViewerMLSupport::GetString(id); }

    // Members are destroyed in reverse order, so the host, declared first, outlives the members
    // below whose addresses it was given.
    LoaderTestHost host{"saveexam"};
    WindowsFake windows;
    corbant::IWindowSystem* previousWindows = nullptr;
    Site site;
    WorklistStub worklist;
    PropertiesFake properties;
    CVUlvant agent;
    CVDataManager data;
    CVLayoutManager layout;
    ShowingMonitor* monitor = nullptr;
    CVDataStudyInfo* study = nullptr;
    // Questions are kept in the order asked, each with the type passed to the message box.
    std::vector<std::pair<CString, int>> asked;
    std::map<CString, int> answers;
};

TEST_F(SaveExamTest, TheCurrentExamIsSavedAsItsChangesAndTheSiteAsk)
{
    ShownUnit mammo;
    // The preparation is a function so that it runs just before its own save and not while the
    // table is built. The dialogs default to none, which most cases leave as it is.
    struct Case {
        const char* name;
        std::function<void()> make;
        int result;
        std::vector<UINT> sent;
        std::vector<CString> asked;
        std::vector<std::string> dialogs = {};
    };
    // In the results, 2 means the exam was dealt with, even if nothing had to be sent, 0 that
    // nothing was taken over, and -1 that a save was refused. An unchanged study sends 1756, a
    // changed one 1540. A refused state change asks nothing, while a refused save shows a message.
    const Case cases[] = {
        {"an unchanged study changes its state", [] {}, 2, {1756}, {}},
        {"a refused state change", [&] { worklist.stateAnswer = -1; }, 0, {1756}, {}},
        {"a changed windowing is saved", [&] { ChangeWindowing(study); }, 2, {1540}, {}},
        {"a refused save", [&] { ChangeWindowing(study); worklist.saveAnswer = 7; }, -1, {1540}, {Say(1171)}},
        {"a storage-side refusal", [&] { ChangeWindowing(study); worklist.saveAnswer = 302; }, -1, {1540}, {Say(1187)}},
        {"a study of the medium saves nothing", [&] { monitor->unit = std::make_unique<CVDataUnit>(
                                                          Open(L"102", L"1.2.826.0.1.3680043.10.771.9", L"PID1", 3), 0u,
                                                          0, 0); },
         0, {}, {}},
        {"outside the main database", [&] { study->Record().SetCSCode(L"OTHER"); }, 2, {}, {}},
        {"a status beyond the save status", [&] { study->Record().SetStudyStatus(400); }, 2, {}, {}},
        {"the confirmation closed without OK", [&] { properties.twoD.numbers[10127] = 1; }, 2, {}, {}, {"confirm"}},
        {"the confirmation confirmed: the changed kind is saved",
         [&] {
             // Windowing and rotation are both changed and the dialog is confirmed untouched, so
             // its preset choices decide. The checks after the save expect these two kinds to stay
             // marked and the unchanged inversion to stay unmarked.
             properties.twoD.numbers[10127] = 1;
             windows.answer = IDOK;
             ChangeWindowing(study);
             study->GetSeriesInfo(1)->GetInstanceInfo(0)->ViewState().SetRotateNFlipUpdatedFlag(1);
         },
         2, {1540}, {}, {"confirm"}},
        {"a demonstration folder's question answered No",
         [&] {
             // The confirmation is switched on here too, yet no dialog is expected: the No to the
             // folder question ends the save earlier, with result 2 and no request.
             properties.twoD.numbers[10127] = 1;
             study->Record().SetDemoFolderKey(L"demo1");
             answers[Say(1343)] = 2;
         },
         2, {}, {Say(1343)}},
        {"a key image without the quick option: the question answered No",
         [&] { study->GetSeriesInfo(1)->GetInstanceInfo(1)->Identity().SetKOState(1); answers[Say(1251)] = 2; },
         2, {1756}, {Say(1251)}},
        {"a key image: the dialog not confirmed stores no document",
         [&] { study->GetSeriesInfo(1)->GetInstanceInfo(1)->Identity().SetKOState(5); }, 2, {1756}, {Say(1251)},
         {"key images"}},
        {"a study of open mode 1 gets no key-image document",
         [&] {
             // The image carries the same key state 1 as in the question case above. Only the open
             // mode differs, and it suppresses the question as well as the dialog.
             study->Record().SetOpenMode(1);
             study->GetSeriesInfo(1)->GetInstanceInfo(1)->Identity().SetKOState(1);
         },
         2, {1756}, {}},
        {"a shown mammography unit: the rotation is not saved",
         [&] {
             // The rotation is the only change. Once it is dropped nothing is left to save, so the
             // request is the state change 1756 and not the save 1540.
             monitor->mammo = &mammo;
             study->GetSeriesInfo(1)->GetInstanceInfo(0)->ViewState().SetRotateNFlipUpdatedFlag(1);
         },
         2, {1756}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // No case gets as far as posting a document, so the count of stored ones has to stay 0
        // throughout.
        int stored = 0;
        EXPECT_EQ(data.SaveExam(0, &stored), c.result);
        EXPECT_EQ(worklist.Ids(), c.sent);
        EXPECT_EQ(AskedTexts(), c.asked);
        EXPECT_EQ(windows.shown, c.dialogs);
        EXPECT_EQ(windows.waits, 0) << "the wait cursor ends";
        EXPECT_EQ(stored, 0);
        // The two refusal messages come with type 2, the questions with type 1.
        for (const auto& [text, type] : asked)
            EXPECT_EQ(type, text == Say(1171) || text == Say(1187) ? 2 : 1);
        // Looking at the first request is enough, since no case in the table expects more than
        // one.
        if (!worklist.sent.empty()) {
            const WorklistStub::Sent& sent = worklist.sent.front();
            EXPECT_EQ(sent.context, static_cast<void*>(study)) << "the study's server handle";
            if (sent.id == 1756) {
                EXPECT_EQ(Text(sent.request, L"/worklist/study_key"), "101");
                // 210 is the state requested for a study that stood at 200 when the save began.
                EXPECT_EQ(Text(sent.request, L"/worklist/study_stat"), "210");
            } else {
                EXPECT_EQ(AttributeOf(sent.request, L"/worklist/request", L"object"), "STUDY");
                EXPECT_EQ(AttributeOf(sent.request, L"/worklist/request", L"action"), "ZeltoSAVE");
                EXPECT_EQ(AttributeOf(sent.request, L"/worklist/request", L"type"), "");
                EXPECT_EQ(Text(sent.request, L"/worklist/request/study/study_key"), "101");
            }
        }
        // A kind not chosen is written back as unchanged.
        const CVDataInstanceInfo* rotated = study->GetSeriesInfo(1)->GetInstanceInfo(0);
        // These checks are tied to words in the case name, so a renamed case must keep them or the
        // check no longer runs.
        if (std::string(c.name).find("mammography") != std::string::npos) {
            EXPECT_EQ(rotated->ViewState().IsRotateNFlipUpdated(), 0);
        }
        if (std::string(c.name).find("confirmation confirmed") != std::string::npos) {
            EXPECT_EQ(rotated->GetFrameInfo(0)->IsWindowingUpdated(), 1);
            EXPECT_EQ(rotated->ViewState().IsRotateNFlipUpdated(), 1);
            EXPECT_EQ(rotated->ViewState().IsInverseUpdated(), 0) << "unchanged, so not chosen";
        }
        // Back to the plain study for the next case.
        worklist = WorklistStub();
        asked.clear();
        answers.clear();
        windows.shown.clear();
        windows.answer = IDCANCEL;
        properties.twoD.numbers[10127] = 0;
        monitor->mammo = nullptr;
        // The unit is built anew because the case with the medium had replaced it by one showing
        // study 102.
        monitor->unit = std::make_unique<CVDataUnit>(study, 0u, 0, 0);
        study->Record().SetCSCode(L"");
        study->Record().SetStudyStatus(200);
        study->Record().SetDemoFolderKey(L"");
        study->Record().SetOpenMode(0);
        // The series flag and the key state are reset by hand, next to the call below that clears
        // the other change flags of the study.
        study->GetSeriesInfo(1)->SetPSUpdatedFlag(0);
        study->GetSeriesInfo(1)->GetInstanceInfo(1)->Identity().SetKOState(0);
        data.SetUpdatedFlags(study, 0, 0, 0, 0, 0, 0);
    }
    // The stored choices all set, the annotation choice reaches the reserved flag.
    EXPECT_EQ(data.SaveExam(0), 2);
    EXPECT_EQ(data.GetReservedFlag(), 1);
    // Nobody changed this frame. With the dialog switched off, the save itself marks it from the
    // stored choices.
    EXPECT_EQ(study->GetSeriesInfo(0)->GetInstanceInfo(0)->GetFrameInfo(2)->IsWindowingUpdated(), 1);
    // Until here 10124 was in neither map, so the lookup reported it as not found and the reserved
    // flag came out as 1. An explicit 0 turns the choice off.
    properties.twoD.numbers[10124] = 0;
    EXPECT_EQ(data.SaveExam(0), 2);
    EXPECT_EQ(data.GetReservedFlag(), 0);
    EXPECT_EQ(data.SaveExam(5), 2) << "no such scope";
}

TEST_F(SaveExamTest, AStudyOutsideTheMainDatabaseShowsItsNotice)
{
    study->Record().SetCSCode(L"OTHER");
    // The time is given in seconds and the notice counts in milliseconds, so 1.5 has to arrive as
    // 1500.
    properties.options.reals[12038] = 1.5f;
    EXPECT_EQ(data.SaveExam(0), 2);
    // The check is fatal because the next lines read through the pointer. TearDown releases the
    // notice.
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), Say(1331));
    EXPECT_EQ(CXTimeMsg::g_pThis->GetTime(), 1500u);
    EXPECT_TRUE(worklist.sent.empty());
}

TEST_F(SaveExamTest, TheOpenedExamsAreSavedOneByOneAndARefusalDoesNotStopTheOthers)
{
    // The patient ID differs from PID1 in case only, so this exam must count as one of the current
    // patient. The next one belongs to someone else.
    CVDataStudyInfo* second = Open(L"103", L"1.2.826.0.1.3680043.10.771.3", L"pid1", 0);
    CVDataStudyInfo* other = Open(L"104", L"1.2.826.0.1.3680043.10.771.4", L"PID2", 0);
    ChangeWindowing(study);
    ChangeWindowing(other);
    // Scope 2 takes the exams of the current patient: the changed first one sends 1540 and the
    // unchanged second 1756. The third exam is changed too, but it sends nothing.
    EXPECT_EQ(data.SaveExam(2), 2) << "the current patient's two exams";
    ASSERT_EQ(worklist.Ids(), (std::vector<UINT>{1540, 1756}));
    EXPECT_EQ(worklist.sent[1].context, static_cast<void*>(second)) << "patient IDs compared without case";
    worklist = WorklistStub();
    // Only saves are refused now. The first and third exams fail with one message each, the state
    // change between them is accepted, and the result is still -1. The first exam sends 1540 again
    // because its change flag outlived the accepted save.
    worklist.saveAnswer = 9;
    EXPECT_EQ(data.SaveExam(1), -1);
    EXPECT_EQ(worklist.Ids(), (std::vector<UINT>{1540, 1756, 1540}));
    EXPECT_EQ(worklist.sent[2].context, static_cast<void*>(other));
    EXPECT_EQ(AskedTexts(), (std::vector<CString>{Say(1171), Say(1171)}));
    worklist = WorklistStub();
    // Without the series flags all three exams fall back to the state change, which is then
    // refused for each of them. That gives 0 and not -1.
    study->GetSeriesInfo(1)->SetPSUpdatedFlag(0);
    other->GetSeriesInfo(1)->SetPSUpdatedFlag(0);
    worklist.stateAnswer = -1;
    EXPECT_EQ(data.SaveExam(1), 0) << "nothing the worklist side took";
    worklist = WorklistStub();
    properties.twoD.numbers[10127] = 1;
    // Without a current study there is no patient ID to match, so the list of exams is empty. The
    // confirmation is switched on to show that it is not asked for an empty list.
    data.SetCurrentStudyUID(L"");
    EXPECT_EQ(data.SaveExam(2), 0) << "no current patient";
    EXPECT_TRUE(worklist.sent.empty());
    EXPECT_TRUE(windows.shown.empty()) << "nothing to confirm";
}

TEST_F(SaveExamTest, TheKeyImageDocumentIsPostedBeforeTheSave)
{
    // The server gives this reply to the post and leaves what it received as numbered files in its
    // folder, the first request as 1.head and 1.body.
    const formserverprocess::FormServer server("<DcmStore><response id='1' status='success'/></DcmStore>", "saveexam");
    ASSERT_GT(server.port, 0);
    site.url = CString(("http://127.0.0.1:" + std::to_string(server.port) + "/web").c_str());
    // The list of document titles must be in place before the save. The stream is a temporary, so
    // the file is closed and complete at the end of this statement.
    std::ofstream(host.folder / "JqCode.xml")
        << "<?xml version=\"1.0\"?><JqCode><group name=\"Key Object Selection Document Title\">"
           "<code meaning=\"Of Interest\" value=\"113000\" scheme=\"DCM\"/></group></JqCode>";
    properties.options.numbers[12025] = 1;
    // One key image is marked on a frame, the second frame of the MR image, and the other on a
    // whole CT image. The document has to refer to both, and only the first reference needs a
    // frame number.
    study->GetSeriesInfo(0)->GetInstanceInfo(0)->GetFrameInfo(1)->SetKOState(1);
    study->GetSeriesInfo(1)->GetInstanceInfo(0)->Identity().SetKOState(5);
    ChangeWindowing(study);
    int stored = 0;
    ASSERT_EQ(data.SaveExam(0, &stored), 2);
    // Two key images go into one document, so the count is 1.
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(asked.empty()) << "the quick option asks nothing";
    EXPECT_EQ(worklist.Ids(), (std::vector<UINT>{1540}));
    ASSERT_TRUE(fs::exists(server.dir / "1.body"));
    // The posted object is cut out of the raw request: the boundary comes from the header file,
    // the part is the one with a file name, and its content starts after the first blank line. The
    // last two bytes are dropped because that line break belongs to the boundary.
    const fs::path posted = server.dir / "posted.dcm";
    std::string out;
    // The file part of the form, cut at the boundary the request announced.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c 'import re,sys; h,b,o=sys.argv[1:]; "
                               "k=re.search(rb\"boundary=([^\\r\\n]+)\", open(h,\"rb\").read()).group(1); "
                               "f=[p for p in open(b,\"rb\").read().split(b\"--\"+k) if b\"filename=\" in p.split(b\"\\r\\n\\r\\n\")[0]]; "
                               "open(o,\"wb\").write(f[0].split(b\"\\r\\n\\r\\n\",1)[1][:-2])' " +
                                   testkit::Quote(server.dir / "1.head") + " " + testkit::Quote(server.dir / "1.body") +
                                   " " + testkit::Quote(posted),
                               &out),
              0)
        << out;
    std::string report;
    // The exit code is not looked at. The verdict lies in the report, where the word Error fails
    // the test and warnings pass.
    testkit::RunTool("dciodvfy " + testkit::Quote(posted), &report);
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    std::string dump;
    // The two tags are the referenced instance UID and the referenced frame number. Frame index 1
    // was marked, and DICOM counts frames from 1, so the number expected is 2.
    ASSERT_EQ(testkit::RunTool("dcmdump +P 0008,1155 +P 0008,1160 " + testkit::Quote(posted), &dump), 0) << dump;
    for (const char* expected : {"1.2.826.0.1.3680043.10.771.1.1.1", "1.2.826.0.1.3680043.10.771.1.2.1", "IS [2]"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    // The study has series 3 and 7, so the new series gets 7 + 1 = 8.
    EXPECT_EQ(testkit::DcmdumpValue(posted, "0020,0011"), "8") << "after the highest series number";
    // Eight characters are a full DICOM date, and six on the next line are a time in hours,
    // minutes and seconds without a fraction.
    EXPECT_EQ(testkit::DcmdumpValue(posted, "0008,0023").size(), 8u);
    EXPECT_EQ(testkit::DcmdumpValue(posted, "0008,0033").size(), 6u);
    std::string valid;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c 'import pydicom,sys; d=pydicom.dcmread(sys.argv[1]); "
                               "print(all(pydicom.uid.UID(u).is_valid for u in "
                               "(d.SOPInstanceUID, d.SeriesInstanceUID)))' " +
                                   testkit::Quote(posted),
                               &valid),
              0)
        << valid;
    EXPECT_EQ(valid, "True\n");

    // A refused post: the save goes on and nothing stays in the temporary folder.
    std::ofstream(server.dir / "reply.json") << "{\"status\": 500, \"type\": \"text/plain\", \"body\": \"no\"}";
    worklist = WorklistStub();
    stored = 0;
    // The failed post shows only in the count of stored documents. The result stays 2 and the save
    // request still goes out.
    EXPECT_EQ(data.SaveExam(0, &stored), 2);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(worklist.Ids(), (std::vector<UINT>{1540}));
    for (const auto& entry : fs::directory_iterator(host.folder / "tmp"))
        EXPECT_NE(entry.path().extension(), ".dcm") << entry.path();
}

} // namespace saveexamtest
