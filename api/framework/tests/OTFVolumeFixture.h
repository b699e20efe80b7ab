// A volume object over samples the test holds, so that transfer functions and their set find
// a loaded volume at the root of their tree.
#pragma once

#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"

#include <memory>
#include <vector>

class OTFTestVolumeObject : public CVVolumeObject {
public:
    explicit OTFTestVolumeObject(const CString& modality) : CVVolumeObject(nullptr)
    {
        m_series.SetModality(modality);
        m_volume = std::make_unique<CVVolumeData>(nullptr, &m_series, 0);
    }
    CVVolumeData* GetVolumeData() const override { return m_volume.get(); }

    // Signed 16-bit samples of columns x rows x slices, contiguous.
    void SetSamples16(std::vector<short> samples, int columns, int rows, int minValue, int maxValue)
    {
        m_samples16 = std::move(samples);
        const int slices = static_cast<int>(m_samples16.size()) / (columns * rows);
        m_volume->SetSamples(reinterpret_cast<const unsigned char*>(m_samples16.data()), columns, rows, 2, minValue,
                             maxValue, Offsets(slices, 2LL * columns * rows));
    }
    void SetSamples8(std::vector<unsigned char> samples, int columns, int rows, int minValue, int maxValue)
    {
        m_samples8 = std::move(samples);
        const int slices = static_cast<int>(m_samples8.size()) / (columns * rows);
        m_volume->SetSamples(m_samples8.data(), columns, rows, 1, minValue, maxValue,
                             Offsets(slices, 1LL * columns * rows));
    }
    // A loaded volume of one slice whose value range is min ... max.
    void SetRange(int minValue, int maxValue)
    {
        SetSamples16(std::vector<short>{static_cast<short>(minValue), static_cast<short>(maxValue)}, 2, 1, minValue,
                     maxValue);
    }
    CVOTFParam* Function(int kind) { return static_cast<CVOTFParam*>(GetOTFParamSet()->GetChildParam(kind)); }

private:
    static std::vector<long long> Offsets(int slices, long long step)
    {
        std::vector<long long> offsets;
        for (int k = 0; k < slices; ++k)
            offsets.push_back(k * step);
        return offsets;
    }

    CVDataSeriesInfo m_series;
    std::unique_ptr<CVVolumeData> m_volume;
    std::vector<short> m_samples16;
    std::vector<unsigned char> m_samples8;
};
