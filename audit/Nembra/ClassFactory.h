// The class object of an audit class: makes new objects of it and counts server locks.
#pragma once

#include "base/Unknown.h"

namespace nembra {

class CClassFactory final : public IClassFactory {
public:
    using Maker = IUnknown* (*)();
    explicit CClassFactory(Maker maker);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Aggregation is not offered: no caller of these objects aggregates them.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

private:
    ~CClassFactory() = default;

    Maker m_maker;
    long m_refs = 1;
};

} // namespace nembra
