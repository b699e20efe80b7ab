/*
 * Keeps an atomic reference count per object and an atomic count of live objects.
 */
#include "api/framework/XRefObject.h"

namespace {

std::atomic<std::uint32_t> g_liveObjects{0};

} // namespace

CXRefObject::CXRefObject()
{
    g_liveObjects.fetch_add(1);
}

CXRefObject::~CXRefObject()
{
    g_liveObjects.fetch_sub(1);
}

std::int32_t CXRefObject::IncRefCount()
{
    return m_refCount.fetch_add(1) + 1;
}

std::int32_t CXRefObject::DecRefCount()
{
    // Deciding on this call's own result lets one thread alone see 0; the local copy is returned
    // because the object may be gone.
    const std::int32_t count = m_refCount.fetch_sub(1) - 1;
    if (count == 0)
        DeleteThis();
    return count;
}

std::uint32_t CXRefObject::GetTotalObjectCount()
{
    return g_liveObjects.load();
}
