// The host that the viewer module's tests run it in: the main program's objects 1001 to 1014
// and the study-list module 103, each noting its calls in the stand-in journal, so that one
// journal shows the order of everything the module does.
#pragma once

#include "api/host/ModulePayloads.h"
#include "api/host/ObjectIds.h"
#include "base/CodePage.h"

#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXLogManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "base/CodePage.h"
#include "ui/PropertySheet.h"
#include "ui/WinApp.h"
#include "viewer/layout/VLayoutManager.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace module_test {

inline std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

class HostSystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        if (const auto text = texts.find(key); text != texts.end() && out1 != nullptr)
            *static_cast<CString*>(out1) = text->second;
        return 1;
    }
    int SetInfo(UINT key, void* in1, void*) override
    {
        NoteStandInCall("host SetInfo " + std::to_string(key) + " " +
                        (in1 != nullptr ? std::to_string(*static_cast<int*>(in1)) : std::string("-")));
        return 1;
    }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 1.0; }
    int IsShiftDelayEnabled() override { return 0; }
    void SetReservedFlag(int flag) override { NoteStandInCall("host SetReservedFlag " + std::to_string(flag)); }

    std::map<UINT, CString> texts;
};

class HostMonitor : public IXMonitor {
public:
    explicit HostMonitor(int dpi) : m_dpi(dpi) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return m_dpi; }
    int GetDpiClass() override { return m_dpi; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{0, 0, 1280, 1024};
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    // As the program's monitor, it keeps the viewer frame's handle that the layout gives it.
    void SetViewerWindow(HWND window) override { m_viewer = window; }
    HWND GetViewerWindow() override { return m_viewer; }

private:
    int m_dpi;
    HWND m_viewer = nullptr;
};

class HostMonitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return monitors.empty() ? nullptr : monitors[0].get(); }
    IXMonitor* GetMonitor(int position) override
    {
        return position >= 0 && position < GetMonitorCount() ? monitors[position].get() : nullptr;
    }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    void EnableViewerKeys(int) override {}
    void SelectMonitor() override { NoteStandInCall("host SelectMonitor"); }
    int ShowWorklist(int update) override
    {
        NoteStandInCall("host ShowWorklist " + std::to_string(update));
        return 1;
    }
    void NoOperation() override { NoteStandInCall("host NoOperation"); }

    std::vector<std::unique_ptr<HostMonitor>> monitors;
};

class HostLog : public IXLogManager {
public:
    // The second text of each entry: the outside-application triggers put their event's tag there.
    int WriteLog(int, int, LPCWSTR, LPCWSTR where, LPCWSTR) override
    {
        tags.push_back(where != nullptr ? Narrow(where) : std::string());
        return 1;
    }
    std::vector<std::string> tags;
    int CheckPerformance(LPCWSTR name, BOOL start, int stop) override
    {
        NoteStandInCall("host CheckPerformance " + Narrow(name));
        return 0;
    }
};

// The viewer configuration as the setting manager keeps it: nodes are handed out as copies,
// as the program's own manager does, and SaveSetting writes the file the tests read.
class HostSettings : public IXSettingManager {
public:
    ~HostSettings() override
    {
        for (const Page& page : pages)
            delete page.page;
    }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return pages.empty() ? nullptr : pages[0].page; }
    int AddPage(CPropertyPage* page, int templateId, HINSTANCE, CString title, int level, CPropertyPage* parent,
                int order) override
    {
        NoteStandInCall("host AddPage " + std::to_string(templateId) + " " + Narrow(title) + " " +
                        std::to_string(level) + " " + std::to_string(order) +
                        (parent != nullptr && parent == GetFirstPage(nullptr) ? " under first" : ""));
        pages.push_back({page});
        return 1;
    }
    int GetPageCount() override { return static_cast<int>(pages.size()); }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!config || !SelectSingleNode(config, xpath))
            return IXMLDOMNodePtr();
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(FALSE);
        copy->loadXML(config->Getxml());
        return SelectSingleNode(copy, xpath);
    }
    int SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node) override
    {
        NoteStandInCall("host SetSettingNode " + Narrow(group) + " " + Narrow(childXPath));
        IXMLDOMNodePtr groupElement = SelectSingleNode(config, L"//" + group);
        if (!groupElement)
            return 0;
        if (IXMLDOMNodePtr old = SelectSingleNode(groupElement, childXPath))
            RemoveNode(old);
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(FALSE);
        copy->loadXML(node->Getxml());
        groupElement->appendChild(IXMLDOMDocumentPtr(config)->importNode(copy->GetdocumentElement(), VARIANT_TRUE));
        return 1;
    }
    int SaveSetting() override
    {
        NoteStandInCall("host SaveSetting");
        return file.IsEmpty() ? 1 : SaveXMLFile(config, file);
    }
    int LoadSetting() override
    {
        NoteStandInCall("host LoadSetting");
        return 1;
    }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void* owner, IXMLDOMNodePtr profile) override
    {
        NoteStandInCall(std::string("host SetUserProfile ") + (profile ? Narrow(profile->GetnodeName()) : "-"));
        return 1;
    }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return IXMLDOMNodePtr(); }

    void Use(const wchar_t* text)
    {
        config = CreateEmptyXMLDocument(TRUE);
        config->loadXML(text);
    }

    struct Page {
        CPropertyPage* page;
    };
    std::vector<Page> pages;
    IXMLDOMDocumentPtr config;
    CString file;
};

class HostServerInfo : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int IsCompanionStarted() override { return companion; }
    void SetVolumeInfo(IXMLDOMNodePtr volumes) override { lastVolumes = volumes; }
    int GetPriorExamLimit() override { return priorLimit; }

    int companion = 0;
    int priorLimit = 0;
    IXMLDOMNodePtr lastVolumes;
};

class HostCaptures : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return false; }
    int SelectCaptureSet(CString) override { return 1; }
    void* AddCaptureSet(CString, int) override { return this; }
};

class HostStudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // The audit entry is noted with its mode's name.
        const auto* audit = id == 1732 ? static_cast<const AUDIT_LOG_RECORD*>(data) : nullptr;
        NoteStandInCall("study list Send " + std::to_string(id) +
                        (audit != nullptr ? " " + base::ToNarrow(audit->strMode.str(), CP_UTF8) : std::string()));
        return -1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        NoteStandInCall("study list Request " + std::to_string(id));
        if (const auto answer = answers.find(id); answer != answers.end() && out != nullptr)
            *static_cast<int*>(out) = answer->second;
        return 7;
    }
    // The integer answers of requests that the tests set; other requests leave the output.
    std::map<UINT, int> answers;
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
};

// The profile message that the main program sends once a user is known: among its steps the
// layout manager completes the configuration (its default-layout rules among them) and puts a
// frame with an empty virtual monitor on every monitor, as a study opened later finds them.
inline int SendProfile(IXCommonModule& module, void* owner)
{
    ModuleMessageRecord record;
    record.originator = owner;
    record.second = CreateXMLDocument(L"user_profile", TRUE);
    return module.Send(1401, nullptr, &record);
}

// A virtual monitor holds an image set of the study.
inline bool HoldsImageSetOf(const CString& uid)
{
    CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i) {
        CString study, series, first, second;
        layout.GetVirtualMonitor(i)->GetImageSetKeys(study, series, first, second);
        if (study == uid)
            return true;
    }
    return false;
}

// Whether the layout put the study on screen: the first monitor shows it and one of the
// virtual monitors holds an image set of it.
inline bool IsOnScreen(const CString& uid)
{
    return CVViewerObjectSet::Get().LayoutManager().GetMonitorStudyKey(0) == uid && HoldsImageSetOf(uid);
}

// Every frame is emptied, so that a study shown before does not count as shown again.
inline void ClearScreens()
{
    CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
    for (int i = 0; i < layout.GetViewerFrameCount(); ++i)
        layout.DisplayStudyInMonitor(i, CString());
    // Every monitor gives its data unit back before the records may go.
    for (int i = 0; i < layout.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = layout.GetVirtualMonitor(i))
            monitor->SetLoadingStatus(2002);
}

// The objects by id; null for every other id, as the main program answers.
struct TestHost {
    IXCommonModule* viewer = nullptr;
    HostStudyList studyList;
    HostSystemInfo systemInfo;
    HostMonitors monitors;
    HostLog log;
    HostSettings settings;
    HostServerInfo server;
    HostCaptures captures;

    void* Lookup(UINT id)
    {
        switch (id) {
        case corbant::kGlobalViewerModule: return viewer;
        case corbant::kGlobalStudyListModule: return static_cast<IXCommonModule*>(&studyList);
        case corbant::kGlobalSystemInfo: return static_cast<IXSystemInfo*>(&systemInfo);
        case corbant::kGlobalMonitorManager: return static_cast<IXMonitorManager*>(&monitors);
        case corbant::kGlobalLogManager: return static_cast<IXLogManager*>(&log);
        case corbant::kGlobalSettingManager: return static_cast<IXSettingManager*>(&settings);
        case corbant::kGlobalCaptureManager: return static_cast<IXCaptureManager*>(&captures);
        case corbant::kGlobalInfoFromServer: return static_cast<IXInfoFromServer*>(&server);
        default: return nullptr;
        }
    }
};

// The running test's host, as the module's global-object lookup answers it.
inline TestHost* g_host = nullptr;

inline void* HostLookup(UINT id)
{
    return g_host != nullptr ? g_host->Lookup(id) : nullptr;
}

// The module's hand-over of the lookup to the imaging library.
struct LookupAccess : CXQuenrrAdarov {
    static void Use(PFN_GLOBAL_OBJECT lookup) { SetGlobalObjectToAPI(lookup); }
};

// The module made and started in the host as the main program starts it: one monitor at 100 %,
// an empty General configuration, then the user's profile (the layout puts a frame on the
// monitor). 1 when both steps answered as they should.
inline int StartModule(TestHost& host, std::unique_ptr<CXQuenrrAdarov>& module, void* owner)
{
    module = std::make_unique<CXQuenrrAdarov>();
    host.viewer = module.get();
    host.monitors.monitors.push_back(std::make_unique<HostMonitor>(100));
    host.settings.Use(L"<viewer_config><General/></viewer_config>");
    return module->Init(&HostLookup) == 1 && SendProfile(*module, owner) == 0 ? 1 : 0;
}

// The one program object of the test program, which every window needs.
inline CWinApp& App()
{
    if (AfxGetApp() == nullptr) {
        static CWinApp app(L"Halvex module tests");
    }
    return *AfxGetApp();
}

} // namespace module_test
