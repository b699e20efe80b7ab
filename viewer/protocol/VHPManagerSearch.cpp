// The manager's view of the archive's protocol service: the editor's vocabulary lists, the
// protocols listed for the current user and the site, and the listed protocols not yet on
// disk, fetched in one batch and read on a thread of their own.
#include "viewer/protocol/VHPManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"
#include "base/WorkerThread.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "xml/XMLDOMNodeList.h"

#include <climits>
#include <cwchar>

namespace vhpmanagersearch {

constexpr UINT kMsgSearch = 1530;
constexpr UINT kMsgGet = 1523;

// Decimal from the start of the text: blanks and a sign accepted, no digits give 0.
int Number(const CString& text)
{
    const long long value = std::wcstoll(text.GetString(), nullptr, 10);
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

CString Text(IXMLDOMNodePtr node, const wchar_t* xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

// The child's text when the child is there.
bool Read(IXMLDOMNodePtr node, const wchar_t* xpath, CString& text)
{
    IXMLDOMNodePtr child = SelectSingleNode(node, xpath);
    if (!child)
        return false;
    text = GetNodeText(child);
    return true;
}

void ReadNumber(IXMLDOMNodePtr node, const wchar_t* xpath, int& value)
{
    CString text;
    if (Read(node, xpath, text))
        value = Number(text);
}

void ReadUpper(IXMLDOMNodePtr node, const wchar_t* xpath, CString& value)
{
    if (Read(node, xpath, value))
        value.MakeUpper();
}

// The server's name without the "(key)" the requests add; empty when no "(" follows the first
// character.
CString ListedName(const CString& name)
{
    const int open = name.ReverseFind(L'(');
    return open > 0 ? name.Left(open) : CString();
}

// Pieces between backslashes, trimmed; nothing after a last backslash.
CStringArray SplitModalities(const CString& text)
{
    CStringArray pieces;
    for (int start = 0; start < text.GetLength();) {
        int end = text.Find(L'\\', start);
        if (end < 0)
            end = text.GetLength();
        CString piece = text.Mid(start, end - start);
        piece.Trim();
        pieces.Add(piece);
        start = end + 1;
    }
    return pieces;
}

int AppendVocabularyRequest(IXMLDOMNodePtr parent, const wchar_t* n1, const wchar_t* v1, const wchar_t* n2,
                            const wchar_t* v2)
{
    IXMLDOMNodePtr request = AppendChildElement(parent, L"request", CString(), 6, n1, v1, n2, v2, L"type", L"ALL");
    AppendChildElement(request, L"condition", CString(), 2, L"type", L"AND");
    return 1;
}

IXMLDOMNodePtr BatchRoot()
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    return AppendChildElement(root, L"request_ex", CString(), 4, L"object", L"COMMON", L"action", L"BATCH");
}

} // namespace vhpmanagersearch

int CVHPManager::VtqSearchModality(IXMLDOMNodePtr parent)
{
    return vhpmanagersearch::AppendVocabularyRequest(parent, L"object", L"MODALITY", L"action", L"SEARCH");
}

int CVHPManager::VtqSearchAETitle(IXMLDOMNodePtr parent)
{
    return vhpmanagersearch::AppendVocabularyRequest(parent, L"object", L"STATION", L"action", L"SEARCH");
}

int CVHPManager::VtqSearchBodypart(IXMLDOMNodePtr parent)
{
    return vhpmanagersearch::AppendVocabularyRequest(parent, L"object", L"BODYPART", L"action", L"SEARCH");
}

int CVHPManager::VtqSearchAlias(IXMLDOMNodePtr parent)
{
    return vhpmanagersearch::AppendVocabularyRequest(parent, L"action", L"GET_ALIAS", L"object", L"STUDY");
}

int CVHPManager::GetSearchItems()
{
    if (m_modalities.GetCount() > 0 || m_aeTitles.GetCount() > 0 || m_bodyParts.GetCount() > 0 || !m_aliases.empty())
        return 1;
    IXMLDOMNodePtr batch = vhpmanagersearch::BatchRoot();
    if (!batch)
        return 0;
    VtqSearchModality(batch);
    VtqSearchAETitle(batch);
    VtqSearchBodypart(batch);
    VtqSearchAlias(batch);
    // A refused list request is only tried again later; it reports nothing.
    IXMLDOMDocumentPtr answer = SendRequest(vhpmanagersearch::kMsgSearch, CString(), GetParentNode(batch));
    if (!answer)
        return 0;
    ReadSearchItems(answer);
    return 1;
}

void CVHPManager::ReadSearchItems(IXMLDOMNodePtr answer)
{
    using namespace vhpmanagersearch;
    int position = 0;
    ForEachSelectedNode(answer, L"//response//modality",
                        [&](IXMLDOMNodePtr item) { m_modalities.Set(position++, Text(item, L"modality_code")); });
    ForEachSelectedNode(answer, L"//response//station", [&](IXMLDOMNodePtr item) {
        m_aeTitles.Set(Number(Text(item, L"station_key")), Text(item, L"aetitle"));
    });
    ForEachSelectedNode(answer, L"//response//bodypart", [&](IXMLDOMNodePtr item) {
        m_bodyParts.Set(Number(Text(item, L"bodypart_key")), Text(item, L"bodypart_name"));
    });
    ForEachSelectedNode(answer, L"//response/alias", [&](IXMLDOMNodePtr item) {
        auto alias = std::make_unique<_HPALIASINFO>();
        alias->Type = GetAttributeText(item, L"type");
        ForEachSelectedNode(item, L"./description",
                            [&](IXMLDOMNodePtr description) { alias->Descriptions.Add(GetNodeText(description)); });
        alias->Modalities.Copy(SplitModalities(GetAttributeText(item, L"modality")));
        SetHPAliasInfo(GetAttributeText(item, L"name"), std::move(alias));
    });
}

int CVHPManager::MakeResInfoList(IXMLDOMNodeListPtr answers, ResponseList& target)
{
    using namespace vhpmanagersearch;
    while (answers) {
        IXMLDOMNodePtr node = answers->nextNode();
        if (!node)
            break;
        auto record = std::make_unique<_HPRESPONSEINFO>();
        Read(node, L"./user_type", record->UserType);
        ReadNumber(node, L"./hangprot_key", record->HPKey);
        ReadNumber(node, L"./user_key", record->UserKey);
        ReadNumber(node, L"./group_key", record->GroupKey);
        if (record->GroupKey == -1 && SelectSingleNode(node, L"./group_key"))
            record->GroupKey = 3;
        ReadUpper(node, L"./modality_code", record->Modality);
        ReadNumber(node, L"./station_key", record->StationKey);
        ReadUpper(node, L"./bodyparts", record->BodyParts);
        CString name;
        if (Read(node, L"./hangprot_name", name))
            record->Name = ListedName(name);
        ReadUpper(node, L"./hangprot_desc", record->Description);
        ReadUpper(node, L"./study_desc", record->StudyDescription);
        ReadUpper(node, L"./request_name", record->RequestName);
        Read(node, L"./update_dttm", record->UpdateTime);
        ReadNumber(node, L"./monitor_count", record->MonitorCount);
        ReadNumber(node, L"./priority", record->Priority);
        _HPRESPONSEINFO* listed = record.get();
        SortResInfoListByModalityAndPriority(target, std::move(record));
        LoadFromLocal(*listed);
    }
    return 1;
}

void CVHPManager::SearchLevel(const CString& userType, int userKey)
{
    IXMLDOMDocumentPtr answer = VtqSearchHP(0, CString(), CString(), CString(), userType, CString(), -1, -1, userKey);
    if (answer)
        MakeResInfoList(SelectNodes(answer, L"//response//hangprot"), m_responses);
}

int CVHPManager::BackGroundSearch()
{
    const int user = CurrentUserKey();
    GetSearchItems();
    SearchLevel(L"SINGLE_USER", user);
    SearchLevel(L"SITE", -1);
    m_savedOrder.clear();
    for (const auto& record : m_responses)
        m_savedOrder.push_back(record.get());
    VtqGetBatchHP();
    return 1;
}

DWORD CVHPManager::_SearchFromVtq(void* manager)
{
    auto* self = static_cast<CVHPManager*>(manager);
    CSingleLock held(&self->m_lock, TRUE);
    self->BackGroundSearch();
    return 0;
}

int CVHPManager::VtqGetBatchHP()
{
    // One parse at a time: a parse still waiting for the lock keeps the protocols it brings.
    if (m_parsingThread != nullptr && m_parsingThread->GetExitCode() == STILL_ACTIVE)
        return 0;
    if (m_responses.empty())
        return 0;
    IXMLDOMNodePtr batch = vhpmanagersearch::BatchRoot();
    if (!batch)
        return 0;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    const int monitorCount = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    int appended = 0;
    for (const auto& record : m_responses) {
        if (record == nullptr)
            continue;
        if (record->Loaded != 0 || (record->MonitorCount != monitorCount && record->MonitorCount != 1))
            continue;
        IXMLDOMNodePtr request =
            AppendChildElement(batch, L"request", CString(), 4, L"object", L"HANGPROT", L"action", L"GET");
        AppendChildElement(AppendChildElement(request, L"hangprot", CString(), 0), L"hangprot_key", record->HPKey, 0);
        ++appended;
    }
    if (appended == 0)
        return 0;
    IXMLDOMDocumentPtr answer = SendRequest(vhpmanagersearch::kMsgGet, L"get", GetParentNode(batch));
    if (!answer)
        return 0;
    m_parsingThread.reset();
    m_batchResponse = answer;
    auto thread = std::make_unique<CWorkerThread>();
    if (!thread->Create([this] { return _ParsingHP(this); }))
        return 0;
    m_parsingThread = std::move(thread);
    m_parsingThread->Resume();
    return 1;
}

DWORD CVHPManager::_ParsingHP(void* manager)
{
    auto* self = static_cast<CVHPManager*>(manager);
    CSingleLock held(&self->m_lock, TRUE);
    self->ParseBatchResponse();
    return 0;
}

void CVHPManager::ParseBatchResponse()
{
    ForEachSelectedNode(m_batchResponse, L"//response_ex/response",
                        [this](IXMLDOMNodePtr response) { ParseResponse(response); });
    m_batchResponse = IXMLDOMNodePtr();
}

void CVHPManager::ParseResponse(IXMLDOMNodePtr response)
{
    using namespace vhpmanagersearch;
    CString keyText;
    IXMLDOMNodePtr clob = SelectSingleNode(response, L"./hangprot/hangprot_xml_clob");
    if (!Read(response, L"./hangprot/hangprot_key", keyText) || !clob)
        return;
    const int key = Number(keyText);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !document->loadXML(GetNodeText(clob)))
        return;
    IXMLDOMNodePtr element = SelectSingleNode(document, L"//Hanging_Protocol");
    _HPRESPONSEINFO* record = nullptr;
    for (const auto& listed : m_responses) {
        if (listed == nullptr)
            break;
        if (listed->HPKey == key) {
            record = listed.get();
            break;
        }
    }
    if (!element || record == nullptr)
        return;
    auto protocol = std::make_unique<CVHP>();
    protocol->ReadXML(element);
    CString name;
    protocol->GetValue(corbant::kHPName, &name, nullptr);
    if (name != record->Name)
        protocol->SetValue(corbant::kHPName, &record->Name, nullptr);
    protocol->SetHPKey(key);
    protocol->SetUpdateDate(record->UpdateTime);
    protocol->SetGroupKey(record->GroupKey);
    protocol->SetUserKey(record->UserKey);
    protocol->SetValue(corbant::kHPStationKey, &record->StationKey, nullptr);
    protocol->GetValue(corbant::kHPScreenLayout, &record->ScreenLayout, nullptr);
    SaveHPToLocal(*record, element);
    m_cache[key] = std::move(protocol);
}

void CVHPManager::JoinParsingThread()
{
    if (m_parsingThread == nullptr)
        return;
    m_parsingThread->Join();
    m_parsingThread.reset();
}

int CVHPManager::IsSearchRunning() const
{
    if (!m_lock.TryLock())
        return 1;
    m_lock.Unlock();
    return m_parsingThread != nullptr && m_parsingThread->GetExitCode() == STILL_ACTIVE ? 1 : 0;
}

int CVHPManager::WaitSearchThread()
{
    {
        CSingleLock held(&m_lock, TRUE);
    }
    // A parse just resumed may not hold the lock yet: its end is waited for as well.
    if (m_parsingThread != nullptr && m_parsingThread->GetEndedEvent() != nullptr)
        m_parsingThread->GetEndedEvent()->Wait();
    return 1;
}
