// The data manager as factory and owner of the data units the monitors show.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXLogManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "api/host/ViewCommandIds.h"

namespace vdatamanagerunits {

// Does nothing when there is no log manager, so creating units does not depend on logging.
void Log(LPCWSTR title, const CString& text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(3, 2, L"CVDataManager::CreateDataUnit", title, text);
}

} // namespace vdatamanagerunits

// Needs a study that is already loaded and returns null otherwise. The new unit is owned by
// m_dataUnits; the caller gets a borrowed pointer that must not be deleted and is given back
// through RemoveDataUnit.
CVDataUnit* CVDataManager::CreateDataUnit(CString studyUID, CString seriesUID, CString sequenceUID, int mode,
                                          int parameter)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    if (study == nullptr)
        return nullptr;
    vdatamanagerunits::Log(L"Start", CString());
    // Each unit gets a fresh UID, so two units of the same series can be told apart.
    CVDataUnit* unit =
        m_dataUnits.Add(std::make_unique<CVDataUnit>(study, seriesUID, sequenceUID, GetNewDataUID(), mode, parameter));
    CString text;
    // The format takes character pointers, hence GetString on both values. A unit without a base
    // study is logged as "InvalidStudy".
    text.Format(L"[Acc#:%s][Series:%s]",
                unit->GetBaseStudy() != nullptr ? unit->GetBaseStudy()->Record().GetAccessionNo().GetString()
                                                : L"InvalidStudy",
                seriesUID.GetString());
    vdatamanagerunits::Log(L"End", text);
    return unit;
}

// Same ownership and same null result as CreateDataUnit, but the unit is built from a presentation
// state agent and no log entry is written.
CVDataUnit* CVDataManager::CreateDataUnitFromPS(CString studyUID, CString seriesUID, CVPresentationStateAgent* agent)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    return study != nullptr ? m_dataUnits.Add(std::make_unique<CVDataUnit>(study, seriesUID, GetNewDataUID(), agent))
                            : nullptr;
}

CVDataUnit* CVDataManager::CreateDataUnitFromXML(CString studyUID, CString seriesUID, CString sequenceUID,
                                                 IXMLDOMNodePtr node)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    return study != nullptr
               ? m_dataUnits.Add(std::make_unique<CVDataUnit>(study, seriesUID, sequenceUID, GetNewDataUID(), &node))
               : nullptr;
}

// Covers both lists, since the caller need not know which one holds the unit. Returns 2 if either
// held it, else 0.
int CVDataManager::RemoveDataUnit(CVDataUnit* unit)
{
    const bool held = m_dataUnits.Remove(unit);
    // The capture list is asked first in this expression; with held in front, a unit found in the
    // first list would skip the second removal.
    return m_captureUnits.Remove(unit) || held ? 2 : 0;
}

// A capture of a copied instance owns its copied study; without copy the caller owns the unit.
CVDataUnit* CVDataManager::CreateCaptureDataUnit(CVDataInstanceInfo* instance, int copy)
{
    // An instance without parent study or series is treated like a call without copy: the caller
    // gets an empty unit that neither list holds, so RemoveDataUnit would return 0 for it.
    if (copy == 0 || instance == nullptr || instance->Identity().GetParentStudy() == nullptr ||
        instance->GetParentSeries() == nullptr)
        return new CVDataUnit();
    // The copies stay in unique pointers until their new owner has them, so returning early frees
    // them.
    auto study = std::make_unique<CVDataStudyInfo>();
    instance->Identity().GetParentStudy()->CopyStringData(study.get());
    auto series = std::make_unique<CVDataSeriesInfo>();
    instance->GetParentSeries()->CopyStringData(series.get());
    series->SetParentStudy(study.get());
    // A plain pointer is kept because the unique pointer is empty after the release below.
    CVDataSeriesInfo* kept = series.get();
    // Nonzero means the study took the series and now owns it, so it must be released here or it
    // would be deleted twice.
    if (study->AddSeries(series.get(), 0) != 0)
        series.release();
    else
        kept = nullptr;
    if (kept == nullptr)
        return nullptr;
    // Its parent series is kept, which owns it from here.
    auto* copied = new CVDataInstanceInfo(instance, kept, instance->GetInstanceIndex(), 0, 0);
    kept->AddInstance(copied);
    auto unit = std::make_unique<CVDataUnit>(copied);
    unit->SetGlobalCaptureData(1);
    // Let go only after the unit exists; had building it failed with an exception, the copied
    // study would still be freed.
    study.release();
    return m_captureUnits.Add(std::move(unit));
}

int CVDataManager::AddSeriesToStudy(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    if (study == nullptr || series == nullptr)
        return 0;
    study->AddSeries(series, 0);
    // Runs after the series has joined the study and before the layout is told, so the layout
    // updates with the presentation states already loaded.
    LoadPresentationStates(study);
    if (auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kLayoutStudyDataChanged, study, nullptr, nullptr);
    return 2;
}

// Unlike AddSeriesToStudy it loads no presentation states, and a series the study does not take
// ends the call with 0 before the layout hears of it.
int CVDataManager::AddKeyObjectSeries(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    if (study == nullptr || series == nullptr || study->AddSeries(series, 0) == 0)
        return 0;
    if (auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kLayoutStudyDataChanged, study, nullptr, nullptr);
    return 1;
}

int CVDataManager::CreateSeries(CVDataStudyInfo* study, CString* paths, int count)
{
    if (study == nullptr || paths == nullptr || count <= 0)
        return 0;
    // Built from the file paths and freed on return unless the study takes it. The layout is not
    // notified here.
    auto series = std::make_unique<CVDataSeriesInfo>(paths, count, study);
    if (study->AddSeries(series.get(), 0) != 0)
        series.release();
    return 2;
}

// With related exams opened along, the key of the first loaded study of the same patient stands
// for the original; otherwise the given key comes back unchanged. An empty key gives an empty
// result.
CString CVDataManager::GetOriginalStudyKey(CString studyKey, CString patientID) const
{
    if (studyKey.IsEmpty())
        return CString();
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout != nullptr && layout->GetOpenRelatedExam() == 1) {
        for (int i = 0; i < GetLoadedStudyCount(); ++i) {
            const CVDataStudyInfo* study = GetLoadedStudy(i);
            if (study == nullptr || study->GetPatientID() != patientID)
                continue;
            // The first study of the patient settles the search. If it has no key, later ones are
            // not tried and the given key is returned.
            if (study->GetStudyKey().IsEmpty())
                break;
            ZeltoTraceEx(L"CVDataManager::GetOriginalStudyKey - Original Study ID => %s.\n",
                         study->Record().GetStudyID().GetString());
            return study->GetStudyKey();
        }
    }
    ZeltoTraceEx(L"CVDataManager::GetOriginalStudyKey - Original Study ID => self.\n");
    return studyKey;
}
