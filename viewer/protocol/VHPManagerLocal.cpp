// The local protocol files: every protocol the server lists is kept on disk, so that a later
// start takes it from there while the server reports it unchanged.
#include "viewer/protocol/VHPManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/FileStatus.h"
#include "base/PrivateFolder.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"

namespace vhpmanagerlocal {

// Makes the folder and every missing parent.
void MakeFolders(const CString& folder)
{
    // Parents have to exist before their children, so each prefix that ends at a slash is created
    // in turn: "C:/a/b/" tries "C:", "C:/a" and "C:/a/b" before the full path. Results are not
    // checked, because the call also fails for a folder that already exists. Only forward slashes
    // separate levels here.
    for (int slash = folder.Find(L'/', 1); slash >= 0; slash = folder.Find(L'/', slash + 1))
        CreateDirectoryW(folder.Left(slash), nullptr);
    CreateDirectoryW(folder, nullptr);
}

// Gives the same stem as the file name in GetHPPath, for example "Chest(12)".
CString NameWithKey(const _HPRESPONSEINFO& record)
{
    CString name;
    name.Format(L"%s(%d)", record.Name.GetString(), record.HPKey);
    return name;
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

void AppendText(IXMLDOMNodePtr parent, const wchar_t* name, const CString& text)
{
    AppendChildElement(parent, name, text, 0);
}

} // namespace vhpmanagerlocal

// The copies are a cache of what the server lists: the user's cache folder holds them, never the
// program's folder (which may be read-only, and is shared by the machine's users).
CString CVHPManager::GetHPFolder() const
{
    // An empty result means that there is no place for local copies; GetHPPath passes it on as an
    // empty path.
    const CString cache = UserCacheFolder();
    if (cache.IsEmpty())
        return CString();
    // The name is appended directly, so the cache folder has to end with a separator; the slash at
    // the end does the same for GetHPPath.
    const CString folder = cache + L"HangingProtocol/";
    vhpmanagerlocal::MakeFolders(folder);
    return folder;
}

// Guards GetHPPath, where the protocol name becomes part of a file name: a slash in it would point
// to another folder. An empty name passes.
int CVHPManager::IsValidName(const CString& name)
{
    return name.FindOneOf(L"/?*<>:\\|") < 0 ? 1 : 0;
}

// Name and key together make the file name, so protocols of equal name stay apart: key 12 and
// "Chest" give "Chest(12).xml". A changed name therefore leads to another file. Callers have to
// test for an empty path, which stands for no folder or an unusable name.
CString CVHPManager::GetHPPath(int key, const CString& name) const
{
    const CString folder = GetHPFolder();
    if (folder.IsEmpty() || IsValidName(name) == 0)
        return CString();
    CString file;
    file.Format(L"%s%s(%d).xml", folder.GetString(), name.GetString(), key);
    return file;
}

// Writes the record's fields first and the protocol's XML below them, then saves the whole
// document in one go at the end. Each early return leaves the disk untouched.
void CVHPManager::SaveHPToLocal(const _HPRESPONSEINFO& record, IXMLDOMNodePtr protocol) const
{
    using vhpmanagerlocal::AppendText;
    using vhpmanagerlocal::Decimal;
    IXMLDOMNodePtr root = CreateXMLDocument(L"hangprot", TRUE);
    if (!root)
        return;
    AppendText(root, L"user_type", record.UserType);
    AppendText(root, L"hangprot_key", Decimal(record.HPKey));
    // A group key of -1 is written as an empty element, whereas a station key of -1 gets no
    // element at all.
    AppendText(root, L"grop_key", record.GroupKey == -1 ? CString() : Decimal(record.GroupKey));
    AppendText(root, L"modality_code", record.Modality);
    if (record.StationKey != -1)
        AppendText(root, L"station_key", Decimal(record.StationKey));
    AppendText(root, L"bodyparts", record.BodyParts);
    AppendText(root, L"hangprot_name", vhpmanagerlocal::NameWithKey(record));
    AppendText(root, L"hangprot_desc", record.Description);
    AppendText(root, L"study_desc", record.StudyDescription);
    AppendText(root, L"request_name", record.RequestName);
    AppendText(root, L"monitor_count", Decimal(record.MonitorCount));
    AppendText(root, L"priority", Decimal(record.Priority));
    // LoadFromLocal compares this text with the server's to decide whether the copy still holds.
    AppendText(root, L"update_dttm", record.UpdateTime);
    IXMLDOMNodePtr clob = AppendChildElement(root, L"hangprot_xml_clob", CString(), 0);
    IXMLDOMNodePtr element = AppendChildElement(clob, L"Hanging_Protocol", CString(), 0);
    if (!element || !protocol)
        return;
    IXMLDOMNodeListPtr children = protocol->GetchildNodes();
    // The guard lets a missing child list end the loop at once.
    while (IXMLDOMNodePtr child = children ? children->nextNode() : IXMLDOMNodePtr())
        CopyNodeInto(element, child, TRUE);
    // Attributes are not among the child nodes copied above, so these two are carried over
    // separately, and only where present.
    for (const wchar_t* attribute : {L"UID", L"UpdateDate"}) {
        CString value;
        if (GetAttribute(protocol, attribute, value))
            SetAttribute(element, attribute, value);
    }
    const CString path = GetHPPath(record.HPKey, record.Name);
    if (!path.IsEmpty())
        SaveOwnerDocument(root, path);
}

// Fills the cache from disk if the copy is current. On each early return neither the cache nor the
// record changes, so Loaded keeps the value it came with.
void CVHPManager::LoadFromLocal(_HPRESPONSEINFO& record)
{
    const CString path = GetHPPath(record.HPKey, record.Name);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (path.IsEmpty() || !document || !LoadXMLFile(document, path))
        return;
    CString updated;
    GetNodeTextByXPath(document, L"//update_dttm", updated);
    // The time is compared as text, not as a date: a copy with any other stamp, older or newer, is
    // passed over.
    if (updated.CompareNoCase(record.UpdateTime) != 0)
        return;
    IXMLDOMNodePtr element = SelectSingleNode(document, L"//Hanging_Protocol");
    if (!element)
        return;
    auto protocol = std::make_unique<CVHP>();
    protocol->ReadXML(element);
    protocol->SetHPKey(record.HPKey);
    // The record's values are set after ReadXML so that they win over those in the file. The
    // screen layout goes the other way, from the protocol into the record, where
    // IsScreenLayoutAccepted looks for it.
    protocol->SetValue(corbant::kHPName, &record.Name, nullptr);
    protocol->SetUpdateDate(record.UpdateTime);
    protocol->SetGroupKey(record.GroupKey);
    protocol->SetUserKey(record.UserKey);
    protocol->SetValue(corbant::kHPStationKey, &record.StationKey, nullptr);
    protocol->GetValue(corbant::kHPScreenLayout, &record.ScreenLayout, nullptr);
    m_cache[record.HPKey] = std::move(protocol);
    record.Loaded = 1;
}
