// The writes of the protocol service: creates, sets and deletes go to the user's own store, one
// "hangprot" file per key, each written whole before it takes the place of the old one.
#include "Marnoc/WLHPService.h"

#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace wlhpservicestore {

// The request's fields in the store's order; the key, the user and the time are the store's own.
const wchar_t* const kCopied[] = {L"user_type", L"grop_key", L"modality_code", L"station_key", L"bodyparts",
                                   L"hangprot_name", L"hangprot_desc", L"study_desc", L"request_name",
                                   L"monitor_count", L"priority"};

std::filesystem::path PathOf(const CString& text) { return std::filesystem::path(std::wstring(text.GetString())); }

// UTC to the millisecond: a set always changes the time, so a cached copy is seen as outdated.
CString Stamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d.%03d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// "Chest(12)" as it arrives with the key the viewer had; the store gives it its own key.
CString NameWithKey(CString name, int key)
{
    name.Trim();
    if (name.Right(1) == L")") {
        const int open = name.ReverseFind(L'(');
        if (open >= 0)
            name = name.Left(open);
    }
    CString text;
    text.Format(L"%s(%d)", name.GetString(), key);
    return text;
}

CString ChildText(IXMLDOMNodePtr parent, const wchar_t* name)
{
    IXMLDOMNodePtr node = SelectSingleNode(parent, CString(L"./") + name);
    CString text = node ? GetNodeText(node) : CString();
    text.Trim();
    return text;
}

bool FileTaken(const CString& folder, int key)
{
    CString name;
    name.Format(L"%d.xml", key);
    std::error_code error;
    return std::filesystem::exists(PathOf(folder + name), error);
}

IXMLDOMNodePtr Response(IXMLDOMNodePtr answer, const wchar_t* status)
{
    IXMLDOMNodePtr root = AppendChildElement(answer, L"worklist", CString(), 0);
    return AppendChildElement(root, L"response", CString(), 2, L"status", status);
}

} // namespace wlhpservicestore

int CWLHPService::Refuse(IXMLDOMNodePtr answer, const CString& text)
{
    AppendChildElement(wlhpservicestore::Response(answer, L"FAILURE"), L"error_msg", text, 0);
    return 0;
}

bool CWLHPService::WriteStoreFile(IXMLDOMNodePtr sent, int key, const CString& stamp, const Stored* before) const
{
    using namespace wlhpservicestore;
    IXMLDOMNodePtr protocol = SelectSingleNode(sent, L"./hangprot_xml_clob/Hanging_Protocol");
    IXMLDOMNodePtr root = CreateXMLDocument(L"hangprot", TRUE);
    if (!protocol || !root)
        return false;
    CString number;
    number.Format(L"%d", key);
    CString user;
    if (before != nullptr)
        user = ChildText(before->root, L"user_key");
    if (user.IsEmpty())
        user.Format(L"%d", m_nUserKey);
    for (const wchar_t* name : kCopied) {
        if (name == CString(L"grop_key")) {
            AppendChildElement(root, L"hangprot_key", number, 0);
            AppendChildElement(root, L"user_key", user, 0);
        }
        CString text = ChildText(sent, name);
        if (name == CString(L"station_key") && text.IsEmpty())
            continue;
        if (name == CString(L"hangprot_name"))
            text = NameWithKey(text, key);
        AppendChildElement(root, name, text, 0);
    }
    AppendChildElement(root, L"update_dttm", stamp, 0);
    IXMLDOMNodePtr clob = AppendChildElement(root, L"hangprot_xml_clob", CString(), 0);
    IXMLDOMNodePtr copy = CopyNodeInto(clob, protocol, TRUE);
    if (!copy)
        return false;
    SetAttribute(copy, L"UID", number);
    SetAttribute(copy, L"UpdateDate", stamp);
    std::error_code error;
    std::filesystem::create_directories(PathOf(m_strUserFolder), error);
    const CString target = m_strUserFolder + number + L".xml";
    const CString partial = target + L".part";
    if (!SaveOwnerDocument(root, partial)) {
        std::filesystem::remove(PathOf(partial), error);
        return false;
    }
    std::filesystem::rename(PathOf(partial), PathOf(target), error);
    if (error) {
        std::filesystem::remove(PathOf(partial), error);
        return false;
    }
    if (before != nullptr && before->own && before->path != target)
        std::filesystem::remove(PathOf(before->path), error);
    return true;
}

int CWLHPService::Create(ModuleMessageRecord* record) const
{
    if (record == nullptr || !record->first || !record->second)
        return 0;
    IXMLDOMNodePtr sent = SelectSingleNode(record->first, L"/worklist/request[@object='HANGPROT' and @action='CREATE']/hangprot");
    if (!sent)
        return 0;
    if (m_strUserFolder.IsEmpty())
        return Refuse(record->second, L"There is no store to write hanging protocols to.");
    if (!SelectSingleNode(sent, L"./hangprot_xml_clob/Hanging_Protocol"))
        return Refuse(record->second, L"The request holds no hanging protocol.");
    int key = 0;
    for (const Stored& stored : ReadStore())
        key = std::max(key, stored.key);
    // Keys of both stores: the medium's own protocols are never shadowed by a new one.
    for (const Stored& stored : ReadFolder(m_strFolder, false))
        key = std::max(key, stored.key);
    // Never over a file of the store, even one that does not read as a protocol.
    for (++key; wlhpservicestore::FileTaken(m_strUserFolder, key); ++key) {
    }
    const CString stamp = wlhpservicestore::Stamp();
    if (!WriteStoreFile(sent, key, stamp, nullptr))
        return Refuse(record->second, L"The hanging protocol could not be written to " + m_strUserFolder + L".");
    IXMLDOMNodePtr created = AppendChildElement(wlhpservicestore::Response(record->second, L"SUCCESS"), L"hangprot", CString(), 0);
    AppendChildElement(created, L"hangprot_key", key, 0);
    AppendChildElement(created, L"update_dttm", stamp, 0);
    return 1;
}

int CWLHPService::Set(ModuleMessageRecord* record) const
{
    if (record == nullptr || !record->first || !record->second)
        return 0;
    IXMLDOMNodePtr sent = SelectSingleNode(record->first, L"/worklist/request[@object='HANGPROT' and @action='SET']/hangprot");
    if (!sent)
        return 0;
    const CString key = wlhpservicestore::ChildText(sent, L"hangprot_key");
    const std::vector<Stored> store = ReadStore();
    const auto found = std::find_if(store.begin(), store.end(), [&](const Stored& s) {
        CString held;
        held.Format(L"%d", s.key);
        return held == key;
    });
    if (found == store.end())
        return Refuse(record->second, L"No hanging protocol has the key " + key + L".");
    if (!found->own || m_strUserFolder.IsEmpty())
        return Refuse(record->second, L"The hanging protocol is on a read-only disc: copy it first.");
    if (!SelectSingleNode(sent, L"./hangprot_xml_clob/Hanging_Protocol"))
        return Refuse(record->second, L"The request holds no hanging protocol.");
    const CString stamp = wlhpservicestore::Stamp();
    if (!WriteStoreFile(sent, found->key, stamp, &*found))
        return Refuse(record->second, L"The hanging protocol could not be written to " + m_strUserFolder + L".");
    IXMLDOMNodePtr stored = AppendChildElement(wlhpservicestore::Response(record->second, L"SUCCESS"), L"hangprot", CString(), 0);
    AppendChildElement(stored, L"hangprot_key", found->key, 0);
    AppendChildElement(stored, L"update_dttm", stamp, 0);
    return 1;
}

int CWLHPService::Delete(ModuleMessageRecord* record) const
{
    if (record == nullptr || !record->first || !record->second)
        return 0;
    IXMLDOMNodePtr sent = SelectSingleNode(record->first, L"/worklist/request[@object='HANGPROT' and @action='DELETE']/hangprot");
    if (!sent)
        return 0;
    const CString key = wlhpservicestore::ChildText(sent, L"hangprot_key");
    const std::vector<Stored> store = ReadStore();
    const auto found = std::find_if(store.begin(), store.end(), [&](const Stored& s) {
        CString held;
        held.Format(L"%d", s.key);
        return held == key;
    });
    if (found == store.end())
        return Refuse(record->second, L"No hanging protocol has the key " + key + L".");
    if (!found->own)
        return Refuse(record->second, L"The hanging protocol is on a read-only disc: copy it first.");
    std::error_code error;
    if (!std::filesystem::remove(wlhpservicestore::PathOf(found->path), error) || error)
        return Refuse(record->second, L"The hanging protocol could not be deleted from " + m_strUserFolder + L".");
    wlhpservicestore::Response(record->second, L"SUCCESS");
    return 1;
}
