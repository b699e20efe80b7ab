// How one-frame instances at repeated positions fall into passes (sequences) and positions
// across the passes (C-sequences): shared by the series record and the data unit, which keep
// lists of their own.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/study/SequenceInfo.h"
#include "base/CString.h"

#include <vector>

class CVDataInstanceInfo;

namespace sequencegrouping {

constexpr double kSamePosition = 1e-6;
constexpr double kNoGap = 10000000.0;
constexpr int kFirstCSequenceNumber = 1000;

// The sum of the absolute coordinate differences.
double L1(const CVPoint3D<double>& a, const CVPoint3D<double>& b);
// The frame-0 position; false when the instance has no frame 0.
bool FirstFramePosition(CVDataInstanceInfo* instance, CVPoint3D<double>* position);
// "base.number".
CString NumberedUID(const CString& base, int number);
void AppendMember(_SEQUENCE_INFO& entry, const CString& instanceUID, const CString& seriesUID,
                  const CVPoint3D<double>& position);
// The one-frame instances of the list with a position off the origin, ordered by image number
// (equal numbers keep list order); multiFrame tells whether an instance had two frames or more.
void CollectCandidates(const std::vector<CVDataInstanceInfo*>& instances,
                       std::vector<CVDataInstanceInfo*>& candidates, bool* multiFrame);
// The smallest distance between consecutive instances' positions above kSamePosition; kNoGap
// when no pair has one.
double SliceGap(const std::vector<CVDataInstanceInfo*>& instances);
// The passes' starts among the positions (with the rule that there are no more passes than
// positions in a pass), and the pass number of each position: a position seen k times before
// is in pass k. No pass numbers for fewer than two starts or no gap.
std::vector<int> PassNumbers(const std::vector<CVPoint3D<double>>& positions, double gap, int* starts);
// The start of one of the entry's arrays for a caller that reads count entries; null and 0
// without an entry.
CString* HandOut(const _SEQUENCE_INFO* entry, const std::vector<CString> _SEQUENCE_INFO::*array, int& count);
// C-sequence j holds member j of every sequence, in pass order; false (the C-sequences made so
// far kept) when a pass does not start within half the gap of the previous pass's start.
bool DeriveCSequences(const std::vector<_SEQUENCE_INFO>& sequences, std::vector<_SEQUENCE_INFO>& cSequences,
                      const CString& uidBase);

} // namespace sequencegrouping
