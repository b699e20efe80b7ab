// The frames the 2D benchmarks show: signed 16-bit ramps that differ from frame to frame, as the
// samples a pixel store holds and as the data set the DCMTK peer reads (MONOCHROME2, CT rescale).
#pragma once

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rampframes {

// The samples of a side x side frame k: a ramp that differs from frame to frame.
inline std::vector<std::int16_t> RampSamples(int side, int k)
{
    std::vector<std::int16_t> samples(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            samples[static_cast<size_t>(y) * side + x] =
                static_cast<std::int16_t>((x * 3 + y * 5 + k * 97) % 2400 - 600);
    return samples;
}

inline std::unique_ptr<DcmDataset> RampDataset(int side, int k)
{
    auto dataset = std::make_unique<DcmDataset>();
    dataset->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(side));
    dataset->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(side));
    dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
    dataset->putAndInsertUint16(DCM_BitsStored, 16);
    dataset->putAndInsertUint16(DCM_HighBit, 15);
    dataset->putAndInsertUint16(DCM_PixelRepresentation, 1);
    dataset->putAndInsertString(DCM_RescaleIntercept, "-1024");
    dataset->putAndInsertString(DCM_RescaleSlope, "1");
    const std::vector<std::int16_t> samples = RampSamples(side, k);
    dataset->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(samples.data()),
                                     static_cast<unsigned long>(samples.size()));
    return dataset;
}

} // namespace rampframes
