// The elements a virtual monitor contributes to a layout saved as XML (its keys, its data
// unit, the volume parameters and one element per pane's unit) and its rebuilding from them,
// with the fetching of a related study the layout shows but that is not loaded.
#include "viewer/vmonitor/monitor/VMonitorStates.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VDisplay.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

namespace vvirtualmonitorrecords {

// Writes a monitor's keys, data unit, volume parameters and unit states as XML elements and builds
// the monitor up again from them. Saving runs through SaveDataUnitToDemoFolder and
// SaveVolumeDataParam. OpenData reads the keys back, may fetch a related study, rebuilds panes and
// toolbars, and then creates the data unit; LoadVolumeDataParam needs that data unit to restore
// the volume parameters. Element and attribute names are the contract between the two directions,
// so a change on one side has to be made on the other.
CVDataManager* Data()
{
    return dynamic_cast<CVDataManager*>(vmonitorlookups::DataManager());
}

CVDataManipulator* Manipulator()
{
    return GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
}

CVDataStudyInfo* FindStudy(const CString& studyUID)
{
    CVDataManager* data = Data();
    return data != nullptr ? data->FindStudyByUID(studyUID) : nullptr;
}

// An attribute that supplies no value comes back as an empty string, which the callers treat as no
// key.
CString Attribute(IXMLDOMNodePtr node, LPCWSTR name)
{
    CString value;
    GetAttribute(node, name, value);
    return value;
}

} // namespace vvirtualmonitorrecords

void CVMonitorStates::SaveDataUnitToDemoFolder(IXMLDOMNodePtr node)
{
    if (!node)
        return;
    IXMLDOMNodePtr uid = AppendChildElement(node, L"UID", L"", 0);
    if (!uid)
        return;
    SetAttribute(uid, L"Study", m_core.m_strStudyUID);
    SetAttribute(uid, L"Series", m_core.m_strSeriesKey);
    // OpenData reads the attribute under this same spelling, so correcting it here alone would
    // lose the dimension key of saved layouts.
    SetAttribute(uid, L"Demension", m_core.m_strDimensionKey);
    SetAttribute(uid, L"Sequence", m_core.m_strSequenceKey);
    CVDataStudyInfo* study = vvirtualmonitorrecords::FindStudy(m_core.m_strStudyUID);
    // Empty when the study is not among the loaded ones; OpenData then has no key to request it
    // by.
    SetAttribute(uid, L"studykey", study != nullptr ? study->GetStudyKey() : CString());
    // Without a data unit the saved layout still holds the keys, just no DataUnit element.
    if (m_core.m_pDataUnit == nullptr)
        return;
    IXMLDOMNodePtr element = AppendChildElement(node, L"DataUnit", L"", 0);
    if (element)
        m_core.m_pDataUnit->SaveDataUnitFromDamoFolder(&element);
}

// Needs a study or a series key; with both empty there is nothing to save for. At most one
// VolumeData element is written, followed by one FU element for each pane that has a unit.
void CVMonitorStates::SaveVolumeDataParam(IXMLDOMNodePtr node)
{
    if (!node || (m_core.m_strStudyUID.IsEmpty() && m_core.m_strSeriesKey.IsEmpty()))
        return;
    m_monitor.ResetParamID();
    const bool with3D = CVDisplay::IsEnableDemoFolder3DFU() != 0;
    for (const auto& pane : m_core.m_arrPane) {
        // With 3D saving switched off every unit counts as missing here, so no volume parameters
        // are written.
        CVFunctionUnit* unit = with3D ? PaneUnit(pane.get()) : nullptr;
        if (unit == nullptr || unit->IsShowFU() == 0 || unit->IsNeedBookmarkForVolumeData() == 0 ||
            m_core.m_pDataUnit == nullptr)
            continue;
        IXMLDOMNodePtr volume = AppendChildElement(node, L"VolumeData", L"", 0);
        if (volume)
            m_core.m_pDataUnit->SaveParam(&volume);
        // The parameters describe the one data unit, so the first shown unit that needs them is
        // enough.
        break;
    }
    for (const auto& pane : m_core.m_arrPane) {
        CVFunctionUnit* unit = PaneUnit(pane.get());
        if (unit == nullptr)
            continue;
        const CString name = unit->GetFUName();
        // The element is added even for a unit whose state is not written, for example a 3D one
        // while 3D saving is off; it then carries only the name.
        IXMLDOMNodePtr element = AppendChildElement(node, L"FU", name, 0);
        if (element && (m_monitor.Is2DFUName(name) || (with3D && m_monitor.Is3DFUName(name))))
            unit->SaveFUToDemoFolder(&element);
    }
}

// The volume parameters go into the data unit first, then each unit reads its element, and only
// then are the units started.
void CVMonitorStates::LoadVolumeDataParam(IXMLDOMNodePtr node)
{
    if (!node)
        return;
    IXMLDOMNodePtr volume = SelectSingleNode(node, L"VolumeData");
    if (volume && m_core.m_pDataUnit != nullptr)
        m_core.m_pDataUnit->LoadParam(&volume);
    std::vector<IXMLDOMNodePtr> elements = DemoFolderElements(node);
    std::vector<CVFunctionUnit*> units;
    for (size_t k = 0; k < elements.size(); ++k) {
        CVFunctionUnit* unit = PaneUnit(m_core.m_arrPane[k].get());
        if (unit == nullptr)
            continue;
        unit->LoadFUToDemoFolder(&elements[k]);
        units.push_back(unit);
    }
    // A separate pass, so that no unit starts before the others have read their saved state. The
    // 3D units are also reloaded after their start.
    for (CVFunctionUnit* unit : units) {
        unit->Start();
        if (m_monitor.Is3DFUName(unit->GetFUName()))
            unit->ReloadFU();
    }
}

// The current study supplies the open mode, data object and folder for the request. Mode 0 and
// mode 1 each have their own action, and any other mode sends an empty one. An empty result stands
// for a missing manipulator or study, no answer, or an answer that was not accepted.
IXMLDOMNodePtr CVMonitorStates::RequestNewExam(const CString& studyKey, CVDataStudyInfo* current)
{
    CVDataManipulator* manipulator = vvirtualmonitorrecords::Manipulator();
    if (manipulator == nullptr || current == nullptr)
        return IXMLDOMNodePtr();
    const int mode = current->Record().GetOpenMode();
    const CString action = mode == 0 ? CString(L"STUDY_INFO3") : mode == 1 ? CString(L"STUDY_INFO_KO") : CString();
    IXMLDOMNodePtr answer = manipulator->RequestNewExamToWorklist(studyKey, current->GetWDataObject(), mode, action,
                                                                  current->Record().GetFolderName());
    return answer && manipulator->AcceptsUnmigratedStudies(answer) ? answer : IXMLDOMNodePtr();
}

// Gives -1 without a manipulator, the same value OpenData takes as a sign not to try the data unit
// again.
int CVMonitorStates::OpenRelatedExam(int frame, int position)
{
    CVDataManipulator* manipulator = vvirtualmonitorrecords::Manipulator();
    return manipulator != nullptr ? manipulator->OpenRelatedExam(frame, position, nullptr, CString(), nullptr) : -1;
}

// Only a study the viewer already lists for the current patient, as one of the current study's
// related exams, is asked for: a saved layout may name any key, and another patient's study
// must not join this one.
bool CVMonitorStates::AsksForSavedStudy(const CString& studyKey, const CVDataStudyInfo& current)
{
    for (int i = 0; i < current.GetRelatedExamCount(); ++i)
        if (const CVDataStudyInfo* exam = current.GetRelatedExam(i);
            exam != nullptr && exam->GetStudyKey() == studyKey && exam->GetPatientID() == current.GetPatientID())
            return true;
    ZeltoTraceEx(L"OpenData asks nothing for %s: no related exam of the current patient\n", studyKey.GetString());
    return false;
}

// The current study is dereferenced at once and must not be null; OpenData checks that before it
// calls.
void CVMonitorStates::AddRequestedStudy(const CString& studyKey, CVDataStudyInfo* current)
{
    if (!AsksForSavedStudy(studyKey, *current))
        return;
    IXMLDOMNodePtr answer = m_monitor.RequestNewExam(studyKey, current);
    if (!answer || !SelectSingleNode(answer, L"//response[@status='SUCCESS']"))
        return;
    IXMLDOMNodeListPtr studies = SelectNodes(answer, L"//study");
    bool added = false;
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        auto record = std::make_unique<CVDataStudyInfo>(studies->Getitem(i), 0);
        // Only the study asked for, of the current study's own patient, becomes its related
        // exam, and only once: an answer may carry others.
        if (added || record->GetStudyKey() != studyKey || record->GetPatientID() != current->GetPatientID()) {
            ZeltoTraceEx(L"OpenData passes over the answered study %s\n", record->GetStudyKey().GetString());
            continue;
        }
        record->SetStudyStatus();
        record->SetBookmark(1);
        record->Record().SetStudyGroupID(current->Record().GetStudyGroupID());
        // A nonzero result means the list has taken the record over, so the pointer is released to
        // avoid deleting it twice. Otherwise the record is deleted at the end of this round.
        if (current->AddRelatedExam(record.get(), 0) != 0)
            record.release();
        // Set whether or not the list took the record, so a second copy in the same answer is not
        // tried.
        added = true;
    }
}

CVDataStudyInfo* CVMonitorStates::ReportedStudy()
{
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    return manager != nullptr
               ? vvirtualmonitorrecords::FindStudy(manager->GetMonitorStudyKey(m_monitor.GetFirstMonitor()))
               : nullptr;
}

// Does nothing without a UID element. The keys are read before the panes and toolbars are rebuilt,
// and the data unit is created last, directly or after opening the related exam.
void CVMonitorStates::OpenData(IXMLDOMNodePtr node)
{
    using namespace vvirtualmonitorrecords;
    IXMLDOMNodePtr uid = node ? SelectSingleNode(node, L"UID") : IXMLDOMNodePtr();
    if (!uid)
        return;
    m_core.m_strStudyUID = Attribute(uid, L"Study");
    m_core.m_strSeriesKey = Attribute(uid, L"Series");
    m_core.m_strDimensionKey = Attribute(uid, L"Demension");
    m_core.m_strSequenceKey = Attribute(uid, L"Sequence");
    const CString studyKey = Attribute(uid, L"studykey");
    CVDataManager* data = Data();
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByKey(studyKey) : nullptr;
    // A request is made only for a key that is given but not loaded. The study variable stays null
    // afterwards, so the series check below is passed over for a study fetched here.
    if (!studyKey.IsEmpty() && study == nullptr && data != nullptr)
        if (CVDataStudyInfo* current = data->GetCurrentStudy())
            AddRequestedStudy(studyKey, current);
    RebuildPanesFromRecords();
    RebuildToolbarsForKeys();
    bool waiting = false;
    // The check is left out when the series key equals the study UID, ignoring case, since such a
    // key names no single series to look up.
    if (study != nullptr && m_core.m_strStudyUID.CompareNoCase(m_core.m_strSeriesKey) != 0) {
        CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(study->GetSeriesIndex(m_core.m_strSeriesKey, 1));
        if (series == nullptr || series->GetInstanceCount() == 0) {
            // A series that is known but has no instances yet leads to status 2003, one that is
            // not found to 2002. Either way the key is emptied, which ends the opening below.
            waiting = series != nullptr;
            m_core.m_strSeriesKey.Empty();
        }
    }
    if (m_core.m_strStudyUID.IsEmpty() || m_core.m_strSeriesKey.IsEmpty()) {
        m_monitor.SetLoadingStatus(waiting ? 2003 : 2002);
        return;
    }
    IXMLDOMNodePtr element = SelectSingleNode(node, L"DataUnit");
    if (element && data != nullptr)
        m_core.m_pDataUnit =
            data->CreateDataUnitFromXML(m_core.m_strStudyUID, m_core.m_strSeriesKey, m_core.m_strSequenceKey, element);
    CVDataStudyInfo* reported = ReportedStudy();
    CVDataStudyInfo* related = reported != nullptr ? reported->GetRelatedExam(m_core.m_strStudyUID) : nullptr;
    if (m_core.m_pDataUnit != nullptr) {
        // The volume object and parameters are reset on the new data unit before it is used.
        m_core.m_pDataUnit->ResetVolumeObject(0);
        m_core.m_pDataUnit->ResetParameters(0);
        if (related != nullptr)
            related->SetBookmark(1);
    } else if (related != nullptr) {
        int position = 0;
        // OpenRelatedExam takes a place in the list and not a study, so the exam found by its UID
        // is counted out here. If it is the third in the list, position ends at 2.
        while (position < reported->GetRelatedExamCount() && reported->GetRelatedExam(position) != related)
            ++position;
        // Second attempt at the data unit, made once the related exam has been opened.
        if (m_monitor.OpenRelatedExam(m_monitor.GetFirstMonitor(), position) != -1 && element && data != nullptr)
            m_core.m_pDataUnit = data->CreateDataUnitFromXML(m_core.m_strStudyUID, m_core.m_strSeriesKey,
                                                             m_core.m_strSequenceKey, element);
    }
    // The study is looked up again by UID, because opening the related exam may have added it
    // since the first lookup.
    m_monitor.Data().StartPollingIfNearLine(FindStudy(m_core.m_strStudyUID), CVMonitorCore::kNearLinePollMs);
}
