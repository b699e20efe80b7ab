// The scout lines' values of a 2D view: a name, an int, an opaque pointer and the slice
// planes, set and read by packed id. Every SetParam is announced, handled or not.
#pragma once

#include "api/framework/ScoutRecords.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CORBANT_EXPORT CVParamScout : public CVParameter {
public:
    // 11401 the record count (get only), 11402 the name, 11403 the records (a whole
    // std::vector<_SCOUT_INFO> copied in or out), 11404 the int, 11405 the pointer.
    static constexpr unsigned int kParamCount = 11401;
    static constexpr unsigned int kParamName = 11402;
    static constexpr unsigned int kParamRecords = 11403;
    static constexpr unsigned int kParamValue = 11404;
    static constexpr unsigned int kParamPointer = 11405;

    CVParamScout() : CVParameter(0) {}
    ~CVParamScout() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int) override { return 0; }
    int Refresh() override { return 0; }
    // Not duplicated: a set that copies its add-ons gets no scout parameter.
    IVParameter* Duplicate() override { return nullptr; }

private:
    int Read(unsigned int param, void* value);
    int Write(unsigned int param, void* value);

    void* m_pointer = nullptr;  // not owned
    CString m_strName;
    int m_nValue = 0;
    std::vector<_SCOUT_INFO> m_records;
};
