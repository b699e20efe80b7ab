// The transfer functions of one volume, one child per kind (child i has kind i), the kind in
// use, and the histogram of the volume's values that the editor shows behind the lines.
#pragma once

#include "api/framework/VMultiParam.h"
#include "api/host/CorbantExport.h"

#include <cstdint>
#include <vector>

class CVVolumeData;

class CORBANT_EXPORT CVOTFParamSet : public CVMultiParam {
public:
    CVOTFParamSet();
    ~CVOTFParamSet() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;
    using CVMultiParam::LoadParam;
    using CVMultiParam::SaveParam;
    int CopyParam(CVParameter* source) override;

    int GetCurrentKind() const { return m_currentKind; }
    const std::vector<int>& GetHistogram() const { return m_histogram; }
    // Counts the volume's voxels by value into the histogram (entry i: value volume minimum + i).
    void MakeHistogram();

private:
    CVVolumeData* FindVolumeData();
    int SetOwnParam(unsigned int id, void* value);

    int m_currentKind = 0;
    int m_histogramLength = 1;
    std::vector<int> m_histogram; // empty until the first Reset or CopyParam
    int m_rangeLow = 0;
    int m_rangeHigh = 0;
    int m_volumeMin = 0;
    int m_volumeMax = 0;
};
