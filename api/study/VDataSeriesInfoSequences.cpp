// Sequences, sorting, thumbnails and presentation-state information of a series.
#include "api/study/VDataSeriesInfo.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/SequenceGrouping.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cmath>

namespace dataseriessequences {

using sequencegrouping::AppendMember;
using sequencegrouping::FirstFramePosition;
using sequencegrouping::kFirstCSequenceNumber;
using sequencegrouping::kNoGap;
using sequencegrouping::NumberedUID;

constexpr unsigned int kParamImage = 10412;
constexpr unsigned int kParamNoImage = 10424;

// Tells the caller's parameter of a thumbnail image, or of none.
void DeliverThumbnail(const _CALLERID& caller, void* image, int frameIndex)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* parameter = relations != nullptr ? relations->GetParamSet(caller.relationId, 0) : nullptr;
    if (parameter == nullptr)
        return;
    std::uint64_t id = CVParamIDGen::GenID(CString(), 0, image != nullptr ? kParamImage : kParamNoImage,
                                           caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    int extra[2] = {caller.imageIndex, frameIndex};
    parameter->SetParam(id, image, extra);
}

} // namespace dataseriessequences

int CVDataSeriesInfo::FindSliceGap(std::vector<CVDataInstanceInfo*>& instances, double* gap)
{
    if (gap != nullptr)
        *gap = sequencegrouping::SliceGap(instances);
    return 2;
}

void CVDataSeriesInfo::CollectCandidates(std::vector<CVDataInstanceInfo*>& candidates, bool* multiFrame)
{
    sequencegrouping::CollectCandidates(m_instances, candidates, multiFrame);
}

void CVDataSeriesInfo::MakeSequenceData()
{
    using namespace dataseriessequences;
    Lock lock(m_lock);
    std::vector<CVDataInstanceInfo*> candidates;
    bool multiFrame = false;
    CollectCandidates(candidates, &multiFrame);
    std::vector<CVPoint3D<double>> positions(candidates.size());
    for (size_t k = 0; k < candidates.size(); ++k)
        FirstFramePosition(candidates[k], &positions[k]);

    int starts = 0;
    int assigned = 0;
    if (candidates.size() >= 2) {
        double gap = kNoGap;
        FindSliceGap(candidates, &gap);
        const std::vector<int> passes = sequencegrouping::PassNumbers(positions, gap, &starts);
        const CString seriesUID = GetSeriesUID(0, -1);
        for (size_t k = 0; k < passes.size(); ++k) {
            AddSequenceInfo(&m_sequences, NumberedUID(seriesUID, passes[k]),
                            candidates[k]->Identity().GetSOPInstanceUIDForEnhance(), positions[k], gap);
            ++assigned;
        }
    }
    if (assigned == static_cast<int>(m_sequences.size()) || multiFrame || starts < 2) {
        RemoveSequenceInfo();
        return;
    }
    if (!MakeCSequenceDataFromSequenceData(&m_sequences, &m_cSequences)) {
        // Passes that do not line up give no C-sequences; the passes themselves stay.
        RemoveCSequenceInfo();
        m_pCurrentSequenceSet = &m_sequences;
        return;
    }
    m_pCurrentSequenceSet = m_cSequences.size() < m_sequences.size() ? &m_cSequences : &m_sequences;
}

int CVDataSeriesInfo::ReflashSequenceData()
{
    Lock lock(m_lock);
    RemoveSequenceInfo();
    MakeSequenceData();
    return 0;
}

void CVDataSeriesInfo::RemoveSequenceInfo()
{
    RemoveCSequenceInfo();
    if (!m_sequences.empty()) {
        m_retiredSequenceSets.push_back(std::move(m_sequences));
        m_sequences.clear();
    }
}

void CVDataSeriesInfo::RemoveCSequenceInfo()
{
    if (!m_cSequences.empty()) {
        m_retiredSequenceSets.push_back(std::move(m_cSequences));
        m_cSequences.clear();
    }
}

int CVDataSeriesInfo::AddSequenceInfo(SequenceSet* set, CString sequenceUID, CString instanceUID,
                                      CVPoint3D<double> position, double spacing)
{
    const auto entry = std::find_if(set->begin(), set->end(),
                                    [&](const _SEQUENCE_INFO& e) { return e.strSequenceUID == sequenceUID; });
    if (entry == set->end()) {
        _SEQUENCE_INFO fresh;
        fresh.strSequenceUID = sequenceUID;
        fresh.dSpacing = spacing;
        dataseriessequences::AppendMember(fresh, instanceUID, m_strSeriesUID, position);
        set->push_back(std::move(fresh));
        return 2;
    }
    dataseriessequences::AppendMember(*entry, instanceUID, m_strSeriesUID, position);
    for (CString& uid : entry->seriesUIDs) {
        if (uid != m_strSeriesUID)
            uid = m_strSeriesUID;
    }
    entry->dSpacing = spacing;
    return 2;
}

bool CVDataSeriesInfo::MakeCSequenceDataFromSequenceData(SequenceSet* sequences, SequenceSet* cSequences)
{
    return sequencegrouping::DeriveCSequences(*sequences, *cSequences, GetSeriesUID(0, -1));
}

int CVDataSeriesInfo::GetSequenceCount()
{
    return m_pCurrentSequenceSet != nullptr ? static_cast<int>(m_pCurrentSequenceSet->size()) : 0;
}

CString CVDataSeriesInfo::GetSequenceUID(int index)
{
    if (m_pCurrentSequenceSet == nullptr || index < 0 || index >= static_cast<int>(m_pCurrentSequenceSet->size()))
        return CString();
    return (*m_pCurrentSequenceSet)[static_cast<size_t>(index)].strSequenceUID;
}

int CVDataSeriesInfo::GetSequenceIndex(CString uid)
{
    if (uid.IsEmpty() || m_pCurrentSequenceSet == nullptr)
        return -1;
    for (size_t i = 0; i < m_pCurrentSequenceSet->size(); ++i) {
        if ((*m_pCurrentSequenceSet)[i].strSequenceUID.CompareNoCase(uid) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const _SEQUENCE_INFO* CVDataSeriesInfo::FindCurrentEntry(const CString& uid) const
{
    if (m_pCurrentSequenceSet == nullptr)
        return nullptr;
    for (const _SEQUENCE_INFO& entry : *m_pCurrentSequenceSet) {
        if (entry.strSequenceUID == uid)
            return &entry;
    }
    return nullptr;
}

const _SEQUENCE_INFO* CVDataSeriesInfo::FindCSequenceByIndex(int index) const
{
    if (index < 0 || m_cSequences.empty())
        return nullptr;
    CString uid;
    uid.Format(L"%s.%d", m_strSeriesUID.GetString(), index + dataseriessequences::kFirstCSequenceNumber);
    for (const _SEQUENCE_INFO& entry : m_cSequences) {
        if (entry.strSequenceUID == uid)
            return &entry;
    }
    return nullptr;
}


CString* CVDataSeriesInfo::GetSequenceRefArr(CString uid, int& count)
{
    return sequencegrouping::HandOut(FindCurrentEntry(uid), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVDataSeriesInfo::GetSequenceRefSeriesArr(CString uid, int& count)
{
    return sequencegrouping::HandOut(FindCurrentEntry(uid), &_SEQUENCE_INFO::seriesUIDs, count);
}

CString* CVDataSeriesInfo::GetCSequenceRefArrBySequencIndex(int index, int& count)
{
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVDataSeriesInfo::GetCSequenceRefSeriesArrBySequencIndex(int index, int& count)
{
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::seriesUIDs, count);
}

int CVDataSeriesInfo::GetCSequenceIndex(CVDataInstanceInfo* instance)
{
    if (instance == nullptr || m_cSequences.empty())
        return -1;
    const CString uid = instance->Identity().GetSOPInstanceUIDForEnhance();
    for (size_t i = 0; i < m_cSequences.size(); ++i) {
        const auto& members = m_cSequences[i].instanceUIDs;
        if (std::find(members.begin(), members.end(), uid) != members.end())
            return static_cast<int>(i);
    }
    return -1;
}

const CVDataSeriesInfo::SequenceSet* CVDataSeriesInfo::AlternateSet() const
{
    if (m_pCurrentSequenceSet == nullptr)
        return nullptr;
    return m_pCurrentSequenceSet == &m_sequences ? &m_cSequences : &m_sequences;
}

CString CVDataSeriesInfo::FindAlternateSequenceWithInstance(CString instanceUID, int* position)
{
    const SequenceSet* alternate = AlternateSet();
    if (alternate == nullptr) {
        if (position != nullptr)
            *position = -1;
        return CString();
    }
    for (const _SEQUENCE_INFO& entry : *alternate) {
        const auto found = std::find(entry.instanceUIDs.begin(), entry.instanceUIDs.end(), instanceUID);
        if (found == entry.instanceUIDs.end())
            continue;
        if (position != nullptr)
            *position = static_cast<int>(found - entry.instanceUIDs.begin());
        return entry.strSequenceUID;
    }
    return CString();
}

int CVDataSeriesInfo::ChangeSequenceMode()
{
    if (m_pCurrentSequenceSet == nullptr)
        return 0;
    m_pCurrentSequenceSet = m_pCurrentSequenceSet == &m_sequences ? &m_cSequences : &m_sequences;
    return 1;
}

int CVDataSeriesInfo::IsCSequence() const
{
    return m_pCurrentSequenceSet == &m_cSequences ? 1 : 0;
}

template <typename Key>
void CVDataSeriesInfo::SortInstances(Key key)
{
    {
        Lock lock(m_lock);
        // Stable and ascending; null entries go to the end.
        std::stable_sort(m_instances.begin(), m_instances.end(), [&](CVDataInstanceInfo* a, CVDataInstanceInfo* b) {
            if (a == nullptr || b == nullptr)
                return a != nullptr && b == nullptr;
            return key(a) < key(b);
        });
        SetMinOrdinal();
        UpdateSOPIndexPositions();
    }
}

int CVDataSeriesInfo::SortInstanceByImageNo()
{
    SortInstances([](CVDataInstanceInfo* i) { return i->GetInstanceNo(); });
    return 2;
}

int CVDataSeriesInfo::SortInstanceByOrdinal()
{
    SortInstances([](CVDataInstanceInfo* i) { return i->Identity().GetOrdinal(); });
    return 2;
}

CVDataInstanceInfo* CVDataSeriesInfo::ThumbnailInstance()
{
    return GetInstanceInfo(m_nInstanceCount / 2);
}

CString CVDataSeriesInfo::ThumbnailCallerText(const _CALLERID& caller, int frame) const
{
    const unsigned int dataUID = m_pParentStudy != nullptr ? m_pParentStudy->GetDataUID() : 0;
    CString text;
    text.Format(L"%d/%d/%d/%d/%d/%d", static_cast<int>(dataUID), caller.viewId, caller.relationId,
                caller.imageIndex, m_nInstanceCount / 2, frame);
    return text;
}

void* CVDataSeriesInfo::GetThumbnail(const _CALLERID& caller)
{
    CVDataInstanceInfo* instance = ThumbnailInstance();
    if (instance == nullptr)
        return nullptr;
    const int frameIndex = instance->GetFrameCount() / 2;
    CVDataFrameInfo* frame = instance->GetFrameInfo(frameIndex);
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (frame == nullptr || loader == nullptr)
        return nullptr;
    CString callerText = ThumbnailCallerText(caller, frameIndex);
    CString mode = L"1";
    void* image = nullptr;
    const int answer = loader->Request(corbant::kLoaderRequestFrame, frame, callerText, mode, &image, 0, 0, 0);
    if (image != nullptr || answer == 0)
        dataseriessequences::DeliverThumbnail(caller, image, frameIndex);
    return nullptr;
}

int CVDataSeriesInfo::ReleaseThumbnail(const _CALLERID& caller)
{
    CVDataInstanceInfo* instance = ThumbnailInstance();
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (instance == nullptr || loader == nullptr)
        return 2;
    // The frame and caller text that GetThumbnail asked for.
    const int frameIndex = instance->GetFrameCount() / 2;
    CVDataFrameInfo* frame = instance->GetFrameInfo(frameIndex);
    if (frame == nullptr)
        return 2;
    void* frames[1] = {frame};
    CString texts[1] = {ThumbnailCallerText(caller, frameIndex)};
    loader->ReleaseRequest(corbant::kLoaderReleaseFrames, frames, texts, 1);
    return 2;
}

int CVDataSeriesInfo::PutGSPSLink(const CString& sopInstanceUID, int first, int second)
{
    Lock lock(m_lock);
    if (CVDataInstanceInfo* instance = GetInstanceInfo(FindSOPIndex(sopInstanceUID)))
        return instance->ViewState().PutGSPSLink(first, second) == 2 ? 2 : 0;
    return 0;
}

int CVDataSeriesInfo::WritePSInfo(IXMLDOMNodePtr parent)
{
    Lock lock(m_lock);
    IXMLDOMNodePtr series = AppendChildElement(parent, L"series", L"", 0);
    AppendChildElement(series, L"series_key", m_strSeriesKey, 0);
    if (m_nPSUpdated != 0 && series) {
        for (int i = 0; i < m_nInstanceCount; ++i) {
            if (CVDataInstanceInfo* instance = GetInstanceInfo(i))
                instance->Readers().WritePSInfo(series);
        }
    }
    return 2;
}
