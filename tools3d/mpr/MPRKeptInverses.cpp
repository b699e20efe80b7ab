/*
 * Looks a matrix up by its bytes among the kept ones and, when it is not there, inverts it into
 * the next slot in turn, overwriting what that slot held.
 */
#include "mpr/MPRKeptInverses.h"

#include <cstring>

namespace mpr {

const KeptInverses::Kept& KeptInverses::Find(const CVMatrix4D& m)
{
    for (const Kept& kept : m_kept)
        if (kept.used && std::memcmp(kept.from.m, m.m, sizeof m.m) == 0)
            return kept;
    Kept& kept = m_kept[m_next];
    m_next = (m_next + 1) % kKept;
    kept.from = m;
    kept.status = m.TryInverse(kept.inverse);
    // A singular matrix is kept too, with what Inverse gives for it, so one slot can answer both
    // public calls.
    if (kept.status == 0)
        kept.inverse = m.Inverse();
    kept.used = true;
    return kept;
}

int KeptInverses::TryInverse(const CVMatrix4D& m, CVMatrix4D& out)
{
    const Kept& kept = Find(m);
    if (kept.status != 0)
        out = kept.inverse;
    return kept.status;
}

CVMatrix4D KeptInverses::Inverse(const CVMatrix4D& m)
{
    return Find(m).inverse;
}

} // namespace mpr
