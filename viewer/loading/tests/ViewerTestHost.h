// The host that the viewer shell's tests stand in: the study-list module, the setting manager
// over a viewer configuration file, the monitor and capture managers, and the two lookups.
#pragma once

#include "api/framework/CorbantEntry.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "base/CString.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace viewertesthost {

// Every message sent to the study list, with the request document's text when it had one.
class StudyListFake : public IXCommonModule {
public:
    // Request and value keep their defaults, empty and 0, for ids whose data Send does not read.
    struct Message {
        UINT id;
        CString request;
        int value;
    };
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        Message message{id, CString(), 0};
        // The id decides what data points to, so a new id has to be added to the branch of its own
        // type. The request is kept as text taken at this moment, so later changes to the document
        // do not alter the record.
        if (id == 1308 || id == 1509 || id == 1756) {
            if (auto* record = static_cast<_WORKLIST_MSG*>(data); record != nullptr && record->request)
                message.request = record->request->Getxml();
        } else if (id == 1555 || id == 1603) {
            // The record holds a node, and the text kept is that of the whole document the node
            // belongs to.
            if (auto* record = static_cast<ModuleMessageRecord*>(data); record != nullptr && record->first)
                message.request = GetOwnerDocument(record->first)->Getxml();
        } else if ((id == 1309 || id == 1771) && data != nullptr) {
            message.value = *static_cast<int*>(data);
        }
        messages.push_back(message);
        // Only 1509 is answered with 0; the others get -1.
        return id == 1509 ? 0 : -1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int Count(UINT id) const
    {
        int count = 0;
        for (const Message& message : messages)
            count += message.id == id ? 1 : 0;
        return count;
    }
    std::vector<Message> messages;
};

// The viewer configuration kept in a file: nodes are handed out from private copies, stored
// back by group and name, and written to the file by SaveSetting.
class SettingManagerFake : public IXSettingManager {
public:
    // Keeps the path without reading the file: the configuration starts empty and is filled by
    // Load or SetSettingNode.
    explicit SettingManagerFake(std::filesystem::path file) : m_file(std::move(file))
    {
        m_document = CreateEmptyXMLDocument(TRUE);
    }
    // Starts from a new document, so the former settings are gone even when the text does not
    // parse and the answer is false.
    bool Load(const wchar_t* text)
    {
        m_document = CreateEmptyXMLDocument(TRUE);
        return m_document->loadXML(text) == VARIANT_TRUE;
    }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!SelectSingleNode(m_document, xpath))
            return nullptr;
        // The node comes from a private copy of the whole configuration, so a caller's edits stay
        // without effect until SetSettingNode stores them.
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
        if (copy->loadXML(m_document->Getxml()) != VARIANT_TRUE)
            return nullptr;
        return SelectSingleNode(copy, xpath);
    }
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        // Creates the root and the group where they are missing, then replaces the child.
        IXMLDOMNodePtr config = SelectSingleNode(m_document, L"//viewer_config");
        if (!config) {
            config = m_document->createElement(L"viewer_config");
            m_document->appendChild(config);
        }
        IXMLDOMNodePtr groupNode = SelectSingleNode(config, group);
        if (!groupNode)
            groupNode = AppendChildElement(config, group, L"", 0);
        // The old child is found by the name in child, while the new node keeps its own name; the
        // two should agree or the next store will not find it. A null node just removes the old
        // one.
        if (IXMLDOMNodePtr old = SelectSingleNode(groupNode, child))
            RemoveNode(old);
        // The node usually belongs to another document, such as a copy from GetSettingNode, so it
        // is imported before it is appended.
        if (node)
            groupNode->appendChild(m_document->importNode(node, VARIANT_TRUE));
        ++stores;
        return 1;
    }
    int SaveSetting() override
    {
        m_document->save(CString(m_file.wstring()));
        ++saves;
        return 1;
    }
    // The live document, not a copy: it shows what has been stored so far, whether or not it was
    // saved to the file.
    IXMLDOMDocumentPtr Document() const { return m_document; }
    const std::filesystem::path& File() const { return m_file; }
    int stores = 0;
    int saves = 0;

private:
    std::filesystem::path m_file;
    IXMLDOMDocumentPtr m_document;
};

class MonitorFake : public IXMonitor {
public:
    MonitorFake(RECT rect, CWnd* frame, int enabled) : m_rect(rect), m_frame(frame), m_enabled(enabled) {}
    CWnd* GetFrame() override { return m_frame; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    // Fills the caller's rectangle and returns the same pointer, so it must not be null.
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = m_rect;
        return rect;
    }
    int IsEnabled() override { return m_enabled; }
    void SetEnabled(int enabled) override { m_enabled = enabled; }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    void SetMonitorRect(int left, int top, int right, int bottom) override { m_rect = RECT{left, top, right, bottom}; }
    void SetFrame(CWnd* frame) { m_frame = frame; }

private:
    RECT m_rect;
    CWnd* m_frame;
    int m_enabled;
};

// Borrows the monitors a test puts into the list; they have to outlive their use here.
class MonitorManagerFake : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int x, int y) override
    {
        // A point outside every monitor gets the first one, and null comes back only when there
        // are none.
        IXMonitor* found = monitors.empty() ? nullptr : monitors.front();
        for (MonitorFake* monitor : monitors) {
            RECT rect;
            monitor->GetMonitorRect(&rect);
            // Left and top belong to the monitor, right and bottom do not: with monitors from 0 to
            // 1920 and from 1920 to 3840, x = 1920 lies on the second only.
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
                return monitor;
        }
        return found;
    }
    IXMonitor* GetMonitor(int position) override
    {
        return position >= 0 && position < GetMonitorCount() ? monitors[static_cast<size_t>(position)] : nullptr;
    }
    int GetMonitorIndexAtPoint(int x, int y, int enabledOnly) override
    {
        int index = -1;
        for (MonitorFake* monitor : monitors) {
            // Skipped monitors do not count. With three monitors and the middle one disabled, a
            // point on the third gives 1, not 2, so such an index does not fit GetMonitor, which
            // counts all of them.
            if (enabledOnly != 0 && monitor->IsEnabled() == 0)
                continue;
            ++index;
            RECT rect;
            monitor->GetMonitorRect(&rect);
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
                return index;
        }
        return outside;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    // Mode 1: the text reads as 1. Otherwise a digit per group of merged monitors, the groups
    // covering that many monitors ("11" and "2" for two).
    int IsMergePatternAvailable(int mode, CString pattern) override
    {
        if (mode == 1)
            return pattern == L"1" ? 1 : 0;
        // Adds up the digits: for mode 3 the pattern "21" covers 2 + 1 = 3 and is available, while
        // "4" is not. A zero or any other character refuses the pattern at once.
        int covered = 0;
        for (int i = 0; i < pattern.GetLength(); ++i) {
            if (pattern[i] < L'1' || pattern[i] > L'9')
                return 0;
            covered += pattern[i] - L'0';
        }
        // The test for an empty pattern matters for mode 0, where a sum of 0 would otherwise fit.
        return !pattern.IsEmpty() && covered == mode ? 1 : 0;
    }
    void EnableViewerKeys(int) override {}
    HWND GetWorklistWindow() override { return worklist; }
    CString GetMergePattern() override { return mergePattern; }
    int ShowWorklistOnMonitor(int position, int, int) override
    {
        worklistShownOn = position;
        return 1;
    }
    int HideWorklist(int) override
    {
        ++worklistHidden;
        return 1;
    }
    void PlaceMonitorFrames() override { ++placed; }
    void MoveWorklistAndViewer(RECT rect, int) override { moved.push_back(rect); }
    std::vector<RECT> moved;
    int worklistShownOn = -1;
    int worklistHidden = 0;
    int placed = 0;
    std::vector<MonitorFake*> monitors;
    HWND worklist = nullptr;
    CString mergePattern;
    // The index answered for a point outside every monitor.
    int outside = 0;
};

class CaptureManagerFake : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    int SelectCaptureSet(CString studyUID) override
    {
        selected.push_back(studyUID);
        return 1;
    }
    void* AddCaptureSet(CString studyUID, int next) override
    {
        added.push_back({studyUID, next});
        // Just a pointer that is not null, to report success; it does not lead to a capture set.
        return this;
    }
    std::vector<CString> selected;
    std::vector<std::pair<CString, int>> added;
};

// The two lookups answer the objects a test registers; every other id answers null.
struct Objects {
    // The maps do not own the objects; the test keeps them alive as long as a lookup may answer
    // them.
    std::map<int, void*> global;
    std::map<int, void*> viewer;
};

// A static inside an inline function is one object for the whole program, so all source files that
// include this header share the registry.
inline Objects& Registry()
{
    static Objects objects;
    return objects;
}

inline void* GlobalLookup(int id)
{
    // Uses find because the index operator would add a null entry for each unknown id.
    const auto found = Registry().global.find(id);
    return found != Registry().global.end() ? found->second : nullptr;
}

inline void* ViewerLookup(int id)
{
    const auto found = Registry().viewer.find(id);
    return found != Registry().viewer.end() ? found->second : nullptr;
}

// Installs both lookups for a test's life and clears what it registered.
class ScopedHost {
public:
    ScopedHost()
    {
        // Emptied before the lookups go in, so that nothing an earlier test registered can be
        // answered.
        Registry() = Objects();
        SetGlobalObjectInterface(&GlobalLookup);
        SetViewerObjectInterface(&ViewerLookup);
    }
    ~ScopedHost()
    {
        // The global lookup stays installed and answers null from the emptied registry.
        SetViewerObjectInterface(nullptr);
        Registry() = Objects();
    }
    // Not copyable, because the end of a copy would clear the registry while the other host is
    // still in use.
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
    // The type is lost here, so the pointer has to be converted first to the interface that the
    // reader casts it back to.
    void Global(int id, void* object) { Registry().global[id] = object; }
    void Viewer(int id, void* object) { Registry().viewer[id] = object; }
};

// Creates the folder but not the file. Names are reused from call to call, so a later document
// overwrites an earlier one.
inline std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "viewer";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// xmllint --xpath over the document saved to a scratch file: its output, "<fail>" when
// xmllint refuses the file or the expression selects nothing.
inline std::string XPath(IXMLDOMDocumentPtr document, const std::string& xpath)
{
    const std::filesystem::path file = Scratch("xpath.xml");
    document->save(CString(file.wstring()));
    std::string output;
    // An expression such as string(//x) always yields a string, so for a missing element it gives
    // empty text and not the failure mark; a plain //x gives the mark.
    if (testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file), &output) != 0)
        return "<fail>";
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

inline bool WellFormed(IXMLDOMDocumentPtr document)
{
    const std::filesystem::path file = Scratch("wellformed.xml");
    document->save(CString(file.wstring()));
    return testkit::RunTool("xmllint --noout " + testkit::Quote(file)) == 0;
}

// The outcome of loadXML is not passed on, so text that does not parse shows only in what the
// returned document lacks.
inline IXMLDOMDocumentPtr Parse(const CString& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return document;
}

} // namespace viewertesthost
