// The two groupings of a series' repeated passes over the same slice positions: the sequences
// (one a pass) and the C-sequences (one a slice position across the passes), and which of the
// two the series goes by. Arrays handed out stay readable for as long as the series lives,
// also after the groupings are rebuilt.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "api/study/SequenceInfo.h"
#include "base/CString.h"

#include <vector>

class CVDataInstanceInfo;
class CVDataSeriesInfo;

class CORBANT_EXPORT CVSeriesSequences {
public:
    // series: the series whose instances are grouped; its lock guards the groupings.
    explicit CVSeriesSequences(CVDataSeriesInfo& series);
    CVSeriesSequences(const CVSeriesSequences&) = delete;
    CVSeriesSequences& operator=(const CVSeriesSequences&) = delete;

    int GetSequenceCount() const;
    CString GetSequenceUID(int index) const;
    int GetSequenceIndex(const CString& uid) const;
    CString* GetSequenceRefArr(const CString& uid, int& count) const;
    CString* GetSequenceRefSeriesArr(const CString& uid, int& count) const;
    CString* GetCSequenceRefArrBySequencIndex(int index, int& count) const;
    CString* GetCSequenceRefSeriesArrBySequencIndex(int index, int& count) const;
    int GetCSequenceIndex(CVDataInstanceInfo* instance) const;
    CString FindAlternateSequenceWithInstance(const CString& instanceUID, int* position) const;
    // Switches between the sequences and the C-sequences; 0 when there are none.
    int ChangeSequenceMode();
    int IsCSequence() const;
    // The gap between neighbouring slices of the instances.
    static int FindSliceGap(std::vector<CVDataInstanceInfo*>& instances, double* gap);

    // Groups the series' instances as they stand.
    void MakeSequenceData();
    int ReflashSequenceData();
    void RemoveSequenceInfo();

private:
    using SequenceSet = std::vector<_SEQUENCE_INFO>;

    void RemoveCSequenceInfo();
    int AddSequenceInfo(SequenceSet* set, const CString& sequenceUID, const CString& instanceUID,
                        CVPoint3D<double> position, double spacing);
    const SequenceSet* AlternateSet() const;
    const _SEQUENCE_INFO* FindCurrentEntry(const CString& uid) const;
    const _SEQUENCE_INFO* FindCSequenceByIndex(int index) const;

    CVDataSeriesInfo& m_series;
    SequenceSet* m_pCurrentSequenceSet = nullptr;
    SequenceSet m_sequences;
    SequenceSet m_cSequences;
    // Sets discarded by RemoveSequenceInfo: callers may still hold their arrays.
    std::vector<SequenceSet> m_retiredSequenceSets;
};
