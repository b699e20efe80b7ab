/*
 * Keeps the viewer's configuration as one DOM document and, beside it, the ordered list of options
 * pages, with one lock over both. LoadSetting reads the user's saved file and its baseline,
 * SetUserProfile lays the saved options over the configuration a profile brings, and
 * ProfileApplied then records a new baseline and saves. Readers get nodes from private copies made
 * from a cached snapshot, so changes come in through SetSettingNode, and code that alters or
 * replaces the document has to drop that snapshot. CloseSetting saves pending changes and clears
 * the state, after which LoadSetting reads the files again.
 */
#include "Shell/XSettingManager.h"

#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XSavedOptionsMerge.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/FileSystem.h"
#include "ui/PropertySheet.h"

#include <cwchar>
#include <iterator>

namespace setting_manager {

constexpr UINT kMsgUserProfile = 1514;

IXCommonModule* Worklist() { return static_cast<IXCommonModule*>(GetHostGlobalObjectFn(corbant::kGlobalStudyListModule)); }

CXInfoFromServer* InfoFromServer()
{
    // The step through the interface lets the compiler adjust the address, should the interface
    // not lie at the start of the object.
    return static_cast<CXInfoFromServer*>(static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer)));
}

CString TextOf(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

// Reads a leading decimal number: "42x" gives 42, and text that starts with no number, empty text
// included, gives 0.
int NumberOf(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

// A document of its own holding the node's text form; empty when that text does not load
// (an attribute, a bare text node...).
IXMLDOMDocumentPtr CopyOf(const IXMLDOMNodePtr& node)
{
    if (!node)
        return IXMLDOMDocumentPtr();
    IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
    try {
        // loadXML reports text it cannot parse by its result, not by an exception, so the result
        // has to be tested along with the root element.
        if (copy && copy->loadXML(node->Getxml()) && copy->GetdocumentElement())
            return copy;
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    return IXMLDOMDocumentPtr();
}

// A private copy of a whole document made in the DOM, without the text round trip.
IXMLDOMDocumentPtr DeepCopyOf(const IXMLDOMDocumentPtr& source)
{
    try {
        return source->cloneNode(VARIANT_TRUE);
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    return IXMLDOMDocumentPtr();
}

// The profile request: worklist/request{object USER, action USER_PROFILE} with section,
// entry, type (when given) and value/component.
IXMLDOMDocumentPtr ProfileRequest(const CString& section, const CString& entry, const CString* type)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    // The count covers the strings after it: 4 here is two names, each followed by its value.
    IXMLDOMNodePtr request = AppendChildElement(root, L"request", CString(), 4, L"object", L"USER", L"action",
                                                L"USER_PROFILE");
    AppendChildElement(request, L"section", section, 0);
    AppendChildElement(request, L"entry", entry, 0);
    // Only a null pointer leaves the element out; an empty string still adds an empty type
    // element.
    if (type != nullptr)
        AppendChildElement(request, L"type", *type, 0);
    IXMLDOMNodePtr value = AppendChildElement(request, L"value", CString(), 0);
    AppendChildElement(value, L"component", CString(), 0);
    return GetOwnerDocument(root);
}

// The user's viewer settings for the study list: worklist/request{object USER, action USER}
// with section VIEWER, entry VIEWER_SETTING and value/component holding a copy of the
// configuration's viewer_config (an empty component while there is none).
IXMLDOMDocumentPtr SettingsRequest(const IXMLDOMDocumentPtr& config)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", CString(), 4, L"object", L"USER", L"action", L"USER");
    AppendChildElement(request, L"section", CString(L"VIEWER"), 0);
    AppendChildElement(request, L"entry", CString(L"VIEWER_SETTING"), 0);
    IXMLDOMNodePtr value = AppendChildElement(request, L"value", CString(), 0);
    IXMLDOMNodePtr component = AppendChildElement(value, L"component", CString(), 0);
    IXMLDOMDocumentPtr document = GetOwnerDocument(root);
    if (config && config->GetdocumentElement()) {
        try {
            // A node belongs to the document that made it, so a deep copy is imported; the
            // configuration keeps its own tree. If this throws, the request still goes out, with
            // the component empty.
            component->appendChild(document->importNode(config->GetdocumentElement(), VARIANT_TRUE));
        } catch (const _com_error& error) {
            DumpComError(error);
        }
    }
    return document;
}

} // namespace setting_manager

CXSettingManager::CXSettingManager() { ZeltoTrace(L"CXSettingManager::CXSettingManager\n"); }

CXSettingManager::~CXSettingManager()
{
    CSingleLock lock(&m_lock, TRUE);
    // Nothing is saved here: changes are written by SaveSetting, which CloseSetting calls when the
    // modified flag is set.
    m_pConfig.Release();
    ConfigChanged();
    DeletePages();
}

CPropertyPage* CXSettingManager::GetFirstPage(IXMLDOMNodePtr unused)
{
    unused.Release();
    CSingleLock lock(&m_lock, TRUE);
    return m_listPages.empty() ? nullptr : m_listPages.front()->pPage;
}

// Keeps records sorted by level, then order, by walking back to the last one that sorts lower.
// With orders 1 and 3 on one level, a new 2 passes 3 and lands after 1. A record equal to the new
// one is passed too, so the newer of two equals comes first.
void CXSettingManager::InsertTopLevel(_PROPERTYPAGEINFO* record)
{
    // The iterator steps back before it is read, so an empty list skips the loop and the record
    // goes to the front.
    for (auto it = m_listPages.end(); it != m_listPages.begin();) {
        --it;
        const _PROPERTYPAGEINFO* met = *it;
        if (met->nLevel < record->nLevel || (met->nLevel == record->nLevel && met->nOrder < record->nOrder)) {
            m_listPages.insert(std::next(it), record);
            return;
        }
    }
    m_listPages.push_front(record);
}

// Places a child behind its parent's record, among the siblings that follow it. The parent must
// have been added before; a child whose parent is not in the list goes to the front.
void CXSettingManager::InsertChild(_PROPERTYPAGEINFO* record)
{
    auto it = m_listPages.begin();
    while (it != m_listPages.end() && (*it)->pPage != record->pParentPage)
        ++it;
    if (it == m_listPages.end()) {
        m_listPages.push_front(record);
        return;
    }
    // Stops at the first record with another parent or a larger order. Equal orders are passed, so
    // behind siblings 1 and 2 a new 2 comes last, the reverse of how top-level equals are placed.
    for (++it; it != m_listPages.end(); ++it)
        if ((*it)->pParentPage != record->pParentPage || (*it)->nOrder > record->nOrder)
            break;
    m_listPages.insert(it, record);
}

// The manager takes over the page: DeletePages deletes it together with its record. A null page is
// accepted and gets a record as well.
int CXSettingManager::AddPage(CPropertyPage* page, int templateId, HINSTANCE module, CString title, int level,
                              CPropertyPage* parentPage, int order)
{
    CSingleLock lock(&m_lock, TRUE);
    auto* record = new _PROPERTYPAGEINFO;
    record->pPage = page;
    record->nTemplateId = templateId;
    record->strTitle = title;
    record->nLevel = level;
    record->pParentPage = parentPage;
    record->nOrder = order;
    // The property sheet loads the page's dialog template from this module, so it must be set
    // before the page is created.
    if (page != nullptr)
        page->m_psp.hInstance = module;
    if (parentPage == nullptr)
        InsertTopLevel(record);
    else
        InsertChild(record);
    return 1;
}

int CXSettingManager::GetPageCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_listPages.size());
}

// The record stays the manager's and is valid until DeletePages runs; the lock is released on
// return and does not protect it afterwards. An index outside 0 to count - 1 gives null.
_PROPERTYPAGEINFO* CXSettingManager::GetPageInfo(int index)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_listPages.size()))
        return nullptr;
    return *std::next(m_listPages.begin(), index);
}

// The node returned lies in a copy made for this call, so edits to it do not reach the
// configuration; SetSettingNode is the way to store them.
IXMLDOMNodePtr CXSettingManager::GetSettingNode(CString xpath)
{
    CSingleLock lock(&m_lock, TRUE);
    // Asking the live document first spares the copy when the path matches nothing.
    if (!m_pConfig || !SelectSingleNode(m_pConfig, xpath))
        return IXMLDOMNodePtr();
    const IXMLDOMDocumentPtr& snapshot = Snapshot();
    return snapshot ? SelectSingleNode(setting_manager::DeepCopyOf(snapshot), xpath) : IXMLDOMNodePtr();
}

// The configuration as its text form loads again, made once per change: callers get DOM
// copies of it, the same trees a load of that text gives, for a fraction of the cost.
const IXMLDOMDocumentPtr& CXSettingManager::Snapshot()
{
    // A copy that failed leaves this null, so the next call tries again.
    if (!m_pSnapshot)
        m_pSnapshot = setting_manager::CopyOf(m_pConfig);
    return m_pSnapshot;
}

// Needed with each change to m_pConfig or its tree; otherwise GetSettingNode would go on answering
// from the old state.
void CXSettingManager::ConfigChanged() { m_pSnapshot.Release(); }

// Replaces the first match of childXPath inside the group with a copy of the node; a null node
// only removes the match. The copy is appended, so it becomes the group's last child, whatever
// place the old one had.
int CXSettingManager::SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node)
{
    CSingleLock lock(&m_lock, TRUE);
    // The leading // finds the first element of that name at any depth.
    IXMLDOMNodePtr groupElement = m_pConfig ? SelectSingleNode(m_pConfig, L"//" + group) : IXMLDOMNodePtr();
    if (groupElement) {
        // The copy is made before the old child goes, so a node that cannot be copied leaves
        // the group as it was.
        IXMLDOMNodePtr copy;
        if (node) {
            // Going through the text form means only a node that can stand as a document root is
            // accepted; an attribute, for example, gives 0 and changes nothing.
            const IXMLDOMDocumentPtr own = setting_manager::CopyOf(node);
            if (!own)
                return 0;
            try {
                copy = m_pConfig->importNode(own->GetdocumentElement(), VARIANT_TRUE);
            } catch (const _com_error& error) {
                DumpComError(error);
                return 0;
            }
        }
        ConfigChanged();
        if (IXMLDOMNodePtr old = SelectSingleNode(groupElement, childXPath))
            RemoveNode(old);
        if (copy) {
            try {
                groupElement->appendChild(copy);
            } catch (const _com_error& error) {
                DumpComError(error);
            }
        }
    }
    m_bModified = 1;
    return 1;
}

CString CXSettingManager::GetSavedConfigFile() { return pelidor::ConfigFolder() + L"viewer_config.xml"; }

CString CXSettingManager::GetDamagedConfigFile() { return GetSavedConfigFile() + L".damaged"; }

CString CXSettingManager::GetBaselineConfigFile() { return pelidor::ConfigFolder() + L"viewer_config.base.xml"; }

// Without a readable baseline every saved option counts as the user's.
IXMLDOMDocumentPtr CXSettingManager::ReadBaseline()
{
    const CString file = GetBaselineConfigFile();
    if (!PathFileExists(file))
        return IXMLDOMDocumentPtr();
    IXMLDOMDocumentPtr baseline = CreateEmptyXMLDocument(FALSE);
    try {
        // A baseline that fails to load stays where it is, unlike a damaged saved file, until a
        // save of a later baseline writes over it.
        if (baseline && baseline->load(file) && baseline->GetdocumentElement())
            return baseline;
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    ZeltoTrace(L"CXSettingManager::LoadSetting: %s does not load; every saved option counts as changed\n",
               file.GetString());
    return IXMLDOMDocumentPtr();
}

// The saved configuration, or null when there is none or it is damaged: a file that does not
// load as a viewer_config document is moved aside for the user, as the next save would write
// over it.
IXMLDOMDocumentPtr CXSettingManager::ReadSavedConfig()
{
    const CString file = GetSavedConfigFile();
    if (!PathFileExists(file))
        return IXMLDOMDocumentPtr();
    IXMLDOMDocumentPtr saved = CreateEmptyXMLDocument(FALSE);
    // This wording stands for a file that parses but has another root element, and for a load that
    // throws; a parse error replaces it below.
    CString reason = L"not a viewer configuration";
    try {
        if (saved && saved->load(file)) {
            if (saved->GetdocumentElement() && saved->GetdocumentElement()->GetnodeName() == L"viewer_config")
                return saved;
        } else if (saved) {
            const IXMLDOMParseError error = saved->GetparseError();
            reason.Format(L"line %ld: %s", error.Getline(), error.Getreason().GetString());
        }
    } catch (const _com_error& error) {
        DumpComError(error);
    }
    // An earlier damaged file is replaced, so only the latest one is kept.
    const BOOL kept = MoveFileEx(file, GetDamagedConfigFile(), MOVEFILE_REPLACE_EXISTING);
    ZeltoTrace(L"CXSettingManager::LoadSetting: the saved options are damaged and not used%s: %s (%s)\n",
               kept ? L" (kept as .damaged)" : L"", file.GetString(), reason.GetString());
    return IXMLDOMDocumentPtr();
}

int CXSettingManager::LoadSetting()
{
    CSingleLock lock(&m_lock, TRUE);
    // A configuration already in memory is kept with its changes; the files are read again only
    // after CloseSetting.
    if (m_pConfig)
        return 1;
    ConfigChanged();
    m_pSaved = ReadSavedConfig();
    m_pBaseline = m_pSaved ? ReadBaseline() : IXMLDOMDocumentPtr();
    // A baseline read from disk comes from an earlier start, so SaveSetting does not write it back
    // until ProfileApplied makes a new one.
    m_bBaselineOfThisRun = false;
    // The working document is a separate copy, so edits to it leave m_pSaved as the file held it,
    // which is what SetUserProfile merges.
    m_pConfig = m_pSaved ? setting_manager::DeepCopyOf(m_pSaved) : IXMLDOMDocumentPtr();
    // This document has no root element yet, and SaveSetting refuses to write it in that state.
    if (!m_pConfig)
        m_pConfig = CreateEmptyXMLDocument(TRUE);
    return 1;
}

int CXSettingManager::SaveSetting()
{
    // ProfileApplied and CloseSetting call this with the lock already held, so the lock must allow
    // the same thread to enter again.
    CSingleLock lock(&m_lock, TRUE);
    // An empty document would replace good options with nothing.
    if (!m_pConfig || !m_pConfig->GetdocumentElement())
        return 0;
    const CString folder = pelidor::ConfigFolder();
    if (folder.IsEmpty() || !pelidor::MakeFolders(folder))
        return 0;
    try {
        // The baseline first: a saved file never pairs with a baseline older than its own.
        if (m_bBaselineOfThisRun && m_pBaseline)
            m_pBaseline->save(GetBaselineConfigFile());
        m_pConfig->save(GetSavedConfigFile());
    } catch (const _com_error& error) {
        DumpComError(error);
        // The modified flag stays as it was, so a change still pending is tried again by
        // CloseSetting.
        return 0;
    }
    // A later SetUserProfile merges from m_pSaved, so it has to follow what was just written.
    m_pSaved = setting_manager::DeepCopyOf(m_pConfig);
    m_bModified = 0;
    return 1;
}

// The callers hold the lock. Page pointers given out by GetFirstPage and records from GetPageInfo
// are invalid afterwards.
void CXSettingManager::DeletePages()
{
    for (_PROPERTYPAGEINFO* record : m_listPages) {
        // The window is destroyed while its page object is still whole; a page never shown has
        // none.
        if (record->pPage != nullptr && record->pPage->GetSafeHwnd() != nullptr)
            record->pPage->DestroyWindow();
        delete record->pPage;
        delete record;
    }
    m_listPages.clear();
}

int CXSettingManager::CloseSetting()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_pConfig) {
        // Saving comes before the releases below, since SaveSetting needs both the configuration
        // and the baseline. Its result is not looked at: the configuration is released either way.
        if (m_bModified)
            SaveSetting();
        m_pConfig.Release();
        ConfigChanged();
    }
    m_pSaved.Release();
    m_pBaseline.Release();
    m_bBaselineOfThisRun = false;
    m_pProfile.Release();
    m_pProfileMerged.Release();
    DeletePages();
    return 1;
}

void CXSettingManager::ReplaceConfig(const IXMLDOMNodePtr& viewerConfig)
{
    // A node that cannot be copied leaves the present configuration in place.
    if (IXMLDOMDocumentPtr copy = setting_manager::CopyOf(viewerConfig)) {
        m_pConfig = copy;
        ConfigChanged();
    }
}

int CXSettingManager::SetUserProfile(void* owner, IXMLDOMNodePtr profile)
{
    CSingleLock lock(&m_lock, TRUE);
    // The owner is kept even when the profile is turned down below; later requests to the study
    // list name it as their originator.
    m_pProfileOwner = owner;
    if (!SelectSingleNode(profile, L"//user_info/user_key"))
        return 0;
    if (CXInfoFromServer* info = setting_manager::InfoFromServer()) {
        info->User().SetUserKey(setting_manager::NumberOf(setting_manager::TextOf(profile, L"//user_info/user_key")));
        // An element the profile lacks leaves the earlier value alone. Only the exact text TRUE
        // counts as set; "true" or "1" gives 0.
        if (ExistNode(profile, L"//user_info/isadmin"))
            info->User().SetAdmin(setting_manager::TextOf(profile, L"//user_info/isadmin") == L"TRUE" ? 1 : 0);
        if (ExistNode(profile, L"//user_info/inside_client"))
            info->Volumes().SetInsideClient(
                setting_manager::TextOf(profile, L"//user_info/inside_client") == L"TRUE" ? 1 : 0);
        if (ExistNode(profile, L"//user_info/id"))
            info->User().SetUserId(setting_manager::TextOf(profile, L"//user_info/id"));
        if (ExistNode(profile, L"//user_info/name"))
            info->User().SetUserName(setting_manager::TextOf(profile, L"//user_info/name"));
    }
    IXMLDOMNodePtr viewerConfig = SelectSingleNode(profile, L"//viewer_config");
    // The user's data above has been taken over by now, even though the answer is 0.
    if (!viewerConfig)
        return 0;
    // A profile without a server of its own (the medium's) would otherwise undo every option
    // the user saved at each start.
    if (IXMLDOMDocumentPtr merged = MergeSavedOptions(viewerConfig, m_pSaved, m_pBaseline)) {
        m_pConfig = merged;
        ConfigChanged();
        m_pProfile = setting_manager::CopyOf(viewerConfig);
        // merged is now the live configuration and will change during start-up, so the state
        // before that is kept as a deep copy for ProfileApplied to compare with.
        m_pProfileMerged = setting_manager::DeepCopyOf(merged);
    }
    return 1;
}

// Call this once the start-up has finished changing the configuration. Say the profile has A=1 and
// B=1, the user saved A=2, and the start-up sets B=3. The baseline becomes A=1, B=3, while the
// saved file holds A=2, B=3. At the next start A differs from the baseline and stays the user's 2;
// B equals it, so the profile's B stands.
void CXSettingManager::ProfileApplied()
{
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pConfig || !m_pConfig->GetdocumentElement())
        return;
    // The profile with what the start-up changed in the configuration since the profile came.
    IXMLDOMDocumentPtr baseline;
    if (m_pProfile && m_pProfileMerged)
        baseline = BaselineOfStart(m_pProfile->GetdocumentElement(), m_pConfig, m_pProfileMerged);
    // Without a profile to compare, the whole present configuration becomes the baseline, so
    // nothing saved now counts as the user's change at the next start.
    m_pBaseline = baseline ? baseline : setting_manager::DeepCopyOf(m_pConfig);
    m_bBaselineOfThisRun = true;
    // Saves whether or not the modified flag is set, so that the saved file and its baseline are
    // written as a pair.
    SaveSetting();
}

void* CXSettingManager::GetProfileOwner()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_pProfileOwner;
}

IXMLDOMNodePtr CXSettingManager::RequestUserProfile(CString section, CString entry, CString type)
{
    // The owner is fetched under its own short lock, and the message goes out with the lock free.
    void* owner = GetProfileOwner();
    if (owner == nullptr)
        return IXMLDOMNodePtr();
    ModuleMessageRecord record;
    record.originator = owner;
    record.first = setting_manager::ProfileRequest(section, entry, &type);
    record.second = CreateEmptyXMLDocument(TRUE);
    if (IXCommonModule* worklist = setting_manager::Worklist())
        worklist->Send(setting_manager::kMsgUserProfile, nullptr, &record);
    // The answer arrives in the second document. The caller gets that whole document, not the
    // component alone, or null when it holds no component.
    IXMLDOMNodePtr component = SelectSingleNode(record.second, L"//component");
    return component ? IXMLDOMNodePtr(GetOwnerDocument(component)) : IXMLDOMNodePtr();
}

// Sends the configuration as it stands to the study list. The message number is the one used for
// profile requests; the action USER in the request tells the two apart.
void CXSettingManager::OnOptionsCancelled()
{
    IXCommonModule* worklist = setting_manager::Worklist();
    if (worklist == nullptr)
        return;
    // The lock is held until Send returns: a handler on this thread can call back into the
    // manager, while other threads wait.
    CSingleLock lock(&m_lock, TRUE);
    ModuleMessageRecord record;
    record.originator = m_pProfileOwner;
    record.first = setting_manager::SettingsRequest(m_pConfig);
    record.second = CreateEmptyXMLDocument(TRUE);
    worklist->Send(setting_manager::kMsgUserProfile, nullptr, &record);
}

int CXSettingManager::ReloadViewerSetting()
{
    IXCommonModule* worklist = setting_manager::Worklist();
    if (worklist == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    ModuleMessageRecord record;
    record.originator = m_pProfileOwner;
    record.first = setting_manager::ProfileRequest(L"VIEWER", L"VIEWER_SETTING", nullptr);
    record.second = CreateEmptyXMLDocument(TRUE);
    // -1 is a message the study list does not handle: no answer, so the configuration stays.
    const int answer = worklist->Send(setting_manager::kMsgUserProfile, nullptr, &record);
    if (answer == 0 || answer == -1)
        return 0;
    if (IXMLDOMNodePtr viewerConfig = SelectSingleNode(record.second, L"//viewer_config"))
        ReplaceConfig(viewerConfig);
    // With the flag cleared, CloseSetting does not write the reloaded settings to the file unless
    // something changes them again.
    m_bModified = 0;
    return 1;
}

CString CXSettingManager::GetConfigXml()
{
    CSingleLock lock(&m_lock, TRUE);
    // The text comes from the live document, so it includes changes not saved yet.
    return m_pConfig ? m_pConfig->Getxml() : CString();
}

int CXSettingManager::IsModified()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bModified;
}
