/*
 * Splits a series' instances into repeated passes and, where the passes line up, regroups them by
 * slice position, then answers lookups on the result. MakeSequenceData builds both sets under the
 * series' instance lock and picks the current one; ReflashSequenceData discards the old sets
 * first. Lookups by sequence UID or plain index read the current set, the C-sequence ones read
 * m_cSequences whichever set is current, and the alternate search reads the other set. Discarded
 * sets move to m_retiredSequenceSets, which nothing here empties.
 */
#include "api/study/seriesinfo/sequences/VSeriesSequences.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/study/SequenceGrouping.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>
#include <mutex>

CVSeriesSequences::CVSeriesSequences(CVDataSeriesInfo& series) : m_series(series) {}

int CVSeriesSequences::FindSliceGap(std::vector<CVDataInstanceInfo*>& instances, double* gap)
{
    if (gap != nullptr)
        *gap = sequencegrouping::SliceGap(instances);
    return 2;
}

// Adds to whatever m_sequences already holds, so a regrouping goes through ReflashSequenceData,
// which empties the sets first.
void CVSeriesSequences::MakeSequenceData()
{
    using sequencegrouping::NumberedUID;
    std::lock_guard<std::recursive_mutex> lock(m_series.Instances().Mutex());
    std::vector<CVDataInstanceInfo*> candidates;
    bool multiFrame = false;
    sequencegrouping::CollectCandidates(m_series.Instances().Listed(), candidates, &multiFrame);
    std::vector<CVPoint3D<double>> positions(candidates.size());
    // candidates, positions and the later passes run in parallel: index k means the same instance
    // in all three.
    for (size_t k = 0; k < candidates.size(); ++k)
        sequencegrouping::FirstFramePosition(candidates[k], &positions[k]);

    int starts = 0;
    int assigned = 0;
    // A single candidate has no neighbour to measure a gap to; starts then stays 0 and the check
    // below drops the grouping.
    if (candidates.size() >= 2) {
        double gap = sequencegrouping::kNoGap;
        FindSliceGap(candidates, &gap);
        const std::vector<int> passes = sequencegrouping::PassNumbers(positions, gap, &starts);
        const CString seriesUID = m_series.GetSeriesUID(0, -1);
        for (size_t k = 0; k < passes.size(); ++k) {
            AddSequenceInfo(&m_sequences, NumberedUID(seriesUID, passes[k]),
                            candidates[k]->Identity().GetSOPInstanceUIDForEnhance(), positions[k], gap);
            ++assigned;
        }
    }
    // As many sequences as assigned instances means that none has a second member, e.g. 4
    // instances in 4 sequences; without candidates or earlier entries the test is 0 == 0. Such a
    // result, multi-frame content or fewer than two starts leaves the series ungrouped.
    if (assigned == static_cast<int>(m_sequences.size()) || multiFrame || starts < 2) {
        RemoveSequenceInfo();
        return;
    }
    if (!sequencegrouping::DeriveCSequences(m_sequences, m_cSequences, m_series.GetSeriesUID(0, -1))) {
        // Passes that do not line up give no C-sequences; the passes themselves stay.
        RemoveCSequenceInfo();
        m_pCurrentSequenceSet = &m_sequences;
        return;
    }
    // The smaller set becomes current and a tie goes to the sequences. Three passes over 2
    // positions give 3 sequences and 2 C-sequences, so the C-sequences win; two passes over 3
    // positions keep the sequences.
    m_pCurrentSequenceSet = m_cSequences.size() < m_sequences.size() ? &m_cSequences : &m_sequences;
}

int CVSeriesSequences::ReflashSequenceData()
{
    // MakeSequenceData locks the same mutex again, which works because it is recursive. Holding it
    // across both calls keeps other holders from seeing the emptied sets in between.
    std::lock_guard<std::recursive_mutex> lock(m_series.Instances().Mutex());
    RemoveSequenceInfo();
    MakeSequenceData();
    return 0;
}

void CVSeriesSequences::RemoveSequenceInfo()
{
    RemoveCSequenceInfo();
    if (!m_sequences.empty()) {
        // The move hands over the vector's storage without copying entries, so the arrays inside
        // them keep their addresses. The member itself stays in place: an m_pCurrentSequenceSet
        // pointing at it remains valid and counts 0.
        m_retiredSequenceSets.push_back(std::move(m_sequences));
        m_sequences.clear();
    }
}

void CVSeriesSequences::RemoveCSequenceInfo()
{
    if (!m_cSequences.empty()) {
        m_retiredSequenceSets.push_back(std::move(m_cSequences));
        m_cSequences.clear();
    }
}

// Entries stand in the order in which their UIDs first occur, since an unknown UID is appended.
// Returns 2 either way.
int CVSeriesSequences::AddSequenceInfo(SequenceSet* set, const CString& sequenceUID, const CString& instanceUID,
                                       CVPoint3D<double> position, double spacing)
{
    const CString& seriesUID = m_series.Attributes().GetSeriesUID(0);
    const auto entry = std::find_if(set->begin(), set->end(),
                                    [&](const _SEQUENCE_INFO& e) { return e.strSequenceUID == sequenceUID; });
    if (entry == set->end()) {
        _SEQUENCE_INFO fresh;
        fresh.strSequenceUID = sequenceUID;
        fresh.dSpacing = spacing;
        sequencegrouping::AppendMember(fresh, instanceUID, seriesUID, position);
        set->push_back(std::move(fresh));
        return 2;
    }
    sequencegrouping::AppendMember(*entry, instanceUID, seriesUID, position);
    for (CString& uid : entry->seriesUIDs) {
        if (uid != seriesUID)
            uid = seriesUID;
    }
    entry->dSpacing = spacing;
    return 2;
}

int CVSeriesSequences::GetSequenceCount() const
{
    return m_pCurrentSequenceSet != nullptr ? static_cast<int>(m_pCurrentSequenceSet->size()) : 0;
}

CString CVSeriesSequences::GetSequenceUID(int index) const
{
    if (m_pCurrentSequenceSet == nullptr || index < 0 || index >= static_cast<int>(m_pCurrentSequenceSet->size()))
        return CString();
    return (*m_pCurrentSequenceSet)[static_cast<size_t>(index)].strSequenceUID;
}

// Ignores case, whereas FindCurrentEntry compares with ==.
int CVSeriesSequences::GetSequenceIndex(const CString& uid) const
{
    if (uid.IsEmpty() || m_pCurrentSequenceSet == nullptr)
        return -1;
    for (size_t i = 0; i < m_pCurrentSequenceSet->size(); ++i) {
        if ((*m_pCurrentSequenceSet)[i].strSequenceUID.CompareNoCase(uid) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const _SEQUENCE_INFO* CVSeriesSequences::FindCurrentEntry(const CString& uid) const
{
    if (m_pCurrentSequenceSet == nullptr)
        return nullptr;
    for (const _SEQUENCE_INFO& entry : *m_pCurrentSequenceSet) {
        if (entry.strSequenceUID == uid)
            return &entry;
    }
    return nullptr;
}

// The index becomes the number at the end of a UID, not a position in the set: index 0 looks for
// the series UID followed by kFirstCSequenceNumber.
const _SEQUENCE_INFO* CVSeriesSequences::FindCSequenceByIndex(int index) const
{
    if (index < 0 || m_cSequences.empty())
        return nullptr;
    CString uid;
    uid.Format(L"%s.%d", m_series.Attributes().GetSeriesUID(0).GetString(),
               index + sequencegrouping::kFirstCSequenceNumber);
    for (const _SEQUENCE_INFO& entry : m_cSequences) {
        if (entry.strSequenceUID == uid)
            return &entry;
    }
    return nullptr;
}

CString* CVSeriesSequences::GetSequenceRefArr(const CString& uid, int& count) const
{
    return sequencegrouping::HandOut(FindCurrentEntry(uid), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVSeriesSequences::GetSequenceRefSeriesArr(const CString& uid, int& count) const
{
    return sequencegrouping::HandOut(FindCurrentEntry(uid), &_SEQUENCE_INFO::seriesUIDs, count);
}

CString* CVSeriesSequences::GetCSequenceRefArrBySequencIndex(int index, int& count) const
{
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::instanceUIDs, count);
}

CString* CVSeriesSequences::GetCSequenceRefSeriesArrBySequencIndex(int index, int& count) const
{
    return sequencegrouping::HandOut(FindCSequenceByIndex(index), &_SEQUENCE_INFO::seriesUIDs, count);
}

// Compares the same UID that MakeSequenceData files instances under. The result is a position in
// m_cSequences.
int CVSeriesSequences::GetCSequenceIndex(CVDataInstanceInfo* instance) const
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

const CVSeriesSequences::SequenceSet* CVSeriesSequences::AlternateSet() const
{
    if (m_pCurrentSequenceSet == nullptr)
        return nullptr;
    return m_pCurrentSequenceSet == &m_sequences ? &m_cSequences : &m_sequences;
}

// position receives the instance's place within the sequence found, not that sequence's index: a
// third member gives 2.
CString CVSeriesSequences::FindAlternateSequenceWithInstance(const CString& instanceUID, int* position) const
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

int CVSeriesSequences::ChangeSequenceMode()
{
    if (m_pCurrentSequenceSet == nullptr)
        return 0;
    m_pCurrentSequenceSet = m_pCurrentSequenceSet == &m_sequences ? &m_cSequences : &m_sequences;
    return 1;
}

int CVSeriesSequences::IsCSequence() const
{
    return m_pCurrentSequenceSet == &m_cSequences ? 1 : 0;
}
