/*
 * Answers search, vocabulary and fetch requests for hanging protocols out of XML files in a common
 * folder and an optional folder of the user's own. Search and Get recognise the request in the
 * first document of the message record and build the answer in the second. The folders are read
 * afresh through ReadStore for each answer, so a changed file shows up in the next one. Listed
 * fields and keys are read through Field, so its trimming and its group fallback hold for matching
 * and listing alike.
 */
#include "Marnoc/WLHPService.h"

#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "api/xmlhelpers/XmlNodeWalk.h"
#include "base/FindFile.h"
#include "xml/MsXml.h"

#include <cwchar>
#include <algorithm>
#include <set>

namespace wlhpservice {

// The listed fields in the order of a search answer; the store writes the level group as
// "grop_key".
const wchar_t* const kListed[] = {L"user_type",  L"hangprot_key",  L"user_key",      L"group_key",   L"modality_code",
                                  L"station_key", L"bodyparts",    L"hangprot_name", L"hangprot_desc", L"study_desc",
                                  L"request_name", L"update_dttm", L"monitor_count", L"priority"};

// The stored text of a field, "" when the file has none; an empty level group is none.
bool Field(IXMLDOMNodePtr stored, const CString& name, CString& text)
{
    IXMLDOMNodePtr node = SelectSingleNode(stored, L"./" + name);
    // Callers ask for group_key only; the stored spelling is tried when that name is not found.
    if (!node && name == L"group_key")
        node = SelectSingleNode(stored, L"./grop_key");
    text = node ? GetNodeText(node) : CString();
    text.Trim();
    // An empty group counts as absent, but another field that exists with an empty text still
    // returns true. The text is set in either case, which Matches relies on.
    return node && !(name == L"group_key" && text.IsEmpty());
}

// Call this once per answer document, since an XML document can have only one root element.
IXMLDOMNodePtr AnswerRoot(IXMLDOMNodePtr answer) { return AppendChildElement(answer, L"worklist", CString(), 0); }

} // namespace wlhpservice

std::vector<CWLHPService::Stored> CWLHPService::ReadFolder(const CString& folder, bool own) const
{
    std::vector<CString> names;
    WIN32_FIND_DATAW found{};
    // The pattern is appended directly, so the folder has to end with a separator.
    HANDLE search = FindFirstFileW(folder + L"*.xml", &found);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    do
        names.emplace_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    // The system promises no order for found files. Sorting by name gives listings a stable order
    // and settles which of several files with the same key comes first.
    std::sort(names.begin(), names.end());
    std::vector<Stored> stored;
    for (const CString& name : names) {
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        if (!document || !LoadXMLFile(document, folder + name))
            continue;
        IXMLDOMNodePtr root = SelectSingleNode(document, L"/hangprot");
        CString key;
        // A file without a whole-number key cannot be asked for: it is no protocol of the store.
        if (!root || !wlhpservice::Field(root, L"hangprot_key", key) || key.IsEmpty() || key.SpanIncluding(L"0123456789") != key)
            continue;
        // The key holds digits only by now, so "007" is stored as 7. ReadStore merges by this
        // number, whereas Get compares the text.
        stored.push_back({root, folder + name, static_cast<int>(std::wcstol(key.GetString(), nullptr, 10)), own});
    }
    return stored;
}

// A user's protocol takes the place of the common one with the same key, and new keys go to the
// end. Common keys 1, 2, 3 with own keys 2 and 9 give 1, own 2, 3, 9.
std::vector<CWLHPService::Stored> CWLHPService::ReadStore() const
{
    std::vector<Stored> stored = ReadFolder(m_strFolder, false);
    // When both paths are the same folder, a second pass would only read the same files again and
    // mark them as own.
    if (m_strUserFolder.IsEmpty() || m_strUserFolder == m_strFolder)
        return stored;
    for (Stored& own : ReadFolder(m_strUserFolder, true)) {
        const auto shared = std::find_if(stored.begin(), stored.end(), [&](const Stored& s) { return s.key == own.key; });
        if (shared != stored.end())
            *shared = std::move(own);
        else
            stored.push_back(std::move(own));
    }
    return stored;
}

// Each child of the condition names a stored field and the text wanted in it, and all of them must
// hold. A condition without children therefore matches every protocol.
bool CWLHPService::Matches(IXMLDOMNodePtr stored, IXMLDOMNodePtr condition)
{
    bool all = true;
    ForEachSelectedNode(condition, L"./*", [&](IXMLDOMNodePtr wanted) {
        CString value;
        // The result is ignored on purpose: a field the file lacks is compared as an empty text.
        wlhpservice::Field(stored, wanted->GetnodeName(), value);
        CString text = GetNodeText(wanted);
        text.Trim();
        const CString type = GetAttributeText(wanted, L"type");
        CString upper = value;
        upper.MakeUpper();
        text.MakeUpper();
        // Both sides are in upper case here. For a stored "Chest PA", MATCH_BOTH accepts "est"
        // anywhere in it, XQZ_MATCH_TYPE_MATCH_RIGHT accepts "che" at its start, and any other
        // type needs the whole "chest pa".
        if (type == L"MATCH_BOTH")
            all = all && upper.Find(text) >= 0;
        else if (type == L"XQZ_MATCH_TYPE_MATCH_RIGHT")
            all = all && upper.Left(text.GetLength()) == text;
        else
            all = all && upper == text;
    });
    return all;
}

// Fields the file lacks are left out of the answer, and the group appears as group_key whichever
// spelling the file uses.
void CWLHPService::AppendListed(IXMLDOMNodePtr response, IXMLDOMNodePtr stored)
{
    IXMLDOMNodePtr hangprot = AppendChildElement(response, L"hangprot", CString(), 0);
    for (const wchar_t* name : wlhpservice::kListed) {
        CString text;
        if (wlhpservice::Field(stored, name, text))
            AppendChildElement(hangprot, name, text, 0);
    }
}

void CWLHPService::AppendProtocol(IXMLDOMNodePtr response, IXMLDOMNodePtr stored)
{
    IXMLDOMNodePtr hangprot = AppendChildElement(response, L"hangprot", CString(), 0);
    CString key;
    wlhpservice::Field(stored, L"hangprot_key", key);
    AppendChildElement(hangprot, L"hangprot_key", key, 0);
    // The protocol travels as text, the way the archive keeps it.
    IXMLDOMNodePtr protocol = SelectSingleNode(stored, L"./hangprot_xml_clob/Hanging_Protocol");
    // The serialised element is added as a text value, so the receiver has to parse it again. It
    // is empty when the file has no Hanging_Protocol.
    AppendChildElement(hangprot, L"hangprot_xml_clob", protocol ? protocol->Getxml() : CString(), 0);
}

// A search without hits is still a SUCCESS, with no hangprot elements in the response.
void CWLHPService::AnswerSearch(IXMLDOMNodePtr request, IXMLDOMNodePtr answer) const
{
    IXMLDOMNodePtr response = AppendChildElement(wlhpservice::AnswerRoot(answer), L"response", CString(), 2, L"status", L"SUCCESS");
    IXMLDOMNodePtr condition = SelectSingleNode(request, L"./condition");
    for (const Stored& stored : ReadStore())
        if (Matches(stored.root, condition))
            AppendListed(response, stored.root);
}

void CWLHPService::AnswerVocabulary(IXMLDOMNodePtr answer) const
{
    // The modality codes and body parts the stored protocols name; the store has no stations
    // or aliases.
    std::set<CString> modalities;
    // The sets drop repeated names and sort the rest, which fixes the order of the answer.
    std::set<CString> bodyParts;
    for (const Stored& stored : ReadStore()) {
        CString text;
        if (wlhpservice::Field(stored.root, L"modality_code", text) && !text.IsEmpty())
            modalities.insert(text);
        if (wlhpservice::Field(stored.root, L"bodyparts", text) && !text.IsEmpty())
            bodyParts.insert(text);
    }
    IXMLDOMNodePtr batch = AppendChildElement(wlhpservice::AnswerRoot(answer), L"response_ex", CString(), 0);
    IXMLDOMNodePtr listed = AppendChildElement(batch, L"response", CString(), 2, L"status", L"SUCCESS");
    for (const CString& modality : modalities)
        AppendChildElement(AppendChildElement(listed, L"modality", CString(), 0), L"modality_code", modality, 0);
    // The keys are numbered for this answer only, in sorted order: ABDOMEN and CHEST get 1 and 2,
    // and a later ADRENAL would push CHEST to 3. They must not be kept between answers.
    int key = 0;
    for (const CString& part : bodyParts) {
        IXMLDOMNodePtr bodypart = AppendChildElement(listed, L"bodypart", CString(), 0);
        AppendChildElement(bodypart, L"bodypart_key", ++key, 0);
        AppendChildElement(bodypart, L"bodypart_name", part, 0);
    }
}

// Returns 1 when an answer was written. On 0, for an incomplete record or a request of another
// kind, the second document is untouched.
int CWLHPService::Search(ModuleMessageRecord* record) const
{
    if (record == nullptr || !record->first || !record->second)
        return 0;
    if (IXMLDOMNodePtr request = SelectSingleNode(record->first, L"/worklist/request[@object='HANGPROT' and @action='SEARCH']")) {
        AnswerSearch(request, record->second);
        return 1;
    }
    if (SelectSingleNode(record->first, L"/worklist/request_ex[@object='COMMON' and @action='BATCH']")) {
        AnswerVocabulary(record->second);
        return 1;
    }
    return 0;
}

int CWLHPService::Get(ModuleMessageRecord* record) const
{
    if (record == nullptr || !record->first || !record->second)
        return 0;
    // The answer mirrors the shape of the request: a batch gets its responses inside a
    // response_ex, a single request directly under worklist.
    const bool batch = SelectSingleNode(record->first, L"/worklist/request_ex") ? true : false;
    IXMLDOMNodePtr root = wlhpservice::AnswerRoot(record->second);
    IXMLDOMNodePtr parent = batch ? AppendChildElement(root, L"response_ex", CString(), 0) : root;
    // Read once ahead of the loop, so all keys of a batch are answered from the same state of the
    // folders.
    const std::vector<Stored> store = ReadStore();
    // Keys are compared with the stored ones, never made into a file name.
    ForEachSelectedNode(record->first, L"/worklist//request[@object='HANGPROT' and @action='GET']/hangprot/hangprot_key",
                         [&](IXMLDOMNodePtr wanted) {
        CString key = GetNodeText(wanted);
        key.Trim();
        const auto found = std::find_if(store.begin(), store.end(), [&](const Stored& stored) {
            CString held;
            return wlhpservice::Field(stored.root, L"hangprot_key", held) && held == key;
        });
        // Each wanted key gets its own response in request order, so one unknown key yields a
        // FAILURE with a message and does not stop the rest.
        IXMLDOMNodePtr response = AppendChildElement(parent, L"response", CString(), 2, L"status",
                                                     found != store.end() ? L"SUCCESS" : L"FAILURE");
        if (found != store.end())
            AppendProtocol(response, found->root);
        else
            AppendChildElement(response, L"error_msg", L"No hanging protocol has the key " + key + L".", 0);
    });
    return 1;
}
