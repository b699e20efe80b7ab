// Reference-counted object base whose counts may be shared between threads. A new object has
// no reference: its creator gives it the first with IncRefCount.
#pragma once

#include "api/host/CorbantExport.h"

#include <atomic>
#include <cstdint>

class CORBANT_EXPORT CXRefObject {
public:
    CXRefObject();
    CXRefObject(const CXRefObject&) = delete;
    CXRefObject& operator=(const CXRefObject&) = delete;
    virtual ~CXRefObject();

    std::int32_t IncRefCount();
    // Deletes the object (DeleteThis) when the count comes to 0.
    std::int32_t DecRefCount();
    std::int32_t GetRefCount() const { return m_refCount.load(); }
    // Reference-counted objects alive in the process.
    static std::uint32_t GetTotalObjectCount();

protected:
    virtual void DeleteThis() { delete this; }

private:
    std::atomic<std::int32_t> m_refCount{0};
};
