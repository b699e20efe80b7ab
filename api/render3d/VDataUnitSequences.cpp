// The sequences of a combined selection: the passes over the same positions found among the
// unit's rows, and the positions across them.
#include "api/render3d/VDataUnit.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/SequenceGrouping.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>

namespace vdataunitsequences {

constexpr int kSelectAllSequencesOption = 4;

} // namespace vdataunitsequences

// While one series is shown, the sequence queries pass the question on to that series; the unit's
// own sets answer only otherwise. A null current set, as RemoveSequenceInfo leaves it, counts as
// no sequences.
int CVDataUnit::GetSequenceCount()
{
    if (ShowsOneSeries())
        return m_pSeries->GetSequenceCount();
    return m_pCurrentSequenceSet != nullptr ? static_cast<int>(m_pCurrentSequenceSet->size()) : 0;
}

int CVDataUnit::IsCSequence()
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().IsCSequence();
    return m_pCurrentSequenceSet != nullptr && m_pCurrentSequenceSet == &m_cSequences ? 1 : 0;
}

// Switches by pointing at the other of the two sets; nothing is rebuilt. An index taken before the
// switch refers to a different set afterwards, so the count and the UIDs have to be asked for
// again.
int CVDataUnit::ChangeSequenceMode()
{
    if (ShowsOneSeries())
        return m_pSeries->ChangeSequenceMode();
    if (m_pCurrentSequenceSet == nullptr)
        return 0;
    m_pCurrentSequenceSet = m_pCurrentSequenceSet == &m_sequences ? &m_cSequences : &m_sequences;
    return 1;
}

CString CVDataUnit::GetSequenceUID(int index)
{
    if (ShowsOneSeries())
        return m_pSeries->GetSequenceUID(index);
    if (m_pCurrentSequenceSet == nullptr || index < 0 || index >= static_cast<int>(m_pCurrentSequenceSet->size()))
        return CString();
    return (*m_pCurrentSequenceSet)[static_cast<size_t>(index)].strSequenceUID;
}

// The comparison ignores case and the first match counts. An empty UID is refused up front, so it
// cannot match an entry that has none.
int CVDataUnit::GetSequenceIndex(CString uid)
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().GetSequenceIndex(uid);
    if (uid.IsEmpty() || m_pCurrentSequenceSet == nullptr)
        return -1;
    for (size_t i = 0; i < m_pCurrentSequenceSet->size(); ++i)
        if ((*m_pCurrentSequenceSet)[i].strSequenceUID.CompareNoCase(uid) == 0)
            return static_cast<int>(i);
    return -1;
}

const _SEQUENCE_INFO* CVDataUnit::FindCurrentSequence(const CString& uid) const
{
    if (m_pCurrentSequenceSet == nullptr)
        return nullptr;
    for (const _SEQUENCE_INFO& entry : *m_pCurrentSequenceSet)
        if (entry.strSequenceUID == uid)
            return &entry;
    return nullptr;
}

// The index is an offset to a sequence number, not a place in m_cSequences: the UID is built from
// the study UID and the number, then searched for. Index 2 means number kFirstCSequenceNumber + 2,
// and the result is null when no entry has that number, however many entries there are.
const _SEQUENCE_INFO* CVDataUnit::FindCSequenceByIndex(int index) const
{
    if (index < 0 || m_cSequences.empty() || m_pStudy == nullptr)
        return nullptr;
    const CString uid = sequencegrouping::NumberedUID(m_pStudy->GetStudyUID(), index + sequencegrouping::kFirstCSequenceNumber);
    for (const _SEQUENCE_INFO& entry : m_cSequences)
        if (entry.strSequenceUID == uid)
            return &entry;
    return nullptr;
}

// HandOut gets the entry and the member to read from it, so the four array getters differ only in
// how they find the entry and which list they name. An unknown UID reaches HandOut as a null
// entry.
CString* CVDataUnit::GetSequenceRefArr(CString uid, int& count)
{
    if (ShowsOneSeries())
        return m_pSeries->GetSequenceRefArr(uid, count);
    return sequencegrouping::HandOut(FindCurrentSequence(uid), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVDataUnit::GetSequenceRefSeriesArr(CString uid, int& count)
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().GetSequenceRefSeriesArr(uid, count);
    return sequencegrouping::HandOut(FindCurrentSequence(uid), &_SEQUENCE_INFO::seriesUIDs, count);
}

CString* CVDataUnit::GetCSequenceRefArrBySequencIndex(int index, int& count)
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().GetCSequenceRefArrBySequencIndex(index, count);
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVDataUnit::GetCSequenceRefSeriesArrBySequencIndex(int index, int& count)
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().GetCSequenceRefSeriesArrBySequencIndex(index, count);
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::seriesUIDs, count);
}

// Returns the place of the first C-sequence whose members include the row's instance. An instance
// without a UID belongs to none.
int CVDataUnit::GetCSequenceIndex(int row)
{
    CVDataInstanceInfo* instance = row >= 0 ? GetInstanceInfo(static_cast<unsigned int>(row)) : nullptr;
    if (instance == nullptr)
        return -1;
    if (ShowsOneSeries())
        return m_pSeries->Sequences().GetCSequenceIndex(instance);
    const CString uid = instance->GetSOPInstanceUID();
    for (size_t i = 0; i < m_cSequences.size(); ++i) {
        const auto& members = m_cSequences[i].instanceUIDs;
        if (!uid.IsEmpty() && std::find(members.begin(), members.end(), uid) != members.end())
            return static_cast<int>(i);
    }
    return -1;
}

// Searches the set that is not current, which is the one that ChangeSequenceMode would make
// current. position receives the place of the instance within the sequence found: third in its
// list gives 2.
CString CVDataUnit::FindAlternateSequenceWithInstance(CString instanceUID, int* position)
{
    if (ShowsOneSeries())
        return m_pSeries->Sequences().FindAlternateSequenceWithInstance(instanceUID, position);
    if (m_pCurrentSequenceSet == nullptr) {
        if (position != nullptr)
            *position = -1;
        return CString();
    }
    const std::vector<_SEQUENCE_INFO>& other = m_pCurrentSequenceSet == &m_sequences ? m_cSequences : m_sequences;
    for (const _SEQUENCE_INFO& entry : other) {
        const auto found = std::find(entry.instanceUIDs.begin(), entry.instanceUIDs.end(), instanceUID);
        if (found == entry.instanceUIDs.end())
            continue;
        if (position != nullptr)
            *position = static_cast<int>(found - entry.instanceUIDs.begin());
        return entry.strSequenceUID;
    }
    return CString();
}

// Finds the sequence by its UID or makes it, then adds one member. Each call overwrites dSpacing,
// so the spacing of the last call stays.
int CVDataUnit::AddSequenceInfo(std::vector<_SEQUENCE_INFO>* list, CString sequenceUID, CString instanceUID,
                                CString seriesUID, CVPoint3D<double> position, double spacing)
{
    if (list == nullptr)
        return 0;
    const auto entry = std::find_if(list->begin(), list->end(),
                                    [&](const _SEQUENCE_INFO& e) { return e.strSequenceUID == sequenceUID; });
    if (entry == list->end()) {
        _SEQUENCE_INFO fresh;
        fresh.strSequenceUID = sequenceUID;
        fresh.dSpacing = spacing;
        sequencegrouping::AppendMember(fresh, instanceUID, seriesUID, position);
        list->push_back(std::move(fresh));
        return 2;
    }
    sequencegrouping::AppendMember(*entry, instanceUID, seriesUID, position);
    entry->dSpacing = spacing;
    return 2;
}

// The sets are moved aside, not destroyed. A moved vector keeps its buffer, so a pointer to one of
// its entries stays valid as long as the retired set is kept. The current pointer is dropped when
// it points at a set being emptied.
void CVDataUnit::RemoveSequenceInfo()
{
    RemoveCSequenceInfo();
    if (m_pCurrentSequenceSet == &m_sequences)
        m_pCurrentSequenceSet = nullptr;
    if (!m_sequences.empty()) {
        m_retiredSequenceSets.push_back(std::move(m_sequences));
        // The standard promises no particular content for a moved-from vector; clear makes sure
        // the next AddSequenceInfo starts from an empty one.
        m_sequences.clear();
    }
}

void CVDataUnit::RemoveCSequenceInfo()
{
    if (m_pCurrentSequenceSet == &m_cSequences)
        m_pCurrentSequenceSet = nullptr;
    if (!m_cSequences.empty()) {
        m_retiredSequenceSets.push_back(std::move(m_cSequences));
        m_cSequences.clear();
    }
}

int CVDataUnit::MakeCSequenceDataFromSequenceData(std::vector<_SEQUENCE_INFO>* sequences,
                                                  std::vector<_SEQUENCE_INFO>* cSequences)
{
    if (sequences == nullptr || cSequences == nullptr || m_pStudy == nullptr)
        return 0;
    // Passes that stop lining up keep the C-sequences made before them.
    sequencegrouping::DeriveCSequences(*sequences, *cSequences, m_pStudy->GetStudyUID());
    return 2;
}

// Splits the rows into passes over the same positions and builds one sequence per pass. The steps
// depend on each other: candidates give positions and a slice gap, these give each candidate a
// pass number, and only when the passes hold up are C-sequences derived and a current set chosen.
// The lock covers all of it, since m_rows is read here.
void CVDataUnit::MakeSequenceData()
{
    Lock lock(m_lock);
    std::vector<CVDataInstanceInfo*> rowInstances;
    for (const Row& row : m_rows) {
        CVDataFrameInfo* frame = !row.empty() ? row.front() : nullptr;
        rowInstances.push_back(frame != nullptr ? frame->GetParentInstance() : nullptr);
    }
    std::vector<CVDataInstanceInfo*> candidates;
    bool multiFrame = false;
    sequencegrouping::CollectCandidates(rowInstances, candidates, &multiFrame);
    std::vector<CVPoint3D<double>> positions(candidates.size());
    for (size_t k = 0; k < candidates.size(); ++k)
        sequencegrouping::FirstFramePosition(candidates[k], &positions[k]);
    int starts = 0;
    int placed = 0;
    const CString base = m_pStudy != nullptr ? m_pStudy->GetStudyUID() : CString();
    if (candidates.size() >= 2) {
        const double gap = sequencegrouping::SliceGap(candidates);
        const std::vector<int> passes = sequencegrouping::PassNumbers(positions, gap, &starts);
        // Without a study UID no sequence UID can be built, so no candidate is placed.
        for (size_t k = 0; k < passes.size() && !base.IsEmpty(); ++k) {
            CVDataSeriesInfo* series = candidates[k]->GetParentSeries();
            if (series == nullptr)
                continue;
            AddSequenceInfo(&m_sequences, sequencegrouping::NumberedUID(base, passes[k]),
                            candidates[k]->Identity().GetSOPInstanceUIDForEnhance(), series->GetSeriesUID(0, -1),
                            positions[k], gap);
            ++placed;
        }
    }
    // placed counts members, so when it equals the number of sequences each has a single member
    // and nothing repeats. Six images in two passes of three give 6 against 2 and are kept; three
    // images with three different pass numbers give 3 against 3 and are dropped. A multi-frame
    // image or fewer than two starts drops the sequences as well.
    if (placed == static_cast<int>(m_sequences.size()) || multiFrame || starts < 2) {
        RemoveSequenceInfo();
        return;
    }
    MakeCSequenceDataFromSequenceData(&m_sequences, &m_cSequences);
    m_pCurrentSequenceSet = m_cSequences.size() < m_sequences.size() ? &m_cSequences : &m_sequences;
    CVDataInstanceInfo* first = rowInstances.empty() ? nullptr : rowInstances.front();
    CVDataSeriesInfo* series = first != nullptr ? first->GetParentSeries() : nullptr;
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || series == nullptr)
        return;
    CString selectAll;
    layout->GetDefaultLayoutOption(selectAll, series->GetModality(), vdataunitsequences::kSelectAllSequencesOption);
    // wcstol gives 0 for a text without a leading number, so an empty or unreadable option leaves
    // m_strSequenceUID as it was.
    if (std::wcstol(selectAll.GetString(), nullptr, 10) == 1)
        m_strSequenceUID = (*m_pCurrentSequenceSet)[0].strSequenceUID;
}
