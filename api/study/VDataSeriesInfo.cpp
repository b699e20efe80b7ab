/*
 * Builds a series from a worklist element or from files, takes instances out of it and tears it
 * down, leaving the detailed work to its parts and to short-lived reader and presentation objects.
 * The three public removals differ only in the test they hand to RemoveInstances, which also drops
 * what was derived from the instances. Removal and destruction share one rule: records leave the
 * list first and are deleted only once the series' lock is free.
 */
#include "api/study/VDataSeriesInfo.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVGPUManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/seriesinfo/presentation/VSeriesPresentation.h"
#include "api/study/seriesinfo/reader/VSeriesReader.h"

#include <functional>

namespace dataseriesinfo {

void DestroyHalfVolume(const CString& seriesUID)
{
    // Without a GPU manager there is nothing to destroy and the call does nothing.
    if (auto* gpu = GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager))
        gpu->DestroyHalfVolume(seriesUID);
}

// Takes out the instances keep refuses, frees them outside the lock (an instance locks its
// pixel store as it goes, and the loader takes the series' lock under that store's), and drops
// what was built from them.
void RemoveInstances(CVDataSeriesInfo& series, const std::function<bool(CVDataInstanceInfo*)>& keep,
                     bool multiFrameOnly)
{
    CVSeriesInstances::Owned removed;
    // RemoveIf stands first in the condition so that it runs in every case. After a multi-frame
    // removal the flag is cleared even if RemoveIf returns false.
    if (series.Instances().RemoveIf(keep, multiFrameOnly, removed) || multiFrameOnly)
        series.SetMultiFrameFlag(0);
    CVSeriesInstances::Free(removed, L"RemoveInstanceInfo");
    DestroyHalfVolume(series.Attributes().GetSeriesUID(0));
    // The sequences group the series' instances, so they are dropped after each removal and no
    // grouping of the former list remains.
    series.Sequences().RemoveSequenceInfo();
}

} // namespace dataseriesinfo

// The parts keep references to this object and to each other, which is why a series can be neither
// copied nor assigned.
CVDataSeriesInfo::CVDataSeriesInfo() : m_instances(*this), m_attributes(m_instances), m_sequences(*this) {}

CVDataSeriesInfo::CVDataSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study, int openMode,
                                   CString onlyInstanceUID, int skipMultiFrameInstances)
    : CVDataSeriesInfo()
{
    // Set before reading, so that the reader finds the parent study in place while it creates the
    // instances.
    m_attributes.SetParentStudy(study);
    CVSeriesReader(*this).ReadWorklist(seriesNode, openMode, onlyInstanceUID, skipMultiFrameInstances);
}

CVDataSeriesInfo::CVDataSeriesInfo(CString* filePaths, int fileCount, CVDataStudyInfo* study) : CVDataSeriesInfo()
{
    m_attributes.SetParentStudy(study);
    CVSeriesReader(*this).ReadFiles(filePaths, fileCount);
}

CVDataSeriesInfo::~CVDataSeriesInfo()
{
    // The lists are taken under the lock and their records deleted outside it: an instance
    // locks its pixel store as it goes, and the loader takes this lock under that store's.
    CVSeriesInstances::Owned instances;
    CVSeriesCombination::Owned combined;
    {
        Lock lock(m_instances.Mutex());
        instances = m_instances.TakeAll();
        combined = m_combination.TakeAll();
    }
    CVSeriesInstances::Free(instances, L"~CVDataSeriesInfo");
    combined.clear();
    // Uses the attributes directly, which are still alive in the destructor's body; members go
    // only after it ends.
    dataseriesinfo::DestroyHalfVolume(m_attributes.GetSeriesUID(0));
}

CString CVDataSeriesInfo::GetSeriesUID(int original, int index)
{
    // A plain series has no referenced series, so index has no effect here; CVDataKOSeriesInfo
    // gives it a meaning.
    return m_attributes.GetSeriesUID(original);
}

int CVDataSeriesInfo::CreateInstance(IXMLDOMNodePtr seriesNode, int openMode)
{
    return CVSeriesReader(*this).CreateInstance(seriesNode, openMode);
}

void CVDataSeriesInfo::RefreshSeriesInfo(IXMLDOMNodePtr seriesNode)
{
    CVSeriesReader(*this).RefreshSeriesInfo(seriesNode);
}

void CVDataSeriesInfo::RemoveMultiFrameInstanceInfo()
{
    // The test names what stays: empty entries and instances with at most one frame. One with 2
    // frames goes.
    dataseriesinfo::RemoveInstances(
        *this, [](CVDataInstanceInfo* i) { return i == nullptr || i->GetFrameCount() <= 1; }, true);
}

void CVDataSeriesInfo::RemoveInstanceInfoExpectParam(CVDataInstanceInfo* keep)
{
    // The UID is copied before anything is removed. Instances are compared by UID and not by
    // address, so another record with the same UID stays too.
    const CString kept = keep != nullptr ? keep->GetSOPInstanceUID() : CString();
    dataseriesinfo::RemoveInstances(
        *this, [&](CVDataInstanceInfo* i) { return i == nullptr || i->GetSOPInstanceUID() == kept; }, false);
}

void CVDataSeriesInfo::RemoveInstanceInfoAll()
{
    dataseriesinfo::RemoveInstances(
        *this, [](CVDataInstanceInfo* i) { return i == nullptr; }, false);
}

int CVDataSeriesInfo::Is3DPossible() const
{
    // The modality must match exactly: 4 CT instances give 1, while 3 CT instances or 4 of
    // modality "CR" give 0.
    const CString& modality = m_attributes.GetModality();
    return m_instances.GetInstanceCount() >= 4 && (modality == L"CT" || modality == L"MR") ? 1 : 0;
}

int CVDataSeriesInfo::GetSeriesIndex(int original)
{
    CVDataStudyInfo* study = m_attributes.GetParentStudy();
    if (study == nullptr)
        return -1;
    return study->GetSeriesIndex(m_attributes.GetSeriesUID(original), original);
}

CString CVDataSeriesInfo::GetDICOMSavePath()
{
    CVDataStudyInfo* study = m_attributes.GetParentStudy();
    return study != nullptr ? study->GetDICOMSavePath() : CString();
}

int CVDataSeriesInfo::CopyStringData(CVDataSeriesInfo* target)
{
    if (target == nullptr)
        return 0;
    m_attributes.CopyTextsTo(target->m_attributes);
    // The lock is the target's, since its index is the one being replaced; this series' instances
    // are not touched.
    Lock lock(target->m_instances.Mutex());
    target->m_instances.NewSOPIndex();
    return 1;
}

void CVDataSeriesInfo::SetOrdinalUpdatedFlag(int updated)
{
    // The smallest ordinal is taken before the flag goes up, so whoever sees the flag set finds
    // the new value. Clearing the flag leaves the ordinal as it is.
    if (updated != 0)
        SetMinOrdinal();
    m_state.SetOrdinalUpdated(updated);
}

void* CVDataSeriesInfo::GetThumbnail(const _CALLERID& caller)
{
    // The presentation object lives for this one call, so GetThumbnail and ReleaseThumbnail share
    // no state through it.
    return CVSeriesPresentation(*this).GetThumbnail(caller);
}

int CVDataSeriesInfo::ReleaseThumbnail(const _CALLERID& caller)
{
    return CVSeriesPresentation(*this).ReleaseThumbnail(caller);
}

int CVDataSeriesInfo::PutGSPSLink(const CString& sopInstanceUID, int first, int second)
{
    return CVSeriesPresentation(*this).PutGSPSLink(sopInstanceUID, first, second);
}

int CVDataSeriesInfo::WritePSInfo(IXMLDOMNodePtr parent)
{
    return CVSeriesPresentation(*this).WritePSInfo(parent);
}
