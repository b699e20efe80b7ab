// The two periodic checks for images that reach the archive while exams are open: automatic
// loading adds what is new to the data and the layout; the additional-image check compares
// the study's modification time with the one first seen and enables the refresh tool.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "api/config/VGUIDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sys_hotkey_autoload {

constexpr UINT kAutoLoadingFlag = 10080;
constexpr UINT kAdditionalImageFlag = 10085;
constexpr UINT kRefreshRequest = 1509;
constexpr UINT kModifyTimeRequest = 1514;
constexpr UINT kMultiframeRequest = 1554;
constexpr UINT kRefreshTool = 32833;

// Study keys and times are held as std::wstring in m_knownModified and m_reportedModified, so
// every lookup and comparison has to go through this conversion. It takes the length from the
// CString instead of searching for a terminator.
std::wstring KeyOf(const CString& text)
{
    return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

IXCommonModule* StudyList()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// Without a system info object the request is dropped silently, so callers get no sign of whether
// the flag was set.
void SetFlag(UINT key, int flag)
{
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->SetInfo(key, &flag, nullptr);
}

// worklist/request with the object and action given and an empty type.
IXMLDOMNodePtr MakeRequest(const wchar_t* object, const wchar_t* action, IXMLDOMNodePtr& request)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    request = AppendChildElement(root, L"request", CString(), 6, L"object", object, L"action", action, L"type", L"");
    return root;
}

// Child nodes do not include attributes, so those of the source element stay behind and the caller
// has to set the ones the target needs. A null source leaves the target without children.
void CopyChildren(IXMLDOMNodePtr target, IXMLDOMNodePtr source)
{
    IXMLDOMNodeListPtr children = source ? source->GetchildNodes() : IXMLDOMNodeListPtr();
    for (long i = 0; children && i < children->Getlength(); ++i)
        CopyNodeInto(target, children->Getitem(i), TRUE);
}

// Builds an element with the given name, puts the UIDs on it as attributes and copies the children
// of the source below it. The UIDs travel as attributes because a copied instance or series no
// longer sits below the study it came from.
IXMLDOMNodePtr AddCopy(IXMLDOMNodePtr parent, const wchar_t* name, IXMLDOMNodePtr source, const CString& studyUID,
                       const CString& seriesUID)
{
    IXMLDOMNodePtr element = AppendChildElement(parent, name, CString(), 0);
    // The name is compared as a std::wstring, by content; comparing two wchar_t pointers would
    // compare addresses. A "study" gets its UID when there is one, while other elements get the
    // attribute even when the UID is empty.
    if (!studyUID.IsEmpty() || name != std::wstring(L"study"))
        SetAttribute(element, L"study_instance_uid", studyUID);
    if (name != std::wstring(L"study"))
        SetAttribute(element, L"series_instance_uid", seriesUID);
    CopyChildren(element, source);
    return element;
}

// The instances of one answered series that the loaded study does not know, or the whole
// series when a new instance has several frames and the study list takes multiframe series.
void AddNewInstances(CVDataStudyInfo* study, IXMLDOMNodePtr seriesNode, IXMLDOMNodePtr seriesNull,
                     IXMLDOMNodePtr studyElement, const CString& studyUID, const CString& seriesUID, int multiframe)
{
    IXMLDOMNodeListPtr instances = SelectNodes(seriesNode, L"instance");
    for (long k = 0; instances && k < instances->Getlength(); ++k) {
        IXMLDOMNodePtr instance = instances->Getitem(k);
        // An instance is known when the loaded study finds it by series UID and SOP instance UID
        // together; known instances add nothing to the document.
        if (study->GetInstanceInfo(seriesUID, GetChildText(instance, L"sop_instance_uid")) != nullptr)
            continue;
        // With multiframe set to 1, a new instance with 4 frame_info nodes makes the whole series
        // go below the study element, marked is_multiframe. With one frame_info, or with
        // multiframe 0, just the instance is copied below series_null.
        if (multiframe != 0 && GetNodeCountByName(instance, L"frame_info") > 1) {
            IXMLDOMNodePtr whole = AddCopy(studyElement, L"series", seriesNode, studyUID, seriesUID);
            SetAttribute(whole, L"is_multiframe", L"1");
            continue;
        }
        AddCopy(seriesNull, L"instance", instance, studyUID, seriesUID);
    }
}

} // namespace sys_hotkey_autoload

void CVSysHotKeyActionProcessor::SetAutoLoadingEnable(int flag)
{
    sys_hotkey_autoload::SetFlag(sys_hotkey_autoload::kAutoLoadingFlag, flag);
}

void CVSysHotKeyActionProcessor::SetAdditionalImageEnable(int flag)
{
    sys_hotkey_autoload::SetFlag(sys_hotkey_autoload::kAdditionalImageFlag, flag);
}

// Adds to the add document what the answer brings that the loaded studies lack; refreshed
// keeps the studies with a changed series, changed those series.
void CVSysHotKeyActionProcessor::CompareRefreshAnswer(IXMLDOMNodePtr answer, int multiframe, IXMLDOMNodePtr add,
                                                      std::vector<CString>& refreshed, CStringList& changed)
{
    using namespace sys_hotkey_autoload;
    // The add document ends up with four kinds of element: "study" for a study not loaded,
    // "study_null" around the news of a loaded one, "series" for a series the study lacks, and
    // "series_null" around the new instances of a known series. The two _null elements carry no
    // UID themselves; the elements copied into them do.
    CVDataManager* data = Data();
    if (data == nullptr || !answer)
        return;
    IXMLDOMNodeListPtr studies = SelectNodes(answer, L"//study");
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr node = studies->Getitem(i);
        const CString studyUID = GetChildText(node, L"study_instance_uid");
        CVDataStudyInfo* study = data->FindStudyByUID(studyUID);
        IXMLDOMNodePtr studyElement;
        if (study != nullptr) {
            study->RefreshStudyInfo(node);
            // The study is entered before its series are looked at and taken out again after the
            // loop when none of them differed, so the list is final only once the whole answer has
            // been walked.
            refreshed.push_back(studyUID);
            studyElement = AppendChildElement(add, L"study_null", CString(), 0);
        } else {
            studyElement = AddCopy(add, L"study", node, studyUID, CString());
        }
        int studyChanged = 0;
        IXMLDOMNodeListPtr seriesList = SelectNodes(node, L"series");
        for (long j = 0; seriesList && j < seriesList->Getlength(); ++j) {
            IXMLDOMNodePtr seriesNode = seriesList->Getitem(j);
            const CString seriesUID = GetChildText(seriesNode, L"series_instance_uid");
            // For a study that is not loaded there is nothing to search, so series stays null and
            // each of its series takes the branch for unknown ones.
            CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesUID, 0) : nullptr;
            if (series != nullptr) {
                // A series counts as changed when its verify time is not the study's. The
                // comparison comes before RefreshSeriesInfo, which is handed the node and works on
                // the series being compared; after it, the old state could no longer be relied on.
                const bool differs = series->GetVerifyTime() != study->GetVerifyTime();
                // Written to the node before RefreshSeriesInfo receives it, so the mark is already
                // there when the series reads its data from that node.
                SetAttribute(seriesNode, L"need_update", differs ? L"1" : L"0");
                series->RefreshSeriesInfo(seriesNode);
                if (differs) {
                    changed.AddTail(seriesUID);
                    studyChanged = 1;
                }
                IXMLDOMNodePtr seriesNull = AppendChildElement(studyElement, L"series_null", CString(), 0);
                AddNewInstances(study, seriesNode, seriesNull, studyElement, studyUID, seriesUID, multiframe);
            } else {
                AddCopy(studyElement, L"series", seriesNode, studyUID, seriesUID);
            }
        }
        // A study whose series are all unchanged leaves the refreshed list; the studies
        // refreshed before it keep their places.
        if (study != nullptr && studyChanged == 0)
            refreshed.erase(std::remove(refreshed.begin(), refreshed.end(), studyUID), refreshed.end());
    }
}

int CVSysHotKeyActionProcessor::ActionAutoLoading(UINT, UINT)
{
    using namespace sys_hotkey_autoload;
    // The flag is down while the check runs and goes up again on both ways out. A new early return
    // has to raise it too, or automatic loading stays switched off.
    SetAutoLoadingEnable(0);
    CVDataManager* data = Data();
    // A current study implies a data manager, so the test for null below covers both and data can
    // be used without another check.
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr) {
        SetAutoLoadingEnable(1);
        return 0;
    }
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAutoLoading <Start>\n");
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    IXCommonModule* studyList = StudyList();
    IXMLDOMNodePtr request;
    IXMLDOMNodePtr root = MakeRequest(L"VIEWER", L"REFRESH_STUDY", request);
    // One request asks about all loaded studies at once, with one study_key element for each;
    // empty slots are skipped.
    for (int i = 0; i < data->GetLoadedStudyCount(); ++i)
        if (CVDataStudyInfo* study = data->GetLoadedStudy(i))
            AppendChildElement(request, L"study_key", study->GetStudyKey(), 0);
    ModuleMessageRecord record;
    record.originator = current->GetWDataObject();
    record.first = root;
    record.second = CreateXMLDocument(L"answer", FALSE);
    IXMLDOMNodePtr add = CreateXMLDocument(L"add", TRUE);
    std::vector<CString> refreshed;
    CStringList changed;
    // The answer is read from record.second after Send has returned, and just the result 1 counts
    // as an answer. With any other result the data and the layout stay as they are, yet the action
    // still returns 2.
    if (studyList != nullptr && studyList->Send(kRefreshRequest, nullptr, &record) == 1) {
        int multiframe = 0;
        studyList->Request(kMultiframeRequest, nullptr, nullptr, &multiframe);
        CompareRefreshAnswer(record.second, multiframe, add, refreshed, changed);
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAutoLoading 2\n");
        // The new images go to the layout before it is updated for the changed series, so the
        // update below works on data that already includes them.
        if (layout != nullptr)
            layout->ResetImageSetDataAfterAutoLoading(add);
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAutoLoading 3\n");
        // The update needs both lists: the studies that kept a place in refreshed and the series
        // whose times differed. New images alone, without a changed series, end with the reset
        // above.
        if (layout != nullptr && !refreshed.empty() && changed.GetCount() != 0) {
            CStringList studiesList;
            for (const CString& uid : refreshed)
                studiesList.AddTail(uid);
            layout->UpdateLayoutFromDataToPS(&studiesList, &changed);
        }
    }
    // All three documents were created here and are released here, whether or not the request was
    // answered. The answer is released through the record, so it is the document the record holds
    // after Send.
    ReleaseOwnerDocument(root);
    ReleaseOwnerDocument(record.second);
    ReleaseOwnerDocument(add);
    SetAutoLoadingEnable(1);
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAutoLoading <End>\n");
    return 2;
}

// Keeps the first time seen for a study. If "10:00" is recorded and a later check brings "10:05",
// the entry stays "10:00", so the difference remains visible until ResetAdditionalImage accepts
// the new time. An empty entry counts as not recorded and is filled by the next call.
void CVSysHotKeyActionProcessor::RecordKnownTime(const CString& key, const CString& time)
{
    auto& known = m_knownModified[sys_hotkey_autoload::KeyOf(key)];
    if (known.empty())
        known = sys_hotkey_autoload::KeyOf(time);
}

// Returns 1 when at least one answered study has a time other than its known one. The new time
// goes to m_reportedModified and the known one is left alone, so repeated checks keep returning 1
// until the known time is moved forward or forgotten.
int CVSysHotKeyActionProcessor::ReadModifyTimes(IXMLDOMNodePtr answer)
{
    using sys_hotkey_autoload::KeyOf;
    int changedFlag = 0;
    IXMLDOMNodeListPtr studies = answer ? SelectNodes(answer, L"//study") : IXMLDOMNodeListPtr();
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr info = SelectSingleNode(studies->Getitem(i), L"study_info");
        // A study without a study_info node gives an empty key and an empty time. An unrecorded
        // key has an empty known time as well, so the two match and no change is reported.
        const CString key = info ? GetChildText(info, L"study_key") : CString();
        const CString time = info ? GetChildText(info, L"modify_dttm") : CString();
        const auto found = m_knownModified.find(KeyOf(key));
        const std::wstring known = found != m_knownModified.end() ? found->second : std::wstring();
        if (KeyOf(time) != known) {
            changedFlag = 1;
            m_reportedModified[KeyOf(key)] = KeyOf(time);
        }
    }
    return changedFlag;
}

// Returns 0 without a current study, -1 when the request could not be sent, and 2 when an answer
// was read, whether or not it showed a change.
int CVSysHotKeyActionProcessor::ActionAdditionalImage(UINT, UINT)
{
    using namespace sys_hotkey_autoload;
    SetAdditionalImageEnable(0);
    CVDataManager* data = Data();
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr) {
        SetAdditionalImageEnable(1);
        return 0;
    }
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdditionalImage <Start>\n");
    IXMLDOMNodePtr request;
    IXMLDOMNodePtr root = MakeRequest(L"STUDY", L"GET_MODIFY_DTTM", request);
    IXMLDOMNodePtr study = AppendChildElement(request, L"study", CString(), 0);
    AppendChildElement(study, L"study_key", current->GetStudyKey(), 0);
    // The known time has to be recorded before the answer is read. Without an entry,
    // ReadModifyTimes would compare against empty text and take any time in the answer for a
    // change.
    RecordKnownTime(current->GetStudyKey(), current->Record().GetModifyDttm());
    ModuleMessageRecord record;
    record.originator = current->GetWDataObject();
    record.first = root;
    record.second = CreateXMLDocument(L"answer", FALSE);
    IXCommonModule* studyList = StudyList();
    const int sent = studyList != nullptr ? studyList->Send(kModifyTimeRequest, nullptr, &record) : 0;
    int result = -1;
    if (sent != 0) {
        if (ReadModifyTimes(record.second) != 0)
            EnableRefreshTools();
        result = 2;
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdditionalImage <End>\n");
    }
    ReleaseOwnerDocument(root);
    ReleaseOwnerDocument(record.second);
    SetAdditionalImageEnable(1);
    return result;
}

void CVSysHotKeyActionProcessor::EnableRefreshTools()
{
    auto* gui = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
    // Both objects are needed: gui lists the buttons, container does the enabling.
    if (gui == nullptr || container == nullptr)
        return;
    for (int g = 0; g < gui->GetToolsCount(); ++g) {
        CString caption = gui->GetToolsCaption(g);
        if (caption.IsEmpty())
            continue;
        const int count = gui->GetBtnCount(caption);
        for (int b = 0; b < count; ++b) {
            // GetBtnInfo takes the index by address, so it gets a copy and the loop counter cannot
            // be changed by the call.
            int index = b;
            const _BUTTON_INFO* info = gui->GetBtnInfo(caption, &index);
            // The tool can sit in several tool groups, so the search goes on after a match and
            // enables every button with this command and an image mask.
            if (info != nullptr && info->CommandID == sys_hotkey_autoload::kRefreshTool && info->ImageMask != 0)
                container->EnableBtn(GetModuleHandleW(info->moduleFileName), sys_hotkey_autoload::kRefreshTool, 1);
        }
    }
}

// Same request as ActionAdditionalImage, but the result goes back to the caller and no tool is
// enabled. A given key asks about that one study; an empty key asks about all loaded ones.
int CVSysHotKeyActionProcessor::ChkAdditionalImage(CString studyKey)
{
    using namespace sys_hotkey_autoload;
    SetAdditionalImageEnable(0);
    CVDataManager* data = Data();
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr) {
        SetAdditionalImageEnable(1);
        return 0;
    }
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ChkAdditionalImage <Start>\n");
    IXMLDOMNodePtr request;
    IXMLDOMNodePtr root = MakeRequest(L"STUDY", L"GET_MODIFY_DTTM", request);
    // Adds a study to the request and records its known time in one step, so no study is asked
    // about without a time to compare with.
    auto ask = [&](const CString& key, const CString& time) {
        IXMLDOMNodePtr study = AppendChildElement(request, L"study", CString(), 0);
        AppendChildElement(study, L"study_key", key, 0);
        RecordKnownTime(key, time);
    };
    if (!studyKey.IsEmpty()) {
        CVDataStudyInfo* loaded = data->GetStudyInfoByKey(studyKey);
        // A study that is not loaded brings an empty time. That leaves an earlier recorded time in
        // place; if there is none, any time in the answer counts as a change.
        ask(studyKey, loaded != nullptr ? loaded->Record().GetModifyDttm() : CString());
    } else {
        for (int i = 0; i < data->GetLoadedStudyCount(); ++i)
            if (CVDataStudyInfo* study = data->GetLoadedStudy(i))
                ask(study->GetStudyKey(), study->Record().GetModifyDttm());
    }
    ModuleMessageRecord record;
    record.originator = current->GetWDataObject();
    record.first = root;
    record.second = CreateXMLDocument(L"answer", FALSE);
    IXCommonModule* studyList = StudyList();
    // Stays 0 when the request cannot be sent, which the caller cannot tell from an unchanged
    // study.
    int changedFlag = 0;
    if (studyList != nullptr && studyList->Send(kModifyTimeRequest, nullptr, &record) != 0) {
        changedFlag = ReadModifyTimes(record.second);
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ChkAdditionalImage <End>\n");
    }
    ReleaseOwnerDocument(root);
    ReleaseOwnerDocument(record.second);
    SetAdditionalImageEnable(1);
    return changedFlag;
}

// Accepts the last reported time of the current study as known. With "10:00" known and "10:05"
// reported, the known time becomes "10:05" and the next check reports a change only for a
// different time.
void CVSysHotKeyActionProcessor::ResetAdditionalImage()
{
    using sys_hotkey_autoload::KeyOf;
    CVDataManager* data = sys_hotkey_autoload::Data();
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr)
        return;
    const auto reported = m_reportedModified.find(KeyOf(current->GetStudyKey()));
    if (reported == m_reportedModified.end() || reported->second.empty())
        return;
    auto& known = m_knownModified[KeyOf(current->GetStudyKey())];
    if (known != reported->second)
        known = reported->second;
}

// The maps are keyed by study key while the caller gives a UID, so the study must still be found
// in the data manager. Call this before the study is removed; afterwards the lookup fails and both
// entries stay.
void CVSysHotKeyActionProcessor::ForgetModifyTime(CString studyUID)
{
    CVDataManager* data = sys_hotkey_autoload::Data();
    CVDataStudyInfo* study = data != nullptr && !studyUID.IsEmpty() ? data->FindStudyByUID(studyUID) : nullptr;
    if (study == nullptr)
        return;
    m_knownModified.erase(sys_hotkey_autoload::KeyOf(study->GetStudyKey()));
    m_reportedModified.erase(sys_hotkey_autoload::KeyOf(study->GetStudyKey()));
}
