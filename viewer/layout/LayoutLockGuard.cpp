/*
 * Ties the layout lock, and on request a pause of background loading, to the life of one object:
 * loading stops before the lock is taken and starts again after it is released.
 */
#include "viewer/layout/LayoutLockGuard.h"

#include "api/framework/CorbantEntry.h"
#include "base/CriticalSection.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"

namespace layoutlockguard {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

} // namespace layoutlockguard

CVLayoutLockGuard::CVLayoutLockGuard(CVLayoutManager& layout, bool stopLoading) : m_layout(layout), m_stopped(false)
{
    if (stopLoading)
        if (CVDataManager* data = layoutlockguard::Data()) {
            data->StopLoading(0);
            // Set only when a data manager was there to stop, so the destructor does not start
            // loading that this guard never stopped.
            m_stopped = true;
        }
    m_layout.GetLayoutLock().Lock();
}

CVLayoutLockGuard::~CVLayoutLockGuard()
{
    m_layout.GetLayoutLock().Unlock();
    if (m_stopped)
        if (CVDataManager* data = layoutlockguard::Data())
            data->StartLoading(0);
}

void CVLayoutLockGuard::StartLoading()
{
    if (!m_stopped)
        return;
    // Cleared first, so that the destructor does not start loading a second time.
    m_stopped = false;
    if (CVDataManager* data = layoutlockguard::Data())
        data->StartLoading(0);
}
