/*
 * Holds what one load order needs: its kind, the callers waiting for it, its target and the
 * fractions of the frame to fetch. The order's lock covers the kind and the caller list, while
 * target, series and step table are written without it. An order is therefore filled in before it
 * goes into a queue, where IsSameOrder can compare it with a probe.
 */
#include "viewer/loading/VLoadOrder.h"

#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VolumeOrderParam.h"

CVLoadOrder::CVLoadOrder() = default;

CXPointer<CVLoadOrder> CVLoadOrder::Make()
{
    return CXPointer<CVLoadOrder>(new CVLoadOrder);
}

CVLoadOrder::~CVLoadOrder() = default;

void CVLoadOrder::SetTarget(void* target)
{
    m_pTarget = target;
    if (target != m_pOwnedParam.get())
        m_pOwnedParam.reset();
}

void CVLoadOrder::SetVolumeParam(std::unique_ptr<VOLUME_ORDER_PARAM> param)
{
    // Read before the move below, which leaves param null. The move also deletes parameters the
    // order held before.
    m_pTarget = param.get();
    m_pOwnedParam = std::move(param);
}

void CVLoadOrder::SetKind(int kind)
{
    CSingleLock hold(&m_lock, TRUE);
    m_nKind = kind;
}

int CVLoadOrder::GetKind()
{
    CSingleLock hold(&m_lock, TRUE);
    return m_nKind;
}

int CVLoadOrder::AddCallerID(const CString& id)
{
    CSingleLock hold(&m_lock, TRUE);
    for (INT_PTR i = 0; i < m_arrCallerIDs.GetSize(); ++i)
        if (m_arrCallerIDs[i] == id)
            return 1;
    m_arrCallerIDs.Add(id);
    return 1;
}

int CVLoadOrder::RemoveCallerIDs(CVLoadOrder* other)
{
    // A copy first, so that no two order locks are ever held together.
    CStringArray others;
    if (other != nullptr && other != this) {
        others.Copy(other->GetCallerIDs());
        other->Unlock();
    }
    CSingleLock hold(&m_lock, TRUE);
    if (other == this)
        others.Copy(m_arrCallerIDs);
    // From the back, so that RemoveAt shifts only entries already looked at.
    for (INT_PTR i = m_arrCallerIDs.GetSize() - 1; i >= 0; --i) {
        for (INT_PTR j = 0; j < others.GetSize(); ++j) {
            if (others[j] == m_arrCallerIDs[i]) {
                m_arrCallerIDs.RemoveAt(i);
                break;
            }
        }
    }
    return static_cast<int>(m_arrCallerIDs.GetSize());
}

const CStringArray& CVLoadOrder::GetCallerIDs()
{
    m_lock.Lock();
    return m_arrCallerIDs;
}

BOOL CVLoadOrder::IsSameOrder(CVLoadOrder* probe)
{
    if (probe == nullptr)
        return FALSE;
    CSingleLock hold(&m_lock, TRUE);
    const bool frameMatch = probe->m_pTarget == nullptr || probe->m_pTarget == m_pTarget || m_nKind == LTT_VOLUME;
    const bool seriesMatch = probe->m_pSeries == nullptr || probe->m_pSeries == m_pSeries;
    const bool kindMatch = probe->m_nKind == LTT_ANY_IMAGE
                               ? (m_nKind == LTT_IMAGE || m_nKind == LTT_TEMP_IMAGE || m_nKind == LTT_LOW_PRIORITY_IMAGE)
                               : probe->m_nKind == m_nKind;
    return frameMatch && seriesMatch && kindMatch ? TRUE : FALSE;
}

void CVLoadOrder::SetStepTable(DWORD frameSize, const double* progressTable, int progressive)
{
    int count = 0;
    // A 20000-byte frame with the fractions 0.0, 0.1, 0.2, 0.5 and 1.0 keeps 0.5 and 1.0: 0.2
    // makes 4000 bytes, which is under the minimum of 4096.
    for (int i = 0; progressTable != nullptr && i < kMaxSteps && progressTable[i] >= 0.0; ++i) {
        const double fraction = progressTable[i];
        if (static_cast<double>(frameSize) * fraction >= kMinStepBytes)
            m_steps[count++] = fraction;
    }
    // With 10000 bytes and 0.2 as the sole fraction nothing was kept, so the step becomes 4096 /
    // 10000 = 0.4096. A frame size of 0 is left out because it is the divisor.
    if (count == 0 && frameSize != 0)
        m_steps[count++] = static_cast<double>(kMinStepBytes) / frameSize;
    m_steps[count] = kStepEnd;
    if (progressive == 0 || frameSize < kMinStepBytes) {
        m_steps[0] = 1.0;
        m_steps[1] = kStepEnd;
    }
}

double CVLoadOrder::GetStep(int index) const
{
    return index >= 0 && index <= kMaxSteps ? m_steps[index] : kStepEnd;
}

DWORD CVLoadOrder::StepBytes(DWORD frameSize, double fraction)
{
    if (fraction <= 0.0)
        return 0;
    // Compared as a double before the cast, so a fraction above 1.0 yields the frame size and no
    // more.
    const double bytes = static_cast<double>(frameSize) * fraction;
    return bytes >= static_cast<double>(frameSize) ? frameSize : static_cast<DWORD>(bytes);
}
