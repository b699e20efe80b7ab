// A protocol carried between workstations as a file: export of the selected protocol, import
// of such a file as a new protocol of the current user, and the copy of a local protocol into
// the editor's new protocol.
#include "viewer/protocol/VHPManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPImport.h"

#include <cwchar>

namespace vhpmanagerimport {

constexpr UINT kNoProtocolText = 1060;
constexpr UINT kScreensDoNotFitText = 1061;
// Indexed by the level that ImportHP receives, so the order is part of the meaning: level 1 gives
// SITE, level 3 gives SINGLE_USER.
const wchar_t* const kLevelTypes[] = {L"MANUFACTURER", L"SITE", L"USER_GROUP", L"SINGLE_USER"};

void ShowImportMessage(UINT text, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(text), type, nullptr);
    DOMODAL(&box);
}

// One screen always fits; more must match the monitors and a layout this workstation knows.
bool ScreensFit(IXMLDOMNodePtr protocol)
{
    CString screensText;
    CString layout;
    GetNodeTextByXPath(protocol, L"Environment_Module_Attributes/Number_Of_Screens", screensText);
    GetNodeTextByXPath(protocol, L"Environment_Module_Attributes/Screen_Layout", layout);
    // A missing or unreadable count becomes 0, which is not the single-screen case and goes on to
    // the comparison with the monitors.
    const int screens = static_cast<int>(std::wcstol(screensText.GetString(), nullptr, 10));
    if (screens == 1)
        return true;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr || screens != monitors->GetMonitorCount())
        return false;
    // A layout text with one character per screen is accepted without asking the monitor manager
    // for its names, for example a three-character layout for 3 screens.
    if (screens == layout.GetLength())
        return true;
    // The names are walked to the end, whose empty name is compared too.
    constexpr int kMostLayouts = 64;
    // Asks for the known layout names by position until one matches without regard to case, an
    // empty name ends the list, or 64 positions have been tried.
    for (int position = 0; position < kMostLayouts; ++position) {
        const CString name = monitors->GetNextMergePattern(position, 0, 0);
        if (name.CompareNoCase(layout) == 0)
            return true;
        if (name.IsEmpty())
            break;
    }
    return false;
}

// Carries the matching data of the protocol just read over to the record. It takes item 0 of
// modality and body part, and reads the station key back from the protocol, so ImportHP has to set
// that key before calling this.
void FillImportedRecord(const CVHP& protocol, _HPRESPONSEINFO& record)
{
    int item = 0;
    protocol.GetValue(corbant::kHPItemModality, &item, &record.Modality);
    protocol.GetValue(corbant::kHPStationKey, &record.StationKey, nullptr);
    // The index is passed by address, so it is set again before its second use.
    item = 0;
    protocol.GetValue(corbant::kHPItemRegionCode, &item, &record.BodyParts);
    protocol.GetValue(corbant::kHPRequestName, &record.RequestName, nullptr);
    protocol.GetValue(corbant::kHPStudyDescription, &record.StudyDescription, nullptr);
    protocol.GetValue(corbant::kHPScreenLayout, &record.ScreenLayout, nullptr);
}

} // namespace vhpmanagerimport

// Works on the selected protocol; 0 means that nothing is selected.
int CVHPManager::ExportHP(const CString& path)
{
    CVHP* selected = GetCurSelHP();
    if (selected == nullptr)
        return 0;
    if (IXMLDOMNodePtr xml = MakeToolbarXML(selected))
        SaveOwnerDocument(xml, path);
    return 1;
}

// Checks the file first, then makes its protocol the editor's new one, asks for a name and creates
// it through VtqCreateHP. Only after that succeeds does the protocol move into the cache and
// become the selected one. The refusals before NewHP leave the editor's new protocol as it was.
int CVHPManager::ImportHP(const CString& path, _HPRESPONSEINFO& record, int level)
{
    using namespace vhpmanagerimport;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !LoadXMLFile(document, path))
        return 0;
    IXMLDOMNodePtr element = SelectSingleNode(document, L"//Hanging_Protocol");
    if (!element) {
        ShowImportMessage(kNoProtocolText, 0);
        return 0;
    }
    if (!ScreensFit(element)) {
        ShowImportMessage(kScreensDoNotFitText, 2);
        return 0;
    }
    auto created = std::make_unique<CVHP>();
    created->ReadXML(element);
    // NewHP takes over ownership, so the plain pointer is fetched before the release. It serves
    // for the edits below, while m_pNewProtocol holds the object.
    CVHP* protocol = created.get();
    NewHP(created.release());
    // The outer element written by SaveHPToLocal carries the station key. A file without that
    // element leaves the station key to the protocol's own value, which FillImportedRecord then
    // reads.
    if (IXMLDOMNodePtr stored = SelectSingleNode(document, L"//hangprot")) {
        CString station;
        GetNodeTextByXPath(stored, L"station_key", station);
        station.Trim();
        // SaveHPToLocal leaves out station_key for -1, so an absent or blank text turns back into
        // -1, the key that matching treats as any station.
        record.StationKey = station.IsEmpty() ? -1 : static_cast<int>(std::wcstol(station.GetString(), nullptr, 10));
        protocol->SetValue(corbant::kHPStationKey, &record.StationKey, nullptr);
    }
    protocol->SetValue(corbant::kHPLevel, &level, nullptr);
    CVHPImport naming;
    protocol->GetValue(corbant::kHPName, &naming.m_strName, nullptr);
    FillImportedRecord(*protocol, record);
    // A cancel keeps the new protocol as the editor's; nothing was created.
    if (DOMODAL(&naming) != IDOK)
        return 0;
    protocol->SetValue(corbant::kHPName, &naming.m_strName, nullptr);
    protocol->SetUserKey(CurrentUserKey());
    protocol->SetGroupKey(level);
    // The record has no key yet; the one found in it after VtqCreateHP becomes the cache key
    // below.
    record.HPKey = -1;
    record.UserKey = protocol->GetUserKey();
    record.GroupKey = level;
    record.Name = naming.m_strName;
    protocol->GetValue(corbant::kHPDescription, &record.Description, nullptr);
    protocol->GetValue(corbant::kHPScreenCount, &record.MonitorCount, nullptr);
    // Needs the modality and monitor count filled above, since they define the group. If the
    // highest priority in that group is 4, the import gets 5; an empty group gives 0.
    record.Priority = GetLastPriority(level == 1 ? L"SITE" : L"SINGLE_USER", record.MonitorCount, record.Modality);
    // A level outside 0 to 3 leaves the user type as the caller passed it.
    if (level >= 0 && level < 4)
        record.UserType = kLevelTypes[level];
    if (IXMLDOMNodePtr definition = SelectSingleNode(element, L"Definitioninition_Module_Attribute"))
        SetNodeTextByXPath(definition, L"Hanging_Protocol_Name", naming.m_strName, TRUE);
    if (!VtqCreateHP(record, element)) {
        // Unlike a cancel, a failed create takes the protocol away from the editor, so the plain
        // pointer must not be used after this.
        NewHP(nullptr);
        return 0;
    }
    // Moving the pointer out leaves the editor without a new protocol; from here on the cache owns
    // the object.
    std::unique_ptr<CVHP> owned = std::move(m_pNewProtocol);
    owned->SetHPKey(record.HPKey);
    owned->SetUpdateDate(record.UpdateTime);
    m_cache[record.HPKey] = std::move(owned);
    m_nSelectedKey = record.HPKey;
    return 1;
}

// Builds an unsaved copy from the local file and hands it to the editor; nothing is created or
// cached here. Without a local file nothing changes, and the result is 1 as well.
int CVHPManager::CopyHP(int key, const CString& name, int level)
{
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr element = LoadLocalProtocol(key, name, document);
    if (!element)
        return 1;
    auto copy = std::make_unique<CVHP>();
    copy->ReadXML(element);
    CString copied;
    // The values set from here on replace those ReadXML took from the file: "Chest" becomes
    // "Chest_Copy", with the requested level and the current user as owner.
    copied.Format(L"%s_Copy", name.GetString());
    copy->SetValue(corbant::kHPName, &copied, nullptr);
    copy->SetValue(corbant::kHPLevel, &level, nullptr);
    copy->SetGroupKey(level);
    // The key -1 keeps the copy apart from its source; SavePriorityHPToDB also turns away negative
    // keys.
    copy->SetHPKey(-1);
    copy->SetUserKey(CurrentUserKey());
    NewHP(copy.release());
    return 1;
}
