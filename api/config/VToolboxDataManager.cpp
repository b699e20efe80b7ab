/*
 * Loads the general viewer options from the configuration, writes defaults for missing parts, and
 * keeps the tool records and recent buttons in memory. Initialize reads the sections one after
 * another and saves once at the end if anything was added. The option values go partly into
 * members and partly into the container, which also carries the notifications to observers. The
 * container exists from construction until UnInitialize, so code that notifies checks it first.
 * Thumbnail options follow one path: change the member, notify, then write and save the attribute.
 */
#include "api/config/VToolboxDataManager.h"

#include "api/config/ConfigText.h"
#include "api/config/LoadedModule.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"

namespace vtoolboxdatamanager {

constexpr const wchar_t* kGeneralPath = L"//viewer_config/General";

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// Null when there is no setting manager or it returns no node. A node from here therefore also
// proves that Settings() gave a manager, which the code below relies on when it calls it without a
// check.
IXMLDOMNodePtr GeneralNode()
{
    IXSettingManager* settings = Settings();
    return settings != nullptr ? settings->GetSettingNode(kGeneralPath) : IXMLDOMNodePtr();
}

int Number(IXMLDOMNodePtr node, const wchar_t* child)
{
    return ConfigNumber(GetChildText(node, child));
}

// An exam-close style section: next operation, close mode and the save-image-changes flag.
struct CloseOptions {
    const wchar_t* section;
    // The three values go in as defaults and come out as what the configuration holds.
    int next;
    int mode;
    int save;
};

void ReadCloseSection(IXMLDOMNodePtr general, CloseOptions& options, bool& changed)
{
    IXSettingManager* settings = Settings();
    IXMLDOMNodePtr section = SelectSingleNode(general, options.section);
    // A missing section is written whole from the defaults, and options keeps them, so memory and
    // configuration agree without reading back.
    if (!section) {
        section = AppendChildElement(general, options.section, L"", 0);
        AppendChildElement(section, L"Next_operation", options.next, 0);
        AppendChildElement(section, L"Close_mode", options.mode, 0);
        AppendChildElement(section, L"Save_change_images", options.save, 0);
        settings->SetSettingNode(L"General", options.section, section);
        changed = true;
        return;
    }
    options.next = Number(section, L"Next_operation");
    options.mode = Number(section, L"Close_mode");
    // An existing section without the save flag gets just that element added. The read after this
    // block then finds it and returns the default just written.
    if (!ExistNode(section, L"Save_change_images")) {
        IXMLDOMNodePtr save = AppendChildElement(section, L"Save_change_images", options.save, 0);
        settings->SetSettingNode(options.section, L"Save_change_images", save);
        changed = true;
    }
    options.save = Number(section, L"Save_change_images");
}

// A column list under Exam_Information: parsed when present, else written with its default.
std::vector<int> ReadColumnList(IXMLDOMNodePtr information, const wchar_t* name, const wchar_t* fallback,
                                bool& changed)
{
    // An element that is present wins even when its text is empty; the fallback is for a missing
    // element only.
    IXMLDOMNodePtr node = SelectSingleNode(information, name);
    if (node)
        return ParseConfigIntList(GetNodeText(node));
    IXMLDOMNodePtr added = AppendChildElement(information, name, CString(fallback), 0);
    Settings()->SetSettingNode(L"Exam_Information", name, added);
    changed = true;
    return ParseConfigIntList(fallback);
}

// The groups split at "|", each kept in its place even when empty.
void ParsePatientTabs(const CString& text, std::vector<int> (&groups)[3])
{
    // For "5/6/|9/|11/|" the bars are at 4, 7 and 11, so the groups get the texts "5/6/", "9/" and
    // "11/". Text after the third bar is ignored, and with fewer bars the last piece runs to the
    // end of the text.
    int start = 0;
    // start may equal the length, which gives an empty last group; one step further ends the loop,
    // so Find and Mid never start past the end.
    for (int group = 0; group < 3 && start <= text.GetLength(); ++group) {
        int end = text.Find(L'|', start);
        if (end < 0)
            end = text.GetLength();
        const std::vector<int> ids = ParseConfigIntList(text.Mid(start, end - start));
        groups[group].insert(groups[group].end(), ids.begin(), ids.end());
        start = end + 1;
    }
}

// This element serves twice: its text is the column list and its attributes hold the column widths
// by key.
IXMLDOMNodePtr RelatedExamNode()
{
    IXMLDOMNodePtr general = GeneralNode();
    return SelectSingleNode(SelectSingleNode(general, L"Exam_Information"), L"Related_Exam");
}

// -1 is the answer for a position outside the list, so a caller can walk the list until it meets
// -1 as long as no held id is -1.
int At(const std::vector<int>& list, int position)
{
    return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<size_t>(position)] : -1;
}

} // namespace vtoolboxdatamanager

CVToolboxDataManager::CVToolboxDataManager() : m_container(std::make_unique<CVTBContainerData>()) {}

CVToolboxDataManager::~CVToolboxDataManager()
{
    // Clears the same state as an explicit call; running it again after one finds no container and
    // no records left.
    UnInitialize();
}

int CVToolboxDataManager::Initialize()
{
    IXMLDOMNodePtr general = vtoolboxdatamanager::GeneralNode();
    if (!general)
        return 0;
    // A later profile reads the lists anew instead of adding to them.
    m_examColumns.clear();
    m_relatedColumns.clear();
    m_titleColumns.clear();
    ResetPatientTabInfo();
    // Collects additions from the three readers so that the configuration is saved at most once,
    // and not at all when it was complete.
    bool changed = false;
    ReadGeneral(general, changed);
    ReadTbOption(general, changed);
    ReadExamInformation(general, changed);
    if (changed)
        vtoolboxdatamanager::Settings()->SaveSetting();
    return 1;
}

void CVToolboxDataManager::ReadGeneral(IXMLDOMNodePtr general, bool& changed)
{
    using vtoolboxdatamanager::CloseOptions;
    // After UnInitialize there is no container to hold these options, so the two close sections
    // are neither read nor completed.
    if (!m_container)
        return;
    // The container's current values serve as defaults. On a new manager they are next operation
    // 1, close mode 0 and save flag 0.
    CloseOptions close{L"Exam_close_option", m_container->GetExamCloseNextOP(), m_container->GetExamCloseMode(),
                       m_container->GetExamCloseSaveImageChanges()};
    vtoolboxdatamanager::ReadCloseSection(general, close, changed);
    m_container->SetExamCloseNextOP(close.next);
    m_container->SetExamCloseMode(close.mode);
    m_container->SetExamCloseSaveImageChanges(close.save);
    CloseOptions dictation{L"Simple_dicated_option", m_container->GetSimpleDictatedNextOP(),
                           m_container->GetSimpleDictatedMode(), m_container->GetSimpleDictatedSaveImageChanges()};
    vtoolboxdatamanager::ReadCloseSection(general, dictation, changed);
    m_container->SetSimpleDictatedNextOP(dictation.next);
    m_container->SetSimpleDictatedMode(dictation.mode);
    m_container->SetSimpleDictatedSaveImageChanges(dictation.save);
}

void CVToolboxDataManager::ReadTbOption(IXMLDOMNodePtr general, bool& changed)
{
    IXMLDOMNodePtr option = SelectSingleNode(general, L"tb_opt");
    if (!option) {
        // The 4 counts the strings that follow: two attribute names, each with its value. The
        // members are left alone; they start at 0 like the attributes written here.
        option = AppendChildElement(general, L"tb_opt", L"", 4, L"series_desc", L"0", L"series_order", L"0");
        vtoolboxdatamanager::Settings()->SetSettingNode(L"General", L"tb_opt", option);
        changed = true;
        return;
    }
    m_seriesDescMode = ConfigNumber(GetAttributeText(option, L"series_desc"));
    // The two attributes below are optional: when one is absent its member keeps the value it has.
    CString value;
    if (GetAttribute(option, L"series_order", value))
        m_seriesOrder = ConfigNumber(value);
    if (GetAttribute(option, L"tn_scrollbar", value))
        m_tnScrollbar = ConfigNumber(value);
}

void CVToolboxDataManager::ReadExamInformation(IXMLDOMNodePtr general, bool& changed)
{
    using vtoolboxdatamanager::ReadColumnList;
    IXMLDOMNodePtr information = SelectSingleNode(general, L"Exam_Information");
    if (!information) {
        information = AppendChildElement(general, L"Exam_Information", L"", 0);
        vtoolboxdatamanager::Settings()->SetSettingNode(L"General", L"Exam_Information", information);
        changed = true;
    }
    // Appends rather than replaces, so the lists have to be emptied first, as Initialize does.
    auto append = [](std::vector<int>& list, const std::vector<int>& ids) {
        list.insert(list.end(), ids.begin(), ids.end());
    };
    append(m_examColumns, ReadColumnList(information, L"Opened_Exam", L"0/9/2/1/5/11/16/17/", changed));
    append(m_relatedColumns, ReadColumnList(information, L"Related_Exam", L"0/9/5/11/16/17/", changed));
    append(m_titleColumns, ReadColumnList(information, L"IS_Titlebar", L"0/9/5/14/16/17/", changed));
    IXMLDOMNodePtr tabs = SelectSingleNode(information, L"PatientTab_Info");
    // The default goes through the same parser as configured text, so the groups are filled alike
    // whether or not the element existed.
    CString text = tabs ? GetNodeText(tabs) : CString(L"5/6/|9/|11/|");
    if (!tabs) {
        IXMLDOMNodePtr added = AppendChildElement(information, L"PatientTab_Info", text, 0);
        vtoolboxdatamanager::Settings()->SetSettingNode(L"Exam_Information", L"PatientTab_Info", added);
        changed = true;
    }
    vtoolboxdatamanager::ParsePatientTabs(text, m_patientTab);
}

int CVToolboxDataManager::UnInitialize()
{
    m_simple.clear();
    m_advanced.clear();
    m_recent.clear();
    ResetToolProperty();
    m_examColumns.clear();
    m_titleColumns.clear();
    // Pointers handed out by GetTBContainerData and GetChangeSubject end here, so observers must
    // have let go of the container before this call.
    m_container.reset();
    // The records are shut down while they are still owned by the list; clearing it then frees
    // them and ends pointers from the GetToolsInfoData methods.
    for (auto& record : m_toolsInfo)
        record->UnInitialize();
    m_toolsInfo.clear();
    return 1;
}

CVTBContainerData* CVToolboxDataManager::GetTBContainerData()
{
    return m_container.get();
}

CVSubject* CVToolboxDataManager::GetChangeSubject()
{
    // The same object as GetTBContainerData returns, seen as its base class; null after
    // UnInitialize.
    return m_container.get();
}

void CVToolboxDataManager::WriteTbOption(const wchar_t* name, int value)
{
    // Both callers have checked that General exists before they come here. A missing tb_opt is
    // made without attributes and receives only the one named.
    IXMLDOMNodePtr general = vtoolboxdatamanager::GeneralNode();
    IXMLDOMNodePtr option = SelectSingleNode(general, L"tb_opt");
    if (!option)
        option = AppendChildElement(general, L"tb_opt", L"", 0);
    SetAttribute(option, name, ConfigDecimal(value));
    IXSettingManager* settings = vtoolboxdatamanager::Settings();
    settings->SetSettingNode(L"General", L"tb_opt", option);
    settings->SaveSetting();
}

void CVToolboxDataManager::TellActivePaneChanged()
{
    if (CVSubject* subject = GetChangeSubject())
        subject->Notify(184);
}

void CVToolboxDataManager::SetDisplaySeriesDesc(int mode)
{
    // Tested before anything changes, so that the member and the observers do not move to a mode
    // that cannot be written.
    if (!vtoolboxdatamanager::GeneralNode())
        return;
    if (mode == -1) {
        // Stepping from 1 gives 2, and from 2 gives 3, which wraps to 0. A mode given directly is
        // not limited, so after a stored 7 the next step also lands on 0.
        mode = m_seriesDescMode + 1;
        if (mode < 0 || mode > 2)
            mode = 0;
    }
    m_seriesDescMode = mode;
    if (m_container)
        m_container->Notify(177);
    WriteTbOption(L"series_desc", m_seriesDescMode);
}

void CVToolboxDataManager::ToggleTbOption(int& flag, int code, const wchar_t* name)
{
    if (!vtoolboxdatamanager::GeneralNode())
        return;
    // Any nonzero value turns into 0, and 0 into 1. flag refers to the member itself, so observers
    // notified below already read the new state.
    flag = flag != 0 ? 0 : 1;
    if (m_container)
        m_container->Notify(static_cast<std::uint64_t>(code));
    WriteTbOption(name, flag);
}

void CVToolboxDataManager::SetDisplaySeriesOrder()
{
    ToggleTbOption(m_seriesOrder, 183, L"series_order");
}

void CVToolboxDataManager::SetShowTNScrollbar()
{
    ToggleTbOption(m_tnScrollbar, 190, L"tn_scrollbar");
}

int CVToolboxDataManager::AddExamInfo(int id)
{
    // Changes the list in memory only and accepts duplicates; the configuration keeps its own
    // text. The two methods below work the same way.
    m_examColumns.push_back(id);
    return 1;
}

int CVToolboxDataManager::AddRelatedExamInfo(int id)
{
    m_relatedColumns.push_back(id);
    return 1;
}

int CVToolboxDataManager::AddISTitleBarInfo(int id)
{
    m_titleColumns.push_back(id);
    return 1;
}

int CVToolboxDataManager::GetExamInfo(int position) const { return vtoolboxdatamanager::At(m_examColumns, position); }
int CVToolboxDataManager::GetRelatedExamInfo(int position) const
{
    return vtoolboxdatamanager::At(m_relatedColumns, position);
}
int CVToolboxDataManager::GetISTitleBarInfo(int position) const
{
    return vtoolboxdatamanager::At(m_titleColumns, position);
}

int CVToolboxDataManager::AddPatientTabInfo(int group, int id)
{
    // A group outside 0 to 2 is ignored, yet the result is still 1, so the return value does not
    // tell whether the id was kept.
    if (group >= 0 && group < 3)
        m_patientTab[group].push_back(id);
    return 1;
}

int CVToolboxDataManager::GetPatientTabInfo(int group, int position) const
{
    return group >= 0 && group < 3 ? vtoolboxdatamanager::At(m_patientTab[group], position) : -1;
}

int CVToolboxDataManager::GetPatientTabInfoCount(int group) const
{
    return group >= 0 && group < 3 ? static_cast<int>(m_patientTab[group].size()) : 0;
}

void CVToolboxDataManager::ResetPatientTabInfo()
{
    for (auto& group : m_patientTab)
        group.clear();
}

void CVToolboxDataManager::UpdatePatientTabInfo()
{
    IXMLDOMNodePtr general = vtoolboxdatamanager::GeneralNode();
    if (!general)
        return;
    CString text;
    // The bar is added after an empty group too. Without it the later groups would move forward
    // when ParsePatientTabs reads the text again.
    for (const auto& group : m_patientTab)
        text += FormatConfigIntList(group) + L"|";
    IXMLDOMNodePtr information = SelectSingleNode(general, L"Exam_Information");
    IXMLDOMNodePtr added = AppendChildElement(information ? information : general, L"PatientTab_Info", text, 0);
    // The element is handed to the setting manager without SaveSetting, unlike in WriteTbOption;
    // saving is left to a later call.
    vtoolboxdatamanager::Settings()->SetSettingNode(L"Exam_Information", L"PatientTab_Info", added);
}

CString CVToolboxDataManager::GetRelatedExamInfoKey() const
{
    // Returns the configured text, not m_relatedColumns, so ids added through AddRelatedExamInfo
    // do not show here.
    IXMLDOMNodePtr related = vtoolboxdatamanager::RelatedExamNode();
    return related ? GetNodeText(related) : CString();
}

CString CVToolboxDataManager::GetRelatedExamInfoColWidth(const CString& key) const
{
    // The key is used as the attribute's name, so reading and setting a width must use the same
    // spelling.
    return GetAttributeText(vtoolboxdatamanager::RelatedExamNode(), key);
}

void CVToolboxDataManager::SetRelatedExamInfoColWidth(const CString& key, const CString& value)
{
    IXMLDOMNodePtr related = vtoolboxdatamanager::RelatedExamNode();
    if (!related)
        return;
    SetAttribute(related, key, value);
    vtoolboxdatamanager::Settings()->SetSettingNode(L"Exam_Information", L"Related_Exam", related);
}

int CVToolboxDataManager::AddToolsInfoData(const CVToolsInfoData& record)
{
    // The manager owns a copy made by assignment, and the caller keeps its record. Equal types are
    // not refused.
    auto added = std::make_unique<CVToolsInfoData>();
    *added = record;
    m_toolsInfo.push_back(std::move(added));
    return 1;
}

CVToolsInfoData* CVToolboxDataManager::GetToolsInfoData(int type)
{
    // The first record added with this type wins, whatever its module. Use the overload with a
    // module when several modules may share a type number.
    for (const auto& record : m_toolsInfo)
        if (record->GetToolsInfoType() == type)
            return record.get();
    return nullptr;
}

CVToolsInfoData* CVToolboxDataManager::GetToolsInfoData(HINSTANCE module, int type)
{
    for (const auto& record : m_toolsInfo)
        if (record->GetToolsInfoModule() == module && record->GetToolsInfoType() == type)
            return record.get();
    return nullptr;
}

CVToolsInfoData* CVToolboxDataManager::GetToolsInfoDataByIndex(int index)
{
    return index >= 0 && index < GetToolsInfoDataCount() ? m_toolsInfo[static_cast<size_t>(index)].get() : nullptr;
}

int CVToolboxDataManager::EnableToolsInfoAll(int enable)
{
    // SetParamInfo receives the addresses of these locals, which are valid only during the call,
    // so a record must copy the values if it needs them later.
    int force = 1;
    for (const auto& record : m_toolsInfo)
        record->SetParamInfo(100, &enable, &force);
    return 1;
}

int CVToolboxDataManager::AddRecentBtn(HINSTANCE module, unsigned int id)
{
    for (size_t i = 0; i < m_recent.size(); ++i) {
        // An entry stores the module's file name, not its handle, so the name is resolved to a
        // loaded module before it is compared.
        if (FindLoadedModule(m_recent[i]->module) != module || m_recent[i]->id != id)
            continue;
        // With buttons 10, 20, 30 held for one module, adding 10 changes nothing and returns 0
        // without a notification. Adding 30 removes it here and puts it in front, giving 30, 10,
        // 20.
        if (i == 0)
            return 0;
        m_recent.erase(m_recent.begin() + static_cast<std::ptrdiff_t>(i));
        // The erase shifts the later entries, so the search must not go on with this position.
        break;
    }
    auto item = std::make_unique<_TOOLBOXITEM>();
    item->id = id;
    item->module = GetModuleOwnFileName(module);
    m_recent.insert(m_recent.begin(), std::move(item));
    if (m_container)
        m_container->Notify(108);
    return 1;
}

_TOOLBOXITEM* CVToolboxDataManager::GetRecentBtn(int index) const
{
    // Index 0 is the latest button. The manager keeps ownership, and the pointer ends when
    // AddRecentBtn moves that button to the front or UnInitialize runs.
    return index >= 0 && index < GetButtonCount() ? m_recent[static_cast<size_t>(index)].get() : nullptr;
}

CString CVToolboxDataManager::GetTBPresetName(int type) const
{
    // Types 1 and 2 use slots 0 and 1. Another type reads as an empty name and is ignored when
    // set, which keeps the index inside the array.
    return type == 1 || type == 2 ? m_presetName[type - 1] : CString();
}

void CVToolboxDataManager::SetTBPresetName(int type, const CString& name)
{
    if (type == 1 || type == 2)
        m_presetName[type - 1] = name;
}

int CVToolboxDataManager::AddHP(const CString& name)
{
    // Names stay in the order of the calls, and a repeated name is added again; the group names
    // below follow the same rule.
    m_hpNames.push_back(name);
    return 1;
}

int CVToolboxDataManager::AddHPGroup(const CString& name)
{
    m_hpGroupNames.push_back(name);
    return 1;
}
