#include "api/study/SequenceGrouping.h"

#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <cmath>

namespace sequencegrouping {

double L1(const CVPoint3D<double>& a, const CVPoint3D<double>& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

bool FirstFramePosition(CVDataInstanceInfo* instance, CVPoint3D<double>* position)
{
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    if (frame == nullptr)
        return false;
    frame->Get3DPosition(position);
    return true;
}

CString NumberedUID(const CString& base, int number)
{
    CString uid;
    uid.Format(L"%s.%d", base.GetString(), number);
    return uid;
}

void AppendMember(_SEQUENCE_INFO& entry, const CString& instanceUID, const CString& seriesUID,
                  const CVPoint3D<double>& position)
{
    entry.instanceUIDs.push_back(instanceUID);
    entry.seriesUIDs.push_back(seriesUID);
    entry.positions.push_back(position);
    entry.nCount = static_cast<int>(entry.instanceUIDs.size());
}

void CollectCandidates(const std::vector<CVDataInstanceInfo*>& instances,
                       std::vector<CVDataInstanceInfo*>& candidates, bool* multiFrame)
{
    *multiFrame = false;
    for (CVDataInstanceInfo* instance : instances) {
        if (instance == nullptr)
            continue;
        if (instance->GetFrameCount() >= 2) {
            *multiFrame = true;
            continue;
        }
        CVPoint3D<double> position;
        if (!FirstFramePosition(instance, &position) || (position.x == 0.0 && position.y == 0.0 && position.z == 0.0))
            continue;
        const auto after = std::upper_bound(candidates.begin(), candidates.end(), instance,
                                            [](CVDataInstanceInfo* a, CVDataInstanceInfo* b) {
                                                return a->GetInstanceNo() < b->GetInstanceNo();
                                            });
        candidates.insert(after, instance);
    }
}

double SliceGap(const std::vector<CVDataInstanceInfo*>& instances)
{
    double smallest = kNoGap;
    for (size_t i = 1; i < instances.size(); ++i) {
        CVPoint3D<double> a;
        CVPoint3D<double> b;
        if (!FirstFramePosition(instances[i - 1], &a) || !FirstFramePosition(instances[i], &b))
            continue;
        const double distance = L1(a, b);
        if (distance > kSamePosition && distance < smallest)
            smallest = distance;
    }
    return smallest;
}

std::vector<int> PassNumbers(const std::vector<CVPoint3D<double>>& positions, double gap, int* starts)
{
    int found = 0;
    for (size_t k = 0; k < positions.size(); ++k)
        if (k == 0 || L1(positions[k], positions[0]) <= kSamePosition || L1(positions[k], positions[k - 1]) > 1.5 * gap)
            ++found;
    const int n = static_cast<int>(positions.size());
    if (found > 0 && found >= n / found)
        found = n / found;
    *starts = found;
    std::vector<int> passes;
    if (found < 2 || gap == 0.0)
        return passes;
    std::vector<std::pair<CVPoint3D<double>, int>> seen;
    for (const CVPoint3D<double>& position : positions) {
        const auto same = std::find_if(seen.begin(), seen.end(),
                                       [&](const auto& entry) { return L1(entry.first, position) <= kSamePosition; });
        int pass = 0;
        if (same != seen.end())
            pass = same->second++;
        else
            seen.emplace_back(position, 1);
        passes.push_back(pass);
    }
    return passes;
}

CString* HandOut(const _SEQUENCE_INFO* entry, const std::vector<CString> _SEQUENCE_INFO::*array, int& count)
{
    if (entry == nullptr || (entry->*array).empty()) {
        count = 0;
        return nullptr;
    }
    count = entry->nCount;
    return const_cast<CString*>((entry->*array).data());
}

bool DeriveCSequences(const std::vector<_SEQUENCE_INFO>& sequences, std::vector<_SEQUENCE_INFO>& cSequences,
                      const CString& uidBase)
{
    if (sequences.empty())
        return true;
    int counter = kFirstCSequenceNumber;
    const auto openCSequence = [&](const _SEQUENCE_INFO& from, size_t member) {
        _SEQUENCE_INFO entry;
        entry.strSequenceUID = NumberedUID(uidBase, counter++);
        entry.dSpacing = from.dSpacing;
        AppendMember(entry, from.instanceUIDs[member], from.seriesUIDs[member], from.positions[member]);
        cSequences.push_back(std::move(entry));
    };
    const _SEQUENCE_INFO& first = sequences.front();
    for (size_t m = 0; m < first.instanceUIDs.size(); ++m)
        openCSequence(first, m);
    for (size_t k = 1; k < sequences.size(); ++k) {
        const _SEQUENCE_INFO& sequence = sequences[k];
        const _SEQUENCE_INFO& previous = sequences[k - 1];
        if (sequence.positions.empty() || previous.positions.empty() ||
            L1(sequence.positions.front(), previous.positions.front()) > sequence.dSpacing / 2.0)
            return false;
        for (size_t m = 0; m < sequence.instanceUIDs.size(); ++m) {
            if (m < cSequences.size())
                AppendMember(cSequences[m], sequence.instanceUIDs[m], sequence.seriesUIDs[m], sequence.positions[m]);
            else
                openCSequence(sequence, m);
        }
    }
    return true;
}

} // namespace sequencegrouping
