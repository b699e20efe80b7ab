// The hanging-protocol manager (viewer object 5011): the protocols read so far by key, the
// server's list of the current user's protocols in precedence order, the protocol current on
// each monitor, the protocol the editor is making, the editor's vocabulary lists and the
// toolbox data that receives the current protocol's toolbars. It chooses the protocol that
// fits an exam and keeps the priorities the editor shows.
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/StringArray.h"
#include "base/StringList.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/HPTextMap.h"
#include "xml/XMLDOMNode.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

class CVHP;
class CVToolboxDataManager;
class CWorkerThread;

class HALVEX_EXPORT CVHPManager {
public:
    using ResponseList = std::list<std::unique_ptr<_HPRESPONSEINFO>>;
    using ProtocolList = std::vector<CVHP*>;

    CVHPManager();
    virtual ~CVHPManager();
    CVHPManager(const CVHPManager&) = delete;
    CVHPManager& operator=(const CVHPManager&) = delete;

    int UnInitialize();
    // A new server object first clears the protocol list.
    void SetWataObject(void* server);
    void* GetWataObject() const { return m_pServerObject; }
    int InitHP();
    void InitProfile();

    // The protocol being made in the editor; the manager owns it (null frees it).
    int NewHP(CVHP* protocol);
    CVHP* GetNewHP() const { return m_pNewProtocol.get(); }
    CVHP* FindHP(int key) const;
    // Puts a protocol read elsewhere into the store under its key (a protocol already there
    // under the key is replaced); its list record, when there is one, takes its screen layout.
    void AddHP(std::unique_ptr<CVHP> protocol);
    // Every protocol read, the list and every monitor's choice.
    void RemoveAllHP();
    CVHP* GetCurSelHP() const { return FindHP(m_nSelectedKey); }
    int SelectCurrentHP(int key);
    int GetSelectedKey() const { return m_nSelectedKey; }

    CVHP* GetCurrentHP() const { return GetCurrentHPinMonitor(0); }
    CVHP* GetCurrentHPinMonitor(int monitor) const;
    int SetCurrentHP(int key, int loadToolbar);
    int SetCurrentHPinMonitor(int monitor, int key, int loadToolbar);
    void CreateHPKey() { m_monitorKeys.push_back(-1); }
    int GetHPKey(int monitor) const;
    void SetHPKey(int monitor, int key);
    void SetDefaultLayout();
    int GetHPKeyCount() const { return static_cast<int>(m_monitorKeys.size()); }
    // How often every monitor went back to the default layout.
    int GetDefaultLayoutCount() const { return m_nDefaultLayouts; }

    int GetHP(int code, void* a, void* b);
    int GetHP(int monitor, int code, void* a, void* b);
    int SetHP(int code, void* a, void* b);

    _HPRESPONSEINFO* GetHPResInfo(int position) const;
    // With one monitor the record's screen layout must read as 1, otherwise the monitor manager
    // must allow it.
    bool IsScreenLayoutAccepted(const _HPRESPONSEINFO& record, int monitorCount) const;
    // The current user's key, -1 without a site profile.
    static int CurrentUserKey();
    int GetHPResInfoCount() const { return static_cast<int>(m_responses.size()); }
    int GetHPCount() const { return static_cast<int>(m_cache.size()); }
    const ResponseList& GetResponseList() const { return m_responses; }

    int IsCanModify(int key) const;
    int CheckSameHPName(int key, const CString& name) const;
    int GetAlias(const CString& modality, CStringArray& names, int mode) const;
    _HPALIASINFO* GetHPAliasInfo(const CString& name) const;
    // Where the server's aliases arrive; a name already held is replaced.
    void SetHPAliasInfo(const CString& name, std::unique_ptr<_HPALIASINFO> alias);

    // Each call the next pair from a null position; 1 while a further pair follows.
    int GetMultiModality(POSITION& position, int* key, CString* text) const { return m_multiModalities.GetNext(position, key, text); }
    int GetModality(POSITION& position, int* key, CString* text) const { return m_modalities.GetNext(position, key, text); }
    int GetAETitle(POSITION& position, int* key, CString* text) const { return m_aeTitles.GetNext(position, key, text); }
    int GetBodypart(POSITION& position, int* key, CString* text) const { return m_bodyParts.GetNext(position, key, text); }
    // The same walks by the pair's place from 0.
    int GetModality(int place, int* key, CString* text) const { return m_modalities.GetAt(place, key, text); }
    int GetAETitle(int place, int* key, CString* text) const { return m_aeTitles.GetAt(place, key, text); }
    int GetBodypart(int place, int* key, CString* text) const { return m_bodyParts.GetAt(place, key, text); }
    // Where the server's vocabulary lists arrive, each replacing the list before.
    void SetAETitles(const std::map<int, CString>& entries) { Fill(m_aeTitles, entries); }
    void SetModalities(const std::map<int, CString>& entries) { Fill(m_modalities, entries); }
    void SetBodyparts(const std::map<int, CString>& entries) { Fill(m_bodyParts, entries); }

    int CopyTBInfo(CVHP* protocol, CVToolboxDataManager* target);
    CVToolboxDataManager* GetTBDataManager() const { return m_pToolboxData.get(); }
    CString GetFUPropertyNode(CVHP* protocol, int index) const;
    int IsEnableMatchingWithSpecialty() const;
    int ErrorRoutine(const CString& action, IXMLDOMDocumentPtr answer) const;
    // The local protocol files, one per protocol the server listed (folders made on the way).
    CString GetHPFolder() const;
    // Empty for a name that cannot name a file.
    CString GetHPPath(int key, const CString& name) const;
    static int IsValidName(const CString& name);
    void SaveHPToLocal(const _HPRESPONSEINFO& record, IXMLDOMNodePtr protocol) const;
    // Caches the record's protocol from its local file when the file is as new as the record.
    void LoadFromLocal(_HPRESPONSEINFO& record);

    // Requests to the archive's protocol service, carried by the study-list module; an empty
    // document when the request was refused. The fourth argument is not sent.
    IXMLDOMDocumentPtr VtqSearchHP(int monitorCount, const CString& modality, const CString& bodyParts,
                                   const CString& unused, const CString& userType, const CString& requestName,
                                   int stationKey, int groupKey, int userKey);
    IXMLDOMDocumentPtr VtqGetHPByKey(int key);

    // The editor's store operations against the service, keeping the cache, the list and the
    // local file in step with its answers.
    int CreateHP(CVHP* protocol);
    int SaveHPToDB(CVHP* protocol);
    int SaveHPToDB(CVHP* protocol, _HPRESPONSEINFO& record);
    int DeleteHPToDB(int key, const CString& name);
    CVHP* GetHPFromDB(int key, int monitorCount);
    int CreateCopiedHP(IXMLDOMDocumentPtr document, _HPRESPONSEINFO& record);
    // The selected protocol as a file of its own; 0 without a selection.
    int ExportHP(const CString& path);
    // A protocol file made the current user's new protocol on the service (level 1 site,
    // 3 single user); 1 when it was created, 0 for every refusal, cancel or failure.
    int ImportHP(const CString& path, _HPRESPONSEINFO& record, int level);
    // A protocol's local file as the editor's new protocol, named "<name>_Copy".
    int CopyHP(int key, const CString& name, int level);
    // The editor's vocabulary lists, the current user's and the site's protocols, and the
    // protocols not yet on disk fetched in one batch and read on a thread of their own.
    int BackGroundSearch();
    // Returns once no search or parse of fetched protocols runs.
    int WaitSearchThread();
    // 1 while a search or a parse of fetched protocols runs; never waits.
    int IsSearchRunning() const;

    // Matching (texts by reference, upper case as the layout manager passes them).
    int FindBestMatchingHP(int monitorCount, int monitor, const CString& modality, const CString& aeTitle,
                           const CString& bodyPart, const CString& studyDescription, const CString& requestName);
    int AddBestMatchingHPStep(int monitorCount, const CString& modality, const CString& aeTitle, const CString& bodyPart,
                              const CString& studyDescription, const CString& requestName, ProtocolList& output);
    int FindBestMatchingHPWithRelatedExam(int monitorCount, const CString& modality, const CString& bodyParts,
                                          const CString& studyDescription, const CString& requestName,
                                          const ProtocolList& candidates, ProtocolList& output);
    int DoBestMatchingHPWithRelatedExam(int monitor, const ProtocolList& candidates);
    int AddBestMatchingHPStep2(const ProtocolList& candidates, ProtocolList& output, const CString& bodyPart,
                               const CString& studyDescription, const CString& requestName, int related) const;
    int FindBestMatchingHPStep2(const ProtocolList& candidates, const CString& bodyPart, const CString& studyDescription,
                                const CString& requestName) const;
    static int FindBestMatchingHPStep3(const CString& condition, const CString& value);
    static int FindBestMatchingHPStep4(const CString& condition, const CString& value, const CString& separator);
    static CString ParsingBodyPart(const CString& first, const CString& second);

    // Priorities and the list's order.
    int SortResInfoListByModalityAndPriority(ResponseList& list, std::unique_ptr<_HPRESPONSEINFO> record) const;
    int SortResInfoListByMy(ResponseList& list, ResponseList::iterator start, std::unique_ptr<_HPRESPONSEINFO> record) const;
    int SortResInfoListByOther(ResponseList& list, ResponseList::iterator start, ResponseList::iterator mine,
                               std::unique_ptr<_HPRESPONSEINFO> record) const;
    // Through the insertion above, as the search and the create request add records.
    int AddHPResInfo(std::unique_ptr<_HPRESPONSEINFO> record);
    int GetPriority(int key) const;
    int GetLastPriority(const CString& userType, int monitorCount, const CString& modality) const;
    int SwapPriority(int first, int second);
    int SavePriority();
    int RollbackPriority();
    int SavePriorityHPToDB(CVHP* protocol, _HPRESPONSEINFO* record);

private:
    struct Exam;
    IXMLDOMDocumentPtr VtqDeleteHP(int key);
    // On success the record has the service's time (and a create its new key) and the local
    // file is written; an answer without them is a failure.
    IXMLDOMDocumentPtr VtqSetHP(_HPRESPONSEINFO& record, IXMLDOMNodePtr protocol);
    IXMLDOMDocumentPtr VtqCreateHP(_HPRESPONSEINFO& record, IXMLDOMNodePtr protocol);
    // The protocol's element with its toolbar section, or empty when the toolbox data is refused.
    IXMLDOMNodePtr MakeToolbarXML(CVHP* protocol);
    static void FillResInfo(const CVHP& protocol, _HPRESPONSEINFO& record);
    _HPRESPONSEINFO* FindResInfo(int key) const;
    IXMLDOMNodePtr LoadLocalProtocol(int key, const CString& name, IXMLDOMDocumentPtr& document) const;
    void DeleteLocalFile(int key, const CString& name) const;
    ProtocolList MatchingCandidates(int monitorCount, const CString& modality, int related) const;
    ProtocolList StationCandidates(const ProtocolList& candidates, const CString& aeTitle) const;
    ProtocolList CatchAll(const ProtocolList& candidates, int related) const;
    bool Fits(const CVHP* protocol, const Exam& exam, int related) const;
    int LoadToolbar(CVHP* protocol, CVToolboxDataManager* target) const;
    IXMLDOMDocumentPtr SendRequest(UINT id, const CString& action, IXMLDOMNodePtr root) const;
    int GetSearchItems();
    static int VtqSearchModality(IXMLDOMNodePtr parent);
    static int VtqSearchAETitle(IXMLDOMNodePtr parent);
    static int VtqSearchBodypart(IXMLDOMNodePtr parent);
    static int VtqSearchAlias(IXMLDOMNodePtr parent);
    void ReadSearchItems(IXMLDOMNodePtr answer);
    int MakeResInfoList(IXMLDOMNodeListPtr answers, ResponseList& target);
    void SearchLevel(const CString& userType, int userKey);
    int VtqGetBatchHP();
    void ParseBatchResponse();
    void ParseResponse(IXMLDOMNodePtr response);
    static DWORD _ParsingHP(void* manager);
    static DWORD _SearchFromVtq(void* manager);
    void JoinParsingThread();
    void ClearResponses();
    static void Fill(CVHPTextMap& map, const std::map<int, CString>& entries);
    void ResetToolboxForMonitors();

    std::map<int, std::unique_ptr<CVHP>> m_cache;
    ResponseList m_responses;
    std::vector<_HPRESPONSEINFO*> m_savedOrder;
    int m_nSelectedKey = -1;
    std::vector<int> m_monitorKeys;
    void* m_pServerObject = nullptr;
    std::unique_ptr<CVHP> m_pNewProtocol;
    mutable CCriticalSection m_lock;
    std::unique_ptr<CVToolboxDataManager> m_pToolboxData;
    CVHPTextMap m_multiModalities;
    CVHPTextMap m_aeTitles;
    CVHPTextMap m_bodyParts;
    CVHPTextMap m_modalities;
    std::map<CString, std::unique_ptr<_HPALIASINFO>> m_aliases;
    int m_nDefaultLayouts = 0;
    // The answer of the last batch get (a document) until the parse has read it.
    IXMLDOMNodePtr m_batchResponse;
    std::unique_ptr<CWorkerThread> m_parsingThread;
};
