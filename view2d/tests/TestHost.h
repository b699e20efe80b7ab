// The host objects the plug-in reaches through its lookup, as fakes for one test at a time.
#pragma once

#include "api/config/VGUIController.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/ActionInfo.h"
#include "api/host/tests/PluginHostFakes.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "view2d/PlimsorEntry.h"

#include <algorithm>
#include <functional>
#include <string>
#include <map>
#include <set>
#include <vector>

namespace plimsortest {

// Each character is cut to one byte, so the result is faithful only for single-byte text such as
// the digits and layout labels compared in the tests. Its use is to give gtest a std::string it
// can compare and print.
inline std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

using Display = hostfakes::Display;
using Controllers = hostfakes::Controllers;
using PropertyManager = hostfakes::PropertyManager;

// "OPTION": the display time of timed messages (value 12038, seconds).
class OptionProperties : public CVProperties {
public:
    // Answers one id only. For any other id, or a null out, nothing is written and 0 comes back,
    // so the caller's own preset value stands. The out buffer must be a float, because the write
    // goes through an unchecked cast.
    int GetProperty(UINT id, void* out, void* in) override
    {
        if (id != 12038 || out == nullptr)
            return 0;
        *static_cast<float*>(out) = seconds;
        return 2;
    }
    float seconds = 0.0F;
};

// Keeps what is registered through AddActions for the test to inspect. The key and handler queries
// give neutral answers computed without looking at those records.
class UIMap : public IVUIMapManager {
public:
    // Copies count entries from both arrays, so keys must be as long as actions. assign replaces
    // the former contents, which means that a second registration overwrites the first instead of
    // adding to it.
    int AddActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) override
    {
        records.assign(actions, actions + count);
        defaultKeys.assign(keys, keys + count);
        registeredModule = module;
        return 1;
    }
    // Only the low 16 bits of the key survive: 0x00020041 gives 0x0041. The other two arguments
    // have no influence.
    UINT GetKeyCode(UINT key, UINT, UINT) override { return key & 0xFFFF; }
    UINT GetActionKeyCode(int, CString) override { return 0; }
    void GetActionKeyText(CString& text, int, CString) override { text.Empty(); }
    _ACTIONHANDLER GetActionHandler(UINT, CString) override { return {}; }
    int LoadKeyMap() override { return 1; }
    int ClearKeyMap() override { return 0; }
    int AddFallbackActions(_ACTIONINFO*, int, CString, UINT*) override { return 1; }
    _ACTIONHANDLER GetFallbackActionHandler(UINT, CString) override { return {}; }
    std::vector<_ACTIONINFO> records;
    std::vector<UINT> defaultKeys;
    CString registeredModule;
};

// One relation: the parameter, view, tool window and data the function unit registered.
class Relations : public IVRelationManager {
public:
    // The relation id and index are ignored here and in GetData and GetToolWnd, so one stored
    // pointer answers for every relation.
    CVParameter* GetParamSet(int, int) override { return parameter; }
    IVData* GetData(int, int) override { return data; }
    int SetData(int, IVData* d, int index) override
    {
        data = d;
        return index;
    }
    // Gives -1 until a parameter is stored, which is how a test gets a host whose relation manager
    // exists but has no relation yet.
    int GetFirstRelationID(IVRelationEntity*) override { return parameter != nullptr ? key : -1; }
    // The single slot is overwritten on each call. Only the raw pointer is kept and nothing here
    // deletes it, so the test must keep the parameter alive, or store another one, while a view
    // may still ask for it.
    int SetParamSet(int relationID, CVParameter* p, int index) override
    {
        key = relationID;
        parameter = p;
        return index;
    }
    int SetToolWnd(int, CVWndFUToolBase* tool, int index) override
    {
        toolWindow = tool;
        return index;
    }
    CVWndFUToolBase* GetToolWnd(int, int) override { return toolWindow; }
    CVWnd* GetWnd(IVRelationEntity*, int) override { return paneWindow; }
    // Unlike the overload above, this one checks its arguments: the id must be the one last given
    // to SetParamSet and the index 0. Otherwise the answer is null even when a pane window is set.
    CVWnd* GetWnd(int id, int index) override { return id == key && index == 0 ? paneWindow : nullptr; }
    CVView* GetView(int, int index) override { return index == 0 ? view : nullptr; }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }

    int key = -1;
    CVParameter* parameter = nullptr;
    IVData* data = nullptr;
    CVWndFUToolBase* toolWindow = nullptr;
    // The pane window of every view, when a test gives one.
    CVWnd* paneWindow = nullptr;
    // The view object of every relation, when a test gives one.
    CVView* view = nullptr;
};

// The viewer's scout manager with every switch off, as the plug-in always finds one.
class QuietScouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
};

class StudyList : public IXCommonModule {
public:
    // The id is recorded before an answer is chosen, so sent shows the message even when onSend
    // handles it. A set onSend decides the return value alone, and sendAnswer then has no effect.
    int Send(UINT id, IXCommonModule* sender, void* data) override
    {
        sent.push_back(id);
        // The cast to CString is unchecked, so a test may list an id in textMessages only if that
        // message really carries a CString. The text is copied, so it stays readable after the
        // sender's string is gone.
        if (textMessages.count(id) != 0 && data != nullptr)
            texts.push_back(*static_cast<const CString*>(data));
        if (onSend)
            return onSend(id, data);
        return sendAnswer;
    }
    // answer1556 sets the return value for every id, but only 1556 gets a value written. With the
    // flag on, a different id is answered with 1 while its out stays untouched.
    int Request(UINT id, IXCommonModule* sender, void* in, void* out) override
    {
        requests.push_back(id);
        if (id == 1556 && answer1556 && out != nullptr)
            *static_cast<int*>(out) = 1;
        return answer1556 ? 1 : 0;
    }
    int Init(PFN_GLOBAL_OBJECT lookup) override { return 1; }
    std::vector<UINT> sent;
    std::vector<UINT> requests;
    // The messages whose data is a text the test reads back, and those texts in order.
    std::set<UINT> textMessages;
    std::vector<CString> texts;
    int sendAnswer = 0;
    bool answer1556 = false;
    // Answers in place of sendAnswer when set, as the archive's side of a message would.
    std::function<int(UINT id, void* data)> onSend;
};

// Installs the fakes as the plug-in's host for the life of the object.
class Host {
public:
    // The current host is set before the lookup is installed, so a lookup made from then on finds
    // it. There is one slot for all hosts: a second Host alive at the same time would take over
    // the first one's place, and its destructor would clear the slot for both.
    Host()
    {
        Current() = this;
        plimsor::SetHostLookup(&Lookup);
    }
    // Undoes the constructor in reverse, withdrawing the lookup before the pointer it depends on
    // is cleared.
    ~Host()
    {
        plimsor::SetHostLookup(nullptr);
        Current() = nullptr;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Static because SetHostLookup takes a plain function pointer, which cannot carry an object;
    // the instance comes from Current() instead. The returned addresses are mostly members of that
    // Host, so they are valid no longer than it lives.
    static void* Lookup(UINT id)
    {
        Host* host = Current();
        if (host == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kGlobalStudyListModule:
            return &host->studyList;
        case corbant::kViewerRelationManager:
            return host->withRelations ? &host->relations : nullptr;
        case corbant::kViewerGUIControllerManager:
            return &host->controllers;
        case corbant::kViewerStateVariablesManager:
            return &host->states;
        case corbant::kViewerPropertyManager:
            return &host->properties;
        case corbant::kViewerUIMapManager:
            return &host->map;
        default: {
            // The extra objects are searched only for ids without a case above, so an entry under
            // one of those ids has no effect. An entry for the scout manager does win over the
            // built-in scouts.
            const auto found = host->objects.find(id);
            if (found != host->objects.end())
                return found->second;
            // A void pointer loses its type, so the object is converted to its interface first;
            // the address handed out is then that of the IVScoutManager part.
            return id == corbant::kViewerScoutManager && host->withScouts ? static_cast<IVScoutManager*>(&host->scouts)
                                                                          : nullptr;
        }
        }
    }

    Controllers controllers;
    PropertyManager properties;
    UIMap map;
    Relations relations;
    // Set to false to make the lookup answer null for the relation manager, as a test without
    // parameters needs.
    bool withRelations = true;
    StudyList studyList;
    QuietScouts scouts;
    bool withScouts = true;
    CVStateVariablesManager states;
    // Further host objects a test puts in, by id.
    std::map<UINT, void*> objects;

private:
    // A local static of a member function defined in the class is shared by all the sources that
    // include this header. It also starts as null without needing a separate definition.
    static Host*& Current()
    {
        static Host* host = nullptr;
        return host;
    }
};

// The viewer configuration as the setting manager hands its elements out, from one document.
class XmlSettings : public IXSettingManager {
public:
    // The text must be a well-formed document, since GetSettingNode searches the tree that is
    // loaded here once.
    explicit XmlSettings(const wchar_t* xml) : m_document(CreateEmptyXMLDocument(FALSE)) { m_document->loadXML(xml); }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    // The node belongs to the held document and is no copy, so a change made through it shows in
    // later lookups. SetSettingNode, by contrast, reports success and stores nothing.
    IXMLDOMNodePtr GetSettingNode(CString xpath) override { return m_document->selectSingleNode(xpath); }
    int SetSettingNode(CString, CString, IXMLDOMNodePtr) override { return 1; }
    int SaveSetting() override { return 1; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }

private:
    IXMLDOMDocumentPtr m_document;
};

} // namespace plimsortest
