#include "api/study/VDataStudyInfo.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVObserver.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"

#include <cwchar>

namespace datastudyinfo {

constexpr unsigned int kParamImage = 10412;
constexpr unsigned int kParamNoImage = 10424;

template <typename T>
T* At(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

IVDataManager* DataManager()
{
    return GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
}

IVRelationManager* RelationManager()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

} // namespace datastudyinfo

CVDataStudyInfo::CVDataStudyInfo()
{
    if (IVDataManager* manager = datastudyinfo::DataManager())
        m_nDataUID = manager->GetNewDataUID();
    m_dimensionIndexRoot = CreateXMLDocument(L"D", TRUE);
}

CVDataStudyInfo::~CVDataStudyInfo()
{
    m_imageSeries.clear();
    m_nonImageSeries.clear();
    m_srSeries.clear();
    m_ecgSeries.clear();
    // After every series that lists them.
    m_combinedSeries.clear();
    m_relatedExams.clear();
    m_dimensionInfos.clear();
    m_dimensionIndexValues.clear();
    m_dimensionIndexRoot.Release();
    m_csRelatedExams.clear();
    m_heldRelatedExams.clear();
}

int CVDataStudyInfo::ProcessRelation(unsigned int type, void* member)
{
    auto* observer = static_cast<IVObserver*>(member);
    if (type == 1)
        Attach(observer);
    else if (type == 2)
        Detach(observer);
    return 1;
}

int CVDataStudyInfo::CleanUp()
{
    IVRelationManager* relations = datastudyinfo::RelationManager();
    if (relations == nullptr)
        return 2;
    IVData* self = this;
    // Collected first: clearing an entry must not disturb the manager's search.
    std::vector<int> ids;
    for (int id = relations->GetFirstRelationID(self); id != -1; id = relations->GetNextRelationID(self))
        ids.push_back(id);
    for (int id : ids)
        relations->SetData(id, nullptr, 0);
    return 2;
}

int CVDataStudyInfo::TransferData(const _CALLERID& caller, void* data, unsigned int length, int reserved, int value)
{
    if (caller.volumeId != m_nDataUID)
        return 0;
    IVRelationManager* relations = datastudyinfo::RelationManager();
    IVParameter* parameter = relations != nullptr ? relations->GetParamSet(caller.relationId, 0) : nullptr;
    std::uint64_t id = CVParamIDGen::GenID(CString(), 0,
                                           data != nullptr ? datastudyinfo::kParamImage : datastudyinfo::kParamNoImage,
                                           caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    if (parameter != nullptr) {
        int extra[2] = {caller.imageIndex, length == 1 ? value : 0};
        parameter->SetParam(id, data, extra);
    }
    return 2;
}

CVDataSeriesInfo* CVDataStudyInfo::GetSeriesInfo(int index) const
{
    return datastudyinfo::At(m_imageSeries, index);
}

CVDataSeriesInfo* CVDataStudyInfo::GetNonImageSeriesInfoByIndex(int index) const
{
    return datastudyinfo::At(m_nonImageSeries, index);
}

CVDataSeriesInfo* CVDataStudyInfo::GetSRSeriesInfoByIndex(int index) const
{
    return datastudyinfo::At(m_srSeries, index);
}

CVDataSeriesInfo* CVDataStudyInfo::GetECGSeriesInfoByIndex(int index) const
{
    return datastudyinfo::At(m_ecgSeries, index);
}

CDcmObject* CVDataStudyInfo::GetGSPS(int index) const
{
    return datastudyinfo::At(m_presentationStates, index);
}

CVDataStudyInfo* CVDataStudyInfo::GetRelatedExam(int index) const
{
    return datastudyinfo::At(m_relatedExams, index);
}

CVDataStudyInfo* CVDataStudyInfo::GetCSRelatedExam(int index) const
{
    return datastudyinfo::At(m_csRelatedExams, index);
}

CVDataSeriesInfo* CVDataStudyInfo::GetSeriesInfo(CString uid, int useOriginalUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesUID(useOriginalUID, -1) == uid)
                return series.get();
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVDataStudyInfo::GetSeriesInfo(CString seriesUID, CString sopInstanceUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesUID(1, -1) == seriesUID && series->GetInstanceInfo(sopInstanceUID) != nullptr)
                return series.get();
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVDataStudyInfo::GetSeriesInfoByKey(CString key) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesKey() == key)
                return series.get();
        }
    }
    return nullptr;
}

int CVDataStudyInfo::GetSeriesIndex(CString uid, int useOriginalUID) const
{
    for (const SeriesList* listed : Lists()) {
        const SeriesList& list = *listed;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->GetSeriesUID(useOriginalUID, -1) == uid)
                return static_cast<int>(i);
        }
    }
    return -1;
}

CVDataSeriesInfo* CVDataStudyInfo::GetNRemoveAtSeriesInfo(int index)
{
    if (datastudyinfo::At(m_imageSeries, index) == nullptr)
        return nullptr;
    const auto at = m_imageSeries.begin() + index;
    CVDataSeriesInfo* series = at->release();
    m_imageSeries.erase(at);
    return series;
}

CVDataSeriesInfo* CVDataStudyInfo::GetNRemoveAtSeriesInfo(CString uid, int useOriginalUID)
{
    CVDataSeriesInfo* series = GetSeriesInfo(uid, useOriginalUID);
    if (series == nullptr)
        return nullptr;
    for (SeriesList* list : {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == series) {
                it->release();
                list->erase(it);
                return series;
            }
        }
    }
    return series;
}

int CVDataStudyInfo::RemoveSeries(CVDataSeriesInfo* series)
{
    for (auto it = m_imageSeries.begin(); it != m_imageSeries.end(); ++it) {
        if (it->get() == series) {
            // Out of the list before it goes: its destructor must not find itself filed.
            const std::unique_ptr<CVDataSeriesInfo> removed = std::move(*it);
            m_imageSeries.erase(it);
            break;
        }
    }
    return 2;
}

void CVDataStudyInfo::DeleteSeries(CString uid)
{
    for (SeriesList* list : {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries}) {
        for (size_t i = list->size(); i-- > 0;) {
            if ((*list)[i]->GetSeriesUID(1, -1) != uid)
                continue;
            const std::unique_ptr<CVDataSeriesInfo> removed = std::move((*list)[i]);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

int CVDataStudyInfo::IsInSeriesList(CVDataSeriesInfo* series) const
{
    if (series == nullptr)
        return 1;
    const CString uid = series->GetSeriesUID(0, -1);
    int result = 1;
    for (const SeriesList* list : {&m_nonImageSeries, &m_srSeries, &m_ecgSeries, &m_imageSeries}) {
        for (const auto& listed : *list) {
            if (listed->GetSeriesUID(0, -1) == uid)
                result = listed->GetInstanceCount() == series->GetInstanceCount() ? -1 : 0;
        }
    }
    return result;
}

CVDataInstanceInfo* CVDataStudyInfo::GetInstanceInfo(CString seriesUID, CString sopInstanceUID) const
{
    for (const SeriesList* list : Lists()) {
        for (const auto& series : *list) {
            if (series->GetSeriesUID(1, -1) != seriesUID)
                continue;
            for (int i = 0; i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                if (instance == nullptr)
                    continue;
                const CString uid =
                    series->IsKOSeries() ? instance->Identity().GetKOSOPInstanceUID() : instance->GetSOPInstanceUID();
                if (uid == sopInstanceUID)
                    return instance;
            }
            return nullptr;
        }
    }
    return nullptr;
}

CVDataSeriesInfo* CVDataStudyInfo::GetCombineSourceSeries(CString uid) const
{
    for (const auto& series : m_imageSeries) {
        for (int i = 0; i < series->GetCombineSeriesCount(); ++i) {
            CVDataSeriesInfo* combined = series->GetCombinedSeriesInfo(i);
            if (combined != nullptr && combined->GetSeriesUID(0, -1) == uid)
                return series.get();
        }
    }
    return nullptr;
}

int CVDataStudyInfo::GetViewedFrameCount() const
{
    int count = 0;
    for (const auto& series : m_imageSeries)
        count += series->GetViewedFrameCount();
    return count;
}

void* CVDataStudyInfo::GetSeriesThumbnail(int index, const _CALLERID& caller)
{
    CVDataSeriesInfo* series = GetSeriesInfo(index);
    return series != nullptr ? series->GetThumbnail(caller) : nullptr;
}

void* CVDataStudyInfo::ReleaseSeriesThumbnail(int index, const _CALLERID& caller)
{
    if (CVDataSeriesInfo* series = GetSeriesInfo(index))
        series->ReleaseThumbnail(caller);
    return nullptr;
}

int CVDataStudyInfo::CompleteSeriesLoading(CString uid, int useOriginalUID)
{
    if (CVDataSeriesInfo* series = GetSeriesInfo(uid, useOriginalUID))
        series->ModifyStatus(0, 1);
    return 2;
}

void CVDataStudyInfo::SetBookmark(int bookmark)
{
    if (IVDataManager* manager = datastudyinfo::DataManager())
        manager->SetStudyBookmark(m_strStudyGroupID, m_strStudyUID, bookmark);
    m_nLocalBookmark = bookmark;
}

int CVDataStudyInfo::GetBookmark() const
{
    IVDataManager* manager = datastudyinfo::DataManager();
    if (manager != nullptr && manager->IsStudyBookmarked(m_strStudyGroupID, m_strStudyUID))
        return 1;
    return m_nLocalBookmark != 0 ? 1 : 0;
}

int CVDataStudyInfo::IsFromMainDB() const
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (profile == nullptr || profile->IsMainDBCheck() == 0)
        return 1;
    if (std::wcstol(m_strStudyKey.GetString(), nullptr, 10) <= 0 || !m_strCSCode.IsEmpty())
        return 0;
    return 1;
}

CString CVDataStudyInfo::GetRepresentModality() const
{
    // An archive's answer separates the study's modalities as DICOM does, by a backslash; the
    // disc catalogue joins them by a slash ("CT/SR/ECG"), and its whole text names no modality.
    const int cut = m_strModality.FindOneOf(L"\\/");
    return cut < 0 ? m_strModality : m_strModality.Left(cut);
}

void CVDataStudyInfo::CopyStringData(CVDataStudyInfo* target) const
{
    if (target == nullptr)
        return;
    target->m_strStudyGroupID = m_strStudyGroupID;
    target->m_strCompName = m_strCompName;
    target->m_strStudyComment = m_strStudyComment;
    target->m_strDemoFolderKey = m_strDemoFolderKey;
    CString CVDataStudyInfo::* const texts[] = {
        &CVDataStudyInfo::m_strPatientID,         &CVDataStudyInfo::m_strPatientName,
        &CVDataStudyInfo::m_strReasonOfExam,      &CVDataStudyInfo::m_strPatientBirthDate,
        &CVDataStudyInfo::m_strPatientAge,        &CVDataStudyInfo::m_strStudyUID,
        &CVDataStudyInfo::m_strStudyDate,         &CVDataStudyInfo::m_strPatientSex,
        &CVDataStudyInfo::m_strStudyDescription,  &CVDataStudyInfo::m_strModality,
        &CVDataStudyInfo::m_strStudyKey,          &CVDataStudyInfo::m_strStudyID,
        &CVDataStudyInfo::m_strReferDoctor,       &CVDataStudyInfo::m_strBodyPart,
        &CVDataStudyInfo::m_strAccessionNo,       &CVDataStudyInfo::m_strAETitle,
        &CVDataStudyInfo::m_strRequestName,       &CVDataStudyInfo::m_strReadDoctor,
        &CVDataStudyInfo::m_strOriginalPatientName, &CVDataStudyInfo::m_strOriginalPatientID,
        &CVDataStudyInfo::m_strSeriesCount,       &CVDataStudyInfo::m_strImageCount,
        &CVDataStudyInfo::m_strSpecialty,         &CVDataStudyInfo::m_strPerformDoctor,
        &CVDataStudyInfo::m_strPatientWeight,     &CVDataStudyInfo::m_strInstitution,
        &CVDataStudyInfo::m_strOperator,          &CVDataStudyInfo::m_strStudyStatus,
        &CVDataStudyInfo::m_strRequestDoctor,     &CVDataStudyInfo::m_strDepartment,
        &CVDataStudyInfo::m_strVerifyTime,        &CVDataStudyInfo::m_strOtherPatientID,
        &CVDataStudyInfo::m_strOtherPatientName,  &CVDataStudyInfo::m_strOtherPatientIDIssuer,
        &CVDataStudyInfo::m_strCSCode,            &CVDataStudyInfo::m_strCSName,
    };
    for (CString CVDataStudyInfo::* text : texts)
        target->*text = this->*text;
}

CString CVDataStudyInfo::GetDICOMSavePath() const
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, 0);
    return folder;
}

void CVDataStudyInfo::SetScoutImage(CString sopInstanceUID, CString seriesUID)
{
    m_strScoutSOPInstanceUID = sopInstanceUID;
    m_strScoutSeriesUID = seriesUID;
}

void CVDataStudyInfo::GetScoutImage(CString& sopInstanceUID, CString& seriesUID) const
{
    sopInstanceUID = m_strScoutSOPInstanceUID;
    seriesUID = m_strScoutSeriesUID;
}

int LateralityCodeFromText(CString text)
{
    text.TrimRight();
    if (text.CompareNoCase(L"L") == 0)
        return 0;
    if (text.CompareNoCase(L"R") == 0)
        return 1;
    if (text.CompareNoCase(L"B") == 0)
        return 2;
    return 255;
}
