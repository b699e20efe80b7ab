// The settings of batch making (reformatted images made in one go) for a data unit's volume,
// and the batch tool active on a view. The batch tools give the values their meaning.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVParamBatch : public CVParameter {
public:
    CVParamBatch();
    CVParamBatch(const CVParamBatch& source);
    ~CVParamBatch() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int CopyParam(CVParameter* source) override;

private:
    void CopyBatchValues(const CVParamBatch& source);
    // 2 when the value changed, 0 when it was already held.
    template <typename T>
    static int StoreChanged(T& field, const void* value);

    void* m_batchObject = nullptr;  // 45008
    int m_first = 7;                // 45003
    double m_second = 3.0;          // 45004
    double m_third = 10.0;          // 45005
    int m_fourth = 1;               // 45006
    int m_fifth = 5;
    double m_sixth = 10.0;          // 45007
    void* m_handle = nullptr;       // 45000
    void* m_activeTool = nullptr;   // 45009
    int m_activeOwner = 0;          // 45009 extra
};
